/*
 * The report manager wires its buttons to a TReportList over ListBox1. New, rename, delete and
 * design are each run against the dialog's own TProjRep, while preview is handled here. The
 * GroupId property reads from the list and loads it.
 */
#include "rep_designer_frm.h"
#include "ui_rep_designer_frm.h"

#include "report_list.h"
#include "reports/rep.h"
#include "support/action.h"

TRepDesignerFrm::TRepDesignerFrm(QWidget *parent)
    : TAInfoDlgFrm(parent), ui(std::make_unique<Ui::TRepDesignerFrm>()), m_rep(std::make_unique<TProjRep>())
{
    SetupUi(*ui);
    // The list is built after SetupUi, because it needs ListBox1.
    m_list = std::make_unique<TReportList>(ui->ListBox1, false);
    connect(ui->btnAdd1, &QPushButton::clicked, this,
            [this] { RunAction([this] { m_list->NewClick(*m_rep); }); });
    connect(ui->btnModify1, &QPushButton::clicked, this,
            [this] { RunAction([this] { m_list->RenameClick(*m_rep); }); });
    connect(ui->btnDelete1, &QPushButton::clicked, this,
            [this] { RunAction([this] { m_list->DeleteClick(*m_rep); }); });
    connect(ui->btnDesign1, &QPushButton::clicked, this,
            [this] { RunAction([this] { m_list->DesignClick(*m_rep); }); });
    connect(ui->btnPreview1, &QPushButton::clicked, this, [this] { RunAction([this] { PreviewClick(); }); });
}

TRepDesignerFrm::~TRepDesignerFrm() = default;

int TRepDesignerFrm::GroupId() const
{
    return m_list->GroupId();
}

void TRepDesignerFrm::SetGroupId(int groupId)
{
    m_list->Load(groupId);
}

void TRepDesignerFrm::PreviewClick()
{
    // Preview runs only when the list confirms a selection, and uses that line's id.
    if (m_list->CheckSelected())
        m_rep->Preview(m_list->SelectedId());
}
