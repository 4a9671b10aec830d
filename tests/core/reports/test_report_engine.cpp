// Preparing templates into pages: expressions and formats, totals over groups, pages and the report, page
// breaks with repeated headers, master and detail rows, records side by side, growing text, and templates
// that name what is not there.
#include "metafile_fixtures.h"
#include "reports/report_engine.h"
#include "reports/report_text.h"
#include "scripted_interaction.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// By default the box is 60 by 5 mm at the band's origin, with no format.
TReportObject Text(const QString &text, QRectF box = QRectF(0, 0, 60, 5), const QString &format = QString())
{
    TReportObject object;
    object.Text = text;
    object.Rect = box;
    object.Format = format;
    return object;
}

// The band's Name comes from its type, and problem messages quote that name, for example "数据区
// ReportTitle". An empty dataSet leaves the band unbound.
TReportBand Band(TBandType type, double height, QList<TReportObject> objects = {},
                 const QString &dataSet = {})
{
    TReportBand band;
    band.Type = type;
    band.Height = height;
    band.Objects = std::move(objects);
    band.DataSet = dataSet;
    band.Name = BandTypeName(type);
    return band;
}

// Every text of a page, in the order placed.
QStringList Texts(const TPreparedPage &page)
{
    // Only text items are collected; bars and pictures are left out.
    QStringList texts;
    for (const TPreparedItem &item : page.Items) {
        if (item.Kind == TPreparedKind::Text)
            texts.append(item.Text);
    }
    return texts;
}

// The pages' texts follow each other in page order.
QStringList AllTexts(const TPreparedReport &report)
{
    QStringList texts;
    for (const TPreparedPage &page : report.Pages)
        texts += Texts(page);
    return texts;
}

// Assets by department: Dept, Code, Name, Value.
TListDataSource Assets(int count)
{
    // The first count/2 rows belong to 财务部 and the rest to 研发部. Code runs from ZC24001, Value is
    // 1000.5 × row number, and Bought is 2024-01-01 plus the row index. For Assets(6): 1000.5 +
    // 2001 + 3001.5 = 6003 in the first department, and 4002 + 5002.5 + 6003 = 15007.5 in the
    // second.
    TListDataSource assets({u"Dept"_s, u"Code"_s, u"Name"_s, u"Value"_s, u"Bought"_s}, {},
                           {u"部门"_s, u"编号"_s, u"名称"_s, u"原值"_s, u"购置日期"_s});
    for (int i = 0; i < count; ++i)
        assets.AppendRow({i < count / 2 ? u"财务部"_s : u"研发部"_s, u"ZC%1"_s.arg(24001 + i),
                          u"电脑%1"_s.arg(i + 1), 1000.5 * (i + 1), QDate(2024, 1, 1).addDays(i)});
    return assets;
}

// Each data set is registered under its key. The variable callback returns false for any name not
// in the map, and the engine reports such names as missing. Now is fixed at 2026-12-12 09:30:05 so
// that [Date] and [Time] give the same text on every run.
TPreparedReport Prepare(const TReportTemplate &report,
                        const QMap<QString, const TReportDataSource *> &data = {},
                        const QMap<QString, QString> &variables = {})
{
    TReportEngine engine(report);
    for (auto it = data.begin(); it != data.end(); ++it)
        engine.AddDataSet(it.key(), it.value());
    engine.SetVariables([variables](const QString &name, QString &value) {
        if (!variables.contains(name))
            return false;
        value = variables.value(name);
        return true;
    });
    engine.SetNow(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5)));
    return engine.Prepare();
}

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void expressions_data();
    void expressions();
    void pagesBreakWithRepeatedHeaders();
    void groupsTotalTheirRows();
    void masterRowsCarryTheirDetails();
    void recordsSideBySide();
    void textGrowsAndFlowsOverPages();
    void keepTogetherMovesAGroupWhole();
    void missingThingsAreMarkedNotFatal();
    void barcodesCarryTheirCode();
    void stoppingKeepsThePagesSoFar();
    void emptyTemplateIsOneBlankPage();
    void linesBreak_data();
    void linesBreak();
    void shrinkingFitsTheBox();
    void numbersNeverWrap_data();
    void numbersNeverWrap();
    void picturesOfEveryStoredFormat_data();
    void picturesOfEveryStoredFormat();
    void deepExpressionsAreRefused_data();
    void deepExpressionsAreRefused();
};

