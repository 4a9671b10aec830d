// The report templates a new database starts with: every one of the template folder is stored, the
// windows' groups all have one, and each prepares cleanly over a register of 30 assets with the data sets
// its window binds, showing the company, the operator, page numbers and its totals.
#include "assets/asset_id_field.h"
#include "assets/asset_set.h"
#include "data/client_dataset.h"
#include "data/money.h"
#include "data/record_set.h"
#include "depreciation/depreciation_tables.h"
#include "reports/asset_sumset.h"
#include "reports/rep.h"
#include "reports/rep_set.h"
#include "reports/report_data.h"
#include "reports/report_text.h"
#include "scripted_interaction.h"
#include "settings/company.h"
#include "test_database.h"
#include "users/login.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Must stay equal to the company name that FillRegister writes as a literal into the Company row,
// since prepares looks for this text on the first page of every template.
const QString CompanyName = u"澜石测试单位"_s;

// The template folder's manifest: Id, group, title and file of every template a new database gets.
struct TManifestRow
{
    // Report Id, matched against report.Id in the database and against the Id in each server
    // script insert.
    int Id;
    // Expected GrpId of the stored row.
    int Group;
    QString Title;
    // File name relative to LANSHI_REPORTS_DIR, read through TemplateFile.
    QString File;
};

// Reads the whole manifest as UTF-8 and skips blank lines and lines starting with '#'. It keeps
// only lines that split into exactly four comma-separated parts, so a line "3,2,Title,x.fr3" gives
// Id 3 and Group 2. A title that itself contains a comma drops its line. If the file cannot be
// opened the list is empty, which newDatabaseHasEveryTemplate rejects.
QList<TManifestRow> ReadManifest()
{
    QList<TManifestRow> rows;
    QFile file(QStringLiteral(LANSHI_REPORTS_DIR "/templates.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // trimmed() also strips a trailing '\r', so manifests with CRLF line ends parse the same
        // way.
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() == 4)
            rows.append({parts[0].toInt(), parts[1].toInt(), parts[2], parts[3]});
    }
    return rows;
}

