/*
 * Reads an .xlsx package by opening its zip archive anew for each part it needs and parsing that
 * part's XML with QXmlStreamReader. The constructor runs ReadWorkbook, which follows the package
 * relationships to the workbook part and lists the worksheet parts in workbook order. It then
 * loads the shared strings and, for each cell style, whether that style shows a date; CellValue
 * consults both later. ReadCells streams one sheet through TZipPartDevice, places each cell by its
 * reference and converts it with CellValue. Every read pairs OpenPart with a later ClosePart, and
 * limits on part size, cell count and text length throw Exception before memory fills.
 */
#include "xlsx_reader.h"

#include "exchange/excel_dates.h"
#include "support/errors.h"

#include <unzip.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// A part larger than this is no sheet a person made: refuse it instead of filling the memory.
constexpr quint64 MaxPartSize = quint64(1) << 30;
// What one import can take in, far beyond a register of a million assets' worth of distinct texts: the
// characters of the workbook's shared strings, and of one sheet's cells and texts of its own. A workbook
// beyond it (a few MB that expand to GB) is refused before it fills the memory.
constexpr qsizetype MaxWorkbookText = qsizetype(1) << 26;
// 1 << 24 is 16,777,216 cells per sheet, counted in ReadCells only for cells that yield a non-null
// value.
constexpr qsizetype MaxSheetCells = qsizetype(1) << 24;
// The shared strings' XML is a few times their text at most.
constexpr quint64 MaxSharedStringsPart = quint64(MaxWorkbookText) * 4;

} // namespace

// An archive open for reading, closed when it goes.
class TUnzipFile
{
public:
    // unzOpen64 gives a null handle for a file that cannot be opened as a zip archive; the object
    // keeps it, and OpenPart throws when it sees it.
    explicit TUnzipFile(const QString &fileName) : m_zip(unzOpen64(QFile::encodeName(fileName).constData()))
    {
    }
    ~TUnzipFile()
    {
        // The destructor also runs after a failed open, so only a real handle is closed.
        if (m_zip)
            unzClose(m_zip);
    }
    // Copying is deleted so that one handle is closed exactly once.
    TUnzipFile(const TUnzipFile &) = delete;
    TUnzipFile &operator=(const TUnzipFile &) = delete;
    unzFile Handle() const { return m_zip; }

private:
    unzFile m_zip;
};

// The open part of a zip archive as a stream, read piece by piece as its reader asks for more: a sheet of a
// hundred thousand rows is never held whole.
class TZipPartDevice : public QIODevice
{
public:
    // OpenPart must already have opened the archive's current entry. The device opens itself
    // read-only here so that readAll or a QXmlStreamReader can use it at once. The limit counts
    // decompressed bytes.
    explicit TZipPartDevice(unzFile zip, quint64 limit = MaxPartSize) : m_zip(zip), m_limit(limit)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Reports the end only after readData has met the entry's end and QIODevice's own buffer is
    // drained, so bytes still buffered are delivered.
    bool atEnd() const override { return m_end && QIODevice::atEnd(); }
    // The part could not be read to its end (broken data), or grew beyond the limit.
    bool Failed() const { return m_failed; }
    bool TooLarge() const { return m_tooLarge; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_end)
            return -1;
        // QIODevice asks for nothing at times; that is no end
        if (maxSize <= 0)
            return 0;
        // At most 1 MiB (1 << 20) is read per call, which keeps a larger request within
        // unzReadCurrentFile's unsigned count.
        const int got = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        // Zero marks the entry's end and a negative value an archive or inflate error. Both stop
        // further reads, but only a negative value sets Failed.
        if (got <= 0) {
            m_end = true;
            m_failed = got < 0;
            return got < 0 ? -1 : 0;
        }
        m_total += quint64(got);
        // The total is checked after it is counted. For example, with the 1 GiB default, the read
        // that brings the total past 1 GiB returns -1 and its bytes are dropped.
        if (m_total > m_limit) {
            m_end = m_failed = m_tooLarge = true;
            return -1;
        }
        return got;
    }
    // The device is read-only, so every write fails.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
    quint64 m_limit;
    // Decompressed bytes delivered so far, checked against m_limit.
    quint64 m_total = 0;
    bool m_end = false;
    bool m_failed = false;
    bool m_tooLarge = false;
};

