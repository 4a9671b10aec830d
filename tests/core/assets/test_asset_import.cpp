// The import without its window: the mapping and its presets, converting sheet rows into asset rows with a
// message that finds a bad value, and storing them all or none, also when a failed attempt is repeated.
#include "assets/asset_import.h"
#include "assets/asset_set.h"
#include "data/dataset.h"
#include "data/field.h"
#include "exchange/data_export.h"
#include "exchange/sheet_source.h"
#include "settings/custom_labels.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A sheet as a reader gives it: headings, then rows of typed cells.
TSheetData Sheet(const QStringList &columns, const QList<QVariantList> &rows)
{
    // Every test sheet carries the name 资产; only its headings and rows vary.
    return TSheetData{u"资产"_s, columns, rows};
}

// The mapping of a fresh target, preset from the headings.
TImportMappings Preset(const TAssetsSet &target, const QStringList &columns)
{
    // The mapping is built from the target's fields and then matched to the headings, the same two
    // steps the tests below take before each load.
    TImportMappings mapping = AssetImportMapping(target);
    PresetImportMapping(mapping, columns);
    return mapping;
}

void Load(TAssetsSet &target, const TSheetData &sheet)
{
    // Opened by id -1 first, so the records counted afterwards in these tests are only the loaded
    // ones.
    target.OpenById(-1);
    LoadImportRows(sheet, Preset(target, sheet.Columns), *target.DataSet());
}

// The columns a test compares, of every stored asset in Id order.
QStringList StoredAssets()
{
    // Taken before a failing import and compared after it, to show that no stored asset was added
    // or changed.
    return TTestDatabase::Rows(
        u"select Id, Code, Name, Kind, Qty, OriginValue, AccountDate, Reduced from assets "
        "order by Id"_s);
}

} // namespace

class TestAssetImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapping_hasTheFieldsInOrderWithCustomCaptions();
    void preset_data();
    void preset();
    void load_convertsEachValueByItsField();
    void load_badValue_data();
    void load_badValue();
    void cellValue_data();
    void cellValue();
    void preset_headingsOfTheEditorAndExactBeforeTrimmed();
    void load_refusesASheetNoFieldTakesOrARepeatedHeading_data();
    void load_refusesASheetNoFieldTakesOrARepeatedHeading();
    void load_editorRules_data();
    void load_editorRules();
    void load_skipsEmptyRowsAndNamesColumnsLeftOut();
    void import_refusesARowEditedPastTheEditorsRules();
    void import_givesConsecutiveIdsAfterTheHighest();
    void import_failure_leavesAssetsAsTheyWere_andARepeatStoresEachRowOnce();
    void import_updatesARowThatHasAnId();
    void roundTrip_workbookExportImportsAsTheSameRows();
    void roundTrip_awkwardTextsThroughTheTextExports_data();
    void roundTrip_awkwardTextsThroughTheTextExports();
};

void TestAssetImport::mapping_hasTheFieldsInOrderWithCustomCaptions()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // The label is a shared setting, so it is saved and restored. The target, built while 品牌 was
    // set, keeps that caption in the mapping made after the restore.
    const QString saved = CustomFieldLabels().Label(0);
    CustomFieldLabels().SetLabel(0, u"品牌"_s);
    TAssetsSet target;
    CustomFieldLabels().SetLabel(0, saved);

    const TImportMappings mapping = AssetImportMapping(target);
    // 35 rows: the 23 fixed captions from 编码 to 折旧法代码, then the twelve custom fields. Custom label
    // n lands at position 23 + n, so label 0 is at 23 and label 6 at 29.
    QCOMPARE(mapping.size(), 35);
    QStringList labels, fields;
    for (const TImportMapping &row : mapping) {
        labels.append(row.Label);
        fields.append(row.FieldName);
        // A fresh mapping has no source; sources are filled only by PresetImportMapping.
        QVERIFY(row.Source.isEmpty());
    }
    QCOMPARE(labels.mid(0, 23),
             (QStringList{u"编码"_s,     u"名称"_s,     u"类别"_s,      u"规格型号"_s, u"国标编号"_s,
                          u"详细配置"_s, u"生产厂家"_s, u"出厂日期"_s,  u"数量"_s,     u"单价"_s,
                          u"单位"_s,     u"增加方式"_s, u"使用部门"_s,  u"使用情况"_s, u"存放地点"_s,
                          u"保管人员"_s, u"启用日期"_s, u"原值"_s,      u"残值"_s,     u"残值率"_s,
                          u"折旧年限"_s, u"备注"_s,     u"折旧法代码"_s}));
    QCOMPARE(labels.at(23), u"品牌"_s);
    // Field names from position 22 on: MethodId, then the twelve custom fields in order.
    QCOMPARE(fields.mid(22),
             (QStringList{u"MethodId"_s, u"Str1"_s, u"Str2"_s, u"Str3"_s, u"Str4"_s, u"Str5"_s, u"Str6"_s,
                          u"Float1"_s, u"Float2"_s, u"Float3"_s, u"Date1"_s, u"Date2"_s, u"Date3"_s}));
}

