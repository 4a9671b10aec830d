#pragma once
// What the benchmarks share: the session on the generated database, the main window's list, and the
// times kept for the targets, which are ratios of two measurements of one run.

#include <benchmark/benchmark.h>
#include <functional>
#include <QString>

class TAssetsSet;

// Opens the list as the main window does at login: the assets in service, in its order.
void OpenMainList(TAssetsSet &assets);
// The statement of that list as the connected engine receives it (the dialect's rewriting done).
QString MainListEngineSql();

// CPU seconds, user and system, of this process (RUSAGE_SELF) or of its children waited for
// (RUSAGE_CHILDREN). The targets compare CPU times: on a shared machine they vary less than wall-clock
// times, and every measured step runs on one core.
double CpuSeconds(int who);
// The CPU seconds work takes in this process.
double Seconds(const std::function<void()> &work);
// Reports seconds as this iteration's time (the benchmark uses manual time) and keeps it under the
// measurement's name.
void KeepTime(benchmark::State &state, const char *measurement, double seconds);
// Keeps seconds under the measurement's name only, for a step timed within a larger iteration.
void KeepStepTime(const char *measurement, double seconds);
// A target: the median time of measured within limit times that of base (limit 0: a ratio shown for
// reference). Printed after the run.
void AddRatioTarget(const char *measured, const char *base, double limit);
// A line printed in the summary after the run (a figure that is no ratio, such as peak memory).
void AddSummaryLine(const QString &line);

// The main window's list opened into its data set (shared by the benchmarks that compare with it).
void MainListOpen(benchmark::State &state);

// Generates the database, connects the session to it, runs the registered benchmarks and prints one line
// per target.
int RunBenchmarksOnGeneratedAssets(int argc, char **argv);
