#include "csv_line.h"

#include "data/dataset.h"
#include "data/money.h"

#include <charconv>
#include <QDate>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
// The Julian day of 1970-01-01, where the data set's date-times count from.
constexpr qint64 EpochJulianDay = 2440588;

bool NeedsQuotes(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || u == u'\n' || u == u'\r')
            return true;
    }
    return false;
}

// UTF-16 to UTF-8 as QString::toUtf8 converts it: a surrogate without its pair becomes '?'.
void AppendUtf8(std::string &out, QStringView text, bool doubleQuotes)
{
    // a unit gives at most three bytes (a pair four for two units, a doubled quote two for one)
    const size_t start = out.size();
    out.resize(start + size_t(text.size()) * 3);
    char *q = out.data() + start;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char32_t u = *p++;
        if (u < 0x80) {
            *q++ = char(u);
            if (doubleQuotes && u == u'"')
                *q++ = '"';
        } else if (u < 0x800) {
            *q++ = char(0xC0 | (u >> 6));
            *q++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *q++ = char(0xE0 | (u >> 12));
            *q++ = char(0x80 | ((u >> 6) & 0x3F));
            *q++ = char(0x80 | (u & 0x3F));
        } else if (u <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            const char32_t code = 0x10000 + ((u - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            *q++ = char(0xF0 | (code >> 18));
            *q++ = char(0x80 | ((code >> 12) & 0x3F));
            *q++ = char(0x80 | ((code >> 6) & 0x3F));
            *q++ = char(0x80 | (code & 0x3F));
        } else {
            *q++ = '?';
        }
    }
    out.resize(size_t(q - out.data()));
}

void AppendInteger(std::string &out, qint64 value)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AppendDigits(std::string &out, int value, int width)
{
    char text[4];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        text[i] = char('0' + value % 10);
    out.append(text, size_t(width));
}

// The date of a date-time held as UTC, as QDateTime::toString("yyyy-MM-dd") gives it.
void AppendDate(std::string &out, qint64 msecsSinceEpoch)
{
    qint64 days = msecsSinceEpoch / MSecsPerDay;
    if (msecsSinceEpoch % MSecsPerDay < 0)
        --days;
    const QDate date = QDate::fromJulianDay(EpochJulianDay + days);
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999) {
        out += date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        return;
    }
    AppendDigits(out, year, 4);
    out += '-';
    AppendDigits(out, month, 2);
    out += '-';
    AppendDigits(out, day, 2);
}

// QString::number(value, 'g', 15). Where the shortest text that reads back as value has at most 15
// digits, no rounding to 15 digits can be a tie, so the standard conversion gives Qt's digits (and its
// layout: the exponent from 15 places on or below 1e-4, with at least two digits); otherwise Qt's own
// conversion decides, as it rounds exact halves away from zero.
void AppendGeneral(std::string &out, double value)
{
    if (value == 0) {
        out += '0'; // Qt writes no sign for -0
        return;
    }
    char text[32];
    const char *shortest = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    int digits = 0;
    for (const char *p = text; p < shortest && *p != 'e'; ++p)
        digits += *p >= '0' && *p <= '9';
    if (digits > 15) {
        out += QString::number(value, 'g', 15).toStdString();
        return;
    }
    out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr);
}

} // namespace

void TCsvLine::Clear()
{
    m_bytes.clear();
    m_empty = true;
}

void TCsvLine::NextCell()
{
    if (!m_empty)
        m_bytes += ',';
    m_empty = false;
}

void TCsvLine::AddText(QStringView text)
{
    NextCell();
    if (!NeedsQuotes(text)) {
        AppendUtf8(m_bytes, text, false);
        return;
    }
    m_bytes += '"';
    AppendUtf8(m_bytes, text, true);
    m_bytes += '"';
}

void TCsvLine::AddValue(TDataSet &ds, int row, int fieldIndex)
{
    const TField &field = *ds.Field(fieldIndex);
    const TCell cell = ds.Cell(row, fieldIndex);
    switch (cell.Kind) {
    case TCell::TKind::Null:
        NextCell();
        return;
    case TCell::TKind::Integer:
        NextCell();
        if (field.DataType() == TFieldType::Boolean)
            m_bytes += cell.Integer != 0 ? "True" : "False";
        else
            AppendInteger(m_bytes, cell.Integer);
        return;
    case TCell::TKind::Float:
        NextCell();
        if (field.DataType() == TFieldType::Currency)
            AppendMoneyText(m_bytes, cell.Float, false);
        else
            AppendGeneral(m_bytes, cell.Float);
        return;
    case TCell::TKind::DateTime:
        NextCell();
        AppendDate(m_bytes, cell.Integer);
        return;
    case TCell::TKind::Text:
        AddText(cell.Text);
        return;
    case TCell::TKind::Other:
        break;
    }
    ds.SetRecNo(row + 1);
    AddText(field.AsString());
}

void TCsvLine::End()
{
    m_bytes += "\r\n";
}