void TestReportEngine::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("literal only") << u"固定资产清单"_s << QString() << u"固定资产清单"_s;
    QTest::newRow("variable in text") << u"单位: [u_Company]。"_s << QString() << u"单位: 澜石公司。"_s;
    // A field without a format shows 1000.5 as 1000.50.
    QTest::newRow("field as shown") << u"[d.Value]"_s << QString() << u"1000.50"_s;
    // 1000.5 × 1000 = 1000500, and ",0.00" groups the thousands: 1,000,500.00.
    QTest::newRow("field formatted") << u"[d.Value*1000]"_s << u",0.00"_s << u"1,000,500.00"_s;
    // 0.125 is exact in binary, so this tests half-away rounding itself: 0.13.
    QTest::newRow("money rounds half away") << u"[0.125+0]"_s << u"0.00"_s << u"0.13"_s;
    QTest::newRow("date field formatted") << u"[d.Bought]"_s << u"yyyy年mm月dd日"_s << u"2024年01月01日"_s;
    QTest::newRow("date variable") << u"[Date] [Time]"_s << QString() << u"2026-12-12 09:30:05"_s;
    // 2 × 3 = 6 and 4 / 2 = 2, so 1 + 6 − 2 = 5.
    QTest::newRow("arithmetic") << u"[1+2*3-(4/2)]"_s << QString() << u"5"_s;
    // a sum of amounts that comes out whole is still an amount, with its decimals
    QTest::newRow("whole sum of amounts") << u"[d.Value+d.Value-1.0]"_s << u",0.00"_s << u"2,000.00"_s;
    // On the single row Line is 1, so Line+1 is 2. The value is a count, so ",0.00" leaves it
    // without decimals.
    QTest::newRow("whole sum of counts") << u"[Line+1]"_s << u",0.00"_s << u"2"_s;
    QTest::newRow("text joined") << u"[d.Code+'-'+d.Name]"_s << QString() << u"ZC24001-电脑1"_s;
    QTest::newRow("iif") << u"[IIF(d.Value>1000,'贵','廉')]"_s << QString() << u"贵"_s;
    // Text in double quotes may hold "]". A doubled single quote inside single quotes yields one
    // quote.
    QTest::newRow("quote inside text") << u"[\"a]b\"+'it''s']"_s << QString() << u"a]bit's"_s;
    // Division by zero gives empty text, and the literal around it stays.
    QTest::newRow("division by zero is empty") << u"<[1/0]>"_s << QString() << u"<>"_s;
    QTest::newRow("unknown variable") << u"[m_Year]"_s << QString() << u"#错误: 变量 m_Year 不存在"_s;
    QTest::newRow("unknown field") << u"[d.Price]"_s << QString() << u"#错误: 字段 d.Price 不存在"_s;
    QTest::newRow("unknown data set") << u"[d9.Name]"_s << QString() << u"#错误: 数据集 d9 不存在"_s;
    QTest::newRow("text in arithmetic") << u"[d.Name*2]"_s << QString() << u"#错误: \"电脑1\" 不是数字"_s;
    QTest::newRow("unclosed bracket")
        << u"合计 [SUM(d.Value)"_s << QString() << u"#错误: \"[\" 缺少对应的 \"]\": [SUM(d.Value)"_s;
    QTest::newRow("unknown function") << u"[FOO(1)]"_s << QString() << u"#错误: [FOO(1)]: 未知的函数 FOO"_s;
}

void TestReportEngine::expressions()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    TListDataSource assets = Assets(1);
    TReportTemplate report;
    // The box is 180 mm wide, so no expected text is broken over lines.
    report.Bands.append(Band(TBandType::MasterData, 6, {Text(text, QRectF(0, 0, 180, 5), format)}, u"d"_s));
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &assets}}, {{u"u_Company"_s, u"澜石公司"_s}});
    QCOMPARE(AllTexts(prepared), QStringList{shown});
    // What cannot be worked out is listed as well as shown, and in red.
    const bool failed = shown.startsWith(u"#错误"_s);
    // A problem is listed exactly when the shown text is an error.
    QCOMPARE(!prepared.Problems.isEmpty(), failed);
    const TPreparedItem &item = prepared.Pages.front().Items.front();
    // The item's style colour differs from black exactly when the text is an error.
    QCOMPARE(prepared.Styles[size_t(item.Style)].Color != QColor(Qt::black), failed);
    // The designer's check flags only the two errors of form, the unclosed bracket and the unknown
    // function. Unknown names depend on the data given at preparation.
    QCOMPARE(CheckReportText(text).isEmpty(), !shown.contains(u"#错误: \"["_s) && !shown.contains(u"FOO"_s));
}

