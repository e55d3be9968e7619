// The shared HTTP fetch against scripted servers on loopback: bodies, redirects,
// failures, proxy modes, the proxy's demand for credentials and pictures.
#include "DeadIPv6Route.h"
#include "ScriptedHttpServer.h"
#include "TestCertificates.h"
#include "TestEnv.h"
#include "TinyProxy.h"
#include "WindowsOfKind.h"

#include "core/modPalisade.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Connection.h"
#include "platform/HttpGet.h"
#include "settings_windows/frmProxy.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkProxy>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>
#include <optional>

using namespace modUsefulFunctions;

namespace {

using Settings = QList<QPair<QString, QString>>;

void store(const Settings& settings)
{
    for (const auto& s : settings)
        modPalisade::savePrefsData(s.first, s.second);
}

QString caption(const char* key)
{
    return modLanguages::getCaption(QString::fromLatin1(key));
}

// Tables name captions by key ("MSG_..."): their texts are known once the test runs.
QString expanded(const QString& text)
{
    return text.startsWith(QLatin1String("MSG_")) ? modLanguages::getCaption(text) : text;
}

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the log holds after one fetch level without a proxy that ended in `result`.
QString directLog(int levels, const QString& result)
{
    return QStringLiteral("Proxy: None\n").repeated(levels) + (QStringLiteral("\n\n") + result + '\n').repeated(levels);
}

// A server nothing should ever reach: any request to it is a fault.
HttpReply trap(const HttpRequest&)
{
    return HttpReply::ok("trapped");
}

bool proxyWindowShown()
{
    return !shownWindows<frmProxy>().isEmpty();
}

// A "Name:   value kB" or "Name: value" line of /proc/self/status, or -1.
qint64 processStatus(const char* name)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak of resident memory (VmHWM) afresh from what is resident now.
bool resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// A site in clear or over TLS (its authority trusted by the whole process while
// the site lives) and, when asked, tinyproxy on 127.0.0.1 to reach it through.
struct SiteAndProxy {
    SiteAndProxy(const QString& scheme, bool viaProxy)
    {
        error = certificates.error;
        certificates.trustForThisProcess();
        site = scheme == "https" ? std::make_unique<ScriptedHttpServer>(certificates.serverConfiguration())
                                 : std::make_unique<ScriptedHttpServer>();
        if (viaProxy) {
            proxy.emplace();
            if (!proxy->isRunning())
                error = proxy->log();
        }
    }
    ~SiteAndProxy() { QSslConfiguration::setDefaultConfiguration(defaults); }

    // The fetch goes through the proxy, named as given.
    void useProxy(const QString& host) const
    {
        store({{"iProxy", "3"}, {"sProxyServer", host}, {"iProxyPort", QString::number(proxy->port())}});
    }

    // The four ways to a site the tests below take.
    static void addRows()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("viaProxy");
        QTest::newRow("http") << "http" << false;
        QTest::newRow("https") << "https" << false;
        QTest::newRow("http through a proxy") << "http" << true;
        QTest::newRow("https through a proxy") << "https" << true;
    }

    QString error;  // empty when the site, and the proxy if asked for, are up
    TestCertificates certificates;
    const QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
    std::unique_ptr<ScriptedHttpServer> site;
    std::optional<TinyProxy> proxy;
};

} // namespace

