/*
 * Backs up and restores a PostgreSQL register with the server's own pg_dump and pg_restore.
 * ServerTool finds a tool of the server's major version, and ServerToolConnection turns the
 * session's connection string into the tool's arguments. RunTool runs the tool to its end with the
 * session's password in its environment. A restore checks the file, dumps the current database as
 * a safety copy, and closes the session while pg_restore works. It then always tries to reopen the
 * session, joining every failure into one message.
 */
#include "server_backup.h"

#include "backup.h"
#include "data/database.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The server's major version ("15"), asked of the server.
QString ServerMajorVersion(TDatabase &db)
{
    const std::unique_ptr<TRowReader> rows = db.OpenQuery(QStringLiteral("show server_version_num"));
    if (!rows->Next())
        throw EDatabaseError(QStringLiteral("数据库服务器没有说明它的版本"));
    // server_version_num is major times 10000 plus minor, so 150018 gives 15.
    return QString::number(rows->Value(0).toInt() / 10000);
}

// The major version a tool says it is of ("pg_dump (PostgreSQL) 15.18 (Debian …)" gives "15").
QString ToolMajorVersion(const QString &program)
{
    QProcess process;
    process.start(program, {QStringLiteral("--version")});
    // A tool that does not finish within 30 seconds, or prints no "(PostgreSQL) N", gives an empty
    // version, which ServerTool never takes as a match.
    if (!process.waitForFinished(30000))
        return QString();
    static const QRegularExpression version(QStringLiteral("\\(PostgreSQL\\) (\\d+)"));
    return version.match(QString::fromLocal8Bit(process.readAllStandardOutput())).captured(1);
}

// Runs a tool to its end with the session's password in its environment; the tool's message when it failed.
QString RunTool(TDatabase &db, const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in PGPASSWORD, not on the command line. Together with --no-password,
    // the tool fails rather than waiting at a prompt.
    const QString password = db.ConnectionParam(QStringLiteral("Password"));
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return QStringLiteral("无法运行 %1: %2").arg(program, process.errorString());
    // Once started, the tool is waited for without any time limit.
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    // A crash or a non-zero exit returns the tool's error output. When that output is empty, the
    // message gives the program's file name and exit code instead.
    const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return reason.isEmpty()
               ? QStringLiteral("%1 失败 (%2)").arg(QFileInfo(program).fileName()).arg(process.exitCode())
               : reason;
}

} // namespace

bool IsPostgres(TDatabase &db)
{
    return db.ProviderName().compare(TDatabase::PostgresProvider, Qt::CaseInsensitive) == 0;
}

QString ServerTool(TDatabase &db, const QString &tool)
{
    // The version is asked of the server, so the session is connected first if it is not.
    if (!db.Connected())
        db.SetConnected(true);
    const QString major = ServerMajorVersion(db);
    // The versioned install folder is tried before PATH, and a tool on PATH is taken only when its
    // --version names the server's major version.
    const QString versioned = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(major, tool);
    if (QFileInfo(versioned).isExecutable())
        return versioned;
    const QString onPath = QStandardPaths::findExecutable(tool);
    if (!onPath.isEmpty() && ToolMajorVersion(onPath) == major)
        return onPath;
    throw Exception(QStringLiteral("找不到与数据库服务器版本 %1 相同的 %2 (找过 %3 和 PATH 中的 %2), 请安装 "
                                   "postgresql-client-%1.")
                        .arg(major, tool, versioned));
}

QStringList ServerToolConnection(TDatabase &db)
{
    const TConnectionTarget target = TDatabase::ParseConnectionString(db.ConnectionString());
    QStringList arguments;
    if (!target.HostName.isEmpty())
        arguments << QStringLiteral("--host=%1").arg(target.HostName);
    if (target.Port > 0)
        arguments << QStringLiteral("--port=%1").arg(target.Port);
    if (!target.UserName.isEmpty())
        arguments << QStringLiteral("--username=%1").arg(target.UserName);
    // Host, port and user are passed only when the connection string holds them, leaving the
    // tool's defaults otherwise; the database name is always passed.
    arguments << QStringLiteral("--no-password") << QStringLiteral("--dbname=%1").arg(target.DatabaseName);
    return arguments;
}

