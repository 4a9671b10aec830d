// Printing the main window's list with the default asset-list template: preparing its pages and writing
// them to PDF, against opening the same list, and the peak memory of a process that does all three.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_set.h"
#include "data/database.h"
#include "data/schema.h"
#include "reports/rep.h"
#include "reports/report_export.h"

#include <cstdio>
#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

namespace {

// The argument that makes the program the child that prints the list once and reports its memory.
const char *const PeakChildArgument = "--print-main-list-and-report-memory";

// The template the main window's menu lists first for a new database ("资产清单").
constexpr int AssetListTemplate = 1;

// The PDF written, beside the generated database.
QString PdfPath()
{
    return QStringLiteral("bench_report_%1.pdf").arg(BenchAssetCount());
}

// A generated database is kept between runs with the templates of the build that made it: the templates of
// this build replace them, so the benchmark prints the asset-list template as it is now.
void UseThisBuildsTemplates()
{
    static bool replaced = false;
    if (replaced)
        return;
    QFile seed(QStringLiteral(":/schema/report_seed.sql"));
    if (!seed.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("the program holds no report templates"));
    GlobalDatabase().Execute(QStringLiteral("delete from report"));
    for (const QString &statement : SplitScript(QString::fromUtf8(seed.readAll())))
        GlobalDatabase().Execute(statement);
    replaced = true;
}

// The runner the main window's menu item makes: the list as "d", the company and operator variables.
std::unique_ptr<TProjRep> AssetListRunner(TAssetsSet &assets)
{
    UseThisBuildsTemplates();
    auto rep = std::make_unique<TProjRep>();
    rep->AddDataSet(QStringLiteral("d"), assets.DataSet());
    rep->LoadTemplate(AssetListTemplate);
    return rep;
}

void PrepareAssetList(benchmark::State &state)
{
    TAssetsSet assets;
    OpenMainList(assets);
    try {
        for (auto _ : state) {
            const std::unique_ptr<TProjRep> rep = AssetListRunner(assets);
            TPreparedReport report;
            KeepTime(state, "PrepareAssetList", Seconds([&] { report = rep->Prepare(); }));
            if (!report.Problems.isEmpty()) {
                state.SkipWithError(qPrintable(report.Problems.first()));
                break;
            }
            state.counters["pages"] = report.PageCount();
        }
    } catch (const Exception &error) {
        state.SkipWithError(qPrintable(error.Message()));
    }
}

void PdfAssetList(benchmark::State &state)
{
    TAssetsSet assets;
    OpenMainList(assets);
    try {
        const TPreparedReport report = AssetListRunner(assets)->Prepare();
        for (auto _ : state)
            KeepTime(state, "PdfAssetList", Seconds([&] { ExportReportPdf(report, PdfPath()); }));
        state.counters["pages"] = report.PageCount();
        state.counters["pdf_MiB"] = double(QFileInfo(PdfPath()).size()) / (1024 * 1024);
    } catch (const Exception &error) {
        state.SkipWithError(qPrintable(error.Message()));
    }
}

// A process of this program that opens the list, prepares it and writes the PDF once: its peak resident
// memory.
void PrintPeakMemory(benchmark::State &state)
{
    double peak = 0, list = 0, prepared = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(PeakChildArgument)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child that prints the list failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        list = figures.value(0).toDouble();
        prepared = figures.value(1).toDouble();
        peak = figures.value(2).toDouble();
        state.SetIterationTime(1); // no time is measured here
    }
    state.counters["list_MiB"] = list;
    state.counters["prepared_MiB"] = prepared;
    state.counters["peak_MiB"] = peak;
    AddSummaryLine(
        QStringLiteral("peak memory of a process printing the main window's list to PDF: %1 MiB "
                       "(after opening the list %2 MiB, after preparing %3 MiB; target under 1 GB)")
            .arg(peak, 0, 'f', 0)
            .arg(list, 0, 'f', 0)
            .arg(prepared, 0, 'f', 0));
}

// The child's work: open the list, prepare the report, write the PDF; prints the peak resident MiB after
// each step.
int PrintMainListAndReportMemory()
{
    if (!GlobalDatabase().Connect(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
                .arg(BenchDatabasePath())))
        return 1;
    try {
        TAssetsSet assets;
        OpenMainList(assets);
        const double list = ProcStatusMiB("VmHWM:");
        const TPreparedReport report = AssetListRunner(assets)->Prepare();
        const double prepared = ProcStatusMiB("VmHWM:");
        ExportReportPdf(report, PdfPath());
        std::printf("%.1f %.1f %.1f\n", list, prepared, ProcStatusMiB("VmHWM:"));
    } catch (const Exception &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.Message()));
        return 1;
    }
    return 0;
}

} // namespace

BENCHMARK(MainListOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(PrepareAssetList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(PdfAssetList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(PrintPeakMemory)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    // Reports measure text with the fonts of a GUI application; no window is opened.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], PeakChildArgument) == 0)
        return PrintMainListAndReportMemory();
    AddRatioTarget("PrepareAssetList", "MainListOpen", 5);
    AddRatioTarget("PdfAssetList", "MainListOpen", 15);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
