// The stocktaking table: reading collector files (encodings, line ends, sums, unknown and duplicate codes,
// bad counts), the difference filter, the summary, and writing the counted quantities in one transaction.
#include "assets/asset_set.h"
#include "assets/collected_data.h"
#include "data/database.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Assets A1 (quantity 1), A2 (2), 资产3 (3), the code D1 twice (Id 4 first, then 5) and B5 (5).
const QString Fixture = u"insert into assets(Id, Code, Kind, Name, Qty, Reduced) values "
                        "(1, 'A1', 'k', 'a', 1, 0), (2, 'A2', 'k', 'b', 2, 0), (3, '资产3', 'k', 'c', 3, 0), "
                        "(4, 'D1', 'k', 'd', 4, 0), (5, 'D1', 'k', 'e', 5, 0), (6, 'B5', 'k', 'f', 5, 0)"_s;

// Tests TCollectedData, which holds one row per asset of a TAssetsSet list with barcode, original
// quantity, counted quantity and difference. It adds up counts read from collector files, keeps
// unknown barcodes in a side table, summarizes the state and writes the counted quantities back.
// Each test opens the list, calls LoadAssets to build the table, and then calls ReadCollectorFile
// any number of times; counts accumulate until LoadAssets runs again. ApplyCounts writes all
// counts to assets or, when an update fails, none of them, and the list is read again afterwards.
// The helpers write file contents in a chosen encoding and render both tables as strings for
// comparison.
QByteArray Gbk(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Returns an empty string instead of a path if the file cannot be opened or not every byte is
// written.
QString WriteFile(const QTemporaryDir &dir, const QByteArray &content, const QString &name = u"c.txt"_s)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// "code=counted/difference" for every row in table order, "-" for no value.
QString Rows(const TCollectedData &data)
{
    // Reads by row index without moving the cursor, so the output follows the current sort and
    // filter. In "A1=5/4", 5 is the count and 4 the difference from quantity 1; an unset value
    // shows as "-".
    QStringList rows;
    TDataSet *ds = data.DataSet();
    for (int row = 0; row < ds->RecordCount(); ++row) {
        const QVariant regulate = ds->RowValue(row, data.RegulateFld()->Index());
        const QVariant difference = ds->RowValue(row, data.DiscrepancyFld()->Index());
        rows.append(ds->RowValue(row, data.BarCodeFld()->Index()).toString() + u'=' +
                    (regulate.isValid() ? regulate.toString() : u"-"_s) + u'/' +
                    (difference.isValid() ? difference.toString() : u"-"_s));
    }
    return rows.join(u' ');
}

// "code:count@lines" of the unknown barcodes.
QString Unknown(const TCollectedData &data)
{
    QStringList rows;
    TDataSet *ds = data.UnknownBarcodes()->DataSet();
    for (int row = 0; row < ds->RecordCount(); ++row)
        rows.append(ds->RowValue(row, 0).toString() + u':' + ds->RowValue(row, 1).toString() + u'@' +
                    ds->RowValue(row, 2).toString());
    return rows.join(u' ');
}

// One "Id Qty" string per asset from the database, such as "1 7".
QStringList Quantities()
{
    return TTestDatabase::Rows(u"select Id, Qty from assets order by Id"_s);
}

} // namespace

class TestCollectedData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsTheListedAssets();
    void readsCounts_data();
    void readsCounts();
    void badCountEndsReading_data();
    void badCountEndsReading();
    void endlessDeviceIsRefused();
    void missingOrEmptyFile();
    void countsAccumulateUntilReset();
    void differenceFilter();
    void sortedTableTakesCounts();
    void summary();
    void applyWritesCountedQuantities();
    void applySkipsRowsNotInTheList();
    void failingApplyChangesNothing();
};

