// The depreciation window as a clerk uses it: it opens on the current month, "打开" fills the chosen table
// with its count and sums, a year that is not a number leaves the table as it was, and "打印" offers the
// templates of the frame's group over its table.
#include "data/client_dataset.h"
#include "depreciation/depre_fra.h"
#include "depreciation/depreciation_frm.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "grid/grid_footer_bar.h"
#include "grid/grid_header.h"
#include "grid/qz_db_grid.h"
#include "reports/rep.h"
#include "reports/reporter_frm.h"
#include "window_session.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Five assets in service, three of them depreciated from January 2004, one reduced.
void InsertAssets(const TTestDatabase &db)
{
    // The helper is void so that QVERIFY can be used in it. A failed insert returns from the
    // helper only, and the calling test goes on with a failure recorded. Asset 4 is marked Reduced
    // and asset 5 has MethodId 0. Every "共 3 条" check below therefore counts only assets 1 to 3.
    QVERIFY(db.Exec(
        u"insert into assets(Id, Code, Kind, Name, UseDept, AccountDate, OriginValue, EndValue, UseYears, "
        u"MethodId, Reduced) values "
        "(1, 'L', '0301电脑', '直线', '财务部', '2004-01-15 00:00:00', 12000, 0, 5, 1, 0), "
        "(2, 'S', '0302打印机', '年数', '人事部', '2004-01-15 00:00:00', 15000, 0, 5, 2, 0), "
        "(3, 'D', '0301电脑', '双倍', '财务', '2004-01-15 00:00:00', 10000, 400, 5, 3, 0), "
        "(4, 'R', '0301电脑', '已减少', '财务部', '2004-01-15 00:00:00', 9000, 0, 5, 1, 1), "
        "(5, 'N', '0301电脑', '不折旧', '财务部', '2004-01-15 00:00:00', 9000, 0, 5, 0, 0)"_s));
}

// Reads the count label a frame fills after "打开", in the form "共 N 条".
QString StatusText(const TDepreFra *frame)
{
    return Child<QLabel>(frame, "StatusText1")->text();
}

// The footer cell under a field's column.
QString FooterText(TqzDBGrid *grid, const QString &field)
{
    // Footer cells are indexed by column, so the field name is first turned into its column
    // through the grid's data source.
    return grid->Footer()->Text(grid->DataSource()->ColumnOf(field));
}

} // namespace

// Each slot builds its own TWindowSession. The assets a slot inserts and the frames it opens
// therefore do not carry over to the next slot.
class TestDepreciationFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheCurrentMonth();
    void openFillsTheTable();
    void numberThatIsNoneKeepsTheTable_data();
    void numberThatIsNoneKeepsTheTable();
    void farYearsGiveATable_data();
    void farYearsGiveATable();
    void printOffersTheFramesGroup_data();
    void printOffersTheFramesGroup();
};

// Checks the state before any "打开": the mode choice, which frame is shown first, the default year
// and month, empty tables, and the grid layouts.
void TestDepreciationFrm::opensOnTheCurrentMonth()
{
    TWindowSession session;
    TDepreciationFrm frm;
    QCOMPARE(frm.windowTitle(), QString());
    QCOMPARE(Child<QLabel>(frm, "LblTitle1")->text(), u"固定资产折旧表"_s);
    auto *kinds = Child<QComboBox>(frm, "ComboBox1");
    QCOMPARE(kinds->count(), 2);
    QCOMPARE(kinds->itemText(0), u"按月计提"_s);
    QCOMPARE(kinds->itemText(1), u"年度折旧表"_s);
    auto *frames = Child<QStackedWidget>(frm, "Frames");
    QCOMPARE(frames->currentWidget(), frm.MonthFrame());

    TDepreMonthFra *month = frm.MonthFrame();
    // Both frames start on year 2008. Only the month frame has a month box, and it holds 3.
    QCOMPARE(Child<QLineEdit>(month, "Edit1")->text(), u"2008"_s);
    QCOMPARE(Child<QLineEdit>(month, "Edit2")->text(), u"3"_s);
    TDepreYearFra *year = frm.YearFrame();
    QCOMPARE(Child<QLineEdit>(year, "Edit1")->text(), u"2008"_s);
    QVERIFY(!year->findChild<QLineEdit *>(u"Edit2"_s));
    // The cast to QWidget* gives both list items one type, so the braced list can be deduced as an
    // initializer list.
    for (QWidget *frame : {static_cast<QWidget *>(month), static_cast<QWidget *>(year)}) {
        QCOMPARE(Child<QComboBox>(frame, "cmbAssetKind1")->currentText(), QString());
        QCOMPARE(Child<QComboBox>(frame, "cmbUseDept1")->currentText(), QString());
        QVERIFY(Child<QComboBox>(frame, "cmbAssetKind1")->count() > 0); // the class pick list
    }
    QVERIFY(month->Table()->DataSet()->IsEmpty());
    QVERIFY(year->Table()->DataSet()->IsEmpty());
    // The month grid uses layout 11 and the year grid layout 2. The year grid alone has a
    // two-level header.
    QCOMPARE(month->Grid()->LayoutId(), 11);
    QCOMPARE(year->Grid()->LayoutId(), 2);
    QCOMPARE(year->Grid()->Header()->Levels(), 2);
    const QList<QAction *> menu = month->Grid()->PopupMenuQz()->actions();
    QCOMPARE(menu.at(0)->text(), u"打印"_s);
    QVERIFY(menu.at(1)->isSeparator());

    // setCurrentIndex alone does not emit activated, since that signal stands for a user's pick.
    // The test emits it by hand so the form switches frames as it would on a click.
    kinds->setCurrentIndex(1);
    Q_EMIT kinds->activated(1);
    QCOMPARE(frames->currentWidget(), frm.YearFrame());
}

