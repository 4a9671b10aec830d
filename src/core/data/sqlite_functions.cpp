/*
 * Teaches a SQLite connection what the program's SQL expects of the desktop database: DateDiff
 * over stored date texts, len and jet_left counting UTF-8 characters, a collation giving the
 * grid's text order, and a bounded wait on locks. DateDiff parses both dates with ParseStored into
 * civil fields, turns them into day numbers with DaysFromCivil and differences them by interval.
 * The QSqlDatabase overload of RegisterSqliteFunctions extracts the sqlite3 handle, registers the
 * functions and collation through the raw-handle overload, then installs the busy handler. The
 * raw-handle overload alone installs no busy handler.
 */
#include "sqlite_functions.h"

#include "database_errors.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "text_collation.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QThread>
#include <QVariant>
#include <QVarLengthArray>
#include <sqlite3.h>

#include <cstring>
#include <string_view>

namespace {

struct TCivil
{
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// Reads count decimal digits starting at from; false when the text is too short or holds a
// non-digit, in which case out may already be partly written.
bool ReadDigits(std::string_view text, size_t from, size_t count, int &out)
{
    if (from + count > text.size())
        return false;
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// Dates are stored as "YYYY-MM-DD HH:MM:SS"; a date alone is midnight.
bool ParseStored(sqlite3_value *value, TCivil &out)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return false;
    const auto *raw = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (!raw)
        return false;
    const std::string_view text(raw);
    // The date part must be "dddd-dd-dd" at the start, so "2008-03-05" passes while "2008-3-5" or
    // a text shorter than ten characters gives false.
    if (!ReadDigits(text, 0, 4, out.Year) || text.size() < 10 || text[4] != '-' ||
        !ReadDigits(text, 5, 2, out.Month) || text[7] != '-' || !ReadDigits(text, 8, 2, out.Day))
        return false;
    // The character at index 10 is not checked, so an ISO "T" reads like a space; a text of 10 to
    // 18 characters keeps the time at zero, which is midnight.
    if (text.size() >= 19) {
        ReadDigits(text, 11, 2, out.Hour);
        ReadDigits(text, 14, 2, out.Minute);
        ReadDigits(text, 17, 2, out.Second);
    }
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, int m, int d)
{
    // Shifts January and February to the end of the previous year so leap days fall last; tracing
    // 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and 584388+135080-719468 gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// DateDiff counts the interval boundaries crossed between a and b, as the desktop database does.
void DateDiffFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    TCivil a, b;
    if (!ParseStored(argv[1], a) || !ParseStored(argv[2], b)) {
        sqlite3_result_null(context);
        return;
    }
    const auto *raw = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string_view interval = raw ? raw : "";
    // Calendar intervals use only the date fields, so from 2008-01-31 to 2008-02-01 both "m" and
    // "d" give 1.
    const long long days = DaysFromCivil(b.Year, b.Month, b.Day) - DaysFromCivil(a.Year, a.Month, a.Day);
    const long long seconds =
        days * 86400 + (b.Hour - a.Hour) * 3600LL + (b.Minute - a.Minute) * 60LL + (b.Second - a.Second);
    long long result = 0;
    if (interval == "yyyy")
        result = b.Year - a.Year;
    else if (interval == "q")
        result = (b.Year - a.Year) * 4LL + (b.Month - 1) / 3 - (a.Month - 1) / 3;
    else if (interval == "m")
        result = (b.Year - a.Year) * 12LL + b.Month - a.Month;
    else if (interval == "d" || interval == "y" || interval == "w")
        result = interval == "w" ? days / 7 : days;
    else if (interval == "h")
        result = days * 24 + b.Hour - a.Hour;
    else if (interval == "n")
        result = (days * 24 + b.Hour - a.Hour) * 60 + b.Minute - a.Minute;
    else if (interval == "s")
        result = seconds;
    else {
        // Unknown intervals fail the statement rather than yielding null, unlike the null returned
        // when either date cannot be parsed.
        sqlite3_result_error(context, "DateDiff: unknown interval", -1);
        return;
    }
    sqlite3_result_int64(context, result);
}

// Counts characters, not bytes (text is UTF-8 in the database).
void LenFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
    long long count = 0;
    // Counts every byte that is not a continuation byte 10xxxxxx: "中a" is four bytes but gives 2.
    for (const unsigned char *p = text; p && *p; ++p)
        count += (*p & 0xC0) != 0x80;
    sqlite3_result_int64(context, count);
}

void LeftFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
    const long long wanted = sqlite3_value_int64(argv[1]);
    const unsigned char *p = text;
    long long taken = 0;
    // Each step passes one lead byte and then its continuation bytes; a count of zero or less
    // returns an empty text.
    while (p && *p && taken < wanted) {
        ++p;
        while (*p && (*p & 0xC0) == 0x80)
            ++p;
        ++taken;
    }
    // SQLITE_TRANSIENT makes SQLite copy the prefix, since text belongs to the argument value.
    sqlite3_result_text(context, reinterpret_cast<const char *>(text), int(p - text), SQLITE_TRANSIENT);
}

