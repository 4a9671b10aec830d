#pragma once
// Backup and restore of the whole database, on demand and automatically when the program ends, and the
// schedule row of table [backup] that says when.

#include <functional>
#include <QDate>
#include <QString>
#include <QStringList>

#include "support/errors.h"

class TDatabase;

// The schedule row: TypeId 0 never, 1 every exit, 2 on Mondays, 3 on the first of a month.
struct TBackupSetting
{
    int TypeId = 0;
    QString BackDir;
};

// The entries of the choice group "备份计划", in TypeId order.
QStringList BackupScheduleNames();

// The folder as it is stored: ending with the platform's separator ("\" on Windows, "/" elsewhere), which is
// appended when the text ends with neither; an empty folder gives the separator alone.
QString StoredBackupDir(const QString &folder);
// The file of the automatic backup: the folder (read with either separator at its end), "bak", the day as
// yyyymmdd and ".bak".
QString AutoBackupFileName(const QString &backDir, const QDate &day);
// Whether the schedule asks for a backup when the program ends on that day.
bool AutoBackupDue(int typeId, const QDate &day);

// Reads "select * from [backup]"; throws EDatabaseError.
TBackupSetting ReadBackupSetting(TDatabase &db);
// Writes the row with the folder as StoredBackupDir makes it; throws EDatabaseError.
void SaveBackupSetting(TDatabase &db, int typeId, const QString &folder);

// The server's own statements, the database name and the file with any single quote doubled.
QString SqlServerBackupStatement(const QString &database, const QString &fileName);
QString SqlServerRestoreStatement(const QString &database, const QString &fileName);

// The messages of a failed copy.
inline const QString BackupCopyFailedMessage =
    QStringLiteral("备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.");
inline const QString RestoreCopyFailedMessage =
    QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用.");
inline const QString RestoreInUseMessage = QStringLiteral(
    "恢复时,复制文件失败,数据文件正在被其他程序或其他用户使用.请他们退出本系统后再恢复,当前数据没有改变.");

// The database file is held by another connection (a transaction under way): nothing was written.
class EDatabaseInUse : public Exception
{
public:
    using Exception::Exception;
};

// Copies the whole database to fileName, replacing it. The embedded database is copied through SQLite's
// online backup while the connection stays open, to a temporary name renamed into place once complete; a
// PostgreSQL database is dumped by pg_dump (server_backup.h). Throws Exception with BackupCopyFailedMessage
// (embedded, PostgreSQL) or the database error (SQL Server).
void BackupDatabase(TDatabase &db, const QString &fileName);

// Why fileName cannot be restored into the embedded database (not an SQLite database, damaged, or not shaped
// like a register: triggers, views or tables the program does not create, tables or columns missing or of
// another type); empty when it can.
QString CheckRestoreFile(const QString &fileName);

// Puts the content of one database file into another; throws Exception when it cannot.
using TFileReplacer = std::function<void(const QString &from, const QString &to)>;
// Copies from to a temporary name beside to and renames it over to.
void ReplaceByCopy(const QString &from, const QString &to);
// Writes the pages of the database from into the database file to, in one transaction of to: other
// connections to it see the new content (the file stays the same file), and to ends at from's real length
// whatever follows its pages in the file. A connection that holds to (a transaction under way) makes it throw
// EDatabaseInUse, having written nothing.
void CopyDatabasePages(const QString &from, const QString &to);

// Replaces the whole database by fileName. The embedded database: the file is checked first and refused
// (Exception, nothing changed) when CheckRestoreFile finds fault with it; the current database is kept as a
// safety copy beside it (SafetyCopyName); the connection closes, replace puts the file's content in place
// and the connection reopens. Another connection holding the database refuses the restore with
// RestoreInUseMessage, nothing changed. When the replacement fails otherwise the safety copy is put back, the
// connection reopened and RestoreCopyFailedMessage thrown. A PostgreSQL database is restored by pg_restore
// (server_backup.h). Returns the safety copy's path (empty on SQL Server).
QString RestoreDatabase(TDatabase &db, const QString &fileName,
                        const TFileReplacer &replace = CopyDatabasePages);
// The safety copy of databaseFile taken at a moment: "lanshi.mdb" gives "lanshi.restore-20080126-093005.mdb".
QString SafetyCopyName(const QString &databaseFile, const QDateTime &at);

// "备份" of the settings window: the backup, then "\r\n备份操作执行成功!" or "\r\n" and the failure.
void RunManualBackup(TDatabase &db, const QString &fileName);
// "恢复" of the settings window: asks "\r\n您确定要进行数据恢复操作吗?\t", restores, then
// "\r\n恢复操作执行成功!" or "\r\n" and the failure. True when the database was replaced.
bool RunManualRestore(TDatabase &db, const QString &fileName);
// The backup due when the program ends, by the schedule row and the interaction layer's day, when the
// session is connected; a failure is shown in the information box. Returns the file written, empty when none
// was due or it failed.
QString AutoBackup(TDatabase &db);
