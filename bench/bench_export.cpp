// The export of the whole main list with every field to comma-separated text and to an .xlsx workbook, as
// the export window and lanshi-cli export write them, against opening the main window's list of the same
// assets.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_set.h"
#include "exchange/data_export.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Export(benchmark::State &state, TExportFormat format, const char *measurement, const char *file)
{
    TAssetsSet assets;
    OpenMainList(assets);
    QList<int> fields;
    for (int i = 0; i < assets.DataSet()->FieldCount(); ++i)
        fields.append(i);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(file));
    for (auto _ : state)
        KeepTime(state, measurement,
                 Seconds([&] { ExportDataSet(*assets.DataSet(), fields, format, path); }));
    state.counters["rows"] = assets.DataSet()->RecordCount();
    state.counters["MiB"] = double(QFile(path).size()) / (1024 * 1024);
    state.counters["peak_MiB"] = ProcStatusMiB("VmHWM:");
}

void ExportCsv(benchmark::State &state)
{
    Export(state, TExportFormat::Csv, "ExportCsv", "assets.csv");
}

void ExportXlsx(benchmark::State &state)
{
    Export(state, TExportFormat::Xlsx, "ExportXlsx", "assets.xlsx");
}

} // namespace

BENCHMARK(MainListOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ExportXlsx)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AddRatioTarget("ExportCsv", "MainListOpen", 3);
    AddRatioTarget("ExportXlsx", "MainListOpen", 10);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
