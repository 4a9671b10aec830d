// The composition window: the table and the pie follow the chosen grouping, "图表式" shows and hides the
// pie, many groups leave labels only on the larger slices, and "打印..." offers the composition templates.
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "grid/grid_footer_bar.h"
#include "grid/rovo_db_grid.h"
#include "reports/asset_sumset.h"
#include "reports/assets_sum_frm.h"
#include "reports/rep.h"
#include "reports/report_data.h"
#include "reports/reporter_frm.h"
#include "window_session.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// " (legend)" marks each slice whose label is hidden, so one comparison checks both the label text
// and whether it is shown.
QStringList SliceLabels(const TAssetsSumFrm &frm)
{
    QStringList labels;
    for (const QPieSlice *slice : frm.PieSeries()->slices())
        labels.append(slice->label() + (slice->isLabelVisible() ? QString() : u" (legend)"_s));
    return labels;
}

} // namespace

// Each test builds its own session and window, so no data carries from one test to the next.
class TestAssetsSumFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableAndPieFollowTheGrouping();
    void manyGroupsLabelTheLargerSlices();
    void chartShowsAndHides();
    void printOffersTheCompositionTemplates();
};

void TestAssetsSumFrm::tableAndPieFollowTheGrouping()
{
    TWindowSession session;
    // Asset 4 is reduced (Reduced 1), and the expected sums leave it out: printers total 2,000.00,
    // not 2,900.00.
    QVERIFY(session.db.Exec(
        u"insert into assets(Id, Code, Kind, Name, UseDept, OriginValue, EndValue, MethodId, Reduced) values "
        u"(1, 'A', '0301电脑', '电脑', '财务部', 6000, 300, 0, 0), "
        "(2, 'B', '0301电脑', '电脑', '技术部', 4000, 200, 0, 0), "
        "(3, 'C', '0302打印机', '打印机', '财务部', 2000, 0, 0, 0), "
        "(4, 'D', '0302打印机', '旧打印机', '财务部', 900, 0, 0, 1)"_s));
    TAssetsSumFrm frm;
    QCOMPARE(frm.windowTitle(), u"资产构成分析"_s);
    QCOMPARE(Child<QLabel>(frm, "LblTitle1")->text(), u"请选择统计项目:"_s);
    auto *kinds = Child<QComboBox>(frm, "cmbSumKind1");
    // Seven groupings, the last one at index 6.
    QCOMPARE(kinds->count(), 7);
    QCOMPARE(kinds->itemText(6), u"保管人"_s);
    QVERIFY(Child<QCheckBox>(frm, "CheckBox1")->isChecked());
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    QCOMPARE(grid->LayoutId(), 4);
    // The grid's popup menu starts with the print entry and then a separator.
    const QList<QAction *> menu = grid->PopupMenuQz()->actions();
    QCOMPARE(menu.at(0)->text(), u"打印..."_s);
    QVERIFY(menu.at(1)->isSeparator());

    // first by name: the list runs by class, so 电脑 comes before 打印机
    QCOMPARE(frm.Chart()->title(), u"资产名称"_s);
    // Grouped by name, computers total 6000 + 4000 = 10,000.00 and printers total 2,000.00.
    QCOMPARE(SliceLabels(frm), (QStringList{u"电脑 10,000.00"_s, u"打印机 2,000.00"_s}));
    QCOMPARE(frm.PieSeries()->slices().at(0)->value(), 10000.0);
    // Looks up the grid column that shows the field, by the field's name, and returns that
    // column's footer text.
    const auto footer = [&](const TField *field) {
        return grid->Footer()->Text(grid->DataSource()->ColumnOf(field->FieldName()));
    };
    // Three unreduced assets. The original value totals 6000 + 4000 + 2000 = 12,000.00 and the end
    // value totals 300 + 200 + 0 = 500.00.
    QCOMPARE(footer(frm.SumSet()->AmountFld()), u"3"_s);
    QCOMPARE(footer(frm.SumSet()->OriginValueFld()), u"12,000.00"_s);
    QCOMPARE(footer(frm.SumSet()->EndValueFld()), u"500.00"_s);

    // Index 3 groups by using department.
    kinds->setCurrentIndex(3);
    QCOMPARE(frm.Chart()->title(), u"使用部门"_s);
    // 财务部 adds 6000 + 2000 = 8,000.00 and 技术部 has 4,000.00; the reduced asset is again left out.
    QCOMPARE(SliceLabels(frm), (QStringList{u"财务部 8,000.00"_s, u"技术部 4,000.00"_s}));
    QCOMPARE(frm.SumSet()->DataSet()->RecordCount(), 2);
    // The percentage column's footer sums to 100.00.
    QCOMPARE(footer(frm.SumSet()->NetValuePercentFld()), u"100.00"_s);
    QVERIFY(session.scripted->Messages.isEmpty());
}