void TestReportEngine::pagesBreakWithRepeatedHeaders()
{
    // A5 with 10 mm margins: 190 mm of height; 10 header + 8 column header + 10 footer leave 162 mm, that is
    // 16 rows of 10 mm on the first page and on every other.
    TListDataSource assets = Assets(40);
    TReportTemplate report;
    // A5 is set both as the paper kind and as the 148 by 210 mm size.
    report.Page.Paper = TPaperSize::A5;
    report.Page.Size = QSizeF(148, 210);
    report.Bands = {
        Band(TBandType::ReportTitle, 10, {Text(u"[u_Company]资产清单"_s)}),
        Band(TBandType::PageHeader, 10, {Text(u"页眉"_s)}),
        Band(TBandType::ColumnHeader, 8, {Text(u"编号"_s)}),
        Band(TBandType::MasterData, 10, {Text(u"[Line]:[d.Code]"_s)}, u"d"_s),
        Band(TBandType::ReportSummary, 10,
             {Text(u"合计[COUNT()]项 [SUM(d.Value)]"_s, QRectF(0, 0, 120, 5), u",0.00"_s)}),
        Band(TBandType::PageFooter, 10,
             {Text(u"第[Page]页 共[Pages]页 本页[SUM(d.Value)]"_s, QRectF(0, 0, 120, 5), u"0.00"_s)}),
    };
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &assets}}, {{u"u_Company"_s, u"澜石"_s}});
    QVERIFY2(prepared.Problems.isEmpty(), qPrintable(prepared.Problems.join(u'\n')));
    // The title takes 10 mm of the first page: 15 rows there, 16 on the second, the other 9 and the total on
    // the third.
    QCOMPARE(prepared.PageCount(), 3);
    const QStringList first = Texts(prepared.Pages[0]);
    QCOMPARE(first.mid(0, 4), QStringList({u"澜石资产清单"_s, u"页眉"_s, u"编号"_s, u"1:ZC24001"_s}));
    QCOMPARE(first.at(first.size() - 2), u"15:ZC24015"_s);
    // The page footer's SUM covers only its own page. Page 1 holds rows 1 to 15, so the sum is
    // 1000.5 × 120 = 120060.
    double pageSum = 0;
    for (int i = 1; i <= 15; ++i)
        pageSum += 1000.5 * i;
    // "共3页" means the footer text is filled in only after the total number of pages is known.
    QCOMPARE(first.last(), u"第1页 共3页 本页%1"_s.arg(pageSum, 0, 'f', 2));
    const QStringList second = Texts(prepared.Pages[1]);
    QCOMPARE(second.mid(0, 3), QStringList({u"页眉"_s, u"编号"_s, u"16:ZC24016"_s}));
    QVERIFY(second.last().startsWith(u"第2页 共3页"_s));
    const QStringList third = Texts(prepared.Pages[2]);
    // The summary is the next-to-last text because the page footer is placed after it. 1000.5 × (1
    // + … + 40) = 1000.5 × 820 = 820,410.00.
    QCOMPARE(third.at(third.size() - 2), u"合计40项 820,410.00"_s);
    // The footer stands at the foot of the page, whatever the page holds.
    const TPreparedItem &footer = prepared.Pages[2].Items.back();
    // The footer sits at 210 − 10 mm margin − 10 mm footer height = 190 mm.
    QCOMPARE(footer.Box.top(), 210.0 - 10 - 10);
    // Rows never run into the footer.
    for (const TPreparedPage &page : prepared.Pages) {
        // Every item except the last one, the footer, ends at or above 190 mm.
        for (size_t i = 0; i + 1 < page.Items.size(); ++i)
            QVERIFY(page.Items[i].Box.bottom() <= 190.0 + 1e-6);
    }
}

