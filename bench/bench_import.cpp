// The import of the whole generated register from the files the export writes of it (comma-separated text
// and an .xlsx workbook): reading and converting the sheet into the preview, and storing the preview in
// one transaction into an empty database, against opening the main window's list of the same assets; and
// the peak memory of a process that does a whole import.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_import.h"
#include "assets/asset_set.h"
#include "data/database.h"
#include "data/schema.h"
#include "exchange/data_export.h"
#include "exchange/sheet_source.h"
#include "support/errors.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The argument that makes the program the child that imports one file and reports its memory.
const char *const PeakChildArgument = "--import-and-report-memory";

QString JetConnection(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
        .arg(path);
}

// The files the import reads: the main window's list of the generated assets exported once with every
// visible field, as the export window writes them.
struct TExportedFiles
{
    QTemporaryDir Dir;
    QString Csv = Dir.filePath(QStringLiteral("assets.csv"));
    QString Xlsx = Dir.filePath(QStringLiteral("assets.xlsx"));

    TExportedFiles()
    {
        TAssetsSet assets;
        OpenMainList(assets);
        QList<int> fields;
        for (int i = 0; i < assets.DataSet()->FieldCount(); ++i)
            if (assets.DataSet()->Field(i)->Visible())
                fields.append(i);
        ExportDataSet(*assets.DataSet(), fields, TExportFormat::Csv, Csv);
        ExportDataSet(*assets.DataSet(), fields, TExportFormat::Xlsx, Xlsx);
    }
};

const TExportedFiles &ExportedFiles()
{
    static const TExportedFiles files;
    return files;
}

// The import window's preview: the first sheet read and every row converted into the empty target.
void LoadPreview(const QString &file, TAssetsSet &target)
{
    const TSheetData sheet = OpenSheetSource(file)->ReadSheet(0);
    target.OpenById(-1);
    TImportMappings mapping = AssetImportMapping(target);
    PresetImportMapping(mapping, sheet.Columns);
    LoadImportRows(sheet, mapping, *target.DataSet());
}

// An empty database of the program's schema, the session connected to it; the file is made anew.
bool ConnectEmptyDatabase(const QString &path)
{
    GlobalDatabase().SetConnected(false);
    QFile::remove(path);
    CreateDatabaseFile(path);
    return GlobalDatabase().Connect(JetConnection(path));
}

// Each iteration imports the whole file into a new empty database: the preview and the stored transaction
// timed apart, the whole import as the iteration's time. The session returns to the generated database.
void Import(benchmark::State &state, const QString &file, const char *preview, const char *store,
            const char *whole)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("import.db"));
    int stored = 0;
    for (auto _ : state) {
        if (!ConnectEmptyDatabase(target)) {
            state.SkipWithError("the empty database did not connect");
            break;
        }
        auto assets = std::make_unique<TAssetsSet>();
        const double previewSeconds = Seconds([&] { LoadPreview(file, *assets); });
        const double storeSeconds = Seconds([&] { stored = ImportAssetRows(*assets); });
        KeepStepTime(preview, previewSeconds);
        KeepStepTime(store, storeSeconds);
        KeepTime(state, whole, previewSeconds + storeSeconds);
        assets.reset();
    }
    state.counters["rows"] = stored;
    state.counters["file_MiB"] = double(QFile(file).size()) / (1024 * 1024);
    GlobalDatabase().SetConnected(false);
    if (!GlobalDatabase().Connect(JetConnection(BenchDatabasePath())))
        state.SkipWithError("the generated database did not connect again");
}

void ImportCsv(benchmark::State &state)
{
    Import(state, ExportedFiles().Csv, "ImportCsvPreview", "ImportCsvStore", "ImportCsv");
}

void ImportXlsx(benchmark::State &state)
{
    Import(state, ExportedFiles().Xlsx, "ImportXlsxPreview", "ImportXlsxStore", "ImportXlsx");
}

// A process of this program that only imports the file into an empty database: its peak resident memory.
void ImportPeakMemory(benchmark::State &state, const QString &file, const char *kind)
{
    double peak = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(PeakChildArgument), file});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            state.SkipWithError("the child that imports the file failed");
            return;
        }
        peak = child.readAllStandardOutput().trimmed().toDouble();
        state.SetIterationTime(1); // no time is measured here
    }
    state.counters["peak_MiB"] = peak;
    AddSummaryLine(QStringLiteral("peak memory of a process importing the %1 assets of the %2 file: %3 MiB "
                                  "(target under 1 GB)")
                       .arg(BenchAssetCount())
                       .arg(QString::fromLatin1(kind))
                       .arg(peak, 0, 'f', 0));
}

void ImportCsvPeakMemory(benchmark::State &state)
{
    ImportPeakMemory(state, ExportedFiles().Csv, "CSV");
}

void ImportXlsxPeakMemory(benchmark::State &state)
{
    ImportPeakMemory(state, ExportedFiles().Xlsx, ".xlsx");
}

// The child's work: a whole import of file into a new empty database, then the peak resident MiB printed.
int ReportImportMemory(const QString &file)
{
    QTemporaryDir dir;
    try {
        if (!ConnectEmptyDatabase(dir.filePath(QStringLiteral("import.db"))))
            return 1;
        TAssetsSet assets;
        LoadPreview(file, assets);
        ImportAssetRows(assets);
    } catch (const Exception &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.Message()));
        return 1;
    }
    std::printf("%.1f\n", ProcStatusMiB("VmHWM:"));
    GlobalDatabase().SetConnected(false);
    return 0;
}

} // namespace

BENCHMARK(MainListOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ImportXlsx)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ImportCsvPeakMemory)->UseManualTime()->Iterations(1);
BENCHMARK(ImportXlsxPeakMemory)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], PeakChildArgument) == 0)
        return ReportImportMemory(QString::fromLocal8Bit(argv[2]));
    AddRatioTarget("ImportCsvPreview", "MainListOpen", 0);
    AddRatioTarget("ImportCsvStore", "MainListOpen", 0);
    AddRatioTarget("ImportCsv", "MainListOpen", 30);
    AddRatioTarget("ImportXlsxPreview", "MainListOpen", 0);
    AddRatioTarget("ImportXlsxStore", "MainListOpen", 0);
    AddRatioTarget("ImportXlsx", "MainListOpen", 30);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
