#pragma once
// A picture as the program keeps it: the bytes in their own file format, the format as the lower-case file
// extension with its dot, and the decoded image. A picture that is not empty always decoded. A picture
// decoded for a thumbnail keeps a reduced image (decoding a JPEG at a fraction of its size is many times
// faster, and fifty phone photos decoded whole would take hundreds of megabytes); its size and bytes stay its
// own.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The largest picture file the program takes, and the longest side in pixels.
inline constexpr qint64 MaxPictureBytes = 20 * 1024 * 1024;
inline constexpr int MaxPictureSide = 10000;

// Raised by reading a picture whose extension is none of the known formats.
inline const QString UnknownPictureFormatMessage = QStringLiteral("未知的图片格式!");

class TPicture
{
public:
    TPicture() = default;

    // Decodes data in the format of ext. Throws Exception: "未知的图片格式!" for an unknown extension, a
    // message saying the picture is too large (bytes or pixels) or damaged otherwise.
    static TPicture FromData(const QByteArray &data, const QString &ext);
    // The same, with an image no larger than bound (proportions kept); a smaller picture decodes whole.
    static TPicture FromData(const QByteArray &data, const QString &ext, const QSize &bound);
    // Reads and decodes a file; its extension, in lower case with the dot, is the format. The file size is
    // checked before anything is read. Throws Exception naming the file when it cannot be read or decoded.
    static TPicture LoadFromFile(const QString &path);

    bool IsEmpty() const { return m_image.isNull(); }
    const QByteArray &Data() const { return m_data; }
    const QString &Ext() const { return m_ext; }
    // The decoded image: the whole picture, or a reduced one (IsReduced).
    const QImage &Image() const { return m_image; }
    // The picture's own size in pixels, also when its image is reduced.
    QSize Size() const { return m_size; }
    bool IsReduced() const { return m_image.size() != m_size; }
    // A copy whose image is no larger than bound.
    TPicture Reduced(const QSize &bound) const;

    // Writes the bytes as they are (the picture's own format) to path, replacing the file whole or not at
    // all. Throws Exception when there is nothing to write or the file cannot be written.
    void SaveToFile(const QString &path) const;

private:
    QByteArray m_data;
    QString m_ext;
    QImage m_image;
    QSize m_size;
};

// Whether ext (lower case, with the dot) names a format the program decodes.
bool IsKnownPictureExt(const QString &ext);
// The lower-case extension with its dot of a file name ("a.JPG" gives ".jpg"); empty without one.
QString PictureExtOf(const QString &fileName);

// The size a picture of the given size is shown in a 120 × 100 thumbnail: the ratios to 104 × 84, each
// rounded half to even, choose the side that fills; the other follows the picture's proportions. An empty
// picture shows nothing.
QSize ThumbnailSize(const QSize &picture);
// Where the shown picture sits in the thumbnail: centred over the caption line, at least 2 from the left and
// top edge.
QPoint ThumbnailOrigin(const QSize &shown);
