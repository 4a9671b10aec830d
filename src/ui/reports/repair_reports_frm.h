#pragma once
// "资产维修报表": the repair records of all assets that satisfy the conditions typed above the grid.

#include "record_reports_frm.h"

namespace Ui {
class RepairReportsPanel;
}
class TRepairReportSet;
class TRepairWhere;

class TRepairReportsFrm : public TRecordReportsFrm
{
    Q_OBJECT

public:
    explicit TRepairReportsFrm(QWidget *parent = nullptr);
    ~TRepairReportsFrm() override;

    TRepairWhere *Where() const { return m_where; }

protected:
    QString ReportKind() const override;
    std::unique_ptr<TRecordSet> CreateReportSet() override;
    int LayoutKey() const override;
    int ReportGroup() const override;
    QString SumField() const override;
    void OpenWhere() override;
    void ClearConditions() override;

private:
    std::unique_ptr<Ui::RepairReportsPanel> ui;
    TRepairWhere *m_where;                 // owned by the base window
    TRepairReportSet *m_repairs = nullptr; // the same
};
