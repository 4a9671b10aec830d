/*
 * Builds and runs a conditional update or delete of one row. Column, Field and Check collect
 * entries in m_columns. Condition turns the key and the old value of each entry into the where
 * clause. Parameters supplies the key, the new values and the Old_ values in step with that
 * clause. Run executes the statement for exactly one row, and when none matched it counts the rows
 * with the key to tell a conflict from a deleted row. Entries must be added before UpdateSql,
 * DeleteSql, Update or Delete is used.
 */
#include "optimistic_write.h"

#include "database.h"
#include "support/errors.h"
#include "support/messages.h"

#include <cmath>

namespace {

// Gives the parameter name of a bracketed column, "[Note]" giving "Note"; a name bracketed on one
// side only is kept as it is.
QString Unbracketed(const QString &column)
{
    return column.startsWith(QLatin1Char('[')) && column.endsWith(QLatin1Char(']'))
               ? column.mid(1, column.size() - 2)
               : column;
}

bool IsText(TFieldType type)
{
    return type == TFieldType::String || type == TFieldType::Memo;
}

// Null and the empty text look the same to the person editing.
bool EmptyText(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.toString().isEmpty();
}

} // namespace

TOptimisticWrite::TOptimisticWrite(QString table, QString keyColumn, QString keyParameter, QVariant key)
    : m_table(std::move(table)), m_keyColumn(std::move(keyColumn)), m_keyParameter(std::move(keyParameter)),
      m_key(std::move(key))
{
}

void TOptimisticWrite::Column(const QString &column, const QVariant &old, const QVariant &value,
                              TFieldType type, const QString &parameter)
{
    // An unchanged column gets no entry at all, so it is neither written nor checked; use Check to
    // guard it anyway.
    if (SameValue(old, value, type))
        return;
    m_columns.append({column, parameter.isEmpty() ? Unbracketed(column) : parameter, old, value, type, true});
}

void TOptimisticWrite::Field(const TField &field, const QString &column, const QString &parameter)
{
    Column(column.isEmpty() ? field.FieldName() : column, field.OldValue(), field.Value(), field.DataType(),
           parameter);
}

void TOptimisticWrite::Check(const QString &column, const QVariant &old, TFieldType type,
                             const QString &parameter)
{
    // Written is false, so the entry reaches only the where clause and the Old_ parameters, never
    // the set list.
    m_columns.append({column, parameter.isEmpty() ? Unbracketed(column) : parameter, old, old, type, false});
}

bool TOptimisticWrite::Changed() const
{
    return !ChangedColumns().isEmpty();
}

QStringList TOptimisticWrite::ChangedColumns() const
{
    QStringList columns;
    for (const TColumn &column : m_columns) {
        if (column.Written)
            columns.append(column.Column);
    }
    return columns;
}

bool TOptimisticWrite::SameValue(const QVariant &a, const QVariant &b, TFieldType type)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // For texts, null and "" are equal to each other; any other pair compares as strings.
    if (IsText(type))
        return EmptyText(a) && EmptyText(b) ? true : a.toString() == b.toString();
    if (aNull || bNull)
        return aNull == bNull;
    switch (type) {
    case TFieldType::Integer:
    case TFieldType::Boolean:
        return a.toLongLong() == b.toLongLong();
    case TFieldType::Currency:
        // Compared at the ten-thousandths stored: 12344.9 and 12345.1 ten-thousandths both round
        // to 12345, so 1.23449 and 1.23451 count as the same.
        return std::llround(a.toDouble() * 10000.0) == std::llround(b.toDouble() * 10000.0);
    case TFieldType::Float:
        return a.toDouble() == b.toDouble();
    case TFieldType::DateTime:
        return a.toDateTime() == b.toDateTime();
    case TFieldType::Blob:
        return a.toByteArray() == b.toByteArray();
    default:
        return a == b;
    }
}