void TestReportEngine::groupsTotalTheirRows()
{
    TListDataSource assets = Assets(6); // three in 财务部, three in 研发部
    TReportTemplate report;
    TReportBand header = Band(TBandType::GroupHeader, 6, {Text(u"部门: [d.Dept]"_s)});
    // The group changes whenever the value of [d.Dept] changes.
    header.Condition = u"[d.Dept]"_s;
    report.Bands = {
        header,
        Band(TBandType::MasterData, 6, {Text(u"[d.Code]"_s)}, u"d"_s),
        Band(TBandType::GroupFooter, 6,
             {Text(u"[d.Dept]小计: [COUNT()] [SUM(d.Value)] [MAX(d.Code)]"_s, QRectF(0, 0, 150, 5),
                   u"0.00"_s)}),
        Band(TBandType::ReportSummary, 6,
             {Text(u"总计: [SUM(d.Value)] 平均 [AVG(d.Value)]"_s, QRectF(0, 0, 150, 5), u"0.00"_s)}),
    };
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &assets}});
    QVERIFY2(prepared.Problems.isEmpty(), qPrintable(prepared.Problems.join(u'\n')));
    // Each group footer totals only its own three rows. MAX over codes is the greatest text,
    // ZC24003. The summary gives 21010.50 / 6 = 3501.75.
    QCOMPARE(AllTexts(prepared), QStringList({
                                     u"部门: 财务部"_s,
                                     u"ZC24001"_s,
                                     u"ZC24002"_s,
                                     u"ZC24003"_s,
                                     u"财务部小计: 3 6003.00 ZC24003"_s,
                                     u"部门: 研发部"_s,
                                     u"ZC24004"_s,
                                     u"ZC24005"_s,
                                     u"ZC24006"_s,
                                     u"研发部小计: 3 15007.50 ZC24006"_s,
                                     u"总计: 21010.50 平均 3501.75"_s,
                                 }));
}

void TestReportEngine::masterRowsCarryTheirDetails()
{
    // The two repairs of asset 2 are not adjacent, and asset 3 has none.
    TListDataSource assets({u"Id"_s, u"Name"_s}, {{1, u"电脑"_s}, {2, u"汽车"_s}, {3, u"桌子"_s}});
    TListDataSource repairs({u"AssetId"_s, u"Note"_s, u"Cost"_s},
                            {{2, u"换轮胎"_s, 800.0}, {1, u"换硬盘"_s, 500.0}, {2, u"保养"_s, 300.0}});
    TReportTemplate report;
    TReportBand detail = Band(TBandType::DetailData, 5, {Text(u"  [Line]. [d0.Note]"_s)}, u"d0"_s);
    // A detail row belongs to the master row whose Id equals its AssetId.
    detail.Relation = u"AssetId=Id"_s;
    report.Bands = {
        Band(TBandType::MasterData, 5, {Text(u"[d1.Name]"_s)}, u"d1"_s),
        detail,
        Band(TBandType::ReportSummary, 5,
             {Text(u"维修 [COUNT(d0.Cost)] 次, [SUM(d0.Cost)]"_s, QRectF(0, 0, 100, 5), u",0.00"_s)}),
    };
    const TPreparedReport prepared = Prepare(report, {{u"d1"_s, &assets}, {u"d0"_s, &repairs}});
    QVERIFY2(prepared.Problems.isEmpty(), qPrintable(prepared.Problems.join(u'\n')));
    // Details follow their master in the data source's order, and Line restarts at 1 under each
    // master. 桌子 gets no detail lines. The summary counts and sums all three costs: 800 + 500 +
    // 300 = 1,600.00.
    QCOMPARE(AllTexts(prepared), QStringList({u"电脑"_s, u"  1. 换硬盘"_s, u"汽车"_s, u"  1. 换轮胎"_s,
                                              u"  2. 保养"_s, u"桌子"_s, u"维修 3 次, 1,600.00"_s}));
}

void TestReportEngine::recordsSideBySide()
{
    // Labels three across: records 1–3 share a row, the fourth starts the next one under the tallest.
    TListDataSource assets = Assets(7);
    TReportTemplate report;
    TReportBand labels = Band(TBandType::MasterData, 30, {Text(u"[d.Code]"_s, QRectF(2, 2, 50, 5))}, u"d"_s);
    labels.Columns = 3;
    labels.ColumnGap = 5;
    report.Bands = {labels, Band(TBandType::ReportSummary, 5, {Text(u"完"_s)})};
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &assets}});
    const auto &items = prepared.Pages.front().Items;
    QCOMPARE(int(items.size()), 8);
    // The printable width is 190 mm. Taking out the two 5 mm gaps leaves 180 / 3 = 60 mm per
    // column, so each column starts 65 mm after the one before.
    const double columnWidth = (190.0 - 2 * 5) / 3 + 5;
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(items[size_t(i)].Text, u"ZC%1"_s.arg(24001 + i));
        // Record i's left edge is the 10 mm margin + 2 mm object offset + (i % 3) × 65. For the
        // fifth record (i = 4) that is 12 + 65 = 77.
        QCOMPARE(items[size_t(i)].Box.left(), 10 + 2 + (i % 3) * columnWidth);
        // Each row of labels is 30 mm lower than the one before. Seven records fill three rows.
        QCOMPARE(items[size_t(i)].Box.top(), 10 + 2 + (i / 3) * 30.0);
    }
    // The summary starts below the third row of labels: 10 + 3 × 30 = 100.
    QCOMPARE(items[7].Box.top(), 10 + 3 * 30.0);
}

