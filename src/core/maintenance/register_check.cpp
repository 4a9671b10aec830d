/*
 * Gathers every fault of a register into one list. First come the shape problems of the embedded
 * database, only when the connection yields an SQLite handle. Then come the values
 * FindUnreadableValues reports. Last, table by table in RegisterShape's order, come texts longer
 * than their declared length and records pointing at an absent asset. Each of these later checks
 * is one query run through AddRows: a failing query adds nothing more and the others still run.
 */
#include "register_check.h"

#include "data/database.h"
#include "data/row_reader.h"
#include "data/sqlite_functions.h"
#include "register_shape.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>

namespace {

// Compares case-insensitively, as SQLite matches column names that way, so "id" finds a declared
// "Id".
bool HasColumn(const TRegisterTable &table, const QString &name)
{
    for (const TRegisterColumn &column : table.Columns) {
        if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Runs a query whose rows are (Id or null, value) and adds an entry per row; a table or column the database
// lacks is reported by the shape check already.
void AddRows(TDatabase &db, const QString &sql, const QString &table, const QString &column,
             const std::function<QString(const QString &value)> &reason, QList<TUnreadableValue> &found)
{
    // Each row becomes one entry whose Reason the caller's function builds from the row's value,
    // so one loop serves both the length check and the asset check.
    try {
        const std::unique_ptr<TRowReader> rows = db.OpenQuery(sql);
        while (rows->Next()) {
            TUnreadableValue entry;
            entry.Table = table;
            entry.Id = rows->Value(0).toString();
            entry.Column = column;
            entry.Value = rows->Value(1).toString();
            entry.Reason = reason(entry.Value);
            found.append(entry);
        }
    } catch (const EDatabaseError &) {
    }
}

} // namespace

QList<TUnreadableValue> FindRegisterFaults(TDatabase &db)
{
    QList<TUnreadableValue> found;
    if (sqlite3 *handle = SqliteHandle(db.Connection())) {
        for (const QString &problem : RegisterShapeProblems(handle)) {
            TUnreadableValue entry;
            entry.Reason = problem;
            found.append(entry);
        }
    }
    found += FindUnreadableValues(db);
    for (const TRegisterTable &table : RegisterShape()) {
        // Tables without an Id column select the literal null, so their entries carry an empty Id
        // but the query still runs.
        const QString key =
            HasColumn(table, QStringLiteral("Id")) ? QStringLiteral("Id") : QStringLiteral("null");
        for (const TRegisterColumn &column : table.Columns) {
            // Only columns declared with CHAR(N) carry a Length; the rest (Length 0) have no limit
            // to exceed.
            if (column.Length <= 0)
                continue;
            AddRows(
                db,
                QStringLiteral("select %1, [%2] from [%3] where length([%2]) > %4")
                    .arg(key, column.Name, table.Name)
                    .arg(column.Length),
                table.Name, column.Name,
                [&column](const QString &value) {
                    // A VARCHAR(50) column holding a 60-character text gives a reason naming 60
                    // and 50.
                    return QStringLiteral("文本长 %1 个字符, 超过字段长度 %2.")
                        .arg(value.size())
                        .arg(column.Length);
                },
                found);
        }
        // The assets table itself is skipped. In every other table with an AssetId column, a
        // non-null AssetId with no matching assets.Id is reported, and the reason names the
        // missing value.
        if (table.Name.compare(QLatin1String("assets"), Qt::CaseInsensitive) != 0 &&
            HasColumn(table, QStringLiteral("AssetId")))
            AddRows(
                db,
                QStringLiteral("select %1, AssetId from [%2] where AssetId is not null and AssetId not in "
                               "(select Id from assets)")
                    .arg(key, table.Name),
                table.Name, QStringLiteral("AssetId"),
                [](const QString &value) { return QStringLiteral("资产 %1 不存在.").arg(value); }, found);
    }
    return found;
}