namespace {

// The message for an import over one of the limits; what names the counted thing and limit is the
// number shown.
QString TooMuch(const QString &fileName, const QString &what, qsizetype limit)
{
    return QStringLiteral("文件%1中的%2超过 %3 个, 超出了本系统一次能导入的数量, 请分成几个文件导入.")
        .arg(fileName, what)
        .arg(limit);
}

// The message for a package that is damaged or incomplete; reason tells which part or step failed.
QString Broken(const QString &fileName, const QString &reason)
{
    return QStringLiteral("文件%1不是完整的 Excel 工作簿(%2),可能已经损坏或没有保存完.")
        .arg(fileName, reason);
}

// The part a relationship's target names, relative to the folder of the part that holds it.
QString ResolvePart(const QString &sourcePart, const QString &target)
{
    // A leading slash makes the target absolute from the package root; the slash is dropped to
    // match the archive's entry names.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // The result starts from the source part's folder. For the package relationships sourcePart is
    // empty, and split gives one empty piece that removeLast takes away. For example,
    // "xl/workbook.xml" with "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and with
    // "../docProps/app.xml" it gives "docProps/app.xml".
    QStringList parts = sourcePart.split(u'/');
    parts.removeLast();
    for (const QString &piece : target.split(u'/')) {
        // A ".." above the root is ignored rather than refused.
        if (piece == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (!piece.isEmpty() && piece != u".") {
            parts.append(piece);
        }
    }
    return parts.join(u'/');
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With no slash, lastIndexOf returns -1,
// which yields "_rels/name.rels".
QString RelsPartOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct TRelationship
{
    QString Type;
    QString Target;
};

// Relationships are keyed by Id, and for a repeated Id the later one replaces the earlier. Targets
// marked External point outside the package and are skipped. Parse errors are not checked, so an
// empty or broken part gives the relationships read before the error, possibly none.
QHash<QString, TRelationship> ReadRelationships(const QByteArray &xml, const QString &sourcePart)
{
    QHash<QString, TRelationship> result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // name() is the local name, so the writer's namespace prefix does not matter.
        if (reader.isStartElement() && reader.name() == u"Relationship") {
            const auto attrs = reader.attributes();
            if (attrs.value(QLatin1String("TargetMode")) != u"External")
                result.insert(attrs.value(QLatin1String("Id")).toString(),
                              {attrs.value(QLatin1String("Type")).toString(),
                               ResolvePart(sourcePart, attrs.value(QLatin1String("Target")).toString())});
        }
    }
    return result;
}

// Writers keep characters that XML cannot carry (a carriage return, control characters) as "_xHHHH_", and an
// underscore that would read as such an escape as "_x005F_"; the text as it was meant.
QString DecodeCharacterEscapes(const QString &text)
{
    // Most texts hold no escape and are returned unchanged without a copy.
    if (!text.contains(u"_x"))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape is exactly seven characters, "_x" plus four hex digits plus "_". "_x000D_"
        // becomes a carriage return and "_x005F_" an underscore. If the four characters are not
        // hex, the underscore is copied as an ordinary character.
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                result.append(QChar(code));
                // Together with the loop's ++i, this moves past the closing underscore.
                i += 6;
                continue;
            }
        }
        result.append(text.at(i));
    }
    return result;
}

