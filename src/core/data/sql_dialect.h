#pragma once
// The one place for SQL dialect differences. The program writes its SQL once, in the desktop database's
// dialect; just before a statement is sent, the dialect of the connected engine rewrites it outside string
// literals. Everything above TDatabase sees only the original text.

#include "db_parameter.h"

#include <memory>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// A statement with its :Name parameters replaced by "?" in order of appearance.
struct TParsedStatement
{
    QString Sql;
    QStringList ParameterNames; // one entry per "?", in order
};

// Finds :Name parameters outside string literals and bracketed names. A name may appear more than once.
TParsedStatement ParseNamedParameters(const QString &sql);

// Checks the parameter list against the statement: every name the statement uses has a value and every
// value belongs to a name the statement uses. Throws EDatabaseError naming the parameter and the SQL.
void CheckParameters(const TParsedStatement &statement, const TDBParameters &params,
                     const TxDBParameters &blobParams, const QString &originalSql);

class TSqlDialect
{
public:
    virtual ~TSqlDialect() = default;
    // The statement in this engine's dialect. values are the parameters in the order of the "?" placeholders,
    // as the caller gave them (before BindValue): their types may matter to the rewriting.
    virtual QString Translate(const QString &sql, const QVariantList &values) const = 0;
    QString Translate(const QString &sql) const { return Translate(sql, {}); }
    // A parameter value as this engine wants it bound (dates as canonical text on SQLite).
    virtual QVariant BindValue(const QVariant &value) const { return value; }
    // A condition true when column holds the value of the parameter, nulls included (null equals null) and
    // texts compared exactly: the check of an optimistic write. The portable form by default.
    virtual QString SameValue(const QString &column, const QString &parameter) const
    {
        return QStringLiteral("(%1=:%2 or %1 is null and :%2 is null)").arg(column, parameter);
    }
    // Called once after the connection opened (SQLite registers its functions here). Throws EDatabaseError
    // when the engine lacks what the program needs.
    virtual void Prepare(QSqlDatabase &db) const;
    // A result column's name as the program spells it (sql is the statement as the program wrote it): an
    // engine that folds names to lower case gives them back in the case the statement or the schema used.
    virtual QString ResultColumnName(const QString &engineName, const QString &sql) const
    {
        Q_UNUSED(sql);
        return engineName;
    }
};

// SQLite: "#2008-03-05#" literals, "select top n", DateDiff('m', a, b), len, left; the order by of a
// statement sorts texts in the grid's order, and = or <> with a quoted text or a text parameter ignores
// ASCII case, as the desktop database compared. Statements that define the schema keep their text.
std::unique_ptr<TSqlDialect> MakeSqliteDialect();
// SQL Server over ODBC: "#…#" literals and DateDiff('m', …) written the server's way.
std::unique_ptr<TSqlDialect> MakeSqlServerDialect();
// PostgreSQL: the SQLite rules, with names in brackets as the server folds them, like without case, texts
// sorted by the server's Chinese collation (checked on connecting) and nulls first.
std::unique_ptr<TSqlDialect> MakePostgresDialect();

// The canonical stored form of a date-time on SQLite: "YYYY-MM-DD HH:MM:SS".
QString SqliteDateText(const QDateTime &value);
// Parses the canonical form (and a date alone, or an ISO "T" separator); invalid when it is not a date.
QDateTime ParseSqliteDate(QStringView text);
