// The backup and the restore of the whole embedded database, as 备份 and 恢复 run them, against a plain
// copy of the same file read and written in blocks.
#include "bench_support.h"

#include "data/database.h"
#include "maintenance/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString SessionFile()
{
    return QFileInfo(GlobalDatabase().Connection().databaseName()).absoluteFilePath();
}

// The copy a simple program makes: read a block, write it, to the end; then flushed.
void PlainCopy(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot copy %s", qPrintable(from));
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = source.read(block.data(), block.size())) > 0;)
        target.write(block.constData(), n);
    target.flush();
}

void PlainFileCopy(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString from = SessionFile();
    const QString to = dir.filePath(QStringLiteral("plain.bak"));
    for (auto _ : state)
        KeepTime(state, "PlainFileCopy", Seconds([&] { PlainCopy(from, to); }));
    state.counters["MiB"] = double(QFileInfo(to).size()) / (1024 * 1024);
}

void Backup(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString to = dir.filePath(QStringLiteral("backup.bak"));
    for (auto _ : state)
        KeepTime(state, "Backup", Seconds([&] { BackupDatabase(GlobalDatabase(), to); }));
    state.counters["MiB"] = double(QFileInfo(to).size()) / (1024 * 1024);
}

// The checks a restore makes of its file before anything changes (SQLite's quick_check, the tables), a
// part of Restore.
void RestoreCheck(benchmark::State &state)
{
    const QString source = SessionFile();
    for (auto _ : state)
        KeepTime(state, "RestoreCheck", Seconds([&] { CheckRestoreFile(source); }));
}

// The restore works on a copy of the generated database, which it replaces; the session goes back to the
// generated one afterwards.
void Restore(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString original = GlobalDatabase().ConnectionString();
    const QString source = SessionFile();
    const QString backup = dir.filePath(QStringLiteral("saved.bak"));
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    PlainCopy(source, backup);
    PlainCopy(source, work);
    if (!GlobalDatabase().Connect(QString(original).replace(source, work)))
        qFatal("cannot connect to the copy");
    for (auto _ : state) {
        KeepTime(state, "Restore", Seconds([&] { RestoreDatabase(GlobalDatabase(), backup); }));
        state.PauseTiming();
        for (const QString &name :
             QDir(dir.path()).entryList({QStringLiteral("work.restore-*")}, QDir::Files))
            QFile::remove(dir.filePath(name));
        state.ResumeTiming();
    }
    GlobalDatabase().Connect(original);
}

} // namespace

BENCHMARK(PlainFileCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(RestoreCheck)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AddRatioTarget("Backup", "PlainFileCopy", 3);
    AddRatioTarget("Restore", "PlainFileCopy", 3);
    AddRatioTarget("RestoreCheck", "PlainFileCopy", 0);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
