#include "picture.h"

#include "support/errors.h"
#include "support/safe_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <memory>
#include <mutex>

namespace {

// The Qt image format that reads a raster extension; empty for the metafiles and unknown extensions.
QByteArray RasterFormat(const QString &ext)
{
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return "jpeg";
    if (ext == QLatin1String(".bmp"))
        return "bmp";
    if (ext == QLatin1String(".ico"))
        return "ico";
    if (ext == QLatin1String(".png"))
        return "png";
    if (ext == QLatin1String(".gif"))
        return "gif";
    return {};
}

[[noreturn]] void Damaged(const QString &ext, const QString &detail = QString())
{
    QString text = QStringLiteral("图片数据已损坏或不是 %1 格式,无法显示.").arg(ext);
    if (!detail.isEmpty())
        text += QStringLiteral("(%1)").arg(detail);
    throw Exception(text);
}

void CheckBytes(qint64 size)
{
    if (size > MaxPictureBytes)
        throw Exception(QStringLiteral("图片文件太大(%1 MB),图片不能超过 20 MB.")
                            .arg(double(size) / (1024 * 1024), 0, 'f', 1));
}

void CheckSide(const QSize &size)
{
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        throw Exception(QStringLiteral("图片太大(%1 × %2 像素),每边不能超过 %3 像素.")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(MaxPictureSide));
}

// Whether an image of size needs reducing to fit bound (an invalid bound keeps every size).
bool Exceeds(const QSize &size, const QSize &bound)
{
    return bound.isValid() && (size.width() > bound.width() || size.height() > bound.height());
}

QSize Fitted(const QSize &size, const QSize &bound)
{
    return size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Qt refuses to make a decoded image above one limit for the whole process (128 MB in Qt 6.4), which
// pictures the program takes pass: 10,000 × 10,000 pixels are 400 MB at 32 bits a pixel, 800 MB at the 64
// of 16-bit channels. For the reading of a picture whose header announced a size within the program's own
// limit the limit is raised to what that size needs at 64 bits a pixel, and put back afterwards; readings
// that raise it wait for each other.
class TAllocationLimitScope
{
public:
    explicit TAllocationLimitScope(const QSize &announced)
    {
        if (!announced.isValid() || announced.isEmpty())
            return;
        const qint64 neededMb = (qint64(announced.width()) * announced.height() * 8 >> 20) + 1;
        m_lock = std::unique_lock<std::mutex>(Mutex());
        m_previous = QImageReader::allocationLimit();
        if (m_previous > 0 && neededMb > m_previous) {
            QImageReader::setAllocationLimit(int(neededMb));
            m_raised = true;
        }
    }
    ~TAllocationLimitScope()
    {
        if (m_raised)
            QImageReader::setAllocationLimit(m_previous);
    }
    TAllocationLimitScope(const TAllocationLimitScope &) = delete;
    TAllocationLimitScope &operator=(const TAllocationLimitScope &) = delete;

private:
    static std::mutex &Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    std::unique_lock<std::mutex> m_lock;
    int m_previous = 0;
    bool m_raised = false;
};

QImage DecodeRaster(const QByteArray &data, const QString &ext, const QByteArray &format, const QSize &bound,
                    QSize &size)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size from the header, where the format tells it, refuses a huge picture before any pixel is made
    // and lets the reader decode straight to a reduced size (JPEG scales while decoding).
    const QSize announced = reader.size();
    const bool scaled = announced.isValid() && Exceeds(announced, bound);
    if (announced.isValid())
        CheckSide(announced);
    if (scaled)
        reader.setScaledSize(Fitted(announced, bound));
    QImage image;
    {
        const TAllocationLimitScope limit(announced);
        image = reader.read();
    }
    if (image.isNull())
        Damaged(ext, reader.errorString());
    size = scaled ? announced : image.size();
    CheckSide(size);
    return image;
}

// Both metafile kinds are turned into SVG by their library; Qt paints it at the metafile's own size.
QImage RenderSvg(const QByteArray &svg, const QString &ext)
{
    QSvgRenderer renderer(svg);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        Damaged(ext);
    CheckSide(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

QImage DecodeEmf(const QByteArray &data, const QString &ext)
{
    QByteArray contents = data; // the library takes a writable buffer
    generatorOptions options{};
    char emptyNamespace[] = "";
    options.nameSpace = emptyNamespace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char *out = nullptr;
    size_t outLength = 0;
    const int done = emf2svg(contents.data(), size_t(contents.size()), &out, &outLength, &options);
    const std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!done || !out || outLength == 0)
        Damaged(ext);
    return RenderSvg(QByteArray(out, qsizetype(outLength)), ext);
}

// Windows metafiles: the library's SVG device writes into a memory stream, which the library frees with
// the rest of its memory when the API is destroyed.
QImage DecodeWmf(const QByteArray &data, const QString &ext)
{
    wmfAPI *api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    if (wmf_api_create(&api, WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG,
                       &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        Damaged(ext);
    }
    const std::unique_ptr<wmfAPI, decltype(&wmf_api_destroy)> owned(api, &wmf_api_destroy);
    QByteArray contents = data;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(contents.data()), long(contents.size())) !=
        wmf_E_None)
        Damaged(ext);
    QByteArray svg;
    wmfD_Rect box{};
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_scan(api, 0, &box) == wmf_E_None &&
        wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 && height > 0) {
        if (width > unsigned(MaxPictureSide) || height > unsigned(MaxPictureSide)) {
            wmf_mem_close(api);
            CheckSide(QSize(int(qMin(width, 100000u)), int(qMin(height, 100000u))));
        }
        wmf_svg_t *device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->bbox = box;
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        const bool played = device->out && wmf_play(api, 0, &box) == wmf_E_None;
        if (device->out) {
            char *buffer = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &buffer, &length);
            device->out = nullptr;
            if (played && buffer && length > 0)
                svg = QByteArray(buffer, qsizetype(length));
        }
    }
    wmf_mem_close(api);
    if (svg.isEmpty())
        Damaged(ext);
    return RenderSvg(svg, ext);
}

} // namespace

