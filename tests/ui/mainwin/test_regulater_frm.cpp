// The stocktaking window: its controls and grid menu, a collector file read through "读入...", the summary
// line and the page of unknown barcodes, the difference filter, "更新" confirmed or cancelled, a bad count
// shown with its line, "重置", and printing through the stocktaking template.
#include "assets/asset_set.h"
#include "assets/collected_data.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "grid/rovo_db_grid.h"
#include "mainwin/regulater_frm.h"
#include "reports/rep.h"
#include "window_session.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every test loads these three assets, so the grid starts with three uncounted rows. Their codes
// are A1, A2 and A3, their quantities are 1, 2 and 3, and none is reduced, which is why the
// summary starts at "未盘 3 项".
const QString Fixture = u"insert into assets(Id, Code, Kind, Name, Qty, Reduced) values "
                        "(1, 'A1', '1', 'a', 1, 0), (2, 'A2', '2', 'b', 2, 0), (3, 'A3', '3', 'c', 3, 0)"_s;

// Returns the full path in the temporary directory, or an empty string when the file cannot be
// opened or fewer bytes are written than given.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Comparing the count from write() with content.size() catches a short write as well as the -1
    // of a failed one.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// "code=counted/difference" of the rows the grid shows.
QString GridRows(const TRovoDBGrid &grid)
{
    QStringList rows;
    const QAbstractItemModel *model = grid.model();
    // Only visible columns are joined, cells by '|' and rows by a space, so an empty cell leaves
    // an empty field: an uncounted A1 reads "A1|1||".
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            if (!grid.isColumnHidden(column))
                cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(u'|'));
    }
    return rows.join(u' ');
}

// Report windows that note what they were asked to show: the runner's class, template and bound names.
class TNotedReportWindows : public TReportWindows
{
public:
    // The object registers itself while it lives and clears the registration on destruction, so it
    // only catches report windows opened within its scope.
    TNotedReportWindows() { SetReportWindows(this); }
    ~TNotedReportWindows() override { SetReportWindows(nullptr); }
    QStringList Calls;
    // Calls keeps the order in which the form asked, so one preview followed by one design gives
    // two entries in that order.
    void ShowPreview(TRep &rep) override { Calls << Call(u"preview"_s, rep); }
    void ShowDesigner(TRep &rep) override { Calls << Call(u"design"_s, rep); }

private:
    // Formats the kind of call, the runner's class name, its template id and the names of its data
    // sources joined by commas, e.g. "preview TRovoRep 5 d" for a single source named d.
    static QString Call(const QString &what, const TRep &rep)
    {
        QStringList names;
        for (const auto &source : rep.DataSources())
            names.append(source.first);
        // The two-argument arg fills %1 and %2 together, and the chained calls then fill %3 and
        // %4.
        return u"%1 %2 %3 %4"_s.arg(what, QLatin1String(rep.metaObject()->className()))
            .arg(rep.TemplateId())
            .arg(names.join(u','));
    }
};

// Each row is "Id Qty" in Id order, e.g. "1 4" once A1's count of 4 has been applied.
QStringList Quantities()
{
    return TTestDatabase::Rows(u"select Id, Qty from assets order by Id"_s);
}

} // namespace

class TestRegulaterFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void builtAsTheWindowSays();
    void readCountsAndApply_data();
    void readCountsAndApply();
    void badCountShowsItsLine();
    void resetTakesTheListAsItIsNow();
    void printsTheStocktakingTemplate();
};

