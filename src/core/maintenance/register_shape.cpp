#include "register_shape.h"

#include "data/schema.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace {

// SQLite's rule for the kind of value a declared type stores: two columns of the same kind hold the same
// values whatever their declared spelling ("varchar(255)" and "TEXT").
QString Affinity(const QString &declared)
{
    // The checks follow SQLite's order, which settles overlapping words. "BIGINT" and even
    // "FLOATING POINT" (it contains INT) are INTEGER, and "NVARCHAR(20)" is TEXT. "DATETIME",
    // matching nothing, is NUMERIC.
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return QStringLiteral("BLOB");
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

QString Utf8Column(sqlite3_stmt *statement, int column)
{
    // A NULL column gives a null pointer, which fromUtf8 turns into an empty string, so NULL and
    // empty text read alike.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

// Every row of a query, each as its columns; false with the engine's reason.
bool QueryRows(sqlite3 *db, const QString &sql, QList<QStringList> &rows, QString &reason)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        reason = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.append(Utf8Column(statement, column));
        rows.append(row);
    }
    // The statement is finalized on both the finished and the failed path; rows gathered before a
    // failing step stay in rows.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        reason = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

QString Quoted(const QString &name)
{
    // Double quotes inside a name are doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QList<TRegisterTable> ReadShape()
{
    QList<TRegisterTable> tables;
    QFile script(QStringLiteral(":/schema/sqlite.sql"));
    // A missing script or a failed open yields an empty shape. Every table of a checked database
    // then counts as extra.
    if (!script.open(QIODevice::ReadOnly))
        return tables;
    // The script run into a database of its own in memory: SQLite itself says what it declares.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return tables;
    }
    for (const QString &statement : SplitScript(QString::fromUtf8(script.readAll()))) {
        // Only create-table statements are run, so the shape holds tables and columns alone.
        if (statement.trimmed().startsWith(QLatin1String("create table"), Qt::CaseInsensitive))
            sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    QList<QStringList> names;
    QString reason;
    // Orders by sqlite_master's rowid to keep the script's order. SQLite's own sqlite_ tables are
    // excluded, with the backslash escaping the underscore wildcard.
    QueryRows(db,
              QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                             "'sqlite\\_%' escape '\\' order by rowid"),
              names, reason);
    // Captures N from CHAR(N) anywhere in the upper-cased type: "VARCHAR(50)" gives 50 and "NCHAR(
    // 8 )" gives 8. Other types keep Length 0.
    static const QRegularExpression length(QStringLiteral("CHAR\\s*\\(\\s*(\\d+)\\s*\\)"));
    for (const QStringList &name : names) {
        TRegisterTable table;
        table.Name = name.value(0);
        QList<QStringList> columns;
        QueryRows(db, QStringLiteral("pragma table_info(%1)").arg(Quoted(table.Name)), columns, reason);
        for (const QStringList &row : columns) {
            TRegisterColumn column;
            column.Name = row.value(1);
            column.Type = row.value(2).toUpper();
            const auto match = length.match(column.Type);
            if (match.hasMatch())
                column.Length = match.captured(1).toInt();
            table.Columns.append(column);
        }
        tables.append(table);
    }
    sqlite3_close(db);
    return tables;
}

QString ObjectKind(const QString &type)
{
    if (type == QLatin1String("trigger"))
        return QStringLiteral("触发器");
    if (type == QLatin1String("view"))
        return QStringLiteral("视图");
    return QStringLiteral("数据表");
}

} // namespace

const QList<TRegisterTable> &RegisterShape()
{
    // Built on first use and kept for the program's life, which keeps valid the pointers
    // RegisterShapeProblems stores into it.
    static const QList<TRegisterTable> shape = ReadShape();
    return shape;
}

QStringList RegisterShapeProblems(sqlite3 *db)
{
    QStringList problems;
    QList<QStringList> objects;
    QString reason;
    // A schema that cannot be listed is reported as the engine's reason alone, with no further
    // checks.
    if (!QueryRows(
            db,
            QStringLiteral("select type, name from sqlite_master where type in ('table', 'view', "
                           "'trigger') and name not like 'sqlite\\_%' escape '\\' order by type, name"),
            objects, reason))
        return {reason};
    QHash<QString, const TRegisterTable *> known;
    for (const TRegisterTable &table : RegisterShape())
        known.insert(table.Name.toLower(), &table);
    QSet<QString> held;
    for (const QStringList &object : objects) {
        const QString &type = object.value(0);
        const QString &name = object.value(1);
        // Every view and trigger is reported as extra, and so is any table whose lower-cased name
        // is not in the register. Names are compared lower-cased because SQLite's are
        // case-insensitive.
        if (type == QLatin1String("table") && known.contains(name.toLower()))
            held.insert(name.toLower());
        else
            problems.append(QStringLiteral("多出了本系统不建立的%1 %2").arg(ObjectKind(type), name));
    }
    for (const TRegisterTable &table : RegisterShape()) {
        // A missing table is reported once and its columns are not checked.
        if (!held.contains(table.Name.toLower())) {
            problems.append(QStringLiteral("缺少数据表 %1").arg(table.Name));
            continue;
        }
        QList<QStringList> columns;
        if (!QueryRows(db, QStringLiteral("pragma table_info(%1)").arg(Quoted(table.Name)), columns,
                       reason)) {
            problems.append(QStringLiteral("数据表 %1: %2").arg(table.Name, reason));
            continue;
        }
        QHash<QString, QString> types;
        for (const QStringList &column : columns)
            types.insert(column.value(1).toLower(), column.value(2));
        // Only register columns are checked: missing ones, and ones whose affinity differs, such
        // as a declared INTEGER held as TEXT. Columns the database has beyond the register are not
        // listed.
        for (const TRegisterColumn &column : table.Columns) {
            const auto found = types.constFind(column.Name.toLower());
            if (found == types.constEnd())
                problems.append(QStringLiteral("数据表 %1 缺少字段 %2").arg(table.Name, column.Name));
            else if (Affinity(*found) != Affinity(column.Type))
                problems.append(QStringLiteral("数据表 %1 的字段 %2 类型为 %3, 应为 %4")
                                    .arg(table.Name, column.Name,
                                         found->isEmpty() ? QStringLiteral("(无)") : *found, column.Type));
        }
    }
    return problems;
}
