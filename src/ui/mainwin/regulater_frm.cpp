/*
 * The stocktaking window: it takes the base table window, adds a top panel of buttons, puts its
 * grid and a second grid for unknown barcodes on two tab pages, and adds a summary label below
 * them. TCollectedData is built over the given asset set and holds both tables. The window binds
 * the grids to those tables and rewrites the summary whenever the data emits CountsChanged. Each
 * button and the check box runs its handler inside RunAction. Printing and design both bind the
 * stocktake table as "d" for the same template.
 */
#include "regulater_frm.h"
#include "ui_regulater_frm.h"

#include "assets/asset_set.h"
#include "assets/collected_data.h"
#include "data/dataset_model.h"
#include "forms/popup_menu.h"
#include "grid/rovo_db_grid.h"
#include "reports/rep.h"
#include "support/action.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The stocktaking template and the grid layout of the table.
constexpr int StocktakeTemplateId = 5;
constexpr int StocktakeLayoutId = 5;

} // namespace

TRegulaterFrm::TRegulaterFrm(TAssetsSet &assets, QWidget *parent)
    : TTblFrm(parent), panel(std::make_unique<Ui::RegulaterPanel>()),
      m_data(std::make_unique<TCollectedData>(&assets))
{
    setObjectName(QStringLiteral("RegulaterFrm"));
    setWindowTitle(QString());
    LblTitle1->setText(QStringLiteral("固定资产盘点"));

    auto *top = new QWidget(this);
    panel->setupUi(top);
    m_readButton = panel->Button1;
    m_applyButton = panel->Button2;
    m_popupButton = panel->Button3;
    m_differencesBox = panel->CheckBox1;
    AddTopPanel(top);

    // The table and the unknown barcodes on two pages where the grid stood.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // replaceWidget hands back the layout item that held DBGrid1; deleting it frees only that
    // item, and addTab then moves DBGrid1 onto the first page.
    delete layout()->replaceWidget(DBGrid1, m_pages);
    m_pages->addTab(DBGrid1, QStringLiteral("盘点表"));
    m_unknownGrid = new TRovoDBGrid(m_pages);
    m_unknownGrid->setObjectName(QStringLiteral("DBGrid2"));
    m_pages->addTab(m_unknownGrid, QStringLiteral("未识别条码"));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary1"));
    m_summary->setContentsMargins(8, 4, 8, 4);
    AddBelowGrid(m_summary);

    DataSource1->SetDataSet(m_data->DataSet());
    m_unknownGrid->SetDataSet(m_data->UnknownBarcodes()->DataSet());
    DBGrid1->SetTag(StocktakeLayoutId);
    DBGrid1->SetLayoutId(StocktakeLayoutId);

    // From the top: 重置, a separator, 打印, 打印设计..., a separator, then the grid's own items.
    QMenu *menu = DBGrid1->PopupMenuQz();
    // Judging by the order given above, each new item lands above the ones added before it, so the
    // items are added bottom-up and 重置, added last, ends up at the top.
    AddMenuItem(menu, QStringLiteral("-"), true);
    AddMenuItem(menu, QStringLiteral("打印设计..."), true, [this](const QVariant &) { DesignClick(); });
    AddMenuItem(menu, QStringLiteral("打印"), true, [this](const QVariant &) { PrintClick(); });
    AddMenuItem(menu, QStringLiteral("-"), true);
    // 重置 makes the same LoadAssets call the constructor ends with.
    AddMenuItem(menu, QStringLiteral("重置"), true, [this](const QVariant &) { m_data->LoadAssets(); });

    // The summary label is only written when the data reports CountsChanged; nothing here sets it
    // directly.
    connect(m_data.get(), &TCollectedData::CountsChanged, this, [this] { ShowSummary(); });
    connect(m_readButton, &QPushButton::clicked, this, [this] { RunAction([this] { Button1Click(); }); });
    connect(m_applyButton, &QPushButton::clicked, this, [this] { RunAction([this] { Button2Click(); }); });
    connect(m_popupButton, &QPushButton::clicked, this, [this] { RunAction([this] { Button3Click(); }); });
    connect(m_differencesBox, &QCheckBox::clicked, this, [this] { RunAction([this] { CheckBox1Click(); }); });
    // The first load comes after the connections, so a CountsChanged it emits already reaches
    // ShowSummary.
    RunAction([this] { m_data->LoadAssets(); });
}

TRegulaterFrm::~TRegulaterFrm()
{
    // the tables go before the grids
    DataSource1->SetDataSet(nullptr);
    // The unknown-barcode grid was bound with its own SetDataSet rather than through DataSource1,
    // so it is unbound through its own data source.
    m_unknownGrid->DataSource()->SetDataSet(nullptr);
}

void TRegulaterFrm::Button1Click()
{
    const QString file = Interaction().OpenFileName(QStringLiteral("打开"), QString(),
                                                    QStringLiteral("文件文件(*.txt)|*.txt|所有文件|*.*"));
    // An empty name, as when the dialog is cancelled, returns without reading anything.
    if (file.isEmpty())
        return;
    m_data->ReadCollectorFile(file);
}

void TRegulaterFrm::Button2Click()
{
    // If the confirmation is declined, no counts are written.
    if (ConfirmAction(QStringLiteral("更新当前列表资产的盘点数量")))
        m_data->ApplyCounts();
}

void TRegulaterFrm::Button3Click()
{
    PopupGridMenu(m_popupButton);
}

void TRegulaterFrm::CheckBox1Click()
{
    // The state passed is the box's state after the click.
    m_data->ShowDifferencesOnly(m_differencesBox->isChecked());
}

void TRegulaterFrm::PrintClick()
{
    // A new report is built on each call, with the same "d" name and template id as DesignClick,
    // so a layout edited there is the one previewed here.
    TRovoRep rep;
    rep.AddDataSet(QStringLiteral("d"), m_data->DataSet());
    rep.Preview(StocktakeTemplateId);
}

void TRegulaterFrm::DesignClick()
{
    TRovoRep rep;
    rep.AddDataSet(QStringLiteral("d"), m_data->DataSet());
    rep.Design(StocktakeTemplateId);
}

void TRegulaterFrm::ShowSummary()
{
    m_summary->setText(TCollectedData::SummaryText(m_data->Summary()));
}
