/*
 * Backs up and restores the session's database, choosing the way by its kind. Databases for which
 * IsPostgres holds go to DumpServerDatabase and RestoreServerDatabase. Other non-embedded
 * databases run backup or restore database statements built here. The embedded SQLite file is
 * copied with SQLite's online backup API and put in place through MakeFileSafely. An embedded
 * restore first checks the chosen file, then copies the live file's pages to a safety copy with
 * the session closed. Only then does it call the replacer, and it copies the safety pages back if
 * that fails. RunManualBackup, RunManualRestore and AutoBackup wrap these with the user's prompts
 * and messages.
 */
#include "backup.h"

#include "data/database.h"
#include "data/sqlite_functions.h"
#include "register_shape.h"
#include "server_backup.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "support/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <memory>

namespace {

bool IsFolderSeparator(QChar ch)
{
    return ch == QLatin1Char('\\') || ch == QLatin1Char('/');
}

// Doubles single quotes for an SQL string literal: "a'b" becomes "a''b".
QString DoubledQuotes(QString text)
{
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

struct TSqliteCloser
{
    // The unique_ptr calls this only for a non-null handle.
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using TSqliteFile = std::unique_ptr<sqlite3, TSqliteCloser>;

// Copies the open database source into a new file at target with SQLite's online backup: a consistent copy
// of the last committed state, taken while other connections go on. A writer that holds the file for its
// commit makes the copy wait for it. Throws Exception with SQLite's reason.
void CopySqliteOnline(sqlite3 *source, const QString &target)
{
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(target).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 can return a handle even when it fails, so the handle is owned before the
    // check. Its message is used when there is one, otherwise the result code's text.
    TSqliteFile destination(raw);
    if (opened != SQLITE_OK)
        throw Exception(QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)));
    // The file is new and renamed into place only when complete: it needs no journal of its own, and no
    // flush to the disk after every page.
    sqlite3_exec(destination.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                 nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(destination.get(), "main", source, "main");
    if (!backup)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(destination.get())));
    int rc = SQLITE_OK;
    int waited = 0;
    // A step of -1 copies all pages at once. Busy or locked results are retried every 20 ms until
    // 30000 ms have been waited, up to 1500 retries. After that the last result stands.
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < 30000) {
            sqlite3_sleep(20);
            waited += 20;
            continue;
        }
        break;
    }
    // finish is called on every path to free the backup object before the result is judged.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw Exception(QString::fromUtf8(sqlite3_errstr(rc)));
    // The destination's error code is checked as well, since finish reports its errors on the
    // destination handle.
    if (sqlite3_errcode(destination.get()) != SQLITE_OK)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(destination.get())));
    // release hands the handle to an explicit sqlite3_close so that a failed close is reported and
    // the deleter does not close it again.
    if (sqlite3_close(destination.release()) != SQLITE_OK)
        throw Exception(QStringLiteral("无法关闭文件 %1").arg(QDir::toNativeSeparators(target)));
}

// The embedded database of the session copied to path, whole or not at all.
void CopyOpenDatabase(TDatabase &db, const QString &path)
{
    sqlite3 *source = SqliteHandle(db.Connection());
    if (!source)
        throw Exception(QStringLiteral("没有连接数据库"));
    // The copy goes to a temporary name, and MakeFileSafely places it at path only when the lambda
    // returns without throwing.
    MakeFileSafely(path, [source](const QString &temporary) { CopySqliteOnline(source, temporary); });
}

bool IsEmbedded(TDatabase &db)
{
    return !db.IsNotJet();
}

void ReopenQuietly(TDatabase &db)
{
    try {
        // Only Exception is swallowed; any other exception still propagates.
        db.SetConnected(true);
    } catch (const Exception &) {
        // the caller reports the failure of the restore; a later statement reports the connection
    }
}

} // namespace

QStringList BackupScheduleNames()
{
    return {QStringLiteral("不备份"), QStringLiteral("每次系统退出时备份"), QStringLiteral("每周星期一备份"),
            QStringLiteral("每月一号备份")};
}

QString StoredBackupDir(const QString &folder)
{
    // The folder is stored with a trailing separator. An empty folder becomes the separator alone,
    // which AutoBackupFileName reads as the root.
    if (!folder.isEmpty() && IsFolderSeparator(folder.back()))
        return folder;
    return folder + QDir::separator();
}

