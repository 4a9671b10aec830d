#pragma once
// The accessories of an asset (table accessories): attached parts, spares and add-ons with their name,
// model, unit, quantity and amount.

#include "asset_record_set.h"

class TAccessoriesSet : public TAssetRecordSet
{
    Q_OBJECT
public:
    static constexpr int ReportGroup = 5; // the templates of one asset's accessories
    static constexpr int LayoutKey = 8;   // the saved columns of the accessories window's grid

    explicit TAccessoriesSet(QObject *parent = nullptr);

    TField *ProductNameFld() const { return m_productName; }
    TField *PartNoFld() const { return m_partNo; }
    TField *UnitFld() const { return m_unit; }
    TField *QtyFld() const { return m_qty; }
    TField *FundFld() const { return m_fund; }
    TField *RemarkFld() const { return m_remark; }

private:
    TField *m_productName;
    TField *m_partNo;
    TField *m_unit;
    TField *m_qty;
    TField *m_fund;
    TField *m_remark;
};