// The grid's text order for "order by". Equal texts are common down a sorted column (one class, one name)
// and need no collator; the others are decoded into buffers on the stack.
int PinyinCompare(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // Equal byte strings return before any decoding, which is the common case down a sorted
    // column.
    if (lengthA == lengthB && (lengthA == 0 || std::memcmp(a, b, size_t(lengthA)) == 0))
        return 0;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // requiredSpace is an upper bound, so the decoded text ends at the returned pointer, not at
    // the buffer's size.
    QVarLengthArray<QChar, 256> textA(decoder.requiredSpace(lengthA));
    QVarLengthArray<QChar, 256> textB(decoder.requiredSpace(lengthB));
    const QChar *endA =
        decoder.appendToBuffer(textA.data(), QByteArrayView(static_cast<const char *>(a), lengthA));
    const QChar *endB =
        decoder.appendToBuffer(textB.data(), QByteArrayView(static_cast<const char *>(b), lengthB));
    return CompareText(QStringView(textA.data(), endA), QStringView(textB.data(), endB));
}

} // namespace

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Only a handle the driver reports as "sqlite3*" is unwrapped; any other driver yields null.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

namespace {

// A lock another connection holds is waited for a short, bounded time; the window's thread stays drawn
// meanwhile.
int WaitForLock(void *, int count)
{
    constexpr int Step = 25;
    // count is the number of earlier calls for this lock; returning 0 makes the statement fail
    // busy, so with a limit of 100 ms calls 0 to 3 sleep and call 4 gives up.
    if (count * Step >= LockWaitMilliseconds)
        return 0;
    // Only the application's main thread reports waiting; other threads just sleep.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        Interaction().WaitingForLock();
    sqlite3_sleep(Step);
    return 1;
}

} // namespace

void RegisterSqliteFunctions(QSqlDatabase &db)
{
    sqlite3 *connection = SqliteHandle(db);
    if (!connection)
        throw EDatabaseError(QStringLiteral("不是SQLite连接"));
    RegisterSqliteFunctions(connection);
    sqlite3_busy_handler(connection, WaitForLock, nullptr);
}

void RegisterSqliteFunctions(sqlite3 *connection)
{
    // SQLITE_DETERMINISTIC lets SQLite fold constant calls and use these functions in index
    // expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(connection, "DateDiff", 3, flags, nullptr, DateDiffFunction, nullptr,
                                     nullptr);
    // Each registration runs only if the previous one succeeded, so the thrown message is SQLite's
    // error for the first failure.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(connection, "len", 1, flags, nullptr, LenFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(connection, "jet_left", 2, flags, nullptr, LeftFunction, nullptr,
                                     nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(connection, PinyinCollationName, SQLITE_UTF8, nullptr, PinyinCompare,
                                         nullptr);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(connection)));
}