bool IsKnownPictureExt(const QString &ext)
{
    return !RasterFormat(ext).isEmpty() || ext == QLatin1String(".emf") || ext == QLatin1String(".wmf");
}

QString PictureExtOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

TPicture TPicture::FromData(const QByteArray &data, const QString &ext)
{
    return FromData(data, ext, QSize());
}

TPicture TPicture::FromData(const QByteArray &data, const QString &ext, const QSize &bound)
{
    if (!IsKnownPictureExt(ext))
        throw Exception(UnknownPictureFormatMessage);
    CheckBytes(data.size());
    if (data.isEmpty())
        Damaged(ext);
    TPicture picture;
    const QByteArray format = RasterFormat(ext);
    if (!format.isEmpty()) {
        picture.m_image = DecodeRaster(data, ext, format, bound, picture.m_size);
    } else {
        picture.m_image = ext == QLatin1String(".emf") ? DecodeEmf(data, ext) : DecodeWmf(data, ext);
        picture.m_size = picture.m_image.size();
    }
    picture.m_data = data;
    picture.m_ext = ext;
    // A format that does not scale while decoding is reduced afterwards.
    if (Exceeds(picture.m_image.size(), bound))
        return picture.Reduced(bound);
    return picture;
}

TPicture TPicture::Reduced(const QSize &bound) const
{
    TPicture reduced = *this;
    if (Exceeds(m_image.size(), bound))
        reduced.m_image =
            m_image.scaled(Fitted(m_image.size(), bound), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return reduced;
}

TPicture TPicture::LoadFromFile(const QString &path)
{
    const QString ext = PictureExtOf(path);
    if (!IsKnownPictureExt(ext))
        throw Exception(UnknownPictureFormatMessage);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("不能读取文件 %1: %2").arg(path, file.errorString()));
    // The size is known before a byte is read: a huge file is refused without reading it.
    CheckBytes(file.size());
    const QByteArray data = file.read(MaxPictureBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("不能读取文件 %1: %2").arg(path, file.errorString()));
    try {
        return FromData(data, ext);
    } catch (const Exception &error) {
        throw Exception(QStringLiteral("文件 %1 不能作为图片载入:\r\n%2").arg(path, error.Message()));
    }
}

void TPicture::SaveToFile(const QString &path) const
{
    if (IsEmpty())
        throw Exception(QStringLiteral("没有可以输出的图片."));
    WriteFileSafely(path, m_data);
}

namespace {

// a ÷ b rounded half to even, for a ≥ 0 and b > 0.
qint64 RoundedQuotient(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    const qint64 twice = 2 * (a % b);
    if (twice > b || (twice == b && (q % 2) != 0))
        return q + 1;
    return q;
}

} // namespace

QSize ThumbnailSize(const QSize &picture)
{
    const qint64 w = picture.width();
    const qint64 h = picture.height();
    if (w <= 0 || h <= 0)
        return QSize(0, 0);
    const qint64 rx = RoundedQuotient(w, 104);
    const qint64 ry = RoundedQuotient(h, 84);
    if (rx > ry)
        return QSize(104, int(RoundedQuotient(h * 104, w)));
    return QSize(int(RoundedQuotient(w * 84, h)), 84);
}

QPoint ThumbnailOrigin(const QSize &shown)
{
    // The picture area is the frame above the 17-unit caption line.
    return QPoint(qMax(2, (120 - shown.width()) / 2), qMax(2, (100 - 17 - shown.height()) / 2));
}
