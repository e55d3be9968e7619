#pragma once
// A real tinyproxy on loopback (127.0.0.1 unless asked for ::1), started for a
// test and stopped when the object goes: a free loopback port, its own config
// file in a temporary folder, run in the foreground (`tinyproxy -d -c CONF`), its
// log kept in that folder.
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TinyProxy {
public:
    // With a user name, the proxy asks for Basic credentials (BasicAuth). It
    // listens on `address` and serves clients from there.
    explicit TinyProxy(const QString& user = QString(), const QString& password = QString(),
                       const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    ~TinyProxy();

    // False when tinyproxy could not be started or did not come up.
    bool isRunning() const { return m_running; }
    quint16 port() const { return m_port; }

    // Client connections the proxy accepted since it came up.
    int connections() const;
    QString log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_running = false;
};