// Returns an empty array when the file cannot be opened, so a missing template fails the byte
// comparisons instead of throwing.
QByteArray TemplateFile(const QString &name)
{
    QFile file(QDir(QStringLiteral(LANSHI_REPORTS_DIR)).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 30 assets in service over eight departments and five classes, the last one reduced, with records of
// every kind for asset 1.
bool FillRegister(const TTestDatabase &fixture)
{
    // Company row Id 0; the name here and CompanyName must be kept the same by hand.
    if (!fixture.Exec(u"insert into Company(Id, CompanyName, Tel, Address, Zip, Updated) "
                      "values (0, '澜石测试单位', '0571-88886666', '杭州市西湖区文三路1号', '310012', 1)"_s))
        return false;
    // The recursive CTE yields i = 1..30. The code pads to four digits, so i=3 gives ZC0003 and
    // i=12 gives ZC0012. Kind follows i mod 5, name i mod 4 (asset 1 is 激光打印机), department i mod
    // 8. OriginValue is 1000.5 × i × (1 + i mod 3); for example, i=2 gives 6003. Only i=30 is
    // marked Reduced, which leaves 29 assets in service.
    if (!fixture.Exec(
            u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 30) "
            "insert into assets(Id, Code, Kind, Name, PartNo, Factory, BuildDate, Qty, Price, Unit, AddKind, "
            "UseDept, UseState, LayPlace, Depositary, AccountDate, OriginValue, EndValue, EndValueRate, "
            "UseYears, MethodId, AssetNote, Reduced) "
            "select i, 'ZC' || case when i < 10 then '000' else '00' end || i, "
            "case i % 5 when 0 then '0301计算机设备' when 1 then '0302办公设备' when 2 then '0401汽车' "
            "when 3 then '0501办公家具' else '0201生产设备' end, "
            "case i % 4 when 0 then '台式电脑' when 1 then '激光打印机' when 2 then '小型轿车' else '办公桌' "
            "end, "
            "'型号-' || i, '联想集团有限公司', '2019-05', 1 + i % 3, 1000.5 * i, '台', '购入', "
            "case i % 8 when 0 then '办公室' when 1 then '财务部' when 2 then '人事部' when 3 then '技术部' "
            "when 4 then '销售部' when 5 then '采购部' when 6 then '生产部' else '后勤部' end, "
            "'在用', '办公楼二层', '张三', '2020-01-15 00:00:00', 1000.5 * i * (1 + i % 3), 50 * i, 5, "
            "5 + i % 6, 1 + i % 3, '已贴标签', case when i = 30 then 1 else 0 end from n"_s))
        return false;
    // Reduction details for asset 30, the only reduced asset; the reduction voucher row expects
    // its note and code ZC0030.
    if (!fixture.Exec(u"update assets set ReduceDate='2024-03-07 00:00:00', ReduceWay='报废', "
                      "ReduceHandman='李四', ReduceCheckman='王五', ReduceNote='无法修复' where Id=30"_s))
        return false;
    // Two modifications of asset 1; the second raises the original value from 2001 to 2600.
    if (!fixture.Exec(u"insert into modification(Id, AssetId, ModifyDate, ModifyReason, UseDept1, UseDept2, "
                      "Depositary1, Depositary2, Layplace1, Layplace2, OriginalValue1, OriginalValue2, "
                      "Qty1, Qty2, Handman, Sanctionman, Remark) values "
                      "(1, 1, '2023-02-01 00:00:00', '部门调整', '财务部', '技术部', '张三', '李四', "
                      "'办公楼二层', '机房', 2001, 2001, 2, 2, '李四', '王五', ''), "
                      "(2, 1, '2024-05-20 00:00:00', '增加配置', '技术部', '技术部', '李四', '李四', "
                      "'机房', '机房', 2001, 2600, 2, 2, '李四', '王五', '加装内存')"_s))
        return false;
    // Asset 1's repairs cost 350 + 1234.5 = 1584.50, and all three cost 1664.50. The third belongs
    // to asset 2 and leaves RepairDate and RepairDetails null, so the asset-1 ledger excludes it
    // while the repair report still has to print empty dates.
    if (!fixture.Exec(
            u"insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, RepairDetails, Fund, "
            "Handman, Sanctionman, [Note]) values "
            "(1, 1, '2023-06-01 00:00:00', '无法开机', '2023-06-03 00:00:00', '更换电源', 350, "
            "'张三', '王五', '保修期外'), "
            "(2, 1, '2024-01-10 00:00:00', '卡纸', '2024-01-11 00:00:00', '清洁搓纸轮', 1234.5, "
            "'张三', '王五', ''), "
            "(3, 2, '2024-02-10 00:00:00', '异响', null, null, 80, '李四', '王五', '')"_s))
        return false;
    // Asset 1's accessories total 960 + 1500.25 = 2460.25, the amount the accessories row expects.
    if (!fixture.Exec(u"insert into accessories(Id, AssetId, ProductName, PartNo, Unit, Qty, Fund, Remark) "
                      "values (1, 1, '备用硒鼓', 'CF226A', '个', 2, 960, ''), "
                      "(2, 1, '网络模块', 'JetDirect', '块', 1, 1500.25, '原厂')"_s))
        return false;
    // A solid-colour 120×90 picture encoded to JPEG in memory, stored as asset 1's photo for the
    // accessories template.
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(QColor(40, 110, 200));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    try {
        // Goes through GlobalDatabase because the photo needs a binary parameter, which the
        // fixture's Exec calls here never pass.
        GlobalDatabase().Execute(u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) "
                                 "values (1, 1, '正面', '.jpg', :Photo)"_s,
                                 {}, {TxDBParameter{u"Photo"_s, jpeg}});
    } catch (const Exception &error) {
        // Execute reports failure by throwing; the message is logged and false makes the caller's
        // QVERIFY fail.
        qWarning("%s", qUtf8Printable(error.Message()));
        return false;
    }
    return true;
}

// A record set over a statement with the fields of its window declared (the asset lookups of the report
// windows first); a field list of "Name:caption" texts.
struct TFieldDef
{
    TFieldType Type;
    // Latin-1 field name, converted with fromLatin1.
    const char *Name;
    // UTF-8 caption, converted with fromUtf8; Conditions passes an empty caption.
    const char *Caption;
};

// Declares the fields in list order, with the asset lookups first when asked. Then it runs the
// statement and hands the set to the caller, who passes it to TBoundData::Own.
std::unique_ptr<TRecordSet> OpenDeclared(const QString &sql, const QList<TFieldDef> &fields,
                                         bool assetLookups = false)
{
    auto set = std::make_unique<TRecordSet>();
    if (assetLookups)
        TAssetIdFld::AddTo(*set);
    for (const TFieldDef &field : fields)
        set->AddField(field.Type, QString::fromLatin1(field.Name), -1, true,
                      QString::fromUtf8(field.Caption));
    set->Query(sql);
    return set;
}

