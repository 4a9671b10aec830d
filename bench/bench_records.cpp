// Opening the repair records and the accessories of one asset that has a thousand of each, and the picture
// strip of an asset with fifty photos, as their windows do, against opening that asset alone.
#include "asset_generator.h"
#include "bench_support.h"

#include "assets/asset_set.h"
#include "data/database.h"
#include "records/accessories_set.h"
#include "records/image_strip.h"
#include "records/repair_set.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

constexpr int RecordsPerAsset = 1000;

// The asset with the records: the first of the generated register, given its records once per run.
int RecordedAsset()
{
    static const int assetId = [] {
        GlobalRecordSet().Query(QStringLiteral("select min(Id) from assets"));
        const int id = GlobalRecordSet().DataSet()->Field(0)->AsInteger();
        TTransaction transaction(GlobalDatabase());
        for (const char *table : {"repair", "accessories"})
            GlobalDatabase().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        for (int i = 1; i <= RecordsPerAsset; ++i) {
            const QString day = QStringLiteral("'20%1-%2-%3 00:00:00'")
                                    .arg(10 + i % 10)
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            GlobalDatabase().Execute(
                QStringLiteral(
                    "insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, RepairDetails, "
                    "Fund, Handman, Sanctionman, [Note]) values (%1, %2, %3, '第%1次故障: 无法开机', "
                    "%3, '更换电源模块并清理内部灰尘, 测试运行正常', %4, '张三', '李四', '保修期外')")
                    .arg(i)
                    .arg(id)
                    .arg(day)
                    .arg(50 + i % 900));
            GlobalDatabase().Execute(
                QStringLiteral("insert into accessories(Id, AssetId, ProductName, PartNo, Unit, Qty, Fund, "
                               "Remark) values (%1, %2, '附件%1', 'XH-%1', '个', %3, %4, '随机附带')")
                    .arg(i)
                    .arg(id)
                    .arg(1 + i % 5)
                    .arg(10 + i % 300));
        }
        transaction.Commit();
        return id;
    }();
    return assetId;
}

void OpenAsset(benchmark::State &state)
{
    const int id = RecordedAsset();
    for (auto _ : state) {
        TAssetsSet asset;
        KeepTime(state, "OpenAsset", Seconds([&] { asset.OpenById(id); }));
        state.counters["rows"] = asset.DataSet()->RecordCount();
    }
}

void OpenRepairs(benchmark::State &state)
{
    const int id = RecordedAsset();
    for (auto _ : state) {
        TRepairSet repairs;
        KeepTime(state, "OpenRepairs", Seconds([&] { repairs.OpenByAsset(id); }));
        state.counters["rows"] = repairs.DataSet()->RecordCount();
    }
}

void OpenAccessories(benchmark::State &state)
{
    const int id = RecordedAsset();
    for (auto _ : state) {
        TAccessoriesSet accessories;
        KeepTime(state, "OpenAccessories", Seconds([&] { accessories.OpenByAsset(id); }));
        state.counters["rows"] = accessories.DataSet()->RecordCount();
    }
}

constexpr int PicturesPerAsset = 50;

// The asset with the pictures: the same asset, given fifty photos of 1600 × 1200 (JPEG, a phone's size)
// once per run.
int PicturedAsset()
{
    static const int assetId = [] {
        const int id = RecordedAsset();
        TTransaction transaction(GlobalDatabase());
        GlobalDatabase().Execute(QStringLiteral("delete from assetimages"));
        for (int i = 1; i <= PicturesPerAsset; ++i) {
            QImage photo(1600, 1200, QImage::Format_RGB32);
            QPainter painter(&photo);
            QLinearGradient gradient(0, 0, 1600, 1200);
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 220));
            gradient.setColorAt(1, QColor::fromHsv((i * 71) % 360, 200, 90));
            painter.fillRect(photo.rect(), gradient);
            painter.end();
            // grain, so that the file is as large as a photo's (a smooth gradient compresses to almost
            // nothing)
            QRandomGenerator grain{quint32(i)};
            for (int y = 0; y < photo.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
                for (int x = 0; x < photo.width(); ++x) {
                    const int d = int(grain.bounded(48)) - 24;
                    line[x] = qRgb(qBound(0, qRed(line[x]) + d, 255), qBound(0, qGreen(line[x]) + d, 255),
                                   qBound(0, qBlue(line[x]) + d, 255));
                }
            }
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            photo.save(&buffer, "JPEG", 85);
            GlobalDatabase().Execute(
                QStringLiteral("insert into assetimages(Id, AssetId, Ext, Subject, Photo) "
                               "values (%1, %2, '.jpg', '照片%1', x'%3')")
                    .arg(i)
                    .arg(id)
                    .arg(QString::fromLatin1(jpeg.toHex())));
        }
        transaction.Commit();
        return id;
    }();
    return assetId;
}

// The strip's pictures read and decoded, as the accessories window does before drawing its thumbnails.
void OpenPictureStrip(benchmark::State &state)
{
    const int id = PicturedAsset();
    for (auto _ : state) {
        TImageStrip strip;
        KeepTime(state, "OpenPictureStrip", Seconds([&] { strip.LoadAsset(id); }));
        state.counters["pictures"] = strip.Pictures().size();
    }
    state.counters["peak_MiB"] = ProcStatusMiB("VmHWM:");
}

} // namespace

BENCHMARK(OpenAsset)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(OpenRepairs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(OpenAccessories)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(OpenPictureStrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // a thousand short rows read within the time of forty single-asset reads (a few milliseconds)
    AddRatioTarget("OpenRepairs", "OpenAsset", 40);
    AddRatioTarget("OpenAccessories", "OpenAsset", 40);
    // fifty photos read and decoded at thumbnail size: measured (time and peak memory), no target
    AddRatioTarget("OpenPictureStrip", "OpenAsset", 0);
    return RunBenchmarksOnGeneratedAssets(argc, argv);
}
