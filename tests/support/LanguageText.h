#pragma once
// Language-file texts for tests, laid out as the program's writers lay them out,
// and whole-file reads and writes.
#include <QString>
#include <QStringList>

// The head of a language file with its version.
QString languageFileHead(const QString& version = QStringLiteral("1.0"));

// One language group with its item lines (and its translation source, when given).
QString languageGroup(const QString& code, const QString& name, const QStringList& items,
                      const QString& source = {});

// Replaces the file by the text (UTF-8); false when it cannot be written.
bool writeTextFile(const QString& path, const QString& text);
// The whole file as UTF-8, or "<missing>" when it cannot be read.
QString readTextFile(const QString& path);
