#include "sql_dialect.h"

#include "field.h"
#include "sqlite_functions.h"
#include "support/errors.h"
#include "text_collation.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

namespace {

// A piece of SQL text: either code, or a quoted literal/identifier copied as it stands.
struct TSegment
{
    QString Text;
    bool Literal = false;
};

// Splits SQL into code and literals: '…' strings (with '' inside), "…" and […] names.
QList<TSegment> SplitLiterals(const QString &sql)
{
    QList<TSegment> segments;
    QString code;
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        QChar close;
        if (c == QLatin1Char('\''))
            close = QLatin1Char('\'');
        else if (c == QLatin1Char('"'))
            close = QLatin1Char('"');
        else if (c == QLatin1Char('['))
            close = QLatin1Char(']');
        if (close.isNull()) {
            code += c;
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n) {
            if (sql.at(j) == close) {
                // a doubled quote stays inside the literal
                if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        const int end = qMin(j + 1, n);
        if (!code.isEmpty())
            segments.append({code, false});
        code.clear();
        segments.append({sql.mid(i, end - i), true});
        i = end;
    }
    if (!code.isEmpty())
        segments.append({code, false});
    return segments;
}

QString Join(const QList<TSegment> &segments)
{
    QString sql;
    for (const TSegment &segment : segments)
        sql += segment.Text;
    return sql;
}

// "#2008-3-5#" or "#2008-03-05 10:20:30#" → the canonical text the dates are stored in, quoted.
QString RewriteDateLiterals(QString code, bool withTime)
{
    static const QRegularExpression dateLiteral(
        QStringLiteral("#(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?#"));
    QString result;
    qsizetype last = 0;
    auto it = dateLiteral.globalMatch(code);
    while (it.hasNext()) {
        const auto match = it.next();
        result += QStringView(code).mid(last, match.capturedStart() - last);
        const int year = match.captured(1).toInt();
        const int month = match.captured(2).toInt();
        const int day = match.captured(3).toInt();
        const int hour = match.captured(4).toInt();
        const int minute = match.captured(5).toInt();
        const int second = match.captured(6).toInt();
        QString text = QStringLiteral("%1-%2-%3")
                           .arg(year, 4, 10, QLatin1Char('0'))
                           .arg(month, 2, 10, QLatin1Char('0'))
                           .arg(day, 2, 10, QLatin1Char('0'));
        if (withTime || match.capturedLength(4) > 0)
            text += QStringLiteral(" %1:%2:%3")
                        .arg(hour, 2, 10, QLatin1Char('0'))
                        .arg(minute, 2, 10, QLatin1Char('0'))
                        .arg(second, 2, 10, QLatin1Char('0'));
        result += QLatin1Char('\'') + text + QLatin1Char('\'');
        last = match.capturedEnd();
    }
    result += QStringView(code).mid(last);
    return result;
}

// The statement with every quoted text and bracketed name blanked out, character for character, so that
// positions in it are positions in the statement and only the program's own words are read.
QString Masked(const QList<TSegment> &segments)
{
    QString masked;
    for (const TSegment &segment : segments)
        masked += segment.Literal ? QString(segment.Text.size(), QLatin1Char('_')) : segment.Text;
    return masked;
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// create/alter/drop statements: the schema keeps exactly what the program wrote, so that the file stays
// usable by any SQLite tool.
bool DefinesSchema(const QString &sql)
{
    static const QRegularExpression schemaStatement(QStringLiteral("^\\s*(create|alter|drop)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    return schemaStatement.match(sql).hasMatch();
}

struct TWord
{
    qsizetype Start;
    QString Lower;
};

// One term of an order by: [Start, End) of the statement, Place where a collation goes (after the expression,
// before ASC/DESC), Place -1 when the term names a collation itself; Descending and NullsGiven as written.
struct TOrderTerm
{
    qsizetype Start = 0;
    qsizetype End = 0;
    qsizetype Place = -1;
    bool Descending = false;
    bool NullsGiven = false;
};

TOrderTerm ReadOrderTerm(const QString &masked, qsizetype start, qsizetype end)
{
    TOrderTerm term;
    term.Start = start;
    term.End = end;
    while (term.End > start && masked.at(term.End - 1).isSpace())
        --term.End;
    QList<TWord> words; // those outside parentheses
    int depth = 0;
    for (qsizetype i = start; i < end;) {
        const QChar c = masked.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (!IsWordChar(c)) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < end && IsWordChar(masked.at(j)))
            ++j;
        if (depth == 0)
            words.append({i, masked.mid(i, j - i).toLower()});
        i = j;
    }
    qsizetype place = end;
    qsizetype kept = words.size();
    if (kept >= 2 && words.at(kept - 2).Lower == QLatin1String("nulls") &&
        (words.at(kept - 1).Lower == QLatin1String("first") ||
         words.at(kept - 1).Lower == QLatin1String("last"))) {
        kept -= 2;
        place = words.at(kept).Start;
        term.NullsGiven = true;
    }
    if (kept >= 1 && (words.at(kept - 1).Lower == QLatin1String("asc") ||
                      words.at(kept - 1).Lower == QLatin1String("desc"))) {
        kept -= 1;
        place = words.at(kept).Start;
        term.Descending = words.at(kept).Lower == QLatin1String("desc");
    }
    while (place > start && masked.at(place - 1).isSpace())
        --place;
    term.Place = place > start ? place : -1;
    for (const TWord &word : words) {
        if (word.Lower == QLatin1String("collate"))
            term.Place = -1;
    }
    return term;
}

// The terms of every order by of a statement, in order.
QList<TOrderTerm> OrderByTerms(const QString &sql)
{
    const QString masked = Masked(SplitLiterals(sql));
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QStringList clauseEnds{
        QStringLiteral("limit"),  QStringLiteral("offset"),    QStringLiteral("union"),
        QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("rows"),
        QStringLiteral("range"),  QStringLiteral("groups"),    QStringLiteral("window")};
    QList<TOrderTerm> terms;
    auto it = orderBy.globalMatch(masked);
    while (it.hasNext()) {
        const auto match = it.next();
        qsizetype termStart = match.capturedEnd();
        auto endTerm = [&](qsizetype end) {
            const TOrderTerm term = ReadOrderTerm(masked, termStart, end);
            if (term.End > term.Start)
                terms.append(term);
        };
        int depth = 0;
        qsizetype i = termStart;
        const qsizetype n = masked.size();
        while (i < n) {
            const QChar c = masked.at(i);
            if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && c == QLatin1Char(',')) {
                endTerm(i);
                termStart = i + 1;
            } else if (depth == 0 && c == QLatin1Char(';')) {
                break;
            } else if (IsWordChar(c)) {
                qsizetype j = i;
                while (j < n && IsWordChar(masked.at(j)))
                    ++j;
                if (depth == 0 && clauseEnds.contains(masked.mid(i, j - i).toLower()))
                    break;
                i = j;
                continue;
            }
            ++i;
        }
        endTerm(i);
    }
    return terms;
}

// Texts inserted into a statement at positions of the original text, applied from the last one back.
QString InsertAt(QString sql, QList<std::pair<qsizetype, QString>> inserts)
{
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype k = inserts.size() - 1; k >= 0; --k)
        sql.insert(inserts.at(k).first, inserts.at(k).second);
    return sql;
}

// Every "order by" sorts texts by the grid's collation. A collation decides only between two texts, so
// numbers and dates keep their order and each term gets it, whatever its column holds.
QString CollateOrderBy(const QString &sql)
{
    const QString collate = QStringLiteral(" collate ") + QLatin1String(PinyinCollationName);
    QList<std::pair<qsizetype, QString>> inserts;
    for (const TOrderTerm &term : OrderByTerms(sql)) {
        if (term.Place >= 0)
            inserts.append({term.Place, collate});
    }
    return InsertAt(sql, inserts);
}

// = and <> (also == and !=), but not <= or >=, at the end or start of a piece of code.
bool EndsWithEquality(QStringView code)
{
    code = code.trimmed();
    if (code.endsWith(u"<>"))
        return true;
    return code.endsWith(u'=') &&
           (code.size() < 2 || (code.at(code.size() - 2) != u'<' && code.at(code.size() - 2) != u'>'));
}

bool StartsWithEquality(QStringView code)
{
    code = code.trimmed();
    return code.startsWith(u'=') || code.startsWith(u"<>") || code.startsWith(u"!=");
}

// How an engine compares a text without ASCII case: a collation after the text or parameter (SQLite's
// NOCASE), or operators of its own in place of = and <> (PostgreSQL, whose collations cannot fold ASCII
// letters alone).
struct TCaseBlindEquality
{
    QString Suffix;
    QString Equal;    // replaces = and ==
    QString NotEqual; // replaces <> and !=
};

// Replaces the comparison operator at the end (trailing) or start of code; false when there is none.
bool ReplaceOperator(QString &code, qsizetype from, bool trailing, const TCaseBlindEquality &rule)
{
    qsizetype end = trailing ? code.size() : from;
    if (trailing) {
        while (end > 0 && code.at(end - 1).isSpace())
            --end;
    } else {
        while (end < code.size() && code.at(end).isSpace())
            ++end;
    }
    for (const auto &[op, replacement] : {std::pair{u"<>", &rule.NotEqual}, std::pair{u"!=", &rule.NotEqual},
                                          std::pair{u"==", &rule.Equal}, std::pair{u"=", &rule.Equal}}) {
        const QStringView text(op);
        const qsizetype at = trailing ? end - text.size() : end;
        if (at < 0 || at + text.size() > code.size() || QStringView(code).mid(at, text.size()) != text)
            continue;
        if (text == u"=" && ((trailing && at > 0 && QStringLiteral("<>!=").contains(code.at(at - 1))) ||
                             (!trailing && at + 1 < code.size() && code.at(at + 1) == u'=')))
            continue;
        code.replace(at, text.size(), *replacement);
        return true;
    }
    return false;
}

// Whether the end of the statement so far is inside the set list of an update: "a = 'x'" there assigns.
bool InSetList(const QString &codeSoFar)
{
    static const QRegularExpression set(QStringLiteral("\\bset\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return codeSoFar.lastIndexOf(set) > codeSoFar.lastIndexOf(where);
}

// An equality with a quoted text, or with a parameter whose value is a text, compares without ASCII case, as
// the desktop database did. The values an update assigns stay as they are.
void CompareWithoutCase(QList<TSegment> &segments, const QVariantList &values, const TCaseBlindEquality &rule)
{
    const bool operators = !rule.Equal.isEmpty();
    QString codeSoFar; // the statement up to the segment, literals blanked
    int parameter = 0;
    for (int i = 0; i < segments.size(); ++i) {
        TSegment &segment = segments[i];
        if (segment.Literal) {
            const bool assigned = InSetList(codeSoFar);
            codeSoFar += QString(segment.Text.size(), QLatin1Char('_'));
            if (!segment.Text.startsWith(QLatin1Char('\'')) || assigned)
                continue;
            const bool before =
                i > 0 && !segments.at(i - 1).Literal && EndsWithEquality(segments.at(i - 1).Text);
            const bool after = i + 1 < segments.size() && !segments.at(i + 1).Literal &&
                               StartsWithEquality(segments.at(i + 1).Text);
            if (!before && !after)
                continue;
            if (!operators)
                segment.Text += rule.Suffix;
            else if (before)
                ReplaceOperator(segments[i - 1].Text, 0, true, rule);
            else
                ReplaceOperator(segments[i + 1].Text, 0, false, rule);
            continue;
        }
        QString code = segment.Text;
        QString rewritten;
        for (qsizetype k = 0; k < code.size(); ++k) {
            rewritten += code.at(k);
            codeSoFar += code.at(k);
            if (code.at(k) != QLatin1Char('?'))
                continue;
            const bool text =
                parameter < values.size() && values.at(parameter).typeId() == QMetaType::QString;
            ++parameter;
            if (!text || InSetList(codeSoFar))
                continue;
            const bool before = EndsWithEquality(QStringView(rewritten).chopped(1));
            if (!before && !StartsWithEquality(QStringView(code).mid(k + 1)))
                continue;
            if (!operators) {
                rewritten += rule.Suffix;
            } else if (before) {
                rewritten.chop(1);
                ReplaceOperator(rewritten, 0, true, rule);
                rewritten += QLatin1Char('?');
            } else {
                ReplaceOperator(code, k + 1, false, rule);
            }
        }
        segment.Text = rewritten;
    }
}

// "select top n …" becomes "select … limit n" when it opens the statement; the statement joined again.
QString MoveTopToLimit(QList<TSegment> &segments)
{
    if (!segments.isEmpty() && !segments.first().Literal) {
        static const QRegularExpression top(
            QStringLiteral("^(\\s*select\\s+(?:distinct\\s+)?)top\\s+(\\d+)\\s+"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = top.match(segments.first().Text);
        if (match.hasMatch()) {
            segments.first().Text.replace(match.capturedStart(), match.capturedLength(), match.captured(1));
            QString translated = Join(segments);
            while (translated.endsWith(QLatin1Char(';')) ||
                   (!translated.isEmpty() && translated.back().isSpace()))
                translated.chop(1);
            return translated + QStringLiteral(" limit ") + match.captured(2);
        }
    }
    return Join(segments);
}

// A date or time bound as the canonical text, a boolean as 0 or 1: the columns that hold them are text and
// integer on SQLite, and the server converts the text to its own date type where a column is one.
QVariant CanonicalValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(SqliteDateText(value.toDateTime()));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(SqliteDateText(value.toDate().startOfDay()));
    case QMetaType::Bool:
        return value.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

class TSqliteDialect : public TSqlDialect
{
public:
    QString Translate(const QString &sql, const QVariantList &values) const override
    {
        const bool schema = DefinesSchema(sql);
        QList<TSegment> segments = SplitLiterals(schema ? sql : CollateOrderBy(sql));
        if (!schema)
            CompareWithoutCase(segments, values, {QStringLiteral(" collate nocase"), {}, {}});
        // "left" is a keyword of SQLite (left join); the function is registered under another name.
        static const QRegularExpression leftCall(QStringLiteral("\\bleft\\s*\\("),
                                                 QRegularExpression::CaseInsensitiveOption);
        for (TSegment &segment : segments) {
            if (segment.Literal)
                continue;
            segment.Text = RewriteDateLiterals(segment.Text, true);
            segment.Text.replace(leftCall, QStringLiteral("jet_left("));
        }
        return MoveTopToLimit(segments);
    }

    QVariant BindValue(const QVariant &value) const override { return CanonicalValue(value); }

    QString SameValue(const QString &column, const QString &parameter) const override
    {
        return QStringLiteral("%1 is :%2").arg(column, parameter);
    }

    void Prepare(QSqlDatabase &db) const override { RegisterSqliteFunctions(db); }
};

class TSqlServerDialect : public TSqlDialect
{
public:
    QString Translate(const QString &sql, const QVariantList &) const override
    {
        QList<TSegment> segments = SplitLiterals(sql);
        static const QRegularExpression dateDiffOpen(QStringLiteral("\\bDateDiff\\s*\\(\\s*$"),
                                                     QRegularExpression::CaseInsensitiveOption);
        for (int i = 0; i < segments.size(); ++i) {
            TSegment &segment = segments[i];
            if (segment.Literal)
                continue;
            segment.Text = RewriteDateLiterals(segment.Text, false);
            // Jet writes the interval as a string, the server as a bare word: DateDiff('m', …) → DateDiff(m,
            // …)
            if (i + 1 < segments.size() && segments[i + 1].Literal &&
                segments[i + 1].Text.startsWith(QLatin1Char('\'')) &&
                dateDiffOpen.match(segment.Text).hasMatch()) {
                QString &interval = segments[i + 1].Text;
                interval = interval.mid(1, interval.size() - 2);
                segments[i + 1].Literal = false;
                ++i;
            }
        }
        return Join(segments);
    }
};

// The names of the register's tables and columns as the creation script spells them, and which columns hold
// text: PostgreSQL folds unquoted names to lower case and does not sort numbers by a collation.
struct TSchemaNames
{
    QHash<QString, QString> Spelling; // lower case → as written
    QSet<QString> TextColumns;        // lower case
};

const TSchemaNames &SchemaNames()
{
    static const TSchemaNames names = [] {
        TSchemaNames result;
        QFile script(QStringLiteral(":/schema/sqlite.sql"));
        if (!script.open(QIODevice::ReadOnly))
            return result;
        const QString text = QString::fromUtf8(script.readAll());
        static const QRegularExpression table(QStringLiteral("CREATE TABLE \\[?(\\w+)\\]? \\((.*?)\\n\\);"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression column(QStringLiteral("^\\s*\\[?(\\w+)\\]?(?:\\s+(\\w+))?"));
        auto it = table.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            result.Spelling.insert(match.captured(1).toLower(), match.captured(1));
            for (const QString &line : match.captured(2).split(QLatin1Char('\n'))) {
                const auto columnMatch = column.match(line);
                if (!columnMatch.hasMatch())
                    continue;
                const QString name = columnMatch.captured(1);
                const QString type = columnMatch.captured(2).toUpper();
                result.Spelling.insert(name.toLower(), name);
                if (type == QLatin1String("VARCHAR") || type == QLatin1String("TEXT") ||
                    type == QLatin1String("CHAR"))
                    result.TextColumns.insert(name.toLower());
            }
        }
        return result;
    }();
    return names;
}

// PostgreSQL: the program's statements as for SQLite (dates as canonical text, "top n" as "limit n"), names
// in brackets as the folded names they are on the server, like without case, len as length; texts sorted by
// the server's Chinese collation and nulls first, as SQLite sorts them; equality with a text through the
// database's operators ~=~ and ~<>~, which fold ASCII letters only. DateDiff and the operators are defined by
// the creation script (schema/postgresql.sql).
class TPostgresDialect : public TSqlDialect
{
public:
    static inline const QString ChineseCollation = QStringLiteral("zh-x-icu");

    QString SameValue(const QString &column, const QString &parameter) const override
    {
        return QStringLiteral("%1 is not distinct from :%2").arg(column, parameter);
    }

    QString Translate(const QString &sql, const QVariantList &values) const override
    {
        const bool schema = DefinesSchema(sql);
        QList<TSegment> segments = SplitLiterals(schema ? sql : SortLikeSqlite(sql));
        if (!schema)
            CompareWithoutCase(segments, values, {{}, QStringLiteral("~=~"), QStringLiteral("~<>~")});
        static const QRegularExpression like(QStringLiteral("\\blike\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression lenCall(QStringLiteral("\\blen\\s*\\("),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression types(QStringLiteral("\\b(double|datetime|blob)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (TSegment &segment : segments) {
            if (segment.Literal) {
                if (segment.Text.startsWith(QLatin1Char('[')))
                    segment.Text = QLatin1Char('"') + segment.Text.mid(1, segment.Text.size() - 2).toLower() +
                                   QLatin1Char('"');
                continue;
            }
            segment.Text = RewriteDateLiterals(segment.Text, true);
            if (schema) {
                segment.Text = ServerTypes(segment.Text, types);
                continue;
            }
            segment.Text.replace(like, QStringLiteral("ilike"));
            segment.Text.replace(lenCall, QStringLiteral("length("));
        }
        return MoveTopToLimit(segments);
    }

    QVariant BindValue(const QVariant &value) const override { return CanonicalValue(value); }

    void Prepare(QSqlDatabase &db) const override
    {
        QSqlQuery probe(db);
        if (!probe.exec(
                QStringLiteral("select 1 from pg_collation where collname = '%1'").arg(ChineseCollation)) ||
            !probe.next())
            throw EDatabaseError(
                QStringLiteral("数据库服务器没有中文排序规则 \"%1\": 需要用 ICU 编译的 PostgreSQL, "
                               "文字才能按拼音排序.")
                    .arg(ChineseCollation));
    }

    QString ResultColumnName(const QString &engineName, const QString &sql) const override
    {
        for (const QChar c : engineName) {
            if (c.isUpper() || c.unicode() > 0x7f)
                return engineName;
        }
        // As the statement wrote it, else as the creation script does.
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        for (const TSegment &segment : SplitLiterals(sql)) {
            if (segment.Literal && !segment.Text.startsWith(QLatin1Char('[')))
                continue;
            auto it = word.globalMatch(segment.Text);
            while (it.hasNext()) {
                const QString written = it.next().captured();
                if (written.compare(engineName, Qt::CaseInsensitive) == 0)
                    return written;
            }
        }
        return SchemaNames().Spelling.value(engineName, engineName);
    }

private:
    // Texts by the Chinese collation (a collation on a number is an error on this server, so only terms that
    // name a text column get it), nulls first as on SQLite.
    static QString SortLikeSqlite(const QString &sql)
    {
        static const QRegularExpression columnName(QStringLiteral("^(?:\\w+\\.)?\\[?(\\w+)\\]?$"));
        const QString collate = QStringLiteral(" collate \"%1\"").arg(ChineseCollation);
        QList<std::pair<qsizetype, QString>> inserts;
        for (const TOrderTerm &term : OrderByTerms(sql)) {
            if (term.Place >= 0) {
                const auto match = columnName.match(sql.mid(term.Start, term.Place - term.Start).trimmed());
                if (match.hasMatch() && SchemaNames().TextColumns.contains(match.captured(1).toLower()))
                    inserts.append({term.Place, collate});
            }
            if (!term.NullsGiven)
                inserts.append({term.End, term.Descending ? QStringLiteral(" nulls last")
                                                          : QStringLiteral(" nulls first")});
        }
        return InsertAt(sql, inserts);
    }

    static QString ServerTypes(const QString &code, const QRegularExpression &types)
    {
        QString result;
        qsizetype last = 0;
        auto it = types.globalMatch(code);
        while (it.hasNext()) {
            const auto match = it.next();
            result += QStringView(code).mid(last, match.capturedStart() - last);
            const QString type = match.captured(1).toLower();
            result += type == QLatin1String("double")     ? QStringLiteral("double precision")
                      : type == QLatin1String("datetime") ? QStringLiteral("timestamp")
                                                          : QStringLiteral("bytea");
            last = match.capturedEnd();
        }
        result += QStringView(code).mid(last);
        return result;
    }
};

} // namespace

void TSqlDialect::Prepare(QSqlDatabase &) const {}

TParsedStatement ParseNamedParameters(const QString &sql)
{
    TParsedStatement parsed;
    const QList<TSegment> segments = SplitLiterals(sql);
    for (const TSegment &segment : segments) {
        if (segment.Literal) {
            parsed.Sql += segment.Text;
            continue;
        }
        const QString &code = segment.Text;
        const int n = code.size();
        for (int i = 0; i < n; ++i) {
            const QChar c = code.at(i);
            const bool startsName =
                c == QLatin1Char(':') && i + 1 < n &&
                (code.at(i + 1).isLetter() || code.at(i + 1) == QLatin1Char('_')) &&
                (i == 0 || (code.at(i - 1) != QLatin1Char(':') && !code.at(i - 1).isLetterOrNumber()));
            if (!startsName) {
                parsed.Sql += c;
                continue;
            }
            int j = i + 1;
            while (j < n && (code.at(j).isLetterOrNumber() || code.at(j) == QLatin1Char('_')))
                ++j;
            parsed.ParameterNames.append(code.mid(i + 1, j - i - 1));
            parsed.Sql += QLatin1Char('?');
            i = j - 1;
        }
    }
    return parsed;
}

void CheckParameters(const TParsedStatement &statement, const TDBParameters &params,
                     const TxDBParameters &blobParams, const QString &originalSql)
{
    QSet<QString> used;
    for (const QString &name : statement.ParameterNames)
        used.insert(name.toLower());
    QSet<QString> given;
    auto checkGiven = [&](const QString &name) {
        if (!used.contains(name.toLower()))
            throw EDatabaseError(QStringLiteral("参数 %1 不在SQL语句中\r\n%2").arg(name, originalSql));
        given.insert(name.toLower());
    };
    for (const TDBParameter &param : params)
        checkGiven(param.Name);
    for (const TxDBParameter &param : blobParams)
        checkGiven(param.Name);
    for (const QString &name : statement.ParameterNames) {
        if (!given.contains(name.toLower()))
            throw EDatabaseError(QStringLiteral("参数 %1 没有值\r\n%2").arg(name, originalSql));
    }
}

QString SqliteDateText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime ParseSqliteDate(QStringView text)
{
    auto digits = [&](int from, int count, int &out) {
        if (from + count > text.size())
            return false;
        int value = 0;
        for (int k = from; k < from + count; ++k) {
            const QChar c = text.at(k);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
        out = value;
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(0, 4, year) || text.size() < 10 || text.at(4) != QLatin1Char('-') || !digits(5, 2, month) ||
        text.at(7) != QLatin1Char('-') || !digits(8, 2, day))
        return {};
    if (text.size() >= 19 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T'))) {
        if (!digits(11, 2, hour) || !digits(14, 2, minute) || !digits(17, 2, second))
            return {};
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return CalendarDateTime(date, time);
}

std::unique_ptr<TSqlDialect> MakeSqliteDialect()
{
    return std::make_unique<TSqliteDialect>();
}

std::unique_ptr<TSqlDialect> MakeSqlServerDialect()
{
    return std::make_unique<TSqlServerDialect>();
}

std::unique_ptr<TSqlDialect> MakePostgresDialect()
{
    return std::make_unique<TPostgresDialect>();
}
