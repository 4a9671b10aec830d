#include "database.h"

#include "database_errors.h"
#include "schema.h"
#include "sqlite_reader.h"
#include "support/app_paths.h"
#include "support/errors.h"
#include "support/messages.h"

#include <atomic>
#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

namespace {

std::function<QString(const QString &)> &AliasResolver()
{
    static std::function<QString(const QString &)> resolver;
    return resolver;
}

// A unique key refused the row (PostgreSQL, SQL Server, SQLite), or PostgreSQL ended the statement to break
// a deadlock: nothing was changed, and the statement may be tried again.
bool KeyTaken(const QSqlError &error)
{
    static const QStringList codes{QStringLiteral("23505"), QStringLiteral("40P01"), QStringLiteral("2627"),
                                   QStringLiteral("2601"),  QStringLiteral("1555"),  QStringLiteral("2067")};
    const QString code = error.nativeErrorCode();
    return codes.contains(code) || (code == QLatin1String("19") &&
                                    error.databaseText().contains(QLatin1String("UNIQUE constraint failed")));
}

QString DriverMessage(const QSqlError &error)
{
    QString database = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    // PostgreSQL says "ERROR:  message", then where it happened and the error code on lines of their own; the
    // message is what the program reports.
    if (database.startsWith(QLatin1String("ERROR:  ")) || database.startsWith(QLatin1String("FATAL:  "))) {
        database = database.mid(8);
        const qsizetype context = database.indexOf(QLatin1String("\nCONTEXT:"));
        if (context >= 0)
            database.truncate(context);
        static const QRegularExpression code(QStringLiteral("\\n?\\([0-9A-Z]{5}\\)$"));
        database.remove(code);
        database = database.trimmed();
    }
    if (database.isEmpty())
        return ExplainedDriverMessage(error, driver.isEmpty() ? QStringLiteral("未知错误") : driver);
    return ExplainedDriverMessage(error, database);
}

// The value of one item of a connection string, which starts at pos (just after its "="); pos ends on the
// ";" after it or at the end. A value in double or single quotes ends at the lone closing quote (a doubled
// one stands for itself) and may hold ";"; any other value ends at the next ";" and is trimmed. An opening
// quote that is never closed is taken as it stands, up to the next ";".
QString ItemValue(const QString &connectionString, qsizetype &pos)
{
    qsizetype start = pos;
    while (start < connectionString.size() && connectionString.at(start).isSpace())
        ++start;
    if (start < connectionString.size() &&
        (connectionString.at(start) == QLatin1Char('"') || connectionString.at(start) == QLatin1Char('\''))) {
        const QChar quote = connectionString.at(start);
        QString value;
        for (qsizetype i = start + 1; i < connectionString.size(); ++i) {
            if (connectionString.at(i) != quote) {
                value.append(connectionString.at(i));
                continue;
            }
            if (i + 1 < connectionString.size() && connectionString.at(i + 1) == quote) {
                value.append(quote);
                ++i;
                continue;
            }
            // the closing quote: what follows up to the next ";" is not part of the value
            const qsizetype end = connectionString.indexOf(QLatin1Char(';'), i + 1);
            pos = end < 0 ? connectionString.size() : end;
            return value;
        }
    }
    qsizetype end = connectionString.indexOf(QLatin1Char(';'), pos);
    if (end < 0)
        end = connectionString.size();
    const QString value = connectionString.mid(pos, end - pos).trimmed();
    pos = end;
    return value;
}

// Items of a connection string: "Key=Value" separated by ";", keys compared without case and spaces.
QString Item(const QString &connectionString, const QString &key)
{
    qsizetype pos = 0;
    while (pos < connectionString.size()) {
        const qsizetype eq = connectionString.indexOf(QLatin1Char('='), pos);
        const qsizetype semicolon = connectionString.indexOf(QLatin1Char(';'), pos);
        if (eq < 0)
            break;
        if (semicolon >= 0 && semicolon < eq) {
            pos = semicolon + 1; // an item without "="
            continue;
        }
        const QString name = connectionString.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        const QString value = ItemValue(connectionString, pos);
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
        ++pos; // past the ";"
    }
    return {};
}

bool SameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

TDatabase::TDatabase()
    : m_connectionName(QStringLiteral("lanshi-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_dialect(MakeSqliteDialect())
{
    // Qt's registry of connections must exist before the session does, so that it is destroyed after the
    // session at exit: the session closes its connection through it.
    QSqlDatabase::connectionNames();
}

TDatabase::~TDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QString TDatabase::OdbcDriverName()
{
    const QString configured = qEnvironmentVariable("LANSHI_ODBC_DRIVER");
    return configured.isEmpty() ? QStringLiteral("FreeTDS") : configured;
}

void TDatabase::SetServerAliasResolver(std::function<QString(const QString &)> resolver)
{
    AliasResolver() = std::move(resolver);
}

TConnectionTarget TDatabase::ParseConnectionString(const QString &connectionString)
{
    TConnectionTarget target;
    target.Provider = Item(connectionString, QStringLiteral("Provider"));
    const QString dataSource = Item(connectionString, QStringLiteral("Data Source"));
    if (target.Provider.compare(JetProvider, Qt::CaseInsensitive) == 0) {
        // The desktop database is an SQLite file; its database password has no meaning there.
        target.Driver = QStringLiteral("QSQLITE");
        target.DatabaseName = dataSource;
        target.ConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        return target;
    }
    if (target.Provider.compare(SqlServerProvider, Qt::CaseInsensitive) == 0) {
        target.Driver = QStringLiteral("QODBC");
        QString address = dataSource;
        if (AliasResolver()) {
            const QString alias = AliasResolver()(dataSource);
            if (!alias.isEmpty())
                address = alias;
        }
        QString host = address, port;
        const qsizetype comma = address.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            host = address.left(comma).trimmed();
            port = address.mid(comma + 1).trimmed();
        }
        target.UserName = Item(connectionString, QStringLiteral("User ID"));
        target.Password = Item(connectionString, QStringLiteral("Password"));
        target.DatabaseName = QStringLiteral("DRIVER={%1};SERVER=%2;%3DATABASE=%4;ClientCharset=UTF-8;")
                                  .arg(OdbcDriverName(), host,
                                       port.isEmpty() ? QString() : QStringLiteral("PORT=%1;").arg(port),
                                       Item(connectionString, QStringLiteral("Initial Catalog")));
        target.ConnectOptions = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=120;SQL_ATTR_CONNECTION_TIMEOUT=120");
        return target;
    }
    if (target.Provider.compare(PostgresProvider, Qt::CaseInsensitive) == 0) {
        target.Driver = QStringLiteral("QPSQL");
        target.HostName = dataSource;
        bool numeric = false;
        const int port = Item(connectionString, QStringLiteral("Port")).toInt(&numeric);
        target.Port = numeric ? port : 5432;
        target.DatabaseName = Item(connectionString, QStringLiteral("Initial Catalog"));
        target.UserName = Item(connectionString, QStringLiteral("User ID"));
        target.Password = Item(connectionString, QStringLiteral("Password"));
        target.ConnectOptions = QStringLiteral("connect_timeout=120");
        return target;
    }
    if (connectionString.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("没有设置数据库连接参数"));
    throw EDatabaseError(QStringLiteral("不支持的数据提供者: %1").arg(target.Provider));
}

QSqlDatabase TDatabase::Connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool TDatabase::Connect(const QString &connectionString)
{
    SetConnected(false);
    m_connectionString = connectionString;
    try {
        Open();
    } catch (const Exception &error) {
        ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error.Message()));
    }
    return Connected();
}