void TestAssetsSumFrm::manyGroupsLabelTheLargerSlices()
{
    TWindowSession session;
    QStringList rows;
    // Department i has an original value of 1000 × (41 − i), from 40,000 down to 1,000. The
    // zero-padded names (部门01 to 部门40) follow the same order.
    for (int i = 1; i <= 40; ++i)
        rows.append(
            u"(%1, 'A%1', '部门%2', %3, 0, 0)"_s.arg(i).arg(i, 2, 10, QLatin1Char('0')).arg(1000 * (41 - i)));
    QVERIFY(
        session.db.Exec(u"insert into assets(Id, Code, UseDept, OriginValue, MethodId, Reduced) values "_s +
                        rows.join(u", "_s)));
    TAssetsSumFrm frm;
    Child<QComboBox>(frm, "cmbSumKind1")->setCurrentIndex(3);
    const QList<QPieSlice *> slices = frm.PieSeries()->slices();
    // One slice per department, with no merging of small groups.
    QCOMPARE(slices.size(), 40);
    int labelled = 0;
    for (QPieSlice *slice : slices) {
        labelled += slice->isLabelVisible() ? 1 : 0;
        QCOMPARE(slice->labelPosition(), QPieSlice::LabelOutside);
    }
    QCOMPARE(labelled, 10); // every other one of the twenty largest: no two labels side by side
    // The largest slice keeps its label and the smallest does not.
    QVERIFY(slices.first()->isLabelVisible());
    QVERIFY(!slices.last()->isLabelVisible());
    // The legend names all 40 groups, the unlabelled slices included; the last one is 部门40 at
    // 1,000.00.
    QCOMPARE(frm.Legend()->count(), 40);
    QCOMPARE(frm.Legend()->item(39)->text(), u"部门40 1,000.00"_s);
}

void TestAssetsSumFrm::chartShowsAndHides()
{
    TWindowSession session;
    TAssetsSumFrm frm;
    frm.show();
    auto *panel = Child<QWidget>(frm, "ChartPanel1");
    QVERIFY(panel->isVisible());
    // No assets were inserted, so the set is empty and the pie has no slices, yet the panel is
    // shown.
    QVERIFY(frm.SumSet()->DataSet()->IsEmpty());
    QVERIFY(frm.PieSeries()->slices().isEmpty());
    auto *box = Child<QCheckBox>(frm, "CheckBox1");
    // Each click on the box toggles the chart panel's visibility.
    box->click();
    QVERIFY(!panel->isVisible());
    box->click();
    QVERIFY(panel->isVisible());
}

void TestAssetsSumFrm::printOffersTheCompositionTemplates()
{
    TWindowSession session;
    QVERIFY(session.db.Exec(u"insert into assets(Id, Code, Name, OriginValue, MethodId, Reduced) values "
                            u"(1, 'A', '电脑', 6000, 0, 0), (2, 'B', '打印机', 2000, 0, 0)"_s));
    TAssetsSumFrm frm; // the chart panel never shown: the printed pie has a size of its own
    int group = 0;
    QStringList names;
    QImage pie;
    // The chooser's script records its group id and the names of its data sources, and decodes the
    // chart source's Picture field in row 0.
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        auto *reporter = qobject_cast<TReporterFrm *>(dialog);
        if (!reporter)
            return ScriptFailure(u"the template chooser"_s, DescribeDialog(dialog));
        group = reporter->GroupId();
        for (const auto &source : reporter->Reper()->DataSources())
            names.append(source.first);
        if (const TReportDataSource *chart = reporter->Reper()->DataSource(u"chart"_s))
            pie = QImage::fromData(chart->Value(0, chart->FieldIndex(u"Picture"_s)).toByteArray());
        // Returning 0, which is QDialog::Rejected, closes the chooser without choosing a template.
        return 0;
    });
    // The first popup action is "打印...", as the menu check in the first test shows.
    Child<TRovoDBGrid>(frm, "DBGrid1")->PopupMenuQz()->actions().at(0)->trigger();
    QCOMPARE(group, 7);
    // Two sources, the table as "d0" and the pie as "chart".
    QCOMPARE(names, (QStringList{u"d0"_s, u"chart"_s}));
    // The printed pie is 1600×1000 even though the panel was never shown.
    QCOMPARE(pie.size(), QSize(1600, 1000));
    // the pie is drawn, not a blank picture: below its centre lies the larger slice
    QVERIFY(pie.pixelColor(800, 700) != QColor(Qt::white));
}

QTEST_MAIN(TestAssetsSumFrm)
#include "test_assets_sum_frm.moc"
