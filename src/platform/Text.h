#pragma once
// The program's one text comparison: equality, search, replacement and splitting
// of texts ignore letter case everywhere. Use these and nothing else for text rules.
#include <QList>
#include <QString>

namespace platform {

bool textEquals(const QString& a, const QString& b);
// Position (from 0) of needle in haystack at or after `from`, or -1.
qsizetype textFind(const QString& haystack, const QString& needle, qsizetype from = 0);
bool textContains(const QString& haystack, const QString& needle);
// Every occurrence replaced.
QString textReplace(const QString& text, const QString& find, const QString& with);
// Only the first occurrence replaced.
QString textReplaceFirst(const QString& text, const QString& find, const QString& with);
// Cuts at every occurrence of the separator; empty pieces are kept.
QList<QString> textSplit(const QString& text, const QString& separator);

} // namespace platform
