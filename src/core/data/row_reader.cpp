/*
 * Adapts an executed Qt query to the TRowReader interface that record sets read from. Column names
 * are resolved once, when the reader is made, through the optional columnName mapper. Types are
 * reported from the query's record. Values come straight from the query. Raw is not overridden, so
 * every value comes through Value.
 */
#include "row_reader.h"

#include "support/errors.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class TQtRowReader : public TRowReader
{
public:
    // The record is taken from m_query after the move, so it describes the query held here. Each
    // name passes through columnName only once, not on every ColumnName call.
    TQtRowReader(QSqlQuery &&query, const QString &sql,
                 const std::function<QString(const QString &)> &columnName)
        : m_query(std::move(query)), m_record(m_query.record()), m_sql(sql)
    {
        for (int i = 0; i < m_record.count(); ++i)
            m_names.append(columnName ? columnName(m_record.fieldName(i)) : m_record.fieldName(i));
    }

    int ColumnCount() const override { return m_record.count(); }
    QString ColumnName(int column) const override { return m_names.at(column); }
    QString TableName(int column) const override { return m_record.field(column).tableName(); }

    TFieldType ColumnType(int column) const override
    {
        // Any type not listed, such as a time of day, becomes Variant. LongLong and UInt fold into
        // Integer, like Int.
        switch (m_record.field(column).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
            return TFieldType::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return TFieldType::Float;
        case QMetaType::Bool:
            return TFieldType::Boolean;
        case QMetaType::QByteArray:
            return TFieldType::Blob;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return TFieldType::DateTime;
        case QMetaType::QString:
            return TFieldType::String;
        default:
            return TFieldType::Variant;
        }
    }

    bool Next() override
    {
        if (m_query.next())
            return true;
        // A false next() means either the end of the result or a failure, and only a set lastError
        // tells them apart. The "\r\n" plus SQL suffix is what TRecordSet::Guarded strips before
        // showing the message.
        if (m_query.lastError().isValid())
            throw EDatabaseError(m_query.lastError().databaseText() + QStringLiteral("\r\n") + m_sql);
        return false;
    }

    QVariant Value(int column) const override
    {
        const QVariant value = m_query.value(column);
        // A null of any type becomes an invalid QVariant, as the interface promises.
        if (value.isNull())
            return QVariant();
        // an empty text is a value, not a missing one (the PostgreSQL driver gives it as a null string)
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            return QVariant(QStringLiteral(""));
        return value;
    }

private:
    QSqlQuery m_query;
    QSqlRecord m_record;
    QStringList m_names;
    QString m_sql;
};

} // namespace

std::unique_ptr<TRowReader> MakeQtRowReader(QSqlQuery &&query, const QString &sql,
                                            const std::function<QString(const QString &)> &columnName)
{
    return std::make_unique<TQtRowReader>(std::move(query), sql, columnName);
}