// The text of a string item (<si> or <is>) at the reader: plain text or rich text runs, without the
// phonetic guides.
QString ReadStringItem(QXmlStreamReader &reader)
{
    QString text;
    // The element the reader stands on (si or is) marks where the item ends, so the loop stops at
    // its matching end tag.
    const QString endName = reader.name().toString();
    int phonetic = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // phonetic counts the rPh elements that are open, and t elements inside them are
            // skipped. readElementText consumes t up to its end tag, so the loop goes on after it.
            if (reader.name() == u"rPh")
                ++phonetic;
            else if (reader.name() == u"t" && phonetic == 0)
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.isEndElement()) {
            if (reader.name() == u"rPh")
                --phonetic;
            else if (reader.name() == endName)
                break;
        }
    }
    // Escapes are decoded once over the joined text of all runs.
    return DecodeCharacterEscapes(text);
}

// "BC12" → column 54 (0-based) and row 11 (0-based); false for no reference.
bool ParseCellReference(QStringView ref, int &column, int &row)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ref.size() && ref.at(i).isLetter()) {
        // Letters are read as base 26 with A as 1. "BC" is 2 × 26 + 3 = 55, which becomes column
        // 54 below. Values over 16384 exceed the sheet's column count and are refused.
        col = col * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        if (col > 16384)
            return false;
        ++i;
    }
    // A reference needs at least one letter and at least one character after the letters.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    // The rest must be a whole number; trailing characters make toInt fail. Rows run from 1 to
    // 1048576, the sheet's row count.
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > 1048576)
        return false;
    column = col - 1;
    row = r - 1;
    return true;
}

} // namespace

TXlsxReader::TXlsxReader(const QString &fileName) : TSheetSource(fileName)
{
    // Everything except the cells is read up front, so a broken package throws from the
    // constructor.
    ReadWorkbook();
}

