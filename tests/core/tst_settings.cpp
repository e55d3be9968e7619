// The settings store against a real SQLite file in a temporary data folder.
#include "TestEnv.h"

#include "core/modPalisade.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace modPalisade;

class tst_settings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // Rows of the table, read past the store.
    QList<QPair<QString, QString>> rows()
    {
        QList<QPair<QString, QString>> out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(DBPrefs);
            if (db.open()) {
                QSqlQuery q(QStringLiteral("select Name, Value from prefs order by rowid"), db);
                while (q.next())
                    out.append({q.value(0).toString(), q.value(1).toString()});
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return out;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
    }
    void cleanup() { env.reset(); }

    void firstRunCreatesPrivateFileWithItsTable()
    {
        QCOMPARE(DBPrefs, env->programFolder() + "/prefs.rsd");
        QFileInfo folder(env->programFolder());
        QVERIFY(folder.isDir());
        QCOMPARE(unixMode(folder.filePath()), 0700);
        QFileInfo file(DBPrefs);
        QVERIFY(file.isFile());
        QCOMPARE(unixMode(file.filePath()), 0600);
        QVERIFY(!QFileInfo::exists(DBPrefs + ".new"));

        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
            db.setDatabaseName(DBPrefs);
            QVERIFY(db.open());
            QSqlQuery q(QStringLiteral("select sql from sqlite_master where name='prefs'"), db);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("CREATE TABLE prefs ( Name TEXT, Value TEXT)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("schema"));
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("English - English"));
        QVERIFY(rows().isEmpty());
    }

    void folderLeftOpenIsMadePrivateAtStart()
    {
        // A folder that is there already, open to everyone, with a setting in it.
        savePrefsData("EMPassword", "secret");
        QVERIFY(QFile::setPermissions(env->programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                | QFile::ReadGroup | QFile::ExeGroup
                                                                | QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(unixMode(env->programFolder()), 0755);
        setDBPaths();
        QCOMPARE(unixMode(env->programFolder()), 0700);
        QCOMPARE(getPrefsData("EMPassword", ""), QStringLiteral("secret"));
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "EMServer" << "smtp.example.org";
        QTest::newRow("single quotes") << "EMMessage" << "it's 'quoted'";
        QTest::newRow("double quotes") << "PROGArgs" << "\"$Internal$\" \"$External$\"";
        QTest::newRow("semicolons and sql") << "WEBURL" << "x'); DROP TABLE prefs; --";
        QTest::newRow("line ends") << "EMMessage" << "line one\nline two\r\nline three";
        QTest::newRow("empty text") << "sProxyPass" << "";
        QTest::newRow("non-ascii") << "Language" << "German - Deutsch äöü 中文";
        QTest::newRow("quote in the name") << "odd'name" << "value";
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        savePrefsData(name, value);
        const QString back = getPrefsData(name, "the default");
        QCOMPARE(back, value);
        QVERIFY(!back.isNull());
        QCOMPARE(rows().size(), 1);
        QCOMPARE(getPrefsData("never saved", "fallback"), QStringLiteral("fallback"));
    }

    void savingTwiceKeepsOneRowWithTheSecondValue()
    {
        savePrefsData("cmbInterval", "5");
        savePrefsData("cmbInterval", "15");
        savePrefsData("chkStartMin", "True");
        QCOMPARE(getPrefsData("cmbInterval", "0"), QStringLiteral("15"));
        const auto r = rows();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0], qMakePair(QStringLiteral("cmbInterval"), QStringLiteral("15")));
    }

    void missingNameGivesExactlyTheDefault()
    {
        QCOMPARE(getPrefsData("nothing", ""), QString());
        QCOMPARE(getPrefsData("nothing", " spaced "), QStringLiteral(" spaced "));
    }

    void deletedFileGivesDefaultsAndLosesWritesSilently()
    {
        savePrefsData("iProxy", "3");
        QVERIFY(QFile::remove(DBPrefs));
        QCOMPARE(getPrefsData("iProxy", "1"), QStringLiteral("1"));
        savePrefsData("iProxy", "0");
        // Nothing brings the file back in this run, not even as an empty database.
        QVERIFY(!QFileInfo::exists(DBPrefs));
        QCOMPARE(getPrefsData("iProxy", "1"), QStringLiteral("1"));
        QVERIFY(env->boxes.isEmpty());
    }

    void unreadableFileGivesDefaults()
    {
        QVERIFY(QFile::remove(DBPrefs));
        QFile junk(DBPrefs);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a database at all, just some bytes that happen to be here");
        junk.close();
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("English - English"));
        savePrefsData("Language", "German - Deutsch");
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("English - English"));
    }

    void noLocationYetGivesDefaults()
    {
        const QString saved = DBPrefs;
        DBPrefs.clear();
        QCOMPARE(getPrefsData("Language", "dflt"), QStringLiteral("dflt"));
        savePrefsData("Language", "x");
        DBPrefs = saved;
        QCOMPARE(getPrefsData("Language", "dflt"), QStringLiteral("dflt"));
    }

    void existingFileIsLeftAsItIs()
    {
        savePrefsData("UserAgreement2", "True");
        createDatabase();
        QCOMPARE(getPrefsData("UserAgreement2", ""), QStringLiteral("True"));
    }

    void fileThatCannotBeCreatedWarnsTwice()
    {
        // A plain file where the program folder should be: nothing can be created in it.
        QDir(env->programFolder()).removeRecursively();
        QFile blocker(env->programFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        env->boxes.clear();
        createDatabase();
        const QString text = "Unable to create a preferences database.  Your preferences will not be saved.";
        QCOMPARE(env->boxes, QStringList({text, text}));
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("English - English"));
    }
};

QTEST_MAIN(tst_settings)
#include "tst_settings.moc"