// The data a window of a group hands to its runner, kept alive while the report is prepared.
struct TBoundData
{
    // In prepares and amountsFitTheirCells this object is declared before rep, so rep is destroyed
    // first and everything bound to it outlives the report.
    std::vector<std::unique_ptr<QObject>> Owned;

    // The push_back converts unique_ptr<T> to unique_ptr<QObject>, so T must derive from QObject.
    // The raw pointer returned stays valid as long as this object lives.
    template <class T> T *Own(std::unique_ptr<T> object)
    {
        T *raw = object.get();
        Owned.push_back(std::move(object));
        return raw;
    }
};

// The main window's list: the assets in service, in its order.
TAssetsSet *MainList(TBoundData &data)
{
    TAssetsSet *assets = data.Own(std::make_unique<TAssetsSet>());
    // Opened with 0, while the reduction case opens its list with -1.
    assets->OpenList(0);
    return assets;
}

TAssetsSet *OneAsset(TBoundData &data, int id)
{
    TAssetsSet *asset = data.Own(std::make_unique<TAssetsSet>());
    asset->OpenById(id);
    return asset;
}

// A one-row in-memory condition set with the given fields, all empty except those set.
TQzClientDataSet *Conditions(TBoundData &data, const QList<TFieldDef> &fields,
                             const QList<QPair<const char *, QVariant>> &values)
{
    // String fields get size 50 and the others size 0. Each name in values must be one of the
    // declared fields, because FieldByName looks it up after the row is appended. Fields not named
    // stay empty; the repair report, for example, sets only SendDate1.
    TQzClientDataSet *set = data.Own(std::make_unique<TQzClientDataSet>());
    for (const TFieldDef &field : fields)
        set->AddFieldDef(field.Type, QString::fromLatin1(field.Name),
                         field.Type == TFieldType::String ? 50 : 0, true, QString::fromUtf8(field.Caption));
    // The data set must be created before the single row can be appended and posted.
    set->CreateDataSet();
    set->DataSet()->Append();
    for (const auto &[name, value] : values)
        set->DataSet()->FieldByName(QString::fromLatin1(name))->SetValue(value);
    set->DataSet()->Post();
    return set;
}