// The table takes only listed assets, in list order, with the cursor on the first row, the asset
// Id hidden and fixed column labels.
void TestCollectedData::loadsTheListedAssets()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    QVERIFY(fixture.Exec(u"update assets set Reduced=1 where Id=6"_s));
    TAssetsSet assets;
    assets.OpenList(0); // in service only: B5 is not listed
    TCollectedData data(&assets);
    data.LoadAssets();
    // Both D1 assets are listed; codes are not made unique.
    QCOMPARE(Rows(data), u"A1=-/- A2=-/- 资产3=-/- D1=-/- D1=-/-"_s);
    QCOMPARE(data.DataSet()->RecNo(), 1);
    QCOMPARE(data.QtyFld()->AsInteger(), 1);
    QCOMPARE(data.AssetIdFld()->AsInteger(), 1);
    QVERIFY(!data.AssetIdFld()->Visible());
    QCOMPARE(data.BarCodeFld()->DisplayLabel(), u"条形码"_s);
    QCOMPARE(data.QtyFld()->DisplayLabel(), u"原来数量"_s);
    QCOMPARE(data.RegulateFld()->DisplayLabel(), u"盘点数量"_s);
    QCOMPARE(data.DiscrepancyFld()->DisplayLabel(), u"相差"_s);
}

void TestCollectedData::readsCounts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("unknown");
    const QString none = u"A1=-/- A2=-/- 资产3=-/- D1=-/- D1=-/- B5=-/-"_s;
    // Two lines for A1 add up to 2+3=5; against quantity 1 the difference is 4.
    QTest::newRow("same code twice adds up")
        << "A1,2\r\nA1,3\r\n"_ba << u"A1=5/4 A2=-/- 资产3=-/- D1=-/- D1=-/- B5=-/-"_s << QString();
    // Line feeds alone and a missing final line end are accepted; B5 counted 1 against 5 gives -4.
    QTest::newRow("line feeds only, no end")
        << "A2,2\nB5,1"_ba << u"A1=-/- A2=2/0 资产3=-/- D1=-/- D1=-/- B5=1/-4"_s << QString();
    // Signed counts are parsed: +3 and -1 give 2, a difference of 1.
    QTest::newRow("signs") << "A1,+3\r\nA1,-1\r\n"_ba << u"A1=2/1 A2=-/- 资产3=-/- D1=-/- D1=-/- B5=-/-"_s
                           << QString();
    QTest::newRow("GBK") << Gbk(u"资产3,4\r\n未知码,1\r\n"_s)
                         << u"A1=-/- A2=-/- 资产3=4/1 D1=-/- D1=-/- B5=-/-"_s << u"未知码:1@2"_s;
    // The byte-order mark is dropped so the first code still matches; 1+1=2 against 3 gives -1.
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF"_ba + u"资产3,1\r\n资产3,1\r\n"_s.toUtf8()
        << u"A1=-/- A2=-/- 资产3=2/-1 D1=-/- D1=-/- B5=-/-"_s << QString();
    QTest::newRow("UTF-8 without a mark")
        << u"资产3,3\n"_s.toUtf8() << u"A1=-/- A2=-/- 资产3=3/0 D1=-/- D1=-/- B5=-/-"_s << QString();
    QTest::newRow("lines without a comma and empty lines skipped")
        << "A1\r\n\r\nheader line\r\nA1,1\r\n"_ba << u"A1=1/0 A2=-/- 资产3=-/- D1=-/- D1=-/- B5=-/-"_s
        << QString();
    QTest::newRow("codes compared exactly")
        << "a1,1\r\nA1 ,1\r\nZZ,2\r\nZZ,3\r\n"_ba << none << u"a1:1@1 A1 :1@2 ZZ:5@3, 4"_s;
    // The count for the duplicated D1 goes to the first row (Id 4); the second row stays unset.
    QTest::newRow("a code held twice is counted on the first")
        << "D1,4\r\n"_ba << u"A1=-/- A2=-/- 资产3=-/- D1=4/0 D1=-/- B5=-/-"_s << QString();
    // An empty code is kept as an unknown barcode.
    QTest::newRow("nothing before the comma") << ",7\r\n"_ba << none << u":7@1"_s;
}

void TestCollectedData::readsCounts()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, rows);
    QFETCH(QString, unknown);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    QVERIFY(fixture.Exec(u"update assets set Kind=Id"_s)); // list order by Id
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(0);
    TCollectedData data(&assets);
    data.LoadAssets();
    data.ReadCollectorFile(WriteFile(dir, content));
    QCOMPARE(Rows(data), rows);
    QCOMPARE(Unknown(data), unknown);
    // None of these files produces a message.
    QCOMPARE(scripted->MessageTexts(), QStringList());
}