QString AutoBackupFileName(const QString &backDir, const QDate &day)
{
    QString folder = backDir;
    if (!folder.isEmpty() && IsFolderSeparator(folder.back()))
        folder.chop(1);
    // The name is "bak" plus the day as yyyyMMdd plus ".bak", placed in the folder with one native
    // separator.
    const QString name = QStringLiteral("bak%1.bak").arg(day.toString(QStringLiteral("yyyyMMdd")));
    // a folder stored as the separator alone is the root; an empty one the working folder
    if (folder.isEmpty())
        return backDir.isEmpty() ? name : QDir::separator() + name;
    return folder + QDir::separator() + name;
}

// Only 1, 2 and 3 are handled; any other TypeId, 0 included, is never due.
bool AutoBackupDue(int typeId, const QDate &day)
{
    switch (typeId) {
    case 1:
        return true;
    case 2:
        return day.dayOfWeek() == Qt::Monday;
    case 3:
        return day.day() == 1;
    default:
        return false;
    }
}

TBackupSetting ReadBackupSetting(TDatabase &db)
{
    TBackupSetting setting;
    const std::unique_ptr<TRowReader> rows = db.OpenQuery(QStringLiteral("select * from [backup]"));
    // Only the first row is read. Columns are matched by name regardless of case, so their order
    // does not matter. With no row, the setting keeps TBackupSetting's defaults.
    if (rows->Next()) {
        for (int column = 0; column < rows->ColumnCount(); ++column) {
            const QString name = rows->ColumnName(column);
            if (name.compare(QStringLiteral("TypeId"), Qt::CaseInsensitive) == 0)
                setting.TypeId = rows->Value(column).toInt();
            else if (name.compare(QStringLiteral("BackDir"), Qt::CaseInsensitive) == 0)
                setting.BackDir = rows->Value(column).toString();
        }
    }
    return setting;
}

void SaveBackupSetting(TDatabase &db, int typeId, const QString &folder)
{
    // The update has no where clause, so every row of [backup] gets the setting.
    db.Execute(QStringLiteral("update [backup] set TypeId=:TypeId, BackDir=:BackDir"),
               {{QStringLiteral("TypeId"), typeId}, {QStringLiteral("BackDir"), StoredBackupDir(folder)}});
}

QString SqlServerBackupStatement(const QString &database, const QString &fileName)
{
    return QStringLiteral("backup database %1 to disk='%2' WITH FORMAT")
        .arg(DoubledQuotes(database), DoubledQuotes(fileName));
}

QString SqlServerRestoreStatement(const QString &database, const QString &fileName)
{
    return QStringLiteral("restore database %1 from disk='%2'")
        .arg(DoubledQuotes(database), DoubledQuotes(fileName));
}

void BackupDatabase(TDatabase &db, const QString &fileName)
{
    // Checked in this order: IsPostgres first, then any other non-embedded database, and only then
    // the embedded file.
    if (IsPostgres(db)) {
        DumpServerDatabase(db, fileName);
        return;
    }
    if (!IsEmbedded(db)) {
        db.Execute(SqlServerBackupStatement(db.ConnectionParam(QStringLiteral("Initial Catalog")), fileName));
        return;
    }
    // a folder, a device or a pipe is refused with its own message
    OutputFilePath(fileName);
    try {
        // The online backup needs an open connection to copy from.
        if (!db.Connected())
            db.SetConnected(true);
        CopyOpenDatabase(db, fileName);
    } catch (const Exception &error) {
        // Every failure of the embedded copy becomes one of two messages: a disk-full one, or the
        // general copy failure. SQLite's own text is dropped.
        const bool full = IsDiskFullReason(error.Message()) || error.Message() == DiskFullMessage(fileName);
        throw Exception(full ? DiskFullMessage(fileName) : BackupCopyFailedMessage);
    }
}

// Returns an empty string for a usable file, otherwise the message that refuses it.
QString CheckRestoreFile(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("找不到文件 %1").arg(shown);
    // Every SQLite database begins with this 16-byte header string, including its final NUL.
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("%1 不是本系统的数据库文件").arg(shown);
    file.close();
    sqlite3 *raw = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(fileName).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    TSqliteFile db(raw);
    if (opened != SQLITE_OK)
        return QStringLiteral("%1 无法打开: %2").arg(shown, QString::fromUtf8(sqlite3_errstr(opened)));
    // Collects the first column of each row. It returns SQLite's message on failure and an empty
    // string once all rows are read.
    auto rowsOf = [&](const char *sql, QStringList &rows) -> QString {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db.get()));
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            rows.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db.get()));
    };
    QStringList check;
    QString error = rowsOf("PRAGMA quick_check", check);
    // quick_check returns the single row "ok" for a sound file. Otherwise at most its first three
    // findings are shown.
    if (!error.isEmpty() || check != QStringList{QStringLiteral("ok")})
        return QStringLiteral("%1 已损坏: %2")
            .arg(shown, error.isEmpty() ? check.mid(0, 3).join(QStringLiteral("; ")) : error);
    // A sound SQLite file is still refused if RegisterShapeProblems finds problems with its
    // tables.
    const QStringList problems = RegisterShapeProblems(db.get());
    if (!problems.isEmpty())
        return QStringLiteral("%1 不是本系统的数据库: %2").arg(shown, problems.join(QStringLiteral("; ")));
    return {};
}

