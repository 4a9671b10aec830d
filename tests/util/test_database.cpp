/*
 * Gives each test a database of its own. When LANSHI_TEST_PG names a PostgreSQL server, that is a
 * server database copied from a template, which is built once per server for each version of the
 * schema script; otherwise it is a database file. The constructor points the profile directory,
 * cfg.ini and the global connection at it, and the destructor disconnects and drops it. Fixture
 * SQL is written in SQLite's dialect, so on the server Exec rewrites triggers, raise calls, X'…'
 * literals and char(), and Rows rewrites hex() and reads booleans as 1 or 0. That way both
 * backends give the same text.
 */
#include "test_database.h"

#include "app/db_configer.h"
#include "app/ini_file.h"
#include "data/database.h"
#include "data/record_set.h"
#include "data/schema.h"
#include "support/app_paths.h"
#include "support/errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

QString ServerConnection(const QString &database)
{
    // The connection keywords come from LANSHI_TEST_PG, with the database name given here.
    return TDBConfiger::PostgresConnectionFromKeywords(qEnvironmentVariable("LANSHI_TEST_PG"), database);
}

// Runs statements on the server's maintenance database "postgres" (databases are made and dropped from
// there); the server's message when one fails.
QString Administer(const QStringList &statements)
{
    const QString name = QStringLiteral("lanshi-test-admin");
    QString failure;
    {
        const TConnectionTarget server =
            TDatabase::ParseConnectionString(ServerConnection(QStringLiteral("postgres")));
        // The named connection is reused and left open between calls. pg_advisory_lock holds for
        // the whole session, so a lock taken in one call of Administer is still held when a later
        // call releases it.
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.HostName);
        db.setPort(server.Port);
        db.setUserName(server.UserName);
        db.setPassword(server.Password);
        db.setDatabaseName(server.DatabaseName);
        // A failure to connect returns before any statement runs.
        if (!db.isOpen() && !db.open())
            return db.lastError().text();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            // Statements stop at the first failure, whose text carries both the server's error and
            // the statement.
            if (!query.exec(statement)) {
                failure = query.lastError().text() + QStringLiteral("\n") + statement;
                break;
            }
        }
    }
    return failure;
}

// The template database that holds this build's creation script, made once per server by whichever test comes
// first (an advisory lock keeps two test programs from making it at once).
QString TemplateDatabase()
{
    QFile script(QStringLiteral(":/schema/postgresql.sql"));
    script.open(QIODevice::ReadOnly);
    // The name ends in the first 12 hex digits of the script's MD5 hash. A changed script
    // therefore gets a differently named template, and an unchanged one reuses the template the
    // server already has.
    const QString name =
        QStringLiteral("lanshi_tpl_") +
        QString::fromLatin1(
            QCryptographicHash::hash(script.readAll(), QCryptographicHash::Md5).toHex().left(12));
    static bool made = false;
    // Within one process the template is checked and made at most once; later calls only return
    // its name.
    if (made)
        return name;
    const QString lock = QStringLiteral("select pg_advisory_lock(741852)");
    const QString unlock = QStringLiteral("select pg_advisory_unlock(741852)");
    if (const QString failure = Administer({lock}); !failure.isEmpty())
        throw Exception(failure);
    // The check uses the open admin connection, which is the same session that holds the lock.
    QSqlQuery exists(QSqlDatabase::database(QStringLiteral("lanshi-test-admin")));
    exists.exec(QStringLiteral("select 1 from pg_database where datname = '%1'").arg(name));
    if (!exists.next()) {
        // The template is built under a _new name and renamed only once it is complete, so anyone
        // who finds the final name gets the whole schema. A _new database left by an interrupted
        // build is dropped first.
        const QString building = name + QStringLiteral("_new");
        QString failure = Administer({QStringLiteral("drop database if exists %1").arg(building),
                                      QStringLiteral("create database %1").arg(building)});
        if (failure.isEmpty()) {
            TDatabase session;
            if (session.Connect(ServerConnection(building))) {
                try {
                    CreateServerSchema(session);
                } catch (const Exception &error) {
                    failure = error.Message();
                }
                // The session is closed before the rename, because PostgreSQL refuses to rename a
                // database while other connections to it are open.
                session.SetConnected(false);
            } else {
                failure = QStringLiteral("no connection to %1").arg(building);
            }
        }
        if (failure.isEmpty())
            failure = Administer({QStringLiteral("alter database %1 rename to %2").arg(building, name)});
        if (!failure.isEmpty()) {
            // The lock is released before throwing, so other test programs waiting on it can go
            // on.
            Administer({unlock});
            throw Exception(failure);
        }
    }
    Administer({unlock});
    made = true;
    return name;
}

