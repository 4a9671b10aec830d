/*
 * Implements TField's typed access to values. Reads and writes go to the owning data set through
 * the field's index, and every write first passes Coerce. Coerce turns a value of any type into
 * the one the field type stores, or throws EConvertError. The As* readers convert the current
 * value back, some by coercing through a temporary probe field of the target type. FormatValue and
 * the free helpers FormatNumber and FormatDateTime build display texts, and CheckTextWidth tests a
 * String value against the field's size.
 */
#include "field.h"

#include "dataset.h"
#include "money.h"
#include "sql_dialect.h"
#include "support/errors.h"

#include <cmath>

namespace {

// A String field created with a size of 0 or less gets this size; other types keep the size given.
constexpr int DefaultStringSize = 20;

QString Quoted(const QVariant &value)
{
    // Wraps the value's text in double quotes for the conversion error messages.
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

// A floating-point value as a whole number of the field, halves to even; a value beyond the 32-bit range
// does not convert.
int WholeNumber(const QVariant &value)
{
    const double number = value.toDouble();
    // The range test is negated so that NaN, which fails every comparison, is rejected too. E.g.
    // 2147483647.4 converts to 2147483647, while 2147483647.5 throws.
    if (!(number > -2147483648.5 && number < 2147483647.5))
        throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的整数."));
    return int(RoundHalfEven(number));
}

} // namespace

TField::TField(const QString &name, TFieldType type, int size, TFieldKind kind)
    : m_name(name), m_type(type), m_kind(kind)
{
    SetSize(size);
}

TField::~TField() = default;

void TField::SetSize(int size)
{
    m_size = (m_type == TFieldType::String && size <= 0) ? DefaultStringSize : size;
}

int TField::DisplayWidth() const
{
    // A width set explicitly wins; otherwise String shows its size, DateTime 18, Boolean 5 and
    // every other type 10.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case TFieldType::String:
        return m_size;
    case TFieldType::DateTime:
        return 18;
    case TFieldType::Boolean:
        return 5;
    case TFieldType::Memo:
    case TFieldType::Blob:
        return 10;
    default:
        return 10;
    }
}

bool TField::IsNumeric() const
{
    return m_type == TFieldType::Integer || m_type == TFieldType::Float || m_type == TFieldType::Currency;
}

Qt::Alignment TField::Alignment() const
{
    // Numbers are right-aligned and everything else left-aligned, both centred vertically; the
    // model returns this for TextAlignmentRole.
    return (IsNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void TField::SetLookup(TDataSet *lookupDataSet, const QString &keyFields, const QString &lookupKeyFields,
                       const QString &resultField)
{
    // Only the names are kept here; the data set turns them into field indexes when a lookup value
    // is needed.
    m_lookupDataSet = lookupDataSet;
    m_keyFields = keyFields;
    m_lookupKeyFields = lookupKeyFields;
    m_lookupResultField = resultField;
}

QVariant TField::Value() const
{
    // A field without a data set reads as null, while SetValue throws in the same case.
    if (!m_dataSet)
        return {};
    return m_dataSet->CurrentValue(m_index);
}

QVariant TField::OldValue() const
{
    return m_dataSet ? m_dataSet->OldValue(m_index) : QVariant();
}

void TField::SetValue(const QVariant &value)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("字段 %1 不属于任何数据集").arg(m_name));
    // Coercing here means the data set only receives values of the field's stored type, and a
    // conversion error is thrown before anything is stored.
    m_dataSet->SetCurrentValue(m_index, Coerce(value));
}

QString TField::AsString() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return {};
    // Unlike FormatValue, no display format applies: numbers get 15 significant digits and
    // Booleans read True or False.
    switch (m_type) {
    case TFieldType::DateTime:
        return FormatDateTime(value.toDateTime());
    case TFieldType::Float:
    case TFieldType::Currency:
        return QString::number(value.toDouble(), 'g', 15);
    case TFieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Blob:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

void TField::SetAsString(const QString &text)
{
    // An empty text clears a non-text field to null (an emptied Integer cell, say), while String
    // and Memo store the empty string itself.
    if (text.isEmpty() && m_type != TFieldType::String && m_type != TFieldType::Memo)
        SetValue(QVariant());
    else
        SetValue(text);
}

int TField::AsInteger() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return 0;
    // Float and Currency go through WholeNumber, which rounds and range-checks rather than
    // truncating.
    if (m_type == TFieldType::Float || m_type == TFieldType::Currency)
        return WholeNumber(value);
    bool ok = false;
    // Other types must convert exactly: a String holding "12a" throws.
    const int result = value.toInt(&ok);
    if (!ok)
        throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的整数."));
    return result;
}

