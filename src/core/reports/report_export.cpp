#include "report_export.h"

#include "report_render.h"
#include "support/errors.h"
#include "support/safe_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

namespace {

// Dots per inch of the PDF's coordinates: fine enough that positions in hundredths of a millimetre and
// thin frame lines keep their place.
constexpr int PdfResolution = 1200;
// Barcode modules are whole dots of a 300 dpi printer, and so of a 600 and 1200 dpi one.
constexpr double PdfBarcodeDotsPerMm = 300 / 25.4;
constexpr int JpegQuality = 90;

QPageLayout PageLayout(const QSizeF &size)
{
    // A sheet wider than high is the standard paper turned, so printers and viewers see A4 landscape rather
    // than a paper of their own.
    const bool landscape = size.width() > size.height();
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

// Lowest code points of the CJK radical and stroke blocks: below the unified ideographs, and drawn by the
// Chinese faces with the very glyph of an ideograph ("⼀" and "一", "⻚" and "页").
constexpr char16_t FirstRadical = 0x2E80;
constexpr char16_t LastRadical = 0x33FF;

// The ideographs whose glyph the report's Chinese faces share with a radical, by the radical.
QHash<char16_t, char16_t> SharedGlyphIdeographs(const TPreparedReport &report)
{
    QList<TReportFont> fonts;
    for (const TPreparedStyle &style : report.Styles) {
        TReportFont font = style.Font;
        font.Size = 10;
        font.Underline = false;
        if (!fonts.contains(font))
            fonts.append(font);
    }
    if (fonts.isEmpty())
        fonts.append(TReportFont());
    QString ideographs;
    for (char32_t c = 0x3400; c <= 0x4DBF; ++c)
        ideographs += QChar(c);
    for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
        ideographs += QChar(c);
    QString radicals;
    for (char32_t c = FirstRadical; c <= LastRadical; ++c)
        radicals += QChar(c);
    QHash<char16_t, char16_t> shared;
    for (const TReportFont &font : fonts) {
        const QRawFont face =
            QRawFont::fromFont(ReportQFont(font, font.Size), QFontDatabase::SimplifiedChinese);
        if (!face.isValid())
            continue;
        const QList<quint32> ideographGlyphs = face.glyphIndexesForString(ideographs);
        const QList<quint32> radicalGlyphs = face.glyphIndexesForString(radicals);
        if (ideographGlyphs.size() != ideographs.size() || radicalGlyphs.size() != radicals.size())
            continue;
        QHash<quint32, char16_t> byGlyph;
        for (qsizetype i = 0; i < ideographs.size(); ++i)
            if (ideographGlyphs.at(i) != 0 && !byGlyph.contains(ideographGlyphs.at(i)))
                byGlyph.insert(ideographGlyphs.at(i), ideographs.at(i).unicode());
        for (qsizetype i = 0; i < radicals.size(); ++i) {
            const auto found = byGlyph.constFind(radicalGlyphs.at(i));
            if (radicalGlyphs.at(i) != 0 && found != byGlyph.constEnd())
                shared.insert(radicals.at(i).unicode(), *found);
        }
    }
    return shared;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The writer tells text extraction which character each glyph stands for by the lowest code point the font
// maps to the glyph. Chinese faces draw many radicals with the glyph of the ideograph, so "一", "行", "页"
// would copy and search as the radicals "⼀", "⾏", "⻚". The glyph lists name the ideographs again; each
// character is four hex digits in place of four, so no offset in the file moves.
void NameIdeographsNotRadicals(QByteArray &pdf, const TPreparedReport &report)
{
    QHash<char16_t, char16_t> shared;
    bool looked = false;
    char *const data = pdf.data();
    for (qsizetype begin = pdf.indexOf("beginbfrange"); begin >= 0;
         begin = pdf.indexOf("beginbfrange", begin)) {
        const qsizetype end = pdf.indexOf("endbfrange", begin);
        if (end < 0)
            break;
        bool inList = false;
        for (qsizetype i = begin; i < end; ++i) {
            if (data[i] == '[' || data[i] == ']') {
                inList = data[i] == '[';
                continue;
            }
            // Only the characters in the lists: a range of consecutive characters keeps its first one.
            if (!inList || data[i] != '<' || i + 5 >= end || data[i + 5] != '>')
                continue;
            int code = 0;
            for (int d = 1; d <= 4 && code >= 0; ++d) {
                const int digit = HexDigit(data[i + d]);
                code = digit < 0 ? -1 : code * 16 + digit;
            }
            if (code < FirstRadical || code > LastRadical)
                continue;
            if (!looked) {
                shared = SharedGlyphIdeographs(report);
                looked = true;
            }
            const auto found = shared.constFind(char16_t(code));
            if (found == shared.constEnd())
                continue;
            static const char digits[] = "0123456789ABCDEF";
            for (int d = 0; d < 4; ++d)
                data[i + 4 - d] = digits[(*found >> (4 * d)) & 0xF];
        }
        begin = end;
    }
}

QByteArray PdfBytes(const TPreparedReport &report, const QString &path)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("澜石固定资产管理系统"));
        writer.setTitle(report.Title);
        // An empty report still makes a valid document: one blank sheet.
        const QSizeF firstSize = report.PageCount() > 0 ? report.Pages.front().Size : QSizeF(210, 297);
        writer.setPageLayout(PageLayout(firstSize));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Exception(CannotWriteMessage(path, QStringLiteral("无法生成 PDF 文档")));
        const double dotsPerMm = PdfResolution / 25.4;
        for (int page = 0; page < report.PageCount(); ++page) {
            if (page > 0) {
                // The layout set before a new page is the one that page gets; most reports keep one paper.
                const QSizeF size = report.Pages[size_t(page)].Size;
                if (size != report.Pages[size_t(page) - 1].Size)
                    writer.setPageLayout(PageLayout(size));
                writer.newPage();
            }
            DrawReportPage(painter, report, page, dotsPerMm, PdfBarcodeDotsPerMm);
        }
        if (!painter.end())
            throw Exception(CannotWriteMessage(path, QStringLiteral("无法生成 PDF 文档")));
    }
    buffer.close();
    NameIdeographsNotRadicals(pdf, report);
    return pdf;
}

