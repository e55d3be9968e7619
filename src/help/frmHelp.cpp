#include "help/frmHelp.h"

#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Browser.h"
#include "platform/Controls.h"
#include "platform/Files.h"
#include "platform/HtmlView.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

QPointer<frmHelp> frmHelp::s_instance;

namespace {
const QString kKey = QStringLiteral("FRMHELP");
} // namespace

frmHelp* frmHelp::get()
{
    return openOnce(s_instance, [] { return new frmHelp(); });
}

frmHelp::frmHelp()
    : FramedWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    // No menu bar of its own: the shared empty one shows nothing here.
    setWindowTitle(QStringLiteral("Help"));
    setMinimumSize(600, 400);
    setMaximumSize(32000, 32000);
    resize(600, 400);

    HTMLViewer1 = platform::addControl(this, new platform::HtmlView(this), QStringLiteral("HTMLViewer1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HTMLViewer1);

    connect(HTMLViewer1, &QTextBrowser::anchorClicked, this, &frmHelp::HTMLViewer1_LinkClicked);
}

void frmHelp::Event_Open()
{
    using namespace modLanguages;
    sFormName = kKey;
    modUsefulFunctions::SizeFormLoad(this, kKey);

    if (!LocalizationLocal().isEmpty()) {
        LoadHelpLocalNew(strLang);
        translateForm(this, kKey);
        openHelpFile();
        return;
    }
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (!folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/Help.xml"))) {
        LoadHelp(strLang);
        translateForm(this, kKey);
        openHelpFile();
        return;
    }
    if (platform::textEquals(strLang, QStringLiteral("English - English"))) {
        // The built-in English help; the window keeps its own title.
        LoadHelpLocal();
        openHelpFile();
        return;
    }
    // The question and the download wait, and a close gets through meanwhile; the
    // window is new, so nothing else waits in it.
    const Wait wait(this);
    if (platform::MsgBox(getCaption(QStringLiteral("MSG_HELPDL")), platform::MsgButtons::OkCancel)
        != platform::MsgResult::Ok)
        return;
    if (!DownloadLanguageHelp())
        return;
    // Closed meanwhile: the help file stays for the next opening, and no page is
    // written that no close would remove.
    if (isClosedForGood())
        return;
    LoadHelp(strLang);
    translateForm(this, kKey);
    openHelpFile();
}

void frmHelp::openHelpFile()
{
    const QByteArray page = modLanguages::strHelpFile.toUtf8();
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (!folder.isEmpty()) {
        const QString path = folder + QStringLiteral("/temphelp.html");
        platform::replaceFile(path, page);
        fTempHelp = path;
    }
    // The view shows the page itself, not the file read back: a page the disk
    // would not take is still shown, and never an older one left in the file.
    HTMLViewer1->setPage(page);
}

void frmHelp::HTMLViewer1_LinkClicked(const QUrl& link)
{
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        HTMLViewer1->scrollToAnchor(link.fragment());
        return;
    }
    platform::ShowURL(link.toString());
}

void frmHelp::Event_Close()
{
    if (!fTempHelp.isEmpty() && QFileInfo::exists(fTempHelp))
        QFile::remove(fTempHelp);
    modUsefulFunctions::SizeFormSave(this, sFormName, bMax, bMin);
}
