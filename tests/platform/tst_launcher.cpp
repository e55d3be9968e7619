// Launching the user's program: the argument template is cut into arguments
// before the addresses go in, no shell ever runs, and every path that cannot be
// launched says why.
#include "platform/Launcher.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::LaunchResult;

// Declaring LaunchResult a metatype lets it be a data-table column that QFETCH can read.
Q_DECLARE_METATYPE(platform::LaunchResult)

namespace {

// Writes the content, then adds the extra bits to whatever permissions the new file got. It
// returns false when open or setPermissions fails.
bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions extra = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(content);
    f.close();
    return f.setPermissions(f.permissions() | extra);
}

// These are the owner's execute bits. Passing them makes a written script runnable, while passing
// none leaves a plain document.
const QFile::Permissions kExecutable = QFile::ExeOwner | QFile::ExeUser;

} // namespace

// dir is shared by every slot, so files one test makes can remain for the next. recorder rewrites
// its script on each call.
class tst_launcher : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // A script that writes its arguments, each ended by a NUL, then its mark.
    QString recorder(const QString& out)
    {
        // The script writes to a .tmp name and then renames it. The output file appears only when
        // complete, so polling for its existence never reads half an argument list.
        const QString path = dir.filePath(QStringLiteral("recorder.sh"));
        writeFile(path,
                  QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                      .arg(out)
                      .toUtf8(),
                  kExecutable);
        return path;
    }

