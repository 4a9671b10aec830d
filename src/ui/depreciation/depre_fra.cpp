/*
 * Builds the depreciation frames around a table the frame owns: year and month boxes preset to
 * today, class and department choices filled from the options, a grid with column sums and a print
 * entry in its popup menu, and a record count in the status bar. The monthly and yearly frames
 * supply the calculation, the report variables and the report group; the yearly frame removes the
 * month widgets. Button1Click runs the subclass's Calculate and then shows the count; PrintClick
 * passes the table to the report chooser.
 */
#include "depre_fra.h"
#include "ui_depre_fra.h"

#include "depreciation/depreciation_tables.h"
#include "forms/popup_menu.h"
#include "grid/qz_db_grid.h"
#include "reports/rep.h"
#include "reports/report_dialogs.h"
#include "settings/options.h"
#include "support/action.h"
#include "support/edit_rules.h"
#include "support/interaction.h"

#include <QLabel>

namespace {

// Nothing is left selected and the text is empty, so an untouched choice reaches Calculate as an
// empty text.
void FillChoice(QComboBox *box, const QString &pickList)
{
    box->clear();
    box->addItems(TRovoOptions::Entries(pickList));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

TDepreFra::TDepreFra(std::unique_ptr<TQzClientDataSet> table, int layoutId, const QStringList &sumFields,
                     QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DepreFra>()), m_table(std::move(table))
{
    ui->setupUi(this);
    const QDate today = Interaction().Today();
    for (TqzEdit *box : {ui->Edit1, ui->Edit2}) {
        box->SetEditType(etInteger);
        box->SetAlignment(Qt::AlignRight);
    }
    // The year is zero-padded to four digits (987 gives "0987"); the month is not padded (March
    // gives "3").
    ui->Edit1->setText(QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0')));
    ui->Edit2->setText(QString::number(today.month()));

    const TRovoOptions options;
    FillChoice(ui->cmbAssetKind1, options.AssetKind());
    FillChoice(ui->cmbUseDept1, options.UseDept());

    TqzDBGrid *grid = ui->DBGrid1;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->SetDataSet(m_table->DataSet());
    grid->SetLayoutId(layoutId);
    grid->SetFooterVisible(true);
    for (const QString &field : sumFields)
        grid->SetSumFooter(field);
    // A separator ("-") followed by the print entry.
    AddMenuItem(grid->PopupMenuQz(), QStringLiteral("-"), true);
    AddMenuItem(grid->PopupMenuQz(), QStringLiteral("打印"), true,
                [this](const QVariant &) { PrintClick(); });

    m_status = new QLabel(ui->StatusBar1);
    m_status->setObjectName(QStringLiteral("StatusText1"));
    ui->StatusBar1->addWidget(m_status, 1);

    connect(ui->Button1, &QPushButton::clicked, this, [this] { RunAction([this] { Button1Click(); }); });
    // Button2 hands itself to the grid, which opens its popup menu from that button.
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { RunAction([this] { ui->DBGrid1->PopupButtonClick(ui->Button2); }); });
}

TDepreFra::~TDepreFra()
{
    // m_table is destroyed after this body and before the QWidget base deletes the child grid, so
    // the grid must let go of the data set here.
    ui->DBGrid1->SetDataSet(nullptr); // the table goes before the grid
}

TqzDBGrid *TDepreFra::Grid() const
{
    return ui->DBGrid1;
}

void TDepreFra::Button1Click()
{
    Calculate();
    // For example "共 12 条" after twelve records are computed.
    m_status->setText(QStringLiteral("共 %1 条").arg(m_table->DataSet()->RecordCount()));
}

void TDepreFra::PrintClick()
{
    TProjRep rep;
    rep.AddDataSet(QStringLiteral("d"), m_table->DataSet());
    SetReportVariables(rep);
    ShowReportDialog(&rep, ReportGroup());
}

// Grid layout 11 with sums under four columns. The base has already built and stored the table, so
// Table() can be cast back to its own type.
TDepreMonthFra::TDepreMonthFra(QWidget *parent)
    : TDepreFra(std::make_unique<TDepreciation>(), 11,
                {QStringLiteral("Additional"), QStringLiteral("Depreciated"),
                 QStringLiteral("TotalDepreciation"), QStringLiteral("NetValue")},
                parent),
      m_depreciation(static_cast<TDepreciation *>(Table()))
{
    setObjectName(QStringLiteral("DepreMonthFra"));
}

void TDepreMonthFra::Calculate()
{
    const int year = TextToInteger(ui->Edit1->text());
    const int month = TextToInteger(ui->Edit2->text());
    m_depreciation->Calculate(year, month, ui->cmbAssetKind1->currentText(), ui->cmbUseDept1->currentText());
}

void TDepreMonthFra::SetReportVariables(TRep &rep) const
{
    rep.SetVariable(QStringLiteral("m_Year"), ui->Edit1->text());
    rep.SetVariable(QStringLiteral("m_Month"), ui->Edit2->text());
    rep.SetVariable(QStringLiteral("m_AssetKind"), ui->cmbAssetKind1->currentText());
}

namespace {

// Depre1 to Depre12 followed by DepreYear: thirteen summed columns.
QStringList YearSumFields()
{
    QStringList fields;
    for (int month = 1; month <= 12; ++month)
        fields.append(QStringLiteral("Depre%1").arg(month));
    fields.append(QStringLiteral("DepreYear"));
    return fields;
}

} // namespace

// Grid layout 2, with the thirteen sums from YearSumFields.
TDepreYearFra::TDepreYearFra(QWidget *parent)
    : TDepreFra(std::make_unique<TDepreciationByYear>(), 2, YearSumFields(), parent),
      m_depreciation(static_cast<TDepreciationByYear *>(Table()))
{
    setObjectName(QStringLiteral("DepreYearFra"));
    // the yearly table has no month: its first row is the year alone
    ui->Label1->setText(QStringLiteral("年度"));
    // Deleting the widgets also takes them out of the layout, and the ui pointers are nulled
    // afterwards; this class's Calculate and SetReportVariables read only Edit1 and the two
    // choices.
    delete ui->Label2;
    delete ui->Edit2;
    delete ui->Label3;
    ui->Label2 = nullptr;
    ui->Edit2 = nullptr;
    ui->Label3 = nullptr;
}

void TDepreYearFra::Calculate()
{
    const int year = TextToInteger(ui->Edit1->text());
    m_depreciation->Calculate(year, ui->cmbAssetKind1->currentText(), ui->cmbUseDept1->currentText());
}

void TDepreYearFra::SetReportVariables(TRep &rep) const
{
    rep.SetVariable(QStringLiteral("m_Year"), ui->Edit1->text());
    rep.SetVariable(QStringLiteral("m_AssetKind"), ui->cmbAssetKind1->currentText());
}
