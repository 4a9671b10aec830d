#pragma once
// Makes a database of N generated assets with realistic Chinese text, for the benchmarks.

#include <QString>

// Creates (or reuses, when this generator made it with `count` assets) the database file at path: every
// column filled, the reduction columns for the one asset in twenty that is reduced. Methods are mixed,
// lives 3 to 30 years, service dates spread over 20 years.
void GenerateAssetsDatabase(const QString &path, int count);

// The number of assets the benchmarks generate: LANSHI_BENCH_ASSETS, 100,000 by default.
int BenchAssetCount();
// The generated database beside the benchmark (bench_assets_N.db in the working folder).
QString BenchDatabasePath();
// A line of /proc/self/status ("VmRSS:", "VmHWM:") in MiB, 0 where there is none.
double ProcStatusMiB(const char *key);