void TDatabase::Open()
{
    const TConnectionTarget target = ParseConnectionString(m_connectionString);
    if (target.Driver == QLatin1String("QSQLITE")) {
        if (target.DatabaseName.isEmpty())
            throw EDatabaseError(QStringLiteral("没有指定数据库文件"));
        // Only the built-in database is made on first use (also in place of the empty file an interrupted
        // first start left); a configured file that is missing is an error.
        if (SameFile(target.DatabaseName, AppPaths::DefaultDatabasePath())) {
            if (IsMissingDatabaseFile(target.DatabaseName))
                CreateDatabaseFile(target.DatabaseName);
        } else if (!QFileInfo::exists(target.DatabaseName)) {
            throw EDatabaseError(QStringLiteral("找不到数据库文件 %1").arg(target.DatabaseName));
        }
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(target.Driver, m_connectionName);
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("没有安装数据库驱动 %1").arg(target.Driver));
    db.setDatabaseName(target.DatabaseName);
    if (!target.HostName.isEmpty())
        db.setHostName(target.HostName);
    if (target.Port > 0)
        db.setPort(target.Port);
    db.setUserName(target.UserName);
    db.setPassword(target.Password);
    db.setConnectOptions(target.ConnectOptions);
    if (!db.open())
        throw EDatabaseError(DriverMessage(db.lastError()));
    m_dialect = target.Driver == QLatin1String("QSQLITE") ? MakeSqliteDialect()
                : target.Driver == QLatin1String("QPSQL") ? MakePostgresDialect()
                                                          : MakeSqlServerDialect();
    try {
        m_dialect->Prepare(db);
    } catch (...) {
        db.close();
        throw;
    }
    if (target.Driver == QLatin1String("QSQLITE")) {
        // A file that is not an SQLite database opens lazily; ask it something now.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            const QString message = DriverMessage(probe.lastError());
            db.close();
            throw EDatabaseError(message);
        }
        probe.exec(QStringLiteral("pragma foreign_keys=off"));
    }
    m_inTransaction = false;
}

