// The import without its window: the mapping and its presets, converting sheet rows into asset rows with a
// message that finds a bad value, and storing them all or none, also when a failed attempt is repeated.
#include "assets/asset_import.h"
#include "assets/asset_set.h"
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
    return TSheetData{u"资产"_s, columns, rows};
}

// The mapping of a fresh target, preset from the headings.
TImportMappings Preset(const TAssetsSet &target, const QStringList &columns)
{
    TImportMappings mapping = AssetImportMapping(target);
    PresetImportMapping(mapping, columns);
    return mapping;
}

void Load(TAssetsSet &target, const TSheetData &sheet)
{
    target.OpenById(-1);
    LoadImportRows(sheet, Preset(target, sheet.Columns), *target.DataSet());
}

// The columns a test compares, of every stored asset in Id order.
QStringList StoredAssets()
{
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
    void import_givesConsecutiveIdsAfterTheHighest();
    void import_failure_leavesAssetsAsTheyWere_andARepeatStoresEachRowOnce();
    void import_updatesARowThatHasAnId();
    void roundTrip_workbookExportImportsAsTheSameRows();
};

void TestAssetImport::mapping_hasTheFieldsInOrderWithCustomCaptions()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    const QString saved = CustomFieldLabels().Label(0);
    CustomFieldLabels().SetLabel(0, u"品牌"_s);
    TAssetsSet target;
    CustomFieldLabels().SetLabel(0, saved);

    const TImportMappings mapping = AssetImportMapping(target);
    QCOMPARE(mapping.size(), 35);
    QStringList labels, fields;
    for (const TImportMapping &row : mapping) {
        labels.append(row.Label);
        fields.append(row.FieldName);
        QVERIFY(row.Source.isEmpty());
    }
    QCOMPARE(labels.mid(0, 23),
             (QStringList{u"编码"_s,     u"名称"_s,     u"类别"_s,      u"规格型号"_s, u"国标编号"_s,
                          u"详细配置"_s, u"生产厂家"_s, u"出厂日期"_s,  u"数量"_s,     u"单价"_s,
                          u"单位"_s,     u"增加方式"_s, u"使用部门"_s,  u"使用情况"_s, u"存放地点"_s,
                          u"保管人员"_s, u"启用日期"_s, u"原值"_s,      u"残值"_s,     u"残值率"_s,
                          u"折旧年限"_s, u"备注"_s,     u"折旧法代码"_s}));
    QCOMPARE(labels.at(23), u"品牌"_s);
    QCOMPARE(fields.mid(22),
             (QStringList{u"MethodId"_s, u"Str1"_s, u"Str2"_s, u"Str3"_s, u"Str4"_s, u"Str5"_s, u"Str6"_s,
                          u"Float1"_s, u"Float2"_s, u"Float3"_s, u"Date1"_s, u"Date2"_s, u"Date3"_s}));
}