QByteArray JpegBytes(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    if (!writer.write(image))
        throw Exception(CannotWriteMessage(path, writer.errorString()));
    return bytes;
}

} // namespace

void ExportReportPdf(const TPreparedReport &report, const QString &path)
{
    WriteFileSafely(path, PdfBytes(report, path));
}

QStringList ExportReportJpeg(const TPreparedReport &report, const QString &path, double dpi)
{
    QStringList written;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int page = 0; page < report.PageCount(); ++page) {
        const QString name =
            report.PageCount() == 1
                ? path
                : info.dir().filePath(
                      QStringLiteral("%1_%2%3").arg(info.completeBaseName()).arg(page + 1).arg(suffix));
        WriteFileSafely(name, JpegBytes(ReportPageImage(report, page, dpi), name));
        written.append(name);
    }
    return written;
}

void ExportReport(const TPreparedReport &report, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        ExportReportPdf(report, path);
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        ExportReportJpeg(report, path);
    else if (suffix == QLatin1String("rtf"))
        ExportReportRtf(report, path);
    else if (suffix == QLatin1String("xlsx"))
        ExportReportXlsx(report, path);
    else
        // A workbook is written as .xlsx only: a file named .xls would hold what its name denies.
        throw Exception(
            QStringLiteral("不支持导出为这种文件: %1\r\n可以导出的文件: %2")
                .arg(QDir::toNativeSeparators(path), ReportExportExtensions().join(QStringLiteral(", "))));
}

QStringList ReportExportExtensions()
{
    return {QStringLiteral(".pdf"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".rtf"),
            QStringLiteral(".xlsx")};
}

QStringList ReportExportFilters()
{
    return {QStringLiteral("Excel 文件|*.xlsx"), QStringLiteral("JPEG 图片|*.jpg"),
            QStringLiteral("RTF 文档|*.rtf"), QStringLiteral("PDF 文档|*.pdf")};
}
