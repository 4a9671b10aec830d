// Emptying the register: the seven asset tables go in one transaction, everything else stays, and a failing
// statement leaves every table as it was.
#include "assets/asset_clearing.h"
#include "assets/asset_set.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The seven tables the clearing empties; the order only fixes how Counts lists them.
const QStringList AssetTables{u"reduce"_s,      u"repair"_s,       u"modification"_s, u"assetimages"_s,
                              u"accessories"_s, u"depreciation"_s, u"assets"_s};
// What a fresh start keeps.
const QStringList KeptTables{u"report"_s,   u"syscols"_s, u"operator"_s,
                             u"keyvalue"_s, u"options"_s, u"method"_s};

// The row count of each table, "table n".
QStringList Counts(const QStringList &tables)
{
    QStringList counts;
    for (const QString &table : tables)
        counts << table + u' ' + TTestDatabase::Rows(u"select count(*) from %1"_s.arg(table)).value(0);
    return counts;
}

// Puts one row in each asset table, two in assets, plus a syscols row so a kept table has a
// nonzero count to compare. It stops at the first insert that fails.
bool FillRegister(const TTestDatabase &db)
{
    const QStringList rows{u"insert into assets(Id, Name, Reduced) values (1, '甲', 0), (2, '乙', 1)"_s,
                           u"insert into reduce(Id, AssetId) values (1, 2)"_s,
                           u"insert into repair(Id, AssetId) values (1, 1)"_s,
                           u"insert into modification(Id, AssetId) values (1, 1)"_s,
                           u"insert into assetimages(Id, AssetId) values (1, 1)"_s,
                           u"insert into accessories(Id, AssetId) values (1, 1)"_s,
                           u"insert into depreciation(Id, AssetId) values (1, 1)"_s,
                           u"insert into syscols(F02, F06) values (1, 'layout')"_s};
    for (const QString &sql : rows)
        if (!db.Exec(sql))
            return false;
    return true;
}

} // namespace

class TestAssetClearing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearsTheRegisterAndKeepsTheRest()
    {
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QVERIFY(FillRegister(fixture));
        // Counts of the kept tables, taken before clearing, to compare with afterwards.
        const QStringList kept = Counts(KeptTables);

        ClearAssetData();
        QCOMPARE(Counts(AssetTables),
                 (QStringList{u"reduce 0"_s, u"repair 0"_s, u"modification 0"_s, u"assetimages 0"_s,
                              u"accessories 0"_s, u"depreciation 0"_s, u"assets 0"_s}));
        QCOMPARE(Counts(KeptTables), kept);

        // the next asset starts again at id 1, and clearing an empty register changes nothing
        TAssetsSet assets;
        assets.OpenById(-1);
        assets.DataSet()->Append();
        assets.NameFld()->SetAsString(u"新"_s);
        // Saving a new asset after clearing gives Id 1, which shows the Id numbering started over.
        assets.Save();
        QCOMPARE(assets.IdFld()->AsInteger(), 1);
        QVERIFY(fixture.Exec(u"delete from assets"_s));
        // Clearing an already empty register must not throw and leaves the kept tables as they
        // were.
        ClearAssetData();
        QCOMPARE(Counts(KeptTables), kept);
    }

    void aFailingStatementLeavesEveryTable()
    {
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QVERIFY(FillRegister(fixture));
        // the last delete is refused, after six tables were emptied
        QVERIFY(fixture.Exec(u"create trigger refuse before delete on assets "
                             "begin select raise(abort, '拒绝删除'); end"_s));
        const QStringList before = Counts(AssetTables);
        // ClearAssetData must throw an Exception whose message carries the database's own refusal
        // text.
        try {
            ClearAssetData();
            QFAIL("the refused delete was not reported");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().contains(u"拒绝删除"_s), qPrintable(error.Message()));
        }
        // The counts match the fill, so the deletes that ran before the refused one were undone
        // with it.
        QCOMPARE(Counts(AssetTables), before);
    }
};

QTEST_GUILESS_MAIN(TestAssetClearing)
#include "test_asset_clearing.moc"
