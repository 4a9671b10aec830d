// The asset table wrapper: saving, the cascading delete, calculated and looked-up fields, the brief text,
// and the asset lookup field of other record sets.
#include "assets/asset_id_field.h"
#include "assets/asset_set.h"
#include "scripted_interaction.h"
#include "settings/custom_labels.h"
#include "support/errors.h"
#include "test_database.h"

#include <optional>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Runs the query on the shared global record set and returns the first field of its first row as
// an integer. Each call replaces the previous result, so some tests call it only to run a query
// and then read other fields from GlobalRecordSet().
int Count(const QString &sql)
{
    GlobalRecordSet().Query(sql);
    return GlobalRecordSet().DataSet()->Field(0)->AsInteger();
}

// Appends one complete asset and saves it at once, so on return the row is in Browse state and has
// its Id. The fixed values (origin 12000, end value 0, five years, method 1, default service date
// 2004-01-15) are the figures the depreciation, brief and lookup tests check against.
void AppendAsset(TAssetsSet &assets, const QString &name, const QDate &service = QDate(2004, 1, 15))
{
    assets.DataSet()->Append();
    assets.NameFld()->SetAsString(name);
    assets.KindFld()->SetAsString(QStringLiteral("0301计算机设备"));
    assets.AccountDateFld()->SetValue(service);
    assets.OriginValueFld()->SetAsFloat(12000);
    assets.EndValueFld()->SetAsFloat(0);
    assets.UseYearsFld()->SetAsInteger(5);
    assets.MethodIdFld()->SetAsInteger(1);
    assets.Save();
}

// The cached values of the current row, for comparing it before and after.
QStringList CurrentRow(const TAssetsSet &assets)
{
    QStringList values;
    // Takes the display text of every field in field order, so calculated and looked-up fields are
    // compared as well as stored ones.
    for (int i = 0; i < assets.DataSet()->FieldCount(); ++i)
        values.append(assets.DataSet()->Field(i)->DisplayText());
    return values;
}