void TestReportEngine::textGrowsAndFlowsOverPages()
{
    TReportTemplate report;
    TReportObject note = Text(QString(), QRectF(0, 0, 40, 5));
    note.Stretch = true;
    note.Frame = TFrameLines{true, true, true, true};
    TReportObject beside = Text(u"旁边"_s, QRectF(40, 0, 20, 5));
    beside.Frame = note.Frame;
    // 120 characters cannot fit on one line of a 40 mm box, so the stretching note must grow.
    note.Text = QString(u"固定资产管理"_s).repeated(20);
    report.Bands = {Band(TBandType::ReportTitle, 5, {note, beside}),
                    Band(TBandType::ReportSummary, 5, {Text(u"下面"_s)})};
    TPreparedReport prepared = Prepare(report);
    const auto &items = prepared.Pages.front().Items;
    const QStringList lines = items[0].Text.split(u'\n');
    QVERIFY(lines.size() > 3);
    // Joining the lines gives back the text, so breaking neither adds nor drops a character.
    QCOMPARE(lines.join(QString()), note.Text);
    // The framed neighbour grows with the band, and the next band starts under it.
    QCOMPARE(items[1].Box.bottom(), items[0].Box.bottom());
    QCOMPARE(items[2].Box.top(), items[0].Box.bottom());
    // The grown box is at least as tall as its lines.
    QVERIFY(items[0].Box.height() >= lines.size() * items[0].LineHeight - 1e-9);

    // Text longer than a page goes on over the next pages, split between lines, none lost.
    report.Bands[0].Objects[0].Text = QString(u"固定资产管理"_s).repeated(1200);
    prepared = Prepare(report);
    QVERIFY(prepared.PageCount() >= 3);
    QString joined;
    for (const TPreparedPage &page : prepared.Pages) {
        for (const TPreparedItem &item : page.Items) {
            // The neighbour and the summary are left out, so only the pieces of the long note are
            // joined.
            if (item.Text != u"旁边"_s && item.Text != u"下面"_s)
                joined += item.Text.split(u'\n').join(QString());
            // 297 − 10 mm margin = 287 mm, the lowest point any item may reach.
            QVERIFY(item.Box.bottom() <= 287.0 + 1e-6);
        }
    }
    QCOMPARE(joined, report.Bands[0].Objects[0].Text);
}

void TestReportEngine::keepTogetherMovesAGroupWhole()
{
    // 25 rows of 10 mm in each department: the first group ends low on page 1, so the second, which fits a
    // page, starts on page 2 rather than split.
    TListDataSource assets = Assets(50);
    TReportTemplate report;
    TReportBand header = Band(TBandType::GroupHeader, 10, {Text(u"[d.Dept]"_s)});
    // The condition here is written without brackets.
    header.Condition = u"d.Dept"_s;
    header.KeepTogether = true;
    report.Bands = {header, Band(TBandType::MasterData, 10, {Text(u"[d.Code]"_s)}, u"d"_s)};
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &assets}});
    // The page is 277 mm tall. The first group takes 10 + 25 × 10 = 260 mm and leaves 17 mm, too
    // little for the second group's 260 mm, which is moved whole to page 2.
    QCOMPARE(prepared.PageCount(), 2);
    QCOMPARE(Texts(prepared.Pages[1]).first(), u"研发部"_s);
    // Page 2 holds the group header and 25 rows, 26 texts in all.
    QCOMPARE(Texts(prepared.Pages[1]).size(), 26);
}

