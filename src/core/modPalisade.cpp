#include "core/modPalisade.h"

#include "core/modLivery.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <optional>

namespace modPalisade {

namespace {

QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("korvane-prefs-%1").arg(++counter);
}

// Opens the database file for the length of one call and closes it again. The
// file must exist: opening never creates it.
template <class F>
auto withDatabase(const QString& path, F&& work) -> std::optional<decltype(work(std::declval<QSqlDatabase&>()))>
{
    using R = decltype(work(std::declval<QSqlDatabase&>()));
    std::optional<R> result;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return result;
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (db.isValid()) {
            // Opening read-write without the create flag: a file removed meanwhile
            // is not brought back as an empty database.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            db.setDatabaseName(QStringLiteral("file:%1?mode=rw").arg(QString::fromUtf8(QUrl::toPercentEncoding(path, "/"))));
            if (db.open()) {
                result = work(db);
                db.close();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Builds the new file under a temporary name and moves it into place, so a file
// named prefs.rsd always holds the table.
bool createFile(const QString& path)
{
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    bool ok = false;
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (db.isValid()) {
            db.setDatabaseName(temp);
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(QStringLiteral("CREATE TABLE prefs ( Name TEXT, Value TEXT);"));
                q.finish();
                db.close();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok) {
        // It will hold mail and proxy passwords as typed.
        ok = QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner)
          && QFile::rename(temp, path);
    }
    if (!ok)
        QFile::remove(temp);
    return ok;
}

// Whether the user has been told in this run that settings are not being kept.
bool g_toldLost = false;

// Values the file could not take in this run, by name. Reads return them, so the
// program does what its windows show, and every later write puts them in the file
// with its own value, as soon as the file takes writes again.
QHash<QString, QString> g_unsaved;

// A setting the store could not keep: the user hears it once per run, not at every
// lost write (a window's geometry alone is six of them).
void tellLost()
{
    if (g_toldLost)
        return;
    g_toldLost = true;
    platform::MsgBox(modLanguages::getCaptionOr(
        QStringLiteral("MSG_PREFSUNSAVED"),
        QStringLiteral("Your preferences could not be saved.  They apply until %1 closes, and a later change of a "
                       "setting saves them if the preferences file can be written by then.")
            .arg(modLivery::lvProgName)));
}

// An empty text is stored as empty text, never as NULL.
QString nonNull(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

void setDBPaths()
{
    // The program's folder, made private (0700) when it is created, and again at
    // every start: it holds mail and proxy passwords, and a folder left open (made
    // by hand, copied, or from a wider umask) must not stay open. A link the user
    // put there leads to a folder of their choosing, whose modes are theirs.
    g_toldLost = false;
    g_unsaved.clear();
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (!folder.isEmpty())
        platform::makeFolderPrivate(folder);
    DBPrefs = folder.isEmpty() ? QString() : folder + QStringLiteral("/prefs.rsd");
}

void createDatabase()
{
    if (DBPrefs.isEmpty())
        return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (QFileInfo::exists(DBPrefs))
            return;
        if (!createFile(DBPrefs)) {
            // Said here for each attempt; the user then knows nothing will be kept,
            // and the writes that are lost later need not say it again.
            g_toldLost = true;
            modLanguages::myMsgBox(QStringLiteral("PALISADE04"));
        }
    }
}

QString getPrefsData(const QString& name, const QString& defaultValue)
{
    const auto unsaved = g_unsaved.constFind(name);
    if (unsaved != g_unsaved.constEnd())
        return *unsaved;
    const auto value = withDatabase(DBPrefs, [&](QSqlDatabase& db) -> QString {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select name,value from prefs where Name=?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return defaultValue;
        return q.value(1).toString();
    });
    return value ? *value : defaultValue;
}

namespace {

// Stores one value in an open transaction, replacing an earlier one of the name.
bool storeValue(QSqlDatabase& db, const QString& name, const QString& value)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select rowid from prefs where Name=?"));
    q.addBindValue(name);
    if (!q.exec())
        return false;
    if (q.next()) {
        const QVariant rowid = q.value(0);
        q.finish();
        QSqlQuery u(db);
        u.prepare(QStringLiteral("update prefs set Value=? where rowid=?"));
        u.addBindValue(nonNull(value));
        u.addBindValue(rowid);
        return u.exec();
    }
    q.finish();
    QSqlQuery i(db);
    i.prepare(QStringLiteral("insert into prefs (Name, Value) values (?, ?)"));
    i.addBindValue(name);
    i.addBindValue(nonNull(value));
    return i.exec();
}

} // namespace

bool savePrefsData(const QString& name, const QString& value)
{
    g_unsaved.insert(name, value);
    const auto written = withDatabase(DBPrefs, [&](QSqlDatabase& db) -> bool {
        // Without a transaction of its own a statement would commit by itself and
        // the outcome below would not tell whether the values are in the file.
        if (!db.transaction())
            return false;
        bool ok = true;
        for (auto it = g_unsaved.cbegin(); ok && it != g_unsaved.cend(); ++it)
            ok = storeValue(db, it.key(), it.value());
        ok = ok && db.commit();
        if (!ok)
            db.rollback();
        return ok;
    });
    const bool kept = written.value_or(false);
    if (kept)
        g_unsaved.clear();
    else
        tellLost();
    return kept;
}

} // namespace modPalisade
