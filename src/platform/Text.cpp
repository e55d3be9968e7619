/*
 * Case-insensitive wrappers over QString search, compare, replace and split, each passing
 * Qt::CaseInsensitive. The replace and split helpers hand back their input untouched when the
 * search text or separator is empty.
 */
#include "platform/Text.h"

namespace platform {

bool textEquals(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

qsizetype textFind(const QString& haystack, const QString& needle, qsizetype from)
{
    // A negative start is clamped to 0, and a start past the end gives -1 without searching.
    if (from < 0)
        from = 0;
    if (from > haystack.size())
        return -1;
    return haystack.indexOf(needle, from, Qt::CaseInsensitive);
}

bool textContains(const QString& haystack, const QString& needle)
{
    return haystack.contains(needle, Qt::CaseInsensitive);
}

QString textReplace(const QString& text, const QString& find, const QString& with)
{
    // An empty find gives back the text as it is instead of being passed on to replace.
    if (find.isEmpty())
        return text;
    QString out = text;
    return out.replace(find, with, Qt::CaseInsensitive);
}

QString textReplaceFirst(const QString& text, const QString& find, const QString& with)
{
    if (find.isEmpty())
        return text;
    const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString out = text;
    // Exactly find.size() characters at the match are swapped, so "Hello" with find "hello" and
    // with "X" gives "X".
    return out.replace(at, find.size(), with);
}

QList<QString> textSplit(const QString& text, const QString& separator)
{
    // An empty separator gives the whole text back as the only piece.
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

} // namespace platform
