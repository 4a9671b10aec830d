#pragma once
// Stored values the program cannot read (a date "2024-02-30", text in an amount column): how one is named
// to the user, and the search of a whole database for them, with the engine's own integrity check.

#include "support/errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDatabase;
class TField;
class TRowReader;
class TValueColumn;

struct TUnreadableValue
{
    QString Table; // empty when the engine does not say
    QString Id;    // the row's key as text; empty when the result carries none
    QString Column;
    QString Value;  // the value as stored
    QString Reason; // the conversion's message, e.g. "2024-02-30" 不是有效的日期.

    // 表 assets 中 Id 为 7 的记录, 字段 AccountDate: "2024-02-30" 不是有效的日期.
    QString Message() const;
};

// A stored value that its field cannot take; the message is TUnreadableValue::Message.
class EUnreadableStoredValue : public EConvertError
{
public:
    using EConvertError::EConvertError;
};

// The value of a column of the current row as field takes it. A value the field cannot take raises
// EUnreadableStoredValue; idColumn is the result column that holds the row's key (-1 for none).
QVariant ReadStoredValue(const TRowReader &rows, int column, const TField &field, int idColumn);
// Stores what ReadStoredValue gives into row of target, the column of field; integers, floats, texts and
// dates in the usual forms go straight from the engine's bytes into the column.
void LoadStoredValue(const TRowReader &rows, int column, const TField &field, int idColumn,
                     TValueColumn &target, int row);

// Every value of every table that the program cannot read with its column's declared type, table by table
// in name order. A table that cannot be read at all is one entry with its table name and the error as
// Reason.
QList<TUnreadableValue> FindUnreadableValues(TDatabase &db);

// The problems SQLite's "PRAGMA integrity_check" reports; empty when it answers "ok" and for other engines,
// which check themselves.
QStringList IntegrityProblems(TDatabase &db);
