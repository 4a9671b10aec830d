#include "assets_sum_frm.h"
#include "ui_assets_sum_frm.h"

#include "data/dataset_model.h"
#include "data/money.h"
#include "forms/popup_menu.h"
#include "grid/rovo_db_grid.h"
#include "reports/asset_sumset.h"
#include "reports/rep.h"
#include "reports/report_data.h"
#include "reports/report_dialogs.h"
#include "support/action.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Neighbouring slices in clearly different colours, however many there are: hues a golden angle apart, every
// other one a shade darker.
QColor SliceColour(qsizetype index)
{
    const double hue = std::fmod(0.58 + double(index) * 0.618033988749895, 1.0);
    return QColor::fromHsvF(float(hue), 0.55f, index % 2 == 0 ? 0.90f : 0.72f);
}

} // namespace

TAssetsSumFrm::TAssetsSumFrm(QWidget *parent)
    : TTblFrm(parent), panel(std::make_unique<Ui::AssetsSumPanel>()),
      m_sumSet(std::make_unique<TCustomAssetSumset>())
{
    setObjectName(QStringLiteral("AssetsSumFrm"));
    setWindowTitle(QStringLiteral("资产构成分析"));
    LblTitle1->setText(QStringLiteral("请选择统计项目:"));

    // The choice of grouping above the table.
    auto *top = new QWidget(this);
    panel->setupUi(top);
    m_sumKind = panel->cmbSumKind1;
    m_chartBox = panel->CheckBox1;
    m_popupButton = panel->Button1;
    AddTopPanel(top);

    // The pie of net values beside the table: slices in row order each in a colour of its own, labels
    // outside the pie for the larger slices, and under it a legend naming every slice with its value, which
    // wraps and scrolls however many slices there are.
    m_series = new QPieSeries();
    m_series->setPieSize(0.42); // room around the pie for the labels
    m_chart = new QChart();
    m_chart->addSeries(m_series);
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chartPanel = new QWidget(this);
    m_chartPanel->setObjectName(QStringLiteral("ChartPanel1"));
    auto *chartLayout = new QVBoxLayout(m_chartPanel);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    m_chartView = new QChartView(m_chart, m_chartPanel);
    m_chartView->setObjectName(QStringLiteral("Chart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setRubberBand(QChartView::NoRubberBand);
    m_legend = new QListWidget(m_chartPanel);
    m_legend->setObjectName(QStringLiteral("Legend1"));
    m_legend->setFlow(QListView::LeftToRight);
    m_legend->setWrapping(true);
    m_legend->setResizeMode(QListView::Adjust);
    m_legend->setSelectionMode(QAbstractItemView::NoSelection);
    m_legend->setFocusPolicy(Qt::NoFocus);
    chartLayout->addWidget(m_chartView, 3);
    chartLayout->addWidget(m_legend, 1);
    AddBesideGrid(m_chartPanel);

    m_sumKind->addItems(TCustomAssetSumset::SumKindNames());
    m_chartBox->setChecked(true);
    DataSource1->SetDataSet(m_sumSet->DataSet());
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->SetLayoutId(4);
    DBGrid1->SetFooterVisible(true);
    for (const TField *field :
         {m_sumSet->AmountFld(), m_sumSet->OriginValueFld(), m_sumSet->EndValueFld(), m_sumSet->NetValueFld(),
          m_sumSet->OriginValuePercentFld(), m_sumSet->NetValuePercentFld()})
        DBGrid1->SetSumFooter(field->FieldName());
    AddMenuItem(DBGrid1->PopupMenuQz(), QStringLiteral("-"), true);
    AddMenuItem(DBGrid1->PopupMenuQz(), QStringLiteral("打印..."), true,
                [this](const QVariant &) { PrintClick(); });

    connect(m_popupButton, &QPushButton::clicked, this,
            [this] { RunAction([this] { PopupGridMenu(m_popupButton); }); });
    connect(m_chartBox, &QCheckBox::clicked, this, [this] { RunAction([this] { CheckBox1Click(); }); });
    m_sumKind->setCurrentIndex(0);
    RunAction([this] { cmbSumKind1Change(); });
    connect(m_sumKind, &QComboBox::currentIndexChanged, this,
            [this] { RunAction([this] { cmbSumKind1Change(); }); });
}

TAssetsSumFrm::~TAssetsSumFrm()
{
    DataSource1->SetDataSet(nullptr); // the table goes before the grid
}

void TAssetsSumFrm::cmbSumKind1Change()
{
    m_sumSet->Calculate(m_sumKind->currentIndex());
    FillChart();
}

void TAssetsSumFrm::FillChart()
{
    m_legend->clear();
    for (const TSlice &slice : FillPie(*m_series)) {
        QPixmap swatch(12, 12);
        swatch.fill(slice.Colour);
        m_legend->addItem(new QListWidgetItem(QIcon(swatch), slice.Text));
    }
    m_chart->setTitle(m_sumKind->currentText());
}

QList<TAssetsSumFrm::TSlice> TAssetsSumFrm::FillPie(QPieSeries &series) const
{
    series.clear();
    TDataSet *rows = m_sumSet->DataSet();
    QList<double> values;
    QStringList names;
    for (int row = 0; row < rows->RecordCount(); ++row) {
        names.append(rows->RowValue(row, m_sumSet->ItemNameFld()->Index()).toString());
        values.append(rows->RowValue(row, m_sumSet->NetValueFld()->Index()).toDouble());
    }
    const QList<bool> labelled = LabelledSlices(values);
    QList<TSlice> slices;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const TSlice shown{QStringLiteral("%1 %2").arg(names.at(i), FormatMoney(values.at(i))),
                           SliceColour(i)};
        // a slice cannot be less than nothing: a net value below 0 is named in the legend and draws nothing
        QPieSlice *slice = series.append(shown.Text, std::max(values.at(i), 0.0));
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelVisible(labelled.at(i));
        slice->setBrush(shown.Colour);
        slice->setBorderColor(Qt::white);
        slices.append(shown);
    }
    return slices;
}

QByteArray TAssetsSumFrm::ChartPicture() const
{
    // A chart of its own at a printable size: the one on screen keeps the size of its panel, or none while
    // it is hidden. The larger slices carry their labels; the table above it names every group.
    QGraphicsScene scene;
    auto *chart = new QChart();
    auto *series = new QPieSeries();
    series->setPieSize(0.6);
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    chart->setTitleFont(titleFont);
    chart->setTitle(m_sumKind->currentText());
    FillPie(*series);
    scene.addItem(chart);                       // the scene owns the chart
    chart->setGeometry(QRectF(0, 0, 560, 350)); // drawn at nearly three times this: text a clerk can read

    QImage image(QSize(1600, 1000), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(image.rect()), chart->geometry());
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void TAssetsSumFrm::CheckBox1Click()
{
    m_chartPanel->setVisible(m_chartBox->isChecked());
}

void TAssetsSumFrm::PrintClick()
{
    TProjRep rep;
    rep.AddDataSets({m_sumSet->DataSet()});
    rep.AddDataSource(QStringLiteral("chart"),
                      std::make_unique<TListDataSource>(QStringList{QStringLiteral("Picture")},
                                                        std::vector<QVariantList>{{ChartPicture()}}));
    ShowReportDialog(&rep, 7);
}