// Binds what the window of the template's group binds, with its variables.
void BindLikeItsWindow(int id, int group, TRep &rep, TBoundData &data)
{
    // Template 5 is checked before the group switch because it is stored in group 0; its window
    // picks it by Id.
    if (id == 5) { // the stocktaking table over the main list, with counts read for some rows
        TQzClientDataSet *table = data.Own(std::make_unique<TQzClientDataSet>());
        // Fields are later written by index 0..4 in this declaration order, so reordering them
        // would shift every value.
        table->AddFieldDef(TFieldType::Integer, u"AssetId"_s, 0, false, u"AssetId"_s);
        table->AddFieldDef(TFieldType::String, u"BarCode"_s, 50, true, u"条形码"_s);
        table->AddFieldDef(TFieldType::Integer, u"Qty"_s, 0, true, u"原来数量"_s);
        table->AddFieldDef(TFieldType::Integer, u"Regulate"_s, 0, true, u"盘点数量"_s);
        table->AddFieldDef(TFieldType::Integer, u"Discrepancy"_s, 0, true, u"相差"_s);
        table->CreateDataSet();
        TAssetsSet *assets = MainList(data);
        TDataSet *rows = table->DataSet();
        // For each listed asset it copies Id, code and quantity. Only Ids divisible by 3 get a
        // counted quantity of Qty + 1 and a difference of 1; for example, asset 3 has Qty 1 + 0 =
        // 1, counted 2. The other rows leave both fields empty.
        for (assets->DataSet()->First(); !assets->DataSet()->Eof(); assets->DataSet()->Next()) {
            rows->Append();
            rows->Field(0)->SetValue(assets->IdFld()->Value());
            rows->Field(1)->SetValue(assets->CodeFld()->Value());
            rows->Field(2)->SetValue(assets->QtyFld()->Value());
            if (assets->IdFld()->AsInteger() % 3 == 0) {
                rows->Field(3)->SetValue(assets->QtyFld()->AsInteger() + 1);
                rows->Field(4)->SetValue(1);
            }
            rows->Post();
        }
        // The report reads the stocktaking table under "d", not the asset list it was built from.
        rep.AddDataSet(u"d"_s, rows);
        return;
    }
    switch (group) {
    case ReportGroup::AssetList:
        rep.AddDataSet(u"d"_s, MainList(data)->DataSet());
        break;
    case ReportGroup::MonthlyDepreciation: {
        TDepreciation *table = data.Own(std::make_unique<TDepreciation>());
        // Monthly depreciation for June 2024 with both filter strings empty. The same year and
        // month are also handed to the template as text variables.
        table->Calculate(2024, 6, QString(), QString());
        rep.AddDataSet(u"d"_s, table->DataSet());
        rep.SetVariable(u"m_Year"_s, u"2024"_s);
        rep.SetVariable(u"m_Month"_s, u"6"_s);
        rep.SetVariable(u"m_AssetKind"_s, QString());
        break;
    }
    case ReportGroup::YearlyDepreciation: {
        TDepreciationByYear *table = data.Own(std::make_unique<TDepreciationByYear>());
        table->Calculate(2024, QString(), QString());
        rep.AddDataSet(u"d"_s, table->DataSet());
        rep.SetVariable(u"m_Year"_s, u"2024"_s);
        // The kind variable is "03", while the calculation gets an empty kind.
        rep.SetVariable(u"m_AssetKind"_s, u"03"_s);
        break;
    }
    case ReportGroup::AssetModifications:
    case ReportGroup::AssetRepairs:
    case ReportGroup::AssetAccessories: {
        // Picks the ledger's table by group. Only these three fixed names reach the arg()
        // substitution in the statement.
        const QString table = group == ReportGroup::AssetModifications ? u"modification"_s
                              : group == ReportGroup::AssetRepairs     ? u"repair"_s
                                                                       : u"accessories"_s;
        auto *records = data.Own(std::make_unique<TRecordSet>());
        records->Query(u"select * from %1 where AssetId=1"_s.arg(table));
        // The position in this list decides the name the template uses. The records come first,
        // and the asset is second, which the prepares_data rows call d1. The accessories template
        // also gets asset 1's pictures as a third set.
        QList<TDataSet *> sets{records->DataSet(), OneAsset(data, 1)->DataSet()};
        if (group == ReportGroup::AssetAccessories) {
            auto *pictures = data.Own(std::make_unique<TRecordSet>());
            pictures->Query(u"select * from assetimages where AssetId=1"_s);
            sets.append(pictures->DataSet());
        }
        rep.AddDataSets(sets);
        break;
    }
    case ReportGroup::AssetReduction: {
        // the main list positioned on the asset being reduced
        TAssetsSet *assets = data.Own(std::make_unique<TAssetsSet>());
        // Opened with -1 and then moved to asset 30. The voucher prints the current row, so the
        // expected ZC0030 shows that the template does not take the first asset.
        assets->OpenList(-1);
        assets->DataSet()->Locate(u"Id"_s, {30});
        rep.AddDataSets({assets->DataSet()});
        break;
    }
    case ReportGroup::Composition: {
        // the window's table by department, and a picture of its pie
        TCustomAssetSumset *table = data.Own(std::make_unique<TCustomAssetSumset>());
        // Only the year 2024 and month 6 can be read from these arguments; the first is passed as
        // given.
        table->Calculate(3, 2024, 6);
        rep.AddDataSets({table->DataSet()});
        QImage pie(160, 98, QImage::Format_RGB32);
        pie.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pie.save(&buffer, "PNG");
        // The pie becomes a one-column, one-row list source named "chart" whose Picture value
        // holds the PNG bytes.
        rep.AddDataSource(u"chart"_s, std::make_unique<TListDataSource>(QStringList{u"Picture"_s},
                                                                        std::vector<QVariantList>{{png}}));
        break;
    }
    case ReportGroup::RepairReport: {
        // The repair rows with declared types and captions, plus the asset lookups, bound as d.
        // The statement has no filter, so all three repairs print, including asset 2's.
        auto *rows = data.Own(OpenDeclared(u"select * from repair "_s,
                                           {{TFieldType::Integer, "Id", "Id"},
                                            {TFieldType::DateTime, "SendDate", "送修日期"},
                                            {TFieldType::String, "Malfunction", "故障描述"},
                                            {TFieldType::DateTime, "RepairDate", "维修日期"},
                                            {TFieldType::Memo, "RepairDetails", "维修描述"},
                                            {TFieldType::Float, "Fund", "维修费用"},
                                            {TFieldType::String, "Handman", "申请人"},
                                            {TFieldType::String, "Sanctionman", "批准人"},
                                            {TFieldType::String, "Note", "备注"}},
                                           true));
        // Only SendDate1 is set, to 2023-01-01. The template is expected to print that start date
        // with an empty end, as "送修日期: 2023-01-01 至".
        TQzClientDataSet *where = Conditions(data,
                                             {{TFieldType::DateTime, "SendDate1", ""},
                                              {TFieldType::DateTime, "SendDate2", ""},
                                              {TFieldType::DateTime, "RepairDate1", ""},
                                              {TFieldType::DateTime, "RepairDate2", ""},
                                              {TFieldType::Integer, "AssetId", ""},
                                              {TFieldType::String, "Malfunction", ""},
                                              {TFieldType::String, "RepairDetails", ""},
                                              {TFieldType::Float, "Fund1", ""},
                                              {TFieldType::Float, "Fund2", ""},
                                              {TFieldType::String, "Handman", ""},
                                              {TFieldType::String, "Sanctionman", ""},
                                              {TFieldType::String, "Note", ""}},
                                             {{"SendDate1", QDateTime(QDate(2023, 1, 1), QTime())}});
        // Rows first, conditions second, so the conditions are d1.
        rep.AddDataSets({rows->DataSet(), where->DataSet()});
        break;
    }
    case ReportGroup::ModificationReport: {
        auto *rows = data.Own(OpenDeclared(u"select * from modification "_s,
                                           {{TFieldType::Integer, "Id", "Id"},
                                            {TFieldType::DateTime, "ModifyDate", "变更日期"},
                                            {TFieldType::String, "ModifyReason", "变更原因"},
                                            {TFieldType::String, "UseDept1", "原使用部门"},
                                            {TFieldType::String, "UseDept2", "使用部门"},
                                            {TFieldType::String, "UseState1", "原使用情况"},
                                            {TFieldType::String, "UseState2", "使用情况"},
                                            {TFieldType::String, "Depositary1", "原保管人"},
                                            {TFieldType::String, "Depositary2", "保管人"},
                                            {TFieldType::String, "Layplace1", "原存放地点"},
                                            {TFieldType::String, "Layplace2", "存放地点"},
                                            {TFieldType::Float, "OriginalValue1", "变更前原值"},
                                            {TFieldType::Float, "OriginalValue2", "原值"},
                                            {TFieldType::Float, "Qty1", "原数量"},
                                            {TFieldType::Float, "Qty2", "数量"},
                                            {TFieldType::Memo, "Description", "其他变更"},
                                            {TFieldType::String, "Handman", "申请人"},
                                            {TFieldType::String, "Sanctionman", "批准人"},
                                            {TFieldType::String, "Remark", "备注"}},
                                           true));
        // Every condition is left empty, so this report shows both modifications unfiltered.
        TQzClientDataSet *where = Conditions(data,
                                             {{TFieldType::Integer, "AssetId", ""},
                                              {TFieldType::DateTime, "ModifyDate1", ""},
                                              {TFieldType::DateTime, "ModifyDate2", ""},
                                              {TFieldType::String, "ModifyReason", ""},
                                              {TFieldType::String, "Handman", ""},
                                              {TFieldType::String, "Sanctionman", ""},
                                              {TFieldType::String, "Remark", ""}},
                                             {});
        rep.AddDataSets({rows->DataSet(), where->DataSet()});
        break;
    }
    default:
        // QFAIL returns from this helper only, but the test function is already marked failed.
        QFAIL(qPrintable(u"template %1 is in group %2, which no window prints"_s.arg(id).arg(group)));
    }
}

