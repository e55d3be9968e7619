// Sending one message to a local SMTP server (Debian's aiosmtpd on loopback): the
// program's own client against msmtp sending the same message, as ratios.
//
//   bench_smtp [rounds]
//
// Two comparisons, each the median of the rounds:
//   in-process  the client sending from a running program, against one msmtp run;
//   per-process a fresh process of this benchmark sending one message and ending,
//               against one msmtp run (both pay for starting a process).
// A ratio below 1 means the program's client is faster.
#include "AiosmtpdServer.h"
#include "SmtpHost.h"

#include "core/modDoLivery.h"
#include "localization/modLanguages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

namespace {

const QString kSubject = QStringLiteral("Korvane - IP Address Changed");
const QString kBody = QStringLiteral("Internal: 10.0.0.5|192.168.1.2 - External: 203.0.113.7\n"
                                     "Sent by [Program] on [Date]\n");
const QString kFrom = QStringLiteral("korvane@example.test");
const QString kTo = QStringLiteral("owner@example.test");

// Sends the message and runs the event loop until the whole dialogue is over,
// goodbye included. (Not QTest::qWaitFor: it sleeps between its looks.)
bool sendOnce(SmtpHost& host, quint16 port)
{
    auto client = host.newClient();
    client->myListbox = nullptr;  // an automatic send keeps no transcript
    QEventLoop loop;
    auto check = [&] {
        if (client->HasFinished() && host.tcp.state() == QAbstractSocket::UnconnectedState)
            loop.quit();
    };
    QObject::connect(&host.tcp, &QTcpSocket::stateChanged, &loop, check, Qt::QueuedConnection);
    QObject::connect(client.get(), &clsSMTP::Finished, &loop, check, Qt::QueuedConnection);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    client->Send(kSubject, kBody, QStringLiteral("Korvane"), kFrom, kTo, QStringLiteral("127.0.0.1"), port, false,
                 QString(), QString(), false, 0);
    loop.exec();
    return client->Delivered && host.tcp.state() == QAbstractSocket::UnconnectedState;
}

// The same message as the client builds it, for msmtp to send.
QByteArray messageText()
{
    clsSMTP c;
    c.Subject = kSubject;
    c.Body = c.replaceBody(kBody);
    c.NameFrom = QStringLiteral("Korvane");
    c.EmailFrom = kFrom;
    c.EmailTo = kTo;
    c.BuildData();
    return c.MessageData.toUtf8();
}

bool runProcess(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return false;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return false;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

void setUp()
{
    modDoLivery::doLivery();
    modLanguages::setMessages();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    // Child mode: send one message and end.
    if (args.size() == 3 && args[1] == QStringLiteral("--send-one")) {
        setUp();
        SmtpHost host;
        return sendOnce(host, quint16(args[2].toUInt())) ? 0 : 1;
    }

    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 20;
    const QString msmtp = QStandardPaths::findExecutable(QStringLiteral("msmtp"));
    if (msmtp.isEmpty()) {
        std::fprintf(stderr, "msmtp is not installed (scripts/bootstrap installs it)\n");
        return 1;
    }
    setUp();
    AiosmtpdServer server;
    if (!server.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error));
        return 1;
    }
    const quint16 port = server.port();
    const QByteArray message = messageText();
    const QStringList msmtpArgs = {QStringLiteral("--file=/dev/null"), QStringLiteral("--host=127.0.0.1"),
                                   QStringLiteral("--port=%1").arg(port), QStringLiteral("--auth=off"),
                                   QStringLiteral("--tls=off"), QStringLiteral("--from=") + kFrom,
                                   QStringLiteral("--"), kTo};

    SmtpHost host;
    QList<double> ours, oursProcess, theirs;
    QElapsedTimer t;
    // One unmeasured round each warms caches and the server.
    if (!sendOnce(host, port) || !runProcess(msmtp, msmtpArgs, message))
        return 1;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        if (!sendOnce(host, port))
            return 1;
        ours << t.nsecsElapsed() / 1e6;

        t.start();
        if (!runProcess(app.applicationFilePath(), {QStringLiteral("--send-one"), QString::number(port)}))
            return 1;
        oursProcess << t.nsecsElapsed() / 1e6;

        t.start();
        if (!runProcess(msmtp, msmtpArgs, message))
            return 1;
        theirs << t.nsecsElapsed() / 1e6;
    }
    const int delivered = int(server.messages().size());
    const double m = median(theirs);
    std::printf("messages delivered: %d (expected %d)\n", delivered, 2 + 3 * rounds);
    std::printf("msmtp, one message:                   %8.2f ms (median of %d)\n", m, rounds);
    std::printf("client in a running program:          %8.2f ms  ratio %.3f\n", median(ours), median(ours) / m);
    std::printf("client in a fresh process:            %8.2f ms  ratio %.3f\n", median(oursProcess),
                median(oursProcess) / m);
    return delivered == 2 + 3 * rounds ? 0 : 1;
}
