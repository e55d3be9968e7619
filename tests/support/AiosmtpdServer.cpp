/*
 * Runs a Python aiosmtpd script as a child process that writes into a temporary directory, then
 * reads back the files it leaves there. The constructor builds the command line from the options
 * and waits up to 30 seconds for a first stdout line "READY <port>". If no port comes, error holds
 * that output and the server log. messages() pairs each .eml file with the .json file of the same
 * stem, in name order. The destructor kills the child if it has not exited within five seconds.
 */
#include "AiosmtpdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

QByteArray ReceivedMail::header(const QByteArray& name) const
{
    // Lowercasing both sides makes the match case-insensitive: for "Subject" the prefix is
    // "subject:", so "SUBJECT: Hi" yields "Hi"; only the first match is returned.
    const QByteArray prefix = name.toLower() + ':';
    for (const QByteArray& line : raw.split('\n')) {
        // Dropping a trailing CR lets CRLF lines hit the blank-line check.
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.isEmpty())
            break;  // the end of the message's header
        if (text.toLower().startsWith(prefix))
            return text.mid(prefix.size()).trimmed();
    }
    return {};
}

AiosmtpdServer::AiosmtpdServer(const Options& options)
{
    QStringList args = {QStringLiteral(KORVANE_TEST_SOURCE_DIR "/support/aiosmtpd_server.py"),
                        QStringLiteral("--out"), m_dir.path()};
    if (options.tls != Tls::None) {
        args << QStringLiteral("--tls")
             << (options.tls == Tls::Implicit ? QStringLiteral("implicit") : QStringLiteral("starttls"))
             << QStringLiteral("--cert") << options.cert << QStringLiteral("--key") << options.key;
    }
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    if (options.authNeedsTls)
        args << QStringLiteral("--auth-needs-tls");
    args << QStringLiteral("--address") << options.address;

    // Debian's interpreter: another python3 on PATH may not see the Debian package.
    // Its own log (handshakes the tests make fail, warnings) stays out of the test output.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")));
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    QByteArray said;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && !said.contains('\n')) {
        // A false return (child exited, or the time ran out) ends the wait early.
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        said += m_process.readAllStandardOutput();
    }
    // Without a newline, indexOf gives -1 and left(-1) keeps the whole buffer.
    const QByteArray line = said.left(said.indexOf('\n')).trimmed();
    if (line.startsWith("READY "))
        m_port = quint16(line.mid(6).toUInt());
    if (m_port == 0)
        error = QStringLiteral("aiosmtpd did not start: ") + QString::fromLocal8Bit(said)
              + QString::fromLocal8Bit(readAll(m_dir.filePath(QStringLiteral("server.log"))));
}

AiosmtpdServer::~AiosmtpdServer()
{
    m_process.closeWriteChannel();  // the server ends when its input closes
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<ReceivedMail> AiosmtpdServer::messages() const
{
    QList<ReceivedMail> out;
    const QDir dir(m_dir.path());
    for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        ReceivedMail m;
        m.raw = readAll(dir.filePath(name));
        // Dropping ".eml" turns "0001.eml" into "0001".
        const QString stem = name.chopped(4);
        // A missing or unparsable JSON file leaves info empty.
        m.info = QJsonDocument::fromJson(readAll(dir.filePath(stem + QStringLiteral(".json")))).object();
        out.append(m);
    }
    return out;
}

QStringList AiosmtpdServer::authAttempts() const
{
    const QString text = QString::fromUtf8(readAll(QDir(m_dir.path()).filePath(QStringLiteral("auth.log"))));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
