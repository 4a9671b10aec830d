#pragma once
// The repair and modification ledgers across all assets: the one-row condition sets the ledger windows
// and lanshi-cli fill, the statements built from them, and the record sets that list what they select.

#include "data/client_dataset.h"
#include "data/record_set.h"

class TAssetIdFld;
class TDatabase;

// The conditions of the repair ledger; an empty field sets no condition. The row exists from creation on.
class TRepairWhere : public TQzClientDataSet
{
    Q_OBJECT
public:
    // Reads the asset list for the AssetId lookups, so the session must be connected.
    explicit TRepairWhere(QObject *parent = nullptr);

    // Empties every condition.
    void ClearConditions();
    // The statement the conditions make on the given session's engine; a pending edit of the row is
    // taken in first. Texts are quoted with their own quotes doubled, so they only ever compare.
    QString SqlText(const TDatabase &db) const;

    TField *SendDate1Fld() const { return m_sendDate1; }
    TField *SendDate2Fld() const { return m_sendDate2; }
    TField *RepairDate1Fld() const { return m_repairDate1; }
    TField *RepairDate2Fld() const { return m_repairDate2; }
    TAssetIdFld *AssetIdFld() const { return m_assetId; }
    TField *MalfunctionFld() const { return m_malfunction; }
    TField *RepairDetailsFld() const { return m_repairDetails; }
    TField *Fund1Fld() const { return m_fund1; }
    TField *Fund2Fld() const { return m_fund2; }
    TField *HandmanFld() const { return m_handman; }
    TField *SanctionmanFld() const { return m_sanctionman; }
    TField *NoteFld() const { return m_note; }

private:
    TField *m_sendDate1;
    TField *m_sendDate2;
    TField *m_repairDate1;
    TField *m_repairDate2;
    TAssetIdFld *m_assetId;
    TField *m_malfunction;
    TField *m_repairDetails;
    TField *m_fund1;
    TField *m_fund2;
    TField *m_handman;
    TField *m_sanctionman;
    TField *m_note;
};

// The conditions of the modification ledger; an empty field sets no condition.
class TModificationWhere : public TQzClientDataSet
{
    Q_OBJECT
public:
    explicit TModificationWhere(QObject *parent = nullptr);

    void ClearConditions();
    QString SqlText(const TDatabase &db) const;

    TField *AssetIdFld() const { return m_assetId; }
    TField *ModifyDate1Fld() const { return m_modifyDate1; }
    TField *ModifyDate2Fld() const { return m_modifyDate2; }
    TField *ModifyReasonFld() const { return m_modifyReason; }
    TField *HandmanFld() const { return m_handman; }
    TField *SanctionmanFld() const { return m_sanctionman; }
    TField *RemarkFld() const { return m_remark; }

private:
    TField *m_assetId;
    TField *m_modifyDate1;
    TField *m_modifyDate2;
    TField *m_modifyReason;
    TField *m_handman;
    TField *m_sanctionman;
    TField *m_remark;
};

// Repair records of every asset with the asset's descriptive columns.
class TRepairReportSet : public TRecordSet
{
    Q_OBJECT
public:
    static constexpr int ReportGroup = 8; // its templates
    static constexpr int LayoutKey = 9;   // its grid's saved columns

    // Reads the asset list for the lookups, so the session must be connected.
    explicit TRepairReportSet(QObject *parent = nullptr);

    // Opens the records the conditions select; returns their number.
    int OpenWhere(const TRepairWhere &where);

    TAssetIdFld *AssetIdFld() const { return m_assetId; }
    TField *IdFld() const { return m_id; }
    TField *SendDateFld() const { return m_sendDate; }
    TField *MalfunctionFld() const { return m_malfunction; }
    TField *RepairDateFld() const { return m_repairDate; }
    TField *RepairDetailsFld() const { return m_repairDetails; }
    TField *FundFld() const { return m_fund; }
    TField *HandmanFld() const { return m_handman; }
    TField *SanctionmanFld() const { return m_sanctionman; }
    TField *NoteFld() const { return m_note; }

private:
    TAssetIdFld *m_assetId;
    TField *m_id;
    TField *m_sendDate;
    TField *m_malfunction;
    TField *m_repairDate;
    TField *m_repairDetails;
    TField *m_fund;
    TField *m_handman;
    TField *m_sanctionman;
    TField *m_note;
};

// Modification records of every asset with the asset's descriptive columns.
class TModificationReportSet : public TRecordSet
{
    Q_OBJECT
public:
    static constexpr int ReportGroup = 9;
    static constexpr int LayoutKey = 10;

    explicit TModificationReportSet(QObject *parent = nullptr);

    int OpenWhere(const TModificationWhere &where);

    TField *IdFld() const { return m_id; }
    TAssetIdFld *AssetIdFld() const { return m_assetId; }
    TField *ModifyDateFld() const { return m_modifyDate; }
    TField *ModifyReasonFld() const { return m_modifyReason; }
    TField *UseDept1Fld() const { return m_useDept1; }
    TField *UseDept2Fld() const { return m_useDept2; }
    TField *UseState1Fld() const { return m_useState1; }
    TField *UseState2Fld() const { return m_useState2; }
    TField *Depositary1Fld() const { return m_depositary1; }
    TField *Depositary2Fld() const { return m_depositary2; }
    TField *Layplace1Fld() const { return m_layplace1; }
    TField *Layplace2Fld() const { return m_layplace2; }
    TField *OriginalValue1Fld() const { return m_originalValue1; }
    TField *OriginalValue2Fld() const { return m_originalValue2; }
    TField *Qty1Fld() const { return m_qty1; }
    TField *Qty2Fld() const { return m_qty2; }
    TField *DescriptionFld() const { return m_description; }
    TField *HandmanFld() const { return m_handman; }
    TField *SanctionmanFld() const { return m_sanctionman; }
    TField *RemarkFld() const { return m_remark; }

private:
    TField *m_id;
    TAssetIdFld *m_assetId;
    TField *m_modifyDate;
    TField *m_modifyReason;
    TField *m_useDept1;
    TField *m_useDept2;
    TField *m_useState1;
    TField *m_useState2;
    TField *m_depositary1;
    TField *m_depositary2;
    TField *m_layplace1;
    TField *m_layplace2;
    TField *m_originalValue1;
    TField *m_originalValue2;
    TField *m_qty1;
    TField *m_qty2;
    TField *m_description;
    TField *m_handman;
    TField *m_sanctionman;
    TField *m_remark;
};
