// The client of the translation web service, which holds the program language
// file, the shared language file and the help file as numbered documents. It
// downloads them into the program's folder and composes the addresses the
// language and about windows open. The update check lives with the language
// window (frmLangs::newLangVersion).
//
// A download replaces a file only when the reply arrived whole: status 200 and a
// language-file document (an XML declaration and complete, named language groups).
// Anything else (an error page, an error text of the fetch, a reply cut short)
// leaves the file the user has exactly as it was. The new file takes the old one's
// place in one step, so a failed write loses nothing either.
#include "localization/modLanguages.h"

#include "core/modLivery.h"
#include "core/modProgramSpecific.h"
#include "core/modUsefulFunctions.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QFileInfo>

using platform::textContains;

namespace modLanguages {

namespace {

constexpr qint32 kSharedDocument = 100;
constexpr qint32 kTimeoutSeconds = 30;

// The sites that translate themselves in the visitor's browser, recognised in the
// brand's website address.
const char* const kTranslatedSites[] = {"ostrell.net", "korvane.net"};

// A language-file document: its XML declaration, then at least one language group,
// each one closed and named. A reply cut short inside a group fails here.
bool isLanguageDocument(const QString& text)
{
    if (!textContains(text, QStringLiteral("<?xml")))
        return false;
    qsizetype groups = 0;
    bool named = true;
    const bool closed = scanLanguageGroups(text, [&](const QString& group) {
        QString name;
        named = languageGroupName(group, name);
        ++groups;
        return named;
    });
    return closed && named && groups > 0;
}

// Fetches one document into the file of that name in the program's folder. An id
// of 0 (the brand has no such document) writes a file of one blank without asking.
bool downloadDocument(qint32 id, const QString& version, const QString& fileName, bool noDocumentAllowed)
{
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (folder.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + fileName;
    if (noDocumentAllowed && id == 0)
        return platform::replaceFile(path, QByteArrayLiteral(" "));

    const QString address = translationService + QStringLiteral("/view.asp?doc_id=") + QString::number(id)
                          + QStringLiteral("&version=") + version;
    qint32 status = 0;
    const QString reply = QString::fromUtf8(
        modUsefulFunctions::getURLSourceBytes(address, nullptr, 0, kTimeoutSeconds, &status));
    if (status != 200 || !isLanguageDocument(reply))
        return false;
    return platform::replaceFile(path, reply.trimmed().toUtf8());
}

} // namespace

bool DownloadLanguageLocal()
{
    return downloadDocument(modProgramSpecific::lvLanguageID, langVersion, QStringLiteral("Localization.xml"), true);
}

bool DownloadLanguageHelp()
{
    return downloadDocument(modProgramSpecific::lvLanguageHelpID, helpVersion, QStringLiteral("Help.xml"), true);
}

bool downloadLanguageShared()
{
    return downloadDocument(kSharedDocument, langVersionGlobal, QStringLiteral("LocalizationGlobal.xml"), false);
}

bool downloadLanguageFiles()
{
    bool result = true;
    const QString folder = modUsefulFunctions::getProgramFolder();
    // Each download runs even when one before it failed.
    if (!folder.isEmpty() && !QFileInfo::exists(folder + QStringLiteral("/Help.xml")))
        result = DownloadLanguageHelp() && result;
    result = DownloadLanguageLocal() && result;
    result = downloadLanguageShared() && result;
    return result;
}

QString addTranslationAddress()
{
    return translationService + QStringLiteral("/addtrans.asp?doc_id=")
         + QString::number(modProgramSpecific::lvLanguageID) + webLangString();
}

QString webLangString()
{
    if (strLangShort.isEmpty() || platform::textEquals(strLangShort, QStringLiteral("en")))
        return {};
    for (const char* word : kTranslatedSites) {
        if (textContains(modLivery::lvWebsiteURL, QString::fromLatin1(word)))
            return QStringLiteral("#googtrans/en/") + strLangShort;
    }
    return {};
}

} // namespace modLanguages
