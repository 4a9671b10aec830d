/*
 * Runs a statement through the sqlite3 API on the handle behind a Qt connection and hands its rows
 * out as a TRowReader. OpenSqliteRows prepares the UTF-8 text, binds each value by position
 * through Bind and gives the statement to TSqliteRowReader, which owns and finalizes it. Each Next
 * steps the statement; Value converts the current column to a QVariant, sharing repeated texts
 * through one TColumnTexts per column, while Raw hands out the engine's own numbers and bytes for
 * the current row. StopSqliteWhen installs a progress handler that interrupts running statements
 * once a flag turns true.
 */
#include "sqlite_reader.h"

#include "sqlite_functions.h"
#include "support/errors.h"

#include <QSqlDatabase>
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Texts that repeat down a column (departments, places, classes) share one string: fewer allocations while
// reading, less memory while the rows are kept. A column whose texts rarely repeat stops being cached.
class TColumnTexts
{
public:
    // Looks the bytes up among at most 16 remembered texts by a linear scan; a hit returns the
    // shared QString. Misses are counted only once all 16 slots are taken, and after more than 256
    // of them, with misses outnumbering hits, caching stops for good. E.g. a column of unique
    // codes fills 16 slots, then misses 257 times with no hits, so from its 273rd text on every
    // call just decodes.
    QString Get(const char *utf8, int size)
    {
        if (!m_enabled)
            return QString::fromUtf8(utf8, size);
        // Compared by the given byte length, not up to a terminating zero.
        const std::string_view bytes(utf8, size_t(size));
        for (TEntry &entry : m_entries) {
            if (entry.Bytes == bytes) {
                ++m_hits;
                return entry.Text;
            }
        }
        QString text = QString::fromUtf8(utf8, size);
        if (m_entries.size() < Capacity)
            m_entries.push_back({std::string(bytes), text});
        else if (++m_misses > 256 && m_misses > m_hits)
            m_enabled = false;
        return text;
    }

private:
    // Kept small so the linear search stays cheap on every value.
    static constexpr size_t Capacity = 16;
    struct TEntry
    {
        std::string Bytes;
        QString Text;
    };
    std::vector<TEntry> m_entries;
    int m_hits = 0;
    int m_misses = 0;
    bool m_enabled = true;
};

class TSqliteRowReader : public TRowReader
{
public:
    // One text cache per result column, sized from the prepared statement; Value indexes it by
    // column.
    TSqliteRowReader(sqlite3 *db, sqlite3_stmt *statement, QString sql)
        : m_db(db), m_statement(statement), m_sql(std::move(sql)),
          m_texts(size_t(sqlite3_column_count(statement)))
    {
    }
    // The reader owns the statement: it is released here whether reading ended, threw or stopped
    // early.
    ~TSqliteRowReader() override { sqlite3_finalize(m_statement); }

    int ColumnCount() const override { return sqlite3_column_count(m_statement); }

