/*
 * Runs a report over modification records, filtered by the conditions typed into a panel above the
 * grid. The constructor builds that panel, binds each of its input widgets to one field of a
 * TModificationWhere, and hands the panel and the condition object to the base window through
 * FormCreate. The base window then calls the overrides: CreateReportSet makes the record set and
 * keeps a raw pointer to it, OpenWhere applies the conditions to that set, and ClearConditions
 * resets them.
 */
#include "modi_reports_frm.h"

#include "forms/field_binder.h"
#include "reports/record_reports.h"
#include "ui_modi_reports_frm.h"

TModiReportsFrm::TModiReportsFrm(QWidget *parent)
    : TRecordReportsFrm(parent), ui(std::make_unique<Ui::ModiReportsPanel>())
{
    setObjectName(QStringLiteral("ModiReportsFrm"));
    auto *panel = new QWidget(this);
    ui->setupUi(panel);
    auto where = std::make_unique<TModificationWhere>();
    // The raw pointer is taken before where is moved into FormCreate, so m_where is the only
    // handle to the conditions left in this class.
    m_where = where.get();
    using TCondition = TField *(TModificationWhere::*)() const;
    // Each pair couples a widget of the panel with the getter of the condition field it edits; the
    // loop passes the field that getter returns from m_where to the binder.
    const std::pair<QWidget *, TCondition> boxes[] = {
        {ui->dtpModifyDate1, &TModificationWhere::ModifyDate1Fld},
        {ui->dtpModifyDate2, &TModificationWhere::ModifyDate2Fld},
        {ui->edtModifyReason1, &TModificationWhere::ModifyReasonFld},
        {ui->edtRemark1, &TModificationWhere::RemarkFld},
        {ui->cmbHandman1, &TModificationWhere::HandmanFld},
        {ui->cmbSanctionman1, &TModificationWhere::SanctionmanFld}};
    for (const auto &[box, field] : boxes)
        m_binder->Bind(box, (m_where->*field)());
    FormCreate(QStringLiteral("资产变更报表"), panel, std::move(where));
}

TModiReportsFrm::~TModiReportsFrm() = default;

QString TModiReportsFrm::ReportKind() const
{
    return QStringLiteral("变更记录表");
}

std::unique_ptr<TRecordSet> TModiReportsFrm::CreateReportSet()
{
    auto set = std::make_unique<TModificationReportSet>();
    // Kept after ownership passes to the caller. OpenWhere dereferences it, so CreateReportSet has
    // to run before OpenWhere, because the pointer starts as null.
    m_modifications = set.get();
    return set;
}

int TModiReportsFrm::LayoutKey() const
{
    return TModificationReportSet::LayoutKey;
}

int TModiReportsFrm::ReportGroup() const
{
    return TModificationReportSet::ReportGroup;
}

void TModiReportsFrm::OpenWhere()
{
    m_modifications->OpenWhere(*m_where);
}

void TModiReportsFrm::ClearConditions()
{
    m_where->ClearConditions();
}