class tst_httpfetch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<ScriptedHttpServer> server;
    std::unique_ptr<QPlainTextEdit> log;

    QString fetch(const QString& path, qint32 timeout = 10)
    {
        return getURLSource(server->url(path), log.get(), 0, timeout);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        server = std::make_unique<ScriptedHttpServer>();
        log = std::make_unique<QPlainTextEdit>();
    }
    void cleanup()
    {
        log.reset();
        server.reset();
        discardWindows<frmProxy>();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::DefaultProxy);
        env.reset();
    }

    void bodiesAreReturnedWhateverTheStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("200 with line ends and blanks") << 200 << QByteArray("  <p>one</p>\r\n\r\n two \n\n");
        QTest::newRow("200 non-ascii") << 200 << QByteArray("Grüße – 中文|1.2.3.4");
        QTest::newRow("200 empty") << 200 << QByteArray();
        QTest::newRow("303 is not followed") << 303 << QByteArray("see other");
        QTest::newRow("307 is not followed") << 307 << QByteArray("temporary");
        QTest::newRow("401") << 401 << QByteArray("who are you");
        QTest::newRow("404") << 404 << QByteArray("<html>no such page</html>");
        QTest::newRow("500") << 500 << QByteArray("server broke\n");
    }
    void bodiesAreReturnedWhateverTheStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        HttpReply reply = HttpReply::withStatus(status, "Whatever", body);
        if (status == 303 || status == 307)
            reply.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
        server->route("/page", reply);

        const QString result = fetch(QStringLiteral("/page"));

        QCOMPARE(result, QString::fromUtf8(body));
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().first().method, QByteArray("GET"));
        // The log area shows a CR LF as one line end.
        QCOMPARE(log->toPlainText(), directLog(1, QString(result).replace("\r\n", "\n")));
        QVERIFY(env->boxes.isEmpty());
    }

    void logIsAppendedNeverCleared()
    {
        log->setPlainText(QStringLiteral("earlier"));
        server->route("/a", HttpReply::ok("first"));
        fetch(QStringLiteral("/a"));
        fetch(QStringLiteral("/a"));
        // Appended at the very end of the text, as it stands.
        QCOMPARE(log->toPlainText(), QStringLiteral("earlier") + directLog(1, "first") + directLog(1, "first"));
        QCOMPARE(getURLSource(server->url("/a"), nullptr, 0, 10), QStringLiteral("first"));
    }

    void spacesAreSentEncoded()
    {
        server->route("/a%20b%20c", HttpReply::ok("spaced"));
        QCOMPARE(fetch(QStringLiteral("/a b c")), QStringLiteral("spaced"));
    }

    void redirectChains_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one 302") << 1 << 302 << "final";
        QTest::newRow("ten 301 are followed") << 10 << 301 << "final";
        QTest::newRow("the eleventh is too many") << 11 << 302 << "MSG_CONNECTION01";
    }
    void redirectChains()
    {
        QFETCH(int, hops);
        QFETCH(int, status);
        QFETCH(QString, expected);
        expected = expanded(expected);
        for (int i = 0; i < hops; ++i)
            server->route("/r" + QByteArray::number(i),
                          HttpReply::redirect(status, server->url("/r%1").arg(i + 1).toLatin1()));
        server->route("/r" + QByteArray::number(hops), HttpReply::ok("final"));

        QCOMPARE(fetch(QStringLiteral("/r0")), expected);
        const int levels = qMin(hops, 10) + 1;
        QCOMPARE(server->requests().size(), levels);
        // Every level logs its proxy line first and the final result last.
        QCOMPARE(log->toPlainText(), directLog(levels, expected));
    }

    void redirectTargets_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("secondTarget"); // empty: no second request
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute path") << "/dir/start" << QByteArray("/next?x=1") << QByteArray("/next?x=1") << "next";
        QTest::newRow("relative to its folder") << "/dir/start" << QByteArray("other") << QByteArray("/dir/other") << "next";
        QTest::newRow("dot segments") << "/dir/sub/start" << QByteArray("../other") << QByteArray("/dir/other") << "next";
        QTest::newRow("path differs in letter case") << "/dir/start" << QByteArray("/dir/START") << QByteArray("/dir/START") << "next";
        QTest::newRow("same address, relative") << "/dir/start" << QByteArray("/dir/start") << QByteArray() << "MSG_CONNECTION02";
        QTest::newRow("same address, absolute") << "/dir/start" << QByteArray("SELF") << QByteArray() << "MSG_CONNECTION02";
        QTest::newRow("same address after space encoding") << "/dir/a b" << QByteArray("/dir/a%20b") << QByteArray() << "MSG_CONNECTION02";
        QTest::newRow("no location") << "/dir/start" << QByteArray() << QByteArray() << "Connection Error";
        QTest::newRow("other scheme") << "/dir/start" << QByteArray("file:///etc/passwd") << QByteArray() << "Connection Error";
    }
    void redirectTargets()
    {
        QFETCH(QString, start);
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, secondTarget);
        QFETCH(QString, expected);
        expected = expanded(expected);
        if (location == "SELF")
            location = server->url(start).toLatin1();
        HttpReply moved = HttpReply::redirect(302, location);
        if (location.isEmpty())
            moved.headers.clear();
        server->setFallback([moved](const HttpRequest& r) {
            return (r.target.startsWith("/dir/") && r.target.contains("start")) || r.target == "/dir/a%20b"
                       ? moved : HttpReply::ok("next");
        });

        QCOMPARE(fetch(start), expected);
        const QList<HttpRequest> requests = server->requests();
        QCOMPARE(requests.size(), secondTarget.isEmpty() ? 1 : 2);
        if (!secondTarget.isEmpty())
            QCOMPARE(requests.at(1).target, secondTarget);
    }

    void failuresGiveConnectionError_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("address"); // empty: the scripted server's /page
        QTest::newRow("server never answers") << int(HttpReply::Mode::Silent) << QString();
        QTest::newRow("body never completes") << int(HttpReply::Mode::HeadersOnly) << QString();
        QTest::newRow("closed without a reply") << int(HttpReply::Mode::CloseNoReply) << QString();
        QTest::newRow("refused port") << 0 << QStringLiteral("REFUSED");
        QTest::newRow("file address") << 0 << QStringLiteral("file:///etc/hostname");
        QTest::newRow("ftp address") << 0 << QStringLiteral("ftp://127.0.0.1/x");
        QTest::newRow("no address") << 0 << QStringLiteral(" ");
    }
    void failuresGiveConnectionError()
    {
        QFETCH(int, mode);
        QFETCH(QString, address);
        HttpReply reply = HttpReply::ok("partial body");
        reply.mode = HttpReply::Mode(mode);
        server->route("/page", reply);
        if (address.isEmpty()) {
            address = server->url("/page");
        } else if (address == "REFUSED") {
            const quint16 closed = ScriptedHttpServer().port(); // listened once, now closed
            address = QStringLiteral("http://127.0.0.1:%1/page").arg(closed);
        }

        QCOMPARE(getURLSource(address, log.get(), 0, 1), QStringLiteral("Connection Error"));
        QCOMPARE(log->toPlainText(), directLog(1, "Connection Error"));
        QVERIFY(getPictureSource(address, nullptr, 0, 1).isNull());
    }

    // A body beyond what any page of the program needs fails instead of filling
    // memory, whether its length is announced or it runs to the close.
    void oversizedBodyFails_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("length announced") << true;
        QTest::newRow("running to the close") << false;
    }
    void oversizedBodyFails()
    {
        QFETCH(bool, announced);
        const QByteArray body(platform::kHttpGetMaxBody + 1, 'x');
        server->route("/huge", announced ? HttpReply::ok(body) : HttpReply::raw("HTTP/1.0 200 OK\r\n\r\n" + body));
        QCOMPARE(getURLSource(server->url("/huge"), nullptr, 0, 30), QStringLiteral("Connection Error"));
    }

    // The time-out bounds the whole fetch, redirects included: a late server that
    // answers within what is left is in time, a chain of slow redirects is cut off
    // when the time is up (before its later hops are even asked for), and a time-out
    // below 1 waits as long as it takes. The server's delays are kept well away from
    // the time-out either way, so the outcome does not hang on the machine's speed.
    void timeOutBoundsTheWholeFetch_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("acceptAfter");   // ms before the server accepts the connection
        QTest::addColumn<QList<int>>("delays"); // per hop: ms before it answers; the last one is the page
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<bool>("picture");      // the picture fetch is tried as well
        QTest::newRow("accepted late, answered in what is left") << 3 << 600 << QList<int>{600} << true << true;
        QTest::newRow("slow redirects, all in time") << 3 << 0 << QList<int>{300, 300, 300} << true << false;
        QTest::newRow("chain of slow redirects") << 1 << 0 << QList<int>(8, 400) << false << true;
        QTest::newRow("time-out 0: no limit") << 0 << 0 << QList<int>{1100} << true << false;
        QTest::newRow("time-out -1: no limit") << -1 << 200 << QList<int>{200, 700} << true << false;
    }
    void timeOutBoundsTheWholeFetch()
    {
        QFETCH(int, timeout);
        QFETCH(int, acceptAfter);
        QFETCH(QList<int>, delays);
        QFETCH(bool, arrives);
        QFETCH(bool, picture);
        const qsizetype last = delays.size() - 1;
        const QByteArray lastTarget = "/hop" + QByteArray::number(last);
        const auto routeChain = [&](const HttpReply& page) {
            for (qsizetype i = 0; i < delays.size(); ++i) {
                HttpReply reply = i < last ? HttpReply::redirect(302, "/hop" + QByteArray::number(i + 1)) : page;
                reply.delayMs = delays[i];
                server->route("/hop" + QByteArray::number(i), reply);
            }
        };
        const auto lastRequested = [&] {
            for (const HttpRequest& r : server->requests())
                if (r.target == lastTarget)
                    return true;
            return false;
        };

        routeChain(HttpReply::ok("arrived"));
        server->acceptNothingFor(acceptAfter);
        QCOMPARE(getURLSource(server->url("/hop0"), nullptr, 0, timeout),
                 arrives ? QStringLiteral("arrived") : QStringLiteral("Connection Error"));
        QCOMPARE(lastRequested(), arrives);

        if (picture) {
            // The picture fetch follows the same rule.
            routeChain(HttpReply::ok(pngBytes(3, 2), "image/png"));
            server->clearRequests();
            server->acceptNothingFor(acceptAfter);
            QCOMPARE(getPictureSource(server->url("/hop0"), nullptr, 0, timeout).isNull(), !arrives);
            QCOMPARE(lastRequested(), arrives);
        }
    }

    // A server that never ends the head of its reply, however it goes about it,
    // neither holds the fetch beyond its time-out nor fills memory, and once the
    // fetch has returned nothing is left connected to it or reading from it: the
    // server sees its connection closed, and no thread of the fetch lives on. A
    // second fetch then finds nothing left over to add to. The flooding servers
    // get a long time-out so that a fetch that reads them to the end has the time
    // to show it in memory.
    void hostileHeadsAreCutOff_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("timeout");
        QTest::newRow("one endless header line") << int(HttpReply::Mode::EndlessHeaderLine) << 10;
        QTest::newRow("endless header lines") << int(HttpReply::Mode::EndlessHeaderLines) << 10;
        QTest::newRow("endless 100 Continue") << int(HttpReply::Mode::EndlessContinue) << 10;
        QTest::newRow("endless status line") << int(HttpReply::Mode::EndlessStatusLine) << 10;
        QTest::newRow("header bytes trickling in") << int(HttpReply::Mode::TrickledHeaders) << 2;
    }
    void hostileHeadsAreCutOff()
    {
        QFETCH(int, mode);
        QFETCH(int, timeout);
        HttpReply hostile;
        hostile.mode = HttpReply::Mode(mode);
        server->route("/ip", hostile);
        const qint64 threadsBefore = processStatus("Threads");
        const bool peakFresh = resetPeakMemory();
        const qint64 residentBefore = processStatus("VmRSS");

        for (int round = 0; round < 2; ++round) {
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(getURLSource(server->url("/ip"), nullptr, 0, timeout), QStringLiteral("Connection Error"));
            const qint64 took = clock.elapsed();
            // The time-out holds to within a second or two.
            QVERIFY2(took < timeout * 1000 + 2000, qPrintable(QStringLiteral("returned after %1 ms").arg(took)));
            // The server's thread needs a moment to see the close; the fetch's
            // thread, to be gone from the system's list.
            QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 0, 1000);
            QTRY_COMPARE_WITH_TIMEOUT(processStatus("Threads"), threadsBefore, 1000);
        }
        const qint64 grownKiB = processStatus(peakFresh ? "VmHWM" : "VmRSS") - residentBefore;
        QVERIFY2(grownKiB < 32 * 1024, qPrintable(QStringLiteral("memory grew by %1 KiB").arg(grownKiB)));
    }

    // How a reply may frame its body, and what a broken one comes to.
    void replyFraming_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("chunked, with extension and trailer")
            << ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;x=1\r\n, world\r\n0\r\nX-Sum: 1\r\n\r\n"
            << "hello, world";
        QTest::newRow("chunked, upper-case size, length ignored")
            << ok + "Content-Length: 3\r\nTransfer-Encoding: gzip, Chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n"
            << "0123456789";
        QTest::newRow("interim replies first")
            << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </s>\r\n\r\n" + ok
                   + "Content-Length: 2\r\n\r\nok"
            << "ok";
        QTest::newRow("to the close, HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\n\r\nall\r\nof it") << "all\r\nof it";
        QTest::newRow("bare line feeds") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 3\n\nabc") << "abc";
        QTest::newRow("length shorter than what follows") << ok + "Content-Length: 3\r\n\r\nabcdef" << "abc";
        QTest::newRow("status without a reason") << QByteArray("HTTP/1.1 404\r\nContent-Length: 4\r\n\r\ngone") << "gone";
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << "";
        QByteArray bigHead = ok;
        for (int i = 0; i < 200; ++i)
            bigHead += "X-Long-" + QByteArray::number(i) + ": " + QByteArray(250, 'v') + "\r\n";
        QTest::newRow("a long head within bounds") << bigHead + "Content-Length: 2\r\n\r\nok" << "ok";

        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << "Connection Error";
        QTest::newRow("no version number") << QByteArray("HTTP/1.x 200 OK\r\n\r\nok") << "Connection Error";
        QTest::newRow("conflicting lengths")
            << ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd" << "Connection Error";
        QTest::newRow("length not a number") << ok + "Content-Length: 3x\r\n\r\nabc" << "Connection Error";
        QTest::newRow("length beyond the body cap")
            << ok + "Content-Length: 999999999999999999\r\n\r\nabc" << "Connection Error";
        QTest::newRow("chunk size not hex") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << "Connection Error";
        QTest::newRow("chunk size beyond the body cap")
            << ok + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFF\r\nabc" << "Connection Error";
        QTest::newRow("chunk-size line too long")
            << ok + "Transfer-Encoding: chunked\r\n\r\n5;" + QByteArray(2000, 'e') + "\r\nhello\r\n0\r\n\r\n"
            << "Connection Error";
        QTest::newRow("chunk without its line end")
            << ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhelloX\r\n0\r\n\r\n" << "Connection Error";
        QTest::newRow("chunked, cut short") << ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel" << "Connection Error";
        QTest::newRow("length, cut short") << ok + "Content-Length: 9\r\n\r\nabc" << "Connection Error";
        QTest::newRow("head cut short") << ok + "Content-Length: 3\r\n" << "Connection Error";
        QTest::newRow("switching protocols") << QByteArray("HTTP/1.1 101 Switching Protocols\r\n\r\n") << "Connection Error";
        QTest::newRow("too many interim replies")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(9) + ok + "Content-Length: 2\r\n\r\nok"
            << "Connection Error";
        QTest::newRow("too many header lines")
            << ok + QByteArray("X-A: b\r\n").repeated(300) + "Content-Length: 2\r\n\r\nok" << "Connection Error";
        QTest::newRow("head too large")
            << ok + "X-Big: " + QByteArray(70 * 1024, 'b') + "\r\nContent-Length: 2\r\n\r\nok" << "Connection Error";
    }
    void replyFraming()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        server->route("/page", HttpReply::raw(reply));
        QCOMPARE(fetch(QStringLiteral("/page")), expected);
        QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 0, 1000);
    }

    // An https address is fetched only from a server whose certificate a trusted
    // authority made out to that very host, directly or through a proxy's tunnel.
    // Through the tunnel the name checked is the destination's, not the proxy's:
    // the proxy is named "localhost", the destination 127.0.0.1, and one row's
    // certificate holds the address alone. An address that names the host (it
    // resolves to 127.0.0.1 alone here) is checked against that name, not
    // against the address that answered, nor through the tunnel against the
    // proxy's address.
    void httpsIsVerified_data()
    {
        using Server = TestCertificates::Server;
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<int>("certificate");
        QTest::addColumn<bool>("viaProxy");
        QTest::addColumn<QString>("host");  // empty: the server's address
        QTest::addColumn<QString>("expected");
        QTest::newRow("direct") << true << int(Server::Localhost) << false << "" << "secure page";
        QTest::newRow("direct, authority not trusted")
            << false << int(Server::Localhost) << false << "" << "Connection Error";
        QTest::newRow("direct, certificate of another host")
            << true << int(Server::OtherHost) << false << "" << "Connection Error";
        QTest::newRow("direct, certificate for the address only")
            << true << int(Server::AddressOnly) << false << "" << "secure page";
        QTest::newRow("direct, by name") << true << int(Server::Localhost) << false << "localhost" << "secure page";
        QTest::newRow("direct, by name, certificate for the address only")
            << true << int(Server::AddressOnly) << false << "localhost" << "Connection Error";
        QTest::newRow("tunnel, certificate for the address only")
            << true << int(Server::AddressOnly) << true << "" << "secure page";
        QTest::newRow("tunnel, by name") << true << int(Server::Localhost) << true << "localhost" << "secure page";
        QTest::newRow("tunnel, by name, certificate for the address only")
            << true << int(Server::AddressOnly) << true << "localhost" << "Connection Error";
        QTest::newRow("tunnel, authority not trusted")
            << false << int(Server::Localhost) << true << "" << "Connection Error";
        QTest::newRow("tunnel, certificate of another host")
            << true << int(Server::OtherHost) << true << "" << "Connection Error";
    }
    void httpsIsVerified()
    {
        QFETCH(bool, trusted);
        QFETCH(int, certificate);
        QFETCH(bool, viaProxy);
        QFETCH(QString, host);
        QFETCH(QString, expected);
        TestCertificates certificates;
        QVERIFY2(certificates.error.isEmpty(), qPrintable(certificates.error));
        const QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(defaults); });
        if (trusted)
            certificates.trustForThisProcess();
        ScriptedHttpServer secure(certificates.serverConfiguration(TestCertificates::Server(certificate)));
        secure.route("/page", HttpReply::ok("secure page"));
        std::optional<TinyProxy> proxy;
        if (viaProxy) {
            proxy.emplace();
            QVERIFY2(proxy->isRunning(), qPrintable(proxy->log()));
            store({{"iProxy", "3"}, {"sProxyServer", "localhost"}, {"iProxyPort", QString::number(proxy->port())}});
        }

        QString address = secure.url("/page");
        if (!host.isEmpty()) {
            platform::setHostAddressesOverride(
                QHash<QString, QList<QHostAddress>>{{host, {QHostAddress(QHostAddress::LocalHost)}}});
            address = QStringLiteral("https://%1:%2/page").arg(host).arg(secure.port());
        }
        const auto forget = qScopeGuard([] { platform::setHostAddressesOverride(std::nullopt); });

        QCOMPARE(getURLSource(address, nullptr, 0, 10), expected);
        QCOMPARE(secure.requests().size(), expected == "secure page" ? 1 : 0);
        if (proxy)
            QVERIFY2(proxy->log().contains(QStringLiteral("CONNECT %1:%2").arg(host.isEmpty() ? "127.0.0.1" : host).arg(secure.port())),
                     qPrintable(proxy->log()));
    }

    // An IPv6 address in the address reaches the server, directly and through a
    // proxy, and a proxy written as a bracketed IPv6 address is reached there.
    void ipv6Address_data()
    {
        QTest::addColumn<QString>("proxyServer");  // empty: no proxy
        QTest::newRow("direct") << "";
        QTest::newRow("through a proxy") << "127.0.0.1";
        QTest::newRow("through a proxy at [::1]") << "[::1]";
    }
    void ipv6Address()
    {
        QFETCH(QString, proxyServer);
        ScriptedHttpServer v6{QHostAddress(QHostAddress::LocalHostIPv6)};
        if (v6.port() == 0)
            QSKIP("no IPv6 loopback here");
        v6.route("/page", HttpReply::ok("over IPv6"));
        std::optional<TinyProxy> proxy;
        if (!proxyServer.isEmpty()) {
            const QHostAddress at(proxyServer.startsWith(QLatin1Char('[')) ? QHostAddress::LocalHostIPv6
                                                                           : QHostAddress::LocalHost);
            proxy.emplace(QString(), QString(), at);
            QVERIFY2(proxy->isRunning(), qPrintable(proxy->log()));
            store({{"iProxy", "3"}, {"sProxyServer", proxyServer}, {"iProxyPort", QString::number(proxy->port())}});
        }
        QCOMPARE(getURLSource(v6.url("/page"), nullptr, 0, 10), QStringLiteral("over IPv6"));
        const QList<HttpRequest> seen = v6.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().header("Host"), QStringLiteral("[::1]:%1").arg(v6.port()).toLatin1());
        if (proxy)
            QCOMPARE(proxy->connections(), 1);
    }

    // A name whose IPv6 address lies behind a dead route and whose IPv4 address
    // answers: the fetch reaches the page well within a deadline far shorter than
    // the 30 s a connection attempt may take, directly and through a proxy of that
    // name, in clear and over TLS (verified against the name).
    void aDeadIPv6RouteIsPassedBy_data() { SiteAndProxy::addRows(); }
    void aDeadIPv6RouteIsPassedBy()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, viaProxy);
        SiteAndProxy way(scheme, viaProxy);
        QVERIFY2(way.error.isEmpty(), qPrintable(way.error));
        way.site->route("/page", HttpReply::ok("the page"));
        DeadIPv6Route route(viaProxy ? way.proxy->port() : way.site->port());
        QVERIFY_ROUTE_IN_PLACE(route);

        QString address = way.site->url("/page");
        if (viaProxy)
            way.useProxy(DeadIPv6Route::kName);
        else
            address = route.url(scheme, QStringLiteral("/page"));
        QCOMPARE(getURLSource(address, nullptr, 0, 5), QStringLiteral("the page"));
        QCOMPARE(way.site->requests().size(), 1);
        if (viaProxy)
            QCOMPARE(way.proxy->connections(), 1);
        else
            QCOMPARE(way.site->requests().first().header("Host"),
                     QStringLiteral("%1:%2").arg(DeadIPv6Route::kName).arg(way.site->port()).toLatin1());
    }

    // While the fetch waits, no other handler of the program runs: a timer due at
    // once fires only after the fetch has returned.
    void waitingRunsNoOtherHandler()
    {
        HttpReply silent;
        silent.mode = HttpReply::Mode::Silent;
        server->route("/slow", silent);
        bool fired = false;
        QTimer::singleShot(0, [&fired] { fired = true; });
        QCOMPARE(fetch(QStringLiteral("/slow"), 1), QStringLiteral("Connection Error"));
        QVERIFY(!fired);
        QTRY_VERIFY(fired);
    }

    void proxyModes_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<bool>("viaProxy");
        QTest::addColumn<QByteArray>("proxyAuthorization");
        QTest::addColumn<QString>("logHead");
        const Settings manual{{"sProxyServer", "127.0.0.1"}, {"iProxyPort", "PROXYPORT"},
                              {"sProxyUser", "ann"}, {"sProxyPass", "pa:ss wörd"}};
        QTest::newRow("no proxy, auth stored") << (manual + Settings{{"iProxy", "0"}, {"bProxyAuth", "True"}})
                                               << false << QByteArray() << "Proxy: None\n";
        QTest::newRow("auto detect, auth stored") << (manual + Settings{{"iProxy", "1"}, {"bProxyAuth", "True"}})
                                                  << false << QByteArray() << "Proxy: None\n";
        QTest::newRow("nothing stored") << Settings{} << false << QByteArray() << "Proxy: None\n";
        QTest::newRow("unknown mode") << (manual + Settings{{"iProxy", "2"}}) << false << QByteArray()
                                      << "Proxy: None\n";
        QTest::newRow("manual") << (manual + Settings{{"iProxy", "3"}, {"bProxyAuth", "False"}}) << true
                                << QByteArray() << "Proxy Server: 127.0.0.1\nProxy Port: PROXYPORT\n";
        QTest::newRow("manual with auth")
            << (manual + Settings{{"iProxy", "3"}, {"bProxyAuth", "-1"}}) << true
            << QByteArray("Basic " + QByteArray("ann:pa:ss wörd").toBase64())
            << "Proxy Server: 127.0.0.1\nProxy Port: PROXYPORT\nProxy Authorization: Basic ********\n";
        QTest::newRow("manual with empty credentials")
            << Settings{{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", "PROXYPORT"}, {"bProxyAuth", "true"}}
            << true << QByteArray("Basic Og==")
            << "Proxy Server: 127.0.0.1\nProxy Port: PROXYPORT\nProxy Authorization: Basic ********\n";
        QTest::newRow("manual without a server goes direct")
            << Settings{{"iProxy", "3"}, {"sProxyServer", ""}, {"iProxyPort", "abc"}} << false << QByteArray()
            << "Proxy Server: \nProxy Port: 0\n";
    }
    void proxyModes()
    {
        QFETCH(Settings, settings);
        QFETCH(bool, viaProxy);
        QFETCH(QByteArray, proxyAuthorization);
        QFETCH(QString, logHead);
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) { return HttpReply::ok("through the proxy"); });
        for (auto& s : settings)
            s.second.replace("PROXYPORT", QString::number(proxy.port()));
        logHead.replace("PROXYPORT", QString::number(proxy.port()));
        store(settings);
        server->route("/page", HttpReply::ok("direct"));
        // A program-wide proxy must not apply either: the stored choice is the only one.
        if (!viaProxy)
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));

        const QString result = fetch(QStringLiteral("/page"));

        QCOMPARE(result, viaProxy ? QStringLiteral("through the proxy") : QStringLiteral("direct"));
        const HttpRequest seen = viaProxy ? proxy.requests().value(0) : server->requests().value(0);
        QCOMPARE(server->requests().size(), viaProxy ? 0 : 1);
        QCOMPARE(proxy.requests().size(), viaProxy ? 1 : 0);
        if (viaProxy)
            QCOMPARE(seen.target, server->url("/page").toLatin1());
        QCOMPARE(seen.header("Proxy-Authorization"), proxyAuthorization);
        QCOMPARE(log->toPlainText(), logHead + QStringLiteral("\n\n") + result + '\n');
        QVERIFY(!log->toPlainText().contains(QByteArray("ann:pa:ss wörd").toBase64()));
    }

    // Through a proxy with credentials, every redirect level logs the masked lines.
    void proxyLogOncePerRedirectLevel()
    {
        ScriptedHttpServer proxy;
        store({{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", QString::number(proxy.port())},
               {"bProxyAuth", "True"}, {"sProxyUser", "u"}, {"sProxyPass", "p"}});
        const QString first = server->url("/one");
        const QString second = server->url("/two");
        proxy.route(first.toLatin1(), HttpReply::redirect(302, second.toLatin1()));
        proxy.route(second.toLatin1(), HttpReply::ok("arrived"));

        QCOMPARE(getURLSource(first, log.get(), 0, 10), QStringLiteral("arrived"));
        const QString head = QStringLiteral("Proxy Server: 127.0.0.1\nProxy Port: %1\nProxy Authorization: Basic ********\n")
                                 .arg(proxy.port());
        QCOMPARE(log->toPlainText(), head + head + "\n\narrived\n\n\narrived\n");
        for (const HttpRequest& r : proxy.requests())
            QCOMPARE(r.header("Proxy-Authorization"), QByteArray("Basic dTpw"));
    }

    void proxyPortOutOfRangeFails()
    {
        ScriptedHttpServer proxy;
        proxy.setFallback(trap);
        store({{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", QString::number(65536 + proxy.port())}});
        QCOMPARE(fetch(QStringLiteral("/page")), QStringLiteral("Connection Error"));
        QVERIFY(proxy.requests().isEmpty());
    }

    // The proxy wants credentials: one box per reply, then the connection settings.
    void proxyDemandsCredentials()
    {
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) {
            return HttpReply::withStatus(407, "Proxy Authentication Required", pngBytes(2, 2));
        });
        store({{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", QString::number(proxy.port())}});
        // The box comes first; the connection settings open only once it is closed.
        QList<bool> windowAtBox;
        platform::setMsgBoxHandler([&](const platform::MsgBoxRequest& r) {
            env->boxes.append(r.text);
            windowAtBox.append(proxyWindowShown());
            return platform::MsgResult::Ok;
        });

        QCOMPARE(fetch(QStringLiteral("/page")), caption("MSG_CONNECTION04"));
        QCOMPARE(env->boxes, QStringList{caption("MSG_CONNECTION03")});
        QCOMPARE(windowAtBox, QList<bool>{false});
        QVERIFY(proxyWindowShown());
        QCOMPARE(log->toPlainText().section('\n', -2, -2), caption("MSG_CONNECTION04"));

        // The picture twin shows the same box again; a picture in the 407 body is its result.
        const QPixmap picture = getPictureSource(server->url("/pic"), nullptr, 0, 10);
        QCOMPARE(env->boxes.size(), 2);
        QCOMPARE(picture.size(), QSize(2, 2));
        QVERIFY(server->requests().isEmpty());
    }

    // While the proxy's box waits for the user the program's timers still run. A
    // lookup they start then fails at once: it neither fetches behind the box nor
    // stacks a second box on it.
    void noFetchWhileTheProxyBoxWaits()
    {
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) {
            return HttpReply::withStatus(407, "Proxy Authentication Required", "");
        });
        store({{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", QString::number(proxy.port())}});
        QString nestedText;
        QPixmap nestedPicture(1, 1);
        QPlainTextEdit nestedLog;
        QTimer::singleShot(0, [&] {
            nestedText = getURLSource(server->url("/again"), &nestedLog, 0, 10);
            nestedPicture = getPictureSource(server->url("/pic"), nullptr, 0, 10);
        });
        platform::setMsgBoxHandler([&](const platform::MsgBoxRequest& r) {
            env->boxes.append(r.text);
            QCoreApplication::processEvents();  // the box's own event loop
            return platform::MsgResult::Ok;
        });

        QCOMPARE(fetch(QStringLiteral("/page")), caption("MSG_CONNECTION04"));

        QCOMPARE(nestedText, QStringLiteral("Connection Error"));
        QVERIFY(nestedPicture.isNull());
        QCOMPARE(nestedLog.toPlainText(),
                 QStringLiteral("Proxy Server: 127.0.0.1\nProxy Port: %1\n\n\nConnection Error\n").arg(proxy.port()));
        QCOMPARE(env->boxes, QStringList{caption("MSG_CONNECTION03")});
        QCOMPARE(proxy.requests().size(), 1);
        QVERIFY(server->requests().isEmpty());

        // Once the box is closed, fetching goes on as before.
        QCOMPARE(fetch(QStringLiteral("/page")), caption("MSG_CONNECTION04"));
        QCOMPARE(proxy.requests().size(), 2);
    }

    // A real proxy that wants Basic credentials.
    void throughTinyproxy_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("auth");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected"); // "PAGE": the server's page
        QTest::addColumn<int>("proxyConnections");
        QTest::addColumn<int>("boxes");
        QTest::newRow("manual, right credentials") << "3" << "True" << "s3cret" << "PAGE" << 1 << 0;
        QTest::newRow("manual, no credentials") << "3" << "False" << "s3cret" << "MSG_CONNECTION04" << 1 << 1;
        QTest::newRow("manual, wrong credentials") << "3" << "True" << "wrong" << "UNAUTHORIZED" << 1 << 0;
        QTest::newRow("no proxy") << "0" << "True" << "s3cret" << "PAGE" << 0 << 0;
        QTest::newRow("auto detect") << "1" << "True" << "s3cret" << "PAGE" << 0 << 0;
    }
    void throughTinyproxy()
    {
        QFETCH(QString, mode);
        QFETCH(QString, auth);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QFETCH(int, proxyConnections);
        QFETCH(int, boxes);
        expected = expanded(expected);
        TinyProxy proxy(QStringLiteral("alice"), QStringLiteral("s3cret"));
        QVERIFY2(proxy.isRunning(), qPrintable(proxy.log()));
        store({{"iProxy", mode}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", QString::number(proxy.port())},
               {"bProxyAuth", auth}, {"sProxyUser", "alice"}, {"sProxyPass", password}});
        server->route("/page", HttpReply::ok("the page"));

        const QString result = fetch(QStringLiteral("/page"));

        if (expected == "PAGE")
            QCOMPARE(result, QStringLiteral("the page"));
        else if (expected == "UNAUTHORIZED") // tinyproxy answers wrong credentials with 401
            QVERIFY2(result.contains("401"), qPrintable(result));
        else
            QCOMPARE(result, expected);
        QCOMPARE(env->boxes.size(), boxes);
        QCOMPARE(proxyWindowShown(), boxes > 0);
        QCOMPARE(proxy.connections(), proxyConnections);
        const QList<HttpRequest> seen = server->requests();
        QCOMPARE(seen.size(), expected == "PAGE" ? 1 : 0);
        if (!seen.isEmpty()) {
            QCOMPARE(seen.first().header("Via").contains("tinyproxy"), proxyConnections > 0);
            QVERIFY(seen.first().header("Proxy-Authorization").isEmpty());
        }
    }

    // An https address goes through the proxy's tunnel: the credentials travel on the
    // CONNECT only and never reach the destination.
    void httpsThroughTinyproxy_data()
    {
        QTest::addColumn<QString>("auth");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("boxes");
        QTest::newRow("right credentials") << "True" << "secure page" << 0;
        QTest::newRow("no credentials") << "False" << "MSG_CONNECTION04" << 1;
    }
    void httpsThroughTinyproxy()
    {
        QFETCH(QString, auth);
        QFETCH(QString, expected);
        QFETCH(int, boxes);
        expected = expanded(expected);
        TestCertificates certificates;
        QVERIFY2(certificates.error.isEmpty(), qPrintable(certificates.error));
        certificates.trustForThisProcess();
        ScriptedHttpServer secure(certificates.serverConfiguration());
        secure.route("/page", HttpReply::ok("secure page"));
        TinyProxy proxy(QStringLiteral("alice"), QStringLiteral("s3cret"));
        QVERIFY2(proxy.isRunning(), qPrintable(proxy.log()));
        store({{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", QString::number(proxy.port())},
               {"bProxyAuth", auth}, {"sProxyUser", "alice"}, {"sProxyPass", "s3cret"}});

        QCOMPARE(getURLSource(secure.url("/page"), log.get(), 0, 10), expected);

        QCOMPARE(env->boxes.size(), boxes);
        QVERIFY2(proxy.log().contains(QStringLiteral("CONNECT 127.0.0.1:%1").arg(secure.port())), qPrintable(proxy.log()));
        const QList<HttpRequest> seen = secure.requests();
        QCOMPARE(seen.size(), boxes == 0 ? 1 : 0);
        if (!seen.isEmpty())
            QVERIFY(seen.first().header("Proxy-Authorization").isEmpty());
    }

    // A user name and password in the address sign in at the destination, as a
    // dynamic-DNS update address expects: directly, inside a tunnel and through a
    // proxy, and never as the proxy's credentials.
    void credentialsInTheAddressReachTheDestination_data() { SiteAndProxy::addRows(); }
    void credentialsInTheAddressReachTheDestination()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, viaProxy);
        SiteAndProxy way(scheme, viaProxy);
        QVERIFY2(way.error.isEmpty(), qPrintable(way.error));
        const auto& site = way.site;
        site->route("/nic/update", HttpReply::ok("good"));
        if (viaProxy)
            way.useProxy(QStringLiteral("127.0.0.1"));
        QUrl address(site->url("/nic/update"));
        address.setUserName(QStringLiteral("ann"));
        address.setPassword(QStringLiteral("p@ss wörd"));

        QCOMPARE(getURLSource(address.toString(), nullptr, 0, 10), QStringLiteral("good"));
        QCOMPARE(site->requests().size(), 1);
        const HttpRequest seen = site->requests().first();
        QCOMPARE(seen.header("Authorization"), "Basic " + QStringLiteral("ann:p@ss wörd").toUtf8().toBase64());
        QVERIFY(seen.header("Proxy-Authorization").isEmpty());
        QVERIFY(!seen.target.contains("ann"));
    }

    // Credentials beyond plain ASCII reach the proxy as the same UTF-8 text whether
    // the address is http or https (on the tunnel's CONNECT), and from the first
    // request on: a proxy that knows the password accepts both schemes or neither.
    void credentialsReachTheProxyAlikeForBothSchemes_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("password");
        QTest::newRow("http, accents") << "http" << QStringLiteral("pässwörd");
        QTest::newRow("https, accents") << "https" << QStringLiteral("pässwörd");
        QTest::newRow("https, beyond Latin-1") << "https" << QStringLiteral("пароль€");
    }
    void credentialsReachTheProxyAlikeForBothSchemes()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, password);
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) {
            HttpReply reply = HttpReply::withStatus(407, "Proxy Authentication Required", "");
            reply.headers.append(qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\"")));
            return reply;
        });
        store({{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", QString::number(proxy.port())},
               {"bProxyAuth", "True"}, {"sProxyUser", "ann"}, {"sProxyPass", password}});

        QCOMPARE(getURLSource(scheme + "://127.0.0.1:1/page", nullptr, 0, 10), caption("MSG_CONNECTION04"));

        const QByteArray expected = "Basic " + (QStringLiteral("ann:") + password).toUtf8().toBase64();
        QVERIFY(!proxy.requests().isEmpty());
        for (const HttpRequest& r : proxy.requests())
            QCOMPARE(r.header("Proxy-Authorization"), expected);
        QCOMPARE(env->boxes.size(), 1);
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QSize>("size"); // invalid: no picture
        QTest::newRow("picture") << QByteArray("/pic") << QSize(3, 2);
        QTest::newRow("picture behind a redirect") << QByteArray("/moved") << QSize(3, 2);
        QTest::newRow("picture as a 404 body") << QByteArray("/missing") << QSize(4, 4);
        QTest::newRow("text") << QByteArray("/text") << QSize();
        QTest::newRow("empty") << QByteArray("/empty") << QSize();
        QTest::newRow("truncated picture") << QByteArray("/cut") << QSize();
        QTest::newRow("spaces in the address") << QByteArray("/a pic") << QSize(3, 2);
    }
    void pictures()
    {
        QFETCH(QByteArray, path);
        QFETCH(QSize, size);
        server->route("/pic", HttpReply::ok(pngBytes(3, 2), "image/png"));
        server->route("/a%20pic", HttpReply::ok(pngBytes(3, 2), "image/png"));
        server->route("/moved", HttpReply::redirect(302, "/pic"));
        server->route("/missing", HttpReply::withStatus(404, "Not Found", pngBytes(4, 4)));
        server->route("/text", HttpReply::ok("<html>not a picture</html>"));
        server->route("/empty", HttpReply::ok(""));
        HttpReply cut = HttpReply::ok(pngBytes(3, 2), "image/png");
        cut.mode = HttpReply::Mode::HeadersOnly;
        server->route("/cut", cut);

        const QPixmap picture = getPictureSource(server->url(QString::fromLatin1(path)), log.get(), 0, 1);
        QCOMPARE(picture.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(picture.size(), size);
        QVERIFY(log->toPlainText().startsWith("Proxy: None\n"));
    }
};

QTEST_MAIN(tst_httpfetch)
#include "tst_httpfetch.moc"
