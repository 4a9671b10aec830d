// The spreadsheet writer: the pages' text placed into rows and columns by position, one page after another.
#include "report_export.h"
#include "report_export_layout.h"
#include "report_render.h"

#include "exchange/xlsx_cells.h"
#include "support/errors.h"
#include "support/safe_file.h"

#include <cmath>
#include <list>
#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace {

// The sheet's measures: pixels of a 96 dpi screen, pixels per character of the default font.
constexpr double PixelsPerMm = 96 / 25.4;
constexpr double PixelsPerChar = 7.0;
constexpr double PointsPerMm = 72 / 25.4;
// The widest column a sheet takes, in characters.
constexpr double WidestColumn = 255;

// The sheet's number format that shows a value the way the report showed it: thousands separators and
// decimals as in the text, text around the number as literal text ("合计: 1,234.50").
QByteArray NumberFormat(QString shown)
{
    // A number the page broke over lines is still one number.
    shown.remove(QLatin1Char('\n'));
    static const QRegularExpression number(QStringLiteral("[-+]?(\\d[\\d,]*)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = number.match(shown);
    if (!match.hasMatch())
        return QByteArray();
    QString format =
        match.captured(1).contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    const qsizetype decimals = match.capturedLength(2);
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    const auto literal = [](QString text) {
        text.remove(QLatin1Char('"'));
        return text.isEmpty() ? text : QLatin1Char('"') + text + QLatin1Char('"');
    };
    const QString decorated =
        literal(shown.left(match.capturedStart())) + format + literal(shown.mid(match.capturedEnd()));
    // A format has room for a limited text; a long decoration is dropped rather than cut.
    const QByteArray bytes = decorated.toUtf8();
    return bytes.size() < 120 ? bytes : format.toUtf8();
}

// The number rounded to the decimals the page shows ("1,234.56" keeps cents), so a sum carries no float
// noise such as 1234.5600000001 into the workbook.
double ShownNumber(double number, const QString &shown)
{
    static const QRegularExpression decimals(QStringLiteral("\\d\\.(\\d+)"));
    const QRegularExpressionMatch match = decimals.match(shown);
    const int places = match.hasMatch() ? int(qMin<qsizetype>(match.capturedLength(1), 9)) : 0;
    const double scale = std::pow(10.0, places);
    const double rounded = std::round(number * scale) / scale;
    return std::isfinite(rounded) ? rounded : number;
}

// A sheet name the workbook takes: at most 31 characters, none of []:*?/\, not empty.
QByteArray SheetName(QString title)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    title.replace(forbidden, QStringLiteral(" "));
    title = title.trimmed();
    if (title.startsWith(QLatin1Char('\'')) || title.endsWith(QLatin1Char('\'')))
        title.remove(QLatin1Char('\''));
    if (title.size() > 31)
        title.truncate(31);
    return title.isEmpty() ? QByteArray() : title.toUtf8();
}

lxw_color_t Rgb(const QColor &color)
{
    return lxw_color_t(color.toRgb().rgb() & 0xFFFFFF);
}

// One text item in its place on the sheet.
struct TPlacedCell
{
    const TPreparedItem *Item = nullptr;
    QString Text; // the item's, or the texts of the items that fell into one cell
    bool IsNumber = false;
    lxw_row_t Row = 0;
    lxw_col_t Column = 0;
    lxw_col_t LastColumn = 0; // the boxes wider than their column cover the next empty ones
};

class TXlsxWriter
{
public:
    TXlsxWriter(const TPreparedReport &report, const QString &path) : m_report(report), m_path(path) {}

    void Write(const QString &file)
    {
        Place();
        const TQuietLibraryErrors quiet;
        const QByteArray name = file.toUtf8();
        m_workbook = workbook_new(name.constData());
        if (!m_workbook)
            ThrowXlsxError(m_path, LXW_ERROR_CREATING_XLSX_FILE);
        lxw_error error = LXW_NO_ERROR;
        try {
            const QByteArray sheetName = SheetName(m_report.Title);
            m_sheet =
                workbook_add_worksheet(m_workbook, sheetName.isEmpty() ? nullptr : sheetName.constData());
            if (!m_sheet)
                ThrowXlsxError(m_path, LXW_ERROR_MEMORY_MALLOC_FAILED);
            error = WriteSheet();
        } catch (...) {
            workbook_close(m_workbook);
            throw;
        }
        const lxw_error closed = workbook_close(m_workbook); // also frees the workbook
        if (error != LXW_NO_ERROR)
            ThrowXlsxError(m_path, error);
        if (closed != LXW_NO_ERROR)
            ThrowXlsxError(m_path, closed);
    }

private:
    const TPreparedReport &m_report;
    const QString m_path;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QList<double> m_columns;             // left edges, mm
    QList<double> m_columnWidths;        // mm
    std::vector<double> m_rowHeights;    // mm, by sheet row
    std::vector<double> m_rowTops;       // mm from the top of the row's page, by sheet row
    std::vector<lxw_row_t> m_pageStarts; // the first sheet row of every page after the first
    std::vector<TPlacedCell> m_cells;
    std::vector<std::pair<const TPreparedItem *, lxw_row_t>> m_pictures;
    struct TGraphic
    {
        const TPreparedItem *Item;
        lxw_row_t FirstRow, EndRow; // the rows of its page
    };
    std::vector<TGraphic> m_graphics; // lines, rectangles and barcodes
    QHash<QByteArray, lxw_format *> m_formats;
    std::list<QByteArray> m_pictureBytes; // kept until the workbook is written

    const TPreparedStyle &Style(const TPreparedItem &item) const { return ItemStyle(m_report, item); }

    // Rows and columns from the boxes' edges: columns across every page, rows page by page.
    void Place()
    {
        QList<double> lefts;
        for (const TPreparedPage &page : m_report.Pages)
            for (const TPreparedItem &item : page.Items)
                if (item.Kind == TPreparedKind::Text || item.Kind == TPreparedKind::Picture)
                    lefts.append(item.Box.left());
        m_columns = EdgeGroups(lefts);
        m_columnWidths = QList<double>(m_columns.size(), 0);
        for (qsizetype c = 0; c + 1 < m_columns.size(); ++c)
            m_columnWidths[c] = m_columns.at(c + 1) - m_columns.at(c);

        lxw_row_t first = 0;
        for (const TPreparedPage &page : m_report.Pages) {
            if (first > 0)
                m_pageStarts.push_back(first);
            const QList<QList<const TPreparedItem *>> rows = ReadingRows(page);
            for (const TPreparedItem &item : page.Items)
                if (item.Kind == TPreparedKind::Line || item.Kind == TPreparedKind::Rect ||
                    item.Kind == TPreparedKind::Bars)
                    m_graphics.push_back({&item, first, first + lxw_row_t(rows.size())});
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const lxw_row_t row = first + lxw_row_t(r);
                const double top = rows.at(r).front()->Box.top();
                double height = 0;
                for (const TPreparedItem *item : rows.at(r))
                    height = qMax(height, item->Box.bottom() - top);
                // A row reaches down to the next one, so the sheet keeps the page's spacing.
                if (r + 1 < rows.size())
                    height = rows.at(r + 1).front()->Box.top() - top;
                m_rowHeights.push_back(height);
                m_rowTops.push_back(top);
                PlaceRow(rows.at(r), row);
            }
            first += lxw_row_t(rows.size());
            if (first > LXW_ROW_MAX)
                throw Exception(CannotWriteMessage(m_path, QStringLiteral("报表超出了电子表格的行数")));
        }
        if (m_columns.size() > LXW_COL_MAX)
            throw Exception(CannotWriteMessage(m_path, QStringLiteral("报表超出了电子表格的列数")));
    }

    void PlaceRow(const QList<const TPreparedItem *> &items, lxw_row_t row)
    {
        const size_t firstCell = m_cells.size();
        for (const TPreparedItem *item : items) {
            const int column = EdgeGroup(m_columns, item->Box.left());
            // The last column sees how wide its boxes are.
            if (column == m_columns.size() - 1)
                m_columnWidths[column] =
                    qMax(m_columnWidths.at(column), item->Box.right() - m_columns.at(column));
            if (item->Kind == TPreparedKind::Picture) {
                m_pictures.emplace_back(item, row);
                continue;
            }
            // Boxes that start at one column edge in a row share the cell.
            if (m_cells.size() > firstCell && m_cells.back().Column == lxw_col_t(column)) {
                TPlacedCell &shared = m_cells.back();
                shared.Text += QLatin1Char(' ') + item->Text;
                shared.IsNumber = false;
                continue;
            }
            m_cells.push_back({item, item->Text, item->IsNumber, row, lxw_col_t(column), lxw_col_t(column)});
        }
        // A box reaching over the next columns takes them while they are empty in its row.
        for (size_t i = firstCell; i < m_cells.size(); ++i) {
            TPlacedCell &cell = m_cells[i];
            const lxw_col_t next =
                i + 1 < m_cells.size() ? m_cells[i + 1].Column : lxw_col_t(m_columns.size());
            lxw_col_t last = cell.Column;
            while (last + 1 < next && m_columns.at(last + 1) < cell.Item->Box.right() - ReportEdgeTolerance)
                ++last;
            cell.LastColumn = last;
        }
    }

    lxw_format *Format(const TPreparedItem &item, bool wrap, const QByteArray &numberFormat)
    {
        const TPreparedStyle &style = Style(item);
        const QByteArray key = QByteArray::number(item.Style) + '/' + QByteArray::number(item.FontSize) +
                               '/' + (wrap ? "w/" : "/") + numberFormat;
        const auto found = m_formats.constFind(key);
        if (found != m_formats.constEnd())
            return *found;
        lxw_format *format = workbook_add_format(m_workbook);
        if (!style.Font.Family.isEmpty())
            format_set_font_name(format, style.Font.Family.toUtf8().constData());
        format_set_font_size(format, item.FontSize > 0 ? item.FontSize : 9);
        if (style.Font.Bold)
            format_set_bold(format);
        if (style.Font.Italic)
            format_set_italic(format);
        if (style.Font.Underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (style.Color.isValid())
            format_set_font_color(format, Rgb(style.Color));
        if (style.Fill.isValid() && style.Fill.alpha() > 0) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, Rgb(style.Fill));
        }
        const Qt::Alignment horizontal = style.Alignment & Qt::AlignHorizontal_Mask;
        format_set_align(format, horizontal & Qt::AlignRight     ? LXW_ALIGN_RIGHT
                                 : horizontal & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                                                 : LXW_ALIGN_LEFT);
        const Qt::Alignment vertical = style.Alignment & Qt::AlignVertical_Mask;
        format_set_align(format, vertical & Qt::AlignBottom    ? LXW_ALIGN_VERTICAL_BOTTOM
                                 : vertical & Qt::AlignVCenter ? LXW_ALIGN_VERTICAL_CENTER
                                                               : LXW_ALIGN_VERTICAL_TOP);
        if (wrap)
            format_set_text_wrap(format);
        const TFrameLines &frame = style.Frame;
        if (frame.Any() && frame.Width > 0) {
            const uint8_t line = frame.Width > 0.4 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
            if (frame.Top)
                format_set_top(format, line);
            if (frame.Bottom)
                format_set_bottom(format, line);
            if (frame.Left)
                format_set_left(format, line);
            if (frame.Right)
                format_set_right(format, line);
            if (frame.Color.isValid())
                format_set_border_color(format, Rgb(frame.Color));
        }
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.constData());
        m_formats.insert(key, format);
        return format;
    }

    lxw_error WriteCell(const TPlacedCell &cell)
    {
        const TPreparedItem &item = *cell.Item;
        const QByteArray numberFormat = cell.IsNumber ? NumberFormat(cell.Text) : QByteArray();
        lxw_format *format = Format(item, cell.Text.contains(QLatin1Char('\n')), numberFormat);
        if (cell.LastColumn > cell.Column) {
            const lxw_error merged =
                worksheet_merge_range(m_sheet, cell.Row, cell.Column, cell.Row, cell.LastColumn, "", format);
            if (merged != LXW_NO_ERROR)
                return merged;
        }
        if (cell.IsNumber)
            return worksheet_write_number(m_sheet, cell.Row, cell.Column, ShownNumber(item.Number, cell.Text),
                                          format);
        if (cell.Text.isEmpty())
            return worksheet_write_blank(m_sheet, cell.Row, cell.Column, format);
        return worksheet_write_string(m_sheet, cell.Row, cell.Column, XlsxCellText(cell.Text).constData(),
                                      format);
    }

    lxw_error WritePicture(const TPreparedItem &item, lxw_row_t row)
    {
        if (item.Index < 0 || item.Index >= int(m_report.Pictures.size()))
            return LXW_NO_ERROR;
        const QImage &picture = m_report.Pictures[size_t(item.Index)];
        if (picture.isNull() || item.Box.isEmpty())
            return LXW_NO_ERROR;
        QSizeF size = item.Box.size() * PixelsPerMm;
        QPointF offset;
        if (item.KeepAspect) {
            const QSizeF fitted = QSizeF(picture.size()).scaled(size, Qt::KeepAspectRatio);
            offset = QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2);
            size = fitted;
        }
        QByteArray &bytes = m_pictureBytes.emplace_back();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(picture))
            return LXW_NO_ERROR; // a picture that cannot be encoded is left out, like one that cannot be read
        const int column = EdgeGroup(m_columns, item.Box.left());
        lxw_image_options options{};
        options.x_offset =
            int32_t(qRound((item.Box.left() - m_columns.at(column)) * PixelsPerMm + offset.x()));
        options.y_offset = int32_t(qRound(offset.y()));
        options.x_scale = size.width() / picture.width();
        options.y_scale = size.height() / picture.height();
        return worksheet_insert_image_buffer_opt(m_sheet, row, lxw_col_t(column),
                                                 reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                 size_t(bytes.size()), &options);
    }

    // A line, rectangle or barcode as a picture over the cells where the page drew it: in the row its top
    // falls into, moved down from the row's top and right from the column's edge as far as on the page.
    lxw_error WriteGraphic(const TGraphic &graphic)
    {
        QRectF area;
        QImage image = ReportItemImage(m_report, *graphic.Item, ReportGraphicDpi, &area);
        if (image.isNull())
            return LXW_NO_ERROR;
        // The sheet sizes a picture by its resolution; at a screen's, the scale below is all that counts.
        image.setDotsPerMeterX(qRound(PixelsPerMm * 1000));
        image.setDotsPerMeterY(qRound(PixelsPerMm * 1000));
        QByteArray &bytes = m_pictureBytes.emplace_back();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(image))
            return LXW_NO_ERROR;
        lxw_row_t row = graphic.FirstRow;
        for (lxw_row_t r = graphic.FirstRow; r < graphic.EndRow && r < m_rowTops.size(); ++r)
            if (m_rowTops[r] <= area.top() + ReportEdgeTolerance)
                row = r;
        const double rowTop = row < graphic.EndRow && row < m_rowTops.size() ? m_rowTops[row] : area.top();
        // The picture's edge lies on whole dots, a little left of the box's edge that may start a column.
        const int column = m_columns.isEmpty() ? 0 : EdgeGroup(m_columns, area.left() + ReportEdgeTolerance);
        const double columnLeft = m_columns.isEmpty() ? area.left() : m_columns.at(column);
        lxw_image_options options{};
        options.x_offset = int32_t(qMax(0, qRound((area.left() - columnLeft) * PixelsPerMm)));
        options.y_offset = int32_t(qMax(0, qRound((area.top() - rowTop) * PixelsPerMm)));
        options.x_scale = area.width() * PixelsPerMm / image.width();
        options.y_scale = area.height() * PixelsPerMm / image.height();
        options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
        return worksheet_insert_image_buffer_opt(m_sheet, row, lxw_col_t(column),
                                                 reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                 size_t(bytes.size()), &options);
    }

    // Printed, the sheet takes the report's paper, one page wide.
    void SetUpPrinting()
    {
        const QSizeF size = m_report.PageCount() > 0 ? m_report.Pages.front().Size : QSizeF(210, 297);
        const QSizeF portrait = size.width() > size.height() ? size.transposed() : size;
        // The sheet's paper numbers of the sizes reports use.
        const struct
        {
            double Width, Height;
            uint8_t Paper;
        } papers[] = {{210, 297, 9}, {297, 420, 8}, {148, 210, 11}, {182, 257, 13}, {215.9, 279.4, 1}};
        for (const auto &paper : papers)
            if (qAbs(portrait.width() - paper.Width) < 1 && qAbs(portrait.height() - paper.Height) < 1)
                worksheet_set_paper(m_sheet, paper.Paper);
        if (size.width() > size.height())
            worksheet_set_landscape(m_sheet);
        worksheet_set_margins(m_sheet, 0.4, 0.4, 0.4, 0.4);
        worksheet_fit_to_pages(m_sheet, 1, 0);
    }

    lxw_error WriteSheet()
    {
        SetUpPrinting();
        lxw_error error = LXW_NO_ERROR;
        for (qsizetype c = 0; c < m_columns.size() && error == LXW_NO_ERROR; ++c) {
            const double characters =
                qBound(0.5, m_columnWidths.at(c) * PixelsPerMm / PixelsPerChar, WidestColumn);
            error = worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), characters, nullptr);
        }
        for (size_t r = 0; r < m_rowHeights.size() && error == LXW_NO_ERROR; ++r)
            if (m_rowHeights[r] > 0)
                error = worksheet_set_row(m_sheet, lxw_row_t(r), qMin(m_rowHeights[r] * PointsPerMm, 409.0),
                                          nullptr);
        for (const TPlacedCell &cell : m_cells) {
            if (error != LXW_NO_ERROR)
                break;
            error = WriteCell(cell);
        }
        for (const auto &[item, row] : m_pictures) {
            if (error != LXW_NO_ERROR)
                break;
            error = WritePicture(*item, row);
        }
        for (const TGraphic &graphic : m_graphics) {
            if (error != LXW_NO_ERROR)
                break;
            error = WriteGraphic(graphic);
        }
        // Printed, the sheet breaks where the report's pages did (the sheet takes a limited number).
        if (error == LXW_NO_ERROR && !m_pageStarts.empty() && m_pageStarts.size() <= LXW_BREAKS_MAX) {
            std::vector<lxw_row_t> breaks = m_pageStarts;
            breaks.push_back(0);
            error = worksheet_set_h_pagebreaks(m_sheet, breaks.data());
        }
        return error;
    }
};

} // namespace

void ExportReportXlsx(const TPreparedReport &report, const QString &path)
{
    // The library writes the file by itself: it goes to a name of its own and replaces the old file only
    // once the library reported it complete.
    MakeFileSafely(path, [&](const QString &temporary) { TXlsxWriter(report, path).Write(temporary); });
}
