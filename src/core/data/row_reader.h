#pragma once
// A forward-only query result read row by row: the one way record sets receive rows from any engine.

#include "field.h"

#include <functional>
#include <memory>
#include <QString>
#include <QVariant>

class QSqlQuery;

// A value of the current row as the engine holds it, without a QVariant; Unknown where the reader only
// answers through Value.
struct TRawValue
{
    enum class TKind
    {
        Unknown,
        Null,
        Integer,
        Float,
        Text // UTF-8 bytes, valid until the reader moves on
    };
    TKind Kind = TKind::Unknown;
    qint64 Integer = 0;
    double Float = 0;
    const char *Bytes = nullptr;
    int Size = 0;
};

class TRowReader
{
public:
    virtual ~TRowReader() = default;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int column) const = 0;
    // The table a column is read from; empty for an expression or when the engine does not say.
    virtual QString TableName(int column) const = 0;
    // The field type a column gets when no field was declared for it.
    virtual TFieldType ColumnType(int column) const = 0;
    // Moves to the next row; false after the last. Throws EDatabaseError when reading fails.
    virtual bool Next() = 0;
    // The value of a column in the current row; null is an invalid QVariant.
    virtual QVariant Value(int column) const = 0;
    // The same value as the engine holds it, for the loading path of record sets.
    virtual TRawValue Raw(int column) const
    {
        Q_UNUSED(column);
        return {};
    }
};

// Over a Qt query that has been executed (server engines); columnName, when given, gives each column's name
// as the program spells it.
std::unique_ptr<TRowReader> MakeQtRowReader(QSqlQuery &&query, const QString &sql,
                                            const std::function<QString(const QString &)> &columnName = {});