bool TDatabase::Connected() const
{
    const QSqlDatabase db = Connection();
    return db.isValid() && db.isOpen();
}

void TDatabase::SetConnected(bool connected)
{
    if (connected) {
        if (!Connected())
            Open();
        return;
    }
    FinishOpenReads();
    QSqlDatabase db = Connection();
    if (db.isValid())
        db.close();
    m_inTransaction = false;
}

void TDatabase::Fail(const QString &driverMessage, const QString &sql) const
{
    throw EDatabaseError(driverMessage + QStringLiteral("\r\n") + sql);
}

TDatabase::TPrepared TDatabase::Prepare(const QString &sql, const TDBParameters &params,
                                        const TxDBParameters &blobParams)
{
    const TParsedStatement parsed = ParseNamedParameters(sql);
    CheckParameters(parsed, params, blobParams, sql);
    if (!Connected()) {
        try {
            Open();
        } catch (const Exception &error) {
            Fail(error.Message(), sql);
        }
    }
    TPrepared prepared;
    QVariantList given; // the values as the caller gave them, whose types the dialect may read
    for (const QString &name : parsed.ParameterNames) {
        QVariant value;
        bool found = false;
        for (const TDBParameter &param : params) {
            if (param.Name.compare(name, Qt::CaseInsensitive) == 0) {
                given.append(param.Value);
                value = m_dialect->BindValue(param.Value);
                found = true;
                break;
            }
        }
        for (int i = 0; !found && i < blobParams.size(); ++i) {
            if (blobParams.at(i).Name.compare(name, Qt::CaseInsensitive) == 0) {
                const QByteArray &data = blobParams.at(i).Data;
                value = data.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(data);
                given.append(value);
                found = true;
            }
        }
        prepared.Values.append(value);
    }
    prepared.Sql = m_dialect->Translate(parsed.Sql, given);
    return prepared;
}

QSqlQuery TDatabase::Run(const TPrepared &prepared, const QString &sql, bool forwardOnly)
{
    QSqlQuery query(Connection());
    query.setForwardOnly(forwardOnly);
    // The PostgreSQL driver prepares a statement on the server, which only takes queries and row changes; a
    // statement without parameters goes as it is.
    if (prepared.Values.isEmpty() && Connection().driverName() == QLatin1String("QPSQL")) {
        if (!query.exec(prepared.Sql))
            Fail(DriverMessage(query.lastError()), sql);
        return query;
    }
    if (!query.prepare(prepared.Sql))
        Fail(DriverMessage(query.lastError()), sql);
    for (int i = 0; i < prepared.Values.size(); ++i)
        query.bindValue(i, prepared.Values.at(i));
    if (!query.exec()) {
        if (KeyTaken(query.lastError()))
            throw EKeyTaken(DriverMessage(query.lastError()) + QStringLiteral("\r\n") + sql);
        Fail(DriverMessage(query.lastError()), sql);
    }
    return query;
}