// The text of every page, items in page order, pages separated by a form feed.
QString PageTexts(const TPreparedReport &report)
{
    QStringList pages;
    for (const TPreparedPage &page : report.Pages) {
        QStringList items;
        for (const TPreparedItem &item : page.Items) {
            if (item.Kind == TPreparedKind::Text)
                items.append(item.Text);
        }
        pages.append(items.join(QLatin1Char('\n')));
    }
    return pages.join(QLatin1Char('\f'));
}

// Runs a one-value statement and formats its first field with FormatMoney. A total on the page is
// found only if the template prints it in this same format.
QString Money(const QString &sumSql)
{
    TRecordSet rs;
    rs.Query(sumSql);
    return FormatMoney(rs.DataSet()->Field(0)->AsFloat());
}

} // namespace

// Test cases for the report templates a new database starts with.
class TestDefaultTemplates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newDatabaseHasEveryTemplate();
    void everyWindowHasATemplate();
    void serverScriptHasTheSameRows();
    void prepares_data();
    void prepares();
    void amountsFitTheirCells_data();
    void amountsFitTheirCells();
};

// Checks that the number of report rows equals the manifest size. Each manifest row must match its
// stored group and title, its blob must equal the template file byte for byte, and that blob must
// parse as a non-empty template. A parse exception is turned into a failure naming the file.
void TestDefaultTemplates::newDatabaseHasEveryTemplate()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    const QList<TManifestRow> manifest = ReadManifest();
    QVERIFY(!manifest.isEmpty());
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from report"_s),
             QStringList{QString::number(manifest.size())});
    for (const TManifestRow &row : manifest) {
        TRecordSet rs;
        // Query returns the number of rows found, so 1 means the Id exists exactly once.
        QCOMPARE(
            rs.Query(u"select GrpId, Title, Fr3File from report where Id=:Id"_s, {DBParam(u"Id"_s, row.Id)}),
            1);
        QCOMPARE(rs.DataSet()->Field(0)->AsInteger(), row.Group);
        QCOMPARE(rs.DataSet()->Field(1)->AsString(), row.Title);
        const QByteArray bytes = rs.DataSet()->Field(2)->Value().toByteArray();
        QCOMPARE(bytes, TemplateFile(row.File)); // stored exactly as the file holds it
        try {
            const TReportTemplate report = TReportTemplate::FromXml(bytes);
            QVERIFY2(!report.IsEmpty(), qPrintable(row.File));
        } catch (const Exception &error) {
            QFAIL(qPrintable(row.File + u": "_s + error.Message()));
        }
    }
}