QString TOptimisticWrite::Condition(const TSqlDialect &dialect, bool writtenOnly) const
{
    QString condition = QStringLiteral("%1=:%2").arg(m_keyColumn, m_keyParameter);
    for (const TColumn &column : m_columns) {
        if (writtenOnly && !column.Written)
            continue;
        // an empty text box stood for a null as well as for the empty text
        if (IsText(column.Type) && EmptyText(column.Old))
            condition += QStringLiteral(" and (%1 is null or %1='')").arg(column.Column);
        else
            condition +=
                QStringLiteral(" and ") + dialect.SameValue(column.Column, OldParameter(column.Parameter));
    }
    return condition;
}

QString TOptimisticWrite::UpdateSql(const TSqlDialect &dialect) const
{
    QStringList sets;
    for (const TColumn &column : m_columns) {
        if (column.Written)
            sets.append(QStringLiteral("%1=:%2").arg(column.Column, column.Parameter));
    }
    // the values a computation was based on are checked too
    return QStringLiteral("update %1 set %2 where %3")
        .arg(m_table, sets.join(QStringLiteral(", ")), Condition(dialect, false));
}

QString TOptimisticWrite::DeleteSql(const TSqlDialect &dialect) const
{
    return QStringLiteral("delete from %1 where %2").arg(m_table, Condition(dialect, false));
}

TDBParameters TOptimisticWrite::Parameters(bool update) const
{
    TDBParameters params{DBParam(m_keyParameter, m_key)};
    for (const TColumn &column : m_columns) {
        // New values go in only for an update and only for written columns.
        if (update && column.Written)
            params.append(DBParam(column.Parameter, column.Value));
        // Every entry but an empty-old text gets its Old_ parameter, matching the clauses
        // Condition builds.
        if (!(IsText(column.Type) && EmptyText(column.Old)))
            params.append(DBParam(OldParameter(column.Parameter), column.Old));
    }
    return params;
}

TDBParameters TOptimisticWrite::UpdateParameters() const
{
    return Parameters(true);
}

TDBParameters TOptimisticWrite::DeleteParameters() const
{
    return Parameters(false);
}

void TOptimisticWrite::Run(TDatabase &db, const QString &sql, const TDBParameters &params,
                           const QString &goneMessage) const
{
    const QString gone = goneMessage.isEmpty() ? TDatabase::RowGoneMessage : goneMessage;
    try {
        // A statement that matched no row reaches the catch below as ERowGone.
        db.ExecOneRow(sql, params, gone);
    } catch (const ERowGone &) {
        // told apart: the row is gone, or it holds other values than were read
        const std::unique_ptr<TRowReader> row = db.OpenQuery(
            QStringLiteral("select count(*) from %1 where %2=:%3").arg(m_table, m_keyColumn, m_keyParameter),
            {DBParam(m_keyParameter, m_key)});
        // A row still carrying the key means its values differed from those read; with no such row
        // the original ERowGone is rethrown with its message.
        if (row->Next() && row->Value(0).toLongLong() > 0)
            throw EConflict(ConflictMessage);
        throw;
    }
}

bool TOptimisticWrite::Update(TDatabase &db, const QString &goneMessage) const
{
    // With only Check entries, or none, nothing is run.
    if (!Changed())
        return false;
    Run(db, UpdateSql(db.Dialect()), UpdateParameters(), goneMessage);
    return true;
}

void TOptimisticWrite::Delete(TDatabase &db, const QString &goneMessage) const
{
    // Delete has no Changed test; with no entries the condition is the key alone.
    Run(db, DeleteSql(db.Dialect()), DeleteParameters(), goneMessage);
}

bool AskReloadAfterConflict(const QString &message)
{
    // The question is appended to message; the result is AskWarningYesNo's answer.
    return AskWarningYesNo(
        message +
        QStringLiteral("\r\n\r\n是否重新读取该记录? 选\"是\"显示已保存的内容, 选\"否\"保留您输入的内容."));
}