void TestRegulaterFrm::builtAsTheWindowSays()
{
    TWindowSession session;
    QVERIFY(session.db.Exec(Fixture));
    TAssetsSet assets;
    assets.OpenList(0);
    // The form is built from the already opened asset list and takes its rows from it.
    TRegulaterFrm frm(assets);
    QCOMPARE(frm.windowTitle(), QString());
    QCOMPARE(Child<QLabel>(frm, "LblTitle1")->text(), u"固定资产盘点"_s);
    QCOMPARE(Child<QPushButton>(frm, "Button1")->text(), u"读入..."_s);
    QCOMPARE(Child<QPushButton>(frm, "Button2")->text(), u"更新"_s);
    QCOMPARE(Child<QPushButton>(frm, "Button3")->text(), u"功能 ▼"_s);
    QCOMPARE(Child<QCheckBox>(frm, "CheckBox1")->text(), u"只显示有差量的记录"_s);
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    QCOMPARE(grid->LayoutId(), 5);
    QCOMPARE(grid->Tag(), 5);
    QCOMPARE(MenuTexts(grid->PopupMenuQz(), 6),
             (QStringList{u"重置"_s, u"-"_s, u"打印"_s, u"打印设计..."_s, u"-"_s, u"排序"_s}));
    auto *pages = Child<QTabWidget>(frm, "PageControl1");
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(1), u"未识别条码"_s);
    // Before any file is read, the counted and difference fields of each row are empty.
    QCOMPARE(GridRows(*grid), u"A1|1|| A2|2|| A3|3||"_s);
    QCOMPARE(Child<QLabel>(frm, "lblSummary1")->text(),
             u"已盘 0 项 / 未盘 3 项 / 盘盈 0 / 盘亏 0 / 未识别条码 0 个"_s);
    // the unknown barcodes have the grid's standard menu: sort, columns, export
    QVERIFY(MenuTexts(frm.UnknownGrid()->PopupMenuQz(), 7).contains(u"导出到Excel文档"_s));
}

void TestRegulaterFrm::readCountsAndApply_data()
{
    QTest::addColumn<TMsgButton>("answer");
    QTest::addColumn<QStringList>("quantities");
    // Confirmed: A1's quantity takes its counted value 4, and A2 keeps 2 because its count equals
    // its quantity. Cancelled: all three quantities stay as loaded.
    QTest::newRow("confirmed") << TMsgButton::Ok << QStringList{u"1 4"_s, u"2 2"_s, u"3 3"_s};
    QTest::newRow("cancelled") << TMsgButton::Cancel << QStringList{u"1 1"_s, u"2 2"_s, u"3 3"_s};
}

void TestRegulaterFrm::readCountsAndApply()
{
    QFETCH(TMsgButton, answer);
    QFETCH(QStringList, quantities);
    TWindowSession session;
    QVERIFY(session.db.Exec(Fixture));
    QTemporaryDir dir;
    // UTF-8 with a byte-order mark, as newer collectors write
    const QString file =
        WriteFile(dir, u"counts.txt"_s, "\xEF\xBB\xBF"_ba + u"A1,4\r\nA2,2\r\n未知,3\r\n"_s.toUtf8());
    TAssetsSet assets;
    assets.OpenList(0);
    TRegulaterFrm frm(assets);
    // The answer must be queued before the click, because the scripted file dialog takes it when
    // "读入..." asks for a file.
    session.scripted->FileAnswers.enqueue(file);
    Child<QPushButton>(frm, "Button1")->click();
    QCOMPARE(session.scripted->FileFilters, QStringList{u"文件文件(*.txt)|*.txt|所有文件|*.*"_s});
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    // Trace: A1 has quantity 1 and counted 4, so its difference is 3. A2 has counted 2 against 2,
    // so 0. A3 is absent from the file and stays empty. "未知" matches no code and goes to the
    // second page.
    QCOMPARE(GridRows(*grid), u"A1|1|4|3 A2|2|2|0 A3|3||"_s);
    // Two assets are counted and one is not. A1's positive difference makes one 盘盈, no difference
    // is negative, and one barcode is unknown.
    QCOMPARE(Child<QLabel>(frm, "lblSummary1")->text(),
             u"已盘 2 项 / 未盘 1 项 / 盘盈 1 / 盘亏 0 / 未识别条码 1 个"_s);
    // The unknown row carries the code, the count twice and, last, the path of the file it came
    // from.
    QCOMPARE(GridRows(*frm.UnknownGrid()), u"未知|3|3|"_s + file);

    // Ticking hides A2, whose difference is 0, and A3, which has no count, leaving only A1.
    Child<QCheckBox>(frm, "CheckBox1")->click();
    QCOMPARE(GridRows(*grid), u"A1|1|4|3"_s);

    session.scripted->MessageAnswers.enqueue(answer);
    // "更新" asks once and takes the queued answer; only the confirmed answer writes counted values
    // into Qty.
    Child<QPushButton>(frm, "Button2")->click();
    QCOMPARE(session.scripted->Messages.size(), 1); // the question, and no error after it
    QCOMPARE(Quantities(), quantities);
}