void TestCollectedData::badCountEndsReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("rows"); // what the lines before the bad one counted
    // Only the first line, A1 with 2 against 1, is counted before the bad line stops reading.
    const QString before = u"A1=2/1 A2=-/- B5=-/-"_s;
    // The line splits at the first comma, so the count text is "2,3", which is not an integer.
    QTest::newRow("second comma") << "A1,2\r\nA1,2,3\r\nA2,5\r\n"_ba
                                  << u"第 2 行 \"A1,2,3\": \"2,3\" 不是有效的整数."_s << before;
    QTest::newRow("not a number") << "A1,2\r\nB5,五\r\n"_ba << u"第 2 行 \"B5,五\": \"五\" 不是有效的整数."_s
                                  << before;
    QTest::newRow("no count") << "A1,2\r\nB5,\r\n"_ba << u"第 2 行 \"B5,\": \"\" 不是有效的整数."_s << before;
    QTest::newRow("decimal") << "A1,2\nB5,1.5\n"_ba << u"第 2 行 \"B5,1.5\": \"1.5\" 不是有效的整数."_s
                             << before;
    QTest::newRow("an unknown code with a bad count")
        << "A1,2\r\nZZ,x\r\n"_ba << u"第 2 行 \"ZZ,x\": \"x\" 不是有效的整数."_s << before;
    QTest::newRow("sum beyond the integer range")
        << "A1,2\r\nB5,2147483647\r\nB5,1\r\n"_ba << u"第 3 行 \"B5,1\": 盘点数量之和超出整数的范围."_s
        << u"A1=2/1 A2=-/- B5=2147483647/2147483642"_s;
    // The message quotes the line cut to 80 characters, "B5," and 77 nines, followed by an
    // ellipsis.
    const QString longLine =
        u"第 2 行 \"B5,"_s + QString(77, u'9') + u"…\": 这一行超过 1024 个字符, 不是条码和数量."_s;
    // A 10 MiB line (10 << 20 bytes) ends reading; the A2 line after it is never counted.
    QTest::newRow("line of 10 MB") << "A1,2\r\nB5,"_ba + QByteArray(10 << 20, '9') + "\r\nA2,5\r\n"_ba
                                   << longLine << before;
    // "B5," plus 1022 nines is 1025 characters, one more than the 1024 limit.
    QTest::newRow("line just too long")
        << "A1,2\r\nB5,"_ba + QByteArray(1022, '9') + "\r\n"_ba << longLine << before;
}

void TestCollectedData::badCountEndsReading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, rows);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Kind, Qty) values (1, 'A1', '1', 1), "
                         "(2, 'A2', '2', 2), (6, 'B5', '3', 5)"_s));
    QTemporaryDir dir;
    TAssetsSet assets;
    // Only three assets exist here, so the rows read A1, A2, B5.
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    try {
        data.ReadCollectorFile(WriteFile(dir, content));
        QFAIL("a bad count was taken");
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(), message);
    }
    // Counts from the lines before the bad one stay; the table is left in Browse with no pending
    // edit.
    QCOMPARE(Rows(data), rows);
    QCOMPARE(data.DataSet()->State(), TDataSetState::Browse);
}

void TestCollectedData::endlessDeviceIsRefused()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    try {
        data.ReadCollectorFile(u"/dev/zero"_s);
        QFAIL("an endless line was taken");
    } catch (const EConvertError &error) {
        QVERIFY2(error.Message().startsWith(u"第 1 行 "_s), qPrintable(error.Message()));
    }
}

// A missing or empty file only adds a message and changes nothing; a directory path throws.
void TestCollectedData::missingOrEmptyFile()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    data.ReadCollectorFile(WriteFile(dir, "A1,3\r\n"_ba, u"first.txt"_s));
    const QString before = Rows(data);
    const QString missing = dir.filePath(u"none.txt"_s);
    const QString empty = WriteFile(dir, QByteArray(), u"empty.txt"_s);
    data.ReadCollectorFile(missing);
    data.ReadCollectorFile(empty);
    // Each message is a CR LF, a text, the path and a tab.
    QCOMPARE(scripted->MessageTexts(),
             (QStringList{u"\r\n文件不存在,"_s + missing + u'\t', u"\r\n文件无内容,"_s + empty + u'\t'}));
    QCOMPARE(Rows(data), before);
    // a folder is no file: an error, not a crash, and nothing changes
    QVERIFY_THROWS_EXCEPTION(Exception, data.ReadCollectorFile(dir.path()));
    QCOMPARE(Rows(data), before);
}