    QString ColumnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_statement, column));
    }

    QString TableName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_table_name(m_statement, column));
    }

    // Maps the declared type by substring in this order, so the first match wins: "BIGINT" is
    // Integer, "DATETIME" DateTime, "VARCHAR(50)" String, and only a bare "TEXT" is Memo.
    TFieldType ColumnType(int column) const override
    {
        const char *declared = sqlite3_column_decltype(m_statement, column);
        const QByteArray type = QByteArray(declared ? declared : "").toUpper();
        if (type.isEmpty())
            return TFieldType::Variant; // an expression or an untyped column: keep what arrives
        if (type.contains("INT"))
            return TFieldType::Integer;
        if (type.contains("DOUBLE") || type.contains("REAL") || type.contains("FLOAT"))
            return TFieldType::Float;
        if (type.contains("DATE") || type.contains("TIME"))
            return TFieldType::DateTime;
        if (type.contains("BOOL"))
            return TFieldType::Boolean;
        if (type.contains("BLOB"))
            return TFieldType::Blob;
        if (type == "TEXT")
            return TFieldType::Memo;
        return TFieldType::String;
    }

    // Only SQLITE_ROW and SQLITE_DONE are normal; any other code, including the interrupt a
    // progress handler causes, throws with the connection's message followed by the statement
    // text.
    bool Next() override
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral("\r\n") + m_sql);
    }

    // Follows the storage class of this row's value, not the declared type, so one column can give
    // different QVariant types from row to row; NULL gives an invalid QVariant.
    QVariant Value(int column) const override
    {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, column));
        case SQLITE_TEXT: {
            // Text is fetched before its byte count, as SQLite asks, so the count is that of the
            // UTF-8 form just fetched.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
            return QVariant(m_texts[size_t(column)].Get(text, sqlite3_column_bytes(m_statement, column)));
        }
        case SQLITE_BLOB: {
            const void *data = sqlite3_column_blob(m_statement, column);
            return QVariant(
                QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_statement, column)));
        }
        default:
            return {};
        }
    }

    // Fills only the member that matches Kind; a blob leaves raw as default-constructed so callers
    // fall back to Value. Text is a pointer into SQLite's own buffer with its byte length, valid
    // while the statement stays on this row.
    TRawValue Raw(int column) const override
    {
        TRawValue raw;
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            raw.Kind = TRawValue::TKind::Integer;
            raw.Integer = sqlite3_column_int64(m_statement, column);
            break;
        case SQLITE_FLOAT:
            raw.Kind = TRawValue::TKind::Float;
            raw.Float = sqlite3_column_double(m_statement, column);
            break;
        case SQLITE_TEXT:
            raw.Kind = TRawValue::TKind::Text;
            raw.Bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
            raw.Size = sqlite3_column_bytes(m_statement, column);
            break;
        case SQLITE_NULL:
            raw.Kind = TRawValue::TKind::Null;
            break;
        default: // blobs come through Value
            break;
        }
        return raw;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
    QString m_sql;
    // Mutable because Value is const yet fills the per-column caches.
    mutable std::vector<TColumnTexts> m_texts;
};

// Invalid or null values bind NULL; whole numbers and Bool bind as 64-bit integers (true as 1);
// byte arrays as blobs; every other type as the UTF-8 of its toString(). SQLITE_TRANSIENT makes
// SQLite copy the bytes, needed because bytes and text are locals gone when their case ends.
void Bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

} // namespace

// Messages quote originalSql rather than the sql actually prepared.
std::unique_ptr<TRowReader> OpenSqliteRows(const QSqlDatabase &db, const QString &sql,
                                           const QVariantList &values, const QString &originalSql)
{
    sqlite3 *handle = SqliteHandle(db);
    if (!handle)
        throw EDatabaseError(QStringLiteral("不是SQLite连接\r\n") + originalSql);
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        // A failed prepare leaves statement null, and finalizing null does nothing; the message is
        // taken first.
        sqlite3_finalize(statement);
        throw EDatabaseError(message + QStringLiteral("\r\n") + originalSql);
    }
    // Text holding only whitespace or comments prepares with SQLITE_OK to a null statement, which
    // becomes an error here.
    if (!statement)
        throw EDatabaseError(QStringLiteral("SQL语句为空\r\n") + originalSql);
    // SQLite counts placeholders from 1, so the i-th value fills placeholder i + 1.
    for (int i = 0; i < values.size(); ++i)
        Bind(statement, i + 1, values.at(i));
    // From here the reader owns statement.
    return std::make_unique<TSqliteRowReader>(handle, statement, originalSql);
}

// A connection without an SQLite handle is left alone. The handler only reads the flag; a non-zero
// return makes SQLite interrupt the running statement. A later call replaces the connection's
// handler.
void StopSqliteWhen(const QSqlDatabase &db, const std::atomic<bool> *stop)
{
    sqlite3 *handle = SqliteHandle(db);
    if (!handle)
        return;
    // asked every thousand virtual machine steps
    sqlite3_progress_handler(
        handle, 1000,
        [](void *flag) -> int { return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool> *>(stop));
}