// Another program's connection to the same database file, holding a lock until it goes away.
class TLockingSession
{
public:
    // Opens a second named SQLite connection to the same file and runs the given begin statement.
    // m_ok is true only if the open, the begin and a first read all succeed.
    TLockingSession(const QString &path, const QString &begin) : m_name(QStringLiteral("locking-session"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_ok = db.open() && QSqlQuery(db).exec(begin);
        if (m_ok) {
            // a deferred transaction takes its shared lock with its first read
            QSqlQuery read(db);
            // next() fetches the counted row, so the read is carried out while the transaction is
            // open.
            m_ok = read.exec(QStringLiteral("select count(*) from assets")) && read.next();
        }
    }
    // Rolls back and closes inside an inner scope, so the QSqlDatabase handle is gone before
    // removeDatabase, which expects no live copies of the connection.
    ~TLockingSession()
    {
        {
            // The false argument returns the connection without opening it again if it is closed.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(QStringLiteral("rollback"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool IsValid() const { return m_ok; }

private:
    QString m_name;
    bool m_ok = false;
};

// Selects which write the data-driven test tries on a deleted asset; QTest rows carry it as an
// int.
enum TAssetWrite
{
    writeSave,
    writeQty,
    writeReduce,
    writeDelete
};

} // namespace

class TestAssetSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldsInGridOrder();
    void saveAllocatesIds();
    void updateKeepsReduction();
    void failedSaveCancelsTheRow();
    void cascadingDelete();
    void failedDeleteRollsBack();
    void refusedCommitKeepsTheRow_data();
    void refusedCommitKeepsTheRow();
    void writeToAGoneAssetChangesNothing_data();
    void writeToAGoneAssetChangesNothing();
    void endDate_data();
    void endDate();
    void openList();
    void brief();
    void depreciationOfTheCurrentRow();
    void quantityAndReduction();
    void assetIdLookups();
};

// Field order matters: 44 fields in all, with the seven at positions 20 to 26 in the order shown.
void TestAssetSet::fieldsInGridOrder()
{
    TTestDatabase fixture;
    TAssetsSet assets;
    const QStringList names = assets.DataSet()->FieldNames();
    QCOMPARE(names.size(), 44);
    QCOMPARE(names.mid(20, 7), (QStringList{QStringLiteral("EndValueRate"), QStringLiteral("UseYears"),
                                            QStringLiteral("EndDateCalc"), QStringLiteral("AssetNote"),
                                            QStringLiteral("MethodId"), QStringLiteral("MethodName"),
                                            QStringLiteral("Reduced")}));
    QCOMPARE(assets.Str1Fld()->DisplayLabel(), QStringLiteral("字符型1"));
    QCOMPARE(assets.Date3Fld()->DisplayLabel(), QStringLiteral("日期型3"));
    QVERIFY(!assets.MethodIdFld()->Visible());
    QCOMPARE(assets.OriginValueFld()->DisplayFormat(), QStringLiteral(",0.00"));

    // an asset set takes the labels current when it is made
    CustomFieldLabels().SetLabel(0, QStringLiteral("资产条码"));
    TAssetsSet relabelled;
    QCOMPARE(relabelled.Str1Fld()->DisplayLabel(), QStringLiteral("资产条码"));
    QCOMPARE(assets.Str1Fld()->DisplayLabel(), QStringLiteral("字符型1"));
    CustomFieldLabels().Reset();
}

void TestAssetSet::saveAllocatesIds()
{
    TTestDatabase fixture;
    TAssetsSet assets;
    // A filter of -1 lists every asset, reduced or not, as openList shows.
    assets.OpenList(-1);
    AppendAsset(assets, QStringLiteral("电脑"));
    // The first insert into an empty table gets Id 1.
    QCOMPARE(assets.IdFld()->AsInteger(), 1);
    QCOMPARE(assets.DataSet()->State(), TDataSetState::Browse);
    Count(QStringLiteral("select Reduced from assets where Id=1"));
    QCOMPARE(GlobalRecordSet().DataSet()->Field(0)->AsString(),
             QStringLiteral("0")); // a null Reduced is written as 0

    // Puts Id 41 directly into the table, so the next Id handed out is one past the largest, 42.
    QVERIFY(fixture.Exec(QStringLiteral("insert into assets(Id, Name) values (41, '旧')")));
    AppendAsset(assets, QStringLiteral("打印机"));
    QCOMPARE(assets.IdFld()->AsInteger(), 42);
    // The row inserted directly is not in the list, so the list holds two rows and the new one is
    // the second.
    QCOMPARE(assets.DataSet()->RecNo(), 2); // the new row stays at the end, no re-query
    QCOMPARE(Count(QStringLiteral("select count(*) from assets where Name='打印机' and MethodId=1")), 1);
}

// An edit saved through Save writes Name but not the reduction fields: ReduceWay keeps the stored
// 报废 although the field was changed to 出售, and Reduced stays 1.
void TestAssetSet::updateKeepsReduction()
{
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into assets(Id, Name, Reduced, ReduceWay) values (7, 'a', 1, '报废')")));
    TAssetsSet assets;
    assets.OpenById(7);
    assets.DataSet()->Edit();
    assets.NameFld()->SetAsString(QStringLiteral("b"));
    assets.ReduceWayFld()->SetAsString(QStringLiteral("出售"));
    assets.Save();
    GlobalRecordSet().Query(QStringLiteral("select Name, ReduceWay, Reduced from assets where Id=7"));
    QCOMPARE(GlobalRecordSet().DataSet()->Field(0)->AsString(), QStringLiteral("b"));
    QCOMPARE(GlobalRecordSet().DataSet()->Field(1)->AsString(), QStringLiteral("报废"));
    QCOMPARE(GlobalRecordSet().DataSet()->Field(2)->AsInteger(), 1);
}

void TestAssetSet::failedSaveCancelsTheRow()
{
    TTestDatabase fixture;
    TAssetsSet assets;
    assets.OpenList(-1);
    AppendAsset(assets, QStringLiteral("电脑"));
    // From here on every insert and every update on assets is aborted, after the first row has
    // already been saved.
    QVERIFY(fixture.Exec(QStringLiteral(
        "create trigger refuse before insert on assets begin select raise(abort, 'refused'); end")));
    QVERIFY(fixture.Exec(QStringLiteral(
        "create trigger refuseupdate before update on assets begin select raise(abort, 'refused'); end")));

    assets.DataSet()->Append();
    assets.NameFld()->SetAsString(QStringLiteral("新"));
    try {
        assets.Save();
        QFAIL("the insert should fail");
    } catch (const EDatabaseError &error) {
        // The error text is the trigger's message, then CRLF, then the insert statement that
        // failed.
        QVERIFY2(error.Message().startsWith(QStringLiteral("refused\r\ninsert into assets(Id, Code,")),
                 qPrintable(error.Message()));
    }
    // The failed append is cancelled: only the saved row remains, and the set is back in Browse.
    QCOMPARE(assets.DataSet()->RecordCount(), 1);
    QCOMPARE(assets.DataSet()->State(), TDataSetState::Browse);

    assets.DataSet()->Edit();
    assets.NameFld()->SetAsString(QStringLiteral("改"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, assets.Save());
    // A failed update also ends the edit and restores the values read before it.
    QCOMPARE(assets.NameFld()->AsString(), QStringLiteral("电脑")); // the old values are back
}

void TestAssetSet::cascadingDelete()
{
    TTestDatabase fixture;
    TAssetsSet assets;
    assets.OpenList(-1);
    AppendAsset(assets, QStringLiteral("电脑"));
    AppendAsset(assets, QStringLiteral("留下"));
    // Each of the six child tables gets one row for asset 1 and one for asset 2.
    for (const char *table :
         {"modification", "accessories", "assetimages", "reduce", "repair", "depreciation"})
        QVERIFY(fixture.Exec(QStringLiteral("insert into %1(Id, AssetId) values (1, 1), (2, 2)")
                                 .arg(QString::fromLatin1(table))));
    // Rows stay in append order, so First selects asset 1.
    assets.DataSet()->First();
    assets.Delete();
    QCOMPARE(assets.DataSet()->RecordCount(), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from assets")), 1);
    for (const char *table :
         {"modification", "accessories", "assetimages", "reduce", "repair", "depreciation"})
        QCOMPARE(
            Count(QStringLiteral("select count(*) from %1 where AssetId=1").arg(QString::fromLatin1(table))),
            0);
    // Asset 2's child rows survive; repair is checked as a sample.
    QCOMPARE(Count(QStringLiteral("select count(*) from repair where AssetId=2")), 1);
}

void TestAssetSet::failedDeleteRollsBack()
{
    // Messages are collected in scripted->Messages instead of being shown, so the test can read
    // them.
    TScriptedScope scripted;
    TTestDatabase fixture;
    TAssetsSet assets;
    assets.OpenList(-1);
    AppendAsset(assets, QStringLiteral("电脑"));
    QVERIFY(fixture.Exec(QStringLiteral("insert into modification(Id, AssetId) values (1, 1)")));
    QVERIFY(fixture.Exec(QStringLiteral("insert into repair(Id, AssetId) values (1, 1)")));
    QVERIFY(fixture.Exec(QStringLiteral(
        "create trigger refuse before delete on assets begin select raise(abort, 'in use'); end")));
    // Delete reports the failure as a message and does not throw; no try block is needed.
    assets.Delete();
    QCOMPARE(assets.DataSet()->RecordCount(), 1);
    // The child rows deleted before the asset are back, so the whole cascade was undone together.
    QCOMPARE(Count(QStringLiteral("select count(*) from modification")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from repair")), 1);
    QCOMPARE(scripted->Messages.size(), 1);
    // the delete checks the asset still holds what the list shows
    QVERIFY2(scripted->LastMessageText().startsWith(
                 QStringLiteral("\r\nin use\r\ndelete from assets where Id=:Code and Reduced")),
             qPrintable(scripted->LastMessageText()));
}

void TestAssetSet::refusedCommitKeepsTheRow_data()
{
    // Each row gives the statement the other session opens its transaction with.
    QTest::addColumn<QString>("lock");
    // a reader keeps the commit from taking the file; a writer already keeps the first delete from starting
    QTest::newRow("another session reading") << QStringLiteral("begin");
    QTest::newRow("another session about to write") << QStringLiteral("begin immediate");
}

void TestAssetSet::refusedCommitKeepsTheRow()
{
    QFETCH(QString, lock);
    // The test relies on SQLite's file lock, which the given reason names.
    SKIP_ON_SERVER("SQLite's file lock");
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet assets;
    assets.OpenList(-1);
    AppendAsset(assets, QStringLiteral("电脑"));
    AppendAsset(assets, QStringLiteral("留下"));
    QVERIFY(fixture.Exec(QStringLiteral("insert into repair(Id, AssetId) values (1, 1)")));
    QVERIFY(fixture.Exec(QStringLiteral("insert into modification(Id, AssetId) values (1, 1)")));
    // the lock is not waited out for the test's sake
    QVERIFY(fixture.Exec(QStringLiteral("pragma busy_timeout=50")));
    assets.DataSet()->First();
    const QStringList before = CurrentRow(assets);
    {
        // The other session holds its lock only inside this block; its destructor rolls back and
        // closes.
        TLockingSession other(fixture.Path(), lock);
        QVERIFY(other.IsValid());
        assets.Delete();
    }
    QCOMPARE(scripted->Messages.size(), 1);
    QVERIFY2(scripted->LastMessageText().contains(QStringLiteral("locked")),
             qPrintable(scripted->LastMessageText()));
    // The failure also ended this connection's transaction, so the later delete starts afresh.
    QVERIFY(!GlobalDatabase().InTransaction());
    QCOMPARE(assets.DataSet()->RecordCount(), 2);
    QCOMPARE(assets.DataSet()->RecNo(), 1);
    // The current row is still asset 1 with every displayed value unchanged.
    QCOMPARE(CurrentRow(assets), before);
    QCOMPARE(Count(QStringLiteral("select count(*) from assets")), 2);
    QCOMPARE(Count(QStringLiteral("select count(*) from repair where AssetId=1")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from modification where AssetId=1")), 1);

    // once the other session has gone the same delete goes through
    assets.Delete();
    // Still one message: the second delete succeeds without reporting anything.
    QCOMPARE(scripted->Messages.size(), 1);
    QCOMPARE(assets.DataSet()->RecordCount(), 1);
    QCOMPARE(assets.NameFld()->AsString(), QStringLiteral("留下"));
    QCOMPARE(Count(QStringLiteral("select count(*) from assets")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from repair")), 0);
}

void TestAssetSet::writeToAGoneAssetChangesNothing_data()
{
    QTest::addColumn<int>("write");
    QTest::newRow("save of an edit") << int(writeSave);
    QTest::newRow("quantity") << int(writeQty);
    QTest::newRow("reduction") << int(writeReduce);
    QTest::newRow("cascading delete") << int(writeDelete);
}

// Asset 1 is deleted behind the list's back. Save, SetQty and the reduction throw ERowGone with
// the gone text and show nothing. Delete does not throw and shows one message made of CRLF, the
// text and a tab. In every case the set returns to Browse with both rows, the same current row and
// the same values.
void TestAssetSet::writeToAGoneAssetChangesNothing()
{
    QFETCH(int, write);
    const QString gone = QStringLiteral("该资产已不存在,可能已被其他用户删除.");
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TAssetsSet assets;
    assets.OpenList(-1);
    AppendAsset(assets, QStringLiteral("电脑"));
    AppendAsset(assets, QStringLiteral("留下"));
    QVERIFY(fixture.Exec(QStringLiteral("insert into repair(Id, AssetId) values (1, 1)")));
    assets.DataSet()->First();
    const QStringList before = CurrentRow(assets);
    // another session deletes the asset after this list was read
    QVERIFY(fixture.Exec(QStringLiteral("delete from assets where Id=1")));

    TDataSet *ds = assets.DataSet();
    // An empty optional tells "nothing thrown" apart from a thrown message.
    std::optional<QString> raised;
    try {
        switch (write) {
        case writeSave:
            ds->Edit();
            assets.NameFld()->SetAsString(QStringLiteral("改名"));
            assets.Save();
            break;
        case writeQty:
            assets.SetQty(9);
            break;
        case writeReduce:
            // the reduction's own steps: edit, write, post; a failed write cancels the edit
            ds->Edit();
            assets.ReducedFld()->SetAsInteger(1);
            assets.ReduceWayFld()->SetAsString(QStringLiteral("报废"));
            try {
                assets.SaveReduce();
            } catch (...) {
                ds->Cancel();
                throw;
            }
            ds->Post();
            break;
        default:
            assets.Delete();
            break;
        }
    } catch (const ERowGone &error) {
        raised = error.Message();
    }
    if (write == writeDelete) {
        QVERIFY(!raised);
        QCOMPARE(scripted->MessageTexts(), QStringList{QStringLiteral("\r\n") + gone + QStringLiteral("\t")});
    } else {
        // value_or gives a readable placeholder when nothing was thrown, so a failure shows that
        // case.
        QCOMPARE(raised.value_or(QStringLiteral("<nothing raised>")), gone);
        QVERIFY(scripted->Messages.isEmpty());
    }
    QCOMPARE(ds->State(), TDataSetState::Browse);
    QCOMPARE(ds->RecordCount(), 2);
    QCOMPARE(ds->RecNo(), 1);
    QCOMPARE(CurrentRow(assets), before);
    // nothing came back and nothing else changed
    QCOMPARE(TTestDatabase::Rows(QStringLiteral("select Id, Name, Qty, Reduced from assets")),
             QStringList{QStringLiteral("2 留下  0")});
    // The repair row of the deleted asset is untouched, so the delete did not run.
    QCOMPARE(Count(QStringLiteral("select count(*) from repair")), 1);
}

void TestAssetSet::endDate_data()
{
    QTest::addColumn<QDate>("service");
    QTest::addColumn<int>("years");
    QTest::addColumn<QDate>("end");
    QTest::newRow("five years") << QDate(2004, 1, 31) << 5 << QDate(2009, 1, 31);
    // 2004-02-29 plus one year has no Feb 29 and is clipped to Feb 28.
    QTest::newRow("leap day clipped") << QDate(2004, 2, 29) << 1 << QDate(2005, 2, 28);
    // Without a service date the calculated end date is 1901-12-30.
    QTest::newRow("no service date") << QDate() << 2 << QDate(1901, 12, 30);
}

void TestAssetSet::endDate()
{
    QFETCH(QDate, service);
    QFETCH(int, years);
    QFETCH(QDate, end);
    TTestDatabase fixture;
    TAssetsSet assets;
    assets.OpenList(-1);
    assets.DataSet()->Append();
    assets.AccountDateFld()->SetValue(service.isValid() ? QVariant(service) : QVariant());
    assets.UseYearsFld()->SetAsInteger(years);
    assets.Save();
    // EndDateCalc is derived from AccountDate and UseYears and is read after Save.
    QCOMPARE(assets.EndDateCalcFld()->AsDateTime().date(), end);
}

void TestAssetSet::openList()
{
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into assets(Id, Kind, Name, PartNo, Reduced) values (1, 'B', 'x', '2', 0), "
                       "(2, 'A', 'y', '1', 1), (3, 'A', 'x', '9', 0), (4, 'A', 'x', '3', 0)")));
    TAssetsSet assets;
    auto ids = [&](int filter) {
        assets.OpenList(filter);
        return assets.JoinValues(assets.IdFld(), QStringLiteral(","));
    };
    // Filter 0 lists only unreduced assets, sorted by Kind, Name, PartNo: 4 (A,x,3), 3 (A,x,9), 1
    // (B,x,2).
    QCOMPARE(ids(0), QStringLiteral("4,3,1"));
    // Filter 1 lists only reduced assets.
    QCOMPARE(ids(1), QStringLiteral("2"));
    // With every asset, asset 2 (A,y) falls between the A,x rows and the B row.
    QCOMPARE(ids(-1), QStringLiteral("4,3,2,1"));
    // With filter -1 the where clause is empty, which leaves two spaces before order by.
    QCOMPARE(assets.SqlText(), QStringLiteral("select * from assets  order by Kind, Name, PartNo"));
}

void TestAssetSet::brief()
{
    TTestDatabase fixture;
    TAssetsSet assets;
    assets.OpenList(-1);
    // An empty list gives an empty brief.
    QCOMPARE(assets.AsBrief(), QString());
    AppendAsset(assets, QStringLiteral("电脑"));
    const QStringList lines = assets.AsBrief().split(QStringLiteral("\r\n"));
    // Labels are right-aligned to one width, and an empty value such as the detailed configuration
    // keeps its line.
    QCOMPARE(lines.size(), 19); // 18 lines and the text after the last line break
    QCOMPARE(lines.at(1), QStringLiteral("      名称: 电脑"));
    QCOMPARE(lines.at(5), QStringLiteral("  详细配置: "));
    // Dates come out as yyyy-MM-dd and money with thousands separators.
    QCOMPARE(lines.at(14), QStringLiteral("  启用日期: 2004-01-15"));
    QCOMPARE(lines.at(15), QStringLiteral("      原值: 12,000.00"));
}

void TestAssetSet::depreciationOfTheCurrentRow()
{
    TTestDatabase fixture;
    TAssetsSet assets;
    assets.OpenList(-1);
    AppendAsset(assets, QStringLiteral("电脑"));
    QCOMPARE(assets.MethodNameFld()->AsString(), QStringLiteral("平均年限法"));
    // Nothing is calculated before CalcDepreciation, so the monthly amount is 0.
    QCOMPARE(assets.MonthDepreciation().Raw(), 0);
    assets.CalcDepreciation(2008, 12);
    // Straight line over five years: (12000 − 0) / 60 months = 200 a month. By 2008-12 the total
    // is 59 × 200 = 11,800, leaving 12000 − 11800 = 200 net.
    QCOMPARE(assets.MonthDepreciation().Format(), QStringLiteral("200.00"));
    QCOMPARE(assets.TotalDepreciation().Format(), QStringLiteral("11,800.00"));
    QCOMPARE(assets.NetValue().Format(), QStringLiteral("200.00"));
}

void TestAssetSet::quantityAndReduction()
{
    TTestDatabase fixture;
    TAssetsSet assets;
    assets.OpenList(-1);
    // SetQty on an empty list changes nothing and does not throw.
    assets.SetQty(3); // nothing to change in an empty list
    AppendAsset(assets, QStringLiteral("电脑"));
    assets.SetQty(3);
    // SetQty writes the quantity to the database straight away; the set needs no Save.
    QCOMPARE(Count(QStringLiteral("select Qty from assets where Id=1")), 3);
    assets.DataSet()->Edit();
    assets.ReducedFld()->SetAsInteger(1);
    assets.ReduceDateFld()->SetValue(QDate(2009, 1, 1));
    assets.ReduceWayFld()->SetAsString(QStringLiteral("报废"));
    // The same steps the reduction takes: edit, set the fields, write with SaveReduce, then Post
    // to end the edit.
    assets.SaveReduce();
    assets.DataSet()->Post();
    QCOMPARE(
        Count(QStringLiteral(
            "select count(*) from assets where Reduced=1 and ReduceWay='报废' and ReduceDate=#2009-01-01#")),
        1);
}

void TestAssetSet::assetIdLookups()
{
    TTestDatabase fixture;
    {
        TAssetsSet assets;
        assets.OpenList(-1);
        AppendAsset(assets, QStringLiteral("电脑"));
    }
    QVERIFY(
        fixture.Exec(QStringLiteral("insert into repair(Id, AssetId, Fund) values (1, 1, 300), (2, 99, 5)")));
    TRecordSet repairs;
    repairs.AddField(TFieldType::Integer, QStringLiteral("Id"));
    // Adds the AssetId field and its looked-up asset fields to the repair set before the query is
    // run.
    TAssetIdFld *asset = TAssetIdFld::AddTo(repairs);
    repairs.Query(QStringLiteral("select * from repair order by Id"));
    // The id field itself is hidden; the looked-up fields show the asset.
    QVERIFY(!asset->Visible());
    QCOMPARE(asset->NameFld()->AsString(), QStringLiteral("电脑"));
    QCOMPARE(asset->AccountDateFld()->AsString(), QStringLiteral("2004-01-15"));
    QCOMPARE(asset->OriginValueFld()->DisplayText(), QStringLiteral("12,000.00"));
    QCOMPARE(asset->MethodNameFld()->AsString(), QStringLiteral("平均年限法"));
    // The looked-up fields carry the asset table's labels.
    QCOMPARE(asset->UseDeptFld()->DisplayLabel(), QStringLiteral("使用部门"));
    repairs.DataSet()->Next();
    // Repair 2 points at asset 99, which is not in the table, so its looked-up fields are null.
    QVERIFY(asset->NameFld()->IsNull()); // an asset that no longer exists
}

QTEST_GUILESS_MAIN(TestAssetSet)
#include "test_asset_set.moc"