private slots:
    // Splitting follows shell-like word rules without expanding anything. Blanks and tabs separate
    // words, quotes group blanks and then vanish, quoted text joins the word it touches, and
    // placeholders pass through unchanged.
    void splitArguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("blanks only") << "  \t " << QStringList();
        QTest::newRow("words") << " a  b\tc " << QStringList{"a", "b", "c"};
        QTest::newRow("placeholders") << "int=$Internal$ ext=$External$"
                                      << QStringList{"int=$Internal$", "ext=$External$"};
        QTest::newRow("double quotes") << "\"a b\" c" << QStringList{"a b", "c"};
        QTest::newRow("single quotes joined to a word") << "--name='x y'z" << QStringList{"--name=x yz"};
        QTest::newRow("one kind of quote inside the other") << "\"it's\" '\"q\"'" << QStringList{"it's", "\"q\""};
        // Empty quotes yield an empty argument rather than nothing, giving three items: a, the
        // empty string and b.
        QTest::newRow("empty quotes") << "a \"\" b" << QStringList{"a", "", "b"};
        // An unclosed quote runs to the end of the text instead of failing.
        QTest::newRow("unclosed quote") << "a \"b c" << QStringList{"a", "b c"};
    }

    void splitArguments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(platform::splitArguments(text), expected);
    }

    // Each value holds text that a shell would treat as a command or a word break. CANARY is
    // replaced by a real path before use.
    void valuesStayInTheirArgument_data()
    {
        QTest::addColumn<QString>("external");
        QTest::newRow("command after a semicolon") << "; rm -rf ~";
        QTest::newRow("command substitution") << "$(touch CANARY)";
        QTest::newRow("backquotes") << "`touch CANARY`";
        QTest::newRow("pipe") << "| touch CANARY";
        QTest::newRow("and") << "&& touch CANARY";
        QTest::newRow("line break") << "x\ntouch CANARY";
        QTest::newRow("blanks and quotes") << "a b \"c d\" 'e'";
    }

    void valuesStayInTheirArgument()
    {
        QFETCH(QString, external);
        // Were a shell ever involved, "~" would be this folder, and the canary
        // would appear: neither may happen.
        QTemporaryDir home;
        const QString keep = home.filePath(QStringLiteral("keep"));
        QVERIFY(writeFile(keep, "still here"));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const QString canary = dir.filePath(QStringLiteral("canary"));
        external.replace(QStringLiteral("CANARY"), canary);
        const QString out = dir.filePath(QStringLiteral("args"));
        QFile::remove(out);

        // The template is split first, and only then is each piece passed to the callback. A
        // substituted value therefore cannot add or split arguments, and the bar in the internal
        // value stays plain text.
        const QStringList args = platform::fillArguments(
            QStringLiteral("int=$Internal$ ext=$External$"), [&](const QString& argument) {
                return platform::textReplace(platform::textReplace(argument, QStringLiteral("$Internal$"),
                                                                   QStringLiteral("10.0.0.5|192.168.1.2")),
                                             QStringLiteral("$External$"), external);
            });
        const LaunchResult result = platform::launchFile(recorder(out), args);
        // HOME is put back right after the launch, before any comparison can return early.
        qputenv("HOME", oldHome);
        QCOMPARE(result, LaunchResult::Started);

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every argument ends with a NUL, so splitting leaves an empty last item. Once that item
        // is taken off, exactly two arguments must remain, the second being ext= followed by the
        // whole value, quotes and blanks included.
        QList<QByteArray> received = f.readAll().split('\0');
        QCOMPARE(received.takeLast(), QByteArray());
        QCOMPARE(received, (QList<QByteArray>{"int=10.0.0.5|192.168.1.2", ("ext=" + external).toUtf8()}));
        QTest::qWait(200);  // time for anything started beside the recorder to show
        QVERIFY(!QFile::exists(canary));
        QVERIFY(QFile::exists(keep));
    }

    // Names starting with @ are markers mapped in the test body, one to a relative path and one to
    // the temp folder itself. Every other non-empty name is a file in dir.
    void pathsThatCannotLaunchSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");  // the file to make, when not empty
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("openerAnswer");
        QTest::addColumn<LaunchResult>("expected");
        QTest::addColumn<bool>("opened");
        // openerAnswer is what the fake opener returns, and opened says whether launchFile should
        // have called it at all.
        QTest::newRow("empty path") << "" << QByteArray() << false << true << LaunchResult::EmptyPath << false;
        QTest::newRow("relative path") << "@relative/tool" << QByteArray() << false << true
                                       << LaunchResult::RelativePath << false;
        QTest::newRow("missing file") << "missing.sh" << QByteArray() << false << true << LaunchResult::Missing
                                      << false;
        QTest::newRow("folder") << "@folder" << QByteArray() << false << true << LaunchResult::Folder << false;
        // This file is executable, so it goes to process start and fails there without reaching
        // the opener.
        QTest::newRow("interpreter that does not exist")
            << "broken.sh" << QByteArray("#!/nonexistent/interpreter\n") << true << true
            << LaunchResult::FailedToStart << false;
        // A non-executable file goes to the opener as a file URL. The result is Opened when the
        // opener returns true and FailedToStart when it returns false.
        QTest::newRow("document opens with its application")
            << "notes.txt" << QByteArray("hello") << false << true << LaunchResult::Opened << true;
        QTest::newRow("document nothing opens") << "notes.txt" << QByteArray("hello") << false << false
                                                << LaunchResult::FailedToStart << true;
    }

    void pathsThatCannotLaunchSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(bool, openerAnswer);
        QFETCH(LaunchResult, expected);
        QFETCH(bool, opened);
        QString path;
        if (name == QStringLiteral("@relative/tool"))
            path = QStringLiteral("relative/tool");
        else if (name == QStringLiteral("@folder"))
            path = dir.path();
        else if (!name.isEmpty())
            path = dir.filePath(name);
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content, executable ? kExecutable : QFile::Permissions()));

        QList<QUrl> seen;
        // The opener is swapped for a recorder for this one call and reset to an empty function
        // before any comparison can return early.
        platform::setFileOpener([&](const QUrl& url) {
            seen << url;
            return openerAnswer;
        });
        const LaunchResult result = platform::launchFile(path, {QStringLiteral("arg")});
        platform::setFileOpener({});
        QCOMPARE(result, expected);
        // For the rows where opened is false, seen must stay empty, so those paths are rejected
        // before the opener is consulted.
        QCOMPARE(seen, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
    }
};

QTEST_MAIN(tst_launcher)
#include "tst_launcher.moc"