void TestReportEngine::missingThingsAreMarkedNotFatal()
{
    TListDataSource assets = Assets(2);
    TReportTemplate report;
    TReportObject picture;
    picture.Type = TObjectType::Picture;
    picture.Text = u"[d2.Picture]"_s;
    picture.Rect = QRectF(0, 0, 20, 20);
    TReportBand detail = Band(TBandType::DetailData, 5, {Text(u"[d0.Note]"_s)}, u"d0"_s);
    report.Bands = {
        Band(TBandType::ReportTitle, 25, {Text(u"单位 [u_Company]"_s), picture}),
        Band(TBandType::MasterData, 5, {Text(u"[d.Code] [d.Price]"_s)}, u"d"_s),
        Band(TBandType::MasterData, 5, {Text(u"[d1.Name]"_s)}, u"d1"_s),
        Band(TBandType::GroupFooter, 5, {Text(u"孤立的页脚"_s)}),
    };
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &assets}});
    QStringList texts = AllTexts(prepared);
    // Line breaks are removed before comparing, since long error texts may be broken over lines.
    texts.replaceInStrings(u"\n"_s, QString());
    // The five texts are the title, the picture's error, the two asset rows and the error for the
    // band bound to d1. The orphan group footer prints nothing.
    QCOMPARE(texts.size(), 5);
    QCOMPARE(texts[0], u"单位 #错误: 变量 u_Company 不存在"_s);
    QCOMPARE(texts[1], u"#错误: 数据集 d2 不存在"_s);
    QCOMPARE(texts[2], u"ZC24001 #错误: 字段 d.Price 不存在"_s);
    QCOMPARE(texts[4], u"#错误: 数据集 d1 不存在"_s);
    // Each message names the band and the expression it was met in.
    for (const QString &problem :
         {u"数据区 ReportTitle 的 单位 [u_Company]: 变量 u_Company 不存在"_s,
          u"数据区 ReportTitle 的 [d2.Picture]: 数据集 d2 不存在"_s,
          u"数据区 MasterData 的 [d.Code] [d.Price]: 字段 d.Price 不存在"_s,
          u"数据区 MasterData: 数据集 d1 不存在"_s, u"分组页脚 GroupFooter 没有对应的分组页眉"_s})
        QVERIFY2(prepared.Problems.contains(problem), qPrintable(prepared.Problems.join(u'\n')));
}

void TestReportEngine::barcodesCarryTheirCode()
{
    // Bars with the code under them; a row without a code gets no symbol, a code the symbol cannot hold is
    // marked.
    TListDataSource assets({u"Code"_s}, {{u"ZC24001"_s}, {QString()}, {u"电脑"_s}});
    TReportObject barcode;
    barcode.Type = TObjectType::Barcode;
    barcode.Text = u"[d.Code]"_s;
    barcode.Rect = QRectF(0, 0, 50, 15);
    TReportTemplate report;
    report.Bands = {Band(TBandType::MasterData, 15, {barcode}, u"d"_s)};
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &assets}});
    const auto &items = prepared.Pages.front().Items;
    QCOMPARE(int(items.size()), 3);
    QCOMPARE(items[0].Kind, TPreparedKind::Bars);
    QVERIFY(!prepared.Shapes[size_t(items[0].Index)].Bars.isEmpty());
    // The bars lie above the code caption, and the caption stays within the first band: 10 mm
    // margin + 15 mm.
    QVERIFY(items[0].Box.bottom() < items[1].Box.top() + 1e-9 && items[1].Box.bottom() <= 10 + 15);
    QCOMPARE(items[1].Text, u"ZC24001"_s);
    QCOMPARE(items[2].Kind, TPreparedKind::Text);
    QVERIFY2(items[2].Text.startsWith(u"#错误"_s), qPrintable(items[2].Text));
    // The row without a code still takes its 15 mm band, so the third row starts at 10 + 2 × 15 =
    // 40.
    QCOMPARE(items[2].Box.top(), 10 + 30.0);
}

void TestReportEngine::stoppingKeepsThePagesSoFar()
{
    TListDataSource assets = Assets(200);
    TReportTemplate report;
    report.Bands = {Band(TBandType::MasterData, 10, {Text(u"[d.Code]"_s)}, u"d"_s)};
    TReportEngine engine(report);
    engine.AddDataSet(u"d"_s, &assets);
    QList<int> seen;
    // The callback is called with the page count as each page is done. Returning false at 2 stops
    // preparation, and the two pages made so far are kept with a problem naming the stop.
    engine.SetProgress([&seen](int pages) {
        seen.append(pages);
        return pages < 2;
    });
    const TPreparedReport prepared = engine.Prepare();
    QCOMPARE(seen, QList<int>({1, 2}));
    QCOMPARE(prepared.PageCount(), 2);
    QCOMPARE(prepared.Problems, QStringList{u"报表没有做完: 已停止"_s});
}

