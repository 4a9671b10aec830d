// A long list read in steps: the first rows at once, the rest from the event loop, and every row read
// before anything needs them all or a statement changes the database.
#include "data/dataset_model.h"
#include "data/record_set.h"
#include "exchange/grid_footer.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int AssetCount = 1300;
constexpr int FirstRows = 500;

const QString ListSql = u"select Id, Code, OriginValue from assets order by Id"_s;

// A record set of the list's three fields. Declared in code, the list is read whole in another thread
// behind its first rows; taken from the result, in steps from the event loop on the session's connection.
struct TList
{
    TRecordSet set;
    TDataSet *ds = set.DataSet();
    explicit TList(bool declared)
    {
        if (!declared)
            return;
        set.AddField(TFieldType::Integer, u"Id"_s);
        set.AddField(TFieldType::String, u"Code"_s, 50);
        set.AddField(TFieldType::Currency, u"OriginValue"_s);
    }
};

bool FillAssets(const TTestDatabase &fixture)
{
    QStringList rows;
    for (int i = 1; i <= AssetCount; ++i)
        rows.append(u"(%1, 'ZC%2', 1.25)"_s.arg(i).arg(i, 4, 10, QLatin1Char('0')));
    return fixture.Exec(u"insert into assets(Id, Code, OriginValue) values "_s + rows.join(u", "_s));
}

} // namespace

class TestRecordSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstRowsThenTheRest_data();
    void firstRowsThenTheRest();
    void reopeningStopsTheRead();
    void badValueInALaterStep_data();
    void badValueInALaterStep();
};

void TestRecordSet::firstRowsThenTheRest_data()
{
    QTest::addColumn<bool>("declared");
    QTest::addColumn<std::function<void(TDataSet &)>>("needAll");
    const QList<std::pair<const char *, std::function<void(TDataSet &)>>> needs = {
        {"the event loop", [](TDataSet &ds) { QTRY_VERIFY(!ds.Loading()); }},
        {"the count", [](TDataSet &ds) { QCOMPARE(ds.RecordCount(), AssetCount); }},
        {"walking to the end",
         [](TDataSet &ds) {
             int rows = 0;
             for (ds.First(); !ds.Eof(); ds.Next())
                 ++rows;
             QCOMPARE(rows, AssetCount);
         }},
        {"locating a late row",
         [](TDataSet &ds) {
             QVERIFY(ds.Locate(u"Code"_s, {u"ZC1299"_s}));
             QCOMPARE(ds.RecNo(), 1299);
         }},
        {"a sort",
         [](TDataSet &ds) {
             ds.SetSort(u"Id DESC"_s);
             QCOMPARE(ds.RowValue(0, 0).toInt(), AssetCount);
         }},
        {"a statement that changes the database",
         [](TDataSet &) { GlobalDatabase().ExecSQL(u"update assets set Code='changed' where Id=1300"_s); }}};
    for (const bool declared : {true, false}) {
        for (const auto &[name, need] : needs)
            QTest::addRow("%s, %s", declared ? "in another thread" : "in steps", name) << declared << need;
    }
}

void TestRecordSet::firstRowsThenTheRest()
{
    QFETCH(bool, declared);
    QFETCH(std::function<void(TDataSet &)>, needAll);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(FillAssets(fixture));
    TList list(declared);
    TDataSetModel model;
    model.SetDataSet(list.ds);
    QSignalSpy finished(list.ds, &TDataSet::LoadFinished);

    QCOMPARE(list.set.QueryInSteps(ListSql, {}, FirstRows), FirstRows);
    QVERIFY(list.ds->Loading());
    QCOMPARE(model.rowCount(), FirstRows);
    QCOMPARE(FooterSumText(list.ds, u"OriginValue"_s), QString()); // no total before every row is in
    QCOMPARE(list.ds->RecNo(), 1);

    needAll(*list.ds);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!list.ds->Loading());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(list.ds->LoadedRecordCount(), AssetCount);
    QCOMPARE(model.rowCount(), AssetCount);
    QCOMPARE(FooterSumText(list.ds, u"OriginValue"_s), declared ? u"1,625.00"_s : u"1625"_s);
    // every row once, the last as it was read before any change
    list.ds->SetSort(QString());
    QCOMPARE(list.ds->RowValue(AssetCount - 1, 0).toInt(), AssetCount);
    QCOMPARE(list.ds->RowValue(AssetCount - 1, 1).toString(), u"ZC1300"_s);
    QVERIFY(scripted->Messages.isEmpty());
}

// A list opened again (another tree node) while the last one is still being read stops that read quietly.
void TestRecordSet::reopeningStopsTheRead()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(FillAssets(fixture));
    TList list(true);
    list.set.QueryInSteps(ListSql, {}, FirstRows);
    QVERIFY(list.ds->Loading());
    list.set.QueryInSteps(u"select Id, Code, OriginValue from assets where Id > 1000 order by Id"_s, {}, 100);
    QCOMPARE(list.ds->RecordCount(), AssetCount - 1000);
    QCOMPARE(list.ds->RowValue(0, 0).toInt(), 1001);
    QCoreApplication::processEvents(); // the stopped read's notice arrives and changes nothing
    QCOMPARE(list.ds->RecordCount(), AssetCount - 1000);
    QVERIFY(scripted->Messages.isEmpty());
}

void TestRecordSet::badValueInALaterStep_data()
{
    QTest::addColumn<bool>("declared");
    QTest::newRow("in another thread") << true;
    QTest::newRow("in steps") << false;
}

void TestRecordSet::badValueInALaterStep()
{
    SKIP_ON_SERVER("the server refuses a value its column cannot hold");
    QFETCH(bool, declared);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(FillAssets(fixture));
    QVERIFY(fixture.Exec(u"update assets set OriginValue='一千' where Id=1200"_s));
    TList list(declared);
    QCOMPARE(list.set.QueryInSteps(ListSql, {}, FirstRows), FirstRows);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, list.ds->RecordCount());
    QVERIFY(!list.ds->Active());
    QCOMPARE(
        scripted->MessageTexts(),
        QStringList{u"\r\n数据库中有不能读取的数据:\r\n表 assets 中 Id 为 1200 的记录, 字段 OriginValue: "
                    "\"一千\" 不是有效的数字.\t"_s});
    // a write after the failed read goes ahead
    GlobalDatabase().ExecSQL(u"update assets set OriginValue=1 where Id=1200"_s);
}

QTEST_GUILESS_MAIN(TestRecordSet)
#include "test_record_set.moc"