void ReplaceByCopy(const QString &from, const QString &to)
{
    // A byte-for-byte copy in 1 MiB blocks, written to a temporary file that MakeFileSafely puts
    // at to. RestoreDatabase uses it only after a page copy has failed.
    MakeFileSafely(to, [&from, &to](const QString &temporary) {
        QFile source(from);
        QFile target(temporary);
        if (!source.open(QIODevice::ReadOnly))
            throw Exception(CannotWriteMessage(to, source.errorString()));
        if (!target.open(QIODevice::WriteOnly))
            throw Exception(CannotWriteMessage(to, target.errorString()));
        QByteArray block(1 << 20, Qt::Uninitialized);
        qint64 read = 0;
        while ((read = source.read(block.data(), block.size())) > 0) {
            if (target.write(block.constData(), read) != read)
                throw Exception(CannotWriteMessage(to, target.errorString()));
        }
        // A negative read means the source failed partway; a partial copy throws instead of being
        // placed.
        if (read < 0)
            throw Exception(CannotWriteMessage(to, source.errorString()));
        if (!target.flush() || target.error() != QFileDevice::NoError)
            throw Exception(CannotWriteMessage(to, target.errorString()));
    });
}

void CopyDatabasePages(const QString &from, const QString &to)
{
    sqlite3 *rawSource = nullptr;
    sqlite3_open_v2(QFile::encodeName(from).constData(), &rawSource, SQLITE_OPEN_READONLY, nullptr);
    TSqliteFile source(rawSource);
    sqlite3 *rawTarget = nullptr;
    sqlite3_open_v2(QFile::encodeName(to).constData(), &rawTarget, SQLITE_OPEN_READWRITE, nullptr);
    TSqliteFile target(rawTarget);
    const auto failure = [](sqlite3 *db) {
        return Exception(QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
    };
    // A null handle comes only from SQLite failing to allocate one, hence the "out of memory"
    // text.
    if (!source || sqlite3_errcode(source.get()) != SQLITE_OK)
        throw failure(source.get());
    if (!target || sqlite3_errcode(target.get()) != SQLITE_OK)
        throw failure(target.get());
    // Another program in the middle of a statement holds the file for a moment; one that keeps it longer
    // (an open transaction) makes the copy give up without having written anything.
    sqlite3_busy_timeout(target.get(), 2000);
    sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup)
        throw failure(target.get());
    // A single step with no retry. If the target is still held after the 2000 ms busy timeout,
    // EDatabaseInUse is thrown.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw EDatabaseInUse(RestoreInUseMessage);
    if (rc != SQLITE_DONE)
        throw Exception(QString::fromUtf8(sqlite3_errstr(rc)));
}

QString SafetyCopyName(const QString &databaseFile, const QDateTime &at)
{
    const QFileInfo info(databaseFile);
    // For example, "/data/assets.db" gives "/data/assets.restore-" plus the time as
    // yyyyMMdd-HHmmss plus ".db". completeBaseName strips only the last suffix, and a file without
    // a suffix gets none.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.absoluteDir().filePath(
        QStringLiteral("%1.restore-%2%3")
            .arg(info.completeBaseName(), at.toString(QStringLiteral("yyyyMMdd-HHmmss")), suffix));
}