// February 2004 lists the three depreciated assets. The net total is their origin values,
// 12000+15000+10000=37000, less the 950.00 depreciated.
void TestDepreciationFrm::openFillsTheTable()
{
    TWindowSession session;
    InsertAssets(session.db);
    TDepreciationFrm frm;
    TDepreMonthFra *month = frm.MonthFrame();
    Child<QLineEdit>(month, "Edit1")->setText(u"2004"_s);
    Child<QLineEdit>(month, "Edit2")->setText(u"2"_s);
    Child<QPushButton>(month, "Button1")->click();
    QVERIFY2(session.scripted->Messages.isEmpty(), qPrintable(session.scripted->LastMessageText()));
    QCOMPARE(StatusText(month), u"共 3 条"_s);
    TDataSet *table = month->Table()->DataSet();
    QCOMPARE(table->RecordCount(), 3);
    QVERIFY(table->FieldByName(u"Additional"_s)->IsNull());
    QCOMPARE(FooterText(month->Grid(), u"Depreciated"_s), u"950.00"_s);
    QCOMPARE(FooterText(month->Grid(), u"NetValue"_s), u"36,050.00"_s);

    // the class and department narrow the table; the year frame keeps its own table
    Child<QComboBox>(month, "cmbUseDept1")->setEditText(u"财务"_s);
    // "财务" keeps asset 1 (财务部) and asset 3 (财务) and drops asset 2 (人事部), giving 2 rows. The
    // department pick is therefore not an exact match on 财务部.
    Child<QPushButton>(month, "Button1")->click();
    QCOMPARE(StatusText(month), u"共 2 条"_s);
    TDepreYearFra *year = frm.YearFrame();
    // Class "0302" keeps only asset 2, the one asset of kind 0302打印机.
    Child<QLineEdit>(year, "Edit1")->setText(u"2004"_s);
    Child<QComboBox>(year, "cmbAssetKind1")->setEditText(u"0302"_s);
    Child<QPushButton>(year, "Button1")->click();
    QCOMPARE(StatusText(year), u"共 1 条"_s);
    QVERIFY(year->Table()->DataSet()->FieldByName(u"DepreYear"_s)->IsNull());
    QCOMPARE(FooterText(year->Grid(), u"Depre1"_s), u"0.00"_s);
    QCOMPARE(FooterText(year->Grid(), u"Depre2"_s), u"416.67"_s);
    // The month table still holds its 2 rows after the year frame was opened. Each frame fills its
    // own data set.
    QCOMPARE(table->RecordCount(), 2);
}

// Each row empties or spoils one box and gives the message expected from the failed integer
// conversion.
void TestDepreciationFrm::numberThatIsNoneKeepsTheTable_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("emptied year") << u"Edit1"_s << QString() << u"\"\" 不是有效的整数."_s;
    QTest::newRow("emptied month") << u"Edit2"_s << QString() << u"\"\" 不是有效的整数."_s;
    QTest::newRow("pasted letters") << u"Edit1"_s << u"二〇〇八"_s << u"\"二〇〇八\" 不是有效的整数."_s;
    // 99999999999 is past 2147483647, the largest 32-bit int, so it fails to convert even though
    // it is all digits.
    QTest::newRow("beyond an integer")
        << u"Edit1"_s << u"99999999999"_s << u"\"99999999999\" 不是有效的整数."_s;
}