// Every group number from AssetList up to YearlyDepreciation must have at least one template to
// choose from.
void TestDefaultTemplates::everyWindowHasATemplate()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Walks the group values as consecutive integers from AssetList to YearlyDepreciation.
    for (int group = ReportGroup::AssetList; group <= ReportGroup::YearlyDepreciation; ++group) {
        TRepSet reports;
        reports.OpenGroup(group);
        QVERIFY2(reports.DataSet()->RecordCount() > 0, qPrintable(u"group %1"_s.arg(group)));
    }
    // the stocktaking window prints template 5 by its Id; no chooser lists it
    QCOMPARE(TTestDatabase::Rows(u"select GrpId, Title from report where Id=5"_s),
             QStringList{u"0 资产盘点表"_s});
    // The labels template is found by its title inside the asset-list group.
    TRepSet labels;
    labels.OpenGroup(ReportGroup::AssetList);
    QVERIFY(labels.DataSet()->Locate(u"Title"_s, {u"资产标签"_s}));
}

// For each manifest row the server script must contain an exact insert. The title goes in as an
// N'' literal, and the file bytes follow 0x as the lowercase hex that toHex produces. Any change
// to a template file therefore needs the script regenerated.
void TestDefaultTemplates::serverScriptHasTheSameRows()
{
    QFile server(QStringLiteral(LANSHI_MSSQL_SCRIPT));
    QVERIFY(server.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(server.readAll());
    // Checks the header that starts the script.
    QVERIFY(script.startsWith(u"-- 澜石固定资产管理系统 SQL Server"_s)); // the tables come first
    for (const TManifestRow &row : ReadManifest()) {
        const QString insert =
            u"INSERT INTO report (Id, GrpId, Title, Fr3File) VALUES (%1, %2, N'%3', 0x%4);"_s.arg(
                QString::number(row.Id), QString::number(row.Group), row.Title,
                QString::fromLatin1(TemplateFile(row.File).toHex()));
        QVERIFY2(script.contains(insert), qPrintable(row.File));
    }
}

// The expected texts are matched anywhere on any page. A non-empty total is a statement that Money
// turns into the amount that must appear.
void TestDefaultTemplates::prepares_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("expected"); // texts the clerk looks for
    QTest::addColumn<QString>("total");        // a statement whose amount a total shows; empty: none

    // (asset i has the original value 1000.5 × i × (1 + i mod 3); asset 30 is reduced)
    const QString inService = u"select sum(OriginValue) from assets where Reduced=0"_s;
    QTest::newRow("asset list") << 1 << QStringList{u"ZC0001"_s, u"合计 (共 29 项)"_s} << inService;
    QTest::newRow("labels") << 2 << QStringList{u"名称: 激光打印机"_s} << QString();
    QTest::newRow("monthly depreciation") << 3 << QStringList{u"2024年6月"_s} << QString();
    QTest::newRow("yearly depreciation") << 4 << QStringList{u"2024年度"_s} << QString();
    QTest::newRow("stocktaking") << 5 << QStringList{u"盘点人:"_s, u"ZC0003"_s} << QString();
    // the ledgers' asset (d1) and the report's conditions (d1) stand outside the data bands
    QTest::newRow("modifications") << 6 << QStringList{u"部门调整"_s, u"资产编码: ZC0001"_s} << QString();
    // 1,584.50 is asset 1's two repairs, 350 + 1234.5.
    QTest::newRow("repairs") << 7 << QStringList{u"1,584.50"_s, u"资产名称: 激光打印机"_s} << QString();
    QTest::newRow("accessories") << 8 << QStringList{u"2,460.25"_s, u"资产编码: ZC0001"_s, u"正面"_s}
                                 << QString();
    // the voucher is for the asset the list stands on, not its first
    QTest::newRow("reduction voucher") << 9 << QStringList{u"无法修复"_s, u"ZC0030"_s} << QString();
    QTest::newRow("composition") << 10 << QStringList{u"财务部"_s} << inService;
    // 1,664.50 also counts asset 2's repair of 80, because the report binds every repair.
    QTest::newRow("repair report") << 11 << QStringList{u"1,664.50"_s, u"送修日期: 2023-01-01 至"_s}
                                   << QString();
    QTest::newRow("modification report") << 12 << QStringList{u"增加配置"_s} << QString();
    QTest::newRow("asset cards") << 13 << QStringList{u"已贴标签"_s} << QString();
    // Class 0201生产设备 holds assets 4, 9, 14, 19, 24 and 29. Their multipliers add to 208, giving a
    // subtotal of 208104.
    QTest::newRow("list by class: a subtotal")
        << 14 << QStringList{u"类别: 0201生产设备"_s} << inService + u" and Kind='0201生产设备'"_s;
    QTest::newRow("list by class: the total") << 14 << QStringList{u"小计"_s} << inService;
}