bool TXlsxReader::OpenPart(const TUnzipFile &zip, const QString &partName, bool required) const
{
    // A null handle means the file could not be opened as a zip archive.
    if (!zip.Handle())
        throw Exception(Broken(FileName(), QStringLiteral("无法作为压缩文件打开")));
    // Part names are compared without regard to letter case, as the package format says.
    if (unzLocateFile(zip.Handle(), partName.toUtf8().constData(), 2) != UNZ_OK) {
        if (!required)
            return false;
        throw Exception(Broken(FileName(), QStringLiteral("缺少%1").arg(partName)));
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.Handle(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw Exception(Broken(FileName(), QStringLiteral("无法读取%1").arg(partName)));
    // Bit 0 of the zip general-purpose flag marks an encrypted entry, which cannot be read without
    // the password.
    if (info.flag & 1)
        throw Exception(QStringLiteral("文件%1设有密码保护,请先在 Excel 中取消密码再导入.").arg(FileName()));
    // The declared size is checked before reading. TZipPartDevice also counts the bytes actually
    // inflated, since the header size is only what the writer stated.
    if (info.uncompressed_size > MaxPartSize)
        throw Exception(QStringLiteral("文件%1中的%2过大,无法导入.").arg(FileName(), partName));
    if (unzOpenCurrentFile(zip.Handle()) != UNZ_OK)
        throw Exception(Broken(FileName(), QStringLiteral("无法读取%1").arg(partName)));
    return true;
}

// Must follow every OpenPart, after the device has finished reading.
void TXlsxReader::ClosePart(const TUnzipFile &zip, const QString &partName, TZipPartDevice &device) const
{
    // closing checks the part's checksum
    const int closed = unzCloseCurrentFile(zip.Handle());
    // A device over its limit also sets Failed, so TooLarge is tested first to give the more
    // specific message.
    if (device.TooLarge())
        throw Exception(QStringLiteral("文件%1中的%2过大,无法导入.").arg(FileName(), partName));
    if (device.Failed() || closed != UNZ_OK)
        throw Exception(Broken(FileName(), QStringLiteral("%1已损坏").arg(partName)));
}

// Reads the whole part into memory; callers test isNull to tell a missing optional part.
QByteArray TXlsxReader::ReadPart(const QString &partName, bool required) const
{
    const TUnzipFile zip(FileName());
    if (!OpenPart(zip, partName, required))
        return {};
    TZipPartDevice device(zip.Handle());
    const QByteArray bytes = device.readAll();
    ClosePart(zip, partName, device);
    return bytes;
}

void TXlsxReader::ReadWorkbook()
{
    {
        // Checks that the file opens as a zip archive at all; the braces close it again before
        // ReadPart opens its own.
        TUnzipFile zip(FileName());
        if (!zip.Handle())
            throw Exception(Broken(FileName(), QStringLiteral("无法作为压缩文件打开")));
    }
    // The package relationships name the workbook part; old writers put it at its usual place.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    // The package relationships are optional. Without them, or without an officeDocument
    // relationship, the usual path stays; if several exist, the last one wins.
    const QByteArray packageRels = ReadPart(QStringLiteral("_rels/.rels"), false);
    for (const TRelationship &rel : ReadRelationships(packageRels, QString())) {
        if (rel.Type.endsWith(u"/officeDocument"))
            workbookPart = rel.Target;
    }
    const QByteArray workbook = ReadPart(workbookPart, false);
    // A zip archive without a workbook part is some other kind of compressed file.
    if (workbook.isNull())
        throw Exception(QStringLiteral("文件%1是压缩文件,但不是 Excel 工作簿.").arg(FileName()));
    // The workbook's relationships resolve relative to the workbook part, such as "xl/".
    const QHash<QString, TRelationship> rels =
        ReadRelationships(ReadPart(RelsPartOf(workbookPart), false), workbookPart);

    QXmlStreamReader reader(workbook);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto attrs = reader.attributes();
        if (reader.name() == u"workbookPr") {
            const auto flag = attrs.value(QLatin1String("date1904"));
            // Only "1" or "true" select the 1904 system. A missing or other value keeps the 1900
            // system.
            m_date1904 = flag == u"1" || flag == u"true";
        } else if (reader.name() == u"sheet") {
            QString relId;
            for (const QXmlStreamAttribute &attr : attrs) {
                if (attr.name() == u"id") // r:id, whatever prefix the writer gave the namespace
                    relId = attr.value().toString();
            }
            // A sheet whose id matches no relationship is skipped, just like chart and macro
            // sheets.
            const auto rel = rels.constFind(relId);
            // Chart sheets and macro sheets hold no table.
            if (rel == rels.constEnd() || !rel->Type.endsWith(u"/worksheet"))
                continue;
            // The two lists grow together, so one index names a sheet and its part. ReadCells
            // receives that index.
            m_sheetNames.append(attrs.value(QLatin1String("name")).toString());
            m_sheetParts.append(rel->Target);
        }
    }
    if (reader.hasError())
        throw Exception(Broken(FileName(), reader.errorString()));
    if (m_sheetNames.isEmpty())
        throw Exception(QStringLiteral("文件%1中没有工作表.").arg(FileName()));

    // These default paths, relative to the workbook folder, apply only when no relationship names
    // the part. A relationship of the matching type overrides them.
    QString sharedStrings = ResolvePart(workbookPart, QStringLiteral("sharedStrings.xml"));
    QString styles = ResolvePart(workbookPart, QStringLiteral("styles.xml"));
    for (const TRelationship &rel : rels) {
        if (rel.Type.endsWith(u"/sharedStrings"))
            sharedStrings = rel.Target;
        else if (rel.Type.endsWith(u"/styles"))
            styles = rel.Target;
    }
    // Both parts are optional; without them, "s" cells cannot resolve and no style shows a date.
    ReadSharedStrings(sharedStrings);
    ReadStyles(styles);
}

void TXlsxReader::ReadSharedStrings(const QString &partName)
{
    const TUnzipFile zip(FileName());
    if (!OpenPart(zip, partName, false))
        return;
    // The part is streamed rather than read whole. Its limit is MaxSharedStringsPart, 4 × 2^26
    // bytes of XML.
    TZipPartDevice device(zip.Handle(), MaxSharedStringsPart);
    QXmlStreamReader reader(&device);
    qsizetype characters = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"sst") {
                // uniqueCount is only a hint for the reservation. A count of zero or less, or of
                // 10 million or more, is ignored so that a wrong count cannot reserve too much.
                const qsizetype count = reader.attributes().value(QLatin1String("uniqueCount")).toLongLong();
                if (count > 0 && count < 10'000'000)
                    m_sharedStrings.reserve(count);
            } else if (reader.name() == u"si") {
                // Items are appended in document order, so an "s" cell's value is its index in
                // this list.
                m_sharedStrings.append(ReadStringItem(reader));
                characters += m_sharedStrings.constLast().size();
                if (characters > MaxWorkbookText) {
                    // The strings read so far are dropped before the exception leaves the
                    // constructor.
                    m_sharedStrings.clear();
                    throw Exception(TooMuch(FileName(), QStringLiteral("文本字符"), MaxWorkbookText));
                }
            }
        }
    }
    // A part over its byte limit is reported as too much text before ClosePart could call it just
    // too large.
    if (device.TooLarge())
        throw Exception(TooMuch(FileName(), QStringLiteral("文本字符"), MaxWorkbookText));
    // Archive damage is reported before an XML error, since broken bytes usually cause the XML
    // error too.
    ClosePart(zip, partName, device);
    if (reader.hasError())
        throw Exception(Broken(FileName(), reader.errorString()));
}

