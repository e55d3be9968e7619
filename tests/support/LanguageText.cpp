/*
 * Builds language-file texts for tests and reads and writes whole files as UTF-8. The builders
 * only format strings, so a test makes a whole file by joining languageFileHead with one
 * languageGroup per language.
 */
#include "LanguageText.h"

#include <QFile>

QString languageFileHead(const QString& version)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>\n<LOCALIZATION_FILE_INFO>\n"
                          "<LOCALIZATION_FILE_VERSION>%1</LOCALIZATION_FILE_VERSION>\n</LOCALIZATION_FILE_INFO>\n"
                          "<DESCRIPTION>test</DESCRIPTION>\n<VARIABLES>none</VARIABLES>\n</XML_DIZ_INFO>\n"
                          "<VERSION_NOTES>test</VERSION_NOTES>\n")
        .arg(version);
}

QString languageGroup(const QString& code, const QString& name, const QStringList& items, const QString& source)
{
    QString g = QStringLiteral("<LANGUAGE_GROUP xml:lang=\"%1\">\n<LANGUAGE_NAME>%2</LANGUAGE_NAME>\n").arg(code, name);
    // An empty source leaves the TRANSLATION_SOURCE element out altogether rather than writing it
    // empty.
    if (!source.isEmpty())
        g += QStringLiteral("<TRANSLATION_SOURCE>%1</TRANSLATION_SOURCE>\n").arg(source);
    g += QStringLiteral("<TRANSLATION_ITEMS>\n");
    for (const QString& item : items)
        g += item + QLatin1Char('\n');
    return g + QStringLiteral("</TRANSLATION_ITEMS>\n</LANGUAGE_GROUP>\n");
}

bool writeTextFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Only a negative count from write, Qt's error result, gives false; an empty text writes an
    // empty file and gives true.
    return f.write(text.toUtf8()) >= 0;
}

QString readTextFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}
