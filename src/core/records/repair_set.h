#pragma once
// The repair records of an asset (table repair): when it was sent and why, when it was repaired and what
// was done, the cost, who applied and who approved.

#include "asset_record_set.h"

class TRepairSet : public TAssetRecordSet
{
    Q_OBJECT
public:
    static constexpr int ReportGroup = 4; // the templates of one asset's repairs
    static constexpr int LayoutKey = 7;   // the saved columns of the repairs window's grid

    explicit TRepairSet(QObject *parent = nullptr);

    // A new repair was sent today (the date only).
    void InitRecord(int assetId) override;

    TField *SendDateFld() const { return m_sendDate; }
    TField *MalfunctionFld() const { return m_malfunction; }
    TField *RepairDateFld() const { return m_repairDate; }
    TField *RepairDetailsFld() const { return m_repairDetails; }
    TField *FundFld() const { return m_fund; }
    TField *HandmanFld() const { return m_handman; }
    TField *SanctionmanFld() const { return m_sanctionman; }
    TField *NoteFld() const { return m_note; }

private:
    TField *m_sendDate;
    TField *m_malfunction;
    TField *m_repairDate;
    TField *m_repairDetails;
    TField *m_fund;
    TField *m_handman;
    TField *m_sanctionman;
    TField *m_note;
};