void DumpServerDatabase(TDatabase &db, const QString &fileName)
{
    try {
        const QString pgDump = ServerTool(db, QStringLiteral("pg_dump"));
        // pg_dump writes its custom-format archive to the temporary name MakeFileSafely hands the
        // function.
        MakeFileSafely(fileName, [&](const QString &temporary) {
            const QString failure =
                RunTool(db, pgDump,
                        ServerToolConnection(db) << QStringLiteral("--format=custom")
                                                 << QStringLiteral("--file=%1").arg(temporary));
            if (!failure.isEmpty())
                throw Exception(failure);
        });
    } catch (const Exception &error) {
        // A disk-full failure becomes the plain disk-full message, also when it already is that
        // message. Any other failure is prefixed with BackupCopyFailedMessage.
        if (IsDiskFullReason(error.Message()) || error.Message() == DiskFullMessage(fileName))
            throw Exception(DiskFullMessage(fileName));
        throw Exception(BackupCopyFailedMessage + QStringLiteral("\r\n") + error.Message());
    }
}

QString RestoreServerDatabase(TDatabase &db, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("恢复时,所选文件不能用于恢复,当前数据没有改变.\r\n找不到文件 %1")
                            .arg(QDir::toNativeSeparators(fileName)));
    // Custom-format archives begin with the bytes PGDMP; anything else is refused before the
    // current data is touched.
    if (file.read(5) != QByteArrayLiteral("PGDMP"))
        throw Exception(
            QStringLiteral("恢复时,所选文件不能用于恢复,当前数据没有改变.\r\n%1 不是 PostgreSQL 数据库的备份")
                .arg(QDir::toNativeSeparators(fileName)));
    file.close();
    const QString database = TDatabase::ParseConnectionString(db.ConnectionString()).DatabaseName;
    const QDir folder = QFileInfo(fileName).absoluteDir();
    QString safety = SafetyCopyName(folder.filePath(database + QStringLiteral(".dump")), Interaction().Now());
    // restoring a safety copy within the second it was made must not write over it first
    if (QFileInfo(safety) == QFileInfo(fileName))
        safety = SafetyCopyName(folder.filePath(database + QStringLiteral("-2.dump")), Interaction().Now());
    try {
        // The safety copy must succeed before anything is replaced; its failure leaves the
        // database unchanged.
        DumpServerDatabase(db, safety);
    } catch (const Exception &error) {
        throw Exception(QStringLiteral("恢复时,无法保留当前数据库的安全副本,当前数据没有改变.\r\n%1")
                            .arg(error.Message()));
    }
    QString failure;
    try {
        const QString pgRestore = ServerTool(db, QStringLiteral("pg_restore"));
        // The session holds no table while the tool replaces them.
        db.SetConnected(false);
        // --clean with --if-exists drops each object before recreating it. --single-transaction
        // with --exit-on-error rolls back the whole restore on its first error.
        failure = RunTool(db, pgRestore,
                          ServerToolConnection(db)
                              << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                              << QStringLiteral("--no-owner") << QStringLiteral("--single-transaction")
                              << QStringLiteral("--exit-on-error") << fileName);
    } catch (const Exception &error) {
        failure = error.Message();
    }
    try {
        // Reconnecting is tried whether or not the restore failed, and a reconnect failure is
        // appended to any restore failure.
        db.SetConnected(true);
    } catch (const Exception &error) {
        failure += QStringLiteral("\r\n") + error.Message();
    }
    if (!failure.isEmpty())
        throw Exception(RestoreCopyFailedMessage + QStringLiteral("\r\n") + failure);
    return safety;
}
