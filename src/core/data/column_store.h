#pragma once
// The values of one field for every row of a data set, kept by type: integers, floats and date-times in
// plain arrays with a null mask, texts once each in a dictionary of the column that rows refer to by
// number. A field's values cost a few bytes per row instead of a QVariant each; QVariant appears only
// where a value is handed out.

#include "field.h"

#include <QStringView>
#include <QVariant>

#include <vector>

struct TCell;

// An array that grows by fixed chunks: a large column never moves its values to grow, and holds at most
// one chunk of room it does not use. The first chunk grows as a vector does, so a column of a few rows
// stays small.
template <typename T> class TChunkedArray
{
public:
    static constexpr size_t ChunkBits = 14;
    static constexpr size_t ChunkSize = size_t(1) << ChunkBits;

    void push_back(const T &value)
    {
        if (m_chunks.empty() || m_chunks.back().size() == ChunkSize) {
            m_chunks.emplace_back();
            if (m_chunks.size() > 1)
                m_chunks.back().reserve(ChunkSize);
        }
        m_chunks.back().push_back(value);
    }
    T &operator[](size_t index) { return m_chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }
    const T &operator[](size_t index) const { return m_chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }
    void shrink_to_fit()
    {
        if (!m_chunks.empty())
            m_chunks.back().shrink_to_fit();
    }

private:
    std::vector<std::vector<T>> m_chunks;
};

class TValueColumn
{
public:
    explicit TValueColumn(TFieldType type);

    // Adds a null row at the end.
    void AppendRow();
    // Returns memory held for growth; a column that is loaded in full calls it once.
    void Squeeze();

    bool IsNull(qsizetype row) const;
    // The value as its field holds it (int, double, bool, UTC QDateTime, QString); invalid when null.
    QVariant Value(qsizetype row) const;
    TCell Cell(qsizetype row) const;

    // Stores a value that its field has coerced. A value of another type than the column keeps turns the
    // column into one of QVariants, so nothing is ever changed by being stored.
    void SetValue(qsizetype row, const QVariant &value);
    void SetNull(qsizetype row);
    // Typed stores of the loading path: each takes exactly what SetValue would store for the value.
    void SetInteger(qsizetype row, qint64 value);
    void SetFloat(qsizetype row, double value);
    void SetDateTime(qsizetype row, qint64 msecsSinceEpoch);
    void SetText(qsizetype row, QStringView text);

    // The order of two rows by this column: null first, numbers and date-times by value, texts by the
    // Chinese collation; for texts the ranks of the dictionary are computed once and kept until a new text
    // arrives.
    int Compare(qsizetype a, qsizetype b) const;
    // Prepares Compare for many calls (the text ranks).
    void PrepareCompare() const;
    // For a text column: the row's place in the collation order (0 for null, equal texts equal), after
    // PrepareCompare; what Compare compares.
    bool IsText() const { return m_storage == TStorage::Text; }
    quint32 TextRank(qsizetype row) const
    {
        const quint32 id = m_textIds[size_t(row)];
        return id == NullText ? 0 : m_ranks[id] + 1;
    }

    // Milliseconds since 1970-01-01 of a calendar date-time (held as UTC), and back.
    static qint64 DateTimeToMSecs(const QDateTime &value);
    static QDateTime MSecsToDateTime(qint64 msecs);

private:
    enum class TStorage
    {
        Integer,
        Boolean,
        Float,
        DateTime,
        Text,
        Variant
    };
    static constexpr quint32 NullText = 0xFFFFFFFFu;

    quint32 Intern(QStringView text);
    QStringView Entry(quint32 id) const;
    void Rehash(size_t slotCount);
    void BecomeVariant();
    void SetPresent(qsizetype row);

    TStorage m_storage;
    qsizetype m_size = 0;
    std::vector<bool> m_null;       // numbers and date-times
    std::vector<qint64> m_integers; // Integer, Boolean, DateTime
    std::vector<double> m_floats;
    std::vector<QVariant> m_variants;
    // Texts: per row the number of its text in the dictionary, which keeps every distinct text once in one
    // array of UTF-16 units.
    TChunkedArray<quint32> m_textIds;
    std::vector<char16_t> m_chars;
    std::vector<qsizetype> m_starts{0};   // entry i is m_chars[m_starts[i], m_starts[i + 1])
    std::vector<quint32> m_slots;         // open-addressing table of entry number + 1; empty once squeezed
    mutable std::vector<quint32> m_ranks; // collation rank of every entry, for sorting
};

// Orders two stored values of one field: null first, numbers and dates by value, texts character by
// character.
int CompareStoredValues(const QVariant &a, const QVariant &b);