void TestReportEngine::emptyTemplateIsOneBlankPage()
{
    const TPreparedReport prepared = Prepare(TReportTemplate());
    QCOMPARE(prepared.PageCount(), 1);
    QVERIFY(prepared.Pages.front().Items.empty());
    // With no template settings the page is 210 by 297 mm.
    QCOMPARE(prepared.Pages.front().Size, QSizeF(210, 297));
}

void TestReportEngine::linesBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("lines");
    // 9 pt Chinese characters are about 3.2 mm wide.
    QTest::newRow("fits") << u"电脑"_s << 50.0 << QStringList{u"电脑"_s};
    // At about 3.2 mm a character, four characters (12.8 mm) fit in 13.5 mm and five do not.
    QTest::newRow("chinese breaks anywhere")
        << u"固定资产管理系统"_s << 13.5 << QStringList{u"固定资产"_s, u"管理系统"_s};
    // 。 may not begin a line, so 产 moves down with it. The first line keeps three characters and
    // the second takes four.
    QTest::newRow("closing mark stays")
        << u"固定资产。管理"_s << 13.5 << QStringList{u"固定资"_s, u"产。管理"_s};
    QTest::newRow("latin breaks at blanks")
        << u"Dell OptiPlex 7090"_s << 26.0 << QStringList{u"Dell OptiPlex"_s, u"7090"_s};
    // Each line break is kept, and the empty line between two breaks stays as an empty line.
    QTest::newRow("line breaks kept") << u"一\n\n二"_s << 50.0 << QStringList{u"一"_s, QString(), u"二"_s};
}

void TestReportEngine::linesBreak()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    const TTextLayout layout = LayoutReportText(text, TReportFont(), width, true);
    QCOMPARE(layout.Lines, lines);
    // Only lines holding a blank are checked against the width. A line without one may run past
    // the width.
    for (const QString &line : layout.Lines)
        QVERIFY(ReportTextWidth(line, TReportFont(), 9) <= width || !line.contains(u' '));
}

void TestReportEngine::shrinkingFitsTheBox()
{
    TReportFont font;
    font.Size = 12;
    const QString text = u"北京澜石科技有限公司固定资产"_s;
    const TTextLayout plain = LayoutReportText(text, font, 30, true);
    QVERIFY(plain.Lines.size() > 1);
    // With false and a 6 mm height the text is set in a smaller font instead of being wrapped,
    // until it fits 30 by 6 mm on one line.
    const TTextLayout shrunk = LayoutReportText(text, font, 30, false, 6);
    QCOMPARE(shrunk.Lines.size(), 1);
    QVERIFY(shrunk.FontSize < 12);
    QVERIFY(ReportTextWidth(text, font, shrunk.FontSize) <= 30);
    QVERIFY(shrunk.Height() <= 6);
}

void TestReportEngine::numbersNeverWrap_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("width"); // of the cell, mm
    QTest::addColumn<bool>("shrinks");
    QTest::addColumn<bool>("overflows");
    QTest::newRow("fits at its size") << 1234.5 << 30.0 << false << false;
    QTest::newRow("seven digits in a narrow cell") << 13958511.0 << 18.0 << true << false;
    QTest::newRow("nine digits in a narrow cell") << 247104395.24 << 20.0 << true << false;
    // At 8 mm even the smallest size is too wide, so the item is marked as overflowing.
    QTest::newRow("too wide even at the smallest size") << 247104395.24 << 8.0 << true << true;
}

// A number is one line whatever its cell: smaller when it must be, marked when even that is not enough, and
// never with a digit cut off.
void TestReportEngine::numbersNeverWrap()
{
    QFETCH(double, value);
    QFETCH(double, width);
    QFETCH(bool, shrinks);
    QFETCH(bool, overflows);
    // The master band has no objects. It only walks the one row, so that the summary's SUM sees
    // it.
    TListDataSource amounts({u"Value"_s}, {{value}});
    TReportObject total = Text(u"[SUM(d.Value)]"_s, QRectF(0, 0, width, 5), u",0.00"_s);
    total.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    TReportTemplate report;
    report.Bands = {Band(TBandType::MasterData, 5, {}, u"d"_s), Band(TBandType::ReportSummary, 5, {total})};
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &amounts}});
    const TPreparedItem &item = prepared.Pages.front().Items.back();
    // The whole number is shown with thousands separators and two decimals, for example
    // 13,958,511.00. No digit is dropped.
    QCOMPARE(item.Text, QLocale(QLocale::English).toString(value, 'f', 2));
    QVERIFY(item.IsNumber);
    QCOMPARE(item.FontSize < TReportFont().Size, shrinks);
    QCOMPARE(item.Overflows, overflows);
    if (!overflows)
        QVERIFY(ReportTextWidth(item.Text, TReportFont(), item.FontSize) <= width - 2 * ReportTextPadding);
}

