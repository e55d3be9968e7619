// The settings store against a real SQLite file in a temporary data folder.
#include "FilePermissionsHold.h"
#include "FileSizeLimit.h"
#include "TestEnv.h"

#include "core/modPalisade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <sys/stat.h>

using namespace modPalisade;

namespace {

// What the user is told, once per run, when a value cannot be written.
const QString kNotSaved = QStringLiteral(
    "Your preferences could not be saved.  They apply until Korvane closes, and a later change of a setting "
    "saves them if the preferences file can be written by then.");

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Something that keeps the store from writing, for as long as the object lives: a
// file-size limit of one byte (as good as a full disk), or the program folder made
// read-only.
class Obstacle {
public:
    Obstacle(const QString& kind, const QString& folder) : m_folder(folder), m_sizeLimit(kind == "size limit")
    {
        if (m_sizeLimit) {
            m_limit = std::make_unique<FileSizeLimit>(1);
            m_active = m_limit->active();
        } else {
            // Root writes into every folder whatever its permissions; here it
            // writes as any other user would.
            m_hold = std::make_unique<FilePermissionsHold>();
            m_active = m_hold->active() && QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~Obstacle()
    {
        if (!m_sizeLimit)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Whether a new file in the folder really cannot be written.
    bool blocks() const
    {
        if (!m_active)
            return false;
        QFile probe(m_folder + "/probe");
        const bool written = probe.open(QIODevice::WriteOnly) && probe.write("xx") == 2 && probe.flush();
        probe.close();
        QFile::remove(probe.fileName());
        return !written;
    }

private:
    QString m_folder;
    bool m_sizeLimit;
    bool m_active = false;
    std::unique_ptr<FileSizeLimit> m_limit;
    std::unique_ptr<FilePermissionsHold> m_hold;
};

} // namespace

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

    void folderLeftOpenIsMadePrivateAtStart_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("open to everyone") << 0755;
        // The owner may not list it himself, yet others may enter and write. (Root
        // reads any folder: only another user would meet a change that needs to.)
        QTest::newRow("unreadable to its owner") << 0333;
    }
    void folderLeftOpenIsMadePrivateAtStart()
    {
        QFETCH(int, mode);
        // A folder that is there already, open to others, with a setting in it.
        savePrefsData("EMPassword", "secret");
        QVERIFY(::chmod(QFile::encodeName(env->programFolder()).constData(), mode_t(mode)) == 0);
        QCOMPARE(unixMode(env->programFolder()), mode);
        setDBPaths();
        QCOMPARE(unixMode(env->programFolder()), 0700);
        QCOMPARE(getPrefsData("EMPassword", ""), QStringLiteral("secret"));
    }

