// The connection settings window, driven as a user would: mode buttons, typed
// fields, the port arrows and the connection test against loopback servers.
#include "ScriptedHttpServer.h"
#include "TestEnv.h"

#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "platform/HtmlView.h"
#include "platform/UpDownArrows.h"
#include "settings_windows/frmProxy.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using modPalisade::getPrefsData;
using modPalisade::savePrefsData;

namespace {

using Settings = QList<QPair<QString, QString>>;

// Returned by stored() for a key that was never written, so a check can tell "nothing stored"
// apart from any value the tests store, an empty one included.
const QString kUnset = QStringLiteral("<unset>");

// Reads one setting as the window would find it, falling back to kUnset when the key is absent.
QString stored(const QString& key)
{
    return getPrefsData(key, kUnset);
}

// Expected texts are built from the loaded captions rather than written out, so the checks follow
// whatever language is loaded.
QString caption(const QString& key)
{
    return modLanguages::getCaption(key);
}

// Radio buttons and check boxes answer clicks on their mark and caption only.
void click(QAbstractButton* button)
{
    // The point clicked is chosen by widget kind: the mark of a radio button or check box sits at
    // the left edge, so it is hit at x 8, half-way down. For example, a 20-pixel-high box is
    // clicked at (8, 10). Every other button is clicked at its centre.
    const bool marked = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
    const QPoint at = marked ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Replaces the field's text by typing, as a user would: select all, then keys.
void typeInto(QLineEdit* field, const QString& text)
{
    // Ctrl+A and Backspace clear the field through key events, then each character is a separate
    // key. The window therefore sees edits as a user makes them, which is what makes it store
    // them; text put in with setText is not stored.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Collects every top-level frmProxy, hidden or shown. Tests use it to count instances, and cleanup
// uses it to delete windows reopened during a test.
QList<frmProxy*> proxyWindows()
{
    QList<frmProxy*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmProxy*>(w))
            out.append(p);
    return out;
}

} // namespace

// Each slot runs against a fresh TestEnv and an empty settings store, and drives the real frmProxy
// through mouse and key events.
class tst_frmproxy : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // frmProxy::get hands back the current window, or a new one when none is left, and the window
    // reads the stored settings into its controls.
    frmProxy* open()
    {
        frmProxy* w = frmProxy::get();
        w->show();
        return w;
    }

