/*
 * The shared ledger window. A derived ledger builds its condition panel, binds the boxes to a
 * condition set and calls FormCreate, which takes that set, finds the panel's buttons by object
 * name and wires them. ComboBox1Select rebuilds the report set and the grid's menu entries.
 * SpeedButton1Click commits pending box edits and lets the derived OpenWhere fill the report set.
 * FormDestroy tears things down in a fixed order, with the binder first.
 */
#include "record_reports_frm.h"

#include "data/client_dataset.h"
#include "data/dataset_model.h"
#include "data/record_set.h"
#include "forms/field_binder.h"
#include "forms/popup_menu.h"
#include "grid/rovo_db_grid.h"
#include "report_dialogs.h"
#include "settings/options.h"
#include "support/action.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>

TRecordReportsFrm::TRecordReportsFrm(QWidget *parent) : TTblFrm(parent), m_binder(new TFieldBinder(this)) {}

TRecordReportsFrm::~TRecordReportsFrm()
{
    // The binder is a child of the window, so otherwise it would only be deleted by the QObject
    // destructor, after m_report and m_where are already gone.
    FormDestroy();
}

TDataSet *TRecordReportsFrm::ConditionRow() const
{
    // Null before FormCreate and after FormDestroy.
    return m_where ? m_where->DataSet() : nullptr;
}

void TRecordReportsFrm::FormCreate(const QString &caption, QWidget *panel,
                                   std::unique_ptr<TQzClientDataSet> where)
{
    // The derived ledger keeps a raw pointer into this set, so it must stay owned here for the
    // window's life.
    m_where = std::move(where);
    setWindowTitle(caption);
    LblTitle1->setText(QStringLiteral("请选择一个报表"));
    AddTopPanel(panel);
    // The panel must hold widgets with these four object names; the connects below and
    // ComboBox1Select use the pointers without a null check.
    ComboBox1 = panel->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    SpeedButton1 = panel->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"));
    Button7 = panel->findChild<QAbstractButton *>(QStringLiteral("Button7"));
    MenuButton1 = panel->findChild<QAbstractButton *>(QStringLiteral("MenuButton1"));

    // applicants and approvers are staff: the custodians' list
    const QStringList staff = TRovoOptions::Entries(TRovoOptions().Depositary());
    // Either box may be absent from a panel, and only the boxes found are refilled.
    for (const char *name : {"cmbHandman1", "cmbSanctionman1"}) {
        if (auto *box = panel->findChild<QComboBox *>(QString::fromLatin1(name))) {
            // clear() would drop the text already typed or bound, so it is saved and put back over
            // the new list.
            const QString typed = box->currentText();
            box->clear();
            box->addItems(staff);
            box->setCurrentText(typed);
        }
    }

    connect(MenuButton1, &QAbstractButton::clicked, this, [this] { PopupGridMenu(MenuButton1); });
    connect(SpeedButton1, &QAbstractButton::clicked, this,
            [this] { RunAction([this] { SpeedButton1Click(); }); });
    connect(Button7, &QAbstractButton::clicked, this, [this] { RunAction([this] { Button7Click(); }); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { RunAction([this] { ComboBox1Select(); }); });
    DBGrid1->SetFooterVisible(true);

    ComboBox1->clear();
    // There is only ever one entry, so index 0 is the only one for which ComboBox1Select builds a
    // report set.
    ComboBox1->addItem(ReportKind());
    ComboBox1->setMaxVisibleItems(12);
    ComboBox1->setCurrentIndex(0);
    ComboBox1Select();
    Button7Click();
}

void TRecordReportsFrm::ComboBox1Select()
{
    // Deleting a QAction also removes it from the menus it was added to.
    for (QAction *item : std::as_const(m_menuItems))
        delete item;
    m_menuItems.clear();
    // The grid lets go of the old data set before m_report frees it.
    DBGrid1->SetDataSet(nullptr);
    DBGrid1->SetColumns({});
    m_report.reset();
    // Any other index leaves an empty grid with m_report null.
    if (ComboBox1->currentIndex() != 0)
        return;

    m_report = CreateReportSet();
    DBGrid1->SetDataSet(m_report->DataSet());
    DBGrid1->SetLayoutId(LayoutKey());
    if (!SumField().isEmpty())
        DBGrid1->SetSumFooter(SumField());
    // each goes to the top, so the last one added is the first entry
    m_menuItems << AddMenuItem(DBGrid1->PopupMenuQz(), QStringLiteral("-"), true);
    m_menuItems << AddMenuItem(DBGrid1->PopupMenuQz(), QStringLiteral("打印..."), true,
                               [this](const QVariant &) { PrintClick(); });
}

void TRecordReportsFrm::SpeedButton1Click()
{
    // If the pending edit is rejected, nothing is shown and no query runs.
    if (!m_binder->UpdateRecord())
        return;
    // A 0..0 range makes the bar a busy indicator, with no percentage.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->show();
    // Hides the bar on every way out, including when OpenWhere throws.
    const auto hide = qScopeGuard([this] { ProgressBar1->hide(); });
    if (m_report)
        OpenWhere();
}

void TRecordReportsFrm::Button7Click()
{
    ClearConditions();
}

void TRecordReportsFrm::PrintClick()
{
    // This is reached only from the menu entry that ComboBox1Select adds once m_report is set.
    if (!DBGrid1->CheckDataReady())
        return;
    ShowReportDialogFor({m_report->DataSet(), ConditionRow()}, ReportGroup());
}

void TRecordReportsFrm::FormDestroy()
{
    // the boxes stop writing into the conditions before these go
    delete m_binder;
    // Nulled so that later code sees the binder as gone.
    m_binder = nullptr;
    DBGrid1->SetDataSet(nullptr);
    DataSource1->SetDataSet(nullptr);
    m_report.reset();
    m_where.reset();
}