// The register is filled, a scripted scope opens, and the user sa logs in with an empty password.
// The company is then loaded so headers can show it, and the report is bound, loaded and prepared
// in that order.
void TestDefaultTemplates::prepares()
{
    QFETCH(int, id);
    QFETCH(QStringList, expected);
    QFETCH(QString, total);

    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(FillRegister(fixture));
    TScriptedScope scripted;
    QVERIFY(TryLogin(u"sa"_s, QString()));
    GlobalCompany().LoadCompany();

    TRecordSet row;
    // The group is read from the stored report row, so binding follows the database rather than
    // the manifest.
    QCOMPARE(row.Query(u"select GrpId from report where Id=:Id"_s, {DBParam(u"Id"_s, id)}), 1);
    const int group = row.DataSet()->Field(0)->AsInteger();

    TBoundData data;
    TProjRep rep;
    BindLikeItsWindow(id, group, rep, data);
    rep.LoadTemplate(id);
    QVERIFY(!rep.Template().IsEmpty());
    const TPreparedReport report = rep.Prepare();
    // Problems collects what preparation reported; an empty list is required, and its joined text
    // is the failure message.
    QVERIFY2(report.Problems.isEmpty(), qPrintable(report.Problems.join(u"\n"_s)));
    QVERIFY(report.PageCount() >= 1);

    const QString texts = PageTexts(report);
    // The form feeds written by PageTexts let section() take the first page alone.
    const QString firstPage = texts.section(QLatin1Char('\f'), 0, 0);
    QVERIFY2(firstPage.contains(CompanyName), qPrintable(firstPage));
    for (const QString &text : expected)
        QVERIFY2(texts.contains(text), qPrintable(text + u" not in:\n"_s + texts));
    if (id != 2) { // a sheet of labels has no header or footer: every label names the company
        // The page count in the footer must be the actual count of prepared pages.
        QVERIFY2(firstPage.contains(u"第1页 共%1页"_s.arg(report.PageCount())), qPrintable(firstPage));
        // The operator shown is the user logged in above.
        QVERIFY2(firstPage.contains(u"制表人: sa"_s), qPrintable(firstPage));
    }
    if (!total.isEmpty()) {
        const QString amount = Money(total);
        QVERIFY2(texts.contains(amount), qPrintable(amount + u" not in:\n"_s + texts));
    }
}

