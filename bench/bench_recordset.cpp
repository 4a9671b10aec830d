// What users wait for with a large register: the main window's list opened into its data set against a
// raw sqlite3 loop over the same statement, the memory that list takes, the whole list written as CSV by
// lanshi-cli against the sqlite3 program, and a reload with a three-column title sort against one without.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_list_filter.h"
#include "assets/asset_set.h"
#include "data/database.h"
#include "data/sqlite_functions.h"

#include <cstring>
#include <memory>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// The argument that makes the program the child that only opens the list and reports its memory.
const char *const PeakChildArgument = "--open-main-list-and-report-memory";

// The grid's title sort the reload keeps: three columns, one descending.
const QString TitleSort = QStringLiteral("UseDept, Name DESC, Code");

// Steps through every row of the statement reading each column with its stored type, as a hand-written
// program would; the program's functions and text order are registered as on its own connections.
void RawSqliteLoop(benchmark::State &state, const char *measurement, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(BenchDatabasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterSqliteFunctions(db);
    const QByteArray text = sql.toUtf8();
    for (auto _ : state) {
        long long checksum = 0;
        KeepTime(state, measurement, Seconds([&] {
                     sqlite3_stmt *statement = nullptr;
                     if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK)
                         state.SkipWithError(sqlite3_errmsg(db));
                     while (sqlite3_step(statement) == SQLITE_ROW) {
                         const int columns = sqlite3_column_count(statement);
                         for (int i = 0; i < columns; ++i) {
                             switch (sqlite3_column_type(statement, i)) {
                             case SQLITE_INTEGER:
                                 checksum += sqlite3_column_int64(statement, i);
                                 break;
                             case SQLITE_FLOAT:
                                 checksum += (long long)sqlite3_column_double(statement, i);
                                 break;
                             case SQLITE_TEXT:
                                 checksum += sqlite3_column_text(statement, i)[0] +
                                             sqlite3_column_bytes(statement, i);
                                 break;
                             default:
                                 break;
                             }
                         }
                     }
                     sqlite3_finalize(statement);
                 }));
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(db);
}

void RawMainList(benchmark::State &state)
{
    const QString sql = MainListEngineSql();
    AddSummaryLine(QStringLiteral("the main window's list as SQLite receives it: ") + sql);
    RawSqliteLoop(state, "RawMainList", sql);
}

void RawUnordered(benchmark::State &state)
{
    RawSqliteLoop(state, "RawUnordered", QStringLiteral("select * from assets"));
}

void UnorderedOpen(benchmark::State &state)
{
    for (auto _ : state) {
        auto assets = std::make_unique<TAssetsSet>();
        KeepTime(state, "UnorderedOpen",
                 Seconds([&] { assets->Query(QStringLiteral("select * from assets")); }));
        assets.reset();
    }
}

// The main window's first screen: the list opened in steps returns with its first rows, the rest to follow.
void MainListFirstScreen(benchmark::State &state)
{
    double seconds = 0;
    for (auto _ : state) {
        auto assets = std::make_unique<TAssetsSet>();
        ApplyListFilter(*assets->Where(), TAssetListFilter());
        seconds = Seconds([&] { assets->OpenWhereInSteps(); });
        KeepTime(state, "MainListFirstScreen", seconds);
        state.counters["rows"] = assets->DataSet()->LoadedRecordCount();
        assets.reset();
    }
    AddSummaryLine(
        QStringLiteral("the main window's first rows arrive in %1 ms (target within 1 s of the login)")
            .arg(seconds * 1000, 0, 'f', 0));
}

// A process of this program that only opens the main window's list: its peak resident memory and what
// the list added to it.
void MainListPeakMemory(benchmark::State &state)
{
    double peak = 0, growth = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(PeakChildArgument)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child that opens the list failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        peak = figures.value(0).toDouble();
        growth = figures.value(1).toDouble();
        state.SetIterationTime(1); // no time is measured here
    }
    const int assets = BenchAssetCount();
    state.counters["peak_MiB"] = peak;
    state.counters["list_MiB"] = growth;
    state.counters["bytes_per_asset"] = growth * 1024 * 1024 / assets;
    AddSummaryLine(QStringLiteral("peak memory of a process opening the main window's list: %1 MiB, the list "
                                  "%2 MiB (%3 bytes per asset; target under 700 MB at 1,000,000 assets)")
                       .arg(peak, 0, 'f', 0)
                       .arg(growth, 0, 'f', 0)
                       .arg(growth * 1024 * 1024 / assets, 0, 'f', 0));
}