// Returns the safety copy's path for the embedded file, and whatever the server restore returns
// otherwise.
QString RestoreDatabase(TDatabase &db, const QString &fileName, const TFileReplacer &replace)
{
    if (IsPostgres(db))
        return RestoreServerDatabase(db, fileName);
    if (!IsEmbedded(db)) {
        const QString database = db.ConnectionParam(QStringLiteral("Initial Catalog"));
        // The session moves to Master so that it is not using the database being restored. It
        // returns to that database with "use" both after a failure, which is then rethrown, and
        // after success.
        db.Execute(QStringLiteral("use Master"));
        try {
            db.Execute(SqlServerRestoreStatement(database, fileName));
        } catch (...) {
            db.Execute(QStringLiteral("use [%1]")
                           .arg(QString(database).replace(QLatin1Char(']'), QStringLiteral("]]"))));
            throw;
        }
        db.Execute(QStringLiteral("use [%1]")
                       .arg(QString(database).replace(QLatin1Char(']'), QStringLiteral("]]"))));
        return {};
    }
    // The chosen file is checked before anything changes, so a refusal leaves the database as it
    // was.
    const QString refused = CheckRestoreFile(fileName);
    if (!refused.isEmpty())
        throw Exception(QStringLiteral("恢复时,所选文件不能用于恢复,当前数据没有改变.\r\n%1").arg(refused));
    if (!db.Connected())
        db.SetConnected(true);
    const QString databaseFile = QFileInfo(db.Connection().databaseName()).absoluteFilePath();
    const QString safety = SafetyCopyName(databaseFile, Interaction().Now());
    // The safety copy is a copy of the database's pages (never a second name of the file: the restore writes
    // into the file itself), taken with the session closed.
    db.SetConnected(false);
    try {
        sqlite3 *raw = nullptr;
        // With the session closed, the live file is opened read-only on its own handle to copy its
        // pages.
        sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        TSqliteFile live(raw);
        if (!live || sqlite3_errcode(live.get()) != SQLITE_OK)
            throw Exception(QString::fromUtf8(live ? sqlite3_errmsg(live.get()) : "out of memory"));
        MakeFileSafely(safety,
                       [&live](const QString &temporary) { CopySqliteOnline(live.get(), temporary); });
    } catch (const Exception &error) {
        // If no safety copy can be made, the restore stops before touching the database.
        ReopenQuietly(db);
        throw Exception(QStringLiteral("恢复时,无法保留当前数据库的安全副本,当前数据没有改变.\r\n%1")
                            .arg(error.Message()));
    }
    try {
        replace(fileName, databaseFile);
        db.SetConnected(true);
    } catch (const EDatabaseInUse &error) {
        // nothing was written: the safety copy is not needed
        QFile::remove(safety);
        ReopenQuietly(db);
        throw Exception(error.Message());
    } catch (const Exception &) {
        // The session is closed again in case it reopened before the failure, then the safety
        // pages go back into the file. If the page copy fails, a plain byte copy is tried. If that
        // also fails, the safety copy stays on disk.
        db.SetConnected(false);
        try {
            CopyDatabasePages(safety, databaseFile);
        } catch (const Exception &) {
            try {
                ReplaceByCopy(safety, databaseFile);
            } catch (const Exception &) {
                // the safety copy stays beside the database; the message below is all that can be said
            }
        }
        ReopenQuietly(db);
        throw Exception(RestoreCopyFailedMessage);
    }
    // The safety copy is kept and its path returned.
    return safety;
}

void RunManualBackup(TDatabase &db, const QString &fileName)
{
    // EAbort passes through. Any other Exception is shown and ends the backup without the success
    // message.
    try {
        BackupDatabase(db, fileName);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &error) {
        ShowInformation(QStringLiteral("\r\n") + error.Message());
        return;
    }
    ShowInformation(QStringLiteral("\r\n备份操作执行成功!"));
}

bool RunManualRestore(TDatabase &db, const QString &fileName)
{
    // Nothing happens unless the user confirms. The result is true only when the restore
    // completed.
    if (!AskWarningOkCancel(QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t")))
        return false;
    try {
        RestoreDatabase(db, fileName);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &error) {
        ShowInformation(QStringLiteral("\r\n") + error.Message());
        return false;
    }
    ShowInformation(QStringLiteral("\r\n恢复操作执行成功!"));
    return true;
}

QString AutoBackup(TDatabase &db)
{
    // a session that never connected, or lost its connection, has nothing to copy
    if (!db.Connected())
        return {};
    // Returns the backup file's name only when a backup was due and written. A failure shows its
    // message, an EAbort ends silently, and both return an empty string.
    try {
        const TBackupSetting setting = ReadBackupSetting(db);
        const QDate today = Interaction().Today();
        if (!AutoBackupDue(setting.TypeId, today))
            return {};
        const QString name = AutoBackupFileName(setting.BackDir, today);
        BackupDatabase(db, name);
        return name;
    } catch (const EAbort &) {
        return {};
    } catch (const Exception &error) {
        ShowInfo(error.Message());
        return {};
    }
}