void TestAssetImport::preset_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected"); // the sources of 编码, 名称, 类别, 原值

    QTest::newRow("captions as headings") << QStringList{u"原值"_s, u"名称"_s, u"编码"_s, u"类别"_s}
                                          << QStringList{u"编码"_s, u"名称"_s, u"类别"_s, u"原值"_s};
    QTest::newRow("headings named otherwise stay unmapped")
        << QStringList{u"资产名称"_s, u"编码 "_s, u"F3"_s}
        << QStringList{QString(), QString(), QString(), QString()};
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
    QCOMPARE((QStringList{mapping.at(0).Source, mapping.at(1).Source, mapping.at(2).Source,
                          mapping.at(17).Source}),
             expected);

    // a custom caption differing only in letter case maps to the heading as the sheet spells it
    const QString saved = CustomFieldLabels().Label(6);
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
               {QVariant(), QVariant()}}); // a short row: the rest is empty
    int lastProgress = 0;
    target.OpenById(-1);
    LoadImportRows(sheet, Preset(target, sheet.Columns), *target.DataSet(),
                   [&](int done) { lastProgress = done; });

    TDataSet *ds = target.DataSet();
    QCOMPARE(ds->RecordCount(), 3);
    QCOMPARE(lastProgress, 3);
    ds->First();
    QCOMPARE(target.CodeFld()->AsString(), u"1001"_s);
    QCOMPARE(target.QtyFld()->AsInteger(), 2);
    QCOMPARE(target.OriginValueFld()->AsFloat(), 4500.5);
    QCOMPARE(target.AccountDateFld()->AsDateTime().date(), QDate(2008, 3, 5));
    QCOMPARE(target.BuildDateFld()->AsString(), u"2007-12-01"_s);
    QVERIFY(target.AssetNoteFld()->IsNull());
    QVERIFY(target.IdFld()->IsNull());
    ds->Next();
    QCOMPARE(target.NameFld()->AsString(), u"打印机, \"A4\""_s);
    QCOMPARE(target.QtyFld()->AsInteger(), 3);
    QCOMPARE(target.OriginValueFld()->AsFloat(), 1200.25);
    QCOMPARE(target.AccountDateFld()->AsDateTime().date(), QDate(2009, 1, 2));
    QCOMPARE(target.AssetNoteFld()->AsString(), u"第一行\r\n第二行"_s);
    ds->Next();
    QVERIFY(target.CodeFld()->IsNull());
    QVERIFY(target.OriginValueFld()->IsNull());
}

void TestAssetImport::load_badValue_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("label");

    QTest::newRow("text for money") << u"原值"_s << QVariant(u"四千五"_s) << u"原值"_s;
    QTest::newRow("no date") << u"启用日期"_s << QVariant(u"2008-13-45"_s) << u"启用日期"_s;
    QTest::newRow("beyond a whole number") << u"数量"_s << QVariant(1e12) << u"数量"_s;
}

void TestAssetImport::load_badValue()
{
    QFETCH(QString, heading);
    QFETCH(QVariant, value);
    QFETCH(QString, label);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet target;
    const QVariantList good{u"好"_s, QVariant()};
    const TSheetData sheet = Sheet({u"名称"_s, heading}, {good, good, {u"坏"_s, value}, good});
    try {
        Load(target, sheet);
        QFAIL("a value the field cannot take was loaded");
    } catch (const Exception &error) {
        // the spreadsheet's own row number (heading row 1), the heading, the value and the field
        QVERIFY2(error.Message().startsWith(u"工作表“资产”第 4 行“%1”列的值“%2”不能导入为“%3”: "_s.arg(
                     heading, SheetCellText(value), label)),
                 qPrintable(error.Message()));
    }
    // the rows before stay, the bad one is not half there
    QCOMPARE(target.DataSet()->RecordCount(), 2);
    QCOMPARE(target.DataSet()->State(), TDataSetState::Browse);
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
    QVERIFY_THROWS_EXCEPTION(Exception, ImportAssetRows(target));
    QCOMPARE(StoredAssets(), before);
    // the preview keeps every row, none with an id from the rolled-back attempt
    QCOMPARE(target.DataSet()->RecordCount(), 4);
    for (target.DataSet()->First(); !target.DataSet()->Eof(); target.DataSet()->Next())
        QVERIFY2(target.IdFld()->IsNull(), qPrintable(target.NameFld()->AsString()));

    QVERIFY(fixture.Exec(u"drop trigger refuse"_s));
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
        for (const TImportMapping &mapping : AssetImportMapping(target)) {
            if (!exported.DataSet()->FieldByName(mapping.FieldName)->Visible())
                continue; // not exported
            QCOMPARE(target.DataSet()->FieldByName(mapping.FieldName)->Value(),
                     exported.DataSet()->FieldByName(mapping.FieldName)->Value());
        }
    }

    QVERIFY(fixture.Exec(u"delete from assets"_s));
    QCOMPARE(ImportAssetRows(target), 2);
    QCOMPARE(StoredAssets(), before);
}

QTEST_GUILESS_MAIN(TestAssetImport)
#include "test_asset_import.moc"