void TestAssetImport::preset_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected"); // the sources of 编码, 名称, 类别, 原值

    // Heading order does not matter: each heading is found by caption wherever it stands.
    QTest::newRow("captions as headings") << QStringList{u"原值"_s, u"名称"_s, u"编码"_s, u"类别"_s}
                                          << QStringList{u"编码"_s, u"名称"_s, u"类别"_s, u"原值"_s};
    // Headings that are neither a caption nor an editor label are left for the user to map.
    QTest::newRow("headings named otherwise stay unmapped")
        << QStringList{u"品名"_s, u"代码"_s, u"F3"_s}
        << QStringList{QString(), QString(), QString(), QString()};
    // The editor's labels 资产名称 and 资产类别 map to 名称 and 类别, and "编码 " maps despite its trailing
    // blank; the source keeps the sheet's spelling.
    QTest::newRow("the editor's labels and a heading with blanks")
        << QStringList{u"资产名称"_s, u"编码 "_s, u"资产类别"_s}
        << QStringList{u"编码 "_s, u"资产名称"_s, u"资产类别"_s, QString()};
    QTest::newRow("no headings") << QStringList{} << QStringList{QString(), QString(), QString(), QString()};
}

void TestAssetImport::preset()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, expected);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    const TImportMappings mapping = Preset(target, columns);
    // Positions 0, 1, 2 and 17 are 编码, 名称, 类别 and 原值 in the order checked by the first test.
    QCOMPARE((QStringList{mapping.at(0).Source, mapping.at(1).Source, mapping.at(2).Source,
                          mapping.at(17).Source}),
             expected);

    // a custom caption differing only in letter case maps to the heading as the sheet spells it
    const QString saved = CustomFieldLabels().Label(6);
    // Label 6 sits at mapping position 29 (23 + 6).
    CustomFieldLabels().SetLabel(6, u"Weight kg"_s);
    TAssetsSet custom;
    CustomFieldLabels().SetLabel(6, saved);
    QCOMPARE(Preset(custom, {u"WEIGHT KG"_s}).at(29).Source, u"WEIGHT KG"_s);
}

void TestAssetImport::load_convertsEachValueByItsField()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    const TSheetData sheet =
        Sheet({u"编码"_s, u"名称"_s, u"数量"_s, u"原值"_s, u"启用日期"_s, u"出厂日期"_s, u"备注"_s},
              {{1001.0, u"电脑"_s, 2.0, 4500.5, QDate(2008, 3, 5), QDate(2007, 12, 1), QVariant()},
               {u"A-02"_s, u"打印机, \"A4\""_s, u" 3 "_s, u"1200.25"_s, u"2009-1-2"_s, u"2008年"_s,
                u"第一行\r\n第二行"_s},
               {u"C-03"_s, QVariant()}}); // a short row: the rest is empty
    // The callback receives the count of rows done; its last value must equal the three rows
    // loaded.
    int lastProgress = 0;
    target.OpenById(-1);
    const TImportLoad load = LoadImportRows(sheet, Preset(target, sheet.Columns), *target.DataSet(),
                                            [&](int done) { lastProgress = done; });

    TDataSet *ds = target.DataSet();
    QCOMPARE(load.Loaded, 3);
    QVERIFY(load.Problems.isEmpty());
    QCOMPARE(ds->RecordCount(), 3);
    QCOMPARE(lastProgress, 3);
    ds->First();
    // A number cell for a text field is stored without decimals: 1001.0 becomes "1001".
    QCOMPARE(target.CodeFld()->AsString(), u"1001"_s);
    QCOMPARE(target.QtyFld()->AsInteger(), 2);
    QCOMPARE(target.OriginValueFld()->AsFloat(), 4500.5);
    QCOMPARE(target.AccountDateFld()->AsDateTime().date(), QDate(2008, 3, 5));
    // A date cell in a free-text field is stored as yyyy-MM-dd text.
    QCOMPARE(target.BuildDateFld()->AsString(), u"2007-12-01"_s);
    QVERIFY(target.AssetNoteFld()->IsNull());
    // Loading fills no Id; an id is given only by the import.
    QVERIFY(target.IdFld()->IsNull());
    ds->Next();
    QCOMPARE(target.NameFld()->AsString(), u"打印机, \"A4\""_s);
    // " 3 " is trimmed before it converts to the whole number 3.
    QCOMPARE(target.QtyFld()->AsInteger(), 3);
    QCOMPARE(target.OriginValueFld()->AsFloat(), 1200.25);
    QCOMPARE(target.AccountDateFld()->AsDateTime().date(), QDate(2009, 1, 2));
    // Quotes, a comma and a CRLF inside a text cell are kept as they are.
    QCOMPARE(target.AssetNoteFld()->AsString(), u"第一行\r\n第二行"_s);
    ds->Next();
    QCOMPARE(target.CodeFld()->AsString(), u"C-03"_s);
    // Cells beyond a short row's end load as NULL.
    QVERIFY(target.NameFld()->IsNull());
    QVERIFY(target.OriginValueFld()->IsNull());
}