double TField::AsFloat() const
{
    const QVariant value = Value();
    // Null reads as 0, as in AsInteger; a text that is not a number throws.
    if (!value.isValid())
        return 0;
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的数字."));
    return result;
}

QDateTime TField::AsDateTime() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // A value that is not already a QDateTime is parsed by a temporary DateTime field's Coerce, so
    // it accepts the same texts a DateTime field does.
    TField probe(m_name, TFieldType::DateTime);
    return probe.Coerce(value).toDateTime();
}

bool TField::AsBoolean() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return false;
    if (m_type == TFieldType::Boolean)
        return value.toBool();
    // Non-Boolean values are read through a Boolean field's Coerce: "true", "1" and "-1" give
    // true, and other texts throw.
    TField probe(m_name, TFieldType::Boolean);
    return probe.Coerce(value).toBool();
}

QByteArray TField::AsBytes() const
{
    return Value().toByteArray();
}

QVariant TField::Coerce(const QVariant &value) const
{
    // Invalid and null values become null for every type, so no field type rejects a null.
    if (!value.isValid() || value.isNull())
        return {};
    const int typeId = value.typeId();
    switch (m_type) {
    case TFieldType::Integer: {
        if (typeId == QMetaType::Int)
            return value;
        if (typeId == QMetaType::Double || typeId == QMetaType::Float)
            return WholeNumber(value);
        if (typeId == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        bool ok = false;
        // Texts are trimmed and read as 64-bit so that the int range can be checked. E.g.
        // "3000000000" parses but throws, and " 42 " gives 42.
        const qlonglong number =
            typeId == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的整数."));
        return int(number);
    }
    case TFieldType::Float:
    case TFieldType::Currency: {
        if (typeId == QMetaType::Double)
            return value;
        bool ok = false;
        const double number =
            typeId == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        // "inf" and "nan" read as numbers, but no statement or computation can use them
        if (!ok || !std::isfinite(number))
            throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的数字."));
        return number;
    }
    case TFieldType::String:
    case TFieldType::Memo:
        if (typeId == QMetaType::QString)
            return value;
        // Dates become text in FormatDateTime's form and doubles use 15 significant digits, so a
        // midnight value reads as yyyy-MM-dd.
        if (typeId == QMetaType::QDateTime || typeId == QMetaType::QDate)
            return FormatDateTime(value.toDateTime());
        if (typeId == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    case TFieldType::DateTime: {
        if (typeId == QMetaType::QDateTime) {
            const QDateTime moment = value.toDateTime();
            if (!moment.isValid())
                return {};
            // A QDateTime already tagged UTC is stored as it is, and any other time spec goes
            // through CalendarDateTime; an invalid one becomes null.
            return moment.timeSpec() == Qt::UTC ? value : QVariant(CalendarDateTime(moment));
        }
        if (typeId == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(CalendarDateTime(value.toDate())) : QVariant();
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        // ParseSqliteDate is tried first, then three dash-separated numbers. A non-numeric part
        // reads as 0, which makes an invalid date, so such texts throw.
        QDateTime parsed = ParseSqliteDate(text);
        if (!parsed.isValid()) {
            // a date typed as yyyy-m-d
            const QStringList parts = text.split(QLatin1Char('-'));
            if (parts.size() == 3) {
                const QDate date(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
                if (date.isValid())
                    parsed = CalendarDateTime(date);
            }
        }
        if (!parsed.isValid())
            throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的日期."));
        return parsed;
    }
    case TFieldType::Boolean: {
        if (typeId == QMetaType::Bool)
            return value;
        if (typeId == QMetaType::QString) {
            // Only these texts are accepted, matched without case after trimming, so "yes" throws;
            // other non-string types are true when their integer value is non-zero.
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("-1"))
                return true;
            if (text == QLatin1String("false") || text == QLatin1String("0"))
                return false;
            throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的布尔值."));
        }
        return value.toLongLong() != 0;
    }
    case TFieldType::Blob:
        // Blob stores the byte-array conversion, and Variant stores the value unchanged.
        return value.toByteArray();
    case TFieldType::Variant:
        return value;
    }
    return value;
}

QString TField::FormatValue(const QVariant &value) const
{
    if (!value.isValid())
        return {};
    switch (m_type) {
    case TFieldType::Float:
        // Unlike AsString, the field's display format applies here.
        return FormatNumber(value.toDouble(), m_displayFormat);
    case TFieldType::Currency:
        // amounts round to cents the one way money does, whether or not the format groups thousands
        return m_displayFormat.isEmpty()
                   ? FormatNumber(value.toDouble(), m_displayFormat)
                   : FormatMoney(value.toDouble(), m_displayFormat.contains(QLatin1Char(',')));
    case TFieldType::Integer:
        // Without a format an Integer shows its plain digits. With one it goes through
        // FormatNumber as a double, e.g. "#,##0" turns 1234567 into 1,234,567.
        return m_displayFormat.isEmpty() ? value.toString() : FormatNumber(value.toDouble(), m_displayFormat);
    case TFieldType::DateTime:
        return FormatDateTime(value.toDateTime());
    case TFieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Blob:
        // Blob contents are never shown, only this fixed placeholder.
        return QStringLiteral("(BLOB)");
    case TFieldType::Variant:
        if (value.typeId() == QMetaType::QDateTime)
            return FormatDateTime(value.toDateTime());
        return value.toString();
    case TFieldType::Memo:
    case TFieldType::String:
        return value.toString();
    }
    return value.toString();
}

void CheckTextWidth(const TField &field, const QVariant &value, const QString &caption)
{
    // Only non-null String values are checked, by QString length; a size-20 field holding 21
    // characters throws, with the caption or else the display label in the message.
    if (field.DataType() != TFieldType::String || !value.isValid() || value.isNull())
        return;
    const qsizetype length = value.toString().size();
    if (length > field.Size())
        throw EConvertError(QStringLiteral("%1最多只能填写%2个字符,现有%3个.")
                                .arg(caption.isEmpty() ? field.DisplayLabel() : caption)
                                .arg(field.Size())
                                .arg(length));
}

TCurrencyField::TCurrencyField(const QString &name, TFieldKind kind)
    : TField(name, TFieldType::Currency, 0, kind)
{
    // Currency fields default to a grouped two-decimal format, which makes FormatValue format them
    // with FormatMoney.
    SetDisplayFormat(QStringLiteral(",0.00"));
}

QDateTime CalendarDateTime(const QDate &date, const QTime &time)
{
    // The date and time are tagged UTC, so no time-zone or daylight-saving shift applies to the
    // calendar reading.
    return QDateTime(date, time, Qt::UTC);
}

QString FormatDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    // A value at midnight is taken as a plain date and shown without a time.
    if (value.time() == QTime(0, 0))
        return value.toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FormatNumber(double value, const QString &format)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    // This exact format goes straight to FormatMoney; other formats are handled below.
    if (format == QLatin1String(",0.00"))
        return FormatMoney(value);
    // "0.00", "#,##0.00", "0": decimals from the part after the point, grouping when a comma is present.
    const int point = format.indexOf(QLatin1Char('.'));
    // The decimals are the characters after the point: "0.00" gives 2, and "0" gives 0.
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    QString text = QString::number(value, 'f', decimals);
    if (format.contains(QLatin1Char(','))) {
        // Commas are inserted from the right every three digits and never directly after a minus.
        // E.g. -1234.5 with "#,##0.00" gives -1234.50 with end 5, and a comma at 2 gives
        // -1,234.50; -123.00 gets none.
        const int sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        int end = text.indexOf(QLatin1Char('.'));
        if (end < 0)
            end = int(text.size());
        for (int i = end - 3; i > sign; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    return text;
}
