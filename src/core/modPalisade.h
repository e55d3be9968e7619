#pragma once
// The settings store: one table `prefs (Name TEXT, Value TEXT)` in the single-file
// database prefs.rsd in the program's folder. Every value is text; nothing is
// cached, each call opens the file, does its work and closes it.
#include <QString>

namespace modPalisade {

// Location of prefs.rsd; empty until setDBPaths has run.
inline QString DBPrefs;

// Fixes the file's location and makes sure the program's folder exists and is
// private (0700), also when it was there already.
void setDBPaths();
// Creates the file with its empty table when it is missing (0600).
void createDatabase();
// The value stored under the name, or the default when there is none or the file
// is missing or cannot be read.
QString getPrefsData(const QString& name, const QString& defaultValue);
// Stores the value under the name, replacing an earlier one. True only when the
// value is in the file. A value that could not be kept (no file, a full disk, a
// read-only folder) is reported to the user once per run, with the same message
// as a file that could not be created; a run that already said so stays silent.
bool savePrefsData(const QString& name, const QString& value);

} // namespace modPalisade