void TestAssetImport::load_badValue_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("reason"); // the start of the reason

    QTest::newRow("text for money") << u"原值"_s << QVariant(u"四千五"_s) << u"\"四千五\" 不是有效的数字."_s;
    QTest::newRow("no date") << u"启用日期"_s << QVariant(u"2008-13-45"_s)
                             << u"\"2008-13-45\" 不是有效的日期"_s;
    // The number cell is quoted in whole digits and refused as a whole number.
    QTest::newRow("beyond a whole number")
        << u"数量"_s << QVariant(1e12) << u"\"1000000000000\" 不是有效的整数."_s;
    // Text longer than its column is refused with both lengths named: 50 allowed, 60 given.
    QTest::newRow("a text longer than its column")
        << u"规格型号"_s << QVariant(QString(60, u'型')) << u"规格型号最多只能填写50个字符,现有60个."_s;
    // Year 10000 does not parse as a date at all, while year 1 parses and then fails the storable
    // range, with a different message.
    QTest::newRow("year 10000") << u"启用日期"_s << QVariant(u"10000-01-01"_s)
                                << u"\"10000-01-01\" 不是有效的日期"_s;
    QTest::newRow("year 1") << u"启用日期"_s << QVariant(u"0001-01-01"_s)
                            << u"\"0001-01-01\" 超出了可以保存的日期范围(1753-01-01 到 9999-12-31)."_s;
    QTest::newRow("a date cell before the range")
        << u"启用日期"_s << QVariant(QDate(1700, 1, 1)) << u"\"1700-01-01\" 超出了可以保存的日期范围"_s;
    // Method codes run from 0 to 4; 7 is refused, and the message lists the codes with their
    // names.
    QTest::newRow("method code 7")
        << u"折旧法代码"_s << QVariant(7.0)
        << u"\"7\" 不是折旧方法: 应当是代码 0–4 或方法的名称(0 不计提折旧, 1 平均年限法"_s;
    // The heading 折旧方法 also feeds MethodId, and a name it does not know is refused with the same
    // message.
    QTest::newRow("method unknown by name")
        << u"折旧方法"_s << QVariant(u"直线法"_s) << u"\"直线法\" 不是折旧方法: 应当是代码 0–4"_s;
    // A boolean cell is quoted as "TRUE" and refused for a whole number.
    QTest::newRow("boolean for a number") << u"数量"_s << QVariant(true) << u"\"TRUE\" 不是有效的整数."_s;
}

// A bad value leaves its row out and lists it: the spreadsheet's row number (heading row 1), the heading,
// the value and the reason; the other rows go in.
void TestAssetImport::load_badValue()
{
    QFETCH(QString, heading);
    QFETCH(QVariant, value);
    QFETCH(QString, reason);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    // These rows always load, so only the row holding the value under test can fail.
    const QVariantList good{u"好"_s, QVariant()};
    // Data rows one to four are spreadsheet rows 2 to 5, so the bad third one is row 4.
    const TSheetData sheet = Sheet({u"名称"_s, heading}, {good, good, {u"坏"_s, value}, good});
    target.OpenById(-1);
    const TImportLoad load = LoadAssetImportRows(sheet, Preset(target, sheet.Columns), target);
    QCOMPARE(load.Loaded, 3);
    QCOMPARE(load.Problems.size(), 1);
    const TImportProblem &problem = load.Problems.first();
    QCOMPARE(problem.Row, 4);
    QCOMPARE(problem.Column, heading);
    // The problem quotes the value as SheetCellText writes the cell.
    QCOMPARE(problem.Value, SheetCellText(value));
    QVERIFY2(problem.Reason.startsWith(reason), qPrintable(problem.Reason));
    QCOMPARE(load.RefusedRows(), QList<int>{4});
    QCOMPARE(target.DataSet()->RecordCount(), 3);
    // The refused row leaves no record being edited: the set is back in Browse.
    QCOMPARE(target.DataSet()->State(), TDataSetState::Browse);
    for (target.DataSet()->First(); !target.DataSet()->Eof(); target.DataSet()->Next())
        QCOMPARE(target.NameFld()->AsString(), u"好"_s);
}