// The tables a trigger of the fixtures belongs to, by trigger name (PostgreSQL drops a trigger by both).
QHash<QString, QString> &TriggerTables()
{
    // Filled as fixture triggers are created and read when they are dropped, for the whole
    // process; dropping an unknown name yields an empty table name.
    static QHash<QString, QString> tables;
    return tables;
}

// The fixtures' SQLite statements the server writes otherwise: a trigger that refuses or skips a row change
// (made of a function and a trigger), its drop, X'…' bytes and char(n).
QStringList ServerStatements(const QString &sql)
{
    // The captures are the name, timing, event, table, optional when condition, and a body of a
    // single statement.
    static const QRegularExpression trigger(
        QStringLiteral("^\\s*create trigger (\\w+) (before|after) (insert|update(?: of \\w+)?|delete) on "
                       "(\\w+)(?: when (.*?))?"
                       "\\s+begin\\s+(.*?);\\s*end\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression raise(
        QStringLiteral("^select raise\\((abort|ignore)(?:,\\s*'([^']*)')?\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropTrigger(QStringLiteral("^\\s*drop trigger (\\w+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    // For example, "create trigger t1 before delete on operator begin select raise(abort, 'no');
    // end" becomes function t1_fn, running "if true then raise exception 'no'; end if; return
    // old;", and "create trigger t1 before delete on operator for each row execute function
    // t1_fn()".
    if (const auto match = trigger.match(sql); match.hasMatch()) {
        const QString name = match.captured(1);
        const QString event = match.captured(3).toLower();
        const QString condition = match.captured(5).isEmpty() ? QStringLiteral("true") : match.captured(5);
        const QString row = event == QLatin1String("delete") ? QStringLiteral("old") : QStringLiteral("new");
        const auto raised = raise.match(match.captured(6).trimmed());
        // A body that is not a raise call is kept as it is. raise(ignore) becomes "return null",
        // which in a before trigger skips the row; raise(abort, 'msg') raises an exception with
        // msg.
        const QString action = !raised.hasMatch() ? match.captured(6) + QLatin1Char(';')
                               : raised.captured(1).compare(QLatin1String("ignore"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("return null;")
                                   : QStringLiteral("raise exception '%1';").arg(raised.captured(2));
        // The name is stored in lower case, and the drop below looks it up the same way, so the
        // case used in the two statements does not matter.
        TriggerTables().insert(name.toLower(), match.captured(4));
        return {QStringLiteral(
                    "create function %1_fn() returns trigger language plpgsql as $$ begin if %2 then %3 "
                    "end if; return %4; end $$")
                    .arg(name, condition, action, row),
                QStringLiteral("create trigger %1 %2 %3 on %4 for each row execute function %1_fn()")
                    .arg(name, match.captured(2), event, match.captured(4))};
    }
    if (const auto match = dropTrigger.match(sql); match.hasMatch()) {
        const QString name = match.captured(1);
        return {QStringLiteral("drop trigger %1 on %2").arg(name, TriggerTables().value(name.toLower())),
                QStringLiteral("drop function %1_fn()").arg(name)};
    }
    QString statement = sql;
    static const QRegularExpression bytes(QStringLiteral("\\b[Xx]'([0-9A-Fa-f]*)'"));
    // For example, X'0aFF' becomes decode('0aFF', 'hex').
    statement.replace(bytes, QStringLiteral("decode('\\1', 'hex')"));
    static const QRegularExpression charCall(QStringLiteral("\\bchar\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    statement.replace(charCall, QStringLiteral("chr("));
    return {statement};
}

} // namespace

bool TTestDatabase::OnServer()
{
    return !qEnvironmentVariableIsEmpty("LANSHI_TEST_PG");
}

TTestDatabase::TTestDatabase()
{
    AppPaths::SetProfileDir(m_dir.path());
    try {
        if (OnServer()) {
            static int made = 0;
            // The process id plus a counter keeps parallel programs and successive tests apart;
            // for example, the second test in process 4120 gets lanshi_t4120_2. Any leftover
            // database of that name is dropped first.
            m_serverDatabase =
                QStringLiteral("lanshi_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
            const QString failure = Administer(
                {QStringLiteral("drop database if exists %1").arg(m_serverDatabase),
                 QStringLiteral("create database %1 template %2").arg(m_serverDatabase, TemplateDatabase())});
            if (!failure.isEmpty())
                throw Exception(failure);
            m_serverConnection = ServerConnection(m_serverDatabase);
            // The profile names the same database, for code that connects through cfg.ini.
            TDBConfiger configer(QDir(m_dir.path()).filePath(QStringLiteral("cfg.ini")));
            const TConnectionTarget server = TDatabase::ParseConnectionString(m_serverConnection);
            configer.providerIdx = TDBConfiger::ProviderPostgres;
            configer.defaultCon = false;
            configer.pgServer = server.HostName;
            configer.pgPort = server.Port;
            configer.pgDb = server.DatabaseName;
            configer.pgUser = server.UserName;
            configer.pgPw = server.Password;
            configer.SaveSettings();
        } else {
            m_path = QDir(m_dir.path()).filePath(QStringLiteral("test.mdb"));
            CreateDatabaseFile(m_path);
        }
        // The connection result is kept in m_valid so tests can verify it; a failed connection is
        // also reported.
        m_valid = GlobalDatabase().Connect(ConnectionString());
        if (!m_valid)
            QTest::qFail(qUtf8Printable(
                             QStringLiteral("the test database %1 did not connect").arg(ConnectionString())),
                         __FILE__, __LINE__);
    } catch (const Exception &error) {
        // Exceptions from making the database become a test failure instead of leaving the
        // constructor, and m_valid keeps its failed state.
        QTest::qFail(qUtf8Printable(QStringLiteral("the test database %1 was not made: %2")
                                        .arg(OnServer() ? m_serverDatabase : m_path, error.Message())),
                     __FILE__, __LINE__);
    }
}

TTestDatabase::~TTestDatabase()
{
    // The global connection is closed first, so the drop does not have to end this program's own
    // session; "with (force)" ends any other sessions still connected.
    GlobalDatabase().SetConnected(false);
    AppPaths::SetProfileDir(QString());
    if (!m_serverDatabase.isEmpty())
        Administer({QStringLiteral("drop database if exists %1 with (force)").arg(m_serverDatabase)});
}

QString TTestDatabase::ConnectionString() const
{
    if (OnServer())
        return m_serverConnection;
    return TDBConfiger::JetConnectionString(QString(), m_path);
}

bool TTestDatabase::Exec(const QString &sql) const
{
    try {
        // On the server one fixture statement can become two, as a trigger does. The first one
        // that throws stops the rest, and the report shows the whole fixture text.
        for (const QString &statement : OnServer() ? ServerStatements(sql) : QStringList{sql})
            GlobalDatabase().Execute(statement);
        return true;
    } catch (const Exception &error) {
        QTest::qFail(
            qUtf8Printable(QStringLiteral("fixture statement failed: %1\n%2").arg(sql, error.Message())),
            __FILE__, __LINE__);
        return false;
    }
}

QStringList TTestDatabase::Rows(const QString &sql)
{
    // Each row becomes its field texts joined by one space, in query order; for example, the
    // fields zhang and Pw1 read as "zhang Pw1".
    QStringList rows;
    TRecordSet rs;
    // SQLite's hex(bytes) is written upper(encode(bytes, 'hex')) on the server
    static const QRegularExpression hex(QStringLiteral("\\bhex\\((\\w+)\\)"));
    rs.Query(OnServer() ? QString(sql).replace(hex, QStringLiteral("upper(encode(\\1, 'hex'))")) : sql);
    TDataSet *ds = rs.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList values;
        for (int i = 0; i < ds->FieldCount(); ++i) {
            // "x is null" is a number on SQLite and a boolean on the server: both read as 1 or 0
            const TField *field = ds->Field(i);
            // A null boolean does not take the 1-or-0 path and is read through AsString like any
            // other field.
            values.append(field->DataType() == TFieldType::Boolean && !field->IsNull()
                              ? QString::number(int(field->AsBoolean()))
                              : field->AsString());
        }
        rows.append(values.join(QLatin1Char(' ')));
    }
    return rows;
}