// Two files with A1 counts 2 and 3 give 5/4; X stays unknown in both.
void TestCollectedData::countsAccumulateUntilReset()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Qty) values (1, 'A1', 1)"_s));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    data.ReadCollectorFile(WriteFile(dir, "A1,2\r\nX,1\r\n"_ba, u"one.txt"_s));
    data.ReadCollectorFile(WriteFile(dir, "A1,3\r\nX,1\r\n"_ba, u"two.txt"_s));
    QCOMPARE(Rows(data), u"A1=5/4"_s);
    QCOMPARE(Unknown(data), u"X:1@2 X:1@2"_s); // one row per file
    // The summary counts distinct unknown codes, 1 here, although X has two rows.
    QCOMPARE(data.Summary().Unknown, 1);
    // "重置" takes the list as it is now and drops every count
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Qty) values (2, 'X', 0)"_s));
    // Refresh rereads the list so that LoadAssets picks up X; the counts and the unknown codes are
    // cleared.
    assets.Refresh();
    data.LoadAssets();
    QCOMPARE(Rows(data), u"A1=-/- X=-/-"_s);
    QCOMPARE(Unknown(data), QString());
}

void TestCollectedData::differenceFilter()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Kind, Qty) values (1, 'A1', '1', 1), "
                         "(2, 'A2', '2', 2), (3, 'A3', '3', 3)"_s));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    data.ReadCollectorFile(WriteFile(dir, "A1,1\r\nA2,5\r\n"_ba));
    data.ShowDifferencesOnly(true);
    // The filter hides rows whose difference is 0 and rows with no difference at all.
    QCOMPARE(data.DataSet()->FilterText(), u"Discrepancy <> 0"_s);
    QCOMPARE(Rows(data), u"A2=5/3"_s); // equal and never counted rows are hidden
    // a file read while the filter is on counts the hidden rows too, and the filter follows the new values
    data.ReadCollectorFile(WriteFile(dir, "A1,1\r\nA2,-3\r\nA3,9\r\n"_ba, u"more.txt"_s));
    // A1 is now 1+1=2/1 and shown, A2 is now 5-3=2, equal and hidden, and A3 is 9/6.
    QCOMPARE(Rows(data), u"A1=2/1 A3=9/6"_s);
    data.ShowDifferencesOnly(false);
    // Turning the filter off shows every row again, including the equal A2.
    QCOMPARE(Rows(data), u"A1=2/1 A2=2/0 A3=9/6"_s);
}

// Counts reach rows by code, not by position, so a sorted table still gets them; Rows then lists
// in Qty descending order.
void TestCollectedData::sortedTableTakesCounts()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Kind, Qty) values (1, 'A1', '1', 1), "
                         "(2, 'A2', '2', 2), (3, 'A3', '3', 3)"_s));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    data.DataSet()->SetSort(u"Qty DESC"_s); // a title click on "原来数量"
    data.ReadCollectorFile(WriteFile(dir, "A1,7\r\nA3,1\r\n"_ba));
    QCOMPARE(Rows(data), u"A3=1/-2 A2=-/- A1=7/6"_s);
}

void TestCollectedData::summary()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    // Before any reading all 6 rows are uncounted, and the duplicate D1 is reported already.
    QCOMPARE(TCollectedData::SummaryText(data.Summary()),
             u"已盘 0 项 / 未盘 6 项 / 盘盈 0 / 盘亏 0 / 未识别条码 0 个 / 重复条码 D1 (计入第一项)"_s);
    data.ShowDifferencesOnly(true); // the summary counts every row, not only the shown ones
    // A1 equal, A2 over, B5 under: 3 counted, 1 over, 1 short. Z1 twice and Z2 make 2 unknown
    // codes, and 资产3 and both D1 rows leave 3 uncounted.
    data.ReadCollectorFile(WriteFile(dir, "A1,1\r\nA2,5\r\nB5,1\r\nZ1,1\r\nZ2,1\r\nZ1,1\r\n"_ba));
    QCOMPARE(TCollectedData::SummaryText(data.Summary()),
             u"已盘 3 项 / 未盘 3 项 / 盘盈 1 / 盘亏 1 / 未识别条码 2 个 / 重复条码 D1 (计入第一项)"_s);
}

