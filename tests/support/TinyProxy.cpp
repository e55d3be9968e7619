/*
 * Starts a real tinyproxy for a test. It picks a free port, writes a config that listens on and
 * allows only the given address, and runs the proxy in the foreground with its output sent to a
 * log file in a temporary folder. It then polls that log until tinyproxy reports it is listening,
 * and sets m_running. connections and log reread the whole log on each call. The destructor asks
 * the process to terminate, then kills it.
 */
#include "TinyProxy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

namespace {
quint16 freeLoopbackPort(const QHostAddress& address)
{
    QTcpServer probe;
    // Port 0 lets the system choose; the probe closes on return, and a failed listen yields 0.
    probe.listen(address, 0);
    return probe.serverPort();
}
} // namespace

TinyProxy::TinyProxy(const QString& user, const QString& password, const QHostAddress& address)
{
    m_port = freeLoopbackPort(address);
    if (m_port == 0)
        return;
    const QString conf = m_dir.filePath(QStringLiteral("tinyproxy.conf"));
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray text = "Port " + QByteArray::number(m_port) + "\n"
                      "Listen " + address.toString().toLatin1() + "\n"
                      "Timeout 30\n"
                      "MaxClients 20\n"
                      "Allow " + address.toString().toLatin1() + "\n"
                      "LogLevel Info\n";
    if (!user.isEmpty())
        text += "BasicAuth " + user.toUtf8() + ' ' + password.toUtf8() + '\n';
    file.write(text);
    file.close();

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("tinyproxy.log")));
    m_process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), conf});
    if (!m_process.waitForStarted(5000))
        return;
    // Up once it says it listens; no probe connection, so the count stays honest.
    QDeadlineTimer deadline(10000);
    // The log is polled every 20 ms for up to 10 s; if the process exits first, m_running stays
    // false.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (log().contains(QLatin1String("listening on fd"))) {
            m_running = true;
            return;
        }
        QThread::msleep(20);
    }
}

TinyProxy::~TinyProxy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // A polite stop gets 5 s before the process is killed.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

int TinyProxy::connections() const
{
    // Counts every log line fragment tinyproxy writes per accepted connection since start.
    return int(log().count(QLatin1String("Connect (file descriptor")));
}

QString TinyProxy::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("tinyproxy.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