void TestAssetImport::cellValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QVariant>("expected"); // null: refused

    const QVariant day = CalendarDateTime(QDate(2024, 3, 7));
    const QVariant no;
    // Each of these spellings of 7 March 2024 converts to midnight of that day, surrounding blanks
    // included.
    for (const char *text : {"2024-03-07", "2024-3-7", "2024/3/7", "2024/03/07", "2024.3.7", "20240307",
                             "2024年3月7日", " 2024-03-07 "})
        QTest::addRow("date %s", text) << u"AccountDate"_s << QVariant(QString::fromUtf8(text)) << day;
    // A time after the date is kept, with or without seconds.
    QTest::newRow("date with a time") << u"AccountDate"_s << QVariant(u"2024/3/7 14:30"_s)
                                      << QVariant(CalendarDateTime(QDate(2024, 3, 7), QTime(14, 30)));
    QTest::newRow("date with seconds") << u"AccountDate"_s << QVariant(u"2024-03-07 14:30:05"_s)
                                       << QVariant(CalendarDateTime(QDate(2024, 3, 7), QTime(14, 30, 5)));
    // A number in a date column is expected to give the same day as the texts above.
    QTest::newRow("serial in a date column") << u"AccountDate"_s << QVariant(45358.0) << day;
    QTest::newRow("date cell") << u"AccountDate"_s << QVariant(QDate(2024, 3, 7)) << day;
    // The first and last days of the storable range are accepted; 1752-12-31 and 10000-01-01,
    // refused below, lie just outside it.
    QTest::newRow("first day") << u"AccountDate"_s << QVariant(u"1753-01-01"_s)
                               << QVariant(CalendarDateTime(QDate(1753, 1, 1)));
    QTest::newRow("last day") << u"AccountDate"_s << QVariant(u"9999-12-31"_s)
                              << QVariant(CalendarDateTime(QDate(9999, 12, 31)));
    // Refused: an impossible day, a two-digit year, a missing day, mixed separators, the day-first
    // order, trailing text, month 13 in the compact form and hour 25.
    for (const char *text :
         {"2024-02-30", "24-3-7", "2024-3", "2024/3-7", "3/7/2024", "2024年3月", "2024-03-07x", "20241307",
          "2024-03-07 25:00", "明天", "1752-12-31", "10000-01-01"})
        QTest::addRow("refused date %s", text) << u"AccountDate"_s << QVariant(QString::fromUtf8(text)) << no;
    QTest::newRow("refused boolean date") << u"AccountDate"_s << QVariant(true) << no;

    // Amounts accept comma grouping, a leading ￥ or ¥, and a minus before the sign.
    QTest::newRow("amount") << u"OriginValue"_s << QVariant(u"1234.50"_s) << QVariant(1234.5);
    QTest::newRow("thousands") << u"OriginValue"_s << QVariant(u"1,234.50"_s) << QVariant(1234.5);
    QTest::newRow("yuan sign") << u"OriginValue"_s << QVariant(u"￥1,234.50"_s) << QVariant(1234.5);
    QTest::newRow("half-width yen sign")
        << u"OriginValue"_s << QVariant(u"¥1,234,567.5"_s) << QVariant(1234567.5);
    QTest::newRow("negative") << u"OriginValue"_s << QVariant(u"-￥12"_s) << QVariant(-12.0);
    QTest::newRow("number cell") << u"OriginValue"_s << QVariant(99.5) << QVariant(99.5);
    // Refused: grouping not in threes, a decimal comma, a suffix, an exponent, infinity, hex,
    // grouping by spaces, another currency sign and a double minus.
    for (const char *text :
         {"1,23.5", "12,34", "1.234,50", "12元", "1e3", "inf", "0x10", "1 234", "$5", "--5"})
        QTest::addRow("refused amount %s", text)
            << u"OriginValue"_s << QVariant(QString::fromUtf8(text)) << no;
    // Whole numbers accept grouping too, so "1,000" is 1000, but "2.5" is refused.
    QTest::newRow("whole number") << u"Qty"_s << QVariant(u"1,000"_s) << QVariant(1000);
    QTest::newRow("refused fraction") << u"Qty"_s << QVariant(u"2.5"_s) << no;
    QTest::newRow("text as written") << u"Name"_s << QVariant(u" 电脑 "_s) << QVariant(u" 电脑 "_s);
    QTest::newRow("number as text") << u"Code"_s << QVariant(1001.0) << QVariant(u"1001"_s);
    // Unit takes ten characters: ten are kept, eleven are refused.
    QTest::newRow("text at the width")
        << u"Unit"_s << QVariant(QString(10, u'台')) << QVariant(QString(10, u'台'));
    QTest::newRow("refused text past the width") << u"Unit"_s << QVariant(QString(11, u'a')) << no;
    // A blank cell is NULL even for a number field, not an error.
    QTest::newRow("blank cell") << u"Qty"_s << QVariant(u"  "_s) << QVariant();
}

