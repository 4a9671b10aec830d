#pragma once
// Table modification: the changes recorded for an asset, each with its values before ("1") and after ("2").

#include "data/record_set.h"

#include <array>

class TModificationSet : public TRecordSet
{
    Q_OBJECT
public:
    static constexpr int FieldTotal = 20;

    explicit TModificationSet(QObject *parent = nullptr);

    TField *IdFld() const { return m_fields[0]; }
    TField *AssetIdFld() const { return m_fields[1]; }
    TField *ModifyDateFld() const { return m_fields[2]; }
    TField *ModifyReasonFld() const { return m_fields[3]; }
    TField *UseDept1Fld() const { return m_fields[4]; }
    TField *UseDept2Fld() const { return m_fields[5]; }
    TField *UseState1Fld() const { return m_fields[6]; }
    TField *UseState2Fld() const { return m_fields[7]; }
    TField *Depositary1Fld() const { return m_fields[8]; }
    TField *Depositary2Fld() const { return m_fields[9]; }
    TField *Layplace1Fld() const { return m_fields[10]; }
    TField *Layplace2Fld() const { return m_fields[11]; }
    TField *OriginalValue1Fld() const { return m_fields[12]; }
    TField *OriginalValue2Fld() const { return m_fields[13]; }
    TField *Qty1Fld() const { return m_fields[14]; }
    TField *Qty2Fld() const { return m_fields[15]; }
    TField *DescriptionFld() const { return m_fields[16]; }
    TField *HandmanFld() const { return m_fields[17]; }
    TField *SanctionmanFld() const { return m_fields[18]; }
    TField *RemarkFld() const { return m_fields[19]; }

    // The records of one asset, in the database's order.
    void OpenByAsset(int assetId);
    // Writes the current row (edit or append state) by insert or update and posts it. On error the row
    // stays in its edit or append state and the error passes on.
    void Save();
    // Deletes the current record in the database and then its cached row; nothing on an empty set.
    void Delete() override;

    // Save in two halves, for a caller that writes more in the same transaction: WriteRow runs the
    // statement and returns the record's Id without touching the row; PostWritten gives the row that Id and
    // posts it once everything is committed.
    int WriteRow();
    void PostWritten(int id);

private:
    std::array<TField *, FieldTotal> m_fields{};
};
