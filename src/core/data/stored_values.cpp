/*
 * Turns stored column values into what a TField accepts and names those it cannot. ReadStoredValue
 * coerces through the field and, on an EConvertError, rethrows as EUnreadableStoredValue whose
 * message locates table, row key and column. LoadStoredValue first tries StoreRaw, writing
 * integers, floats, texts and parseable dates from the reader's raw values straight into a
 * TValueColumn, and falls back to ReadStoredValue for everything else. FindUnreadableValues runs
 * the same coercion over every user table through ScanTable, collecting failures instead of
 * throwing, and IntegrityProblems relays SQLite's own check.
 */
#include "stored_values.h"

#include "column_store.h"
#include "database.h"
#include "field.h"
#include "row_reader.h"
#include "sql_dialect.h"
#include "support/errors.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlRecord>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The result column named like the table's key: Id where there is one, else the first primary key column.
int KeyColumn(const TRowReader &rows, const QString &keyName)
{
    // Compares result column names without case; -1 when none matches.
    for (int i = 0; i < rows.ColumnCount(); ++i) {
        if (rows.ColumnName(i).compare(keyName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Coerces every cell of the table, appending one entry per failing cell. An error opening or
// stepping the query ends this table with a single entry holding only Table and Reason, while
// entries from rows already scanned stay. Exceptions other than EConvertError and EDatabaseError
// pass up.
void ScanTable(TDatabase &db, const QString &table, QList<TUnreadableValue> &found)
{
    const QSqlIndex primary = db.Connection().primaryIndex(table);
    try {
        const std::unique_ptr<TRowReader> rows =
            db.OpenQuery(QStringLiteral("select * from [%1]").arg(table));
        // Id is preferred, then the primary key's first column; with neither, entries carry no Id.
        int idColumn = KeyColumn(*rows, QStringLiteral("Id"));
        if (idColumn < 0 && !primary.isEmpty())
            idColumn = KeyColumn(*rows, primary.fieldName(0));
        std::vector<std::unique_ptr<TField>> fields;
        for (int i = 0; i < rows->ColumnCount(); ++i)
            fields.push_back(std::make_unique<TField>(rows->ColumnName(i), rows->ColumnType(i)));
        while (rows->Next()) {
            for (int i = 0; i < rows->ColumnCount(); ++i) {
                try {
                    // The coerced value is dropped: only whether the conversion throws matters
                    // here.
                    fields[size_t(i)]->Coerce(rows->Value(i));
                } catch (const EConvertError &error) {
                    TUnreadableValue value;
                    value.Table = table;
                    value.Id = idColumn >= 0 ? rows->Value(idColumn).toString() : QString();
                    value.Column = rows->ColumnName(i);
                    value.Value = rows->Value(i).toString();
                    value.Reason = error.Message();
                    found.append(value);
                }
            }
        }
    } catch (const EDatabaseError &error) {
        TUnreadableValue value;
        value.Table = table;
        value.Reason = error.Message();
        found.append(value);
    }
}

} // namespace

// The prefix depends on what is known: table and Id, table alone, or Id alone; with neither, the
// message is just the column and reason.
QString TUnreadableValue::Message() const
{
    QString where;
    if (!Table.isEmpty() && !Id.isEmpty())
        where = QStringLiteral("表 %1 中 Id 为 %2 的记录, ").arg(Table, Id);
    else if (!Table.isEmpty())
        where = QStringLiteral("表 %1 的").arg(Table);
    else if (!Id.isEmpty())
        where = QStringLiteral("Id 为 %1 的记录, ").arg(Id);
    return where + QStringLiteral("字段 %1: %2").arg(Column, Reason);
}

QVariant ReadStoredValue(const TRowReader &rows, int column, const TField &field, int idColumn)
{
    // Read once, before coercion, so the report shows the value as stored.
    const QVariant stored = rows.Value(column);
    try {
        return field.Coerce(stored);
    } catch (const EConvertError &error) {
        TUnreadableValue value;
        value.Table = rows.TableName(column);
        // In a joined result the Id may belong to another table's row; then it says nothing here.
        if (idColumn >= 0 && rows.TableName(idColumn) == value.Table)
            value.Id = rows.Value(idColumn).toString();
        value.Column = rows.ColumnName(column);
        value.Value = stored.toString();
        value.Reason = error.Message();
        throw EUnreadableStoredValue(value.Message());
    }
}

namespace {

// UTF-8 bytes as UTF-16 in a buffer kept between calls; invalid bytes become U+FFFD as in QString::fromUtf8.
QStringView DecodeUtf8(const char *bytes, int size)
{
    // Reused per thread to spare an allocation per value; the returned view points into this
    // buffer, so it must be used before the next call on the same thread.
    static thread_local QVarLengthArray<QChar, 256> buffer;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // requiredSpace is an upper bound, so the buffer fits the worst case and end marks what was
    // actually written.
    buffer.resize(decoder.requiredSpace(size));
    QChar *end = decoder.appendToBuffer(buffer.data(), QByteArrayView(bytes, size));
    return QStringView(buffer.data(), end - buffer.data());
}

// Stores the raw value when the field takes it as it is; false leaves the general path to decide.
bool StoreRaw(const TRawValue &raw, const TField &field, TValueColumn &target, int row)
{
    using TKind = TRawValue::TKind;
    // NULL is stored as null for every field type, before any type check.
    if (raw.Kind == TKind::Null) {
        target.SetNull(row);
        return true;
    }
    switch (field.DataType()) {
    case TFieldType::Integer:
        // Integers outside the 32-bit range take the general path; e.g. 3000000000 is refused
        // here.
        if (raw.Kind != TKind::Integer || raw.Integer < std::numeric_limits<int>::min() ||
            raw.Integer > std::numeric_limits<int>::max())
            return false;
        target.SetInteger(row, raw.Integer);
        return true;
    case TFieldType::Boolean:
        if (raw.Kind != TKind::Integer)
            return false;
        // Any non-zero integer is stored as 1.
        target.SetInteger(row, raw.Integer != 0 ? 1 : 0);
        return true;
    case TFieldType::Float:
    case TFieldType::Currency:
        // Integers serve Float and Currency as their double value; NaN or infinity take the
        // general path.
        if (raw.Kind == TKind::Integer) {
            target.SetFloat(row, double(raw.Integer));
            return true;
        }
        if (raw.Kind != TKind::Float || !std::isfinite(raw.Float))
            return false;
        target.SetFloat(row, raw.Float);
        return true;
    case TFieldType::String:
    case TFieldType::Memo:
        if (raw.Kind != TKind::Text)
            return false;
        target.SetText(row, DecodeUtf8(raw.Bytes, raw.Size));
        return true;
    case TFieldType::DateTime: {
        if (raw.Kind != TKind::Text)
            return false;
        // Trimmed before parsing; text that gives no valid date takes the general path, where it
        // can be reported.
        const QDateTime moment = ParseSqliteDate(DecodeUtf8(raw.Bytes, raw.Size).trimmed());
        if (!moment.isValid())
            return false;
        target.SetDateTime(row, TValueColumn::DateTimeToMSecs(moment));
        return true;
    }
    // Blobs and Variant always take the general path.
    case TFieldType::Blob:
    case TFieldType::Variant:
        break;
    }
    return false;
}

} // namespace

void LoadStoredValue(const TRowReader &rows, int column, const TField &field, int idColumn,
                     TValueColumn &target, int row)
{
    // Every false return from StoreRaw comes before anything is written, so the general path fills
    // the row or lets EUnreadableStoredValue propagate.
    if (!StoreRaw(rows.Raw(column), field, target, row))
        target.SetValue(row, ReadStoredValue(rows, column, field, idColumn));
}

QList<TUnreadableValue> FindUnreadableValues(TDatabase &db)
{
    // SQLite's own tables, named with sqlite_ in any case, are left out; the rest are sorted
    // without case.
    QStringList tables = db.Connection().tables(QSql::Tables);
    tables.removeIf(
        [](const QString &name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); });
    std::sort(tables.begin(), tables.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QList<TUnreadableValue> found;
    for (const QString &table : tables)
        ScanTable(db, table, found);
    return found;
}

QStringList IntegrityProblems(TDatabase &db)
{
    // Only the QSQLITE driver is asked.
    if (db.Connection().driverName() != QLatin1String("QSQLITE"))
        return {};
    QStringList problems;
    const std::unique_ptr<TRowReader> rows = db.OpenQuery(QStringLiteral("pragma integrity_check"));
    while (rows->Next())
        problems.append(rows->Value(0).toString());
    // Only a single row reading ok means no problems; any other answer is returned line by line.
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems;
}