void TXlsxReader::ReadStyles(const QString &partName)
{
    const QByteArray xml = ReadPart(partName, false);
    if (xml.isNull())
        return;
    // The custom formats must be seen before cellXfs. The SpreadsheetML schema places numFmts
    // ahead of cellXfs.
    QHash<int, bool> customDates; // number format id → shows a date
    QXmlStreamReader reader(xml);
    // xf elements also appear under cellStyleXfs. Only those under cellXfs are the indexes a
    // cell's s attribute names.
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto attrs = reader.attributes();
            if (reader.name() == u"numFmt") {
                customDates.insert(attrs.value(QLatin1String("numFmtId")).toInt(),
                                   IsDateFormatCode(attrs.value(QLatin1String("formatCode"))));
            } else if (reader.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (reader.name() == u"xf" && inCellXfs) {
                // A missing numFmtId reads as 0, the General format, which is no date.
                const int id = attrs.value(QLatin1String("numFmtId")).toInt();
                const auto custom = customDates.constFind(id);
                // The position in m_dateStyles is the xf's index. A custom format with the same id
                // takes precedence over the built-in meaning of that id.
                m_dateStyles.append(custom != customDates.constEnd() ? *custom : IsBuiltInDateFormat(id));
            }
        } else if (reader.isEndElement() && reader.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (reader.hasError())
        throw Exception(Broken(FileName(), reader.errorString()));
}

QVariant TXlsxReader::CellValue(const QString &type, int style, const QString &value) const
{
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        // An index outside the list means the sheet and its shared strings do not match, so the
        // file counts as broken.
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            throw Exception(Broken(FileName(), QStringLiteral("共享文本%1不存在").arg(value)));
        return m_sharedStrings.at(index);
    }
    // An empty value yields a null QVariant, which ReadCells leaves out.
    if (value.isEmpty())
        return {};
    if (type == u"str" || type == u"e")
        return value; // a formula's text, an error value (#DIV/0!) as the sheet shows it
    if (type == u"b")
        return value.trimmed() == u"1" || value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    // A "d" cell holds ISO 8601 text. A time of exactly midnight gives a plain QDate. Text that
    // parses neither as a date-time nor as a date is kept as text.
    if (type == u"d") {
        const QDateTime dt = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(value, Qt::ISODate);
            return d.isValid() ? QVariant(d) : QVariant(value);
        }
        return dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : QVariant(dt);
    }
    // Any other type, "n" or none, is read as a number. Text that is no number is returned as it
    // stands.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    // A style index with no entry in m_dateStyles leaves the number as it is. A date style turns
    // the serial into a date in the workbook's date system.
    if (style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style))
        return ExcelSerialToDate(number, m_date1904);
    return number;
}