void TestDepreciationFrm::numberThatIsNoneKeepsTheTable()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TWindowSession session;
    InsertAssets(session.db);
    TDepreciationFrm frm;
    TDepreMonthFra *month = frm.MonthFrame();
    // Filling the table first with the defaults, 2008 and 3, gives the failed "打开" a table of 3
    // rows to leave untouched.
    Child<QPushButton>(month, "Button1")->click();
    QCOMPARE(StatusText(month), u"共 3 条"_s);

    Child<QLineEdit>(month, box)->setText(text);
    Child<QPushButton>(month, "Button1")->click();
    // Exactly one message, and neither the rows nor the count label change.
    QCOMPARE(session.scripted->MessageTexts(), QStringList{message});
    QCOMPARE(month->Table()->DataSet()->RecordCount(), 3);
    QCOMPARE(StatusText(month), u"共 3 条"_s);
}

// Each row gives a year and month that do convert, however far from 2004, together with the
// expected net total.
void TestDepreciationFrm::farYearsGiveATable_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("netTotal");
    // before any service nothing is depreciated; long after, every asset is down to its residual value
    QTest::newRow("year 0") << u"0"_s << u"3"_s << u"37,000.00"_s;
    // 400.00 is the sum of the three residual values (0 + 0 + 400).
    QTest::newRow("year 99999") << u"99999"_s << u"3"_s << u"400.00"_s;
    // 2147483647 is the largest 32-bit int, so the year still converts without a message.
    QTest::newRow("largest year") << u"2147483647"_s << u"12"_s << u"400.00"_s;
    // Month 0 is taken without a message. By 2010 the five-year lives begun in 2004 are over, so
    // the net total is again the 400 of residual values.
    QTest::newRow("month 0") << u"2010"_s << u"0"_s << u"400.00"_s;
}

void TestDepreciationFrm::farYearsGiveATable()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, netTotal);
    TWindowSession session;
    InsertAssets(session.db);
    TDepreciationFrm frm;
    TDepreMonthFra *frame = frm.MonthFrame();
    Child<QLineEdit>(frame, "Edit1")->setText(year);
    Child<QLineEdit>(frame, "Edit2")->setText(month);
    Child<QPushButton>(frame, "Button1")->click();
    // QVERIFY2 puts the last message's text into the failure report, so an unexpected refusal
    // shows why.
    QVERIFY2(session.scripted->Messages.isEmpty(), qPrintable(session.scripted->LastMessageText()));
    QCOMPARE(StatusText(frame), u"共 3 条"_s);
    QCOMPARE(FooterText(frame->Grid(), u"NetValue"_s), netTotal);
}

// The month frame prints from template group 2 and the year frame from group 10. The variables
// differ in whether m_Month is passed.
void TestDepreciationFrm::printOffersTheFramesGroup_data()
{
    QTest::addColumn<bool>("yearly");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("variables");
    QTest::newRow("monthly") << false << 2
                             << QStringList{u"m_Year=2008"_s, u"m_Month=3"_s, u"m_AssetKind=0301"_s};
    QTest::newRow("yearly") << true << 10 << QStringList{u"m_Year=2008"_s, u"m_AssetKind=0301"_s};
}

void TestDepreciationFrm::printOffersTheFramesGroup()
{
    QFETCH(bool, yearly);
    QFETCH(int, group);
    QFETCH(QStringList, variables);
    TWindowSession session;
    TDepreciationFrm frm;
    // The two frame pointers have different types. Casting one to the common base TDepreFra* gives
    // the conditional expression a single type.
    TDepreFra *frame = yearly ? static_cast<TDepreFra *>(frm.YearFrame()) : frm.MonthFrame();
    Child<QComboBox>(frame, "cmbAssetKind1")->setEditText(u"0301"_s);
    // printing before "打开" prints from the empty table
    QStringList bound;
    int shownGroup = 0;
    // The queued script runs when the next dialog opens. It records the chooser's group and its m_
    // variables, and fails unless exactly one data source is bound under the name d.
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        auto *reporter = qobject_cast<TReporterFrm *>(dialog);
        if (!reporter)
            return ScriptFailure(u"the template chooser"_s, DescribeDialog(dialog));
        shownGroup = reporter->GroupId();
        for (const auto &[name, value] : reporter->Reper()->Variables())
            if (name.startsWith(u"m_"_s))
                bound.append(name + u'=' + value);
        const auto sources = reporter->Reper()->DataSources();
        if (sources.size() != 1 || sources.first().first != u"d"_s)
            return ScriptFailure(u"the table bound as d"_s, u"other data sets"_s);
        return 0;
    });
    // Year 2008 and month 3 in the expected variables are the defaults the frames open with.
    frame->PrintClick();
    QCOMPARE(session.scripted->Dialogs.size(), 1);
    QCOMPARE(shownGroup, group);
    QCOMPARE(bound, variables);
}

QTEST_MAIN(TestDepreciationFrm)
#include "test_depreciation_frm.moc"
