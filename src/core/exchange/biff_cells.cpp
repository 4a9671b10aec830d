/*
 * Reads cell values of an Excel 97-2003 workbook straight from the binary file: formula results,
 * boolean cells, and numbers shown with a boolean format. TCompoundFile parses the compound file's
 * header, sector allocation table and directory just far enough to return one stream, from regular
 * sectors or from the mini stream. BiffExtraCells first walks the global records up to their EOF,
 * collecting number formats, cell formats, sheet positions and the date system. It then reads each
 * sheet from its recorded offset, turning the wanted records into values keyed by row and column.
 */
#include "biff_cells.h"

#include "exchange/excel_dates.h"

#include <cstring>
#include <QFile>

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoSector = 0xFFFFFFFF;

// These little-endian reads give 0 for any byte past the end. U32 and F64 therefore read partly or
// wholly outside the data as zero-filled instead of failing, which every parser below relies on
// for truncated input.
quint16 U16(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return quint16(uchar(bytes.at(at)) | (uchar(bytes.at(at + 1)) << 8));
}

quint32 U32(const QByteArray &bytes, qsizetype at)
{
    return quint32(U16(bytes, at)) | (quint32(U16(bytes, at + 2)) << 16);
}

double F64(const QByteArray &bytes, qsizetype at)
{
    const quint64 bits = quint64(U32(bytes, at)) | (quint64(U32(bytes, at + 4)) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The compound file's streams, as far as finding the workbook stream needs.
class TCompoundFile
{
public:
    explicit TCompoundFile(QByteArray content) : m_content(std::move(content)) {}

    // The stream of that name in the root storage; empty when there is none or the file is broken.
    QByteArray Stream(const QStringList &names) const
    {
        static const QByteArray magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        if (m_content.size() < 512 || !m_content.startsWith(magic))
            return {};
        // A sector shift of 9 gives 512-byte sectors and 12 gives 4096-byte sectors; other values
        // are refused.
        const int shift = U16(m_content, 0x1E);
        if (shift != 9 && shift != 12)
            return {};
        m_sectorSize = qsizetype(1) << shift;
        // Stream is const but refills the mutable sector size and FAT on each call, and every
        // chain read after this follows that FAT.
        ReadFat();
        const QByteArray directory = Chain(U32(m_content, 0x30), -1);
        const quint32 miniCutoff = U32(m_content, 0x38);
        QByteArray miniStream;
        // Directory entries are 128 bytes. The UTF-16 name comes first, and its byte length,
        // including the terminating zero, sits at 0x40. For example, "Workbook" has 18, which
        // gives 18 / 2 - 1 = 8 characters.
        for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
            const int nameBytes = std::min<int>(U16(directory, at + 0x40), 64);
            const quint8 type = quint8(directory.at(at + 0x42));
            const quint32 start = U32(directory, at + 0x74);
            const quint32 size = U32(directory, at + 0x78);
            // The mini stream is known only once the root entry has been passed; the root is the
            // directory's first entry.
            if (type == 5) { // the root: its chain is the mini stream
                miniStream = Chain(start, size);
                continue;
            }
            if (type != 2 || nameBytes < 2)
                continue;
            const QString name = QString::fromUtf16(
                reinterpret_cast<const char16_t *>(directory.constData() + at), nameBytes / 2 - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                continue;
            // Streams below the mini cutoff live in 64-byte sectors of the mini stream, and larger
            // ones in regular sectors. The first entry in directory order matching any of the
            // names, ignoring case, is returned.
            if (size >= miniCutoff)
                return Chain(start, size);
            return MiniChain(miniStream, start, size);
        }
        return {};
    }

private:
    QByteArray Sector(quint32 index) const
    {
        // The header fills the first sector-sized slot, so sector n starts at (n + 1) × sector
        // size. With 512-byte sectors, sector 0 starts at 512 and sector 3 at 2048. An index past
        // the file gives an empty result.
        const qsizetype at = (qsizetype(index) + 1) * m_sectorSize;
        if (at < 0 || at + m_sectorSize > m_content.size())
            return {};
        return m_content.mid(at, m_sectorSize);
    }

    void ReadFat() const
    {
        QList<quint32> fatSectors;
        // The header lists up to 109 FAT sectors, and more come from the DIFAT chain. Each DIFAT
        // sector holds sectorSize / 4 - 1 entries and, in its last four bytes, the next DIFAT
        // sector: 127 entries for 512-byte sectors.
        for (int i = 0; i < 109; ++i)
            fatSectors.append(U32(m_content, 0x4C + i * 4));
        quint32 difat = U32(m_content, 0x44);
        for (quint32 n = U32(m_content, 0x48); n > 0 && difat < EndOfChain; --n) {
            const QByteArray sector = Sector(difat);
            if (sector.isEmpty())
                break;
            for (qsizetype i = 0; i + 4 < m_sectorSize; i += 4)
                fatSectors.append(U32(sector, i));
            difat = U32(sector, m_sectorSize - 4);
        }
        // Only as many listed sectors as the header's FAT count are read. Entry n of the joined
        // FAT names the sector after sector n.
        const quint32 count = U32(m_content, 0x2C);
        m_fat.clear();
        for (quint32 i = 0; i < count && i < quint32(fatSectors.size()); ++i) {
            const QByteArray sector = Sector(fatSectors.at(i));
            for (qsizetype k = 0; k + 4 <= sector.size(); k += 4)
                m_fat.append(U32(sector, k));
        }
    }

    // The sectors of a chain joined, cut to size (-1: the whole chain). A chain that loops or leaves the
    // file ends there.
    QByteArray Chain(quint32 start, qint64 size) const
    {
        QByteArray out;
        // At most one more sector than the file holds can be joined, which ends a looping chain. A
        // 2048-byte file with 512-byte sectors stops after 5.
        const qsizetype most = m_content.size() / m_sectorSize + 1;
        for (quint32 s = start;
             s < EndOfChain && s < quint32(m_fat.size()) && out.size() / m_sectorSize < most;
             s = m_fat.at(s)) {
            const QByteArray sector = Sector(s);
            if (sector.isEmpty())
                break;
            out += sector;
            if (size >= 0 && out.size() >= size)
                break;
        }
        return size >= 0 ? out.left(size) : out;
    }

    QByteArray MiniChain(const QByteArray &miniStream, quint32 start, quint32 size) const
    {
        // The mini FAT is read through the regular FAT on each call. Its 32-bit entry at s × 4
        // names the mini sector after s.
        const QByteArray miniFatBytes = Chain(U32(m_content, 0x3C), -1);
        constexpr qsizetype MiniSize = 64;
        QByteArray out;
        for (quint32 s = start; s < EndOfChain && out.size() < qsizetype(size) &&
                                qsizetype(s) * MiniSize + MiniSize <= miniStream.size();
             s = U32(miniFatBytes, qsizetype(s) * 4)) {
            out += miniStream.mid(qsizetype(s) * MiniSize, MiniSize);
            // Without this stop, an entry past the mini FAT would read as 0 and restart the chain
            // at mini sector 0; otherwise size bounds a looping mini chain.
            if (qsizetype(s) * 4 + 4 > miniFatBytes.size())
                break;
        }
        return out.left(size);
    }

    QByteArray m_content;
    mutable qsizetype m_sectorSize = 512;
    mutable QList<quint32> m_fat;
};

// An XLUnicodeString at the record's offset: a count of characters, a flags byte, the characters.
QString UnicodeString(const QByteArray &data, qsizetype at, bool shortCount = false)
{
    const int count = shortCount ? quint8(data.at(at)) : U16(data, at);
    at += shortCount ? 1 : 2;
    if (at >= data.size())
        return {};
    const quint8 flags = quint8(data.at(at++));
    // Flag 0x08 puts a two-byte run count, and 0x04 a four-byte phonetic size, before the
    // characters, so only those headers need skipping.
    if (flags & 0x08)
        at += 2; // rich text runs
    if (flags & 0x04)
        at += 4; // phonetic data
    // With flag 0x01 each character takes two bytes; without it each byte is one character below
    // U+0100. The count is cut to the bytes left in the record.
    if (flags & 0x01) {
        const qsizetype n = std::min<qsizetype>(count, (data.size() - at) / 2);
        QString text(n, Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i)
            text[i] = QChar(U16(data, at + i * 2));
        return text;
    }
    const qsizetype n = std::min<qsizetype>(count, data.size() - at);
    QString text(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        text[i] = QChar(char16_t(quint8(data.at(at + i))));
    return text;
}

double RkNumber(quint32 rk)
{
    double value = 0;
    // With bit 1 set, the upper 30 bits are a signed integer, kept by the arithmetic shift.
    // Otherwise they are the high 30 bits of a double whose remaining bits are zero. Bit 0 divides
    // by 100, so 0x192 gives 100 and 0x193 gives 1.0.
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

struct TRecord
{
    quint16 Type;
    QByteArray Data;
};

// The record at the position, or a type 0 at the end.
TRecord RecordAt(const QByteArray &stream, qsizetype &at)
{
    // A record is a two-byte type and a two-byte length before its data. At the end a type 0 is
    // returned, which every loop here stops on.
    if (at + 4 > stream.size())
        return {0, {}};
    const quint16 type = U16(stream, at);
    const quint16 length = U16(stream, at + 2);
    TRecord record{type, stream.mid(at + 4, length)};
    at += 4 + length;
    return record;
}

enum class TFormatKind
{
    Number,
    Date,
    Boolean
};

} // namespace

bool IsBooleanFormatCode(const QString &formatCode)
{
    // "TRUE";"TRUE";"FALSE" passes. The middle section only has to be a quoted word, and two or
    // four sections fail.
    const QStringList sections = formatCode.split(u';');
    if (sections.size() != 3)
        return false;
    QStringList words;
    for (const QString &section : sections) {
        if (section.size() < 2 || !section.startsWith(u'"') || !section.endsWith(u'"'))
            return false;
        words.append(section.mid(1, section.size() - 2).toUpper());
    }
    return words.at(0) == QLatin1String("TRUE") && words.at(2) == QLatin1String("FALSE");
}

QList<QHash<quint64, QVariant>> ReadBiffExtraCells(const QString &fileName)
{
    // An unopenable file, or one without the stream, gives an empty list, since an empty stream
    // yields no records.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return BiffExtraCells(
        TCompoundFile(file.readAll()).Stream({QStringLiteral("Workbook"), QStringLiteral("Book")}));
}

QList<QHash<quint64, QVariant>> BiffExtraCells(const QByteArray &stream)
{

    // The globals: number formats, cell formats, the sheets' positions, the date system.
    QHash<int, TFormatKind> formats;
    QList<TFormatKind> xfKinds;
    QList<quint32> sheetOffsets;
    bool date1904 = false;
    qsizetype at = 0;
    // An XF looks up its format id among the FORMAT records read so far. An id with no FORMAT
    // record falls back to the built-in date formats.
    for (TRecord record = RecordAt(stream, at); record.Type != 0 && record.Type != 0x000A;
         record = RecordAt(stream, at)) {
        switch (record.Type) {
        case 0x041E: { // FORMAT
            const QString code = UnicodeString(record.Data, 2);
            formats.insert(U16(record.Data, 0), IsBooleanFormatCode(code) ? TFormatKind::Boolean
                                                : IsDateFormatCode(code)  ? TFormatKind::Date
                                                                          : TFormatKind::Number);
            break;
        }
        case 0x00E0: { // XF
            const int id = U16(record.Data, 2);
            xfKinds.append(
                formats.value(id, IsBuiltInDateFormat(id) ? TFormatKind::Date : TFormatKind::Number));
            break;
        }
        case 0x0085: // BOUNDSHEET
            sheetOffsets.append(U32(record.Data, 0));
            break;
        case 0x0022: // DATEMODE
            date1904 = U16(record.Data, 0) == 1;
            break;
        default:
            break;
        }
    }
    const auto kindOf = [&xfKinds](quint16 xf) {
        return xf < xfKinds.size() ? xfKinds.at(xf) : TFormatKind::Number;
    };
    const auto number = [&](quint16 xf, double value) -> QVariant {
        switch (kindOf(xf)) {
        case TFormatKind::Boolean:
            return value != 0;
        case TFormatKind::Date:
            return ExcelSerialToDate(value, date1904);
        case TFormatKind::Number:
            break;
        }
        return value;
    };

    QList<QHash<quint64, QVariant>> sheets;
    // A sheet whose offset holds no BOF still gets an empty entry, which keeps positions in step
    // with the sheet list.
    for (const quint32 offset : std::as_const(sheetOffsets)) {
        QHash<quint64, QVariant> cells;
        qsizetype pos = offset;
        quint64 pendingString = 0; // the formula whose text the next STRING record holds
        bool waitsForString = false;
        TRecord record = RecordAt(stream, pos);
        if (record.Type == 0x0809) { // the sheet's BOF
            for (record = RecordAt(stream, pos); record.Type != 0 && record.Type != 0x000A;
                 record = RecordAt(stream, pos)) {
                const QByteArray &d = record.Data;
                switch (record.Type) {
                case 0x0006: { // FORMULA
                    const quint64 key = BiffCellKey(U16(d, 0), U16(d, 2));
                    // Every formula drops any text still awaited, so a STRING record is only taken
                    // for the formula directly before it.
                    waitsForString = false;
                    if (d.size() < 14)
                        break;
                    // Bytes 6 to 13 hold the cached result, and 0xFFFF in the last two marks a
                    // non-number. Byte 6 then gives its kind: 0 is text in the next STRING record,
                    // 1 is a boolean in byte 8, and anything else is an error or an empty result.
                    if (U16(d, 12) != 0xFFFF) {
                        cells.insert(key, number(U16(d, 4), F64(d, 6)));
                    } else if (quint8(d.at(6)) == 0) {
                        pendingString = key;
                        waitsForString = true;
                    } else if (quint8(d.at(6)) == 1) {
                        cells.insert(key, quint8(d.at(8)) != 0);
                    } else {
                        cells.insert(key, QVariant()); // an error or an empty text
                    }
                    break;
                }
                case 0x0207: // STRING, the text of the formula before it
                    if (waitsForString) {
                        const QString text = UnicodeString(d, 0);
                        cells.insert(pendingString, text.isEmpty() ? QVariant() : QVariant(text));
                    }
                    waitsForString = false;
                    break;
                case 0x0205: // BOOLERR
                    // A zero in byte 7 marks a boolean whose value is in byte 6. Otherwise byte 6
                    // is an error code and the cell is stored as null.
                    if (d.size() >= 8 && quint8(d.at(7)) == 0)
                        cells.insert(BiffCellKey(U16(d, 0), U16(d, 2)), quint8(d.at(6)) != 0);
                    else if (d.size() >= 8)
                        cells.insert(BiffCellKey(U16(d, 0), U16(d, 2)), QVariant());
                    break;
                case 0x0203: // NUMBER
                    // Plain numbers are not collected. Only a number whose cell format is boolean
                    // is kept, as true when nonzero.
                    if (kindOf(U16(d, 4)) == TFormatKind::Boolean)
                        cells.insert(BiffCellKey(U16(d, 0), U16(d, 2)), F64(d, 6) != 0);
                    break;
                case 0x027E: // RK
                    if (kindOf(U16(d, 4)) == TFormatKind::Boolean)
                        cells.insert(BiffCellKey(U16(d, 0), U16(d, 2)), RkNumber(U32(d, 6)) != 0);
                    break;
                case 0x00BD: { // MULRK
                    const quint16 row = U16(d, 0);
                    const quint16 first = U16(d, 2);
                    // Six-byte pairs of XF index and RK value follow the row and first column, and
                    // the last two bytes hold the last column, which the bound excludes. An
                    // 18-byte record gives pairs at 4 and 10, for columns first and first + 1.
                    for (qsizetype k = 4, c = first; k + 6 <= d.size() - 2; k += 6, ++c)
                        if (kindOf(U16(d, k)) == TFormatKind::Boolean)
                            cells.insert(BiffCellKey(row, quint16(c)), RkNumber(U32(d, k + 2)) != 0);
                    break;
                }
                default:
                    break;
                }
            }
        }
        sheets.append(cells);
    }
    return sheets;
}
