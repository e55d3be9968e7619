// The real program, started as a user would start it, with an empty home.
#include "TestEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class tst_program : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesThePrivateSettingsFile()
    {
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("HOME", home.path());
        e.remove("XDG_DATA_HOME");
        e.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(e);
        program.start(QStringLiteral(KORVANE_BINARY), {});
        QVERIFY(program.waitForStarted());

        const QString prefs = home.path() + "/.local/share/Korvane/prefs.rsd";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(prefs).isFile(), 15000);
        // Still running: it waits for the user at the agreement window.
        QTest::qWait(300);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();

        QCOMPARE(unixMode(prefs), 0600);
        QCOMPARE(unixMode(home.path() + "/.local/share/Korvane"), 0700);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(prefs);
            QVERIFY(db.open());
            QSqlQuery q("select count(*) from prefs", db);
            QVERIFY(q.next());
        }
        QSqlDatabase::removeDatabase("check");
    }
};

QTEST_MAIN(tst_program)
#include "tst_program.moc"