// Rows for the templates whose amount cells are checked.
void TestDefaultTemplates::amountsFitTheirCells_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("asset list") << 1;
    QTest::newRow("monthly depreciation") << 3;
    QTest::newRow("yearly depreciation") << 4;
    QTest::newRow("composition") << 10;
    QTest::newRow("asset cards") << 13;
    QTest::newRow("list by class") << 14;
}

// Every amount column has room for 999,999,999.99 at the template's own font, and over a register whose
// totals run to nine digits each amount the pages show is one line inside its cell at that font.
void TestDefaultTemplates::amountsFitTheirCells()
{
    QFETCH(int, id);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(FillRegister(fixture));
    // Scaling by 1000 lifts the in-service total to 890,445,000, nine digits. The largest single
    // value, asset 29's 1000.5 × 29 × 3 × 1000 = 87,043,500, still has eight digits.
    QVERIFY(fixture.Exec(u"update assets set OriginValue=OriginValue*1000, EndValue=EndValue*1000"_s));
    TScriptedScope scripted;
    QVERIFY(TryLogin(u"sa"_s, QString()));
    GlobalCompany().LoadCompany();
    TRecordSet row;
    QCOMPARE(row.Query(u"select GrpId from report where Id=:Id"_s, {DBParam(u"Id"_s, id)}), 1);
    TBoundData data;
    TProjRep rep;
    BindLikeItsWindow(id, row.DataSet()->Field(0)->AsInteger(), rep, data);
    rep.LoadTemplate(id);

    const QString widest = u"999,999,999.99"_s;
    // Static check of the template before preparing. Only text objects with the ",0.00" format
    // count, and each must fit the widest nine-digit amount inside its width less padding on both
    // sides.
    for (const TReportBand &band : rep.Template().Bands) {
        for (const TReportObject &object : band.Objects) {
            if (object.Type != TObjectType::Text || object.Format != ",0.00"_L1)
                continue;
            const double room = object.Rect.width() - 2 * ReportTextPadding;
            const double needed = ReportTextWidth(widest, object.Font, object.Font.Size);
            QVERIFY2(needed <= room,
                     qPrintable(u"%1 %2: %3 mm wide, %4 needs %5 mm"_s.arg(
                         band.Name, object.Text, QString::number(room), widest, QString::number(needed))));
        }
    }

    const TPreparedReport report = rep.Prepare();
    QVERIFY2(report.Problems.isEmpty(), qPrintable(report.Problems.join(u"\n"_s)));
    int amounts = 0;
    bool nineDigits = false;
    for (const TPreparedPage &page : report.Pages) {
        for (const TPreparedItem &item : page.Items) {
            // Amounts are numeric text items containing a decimal point, so integer counts are
            // skipped.
            if (item.Kind != TPreparedKind::Text || !item.IsNumber || !item.Text.contains(u'.'))
                continue;
            ++amounts;
            nineDigits = nineDigits || item.Number >= 100000000;
            // The item's style indexes report.Styles. The font size must equal that style's size,
            // so an amount may not be shrunk to fit.
            const TReportFont &font = report.Styles[size_t(item.Style)].Font;
            QVERIFY2(!item.Text.contains(u'\n') && !item.Overflows, qPrintable(item.Text));
            QCOMPARE(item.FontSize, font.Size);
            QVERIFY2(ReportTextWidth(item.Text, font, item.FontSize) <=
                         item.Box.width() - 2 * ReportTextPadding,
                     qPrintable(item.Text));
        }
    }
    // At least one amount must have been checked, or the loop proved nothing.
    QVERIFY(amounts > 0);
    // Asset cards are excused from showing a nine-digit value; every other listed template must
    // show one.
    QVERIFY(id == 13 || nineDigits);
}

QTEST_MAIN(TestDefaultTemplates)
#include "test_default_templates.moc"
