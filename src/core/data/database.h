#pragma once
// The database session: one connection chosen by an OLE DB style connection string, statements with
// named parameters, transactions, and the provider tests the program's SQL respects.

#include "db_parameter.h"
#include "row_reader.h"
#include "sql_dialect.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// What a connection string names: the Qt driver and how to open it.
struct TConnectionTarget
{
    QString Provider;     // the Provider= value as written
    QString Driver;       // "QSQLITE", "QODBC" or "QPSQL"
    QString DatabaseName; // SQLite file, the ODBC connection text, or the PostgreSQL database
    QString HostName;     // PostgreSQL
    int Port = -1;
    QString UserName;
    QString Password;
    QString ConnectOptions;
};

class TDatabase
{
public:
    static inline const QString JetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    static inline const QString SqlServerProvider = QStringLiteral("SQLOLEDB.1");
    // The program's own provider name for a PostgreSQL server (Data Source, Port, Initial Catalog, User ID,
    // Password).
    static inline const QString PostgresProvider = QStringLiteral("PostgreSQL");

    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // Closes, then opens the connection the string names. On failure shows "连接时失败,提示如下:\r\n%s".
    bool Connect(const QString &connectionString);
    bool Connected() const;
    void SetConnected(bool connected);
    const QString &ConnectionString() const { return m_connectionString; }

    // Runs a statement that returns no rows. Throws EDatabaseError: driver message, "\r\n", the SQL.
    void Execute(const QString &sql, const TDBParameters &params = {}, const TxDBParameters &blobParams = {});
    // The same, returning the number of rows affected.
    int ExecSQL(const QString &sql, const TDBParameters &params = {}, const TxDBParameters &blobParams = {});
    // Runs an update or delete that names one row by its key; it must change exactly that row. No row
    // (another session deleted it) throws ERowGone with goneMessage; several rows (a key that is not unique)
    // are undone and throw EDatabaseError. A statement error throws as Execute.
    void ExecOneRow(const QString &sql, const TDBParameters &params,
                    const QString &goneMessage = RowGoneMessage);
    // Inserts a row whose key is the highest the table holds plus one, as highestKey reads it; params has the
    // key under keyName, whose value is set here. Another session may take the same key between the read and
    // the insert (on a server, or between two programs on one file): the key is read again and the insert
    // retried, up to KeyAttempts times, in the same transaction (inside a savepoint on a server that needs
    // one to go on after an error). Returns the key stored; throws as Execute.
    int InsertWithNewKey(const std::function<int()> &highestKey, const QString &insertSql,
                         TDBParameters params, const QString &keyName = QStringLiteral("Id"));
    static constexpr int KeyAttempts = 20;
    // What a write by key says when its row is gone, unless the table has its own words.
    static inline const QString RowGoneMessage = QStringLiteral("该记录已不存在,可能已被其他用户删除.");
    // Runs a query for a record set: rows are read forward only. Throws as Execute.
    std::unique_ptr<TRowReader> OpenQuery(const QString &sql, const TDBParameters &params = {});

    // A query as the engine runs it, for reading on a connection of another thread.
    struct TEngineQuery
    {
        QString Sql;         // in the engine's dialect
        QVariantList Values; // parameter values in placeholder order
        QString Original;    // as the program wrote it, for messages
    };
    TEngineQuery PrepareQuery(const QString &sql, const TDBParameters &params = {});
    // Whether this engine can be read on a second connection while the session goes on (the embedded one).
    bool CanReadInBackground() const;
    // Called in a thread other than the session's: opens a connection of that thread to the same database,
    // runs the query on it and hands its rows to read; the connection is closed after. Only the dialect
    // is shared with the session, and only read. Throws as OpenQuery.
    // The read stops with an error soon after stop becomes true.
    void ReadOnOwnConnection(const TEngineQuery &query, const std::function<void(TRowReader &)> &read,
                             const std::atomic<bool> &stop) const;

    // The value after "key=" up to the next ";" in the connection string (empty when it is the last item);
    // a value in quotes is read up to its closing quote and given without them.
    QString ConnectionParam(const QString &key) const;
    QString DataSourceName() const { return ConnectionParam(QStringLiteral("Data Source")); }
    QString ProviderName() const { return ConnectionParam(QStringLiteral("Provider")); }
    bool IsNotJet() const { return ProviderName() != JetProvider; }
    // #2008-01-26# on the desktop database and PostgreSQL (whose dialect reads it), '2008-01-26' on SQL
    // Server.
    QString DateLiteral(const QDate &date) const;
    QString DateLiteral(const QDateTime &date) const { return DateLiteral(date.date()); }

    // Results still being read in steps (a long list shown while it arrives). Before a statement changes the
    // database, or the connection closes, they are read to their end, so no statement changes rows under an
    // open read and no row is read twice.
    void AddOpenRead(const QObject *reader, std::function<void()> finish);
    void RemoveOpenRead(const QObject *reader);
    void FinishOpenReads();

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTransaction; }

    // The Qt connection (open or not) and the dialect of the connected engine.
    QSqlDatabase Connection() const;
    const TSqlDialect &Dialect() const { return *m_dialect; }

    // Maps the connection string to a driver. Pure; throws EDatabaseError for an unknown provider.
    static TConnectionTarget ParseConnectionString(const QString &connectionString);
    // The ODBC driver name used for SQL Server (FreeTDS unless LANSHI_ODBC_DRIVER says otherwise).
    static QString OdbcDriverName();
    // Resolves a SQL Server name to "host,port" through the client aliases the program registered.
    static void SetServerAliasResolver(std::function<QString(const QString &server)> resolver);

private:
    // A statement in the engine's dialect with its parameter values in placeholder order.
    struct TPrepared
    {
        QString Sql;
        QVariantList Values;
    };
    TPrepared Prepare(const QString &sql, const TDBParameters &params, const TxDBParameters &blobParams);
    QSqlQuery Run(const TPrepared &prepared, const QString &sql, bool forwardOnly);
    void Open();
    [[noreturn]] void Fail(const QString &driverMessage, const QString &sql) const;

    QString m_connectionName;
    QString m_connectionString;
    std::unique_ptr<TSqlDialect> m_dialect;
    bool m_inTransaction = false;
    QHash<const QObject *, std::function<void()>> m_openReads;
};

// Rolls back a transaction unless Commit was called.
class TTransaction
{
public:
    explicit TTransaction(TDatabase &db);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;
    void Commit();

private:
    TDatabase &m_db;
    bool m_done = false;
};

// The one session of the program.
TDatabase &GlobalDatabase();
