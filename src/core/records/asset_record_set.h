#pragma once
// The records kept per asset (repairs, accessories): one table keyed by Id with an AssetId column, opened
// for one asset, saved row by row by insert or update, deleted row by row.

#include "data/record_set.h"

#include <QStringList>

class TAssetRecordSet : public TRecordSet
{
    Q_OBJECT
public:
    // The table's name, its statements and the columns bound by name (Id and AssetId included). An update
    // sets the columns an edit changed by their names, where Id=:Id.
    struct TStatements
    {
        QString Table;
        QString Insert;
        QString Delete; // names the row by its Id in the parameter DeleteKey
        QString DeleteKey;
        QStringList Columns;
    };

    TAssetRecordSet(TStatements statements, QObject *parent = nullptr);

    TField *IdFld() const { return m_id; }
    TField *AssetIdFld() const { return m_assetId; }
    const QString &Table() const { return m_statements.Table; }

    // Every record of the asset, in the order the table keeps them.
    int OpenByAsset(int assetId);
    // The values a new record starts with in the row being appended: the asset's Id, the rest empty.
    virtual void InitRecord(int assetId);
    // Writes the current row, which is being edited or appended: an update when its Id is set, otherwise an
    // insert under the largest Id plus one; then the Id is set and the row posted. On error the row stays
    // in edit or append state and the error passes on; an update writes the columns the edit changed where
    // they still hold what was read, and raises ERowGone for a record deleted meanwhile, EConflict for one
    // changed meanwhile.
    void Save();
    // Deletes the current record where it still holds what was read, then its cached row; nothing on an
    // empty list. Errors pass on (EConflict for a record changed meanwhile).
    void Delete() override;
    // Deletes every listed record in one transaction, then the cached rows; on error nothing is deleted,
    // neither in the table nor in the list, and the error passes on.
    void DeleteAll();

protected:
    // Declares the next column; width: characters shown in the grid (0: the type's default).
    TField *Declare(TFieldType type, const char *name, int size, const char *label, bool visible = true,
                    int width = 0);

private:
    TStatements m_statements;
    TField *m_id;
    TField *m_assetId;
};
