#pragma once
// The settings store: one table `prefs (Name TEXT, Value TEXT)` in the single-file
// database prefs.rsd in the program's folder. Every value is text; each call opens
// the file, does its work and closes it. Only values the file could not take are
// held in memory, for the rest of the run, until a later write gets them in.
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
// is missing or cannot be read. A value saved in this run that the file could not
// take is returned as saved: the program does what its windows show.
QString getPrefsData(const QString& name, const QString& defaultValue);
// Stores the value under the name, replacing an earlier one, together with every
// value of this run that the file could not take before. True only when they are
// in the file. A value that could not be written (no file, a full disk, a
// read-only folder) is kept for the run and the user is told once per run; a run
// that already said the file could not be created stays silent.
bool savePrefsData(const QString& name, const QString& value);

} // namespace modPalisade