void TestAssetImport::cellValue()
{
    QFETCH(QString, field);
    QFETCH(QVariant, cell);
    QFETCH(QVariant, expected);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet assets;
    const TField &target = *assets.DataSet()->FieldByName(field);
    // A blank string cell is the one case where a NULL expectation means an empty value; every
    // other row expecting NULL must throw EConvertError.
    const bool blank = cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty();
    if (expected.isNull() && !blank) {
        QVERIFY_THROWS_EXCEPTION(EConvertError, ImportCellValue(target, cell));
        return;
    }
    QCOMPARE(ImportCellValue(target, cell), expected);
}

void TestAssetImport::preset_headingsOfTheEditorAndExactBeforeTrimmed()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    const TImportMappings mapping =
        Preset(target, {u"名称 "_s, u"名称"_s, u"资产编码"_s, u"保管人"_s, u"折旧方法"_s, u"入账日期"_s});
    const auto source = [&](const QString &field) {
        for (const TImportMapping &row : mapping)
            if (row.FieldName == field)
                return row.Source;
        return u"?"_s;
    };
    QCOMPARE(source(u"Name"_s), u"名称"_s);
    QCOMPARE(source(u"Code"_s), u"资产编码"_s);
    QCOMPARE(source(u"Depositary"_s), u"保管人"_s);
    QCOMPARE(source(u"MethodId"_s), u"折旧方法"_s);
    // AccountDate stays unmapped, since 入账日期 is neither one of its captions nor an editor label
    // here.
    QCOMPARE(source(u"AccountDate"_s), QString());
    // The headings no field took, in sheet order, including the trimmed duplicate left over.
    QCOMPARE(UnmappedColumns(
                 {u"名称 "_s, u"名称"_s, u"资产编码"_s, u"保管人"_s, u"折旧方法"_s, u"入账日期"_s}, mapping),
             (QStringList{u"名称 "_s, u"入账日期"_s}));
}

void TestAssetImport::load_refusesASheetNoFieldTakesOrARepeatedHeading_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("message");

    // Headings that match no field at all refuse the whole sheet.
    QTest::newRow("no heading names a field")
        << QStringList{u"ç¼–ç \u0081"_s, u"å��ç§°"_s} << u"没有一个与字段相符"_s;
    // A heading that appears twice is refused, and the message names it.
    QTest::newRow("the name heading twice")
        << QStringList{u"名称"_s, u"原值"_s, u"名称"_s} << u"有不止一列的标题是“名称”"_s;
}

void TestAssetImport::load_refusesASheetNoFieldTakesOrARepeatedHeading()
{
    QFETCH(QStringList, columns);
    QFETCH(QString, message);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    // One row with 甲 in every column, so the sheet would load if its headings were accepted.
    const TSheetData sheet = Sheet(columns, {QVariantList(columns.size(), u"甲"_s)});
    target.OpenById(-1);
    // The refusal is an exception from LoadAssetImportRows, and afterwards the target holds no
    // row.
    try {
        LoadAssetImportRows(sheet, Preset(target, columns), target);
        QFAIL("the sheet was loaded");
    } catch (const Exception &error) {
        QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
    }
    QCOMPARE(target.DataSet()->RecordCount(), 0);
}

