// Opening the repair records and the accessories of one asset that has a thousand of each, as their windows
// do, against opening that asset alone.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_set.h"
#include "data/database.h"
#include "records/accessories_set.h"
#include "records/repair_set.h"

#include <QCoreApplication>

namespace {

constexpr int RecordsPerAsset = 1000;

// The asset with the records: the first of the generated register, given its records once per run.
int RecordedAsset()
{
    static const int assetId = [] {
        GlobalRecordSet().Query(QStringLiteral("select min(Id) from assets"));
        const int id = GlobalRecordSet().DataSet()->Field(0)->AsInteger();
        TTransaction transaction(GlobalDatabase());
        for (const char *table : {"repair", "accessories"})
            GlobalDatabase().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        for (int i = 1; i <= RecordsPerAsset; ++i) {
            const QString day = QStringLiteral("'20%1-%2-%3 00:00:00'")
                                    .arg(10 + i % 10)
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            GlobalDatabase().Execute(
                QStringLiteral(
                    "insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, RepairDetails, "
                    "Fund, Handman, Sanctionman, [Note]) values (%1, %2, %3, '第%1次故障: 无法开机', "
                    "%3, '更换电源模块并清理内部灰尘, 测试运行正常', %4, '张三', '李四', '保修期外')")
                    .arg(i)
                    .arg(id)
                    .arg(day)
                    .arg(50 + i % 900));
            GlobalDatabase().Execute(
                QStringLiteral("insert into accessories(Id, AssetId, ProductName, PartNo, Unit, Qty, Fund, "
                               "Remark) values (%1, %2, '附件%1', 'XH-%1', '个', %3, %4, '随机附带')")
                    .arg(i)
                    .arg(id)
                    .arg(1 + i % 5)
                    .arg(10 + i % 300));
        }
        transaction.Commit();
        return id;
    }();
    return assetId;
}

void OpenAsset(benchmark::State &state)
{
    const int id = RecordedAsset();
    for (auto _ : state) {
        TAssetsSet asset;
        KeepTime(state, "OpenAsset", Seconds([&] { asset.OpenById(id); }));
        state.counters["rows"] = asset.DataSet()->RecordCount();
    }
}

void OpenRepairs(benchmark::State &state)
{
    const int id = RecordedAsset();
    for (auto _ : state) {
        TRepairSet repairs;
        KeepTime(state, "OpenRepairs", Seconds([&] { repairs.OpenByAsset(id); }));
        state.counters["rows"] = repairs.DataSet()->RecordCount();
    }
}

void OpenAccessories(benchmark::State &state)
{
    const int id = RecordedAsset();
    for (auto _ : state) {
        TAccessoriesSet accessories;
        KeepTime(state, "OpenAccessories", Seconds([&] { accessories.OpenByAsset(id); }));
        state.counters["rows"] = accessories.DataSet()->RecordCount();
    }
}

} // namespace

BENCHMARK(OpenAsset)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(OpenRepairs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(OpenAccessories)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // a thousand short rows read within the time of forty single-asset reads (a few milliseconds)
    AddRatioTarget("OpenRepairs", "OpenAsset", 40);
    AddRatioTarget("OpenAccessories", "OpenAsset", 40);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
