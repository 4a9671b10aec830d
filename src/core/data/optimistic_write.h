#pragma once
// The write of a row a person edited: only the columns that changed are written, and only where the stored
// row still holds, in each of them, the value read when the edit began. The values read travel as
// parameters named Old_ and the parameter's own name ("update assets set Name=:Name where Id=:Id and
// Name is :Old_Name"). A row another window, program or operator changed meanwhile matches no longer: nothing
// is written and the writer hears of it (EConflict), never a silent overwrite.

#include "db_parameter.h"
#include "field.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;
class TSqlDialect;

// What the person is told when the row changed since the edit began.
inline const QString ConflictMessage =
    QStringLiteral("该记录在打开之后已被其他窗口或操作员修改(或删除), 您的修改没有保存.");

class TOptimisticWrite
{
public:
    // The statement's table and the key naming the row: its column, its parameter and its value.
    TOptimisticWrite(QString table, QString keyColumn, QString keyParameter, QVariant key);

    // A column the edit may have changed, written and checked when value differs from old. column as the
    // statement writes it ("[Note]"); the parameter is its name without brackets unless given. type says how
    // values compare: money to the ten-thousandth it is stored in, texts with null and empty alike.
    void Column(const QString &column, const QVariant &old, const QVariant &value,
                TFieldType type = TFieldType::Variant, const QString &parameter = QString());
    // The same for a field of a data set being edited: its value when the edit began and its value now.
    void Field(const TField &field, const QString &column = QString(), const QString &parameter = QString());
    // A column checked but not written: a value the written ones were computed from, or a column a delete
    // checks.
    void Check(const QString &column, const QVariant &old, TFieldType type = TFieldType::Variant,
               const QString &parameter = QString());

    bool Changed() const;
    // The columns the update writes, as the statement names them.
    QStringList ChangedColumns() const;
    QString UpdateSql(const TSqlDialect &dialect) const;
    QString DeleteSql(const TSqlDialect &dialect) const;
    TDBParameters UpdateParameters() const;
    TDBParameters DeleteParameters() const;

    // Runs the update; false, with nothing run, when no column changed. No row matched: EConflict with
    // ConflictMessage while the key still names a row, ERowGone with goneMessage once it does not. Statement
    // errors throw as TDatabase::Execute.
    bool Update(TDatabase &db, const QString &goneMessage = QString()) const;
    // Deletes the row under the same check.
    void Delete(TDatabase &db, const QString &goneMessage = QString()) const;

    // Whether two values of a column of the type are the same as it stores them.
    static bool SameValue(const QVariant &a, const QVariant &b, TFieldType type);
    static QString OldParameter(const QString &parameter) { return QStringLiteral("Old_") + parameter; }

private:
    struct TColumn
    {
        QString Column;
        QString Parameter;
        QVariant Old;
        QVariant Value;
        TFieldType Type;
        bool Written;
    };
    QString Condition(const TSqlDialect &dialect, bool writtenOnly) const;
    TDBParameters Parameters(bool update) const;
    void Run(TDatabase &db, const QString &sql, const TDBParameters &params,
             const QString &goneMessage) const;

    QString m_table;
    QString m_keyColumn;
    QString m_keyParameter;
    QVariant m_key;
    QList<TColumn> m_columns;
};

// After EConflict: the message, and the question whether to read the record again ("是") or keep what was
// typed ("否"); true for reading again.
bool AskReloadAfterConflict(const QString &message);