void TestAssetImport::load_editorRules_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVariantList>("cells");
    QTest::addColumn<QString>("column");    // of the problem; empty: the row goes in
    QTest::addColumn<QString>("reason");    // the start of the problem's reason
    QTest::addColumn<QVariant>("endValue"); // stored 残值 of a row that goes in

    // The columns a depreciating row needs.
    const QStringList depreciation{u"名称"_s, u"折旧法代码"_s, u"原值"_s,    u"残值率"_s,
                                   u"残值"_s, u"折旧年限"_s,   u"启用日期"_s};
    // With no residual cell, 残值 comes from the rate: 1000 × 4% = 40.
    QTest::newRow("residual from the rate")
        << depreciation << QVariantList{u"车"_s, 1.0, 1000.0, 4.0, QVariant(), 5.0, u"2024-1-1"_s}
        << QString() << QString() << QVariant(40.0);
    // 333.33 × 3% = 9.9999, rounded to cents as the editor does, gives 10.00.
    QTest::newRow("residual from the rate, rounded as the editor")
        << depreciation << QVariantList{u"车"_s, 1.0, 333.33, 3.0, QVariant(), 5.0, u"2024-1-1"_s}
        << QString() << QString() << QVariant(10.0);
    // A residual given in the sheet stays even when a rate is given: 55, not 40.
    QTest::newRow("a given residual stays")
        << depreciation << QVariantList{u"车"_s, 1.0, 1000.0, 4.0, 55.0, 5.0, u"2024-1-1"_s} << QString()
        << QString() << QVariant(55.0);
    // The method may be given by name instead of by code.
    QTest::newRow("method by name") << depreciation
                                    << QVariantList{u"车"_s, u"双倍余额递减法"_s, 1000.0, 4.0, 40.0,
                                                    5.0,     u"2024-1-1"_s}
                                    << QString() << QString() << QVariant(40.0);
    // Code 0 needs no depreciation data, so only the missing name is reported.
    QTest::newRow("no name") << depreciation << QVariantList{QVariant(), 0.0,        1.0,       QVariant(),
                                                             QVariant(), QVariant(), QVariant()}
                             << u"名称"_s << u"资产名称必须填写."_s << QVariant();
    // The reason is the editor's depreciation message with its tabs and line breaks as single
    // spaces, and the column is that of the first missing item, 原值.
    QTest::newRow("depreciation without its data")
        << depreciation << QVariantList{u"车"_s, 1.0, QVariant(), QVariant(), QVariant(), 0.0, QVariant()}
        << u"原值"_s
        << u"计提折旧必须填写以下信息: 原值必须大于零 净残值必须大于零 折旧年限必须大于零 启用日期必需填写 请补充完整."_s
        << QVariant();
    // 500 years is past the 200-year bound the editor applies.
    QTest::newRow("life past the editor's bound")
        << depreciation << QVariantList{u"车"_s, 1.0, 1000.0, 4.0, QVariant(), 500.0, u"2024-1-1"_s}
        << u"折旧年限"_s << u"折旧年限必须在0到200年之间."_s << QVariant();
    // An empty reason matches any reason, since every string starts with the empty one; only the
    // column is checked.
    QTest::newRow("amount past the editor's bound")
        << depreciation << QVariantList{u"车"_s, 0.0, 1e15, QVariant(), QVariant(), QVariant(), QVariant()}
        << u"原值"_s << QString() << QVariant();
}

void TestAssetImport::load_editorRules()
{
    QFETCH(QStringList, columns);
    QFETCH(QVariantList, cells);
    QFETCH(QString, column);
    QFETCH(QString, reason);
    QFETCH(QVariant, endValue);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    target.OpenById(-1);
    const TSheetData sheet = Sheet(columns, {cells});
    const TImportLoad load = LoadAssetImportRows(sheet, Preset(target, columns), target);
    // An empty column means the row must go in: it is imported, and its stored EndValue is
    // compared as text.
    if (column.isEmpty()) {
        QVERIFY2(load.Problems.isEmpty(), qPrintable(ImportProblemList(load.Problems)));
        QCOMPARE(ImportAssetRows(target), 1);
        QCOMPARE(TTestDatabase::Rows(u"select EndValue from assets"_s), QStringList{SheetCellText(endValue)});
        return;
    }
    QCOMPARE(load.Loaded, 0);
    QVERIFY(!load.Problems.isEmpty());
    // The single data row is spreadsheet row 2.
    QCOMPARE(load.Problems.first().Row, 2);
    QCOMPARE(load.Problems.first().Column, column);
    QVERIFY2(load.Problems.first().Reason.startsWith(reason), qPrintable(load.Problems.first().Reason));
}

void TestAssetImport::load_skipsEmptyRowsAndNamesColumnsLeftOut()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    target.OpenById(-1);
    // the column no field takes does not make a row count
    const TSheetData sheet =
        Sheet({u"名称"_s, u"原值"_s, u"入账日期"_s}, {{u"甲"_s, 1.0, u"2024-1-1"_s},
                                                      {QVariant(), u"  "_s, u"2024-1-2"_s},
                                                      {},
                                                      {u"乙"_s, QVariant(), QVariant()}});
    const TImportMappings mapping = Preset(target, sheet.Columns);
    QCOMPARE(UnmappedColumns(sheet.Columns, mapping), QStringList{u"入账日期"_s});
    const TImportLoad load = LoadAssetImportRows(sheet, mapping, target);
    // Row 2 holds only a blank and a date in the unmapped column, and row 3 holds nothing, so both
    // count as empty; 甲 and 乙 load.
    QCOMPARE(load.Loaded, 2);
    QCOMPARE(load.EmptyRows, 2);
    QVERIFY(load.Problems.isEmpty());
}

