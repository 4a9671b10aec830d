/*
 * The repair ledger builds its condition panel and creates a TRepairWhere. It binds each box to
 * one of that set's fields, then gives the panel and the set to the base window through
 * FormCreate. The base then calls back through the overrides for the kind's name, report set,
 * layout, report group and the "Fund" footer sum. Opening and clearing are forwarded to the repair
 * set and the condition set kept as raw pointers.
 */
#include "repair_reports_frm.h"

#include "forms/field_binder.h"
#include "reports/record_reports.h"
#include "ui_repair_reports_frm.h"

TRepairReportsFrm::TRepairReportsFrm(QWidget *parent)
    : TRecordReportsFrm(parent), ui(std::make_unique<Ui::RepairReportsPanel>())
{
    setObjectName(QStringLiteral("RepairReportsFrm"));
    auto *panel = new QWidget(this);
    ui->setupUi(panel);
    auto where = std::make_unique<TRepairWhere>();
    // Kept before the move, because ownership passes to the base window in FormCreate.
    m_where = where.get();
    using TCondition = TField *(TRepairWhere::*)() const;
    // Each pair links a panel box to the accessor of the condition field it edits, so adding a
    // condition means one more row here.
    const std::pair<QWidget *, TCondition> boxes[] = {
        {ui->dtpSendDate1, &TRepairWhere::SendDate1Fld},
        {ui->dtpSendDate2, &TRepairWhere::SendDate2Fld},
        {ui->dtpRepairDate1, &TRepairWhere::RepairDate1Fld},
        {ui->dtpRepairDate2, &TRepairWhere::RepairDate2Fld},
        {ui->edtFund1, &TRepairWhere::Fund1Fld},
        {ui->edtFund2, &TRepairWhere::Fund2Fld},
        {ui->edtMalfunction1, &TRepairWhere::MalfunctionFld},
        {ui->edtRepairDetails1, &TRepairWhere::RepairDetailsFld},
        {ui->edtNote1, &TRepairWhere::NoteFld},
        {ui->cmbHandman1, &TRepairWhere::HandmanFld},
        {ui->cmbSanctionman1, &TRepairWhere::SanctionmanFld}};
    // The binding has to happen before FormCreate, because the base expects its boxes already
    // bound to the condition set it takes.
    for (const auto &[box, field] : boxes)
        m_binder->Bind(box, (m_where->*field)());
    FormCreate(QStringLiteral("资产维修报表"), panel, std::move(where));
}

TRepairReportsFrm::~TRepairReportsFrm() = default;

QString TRepairReportsFrm::ReportKind() const
{
    return QStringLiteral("维修记录表");
}

std::unique_ptr<TRecordSet> TRepairReportsFrm::CreateReportSet()
{
    auto set = std::make_unique<TRepairReportSet>();
    // The set itself goes to the base's m_report, and this pointer into it is replaced whenever
    // ComboBox1Select builds a new one.
    m_repairs = set.get();
    return set;
}

int TRepairReportsFrm::LayoutKey() const
{
    return TRepairReportSet::LayoutKey;
}

int TRepairReportsFrm::ReportGroup() const
{
    return TRepairReportSet::ReportGroup;
}

QString TRepairReportsFrm::SumField() const
{
    return QStringLiteral("Fund");
}

void TRepairReportsFrm::OpenWhere()
{
    // Only reached when the base holds a report set, so m_repairs has been set by CreateReportSet.
    m_repairs->OpenWhere(*m_where);
}

void TRepairReportsFrm::ClearConditions()
{
    m_where->ClearConditions();
}
