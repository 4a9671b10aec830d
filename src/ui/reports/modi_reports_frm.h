#pragma once
// "资产变更报表": the modification records of all assets that satisfy the conditions typed above the grid.

#include "record_reports_frm.h"

namespace Ui {
class ModiReportsPanel;
}
class TModificationReportSet;
class TModificationWhere;

class TModiReportsFrm : public TRecordReportsFrm
{
    Q_OBJECT

public:
    explicit TModiReportsFrm(QWidget *parent = nullptr);
    ~TModiReportsFrm() override;

    TModificationWhere *Where() const { return m_where; }

protected:
    QString ReportKind() const override;
    std::unique_ptr<TRecordSet> CreateReportSet() override;
    int LayoutKey() const override;
    int ReportGroup() const override;
    void OpenWhere() override;
    void ClearConditions() override;

private:
    std::unique_ptr<Ui::ModiReportsPanel> ui;
    TModificationWhere *m_where;                       // owned by the base window
    TModificationReportSet *m_modifications = nullptr; // the same
};
