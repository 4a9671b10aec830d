#pragma once
// The ledger windows over the repair and modification records of all assets: a condition panel above the
// grid, "查找" lists what the conditions select, "重置" clears them, "打印..." in the grid's menu prints.

#include "forms/tbl_frm.h"

#include <memory>

class QAbstractButton;
class QAction;
class QComboBox;
class TDataSet;
class TFieldBinder;
class TQzClientDataSet;
class TRecordSet;

class TRecordReportsFrm : public TTblFrm
{
    Q_OBJECT

public:
    ~TRecordReportsFrm() override;

    // The rows listed by the chosen report kind (null while none is chosen).
    TRecordSet *ReportSet() const { return m_report.get(); }
    // The one row of conditions.
    TDataSet *ConditionRow() const;

protected:
    explicit TRecordReportsFrm(QWidget *parent = nullptr);

    // Called by a ledger once its panel is built and its condition boxes are bound to where: takes both,
    // fills the applicant and approver lists, turns the footer on, chooses the one report kind and clears
    // the conditions. No query runs until "查找".
    void FormCreate(const QString &caption, QWidget *panel, std::unique_ptr<TQzClientDataSet> where);
    // The report kind: the previous report set and its menu entries go, the chosen one comes with its
    // columns, footer sum and "打印...".
    void ComboBox1Select();
    // "查找": the boxes still being typed in are taken, then the report set opens with the conditions.
    void SpeedButton1Click();
    // "重置": every condition cleared; the listed rows stay until the next "查找".
    void Button7Click();
    void PrintClick();

    // What differs between the ledgers.
    virtual QString ReportKind() const = 0;
    virtual std::unique_ptr<TRecordSet> CreateReportSet() = 0;
    virtual int LayoutKey() const = 0;
    virtual int ReportGroup() const = 0;
    virtual QString SumField() const { return QString(); }
    virtual void OpenWhere() = 0;
    virtual void ClearConditions() = 0;

    // Binds the condition boxes; owned by the window, released before the condition set.
    TFieldBinder *m_binder;
    QComboBox *ComboBox1 = nullptr;
    QAbstractButton *SpeedButton1 = nullptr;
    QAbstractButton *Button7 = nullptr;
    QAbstractButton *MenuButton1 = nullptr;

private:
    void FormDestroy();

    std::unique_ptr<TQzClientDataSet> m_where;
    std::unique_ptr<TRecordSet> m_report;
    QList<QAction *> m_menuItems;
};