void TestAssetImport::import_refusesARowEditedPastTheEditorsRules()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // A stored row, so that a refused import can be shown to leave it alone.
    QVERIFY(fixture.Exec(u"insert into assets(Id, Name, Reduced) values (1, '旧', 0)"_s));
    const QStringList before = StoredAssets();
    TAssetsSet target;
    Load(target, Sheet({u"名称"_s}, {{u"甲"_s}, {u"乙"_s}}));
    // the preview's grid takes any text; storing it may not
    TDataSet *ds = target.DataSet();
    // The last preview row gets 60 characters, past the 50 a name may hold.
    ds->Last();
    ds->Edit();
    target.NameFld()->SetValue(QString(60, u'长'));
    ds->Post();
    try {
        ImportAssetRows(target);
        QFAIL("a name past its column was stored");
    } catch (const EConvertError &error) {
        // The message counts the rows of the preview, so the last of two is 第 2 行.
        QVERIFY2(error.Message().contains(u"第 2 行: 名称最多只能填写50个字符,现有60个."_s),
                 qPrintable(error.Message()));
    }
    // Neither 甲 nor 乙 is stored: the import stores all rows or none.
    QCOMPARE(StoredAssets(), before);
}

void TestAssetImport::import_givesConsecutiveIdsAfterTheHighest()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(u"insert into assets(Id, Name, Reduced) values (7, '旧', 0)"_s));
    TAssetsSet target;
    Load(target, Sheet({u"名称"_s, u"原值"_s}, {{u"甲"_s, 10.0}, {u"乙"_s, 20.0}}));
    int lastProgress = 0;
    QCOMPARE(ImportAssetRows(target, [&](int done) { lastProgress = done; }), 2);
    QCOMPARE(lastProgress, 2);
    // New ids continue from the highest stored one, 7, as 8 and 9; the NULL OriginValue of 旧
    // leaves two spaces in its row text.
    QCOMPARE(TTestDatabase::Rows(u"select Id, Name, OriginValue, Reduced from assets order by Id"_s),
             (QStringList{u"7 旧  0"_s, u"8 甲 10 0"_s, u"9 乙 20 0"_s}));
}

void TestAssetImport::import_failure_leavesAssetsAsTheyWere_andARepeatStoresEachRowOnce()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Name, Reduced) values (3, 'X', '旧', 0)"_s));
    // the database refuses the third row, after two were written
    QVERIFY(fixture.Exec(u"create trigger refuse before insert on assets when new.Name = '丙' "
                         "begin select raise(abort, '拒绝丙'); end"_s));
    const QStringList before = StoredAssets();

    TAssetsSet target;
    Load(target, Sheet({u"名称"_s}, {{u"甲"_s}, {u"乙"_s}, {u"丙"_s}, {u"丁"_s}}));
    // The trigger makes the third insert fail after two have succeeded, and the whole import is
    // undone.
    QVERIFY_THROWS_EXCEPTION(Exception, ImportAssetRows(target));
    QCOMPARE(StoredAssets(), before);
    // the preview keeps every row, none with an id from the rolled-back attempt
    QCOMPARE(target.DataSet()->RecordCount(), 4);
    for (target.DataSet()->First(); !target.DataSet()->Eof(); target.DataSet()->Next())
        QVERIFY2(target.IdFld()->IsNull(), qPrintable(target.NameFld()->AsString()));

    QVERIFY(fixture.Exec(u"drop trigger refuse"_s));
    // Without the trigger, the same preview imports. Ids 4 to 7 follow the stored 3, so the failed
    // attempt used up no id and no row is stored twice.
    QCOMPARE(ImportAssetRows(target), 4);
    QCOMPARE(TTestDatabase::Rows(u"select Id, Name from assets order by Id"_s),
             (QStringList{u"3 旧"_s, u"4 甲"_s, u"5 乙"_s, u"6 丙"_s, u"7 丁"_s}));
}

void TestAssetImport::import_updatesARowThatHasAnId()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    Load(target, Sheet({u"名称"_s}, {{u"甲"_s}}));
    // The first import gives the preview row id 1, so after the edit the second import updates
    // that row: one row remains, renamed.
    QCOMPARE(ImportAssetRows(target), 1);
    TDataSet *ds = target.DataSet();
    ds->First();
    ds->Edit();
    target.NameFld()->SetAsString(u"甲改"_s);
    ds->Post();
    QCOMPARE(ImportAssetRows(target), 1);
    QCOMPARE(TTestDatabase::Rows(u"select Id, Name from assets"_s), QStringList{u"1 甲改"_s});
}