void TDatabase::AddOpenRead(const QObject *reader, std::function<void()> finish)
{
    m_openReads.insert(reader, std::move(finish));
}

void TDatabase::RemoveOpenRead(const QObject *reader)
{
    m_openReads.remove(reader);
}

void TDatabase::FinishOpenReads()
{
    // finishing a read removes it
    while (!m_openReads.isEmpty()) {
        const auto it = m_openReads.begin();
        const std::function<void()> finish = it.value();
        const QObject *reader = it.key();
        finish();
        m_openReads.remove(reader);
    }
}

void TDatabase::Execute(const QString &sql, const TDBParameters &params, const TxDBParameters &blobParams)
{
    FinishOpenReads();
    Run(Prepare(sql, params, blobParams), sql, false);
}

int TDatabase::ExecSQL(const QString &sql, const TDBParameters &params, const TxDBParameters &blobParams)
{
    FinishOpenReads();
    return Run(Prepare(sql, params, blobParams), sql, false).numRowsAffected();
}

int TDatabase::InsertWithNewKey(const std::function<int()> &highestKey, const QString &insertSql,
                                TDBParameters params, const QString &keyName)
{
    // A failed statement ends a PostgreSQL transaction unless it ran inside a savepoint.
    const bool savepoint = m_inTransaction && Connection().driverName() == QLatin1String("QPSQL");
    // A key past the largest integer would wrap to a negative one: refused while the table is unchanged.
    const auto after = [&insertSql](int highest) {
        if (highest >= std::numeric_limits<int>::max()) {
            static const QRegularExpression table(QStringLiteral("insert\\s+into\\s+\\[?(\\w+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
            throw EDatabaseError(QStringLiteral("表 %1 的编号已经达到最大值 %2, 不能再增加记录.")
                                     .arg(table.match(insertSql).captured(1))
                                     .arg(std::numeric_limits<int>::max()));
        }
        return highest + 1;
    };
    int key = after(highestKey());
    for (int attempt = 1;; ++attempt) {
        for (TDBParameter &param : params) {
            if (param.Name.compare(keyName, Qt::CaseInsensitive) == 0)
                param.Value = key;
        }
        try {
            if (savepoint)
                Execute(QStringLiteral("savepoint lanshi_new_key"));
            Execute(insertSql, params);
            if (savepoint)
                Execute(QStringLiteral("release savepoint lanshi_new_key"));
            return key;
        } catch (const EKeyTaken &) {
            if (savepoint)
                Execute(QStringLiteral("rollback to savepoint lanshi_new_key"));
            if (attempt == KeyAttempts)
                throw;
        }
        key = std::max(after(highestKey()), after(key));
    }
}

void TDatabase::ExecOneRow(const QString &sql, const TDBParameters &params, const QString &goneMessage)
{
    // Several changed rows are undone: alone, by a transaction of the statement's own; inside the caller's
    // transaction, by the caller's rollback when the error reaches it.
    std::optional<TTransaction> own;
    if (!m_inTransaction)
        own.emplace(*this);
    const int rows = ExecSQL(sql, params);
    // A driver that cannot count (-1) is taken at its word that the statement ran.
    if (rows == 0)
        throw ERowGone(goneMessage);
    if (rows > 1)
        throw EDatabaseError(
            QStringLiteral("语句更改了 %1 行记录, 应只更改 1 行, 已撤销.\r\n%2").arg(rows).arg(sql));
    if (own)
        own->Commit();
}

std::unique_ptr<TRowReader> TDatabase::OpenQuery(const QString &sql, const TDBParameters &params)
{
    const TPrepared prepared = Prepare(sql, params, {});
    // SQLite rows are read straight from the engine; other engines go through the Qt driver.
    if (Connection().driverName() == QLatin1String("QSQLITE"))
        return OpenSqliteRows(Connection(), prepared.Sql, prepared.Values, sql);
    return MakeQtRowReader(Run(prepared, sql, true), sql, [this, sql](const QString &name) {
        return m_dialect->ResultColumnName(name, sql);
    });
}

TDatabase::TEngineQuery TDatabase::PrepareQuery(const QString &sql, const TDBParameters &params)
{
    const TPrepared prepared = Prepare(sql, params, {});
    return {prepared.Sql, prepared.Values, sql};
}

bool TDatabase::CanReadInBackground() const
{
    return Connected() && Connection().driverName() == QLatin1String("QSQLITE") &&
           Connection().databaseName() != QLatin1String(":memory:");
}

void TDatabase::ReadOnOwnConnection(const TEngineQuery &query, const std::function<void(TRowReader &)> &read,
                                    const std::atomic<bool> &stop) const
{
    static std::atomic<int> serial{0};
    const QString name = m_connectionName + QStringLiteral("-read-%1").arg(++serial);
    try {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_connectionName, name);
        if (!db.open())
            throw EDatabaseError(DriverMessage(db.lastError()) + QStringLiteral("\r\n") + query.Original);
        m_dialect->Prepare(db);
        StopSqliteWhen(db, &stop);
        {
            const std::unique_ptr<TRowReader> rows =
                OpenSqliteRows(db, query.Sql, query.Values, query.Original);
            read(*rows);
        }
        db.close();
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

QString TDatabase::ConnectionParam(const QString &key) const
{
    const qsizetype at = m_connectionString.indexOf(key);
    if (at < 0)
        return {};
    qsizetype valueStart = at + key.size() + 1; // skips the "=" after the key
    if (valueStart < m_connectionString.size() && (m_connectionString.at(valueStart) == QLatin1Char('"') ||
                                                   m_connectionString.at(valueStart) == QLatin1Char('\'')))
        return ItemValue(m_connectionString, valueStart); // a quoted value may hold ";"
    const qsizetype end = m_connectionString.indexOf(QLatin1Char(';'), valueStart);
    if (end < 0)
        return {};
    return m_connectionString.mid(valueStart, end - valueStart);
}

QString TDatabase::DateLiteral(const QDate &date) const
{
    const QString text = QStringLiteral("%1-%2-%3")
                             .arg(date.year(), 4, 10, QLatin1Char('0'))
                             .arg(date.month(), 2, 10, QLatin1Char('0'))
                             .arg(date.day(), 2, 10, QLatin1Char('0'));
    // The PostgreSQL dialect reads the desktop database's literal as SQLite's does.
    const bool sqlServer = IsNotJet() && ProviderName().compare(PostgresProvider, Qt::CaseInsensitive) != 0;
    return sqlServer ? QLatin1Char('\'') + text + QLatin1Char('\'')
                     : QLatin1Char('#') + text + QLatin1Char('#');
}

void TDatabase::BeginTrans()
{
    FinishOpenReads();
    if (!Connected())
        Open();
    QSqlDatabase db = Connection();
    // Every transaction of the program writes: on the embedded database it takes the write lock at its
    // start, where a lock another program holds is waited for, rather than failing at its first write.
    if (db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw EDatabaseError(DriverMessage(begin.lastError()));
    } else if (!db.transaction()) {
        throw EDatabaseError(DriverMessage(db.lastError()));
    }
    m_inTransaction = true;
}

void TDatabase::CommitTrans()
{
    QSqlDatabase db = Connection();
    m_inTransaction = false;
    if (!db.commit())
        throw EDatabaseError(DriverMessage(db.lastError()));
}

void TDatabase::RollbackTrans()
{
    QSqlDatabase db = Connection();
    m_inTransaction = false;
    if (!db.rollback())
        throw EDatabaseError(DriverMessage(db.lastError()));
}

TTransaction::TTransaction(TDatabase &db) : m_db(db)
{
    m_db.BeginTrans();
}

TTransaction::~TTransaction()
{
    if (m_done)
        return;
    try {
        m_db.RollbackTrans();
    } catch (...) {
        // the transaction is gone either way; the original error is the one the caller reports
    }
}

void TTransaction::Commit()
{
    m_db.CommitTrans();
    m_done = true;
}

TDatabase &GlobalDatabase()
{
    static TDatabase database;
    return database;
}