void TestReportEngine::picturesOfEveryStoredFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The raster case is encoded as PNG through a buffer. The metafile cases come from fixtures of
    // the same 40 by 20 size.
    QImage raster(40, 20, QImage::Format_RGB32);
    raster.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    raster.save(&buffer, "PNG");
    QTest::newRow("png") << png;
    QTest::newRow("wmf") << MetafileFixture::Wmf(40, 20, 0xFF0000);
    QTest::newRow("emf") << MetafileFixture::Emf(40, 20, 0xFF0000);
}

// Pictures stored as metafiles print as the picture viewer shows them, like raster ones.
void TestReportEngine::picturesOfEveryStoredFormat()
{
    QFETCH(QByteArray, bytes);
    TListDataSource pictures({u"Photo"_s}, {{bytes}});
    TReportObject picture;
    picture.Type = TObjectType::Picture;
    picture.Text = u"[d.Photo]"_s;
    picture.Rect = QRectF(0, 0, 40, 20);
    TReportTemplate report;
    report.Bands = {Band(TBandType::MasterData, 20, {picture}, u"d"_s)};
    const TPreparedReport prepared = Prepare(report, {{u"d"_s, &pictures}});
    QVERIFY2(prepared.Problems.isEmpty(), qPrintable(prepared.Problems.join(u'\n')));
    QCOMPARE(prepared.Pages.front().Items.size(), size_t(1));
    const TPreparedItem &item = prepared.Pages.front().Items.front();
    QCOMPARE(item.Kind, TPreparedKind::Picture);
    const QImage &image = prepared.Pictures[size_t(item.Index)];
    // The prepared picture keeps the stored 2:1 shape.
    QCOMPARE(image.width() * 20, image.height() * 40);
    // the filled picture: not white in its middle
    QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2) != QColor(Qt::white));
}

void TestReportEngine::deepExpressionsAreRefused_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("shown"); // empty: refused
    QTest::newRow("10,000 parentheses")
        << u"("_s.repeated(10000) + u"1"_s + u")"_s.repeated(10000) << QString();
    QTest::newRow("20,000 minus signs") << u"-"_s.repeated(20000) + u"1"_s << QString();
    QTest::newRow("10,000 nested calls")
        << u"IIF(1,"_s.repeated(10000) + u"1"_s + u",0)"_s.repeated(10000) << QString();
    // A flat chain with no nesting is refused as well.
    QTest::newRow("a chain of 100,000 additions") << u"1"_s + u"+1"_s.repeated(100000) << QString();
    QTest::newRow("50 parentheses") << u"("_s.repeated(50) + u"2"_s + u")"_s.repeated(50) << u"2"_s;
    // Fifty levels are accepted. Fifty minus signs cancel out in pairs, leaving 3.
    QTest::newRow("50 minus signs") << u"-"_s.repeated(50) + u"3"_s << u"3"_s;
}

// Nesting no report needs is refused with a message naming the expression, before it could exhaust the
// stack in the parser, the designer's check or the preparation.
void TestReportEngine::deepExpressionsAreRefused()
{
    QFETCH(QString, expression);
    QFETCH(QString, shown);
    const QString text = u"[%1]"_s.arg(expression);
    TReportTemplate report;
    report.Bands = {Band(TBandType::ReportTitle, 6, {Text(text)})};
    const TPreparedReport prepared = Prepare(report);
    if (!shown.isEmpty()) {
        QCOMPARE(AllTexts(prepared), QStringList{shown});
        QVERIFY(CheckReportText(text).isEmpty());
        return;
    }
    QCOMPARE(prepared.Problems.size(), 1);
    const QString problem = prepared.Problems.front();
    // The message starts with the band and the first 20 characters of the expression. It stays
    // under 300 characters instead of quoting the whole expression.
    QVERIFY2(problem.startsWith(u"数据区 ReportTitle 的 [%1"_s.arg(expression.left(20))),
             qPrintable(problem));
    QVERIFY2(problem.size() < 300, qPrintable(problem));
    // The designer's check refuses the same text.
    QVERIFY(!CheckReportText(text).isEmpty());
    QVERIFY(AllTexts(prepared).front().startsWith(u"#错误"_s));
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // One scripted scope lasts for the whole run, around every test function.
    TScriptedScope scripted;
    TestReportEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_report_engine.moc"