    // A data folder that is a link to a folder shared on purpose (1777, as /tmp):
    // the program works in it and leaves its modes as they were.
    void linkedFolderKeepsItsTargetsModes()
    {
        const QString shared = env->dataHome() + "/shared";
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        QVERIFY(QDir(env->programFolder()).removeRecursively());
        QVERIFY(QFile::link(shared, env->programFolder()));

        setDBPaths();
        createDatabase();
        QVERIFY(env->boxes.isEmpty());
        QVERIFY(savePrefsData("Language", "Deutsch - German"));
        QCOMPARE(getPrefsData("Language", ""), QStringLiteral("Deutsch - German"));
        QVERIFY(QFileInfo(shared + "/prefs.rsd").isFile());
        QCOMPARE(unixMode(shared), 01777);
        QCOMPARE(unixMode(shared + "/prefs.rsd"), 0600);
        // The next start leaves it alone too.
        setDBPaths();
        QCOMPARE(unixMode(shared), 01777);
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

    void deletedFileGivesDefaultsAndKeepsWritesForTheRun()
    {
        QVERIFY(savePrefsData("iProxy", "3"));
        QVERIFY(QFile::remove(DBPrefs));
        QCOMPARE(getPrefsData("iProxy", "1"), QStringLiteral("1"));
        QVERIFY(!savePrefsData("iProxy", "0"));
        QVERIFY(!savePrefsData("sProxyServer", "proxy.test"));
        // Nothing brings the file back in this run, not even as an empty database,
        // but what the user set applies for the rest of the run.
        QVERIFY(!QFileInfo::exists(DBPrefs));
        QCOMPARE(getPrefsData("iProxy", "1"), QStringLiteral("0"));
        QCOMPARE(getPrefsData("sProxyServer", ""), QStringLiteral("proxy.test"));
        QCOMPARE(env->boxes, QStringList{kNotSaved});
        // The next run has only what the file holds.
        setDBPaths();
        QCOMPARE(getPrefsData("iProxy", "1"), QStringLiteral("1"));
    }

    // A full disk (a file-size limit) or a read-only folder: the file stays exactly
    // as it was, the caller learns the value was not written, the value applies for
    // the rest of the run, and the user is told once in the run however many
    // writes fail. The first write that the file takes again brings them all in.
    void writeThatCannotBeKeptLeavesTheFileAndIsTold_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("disk full") << "size limit";
        QTest::newRow("read-only folder") << "read-only";
    }
    void writeThatCannotBeKeptLeavesTheFileAndIsTold()
    {
        QFETCH(QString, obstacle);
        QVERIFY(savePrefsData("Language", "English - English"));
        QVERIFY(savePrefsData("cmbInterval", "5"));
        const QByteArray before = fileBytes(DBPrefs);
        QVERIFY(!before.isEmpty());

        const QList<QPair<QString, QString>> values[] = {
            {{"Language", "German - Deutsch"}, {"chkStartMin", "True"}},  // a row that is there, a new row
            {{"chkStartMin", "False"}, {"EMServer", "smtp.example.test"}},
        };
        for (const auto& round : values) {
            {
                Obstacle in(obstacle, env->programFolder());
                QVERIFY(in.blocks());
                for (const auto& [name, value] : round)
                    QVERIFY(!savePrefsData(name, value));
            }
            QCOMPARE(fileBytes(DBPrefs), before);
            for (const auto& [name, value] : round)
                QCOMPARE(getPrefsData(name, "unset"), value);
            QCOMPARE(env->boxes, QStringList{kNotSaved});
        }
        QCOMPARE(getPrefsData("Language", ""), QStringLiteral("German - Deutsch"));
        QCOMPARE(rows(), (QList<QPair<QString, QString>>{{"Language", "English - English"}, {"cmbInterval", "5"}}));

        // With room again the next write takes them all, each with its last value,
        // and nothing more is said.
        QVERIFY(savePrefsData("cmbInterval", "10"));
        QList<QPair<QString, QString>> stored = rows();
        std::sort(stored.begin(), stored.end());
        QCOMPARE(stored, (QList<QPair<QString, QString>>{{"EMServer", "smtp.example.test"},
                                                         {"Language", "German - Deutsch"},
                                                         {"chkStartMin", "False"},
                                                         {"cmbInterval", "10"}}));
        QCOMPARE(env->boxes, QStringList{kNotSaved});
        // A new run finds them in the file, and tells again.
        setDBPaths();
        QCOMPARE(getPrefsData("Language", ""), QStringLiteral("German - Deutsch"));
        {
            Obstacle in(obstacle, env->programFolder());
            QVERIFY(!savePrefsData("Language", "English - English"));
        }
        QCOMPARE(env->boxes, QStringList({kNotSaved, kNotSaved}));
    }

    void unreadableFileGivesDefaults()
    {
        QVERIFY(QFile::remove(DBPrefs));
        QFile junk(DBPrefs);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        const QByteArray bytes = "this is not a database at all, just some bytes that happen to be here";
        junk.write(bytes);
        junk.close();
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("English - English"));
        QVERIFY(!savePrefsData("Language", "German - Deutsch"));
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("German - Deutsch"));
        QCOMPARE(fileBytes(DBPrefs), bytes);
        setDBPaths();
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("English - English"));
    }

    void noLocationYetGivesDefaults()
    {
        const QString saved = DBPrefs;
        DBPrefs.clear();
        QCOMPARE(getPrefsData("Language", "dflt"), QStringLiteral("dflt"));
        QVERIFY(!savePrefsData("Language", "x"));
        QCOMPARE(getPrefsData("Language", "dflt"), QStringLiteral("x"));
        DBPrefs = saved;
        setDBPaths();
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
