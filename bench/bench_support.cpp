/*
 * Collects the CPU times of the bench programs' benchmarks and compares them by ratio. KeepTime
 * and KeepStepTime file each time under its measurement name, and AddRatioTarget and
 * AddSummaryLine queue what PrintSummary will report. RunBenchmarksOnGeneratedAssets generates the
 * database, connects to it, runs the registered benchmarks and then prints the summary. Targets
 * and summary lines must therefore be added before it is called, or during the benchmarks.
 */
#include "bench_support.h"

#include "asset_generator.h"
#include "assets/asset_list_filter.h"
#include "assets/asset_set.h"
#include "data/database.h"
#include "data/sql_dialect.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// A measured time compared with a base time by the ratio of their medians; a Limit of zero or less
// prints the ratio without a target.
struct TRatioTarget
{
    std::string Measured;
    std::string Base;
    double Limit;
};

// Keyed by measurement name; each KeepStepTime call appends one time, so a name holds one value
// per iteration.
std::map<std::string, std::vector<double>> &Times()
{
    static std::map<std::string, std::vector<double>> times;
    return times;
}

std::vector<TRatioTarget> &Targets()
{
    static std::vector<TRatioTarget> targets;
    return targets;
}

QStringList &SummaryLines()
{
    static QStringList lines;
    return lines;
}

// The median seconds of a measurement; 0 when it did not run.
double Median(const std::string &measurement)
{
    const auto found = Times().find(measurement);
    if (found == Times().end() || found->second.empty())
        return 0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // An odd count takes the middle value; an even count averages the two middle ones, e.g. 1, 2,
    // 3, 4 gives (2 + 3) / 2 = 2.5.
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void PrintSummary()
{
    std::printf("\nTargets at %d assets (medians of CPU times, user and system):\n", BenchAssetCount());
    for (const TRatioTarget &target : Targets()) {
        const double measured = Median(target.Measured);
        const double base = Median(target.Base);
        // A measurement or base that never ran has a median of 0, and its line is left out.
        if (measured <= 0 || base <= 0)
            continue;
        const double ratio = measured / base;
        std::printf("  %-18s %9.1f ms / %-18s %9.1f ms = %5.2fx", target.Measured.c_str(), measured * 1000,
                    target.Base.c_str(), base * 1000, ratio);
        if (target.Limit > 0)
            std::printf("  (target within %.2fx: %s)\n", target.Limit,
                        ratio <= target.Limit ? "met" : "MISSED");
        else
            std::printf("  (no target)\n");
    }
    for (const QString &line : SummaryLines())
        std::printf("  %s\n", qUtf8Printable(line));
}

} // namespace

void OpenMainList(TAssetsSet &assets)
{
    ApplyListFilter(*assets.Where(), TAssetListFilter());
    assets.OpenWhere();
}

QString MainListEngineSql()
{
    TAssetsSet assets;
    ApplyListFilter(*assets.Where(), TAssetListFilter());
    return GlobalDatabase().Dialect().Translate(assets.Where()->SqlText(GlobalDatabase()));
}

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // User and system times each come as seconds plus microseconds, e.g. 1 s and 250000 µs give
    // 1.25.
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Seconds(const std::function<void()> &work)
{
    // Process CPU time, not wall time, so waiting on the disk or on child processes is not
    // counted.
    const double start = CpuSeconds(RUSAGE_SELF);
    work();
    return CpuSeconds(RUSAGE_SELF) - start;
}

void KeepTime(benchmark::State &state, const char *measurement, double seconds)
{
    // The benchmarks use UseManualTime, so this CPU time becomes the reported iteration time.
    state.SetIterationTime(seconds);
    KeepStepTime(measurement, seconds);
}

void KeepStepTime(const char *measurement, double seconds)
{
    Times()[measurement].push_back(seconds);
}

void AddRatioTarget(const char *measured, const char *base, double limit)
{
    Targets().push_back({measured, base, limit});
}

void AddSummaryLine(const QString &line)
{
    SummaryLines().append(line);
}

void MainListOpen(benchmark::State &state)
{
    for (auto _ : state) {
        auto assets = std::make_unique<TAssetsSet>();
        KeepTime(state, "MainListOpen", Seconds([&] { OpenMainList(*assets); }));
        state.counters["rows"] = assets->DataSet()->RecordCount();
        assets.reset(); // freeing the rows is not part of opening them
    }
}

int RunBenchmarksOnGeneratedAssets(int argc, char **argv)
{
    // The register is generated before connecting, so every benchmark reads the same database.
    GenerateAssetsDatabase(BenchDatabasePath(), BenchAssetCount());
    if (!GlobalDatabase().Connect(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
                .arg(BenchDatabasePath())))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after all benchmarks, so each median covers every kept iteration.
    PrintSummary();
    GlobalDatabase().SetConnected(false);
    return 0;
}
