// The monthly and yearly depreciation tables and the composition analysis (which computes every asset's net
// value), against opening the main window's list of the same assets.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_set.h"
#include "depreciation/depreciation_tables.h"
#include "reports/asset_sumset.h"

#include <QCoreApplication>

namespace {

// The assets the tables list: depreciated and in service.
void OpenDepreciatedAssets(benchmark::State &state)
{
    for (auto _ : state) {
        TAssetsSet assets;
        KeepTime(state, "OpenDepreciated", Seconds([&] {
                     assets.Where()->DataSet()->Edit();
                     assets.Where()->ReducedFld()->SetAsBoolean(false);
                     assets.Where()->IsDeprFld()->SetAsBoolean(true);
                     assets.Where()->DataSet()->Post();
                     assets.OpenWhere();
                 }));
        state.counters["rows"] = assets.DataSet()->RecordCount();
    }
}

void MonthlyTable(benchmark::State &state)
{
    TDepreciation table;
    for (auto _ : state)
        KeepTime(state, "MonthlyTable", Seconds([&] { table.Calculate(2015, 6, QString(), QString()); }));
    state.counters["rows"] = table.DataSet()->RecordCount();
    state.counters["peak_MiB"] = ProcStatusMiB("VmHWM:");
}

void YearlyTable(benchmark::State &state)
{
    TDepreciationByYear table;
    for (auto _ : state)
        KeepTime(state, "YearlyTable", Seconds([&] { table.Calculate(2015, QString(), QString()); }));
    state.counters["rows"] = table.DataSet()->RecordCount();
    state.counters["peak_MiB"] = ProcStatusMiB("VmHWM:");
}

// By department: the list of the assets in service, each asset's net value, the groups and their shares.
void Composition(benchmark::State &state)
{
    TCustomAssetSumset table;
    for (auto _ : state)
        KeepTime(state, "Composition", Seconds([&] { table.Calculate(3, 2015, 6); }));
    state.counters["rows"] = table.DataSet()->RecordCount();
    state.counters["peak_MiB"] = ProcStatusMiB("VmHWM:");
}

} // namespace

BENCHMARK(MainListOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(OpenDepreciatedAssets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(MonthlyTable)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(YearlyTable)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(Composition)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AddRatioTarget("MonthlyTable", "MainListOpen", 1);
    AddRatioTarget("YearlyTable", "MainListOpen", 1.5);
    AddRatioTarget("Composition", "MainListOpen", 3);
    AddRatioTarget("MonthlyTable", "OpenDepreciated", 0);
    AddRatioTarget("YearlyTable", "OpenDepreciated", 0);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
