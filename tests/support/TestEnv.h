#pragma once
// A program state for one test process: its own data folder (a temporary
// XDG_DATA_HOME), the shipped Resources folder, message boxes answered by the test
// and quits recorded instead of ending the process.
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    // The temporary application-data folder and the program's folder inside it.
    QString dataHome() const;
    QString programFolder() const;

    // An address on loopback where no server listens: fetches fail with a refused connection.
    static QString refusedAddress(const QString& path);

    // Brand values, message table and settings file, as the start-up sets them up.
    static void setUpCore();

    // Message boxes shown so far, and the answers the next boxes get (Ok when none left).
    QStringList boxes;
    QList<platform::MsgResult> answers;

    QList<int> quits;

    // Web addresses the program asked the browser to open.
    QStringList browsed;
    // Files the program handed to their default application; nothing is opened.
    QStringList launched;

    // Lines written to the debug log since the last clear.
    QStringList debugLines;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The Resources folder of the source tree.
QString sourceResourcesFolder();

// The Unix permission bits of a file or folder (0600, 0700...).
int unixMode(const QString& path);