void TestAssetImport::roundTrip_workbookExportImportsAsTheSameRows()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Values chosen to be awkward: a comma, CRLF and quotes in text, a character beyond the Basic
    // Multilingual Plane, a zero residual and NULLs.
    QVERIFY(fixture.Exec(
        u"insert into assets(Id, Code, Name, Kind, Qty, OriginValue, EndValue, AccountDate, AssetNote, Str1, "
        "Float1, Date1, Reduced) values "
        "(1, '0101', '电脑,台式', '0301计算机设备', 2, 4500.5, 225.03, '2008-03-05 00:00:00', "
        "'第一行\r\n第二行', "
        "'甲\"乙\"', 1.25, '2010-10-01 00:00:00', 0), "
        "(2, '0102', '扫描仪\U0001F600', '0302', NULL, 1234567.89, 0, NULL, NULL, NULL, NULL, NULL, 0)"_s));
    const QStringList before = StoredAssets();

    TAssetsSet exported;
    exported.OpenList(0);
    // Only visible fields are exported.
    QList<int> fields;
    for (int i = 0; i < exported.DataSet()->FieldCount(); ++i)
        if (exported.DataSet()->Field(i)->Visible())
            fields.append(i);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"assets.xlsx"_s);
    ExportDataSet(*exported.DataSet(), fields, TExportFormat::Xlsx, path);

    const TSheetData sheet = OpenSheetSource(path)->ReadSheet(0);
    TAssetsSet target;
    Load(target, sheet);
    QCOMPARE(target.DataSet()->RecordCount(), 2);
    for (int row = 1; row <= 2; ++row) {
        exported.DataSet()->SetRecNo(row);
        target.DataSet()->SetRecNo(row);
        // Fields the export left out are skipped; every other mapped field must come back with an
        // equal value.
        for (const TImportMapping &mapping : AssetImportMapping(target)) {
            if (!exported.DataSet()->FieldByName(mapping.FieldName)->Visible())
                continue; // not exported
            QCOMPARE(target.DataSet()->FieldByName(mapping.FieldName)->Value(),
                     exported.DataSet()->FieldByName(mapping.FieldName)->Value());
        }
    }

    // Importing after the delete must give the same rows, ids included, since StoredAssets
    // compares Id too.
    QVERIFY(fixture.Exec(u"delete from assets"_s));
    QCOMPARE(ImportAssetRows(target), 2);
    QCOMPARE(StoredAssets(), before);
}

void TestAssetImport::roundTrip_awkwardTextsThroughTheTextExports_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("texts");

    // Quotes in every position, blanks, a character beyond the Basic Multilingual Plane, a tab and
    // a comma.
    const QStringList awkward{u"\"原装\"进口"_s, u"\"全在引号里\""_s, u"\""_s,         u"\"\""_s,
                              u"a\"\"b"_s,       u"尾\""_s,           u" 前后空格 "_s, u"€欧元"_s,
                              u"\U00020000字"_s, u"\"甲\"\t乙"_s,     u"\"甲\",乙"_s,  u"半个\"引号"_s};
    // Each format adds one more text: txt and xls a comma inside, csv a tab inside.
    QTest::newRow("txt") << int(TExportFormat::Text) << awkward + QStringList{u"逗号,在内"_s};
    QTest::newRow("xls") << int(TExportFormat::Xls) << awkward + QStringList{u"逗号,在内"_s};
    QTest::newRow("csv") << int(TExportFormat::Csv) << awkward + QStringList{u"制表符\t在内"_s};
}

// What the program writes as separated text it reads back text for text (values holding the separator or a
// line break aside, which its files write as they are).
void TestAssetImport::roundTrip_awkwardTextsThroughTheTextExports()
{
    QFETCH(int, format);
    QFETCH(QStringList, texts);
    // Two text fields are enough: Name holds the text under test, and Code numbers the rows.
    TDataSet ds;
    ds.AddField(u"Name"_s, TFieldType::String, 50)->SetDisplayLabel(u"名称"_s);
    ds.AddField(u"Code"_s, TFieldType::String, 50)->SetDisplayLabel(u"编码"_s);
    ds.Open();
    for (int i = 0; i < texts.size(); ++i) {
        ds.Append();
        ds.FieldByName(u"Name"_s)->SetValue(texts.at(i));
        ds.FieldByName(u"Code"_s)->SetValue(QString::number(i));
        ds.Post();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"资产.out"_s);
    // The display labels become the headings, which the compare of Columns below requires.
    ExportDataSet(ds, {0, 1}, TExportFormat(format), path);

    const TSheetData sheet = OpenSheetSource(path)->ReadSheet(0);
    QCOMPARE(sheet.Columns, (QStringList{u"名称"_s, u"编码"_s}));
    QStringList read;
    for (const QVariantList &row : sheet.Rows)
        read.append(row.at(0).toString());
    // Row order and every text, quotes and blanks included, must come back unchanged.
    QCOMPARE(read, texts);
}

QTEST_GUILESS_MAIN(TestAssetImport)
#include "test_asset_import.moc"