void TestRegulaterFrm::badCountShowsItsLine()
{
    TWindowSession session;
    QVERIFY(session.db.Exec(Fixture));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(0);
    TRegulaterFrm frm(assets);
    // The second line has a third comma-separated field, so its count text becomes "2,3".
    session.scripted->FileAnswers.enqueue(WriteFile(dir, u"c.txt"_s, "A1,2\r\nA2,2,3\r\nA3,1\r\n"_ba));
    Child<QPushButton>(frm, "Button1")->click();
    // Lines are numbered from 1, and the message quotes the whole line and then the text after the
    // first comma.
    QCOMPARE(session.scripted->MessageTexts(), QStringList{u"第 2 行 \"A2,2,3\": \"2,3\" 不是有效的整数."_s});
    QCOMPARE(session.scripted->Messages.at(0).Kind, TMsgKind::Error);
    // the line before stays counted
    QCOMPARE(GridRows(*Child<TRovoDBGrid>(frm, "DBGrid1")), u"A1|1|2|1 A2|2|| A3|3||"_s);
    // A3, which comes after the bad line, is not read either, so two items remain uncounted.
    QCOMPARE(Child<QLabel>(frm, "lblSummary1")->text(),
             u"已盘 1 项 / 未盘 2 项 / 盘盈 1 / 盘亏 0 / 未识别条码 0 个"_s);
}

void TestRegulaterFrm::resetTakesTheListAsItIsNow()
{
    TWindowSession session;
    QVERIFY(session.db.Exec(Fixture));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(0);
    TRegulaterFrm frm(assets);
    session.scripted->FileAnswers.enqueue(WriteFile(dir, u"c.txt"_s, "A1,2\r\n"_ba));
    Child<QPushButton>(frm, "Button1")->click();
    // The asset is located by Id and deleted from the list's own dataset, not from the stocktaking
    // form.
    QVERIFY(assets.DataSet()->Locate(u"Id"_s, {2}));
    assets.DataSet()->Delete(); // A2 leaves the main window's list
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    // "重置" rebuilds the rows from the list's current content: A2 disappears and A1's count is
    // cleared.
    Trigger(grid->PopupMenuQz(), u"重置"_s);
    QCOMPARE(GridRows(*grid), u"A1|1|| A3|3||"_s);
    QCOMPARE(Child<QLabel>(frm, "lblSummary1")->text(),
             u"已盘 0 项 / 未盘 2 项 / 盘盈 0 / 盘亏 0 / 未识别条码 0 个"_s);
}

void TestRegulaterFrm::printsTheStocktakingTemplate()
{
    TWindowSession session;
    QVERIFY(session.db.Exec(Fixture));
    TAssetsSet assets;
    assets.OpenList(0);
    TRegulaterFrm frm(assets);
    // Built after the form and before the menu is used, so both print actions reach this recorder.
    TNotedReportWindows windows;
    auto *menu = Child<TRovoDBGrid>(frm, "DBGrid1")->PopupMenuQz();
    Trigger(menu, u"打印"_s);
    Trigger(menu, u"打印设计..."_s);
    // Preview and design both receive a TRovoRep with template 5 and one data source named d.
    QCOMPARE(windows.Calls, (QStringList{u"preview TRovoRep 5 d"_s, u"design TRovoRep 5 d"_s}));
    QCOMPARE(session.scripted->MessageTexts(), QStringList());
}

QTEST_MAIN(TestRegulaterFrm)
#include "test_regulater_frm.moc"
