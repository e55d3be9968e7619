#include "TestEnv.h"

#include "core/modDoLivery.h"
#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "platform/Browser.h"
#include "platform/DebugLog.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "platform/Network.h"
#include "platform/Quit.h"
#include "platform/Resources.h"
#include "platform/StatusItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

QString sourceResourcesFolder()
{
    return QDir(QStringLiteral(KORVANE_TEST_SOURCE_DIR "/../Resources")).canonicalPath();
}

TestEnv::TestEnv() : m_dir(std::make_unique<QTemporaryDir>())
{
    qputenv("XDG_DATA_HOME", m_dir->path().toUtf8());
    platform::setResourcesFolder(sourceResourcesFolder());
    platform::setSystemTrayAvailableOverride(false);
    platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
        boxes.append(r.text);
        return answers.isEmpty() ? platform::MsgResult::Ok : answers.takeFirst();
    });
    platform::setQuitHandler([this](int code) { quits.append(code); });
    platform::setDebugLogSink([this](const QString& line) { debugLines.append(line); });
    platform::setBrowserOpener([this](const QUrl& url) {
        browsed.append(url.toString());
        return true;
    });
    platform::setFileChooser([this](QWidget*) { return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst(); });
    platform::setFileOpener([this](const QUrl& url) {
        launched.append(url.toLocalFile());
        return true;
    });
    // No test may reach the translation service's host: unless a test gives its own
    // server, its requests meet a closed port on loopback and fail at once.
    modLanguages::translationService = refusedAddress(QString());
    // No test may reach the brand's lookup host: unless a test gives its own server,
    // the external lookup meets a closed port on loopback and fails at once.
    frmMain::lookupAddress = refusedAddress(QStringLiteral("/extras/GetExternalIP.asp"));
    // Nor the brand's banner list: the start-up's brand set-up takes this address.
    modDoLivery::bannerListAddress = refusedAddress(QStringLiteral("/banner/korvane/code.html"));
}

TestEnv::~TestEnv()
{
    platform::setMsgBoxHandler({});
    platform::setQuitHandler({});
    platform::setDebugLogSink({});
    platform::setBrowserOpener({});
    platform::setFileChooser({});
    platform::setFileOpener({});
    platform::setInterfaceAddressesOverride(std::nullopt);
    platform::setConnectionPortOverride(std::nullopt);
}

QString TestEnv::refusedAddress(const QString& path)
{
    // Port 1 on loopback: reserved, and nothing here listens there.
    return QStringLiteral("http://127.0.0.1:1") + path;
}

QString TestEnv::dataHome() const
{
    return m_dir->path();
}

QString TestEnv::programFolder() const
{
    return m_dir->path() + QStringLiteral("/Korvane");
}

void TestEnv::setUpCore()
{
    modDoLivery::doLivery();
    modLanguages::setMessages();
    modPalisade::setDBPaths();
    if (!QFileInfo::exists(modPalisade::DBPrefs))
        modPalisade::createDatabase();
}

#include <sys/stat.h>

int unixMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}
