// Stocktaking of the main window's list of the generated register against a collector file of 100,000
// lines (GBK, CR LF; most codes once, some twice, one line in twenty a code the register does not know):
// building the table from the list and reading the file, against opening the list; and writing the
// counted quantities in one transaction, into a copy of the database.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_set.h"
#include "assets/collected_data.h"
#include "data/database.h"
#include "exchange/gbk_text_file.h"

#include <memory>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int CollectorLines = 100000;

QString JetConnection(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
        .arg(path);
}

// The collector file, written once: the codes of the list in turn, counted as recorded except every
// seventh line (one more), and every twentieth line a code of no asset.
struct TCollectorFile
{
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("collector.txt"));

    TCollectorFile()
    {
        TAssetsSet assets;
        OpenMainList(assets);
        const TDataSet *ds = assets.DataSet();
        const int rows = ds->RecordCount();
        const int code = assets.CodeFld()->Index();
        const int qty = assets.QtyFld()->Index();
        QStringList lines;
        lines.reserve(CollectorLines);
        for (int line = 0; line < CollectorLines; ++line) {
            if (line % 20 == 19) {
                lines.append(QStringLiteral("未知%1,1").arg(line));
                continue;
            }
            const int row = line % rows;
            const int counted = ds->RowValue(row, qty).toInt() + (line % 7 == 0 ? 1 : 0);
            lines.append(ds->RowValue(row, code).toString() + QLatin1Char(',') + QString::number(counted));
        }
        WriteGbkTextFile(Path, lines);
    }
};

const TCollectorFile &CollectorFile()
{
    static const TCollectorFile file;
    return file;
}

// Each iteration: the table built from an open list, then the file read; both timed apart, the two
// together as the iteration's time.
void Stocktake(benchmark::State &state)
{
    const QString file = CollectorFile().Path;
    TAssetsSet assets;
    OpenMainList(assets);
    int counted = 0;
    int unknown = 0;
    for (auto _ : state) {
        auto data = std::make_unique<TCollectedData>(&assets);
        const double load = Seconds([&] { data->LoadAssets(); });
        const double read = Seconds([&] { data->ReadCollectorFile(file); });
        KeepStepTime("StocktakeLoadAssets", load);
        KeepStepTime("StocktakeReadFile", read);
        KeepTime(state, "Stocktake", load + read);
        counted = data->Summary().Counted;
        unknown = data->Summary().Unknown;
        data.reset();
    }
    state.counters["rows_counted"] = counted;
    state.counters["unknown_codes"] = unknown;
    state.counters["file_lines"] = CollectorLines;
}

// "更新" after a read: every differing row written in one transaction, into a fresh copy of the database.
void StocktakeApply(benchmark::State &state)
{
    const QString file = CollectorFile().Path;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("stocktake.db"));
    for (auto _ : state) {
        GlobalDatabase().SetConnected(false);
        QFile::remove(copy);
        if (!QFile::copy(BenchDatabasePath(), copy) || !GlobalDatabase().Connect(JetConnection(copy))) {
            state.SkipWithError("the copy of the database did not connect");
            break;
        }
        auto assets = std::make_unique<TAssetsSet>();
        OpenMainList(*assets);
        auto data = std::make_unique<TCollectedData>(assets.get());
        data->LoadAssets();
        data->ReadCollectorFile(file);
        KeepTime(state, "StocktakeApply", Seconds([&] { data->ApplyCounts(); }));
        data.reset();
        assets.reset();
    }
    GlobalDatabase().SetConnected(false);
    if (!GlobalDatabase().Connect(JetConnection(BenchDatabasePath())))
        state.SkipWithError("the generated database did not connect again");
}

} // namespace

BENCHMARK(MainListOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(Stocktake)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(StocktakeApply)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AddRatioTarget("StocktakeLoadAssets", "MainListOpen", 0);
    AddRatioTarget("StocktakeReadFile", "MainListOpen", 0);
    AddRatioTarget("Stocktake", "MainListOpen", 3);
    AddRatioTarget("StocktakeApply", "MainListOpen", 0);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