QList<QVariantList> TXlsxReader::ReadCells(int index) const
{
    // index must come from the sheet list that ReadWorkbook built; at() does no range check.
    const QString &partName = m_sheetParts.at(index);
    const TUnzipFile zip(FileName());
    OpenPart(zip, partName, true);
    TZipPartDevice device(zip.Handle());
    QList<QVariantList> rows;
    QXmlStreamReader reader(&device);
    // Both start at -1: before the first row, and before the first cell of each row.
    int rowIndex = -1;
    int column = -1;
    qsizetype cells = 0;
    qsizetype characters = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"row") {
            bool ok = false;
            const int r = reader.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row's r is used only when it moves forward. If the previous row was index 2, r="7"
            // gives index 6; a missing, unparsable or not-later r gives index 3.
            rowIndex = ok && r > rowIndex + 1 && r <= 1048576 ? r - 1 : rowIndex + 1;
            column = -1;
        } else if (reader.name() == u"c" && rowIndex >= 0) {
            const auto attrs = reader.attributes();
            int refColumn = 0;
            int refRow = 0;
            // The reference is used only when it lies on this row and to the right of the last
            // cell. For example, after column 1, "E5" on row index 4 gives column 4; otherwise the
            // column moves on by one.
            if (ParseCellReference(attrs.value(QLatin1String("r")), refColumn, refRow) &&
                refRow == rowIndex && refColumn > column)
                column = refColumn;
            else
                ++column;
            const QString type = attrs.value(QLatin1String("t")).toString();
            // A cell without s uses style 0.
            const int style =
                attrs.hasAttribute(QLatin1String("s")) ? attrs.value(QLatin1String("s")).toInt() : 0;
            QString value;
            bool hasValue = false;
            // The loop reads the cell's children until its end tag. v holds the value and is holds
            // an inline string.
            while (!reader.atEnd()) {
                reader.readNext();
                if (reader.isStartElement()) {
                    if (reader.name() == u"v") {
                        value = reader.readElementText();
                        hasValue = true;
                    } else if (reader.name() == u"is") {
                        value = ReadStringItem(reader);
                        hasValue = true;
                    } else {
                        reader.skipCurrentElement(); // the formula and anything else
                    }
                } else if (reader.isEndElement() && reader.name() == u"c") {
                    break;
                }
            }
            // A cell without a value, such as a blank cell that only carries a style, is neither
            // stored nor counted.
            if (!hasValue)
                continue;
            // Inline strings bypass CellValue and stay text.
            const QVariant cell = type == u"inlineStr" ? QVariant(value) : CellValue(type, style, value);
            if (cell.isNull())
                continue;
            // texts of the sheet's own count; a shared string is held once however many cells show it
            if (type != u"s")
                characters += value.size();
            // Only cells that survived the checks above are counted against the limits.
            if (++cells > MaxSheetCells)
                throw Exception(TooMuch(FileName(), QStringLiteral("单元格"), MaxSheetCells));
            if (characters > MaxWorkbookText)
                throw Exception(TooMuch(FileName(), QStringLiteral("文本字符"), MaxWorkbookText));
            // Rows missing before this one are added as empty lists. Within a row, null QVariants
            // fill the gap up to column. For example, a row of 2 entries with column 4 gets two
            // nulls, then the cell at index 4. Columns only increase within a row, so the row is
            // never longer than column here.
            while (rows.size() <= rowIndex)
                rows.append(QVariantList());
            QVariantList &row = rows[rowIndex];
            while (row.size() < column)
                row.append(QVariant());
            row.append(cell);
        }
    }
    // Archive damage is reported before an XML error.
    ClosePart(zip, partName, device);
    if (reader.hasError())
        throw Exception(Broken(FileName(), reader.errorString()));
    // Rows are indexed from 0. A row holding no stored cell ends up empty, or is never added if no
    // later row has cells.
    return rows;
}