// The child's work: open the list, print the peak resident MiB and the growth the list caused.
int ReportMainListMemory()
{
    if (!GlobalDatabase().Connect(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
                .arg(BenchDatabasePath())))
        return 1;
    TAssetsSet assets;
    const double before = ProcStatusMiB("VmRSS:");
    OpenMainList(assets);
    const double peak = ProcStatusMiB("VmHWM:");
    std::printf("%.1f %.1f\n", peak, peak - before);
    return 0;
}

// The CPU seconds a program takes with its output thrown away; negative when it failed.
double ProcessSeconds(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double start = CpuSeconds(RUSAGE_CHILDREN);
    process.start(program, arguments);
    const bool done = process.waitForFinished(-1);
    const double seconds = CpuSeconds(RUSAGE_CHILDREN) - start;
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : -1;
}

void TimeProcess(benchmark::State &state, const char *measurement, const QString &program,
                 const QStringList &arguments)
{
    for (auto _ : state) {
        const double seconds = ProcessSeconds(program, arguments);
        if (seconds < 0) {
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed")));
            return;
        }
        KeepTime(state, measurement, seconds);
    }
}

// lanshi-cli beside this program writing the whole asset list.
void CliAssets(benchmark::State &state)
{
    TimeProcess(state, "CliAssets", QCoreApplication::applicationDirPath() + QStringLiteral("/lanshi-cli"),
                {QStringLiteral("--db"), BenchDatabasePath(), QStringLiteral("assets")});
}

// The sqlite3 program writing the same ordered statement as CSV (it has no pinyin collation).
void SqliteCsv(benchmark::State &state)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty()) {
        state.SkipWithError(
            "the sqlite3 program is not installed (Debian package sqlite3): no CSV comparison");
        return;
    }
    TimeProcess(state, "SqliteCsv", sqlite,
                {QStringLiteral("-csv"), QStringLiteral("-header"), BenchDatabasePath(),
                 QStringLiteral("select * from assets order by Kind, Name, PartNo")});
}

// Reloads of the opened main window list, with the sort (empty for none) set once before.
void Reload(benchmark::State &state, const char *measurement, const QString &sort)
{
    TAssetsSet assets;
    OpenMainList(assets);
    assets.DataSet()->SetSort(sort);
    for (auto _ : state)
        KeepTime(state, measurement, Seconds([&] { assets.Refresh(); }));
    state.counters["rows"] = assets.DataSet()->RecordCount();
}

void ReloadUnsorted(benchmark::State &state)
{
    Reload(state, "ReloadUnsorted", QString());
}

void ReloadSorted(benchmark::State &state)
{
    Reload(state, "ReloadSorted", TitleSort);
}

} // namespace

BENCHMARK(RawMainList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(MainListOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(MainListFirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(RawUnordered)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(UnorderedOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(MainListPeakMemory)->UseManualTime()->Iterations(1);
BENCHMARK(SqliteCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(CliAssets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ReloadUnsorted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ReloadSorted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], PeakChildArgument) == 0)
        return ReportMainListMemory();
    AddRatioTarget("MainListOpen", "RawMainList", 2.5);
    AddRatioTarget("UnorderedOpen", "RawUnordered", 0);
    AddRatioTarget("CliAssets", "SqliteCsv", 2);
    AddRatioTarget("ReloadSorted", "ReloadUnsorted", 1.3);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
