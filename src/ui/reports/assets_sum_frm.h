#pragma once
// The composition analysis window "资产构成分析": per value of the chosen field the assets in service,
// their values and shares, as a table with a totals footer and as a pie chart of net values.

#include "forms/tbl_frm.h"

#include <QColor>

#include <memory>

namespace Ui {
class AssetsSumPanel;
}
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TCustomAssetSumset;

class QChart;
class QChartView;
class QPieSeries;

class TAssetsSumFrm : public TTblFrm
{
    Q_OBJECT
public:
    explicit TAssetsSumFrm(QWidget *parent = nullptr);
    ~TAssetsSumFrm() override;

    TCustomAssetSumset *SumSet() const { return m_sumSet.get(); }
    QPieSeries *PieSeries() const { return m_series; }
    QChart *Chart() const { return m_chart; }
    // The names and values of every slice, in row order.
    QListWidget *Legend() const { return m_legend; }

    // A new grouping: the table computed anew and the pie drawn from its rows.
    void cmbSumKind1Change();
    // "图表式": the chart shown or hidden.
    void CheckBox1Click();
    // "打印...": the templates of the composition over the table as "d0" and a picture of the pie as the
    // field Picture of "chart".
    void PrintClick();
    // The pie of the current rows as PNG bytes, at a size for printing.
    QByteArray ChartPicture() const;

private:
    struct TSlice
    {
        QString Text;
        QColor Colour;
    };
    void FillChart();
    // The slices of the current rows, in row order; what each is called and its colour.
    QList<TSlice> FillPie(QPieSeries &series) const;

    std::unique_ptr<Ui::AssetsSumPanel> panel;
    std::unique_ptr<TCustomAssetSumset> m_sumSet;
    QComboBox *m_sumKind;
    QCheckBox *m_chartBox;
    QPushButton *m_popupButton;
    QWidget *m_chartPanel;
    QChartView *m_chartView;
    QListWidget *m_legend;
    QChart *m_chart;
    QPieSeries *m_series;
};