// Only counted rows are written: A3 gets 0, and A4, never counted, keeps 4.
void TestCollectedData::applyWritesCountedQuantities()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Kind, Qty) values (1, 'A1', '1', 1), "
                         "(2, 'A2', '2', 2), (3, 'A3', '3', 3), (4, 'A4', '4', 4)"_s));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    // A1 differs, A2 equals, A3 counted 0 (missing on site), A4 never counted
    data.ReadCollectorFile(WriteFile(dir, "A1,7\r\nA2,2\r\nA3,0\r\n"_ba));
    data.ApplyCounts();
    QCOMPARE(Quantities(), (QStringList{u"1 7"_s, u"2 2"_s, u"3 0"_s, u"4 4"_s}));
    // the list shows the new quantities; the table keeps its old ones
    QVERIFY(assets.DataSet()->Locate(u"Id"_s, {3}));
    QCOMPARE(assets.QtyFld()->AsInteger(), 0);
    QCOMPARE(Rows(data), u"A1=7/6 A2=2/0 A3=0/-3 A4=-/-"_s);
    // Applying counts adds no modification rows.
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from modification"_s), QStringList{u"0"_s});
}

// A2 is deleted from the list after the table was built, so ApplyCounts leaves its quantity at 2.
void TestCollectedData::applySkipsRowsNotInTheList()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Kind, Qty) values (1, 'A1', '1', 1), "
                         "(2, 'A2', '2', 2), (3, 'A3', '3', 3)"_s));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    data.ReadCollectorFile(WriteFile(dir, "A1,5\r\nA2,5\r\nA3,5\r\n"_ba));
    // A2 leaves the main window's list after the table was built
    QVERIFY(assets.DataSet()->Locate(u"Id"_s, {2}));
    assets.DataSet()->Delete();
    data.ApplyCounts();
    // The database row of A2 stays with quantity 2 after the list delete; A1 and A3 get 5.
    QCOMPARE(Quantities(), (QStringList{u"1 5"_s, u"2 2"_s, u"3 5"_s}));
}

void TestCollectedData::failingApplyChangesNothing()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Kind, Qty) values (1, 'A1', '1', 1), "
                         "(2, 'A2', '2', 2), (3, 'A3', '3', 3)"_s));
    // The trigger aborts only the update of Id 3, after Ids 1 and 2 have been updated in the same
    // apply.
    QVERIFY(fixture.Exec(u"create trigger refuse before update on assets when new.Id = 3 "
                         "begin select raise(abort, '磁盘已满'); end"_s));
    QTemporaryDir dir;
    TAssetsSet assets;
    assets.OpenList(2);
    TCollectedData data(&assets);
    data.LoadAssets();
    data.ReadCollectorFile(WriteFile(dir, "A1,5\r\nA2,6\r\nA3,7\r\n"_ba));
    try {
        data.ApplyCounts();
        QFAIL("the refused update went through");
    } catch (const EDatabaseError &error) {
        QVERIFY2(error.Message().startsWith(u"磁盘已满"_s), qPrintable(error.Message()));
    }
    // The earlier updates are rolled back as well, so every quantity is unchanged.
    QCOMPARE(Quantities(), (QStringList{u"1 1"_s, u"2 2"_s, u"3 3"_s}));
    // the list was read again: it shows what the database holds
    QStringList listed;
    // Reads the list rows by index to check that the reread list shows the database values.
    for (int row = 0; row < assets.DataSet()->RecordCount(); ++row)
        listed.append(assets.DataSet()->RowValue(row, assets.QtyFld()->Index()).toString());
    QCOMPARE(listed, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // The failed apply leaves no open transaction behind.
    QVERIFY(!GlobalDatabase().InTransaction());
}

QTEST_GUILESS_MAIN(TestCollectedData)
#include "test_collected_data.moc"
