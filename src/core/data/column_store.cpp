/*
 * Stores one field's values for all rows in the arrays that suit its type and hands them out as
 * QVariant or TCell. Texts go through a per-column dictionary: Intern finds an equal text through
 * an open-addressing table of entry numbers or appends a new one, and each row keeps only an entry
 * number. Sorting uses the dictionary as well: PrepareCompare ranks every entry once in the
 * Chinese collation, and Compare orders text rows by those ranks. A value whose type the storage
 * does not take exactly makes BecomeVariant rebuild the column as QVariants, and from then on
 * every value is stored as given.
 */
#include "column_store.h"

#include "dataset.h"
#include "text_collation.h"

#include <QCollator>
#include <QDateTime>
#include <QHashFunctions>

#include <algorithm>
#include <numeric>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
// Julian day of 1970-01-01, the zero of the millisecond counts of DateTimeToMSecs and
// MSecsToDateTime.
constexpr qint64 UnixEpochJulianDay = 2440588;

template <typename T> int Order(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Texts of ASCII letters and digits, which the Chinese collation orders digits first, then letters
// without case, and only then lower case before upper case at the first difference.
bool IsPlainAlphanumeric(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

// Three passes: letters folded to lower case, so digits (0x30–0x39) come before letters; then the
// shorter text first; then, at the first case difference, lower case first. Example: "ab" vs "abc"
// gives -1 by length, and "ab" vs "Ab" folds equal, has equal length and gives -1 because 'a' is
// 0x61.
int ComparePlainAlphanumeric(QStringView a, QStringView b)
{
    auto primary = [](char16_t u) { return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = primary(a[i].unicode()), y = primary(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y)
            return x > y ? -1 : 1; // 'a' (0x61) before 'A' (0x41)
    }
    return 0;
}

// The rank of every text in the Chinese collation (equal texts share a rank): texts of ASCII letters and
// digits only are compared directly, others through collation keys.
std::vector<quint32> CollationRanks(const std::vector<QStringView> &texts)
{
    // Sorts the indices of the texts and hands out consecutive ranks, raised only where two sorted
    // neighbours differ: {"b", "a", "b"} sorts to order [1, 0, 2] and ranks [1, 0, 1].
    std::vector<quint32> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<quint32> ranks(texts.size());
    if (texts.empty())
        return ranks;
    // The direct comparison is used only when every text qualifies, so all pairs are ordered by
    // one rule.
    const bool plain = std::all_of(texts.begin(), texts.end(), IsPlainAlphanumeric);
    std::function<int(quint32, quint32)> compare;
    std::vector<QCollatorSortKey> keys;
    if (plain) {
        compare = [&](quint32 a, quint32 b) { return ComparePlainAlphanumeric(texts[a], texts[b]); };
    } else {
        keys.reserve(texts.size());
        for (const QStringView text : texts)
            keys.push_back(ChineseCollator().sortKey(text.toString()));
        compare = [&](quint32 a, quint32 b) { return keys[a].compare(keys[b]); };
    }
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return compare(a, b) < 0; });
    quint32 rank = 0;
    // order[0] exists here because an empty list returned above.
    ranks[order[0]] = 0;
    for (size_t i = 1; i < order.size(); ++i) {
        if (compare(order[i - 1], order[i]) != 0)
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

} // namespace

// An invalid value sorts first. Otherwise b is converted to a's type and compared as that type,
// and any other type falls to QString::compare, code unit by code unit and with case.
int CompareStoredValues(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid(), bNull = !b.isValid();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    switch (a.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return Order(a.toLongLong(), b.toLongLong());
    case QMetaType::Double:
        return Order(a.toDouble(), b.toDouble());
    case QMetaType::QDateTime:
        return Order(a.toDateTime(), b.toDateTime());
    default:
        return a.toString().compare(b.toString());
    }
}

TValueColumn::TValueColumn(TFieldType type)
{
    switch (type) {
    case TFieldType::Integer:
        m_storage = TStorage::Integer;
        break;
    case TFieldType::Boolean:
        m_storage = TStorage::Boolean;
        break;
    case TFieldType::Float:
    case TFieldType::Currency:
        m_storage = TStorage::Float;
        break;
    case TFieldType::DateTime:
        m_storage = TStorage::DateTime;
        break;
    case TFieldType::String:
    case TFieldType::Memo:
        m_storage = TStorage::Text;
        break;
    case TFieldType::Blob:
    case TFieldType::Variant:
        m_storage = TStorage::Variant;
        break;
    }
}

// Takes the date and time as they read, whatever their time spec: 1970-01-02 00:00:01 gives
// (2440589 − 2440588) × 86400000 + 1000 = 86401000.
qint64 TValueColumn::DateTimeToMSecs(const QDateTime &value)
{
    return (value.date().toJulianDay() - UnixEpochJulianDay) * MSecsPerDay +
           value.time().msecsSinceStartOfDay();
}

QDateTime TValueColumn::MSecsToDateTime(qint64 msecs)
{
    // Division truncates toward zero, so a negative remainder moves back one whole day: -1 gives
    // days -1 and rest 86399999, which is 1969-12-31 23:59:59.999.
    qint64 days = msecs / MSecsPerDay;
    qint64 rest = msecs % MSecsPerDay;
    if (rest < 0) {
        rest += MSecsPerDay;
        --days;
    }
    return CalendarDateTime(QDate::fromJulianDay(days + UnixEpochJulianDay),
                            QTime::fromMSecsSinceStartOfDay(int(rest)));
}

// A new row is null in every storage: 0 with its null mark for numbers and date-times, NullText
// for texts, an invalid QVariant for variants. m_size counts rows whichever array holds them.
void TValueColumn::AppendRow()
{
    switch (m_storage) {
    case TStorage::Integer:
    case TStorage::Boolean:
    case TStorage::DateTime:
        m_integers.push_back(0);
        m_null.push_back(1);
        break;
    case TStorage::Float:
        m_floats.push_back(0);
        m_null.push_back(1);
        break;
    case TStorage::Text:
        m_textIds.push_back(NullText);
        break;
    case TStorage::Variant:
        m_variants.push_back(QVariant());
        break;
    }
    ++m_size;
}

// The chunked text ids give back only the unused room of their last chunk.
void TValueColumn::Squeeze()
{
    m_null.shrink_to_fit();
    m_integers.shrink_to_fit();
    m_floats.shrink_to_fit();
    m_variants.shrink_to_fit();
    m_textIds.shrink_to_fit();
    m_chars.shrink_to_fit();
    m_starts.shrink_to_fit();
    // texts stored from now on are added without looking for an equal one: a few duplicates cost less
    // than keeping the table
    std::vector<quint32>().swap(m_slots);
}

bool TValueColumn::IsNull(qsizetype row) const
{
    switch (m_storage) {
    case TStorage::Text:
        return m_textIds[size_t(row)] == NullText;
    case TStorage::Variant:
        return !m_variants[size_t(row)].isValid();
    default:
        return m_null[size_t(row)] != 0;
    }
}

QVariant TValueColumn::Value(qsizetype row) const
{
    const size_t r = size_t(row);
    switch (m_storage) {
    case TStorage::Integer:
        return m_null[r] != 0 ? QVariant() : QVariant(int(m_integers[r]));
    case TStorage::Boolean:
        return m_null[r] ? QVariant() : QVariant(m_integers[r] != 0);
    case TStorage::Float:
        return m_null[r] ? QVariant() : QVariant(m_floats[r]);
    case TStorage::DateTime:
        return m_null[r] ? QVariant() : QVariant(MSecsToDateTime(m_integers[r]));
    case TStorage::Text:
        if (m_textIds[r] == NullText)
            return {};
        // an empty text is a value: an empty string, never a null one
        if (Entry(m_textIds[r]).isEmpty())
            return QVariant(QStringLiteral(""));
        return QVariant(Entry(m_textIds[r]).toString());
    case TStorage::Variant:
        return m_variants[r];
    }
    return {};
}

// A null row returns the default cell, and a variant row gives kind Other without its value, which
// only Value hands out.
TCell TValueColumn::Cell(qsizetype row) const
{
    TCell cell;
    const size_t r = size_t(row);
    if (IsNull(row))
        return cell;
    switch (m_storage) {
    case TStorage::Integer:
    case TStorage::Boolean:
        cell.Kind = TCell::TKind::Integer;
        cell.Integer = m_integers[r];
        break;
    case TStorage::DateTime:
        cell.Kind = TCell::TKind::DateTime;
        cell.Integer = m_integers[r];
        break;
    case TStorage::Float:
        cell.Kind = TCell::TKind::Float;
        cell.Float = m_floats[r];
        break;
    case TStorage::Text:
        cell.Kind = TCell::TKind::Text;
        cell.Text = Entry(m_textIds[r]);
        break;
    case TStorage::Variant:
        cell.Kind = TCell::TKind::Other;
        break;
    }
    return cell;
}

void TValueColumn::SetPresent(qsizetype row)
{
    m_null[size_t(row)] = 0;
}

void TValueColumn::SetNull(qsizetype row)
{
    switch (m_storage) {
    case TStorage::Text:
        m_textIds[size_t(row)] = NullText;
        break;
    case TStorage::Variant:
        m_variants[size_t(row)] = QVariant();
        break;
    default:
        m_null[size_t(row)] = 1;
        break;
    }
}

void TValueColumn::SetInteger(qsizetype row, qint64 value)
{
    // Any other storage goes through SetValue with a qint64 QVariant, whose type LongLong matches
    // no typed storage: SetInteger on a Float column turns the whole column into variants.
    if (m_storage != TStorage::Integer && m_storage != TStorage::Boolean) {
        SetValue(row, QVariant(value));
        return;
    }
    // A Boolean keeps only 0 or 1, so 5 is stored as true.
    m_integers[size_t(row)] = m_storage == TStorage::Boolean ? qint64(value != 0) : value;
    SetPresent(row);
}

void TValueColumn::SetFloat(qsizetype row, double value)
{
    if (m_storage != TStorage::Float) {
        SetValue(row, QVariant(value));
        return;
    }
    m_floats[size_t(row)] = value;
    SetPresent(row);
}

void TValueColumn::SetDateTime(qsizetype row, qint64 msecsSinceEpoch)
{
    if (m_storage != TStorage::DateTime) {
        SetValue(row, MSecsToDateTime(msecsSinceEpoch));
        return;
    }
    m_integers[size_t(row)] = msecsSinceEpoch;
    SetPresent(row);
}

void TValueColumn::SetText(qsizetype row, QStringView text)
{
    if (m_storage != TStorage::Text) {
        SetValue(row, text.toString());
        return;
    }
    m_textIds[size_t(row)] = Intern(text);
}

// Only an exact type is stored typed: Int for Integer (not LongLong), Bool, Double, a valid UTC
// QDateTime, or a non-null QString. Anything else, such as the QString "5" in an Integer column,
// turns the whole column into variants and stores the value unchanged.
void TValueColumn::SetValue(qsizetype row, const QVariant &value)
{
    if (!value.isValid()) {
        SetNull(row);
        return;
    }
    const int type = value.typeId();
    switch (m_storage) {
    case TStorage::Integer:
        if (type == QMetaType::Int) {
            SetInteger(row, value.toInt());
            return;
        }
        break;
    case TStorage::Boolean:
        if (type == QMetaType::Bool) {
            SetInteger(row, value.toBool() ? 1 : 0);
            return;
        }
        break;
    case TStorage::Float:
        if (type == QMetaType::Double) {
            SetFloat(row, value.toDouble());
            return;
        }
        break;
    case TStorage::DateTime:
        if (type == QMetaType::QDateTime) {
            const QDateTime moment = value.toDateTime();
            // DateTimeToMSecs drops the time spec, so only a UTC value comes back as the same
            // QDateTime.
            if (moment.isValid() && moment.timeSpec() == Qt::UTC) {
                SetDateTime(row, DateTimeToMSecs(moment));
                return;
            }
        }
        break;
    case TStorage::Text:
        if (type == QMetaType::QString) {
            const QString text = value.toString();
            // an empty text and no text stay apart, as they were read
            if (!text.isNull()) {
                SetText(row, text);
                return;
            }
        }
        break;
    case TStorage::Variant:
        m_variants[size_t(row)] = value;
        return;
    }
    BecomeVariant();
    m_variants[size_t(row)] = value;
}

// Rebuilds through Value, so each row keeps what it handed out before. m_size is kept because the
// new column appends one row per old row, and the text dictionary and ranks go with the old
// column.
void TValueColumn::BecomeVariant()
{
    TValueColumn variants(TFieldType::Variant);
    for (qsizetype row = 0; row < m_size; ++row) {
        variants.AppendRow();
        variants.m_variants[size_t(row)] = Value(row);
    }
    *this = std::move(variants);
}

QStringView TValueColumn::Entry(quint32 id) const
{
    // m_starts holds one offset more than there are entries, so entry id ends where entry id + 1
    // starts.
    const qsizetype start = m_starts[id];
    return QStringView(m_chars.data() + start, m_starts[size_t(id) + 1] - start);
}

void TValueColumn::Rehash(size_t slotCount)
{
    // slotCount must be a power of two for the mask to work. A slot holds entry number + 1 so that
    // 0 marks it free, and a collision moves on to the next slot.
    m_slots.assign(slotCount, 0);
    const size_t mask = slotCount - 1;
    for (quint32 id = 0; id + 1 < m_starts.size(); ++id) {
        size_t slot = qHash(Entry(id)) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = id + 1;
    }
}

quint32 TValueColumn::Intern(QStringView text)
{
    const size_t entries = m_starts.size() - 1;
    // Lookup runs while the table exists, or when the dictionary is empty, where a squeezed column
    // starts a fresh table. Otherwise the text is appended even if an equal one is already there.
    const bool interning = !m_slots.empty() || entries == 0;
    if (interning) {
        // Keeps the table at most half full: 31 entries in 64 slots pass, while the 32nd gives 66
        // > 64 and rehashes to 128.
        if (m_slots.empty() || 2 * (entries + 1) > m_slots.size())
            Rehash(std::max<size_t>(64, 2 * m_slots.size()));
        const size_t mask = m_slots.size() - 1;
        size_t slot = qHash(text) & mask;
        while (const quint32 found = m_slots[slot]) {
            if (Entry(found - 1) == text)
                return found - 1;
            slot = (slot + 1) & mask;
        }
        m_slots[slot] = quint32(entries) + 1;
    }
    m_chars.insert(m_chars.end(), reinterpret_cast<const char16_t *>(text.utf16()),
                   reinterpret_cast<const char16_t *>(text.utf16()) + text.size());
    m_starts.push_back(qsizetype(m_chars.size()));
    // The new entry has no rank yet, so emptying the ranks makes PrepareCompare's size check
    // rebuild them; a text found above returned before this and keeps them.
    m_ranks.clear();
    return quint32(entries);
}

void TValueColumn::PrepareCompare() const
{
    // Ranks are current when there is one per entry, and an empty dictionary (m_starts just {0})
    // needs none.
    if (m_storage != TStorage::Text || m_ranks.size() + 1 == m_starts.size())
        return;
    std::vector<QStringView> texts;
    texts.reserve(m_starts.size() - 1);
    for (quint32 id = 0; id + 1 < m_starts.size(); ++id)
        texts.push_back(Entry(id));
    m_ranks = CollationRanks(texts);
}

int TValueColumn::Compare(qsizetype a, qsizetype b) const
{
    const bool aNull = IsNull(a), bNull = IsNull(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    const size_t x = size_t(a), y = size_t(b);
    switch (m_storage) {
    case TStorage::Integer:
    case TStorage::Boolean:
    case TStorage::DateTime:
        return Order(m_integers[x], m_integers[y]);
    case TStorage::Float:
        return Order(m_floats[x], m_floats[y]);
    case TStorage::Text:
        PrepareCompare();
        // Equal texts share a rank, so rows whose equal texts went into separate entries after
        // Squeeze still compare equal.
        return Order(m_ranks[m_textIds[x]], m_ranks[m_textIds[y]]);
    case TStorage::Variant:
        break;
    }
    // Variant columns are ordered by CompareStoredValues, by the type of a's value.
    return CompareStoredValues(m_variants[x], m_variants[y]);
}
