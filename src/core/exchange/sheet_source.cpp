#include "sheet_source.h"

#include "exchange/text_sheet.h"
#include "exchange/xls_reader.h"
#include "exchange/xlsx_reader.h"
#include "support/errors.h"

#include <algorithm>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsEmptyValue(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool IsEmptyRow(const QVariantList &row)
{
    return std::all_of(row.begin(), row.end(), IsEmptyValue);
}

bool IsEmptyColumn(const QList<QVariantList> &cells, qsizetype column)
{
    return std::all_of(cells.begin(), cells.end(), [column](const QVariantList &row) {
        return column >= row.size() || IsEmptyValue(row.at(column));
    });
}

} // namespace

TSheetData TSheetSource::ReadSheet(int index) const
{
    if (index < 0 || index >= m_sheetNames.size())
        throw Exception(
            QStringLiteral("文件%1中没有第%2个工作表.").arg(m_fileName, QString::number(index + 1)));
    QList<QVariantList> cells = ReadCells(index);
    // Rows that only carry formatting at the end of a sheet are no data.
    while (!cells.isEmpty() && IsEmptyRow(cells.back()))
        cells.removeLast();

    TSheetData sheet;
    sheet.Name = m_sheetNames.at(index);
    qsizetype width = 0;
    for (const QVariantList &row : std::as_const(cells))
        width = std::max(width, row.size());
    // A column without a heading and without a value is no column: text exports end every line with the
    // separator, and formatted but empty cells trail many sheets.
    while (width > 0 && IsEmptyColumn(cells, width - 1))
        --width;
    const QVariantList heading = cells.isEmpty() ? QVariantList() : cells.takeFirst();
    for (qsizetype c = 0; c < width; ++c) {
        // a heading stays as written, so that one equal to a caption wins over one equal only once trimmed
        const QString text = c < heading.size() ? SheetCellText(heading.at(c)) : QString();
        sheet.Columns.append(text.trimmed().isEmpty() ? QStringLiteral("F%1").arg(c + 1) : text);
    }
    sheet.Rows.reserve(cells.size());
    for (QVariantList &row : cells) {
        if (row.size() > width)
            row.resize(width);
        while (row.size() < width)
            row.append(QVariant());
        sheet.Rows.append(std::move(row));
    }
    return sheet;
}

TSheetData TSheetSource::ReadSheet(const QString &name) const
{
    QString wanted = name;
    if (wanted.startsWith(u'[') && wanted.endsWith(u']'))
        wanted = wanted.mid(1, wanted.size() - 2);
    for (int i = 0; i < m_sheetNames.size(); ++i) {
        if (m_sheetNames.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return ReadSheet(i);
    }
    throw Exception(QStringLiteral("文件%1中没有名为%2的工作表.").arg(m_fileName, wanted));
}

std::unique_ptr<TSheetSource> OpenSheetSource(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile())
        throw Exception(QStringLiteral("源文件%1不存在,请检查.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("无法打开文件%1:%2").arg(fileName, file.errorString()));
    const QByteArray head = file.read(8);
    if (head.isEmpty())
        throw Exception(QStringLiteral("文件%1是空的,没有可以导入的数据.").arg(fileName));
    file.close();
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole2)
        return std::make_unique<TXlsReader>(fileName);
    // A zip archive starts with a local file header, or with the end record when it is empty; a text whose
    // first word happens to begin with "PK" is still text.
    if (head.startsWith(QByteArrayView("PK\x03\x04", 4)) || head.startsWith(QByteArrayView("PK\x05\x06", 4)))
        return std::make_unique<TXlsxReader>(fileName);
    return std::make_unique<TTextSheet>(fileName);
}

QString SheetTableName(const QString &sheetName)
{
    return u'[' + sheetName + u']';
}

QString SheetCellText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}