    // The manual fields as the window shows them.
    static QStringList fields(frmProxy* w)
    {
        // The five manual values in window order, with the check box rendered as "ticked" or
        // "unticked", so one QStringList comparison covers them all.
        return {w->txtServer->text(), w->txtPort->text(), w->chkAuth->isChecked() ? "ticked" : "unticked",
                w->txtUser->text(), w->txtPass->text()};
    }

private slots:
    // Runs before every row of every slot: the environment is made first, then the core is set up
    // on top of it.
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
    }
    // Deletes every frmProxy still around, including windows a test reopened, before the
    // environment goes. The next row then starts without a window, and get() builds a fresh one.
    void cleanup()
    {
        for (frmProxy* w : proxyWindows())
            delete w;
        env.reset();
    }

    // Each row stores settings, opens the window and compares the ticked mode, the status text,
    // whether the manual group is enabled, the five fields and the stored mode.
    void openingShowsTheStoredMode_data()
    {
        QTest::addColumn<Settings>("settings");
        // Only indices 0, 1 and 3 have buttons; -1 means none of them may be ticked.
        QTest::addColumn<int>("ticked"); // -1: none
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("manualEnabled");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("storedMode");
        // The manual values are stored in most rows; only the manual mode may show them, and the
        // other modes show empty fields.
        const Settings manual{{"sProxyServer", "proxy.lan"}, {"iProxyPort", "3128"}, {"bProxyAuth", "True"},
                              {"sProxyUser", "ann"}, {"sProxyPass", "secret"}};
        const QStringList empty{"", "", "unticked", "", ""};
        // With no mode stored, auto-detect (1) is ticked and opening writes "1" as the stored
        // mode. Caption keys in the status stand for their texts and are swapped in by the test
        // body.
        QTest::newRow("empty store") << Settings{} << 1 << "MSG_PROXY03: MSG_PROXY02" << false << empty << "1";
        QTest::newRow("auto detect empties the fields")
            << (manual + Settings{{"iProxy", "1"}}) << 1 << "MSG_PROXY03: MSG_PROXY02" << false << empty << "1";
        // The no-proxy mode (0) shows only the MSG_PROXY02 caption, without a prefix.
        QTest::newRow("no proxy") << (manual + Settings{{"iProxy", "0"}}) << 0 << "MSG_PROXY02" << false << empty << "0";
        QTest::newRow("manual") << (manual + Settings{{"iProxy", "3"}}) << 3 << "MSG_PROXY04: MSG_PROXY01" << true
                                << QStringList{"proxy.lan", "3128", "ticked", "ann", "secret"} << "3";
        // Manual mode with nothing else stored shows the port as "80" and the other fields empty.
        QTest::newRow("manual, no port stored")
            << Settings{{"iProxy", "3"}} << 3 << "MSG_PROXY04: MSG_PROXY01" << true
            << QStringList{"", "80", "unticked", "", ""} << "3";
        // A port of "abc" is shown as "0", and a stored auth flag of "-1" ticks the box just as
        // "True" does.
        QTest::newRow("manual, port not a number")
            << Settings{{"iProxy", "3"}, {"iProxyPort", "abc"}, {"bProxyAuth", "-1"}} << 3
            << "MSG_PROXY04: MSG_PROXY01" << true << QStringList{"", "0", "ticked", "", ""} << "3";
        // Mode 2 has no button, so none is ticked, the status keeps its plain "Proxy Status" text
        // and the stored "2" is left alone.
        QTest::newRow("unknown mode") << (manual + Settings{{"iProxy", "2"}}) << -1 << "Proxy Status" << false
                                      << empty << "2";
    }
    void openingShowsTheStoredMode()
    {
        QFETCH(Settings, settings);
        QFETCH(int, ticked);
        QFETCH(QString, status);
        QFETCH(bool, manualEnabled);
        QFETCH(QStringList, shown);
        QFETCH(QString, storedMode);
        for (const auto& s : settings)
            savePrefsData(s.first, s.second);

        frmProxy* w = open();

        // A ticked of -1 makes every comparison expect false.
        for (int index : {0, 1, 3})
            QCOMPARE(w->rbProxy(index)->isChecked(), index == ticked);
        // Substitutes each caption key in the expected status, e.g. "MSG_PROXY03: MSG_PROXY02"
        // becomes the two caption texts joined by ": ".
        status.replace("MSG_PROXY01", caption("MSG_PROXY01")).replace("MSG_PROXY02", caption("MSG_PROXY02"))
            .replace("MSG_PROXY03", caption("MSG_PROXY03")).replace("MSG_PROXY04", caption("MSG_PROXY04"));
        QCOMPARE(w->txtStatus->text(), status);
        QCOMPARE(w->grpManual->isEnabled(), manualEnabled);
        QCOMPARE(w->txtServer->isEnabled(), manualEnabled);
        QCOMPARE(fields(w), shown);
        // For the empty store this proves that opening wrote the default mode "1".
        QCOMPARE(stored("iProxy"), storedMode);
        // Showing the stored values stores nothing else (the box stores its own changes).
        for (const auto& s : settings)
            if (s.first != "bProxyAuth")
                QCOMPARE(stored(s.first), s.second);
    }

    // Switching modes changes what is shown without overwriting the stored manual values. The
    // exception is the auth flag, which the box stores as it is unticked.
    void modesKeepOrEmptyTheFields()
    {
        for (const auto& s : Settings{{"iProxy", "3"}, {"sProxyServer", "proxy.lan"}, {"iProxyPort", "3128"},
                                      {"bProxyAuth", "True"}, {"sProxyUser", "ann"}, {"sProxyPass", "secret"}})
            savePrefsData(s.first, s.second);
        frmProxy* w = open();

        // Auto-detect empties all five fields and unticks the box; the untick stores "False",
        // while the stored server and password stay.
        click(w->rbProxy(1));
        QCOMPARE(fields(w), (QStringList{"", "", "unticked", "", ""}));
        QCOMPARE(stored("bProxyAuth"), QStringLiteral("False"));
        QCOMPARE(stored("sProxyServer"), QStringLiteral("proxy.lan"));
        QCOMPARE(stored("sProxyPass"), QStringLiteral("secret"));
        QCOMPARE(stored("iProxy"), QStringLiteral("1"));

        // Back in manual mode the fields are filled from the store again, but the box now stays
        // unticked, because "False" was stored a moment ago.
        click(w->rbProxy(3));
        QCOMPARE(fields(w), (QStringList{"proxy.lan", "3128", "unticked", "ann", "secret"}));
        QVERIFY(w->grpManual->isEnabled());

        // No proxy keeps whatever the fields show but disables them, and stores mode "0".
        click(w->rbProxy(0));
        QCOMPARE(fields(w), (QStringList{"proxy.lan", "3128", "unticked", "ann", "secret"}));
        QVERIFY(!w->txtServer->isEnabled());
        QCOMPARE(w->txtStatus->text(), caption("MSG_PROXY02"));
        QCOMPARE(stored("iProxy"), QStringLiteral("0"));
    }

    // Pairs each manual field's object name with the setting it writes to.
    void typedChangesAreStoredAtOnce_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::newRow("server") << "txtServer" << "sProxyServer";
        QTest::newRow("port") << "txtPort" << "iProxyPort";
        QTest::newRow("user") << "txtUser" << "sProxyUser";
        QTest::newRow("password") << "txtPass" << "sProxyPass";
    }
    // Every key press stores the field's whole text at once: after "p" the store holds "p", after
    // "p4" it holds "p4", and so on. The blank and the non-ASCII "ß" pass through unchanged, and
    // the port field takes letters too.
    void typedChangesAreStoredAtOnce()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        savePrefsData("iProxy", "3");
        frmProxy* w = open();
        auto* edit = w->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // Clears whatever opening put in, e.g. the "80" of a manual port with nothing stored.
        typeInto(edit, QString());
        edit->setFocus();
        QString typed;
        for (const QChar c : QStringLiteral("p4 ß")) {
            QTest::keyClicks(edit, QString(c));
            typed += c;
            QCOMPARE(stored(key), typed);
        }
        // Backspace also stores at once, leaving "p4 ".
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(stored(key), typed.chopped(1));
        // The auth box stores "True" or "False" on each click, whichever field is under test.
        click(w->chkAuth);
        QCOMPARE(stored("bProxyAuth"), QStringLiteral("True"));
        click(w->chkAuth);
        QCOMPARE(stored("bProxyAuth"), QStringLiteral("False"));
        QCOMPARE(w->txtPass->echoMode(), QLineEdit::Password);
    }

    // The arrows add or take one with no clamp to the port range, so 0 goes to -1 and 65535 goes
    // to 65536. Text that is not a number, and empty text, stay as they are. A fraction going up
    // ends at "81". At the limits of a 32-bit signed int the value stays put instead of wrapping.
    void portArrows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        QTest::newRow("up") << "8080" << true << "8081";
        QTest::newRow("down below zero") << "0" << false << "-1";
        QTest::newRow("beyond the port range") << "65535" << true << "65536";
        QTest::newRow("not a number") << "abc" << true << "abc";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("fraction") << "80.7" << true << "81";
        QTest::newRow("top of the range stays") << "2147483647" << true << "2147483647";
        QTest::newRow("bottom of the range stays") << "-2147483648" << false << "-2147483648";
    }
    void portArrows()
    {
        QFETCH(QString, before);
        QFETCH(bool, up);
        QFETCH(QString, after);
        savePrefsData("iProxy", "3");
        // A stored port of "1" differs from every row's result, so a matching store afterwards can
        // only come from the arrow.
        savePrefsData("iProxyPort", "1");
        frmProxy* w = open();
        // The arrow click also stores the field's text in rows where it leaves the text unchanged,
        // such as "abc".
        w->txtPort->setText(before); // set in code: stored only by the arrow

        click(up ? w->UpDownArrows1->upButton() : w->UpDownArrows1->downButton());

        QCOMPARE(w->txtPort->text(), after);
        QCOMPARE(stored("iProxyPort"), after);
        // The arrow buttons take no focus, so clicking them leaves the keyboard where it was.
        QCOMPARE(w->UpDownArrows1->upButton()->focusPolicy(), Qt::NoFocus);
    }

    // The connection test: the step log, the page file with the reply's bytes and the view.
    void goWritesAndShowsThePage_data()
    {
        // The page file must hold the reply's bytes. Capitals and a Latin-1 byte are kept as they
        // are, while a reply without HTML is wrapped in an html and body pair.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("visible");
        QTest::newRow("page in capitals, unchanged") << QByteArray("<HTML><body><p>Hi there</p></body></HTML>\n")
                                                    << QByteArray("<HTML><body><p>Hi there</p></body></HTML>\n")
                                                    << "Hi there";
        QTest::newRow("latin-1 bytes unchanged")
            << QByteArray("<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xe9</body></html>")
            << QByteArray("<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xe9</body></html>")
            << QString::fromUtf8("café");
        QTest::newRow("plain text is wrapped") << QByteArray("1.2.3.4|x") << QByteArray("<html><body>1.2.3.4|x</body></html>")
                                              << "1.2.3.4|x";
    }
    void goWritesAndShowsThePage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, file);
        QFETCH(QString, visible);
        // The space in the URL must reach the server as %20: a request sent with the raw space
        // would get "never", and the file comparison would fail.
        ScriptedHttpServer server;
        server.route("/test page", HttpReply::ok("never"));
        server.route("/test%20page", HttpReply::ok(body));
        frmProxy* w = open();
        // The log must be replaced, not added to.
        w->ta1->setPlainText("an older log");
        // The URL is typed, so it goes through the same edit path a user's typing does.
        typeInto(w->txtURL, server.url("/test page"));

        click(w->cmdGO);

        // The page is written as temp.html in the program folder.
        const QString pagePath = QDir(env->programFolder()).filePath("temp.html");
        QFile page(pagePath);
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(page.readAll(), file);
        QVERIFY2(w->HTMLViewer1->toPlainText().contains(visible), qPrintable(w->HTMLViewer1->toPlainText()));
        // With no mode stored the window runs in auto-detect, and the log opens with "Proxy: None"
        // and two blank lines. The caret is put back at the start, so the log reads from the top.
        QVERIFY(w->ta1->toPlainText().startsWith("Proxy: None\n\n\n"));
        QVERIFY(!w->ta1->toPlainText().contains("older"));
        QCOMPARE(w->ta1->textCursor().position(), 0);
        // Exactly one request reaches the server: nothing is fetched twice.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(stored("iProxy"), QStringLiteral("1"));
    }

    // In the manual mode Go first stores what the window shows, then logs the masked lines.
    void goStoresManualFieldsFirst()
    {
        // The fake proxy answers every request, so the single request it receives proves that Go
        // went through it rather than to the unused port 1.
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) { return HttpReply::ok("<html>via proxy</html>"); });
        for (const auto& s : Settings{{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"}, {"iProxyPort", "abc"}})
            savePrefsData(s.first, s.second);
        frmProxy* w = open();
        // A stored "abc" port is shown as "0".
        QCOMPARE(w->txtPort->text(), QStringLiteral("0"));
        // These values are set in code, so the store still holds "abc" and no credentials until Go
        // writes what the window shows.
        w->txtPort->setText(QString::number(proxy.port())); // not typed: not stored yet
        w->chkAuth->setChecked(true);
        w->txtUser->setText("ann");
        w->txtPass->setText("secret");
        w->txtURL->setText("http://127.0.0.1:1/page");

        click(w->cmdGO);

        QCOMPARE(stored("iProxyPort"), QString::number(proxy.port()));
        QCOMPARE(stored("sProxyUser"), QStringLiteral("ann"));
        QCOMPARE(stored("sProxyPass"), QStringLiteral("secret"));
        // The log names the server and port and shows the auth line with the secret masked as
        // eight asterisks. Two blank lines follow, then the body.
        QCOMPARE(w->ta1->toPlainText(),
                 QStringLiteral("Proxy Server: 127.0.0.1\nProxy Port: %1\nProxy Authorization: Basic ********\n\n\n"
                                "<html>via proxy</html>\n").arg(proxy.port()));
        QCOMPARE(proxy.requests().size(), 1);
        // The header value the proxy received, compared byte for byte.
        QCOMPARE(proxy.requests().first().header("Proxy-Authorization"), QByteArray("Basic YW5uOnNlY3JldA=="));
    }

    // A page that cannot be written is still this test's page; the older one is never shown.
    void unwritablePageIsShownFromMemory()
    {
        // A first Go writes temp.html with "first page".
        ScriptedHttpServer server;
        server.route("/first", HttpReply::ok("<html>first page</html>"));
        frmProxy* w = open();
        w->txtURL->setText(server.url("/first"));
        click(w->cmdGO);
        const QString pagePath = QDir(env->programFolder()).filePath("temp.html");
        QVERIFY(QFile::exists(pagePath));

        // A refused port, and the page file replaced by a folder that cannot be removed.
        QFile::remove(pagePath);
        // The page path becomes a folder with a child inside it, so no file can be written in its
        // place.
        QVERIFY(QDir().mkpath(pagePath + "/keep"));
        // The temporary server is destroyed at the end of this statement, so nothing listens on
        // its port.
        const quint16 closed = ScriptedHttpServer().port();
        w->txtURL->setText(QStringLiteral("http://127.0.0.1:%1/").arg(closed));
        click(w->cmdGO);

        // The viewer shows "Connection Error" from memory, never the older "first page" file.
        QCOMPARE(w->HTMLViewer1->toPlainText().trimmed(), QStringLiteral("Connection Error"));
        QCOMPARE(w->ta1->toPlainText(), QStringLiteral("Proxy: None\n\n\nConnection Error\n"));
        // The folder is still there: the failed write did not remove it.
        QVERIFY(QFileInfo(pagePath).isDir());
    }

    // A 407 from the proxy shows one MSG_CONNECTION03 box and the MSG_CONNECTION04 caption. It
    // brings forward the same window instead of opening a second one.
    void goAnswered407BringsTheWindowForward()
    {
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) {
            return HttpReply::withStatus(407, "Proxy Authentication Required", "<html>denied</html>");
        });
        for (const auto& s : Settings{{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"},
                                      {"iProxyPort", QString::number(proxy.port())}})
            savePrefsData(s.first, s.second);
        frmProxy* w = open();
        w->txtURL->setText("http://127.0.0.1:1/");

        click(w->cmdGO);

        // env->boxes holds the text of each message box shown during the test.
        QCOMPARE(env->boxes, QStringList{caption("MSG_CONNECTION03")});
        QCOMPARE(proxyWindows(), QList<frmProxy*>{w});
        QVERIFY(w->isVisible());
        QCOMPARE(w->HTMLViewer1->toPlainText().trimmed(), caption("MSG_CONNECTION04"));
    }

    // The user closes the window while the test waits on the proxy's box.
    void closingWhileGoWaitsIsSafe()
    {
        // The proxy answers 407 to everything, so Go ends in a message box.
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) { return HttpReply::withStatus(407, "Proxy Authentication Required", ""); });
        for (const auto& s : Settings{{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"},
                                      {"iProxyPort", QString::number(proxy.port())}})
            savePrefsData(s.first, s.second);
        QPointer<frmProxy> first = open();
        first->txtURL->setText("http://127.0.0.1:1/");
        // The box handler stands in for a user closing the window while the box is up.
        platform::setMsgBoxHandler([&](const platform::MsgBoxRequest& r) {
            env->boxes.append(r.text);
            first->close();
            // Runs pending deleteLater calls right away, so the window is really destroyed while
            // Go's code is still on the stack.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return platform::MsgResult::Ok;
        });

        click(first->cmdGO);

        QCOMPARE(env->boxes.size(), 1);
        // QTRY gives the deletion time to land if it is still queued.
        QTRY_VERIFY(first.isNull());
        // The proxy's demand opened the settings again, as a new window.
        const QList<frmProxy*> windows = proxyWindows();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        // get() returns the new window rather than a pointer to the deleted one.
        QCOMPARE(frmProxy::get(), windows.first());
        // The page file was still written after the window went.
        QVERIFY(QFile::exists(QDir(env->programFolder()).filePath("temp.html")));
    }

    // Closing writes the geometry settings under the window's key, including a width and a
    // maximised flag of "False". The window is then deleted; QTRY waits for the deferred deletion.
    void closingStoresTheGeometry()
    {
        frmProxy* w = open();
        w->move(40, 50);
        w->close();
        QCOMPARE(stored("KorvaneFRMPROXYwidth"), QStringLiteral("666"));
        QCOMPARE(stored("KorvaneFRMPROXYmax"), QStringLiteral("False"));
        QTRY_VERIFY(proxyWindows().isEmpty());
    }
};

// Builds the application object and runs the slots in declaration order.
QTEST_MAIN(tst_frmproxy)
#include "tst_frmproxy.moc"
