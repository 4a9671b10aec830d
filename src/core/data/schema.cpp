/*
 * Builds a new database from the creation scripts held in resources. SplitScript turns a script
 * into statements. RunScript executes them on a SQLite file, in one transaction, over a connection
 * of its own. CreateDatabaseFile runs them on a temporary file through MakeFileSafely, so the path
 * only ever receives a complete database. CreateServerSchema first checks that the connected
 * PostgreSQL schema holds no tables, then runs its script inside a TTransaction.
 */
#include "schema.h"

#include "database.h"
#include "database_errors.h"

#include "support/errors.h"
#include "support/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Only whole "--" lines are dropped, and only a ";" at the end of a line splits. Example: "create
// table a (x);\n\n-- note\ninsert into a values (1)" gives "create table a (x)" and "insert into a
// values (1)"; the last one is kept by the final check even without a ";".
QStringList SplitScript(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            // Trimming first puts the ";" last, so chop removes it rather than the newline.
            current = current.trimmed();
            current.chop(1);
            statements.append(current);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

namespace {

// Runs the statements on a new database file; the driver's message when one fails.
QString RunScript(const QString &path, const QStringList &statements)
{
    // A fresh name keeps this connection apart from the session's own and from any earlier
    // creation.
    const QString name =
        QStringLiteral("lanshi-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        // The inner block destroys db and query before removeDatabase, which expects the
        // connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            // Either every statement lands or none does; a failure rolls back the lot.
            db.transaction();
            QSqlQuery query(db);
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    failure = query.lastError().databaseText() + QStringLiteral("\r\n") + statement;
                    break;
                }
            }
            if (failure.isEmpty() && !db.commit())
                failure = db.lastError().text();
            if (!failure.isEmpty())
                db.rollback();
            // The query is finished before the connection closes, so no statement is still active.
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

} // namespace

bool IsMissingDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    // A zero-byte file counts as missing. A directory at the path exists and is not a file, so it
    // is not missing, and creation then refuses it.
    return !info.exists() || (info.isFile() && info.size() == 0);
}

void CreateDatabaseFile(const QString &path)
{
    if (!IsMissingDatabaseFile(path))
        throw EDatabaseError(QStringLiteral("文件 %1 已经存在").arg(path));
    // The tables and their first rows, then the default report templates (made from the template files
    // when the program is built).
    QStringList statements;
    for (const QString &script :
         {QStringLiteral(":/schema/sqlite.sql"), QStringLiteral(":/schema/report_seed.sql")}) {
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("缺少数据库创建脚本"));
        // The statements of both scripts run as one list in a single transaction.
        statements += SplitScript(QString::fromUtf8(file.readAll()));
    }

    // The database is made under a name of its own and takes its place only when complete, so a start
    // that is cut short leaves no half-made database behind to block the next one.
    MakeFileSafely(path, [&path, &statements](const QString &temporary) {
        const QString failure = RunScript(temporary, statements);
        if (!failure.isEmpty()) {
            // SQLite keeps its rollback journal beside the file under this name; it is removed
            // after a failed run.
            QFile::remove(temporary + QStringLiteral("-journal"));
            // When the sentence is empty, the message starts directly with the file and the driver
            // text.
            const QString sentence = TroubleSentence(TroubleOfText(failure));
            throw EDatabaseError(
                (sentence.isEmpty() ? QString() : sentence + QStringLiteral("\r\n")) +
                QStringLiteral("无法创建数据库文件 %1:\r\n%2").arg(QDir::toNativeSeparators(path), failure));
        }
    });
}

void CreateServerSchema(TDatabase &db)
{
    QSqlDatabase connection = db.Connection();
    if (!db.Connected() || connection.driverName() != QLatin1String("QPSQL"))
        throw EDatabaseError(QStringLiteral("只能在 PostgreSQL 数据库中建立数据表"));
    QFile file(QStringLiteral(":/schema/postgresql.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("缺少数据库创建脚本"));
    const QStringList statements = SplitScript(QString::fromUtf8(file.readAll()));

    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("select count(*) from information_schema.tables "
                                   "where table_schema = current_schema()")) ||
        !query.next())
        throw EDatabaseError(query.lastError().databaseText());
    // Any existing table stops the script, so it never runs over a database already in use.
    if (query.value(0).toInt() > 0)
        throw EDatabaseError(
            QStringLiteral("数据库 %1 中已经有数据表, 没有改动.").arg(connection.databaseName()));
    // The server's statements are transactional: a failure leaves the database as empty as it was.
    TTransaction transaction(db);
    // A failing statement throws before Commit, leaving the transaction uncommitted.
    for (const QString &statement : statements) {
        if (!query.exec(statement))
            throw EDatabaseError(QStringLiteral("无法建立数据表:\r\n%1\r\n%2")
                                     .arg(query.lastError().databaseText(), statement));
    }
    query.finish();
    transaction.Commit();
}
