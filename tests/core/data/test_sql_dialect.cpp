// Named parameters and the rewriting of the program's SQL for each engine.
#include "data/field.h"
#include "data/sql_dialect.h"
#include "support/errors.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each test slot reads its rows from the _data slot of the same name, and each test builds its
// dialect anew from a factory, so no state passes between rows. Translate also takes the bound
// values, because whether a ? stands for a text depends on the value bound to it.
class TestSqlDialect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parameters_data();
    void parameters();
    void parameterCheck_data();
    void parameterCheck();
    void sqlite_data();
    void sqlite();
    void sqlServer_data();
    void sqlServer();
    void postgres_data();
    void postgres();
    void postgresColumnNames();
    void literalSafety_data();
    void literalSafety();
    void orderBy_data();
    void orderBy();
    void textEquality_data();
    void textEquality();
    void storedDates();
};

void TestSqlDialect::parameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");
    // Each :Name becomes a positional ?, and the names come back in the order they appear, which
    // sets the binding order. For example, List then Id for the update below.
    QTest::newRow("plain") << QStringLiteral("select * from assets where Id=:Code")
                           << QStringLiteral("select * from assets where Id=?")
                           << QStringList{QStringLiteral("Code")};
    QTest::newRow("bracketed column") << QStringLiteral("update options set List=:List where [Key]=:Id")
                                      << QStringLiteral("update options set List=? where [Key]=?")
                                      << QStringList{QStringLiteral("List"), QStringLiteral("Id")};
    // Colons inside single-quoted text, including text after a doubled quote, start no parameter;
    // only :A outside the quotes gives a name.
    QTest::newRow("colon inside a literal")
        << QStringLiteral("select ':x', 'a''b:c' from t where a=:A")
        << QStringLiteral("select ':x', 'a''b:c' from t where a=?") << QStringList{QStringLiteral("A")};
    // The time sits inside quotes, and a double colon is not read as a parameter named int, so no
    // name comes back.
    QTest::newRow("time literal and double colon")
        << QStringLiteral("select '10:20' from t where x::int=1")
        << QStringLiteral("select '10:20' from t where x::int=1") << QStringList{};
    // Inside brackets neither one colon nor two start a parameter.
    QTest::newRow("colon inside a bracketed name")
        << QStringLiteral("select [Time:From], [a::b] from t where a=:A")
        << QStringLiteral("select [Time:From], [a::b] from t where a=?") << QStringList{QStringLiteral("A")};
    // A name ends at the comma, so ":Code,:Kind" gives two names without a space between them.
    QTest::newRow("list without spaces")
        << QStringLiteral("values(:Id, :Code,:Kind)") << QStringLiteral("values(?, ?,?)")
        << QStringList{QStringLiteral("Id"), QStringLiteral("Code"), QStringLiteral("Kind")};
}

void TestSqlDialect::parameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    const TParsedStatement parsed = ParseNamedParameters(sql);
    QCOMPARE(parsed.Sql, expected);
    QCOMPARE(parsed.ParameterNames, names);
}

void TestSqlDialect::parameterCheck_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("error"); // empty when the list fits
    const QString sql = QStringLiteral("delete from assets where Id=:Code");
    QTest::newRow("fits") << sql << QStringList{QStringLiteral("Code")} << QString();
    // Given names match the statement's names without regard to case.
    QTest::newRow("case differs") << sql << QStringList{QStringLiteral("code")} << QString();
    // A given value that has no place in the statement is an error. The message names the
    // parameter, then gives the statement after a CRLF.
    QTest::newRow("name not in the statement")
        << sql << QStringList{QStringLiteral("Code"), QStringLiteral("Id")}
        << QStringLiteral("参数 Id 不在SQL语句中\r\n") + sql;
    // A placeholder with no given value raises the other message, with the same shape.
    QTest::newRow("value missing") << sql << QStringList{} << QStringLiteral("参数 Code 没有值\r\n") + sql;
}

void TestSqlDialect::parameterCheck()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, given);
    QFETCH(QString, error);
    TDBParameters params;
    // Every given name is bound to 1; only the names matter to the check.
    for (const QString &name : given)
        params.append(DBParam(name, 1));
    QString raised;
    try {
        CheckParameters(ParseNamedParameters(sql), params, {}, sql);
    } catch (const EDatabaseError &e) {
        // raised stays empty when nothing is thrown, which matches the rows whose error is empty.
        raised = e.Message();
    }
    QCOMPARE(raised, error);
}

void TestSqlDialect::sqlite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // On SQLite a #date# literal becomes quoted text with a midnight time, the same text form that
    // storedDates checks for stored values.
    QTest::newRow("date literal") << QStringLiteral("select * from assets where AccountDate>=#2008-03-05#")
                                  << QStringLiteral(
                                         "select * from assets where AccountDate>='2008-03-05 00:00:00'");
    // A month or day of one digit is padded with a zero: #2008-3-5# becomes '2008-03-05 00:00:00'.
    QTest::newRow("short month and day")
        << QStringLiteral("where d<=#2008-3-5#") << QStringLiteral("where d<='2008-03-05 00:00:00'");
    QTest::newRow("literal untouched")
        << QStringLiteral("select '#2008-03-05#' from t") << QStringLiteral("select '#2008-03-05#' from t");
    // top N moves to a trailing limit N. The order term also gains collate pinyin before its
    // direction, as the orderBy rows show.
    QTest::newRow("top") << QStringLiteral("select top 1 Id from report order by Id desc")
                         << QStringLiteral("select Id from report order by Id collate pinyin desc limit 1");
    // The trailing semicolon is dropped so that limit can go last, and upper case TOP is matched
    // too. With no order by, no collation is added.
    QTest::newRow("top with semicolon")
        << QStringLiteral("SELECT TOP 10 * FROM assets;") << QStringLiteral("SELECT * FROM assets limit 10");
    // Only Left used as a call is renamed; the left of a left join has no parenthesis after it and
    // stays.
    QTest::newRow("left renamed, left join kept")
        << QStringLiteral("select Left(Kind, 2) from a left join b on a.x=b.x")
        << QStringLiteral("select jet_left(Kind, 2) from a left join b on a.x=b.x");
    // SQLite keeps DateDiff and len by name with a quoted interval; only the date literal changes.
    QTest::newRow("jet functions stay")
        << QStringLiteral("where DateDiff('m', AccountDate, #2008-01-26#)>0 and len(Kind)=2")
        << QStringLiteral("where DateDiff('m', AccountDate, '2008-01-26 00:00:00')>0 and len(Kind)=2");
}

void TestSqlDialect::sqlite()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(MakeSqliteDialect()->Translate(sql), expected);
}

void TestSqlDialect::sqlServer_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // SQL Server takes a quoted date as it is.
    QTest::newRow("quoted date stays") << QStringLiteral("where AccountDate>='2008-03-05'")
                                       << QStringLiteral("where AccountDate>='2008-03-05'");
    // Hash dates become quoted dates with no time part, unlike the SQLite form.
    QTest::newRow("hash date") << QStringLiteral("where AccountDate>=#2008-03-05#")
                               << QStringLiteral("where AccountDate>='2008-03-05'");
    // The DateDiff interval loses its quotes: 'm' becomes m.
    QTest::newRow("DateDiff interval") << QStringLiteral("where DateDiff('m', AccountDate, '2008-01-26')>0")
                                       << QStringLiteral("where DateDiff(m, AccountDate, '2008-01-26')>0");
    // top stays as written for SQL Server, and no collation is added.
    QTest::newRow("top stays") << QStringLiteral("select top 1 Id from report order by Id desc")
                               << QStringLiteral("select top 1 Id from report order by Id desc");
}

void TestSqlDialect::sqlServer()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(MakeSqlServerDialect()->Translate(sql), expected);
}

void TestSqlDialect::postgres_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    // Only the text column Title gets the ICU Chinese collation. Each term gets an explicit null
    // placement that follows its direction: first for the ascending Title, last for the descending
    // Id.
    QTest::newRow("top, text column sorted by the Chinese collation, numbers and nulls as on SQLite")
        << u"select top 1 Id from report order by Title, Id desc"_s << QVariantList{}
        << u"select Id from report order by Title collate \"zh-x-icu\" nulls first, Id desc nulls last limit 1"_s;
    // A bracketed name becomes a lower-case quoted name; an unbracketed one such as List stays as
    // written.
    QTest::newRow("bracketed names as the server folds them")
        << u"select [Key], List from options where [Key]=1"_s << QVariantList{}
        << u"select \"key\", List from options where \"key\"=1"_s;
    // like becomes ilike, len becomes length, and the hash date takes the same text form as on
    // SQLite.
    QTest::newRow("like without case, len, date literal")
        << u"where Code like '%a%' and len(Kind)=2 and AccountDate>=#2008-3-5#"_s << QVariantList{}
        << u"where Code ilike '%a%' and length(Kind)=2 and AccountDate>='2008-03-05 00:00:00'"_s;
    // The = signs in the set list stay, while those in the where clause become the ~=~ form. This
    // applies to a parameter and a quoted text alike.
    QTest::newRow("equality without case in conditions, not in what an update assigns")
        << u"update assets set Code=?, Name='x' where Kind=? and UseDept='a'"_s
        << QVariantList{QVariant(u"c"_s), QVariant(u"k"_s)}
        << u"update assets set Code=?, Name='x' where Kind~=~? and UseDept~=~'a'"_s;
    // Both <> and != become ~<>~ with their spacing kept, whichever side the text or the parameter
    // is on.
    QTest::newRow("either side, not equal")
        << u"where ?<>Code or 'b' != Name or Name = 'b'"_s << QVariantList{QVariant(u"a"_s)}
        << u"where ?~<>~Code or 'b' ~<>~ Name or Name ~=~ 'b'"_s;
    // Column types map as follows: DOUBLE to double precision, DATETIME to timestamp, BLOB to
    // bytea.
    QTest::newRow("schema types")
        << u"alter table assets add Extra DOUBLE, add Day DATETIME, add Pic BLOB"_s << QVariantList{}
        << u"alter table assets add Extra double precision, add Day timestamp, add Pic "
           "bytea"_s;
}

void TestSqlDialect::postgres()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    QCOMPARE(MakePostgresDialect()->Translate(sql, values), expected);
}

// The server gives names back in lower case: the program reads them as the statement or the schema spell
// them.
void TestSqlDialect::postgresColumnNames()
{
    const auto dialect = MakePostgresDialect();
    const QString sql = u"select Id, Code as AssetCode, [Key], count(*) as 数量 from assets"_s;
    // A lower-cased alias is given back as the statement spells it.
    QCOMPARE(dialect->ResultColumnName(u"assetcode"_s, sql), u"AssetCode"_s);
    QCOMPARE(dialect->ResultColumnName(u"key"_s, sql), u"Key"_s);
    // A name with no ASCII letters comes back unchanged.
    QCOMPARE(dialect->ResultColumnName(u"数量"_s, sql), u"数量"_s);
    // With select *, the name comes from the schema's spelling, since the statement names no
    // column.
    QCOMPARE(dialect->ResultColumnName(u"originvalue"_s, u"select * from assets"_s), u"OriginValue"_s);
    // A name that matches nothing in the statement or the schema stays as the server gave it.
    QCOMPARE(dialect->ResultColumnName(u"count"_s, u"select count(*) from assets"_s), u"count"_s);
}

// Quoted texts and bracketed names reach the engine exactly as written, whatever they look like.
void TestSqlDialect::literalSafety_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Adds two rows for one statement, one run through SQLite and one through SQL Server, each
    // with its own expected text.
    auto both = [](const char *name, const QString &sql, const QString &sqlite, const QString &server) {
        QTest::addRow("SQLite: %s", name) << false << sql << sqlite;
        QTest::addRow("SQL Server: %s", name) << true << sql << server;
    };
    // Only the left( outside the quotes is renamed on SQLite.
    both("left( in a text", QStringLiteral("select left(Kind, 2), 'left(Kind, 2)' from assets"),
         QStringLiteral("select jet_left(Kind, 2), 'left(Kind, 2)' from assets"),
         QStringLiteral("select left(Kind, 2), 'left(Kind, 2)' from assets"));
    // The date inside the quotes stays; the one outside takes each engine's date form.
    both("date in a text", QStringLiteral("select '#2008-03-05#', #2008-03-05# from t"),
         QStringLiteral("select '#2008-03-05#', '2008-03-05 00:00:00' from t"),
         QStringLiteral("select '#2008-03-05#', '2008-03-05' from t"));
    both("top in a text", QStringLiteral("select 'top 5 x', Name from t"),
         QStringLiteral("select 'top 5 x', Name from t"), QStringLiteral("select 'top 5 x', Name from t"));
    both("order by in a text", QStringLiteral("select * from t where Note like '%order by Name, Code%'"),
         QStringLiteral("select * from t where Note like '%order by Name, Code%'"),
         QStringLiteral("select * from t where Note like '%order by Name, Code%'"));
    both("DateDiff in a text", QStringLiteral("select 'DateDiff(''m'', a, b)' from t"),
         QStringLiteral("select 'DateDiff(''m'', a, b)' from t"),
         QStringLiteral("select 'DateDiff(''m'', a, b)' from t"));
    // Inside brackets, hash signs, colons and left( are left alone.
    both("names with # and :", QStringLiteral("select [#2008-03-05#], [a:b], [left(x)] from t"),
         QStringLiteral("select [#2008-03-05#], [a:b], [left(x)] from t"),
         QStringLiteral("select [#2008-03-05#], [a:b], [left(x)] from t"));
    // Keywords inside brackets start no clause, so no limit or collation is added.
    both("names that read as keywords", QStringLiteral("select [order by], [top 1], [desc] from t"),
         QStringLiteral("select [order by], [top 1], [desc] from t"),
         QStringLiteral("select [order by], [top 1], [desc] from t"));
    // A doubled quote does not end the text, so the date and the left( after it stay. Only the
    // date outside the quotes is padded.
    both("doubled quotes", QStringLiteral("select 'it''s #2008-1-2# left(', d from t where d>=#2008-01-02#"),
         QStringLiteral("select 'it''s #2008-1-2# left(', d from t where d>='2008-01-02 00:00:00'"),
         QStringLiteral("select 'it''s #2008-1-2# left(', d from t where d>='2008-01-02'"));
    // '''' is a text holding one quote. The code between such texts is still rewritten.
    both("doubled quote before code", QStringLiteral("select 'a''', left(b, 1), '''' from t"),
         QStringLiteral("select 'a''', jet_left(b, 1), '''' from t"),
         QStringLiteral("select 'a''', left(b, 1), '''' from t"));
    // Only the interval inside DateDiff loses its quotes on SQL Server; the lone 'm' column keeps
    // them. SQLite leaves both alone.
    both("interval only in DateDiff", QStringLiteral("select DateDiff('m', a, '2008-01-26'), 'm' from t"),
         QStringLiteral("select DateDiff('m', a, '2008-01-26'), 'm' from t"),
         QStringLiteral("select DateDiff(m, a, '2008-01-26'), 'm' from t"));
}

void TestSqlDialect::literalSafety()
{
    QFETCH(bool, server);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    const auto dialect = server ? MakeSqlServerDialect() : MakeSqliteDialect();
    QCOMPARE(dialect->Translate(sql), expected);
}

// On SQLite every order by sorts texts in the grid's order (the collation the connection registers).
void TestSqlDialect::orderBy_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // collate pinyin goes after each term's expression and before its direction, and the direction
    // keeps its case.
    QTest::newRow("each term, before its direction")
        << QStringLiteral("select * from assets order by Kind, Name DESC, PartNo asc")
        << QStringLiteral("select * from assets order by Kind collate pinyin, Name collate pinyin DESC, "
                          "PartNo collate pinyin asc");
    // nulls last stays after the direction.
    QTest::newRow("nulls last") << QStringLiteral("select * from t order by Name desc nulls last")
                                << QStringLiteral(
                                       "select * from t order by Name collate pinyin desc nulls last");
    // A term that names its own collation keeps it; only Kind gains pinyin.
    QTest::newRow("a collation of its own stays")
        << QStringLiteral("select * from t order by Name collate nocase, Kind")
        << QStringLiteral("select * from t order by Name collate nocase, Kind collate pinyin");
    // Commas inside parentheses do not split terms, and a comma without a space still starts the
    // term x.
    QTest::newRow("commas inside a call")
        << QStringLiteral("select * from t order by iif(a = 1, b, c) desc,x")
        << QStringLiteral("select * from t order by iif(a = 1, b, c) collate pinyin desc,x collate pinyin");
    // An order by inside a subquery gets its collation before its limit, and so does the outer
    // one.
    QTest::newRow("subquery with limit")
        << QStringLiteral("select * from (select * from t order by a limit 5) order by b")
        << QStringLiteral("select * from (select * from t order by a collate pinyin limit 5) order by b "
                          "collate pinyin");
    QTest::newRow("window") << QStringLiteral("select row_number() over (order by Name) from t")
                            << QStringLiteral(
                                   "select row_number() over (order by Name collate pinyin) from t");
    // A term given by position also gets the collation.
    QTest::newRow("compound, by position")
        << QStringLiteral("select a from t union select b from u order by 1")
        << QStringLiteral("select a from t union select b from u order by 1 collate pinyin");
    // A direction word inside brackets is part of the name. The direction after a quoted name and
    // a qualified bracketed name are both found.
    QTest::newRow("quoted and bracketed names")
        << QStringLiteral("select * from t order by [名称 desc], \"Kind\" desc, t.[Code]")
        << QStringLiteral(
               "select * from t order by [名称 desc] collate pinyin, \"Kind\" collate pinyin desc, "
               "t.[Code] collate pinyin");
    // With top, the collation comes first and the limit after it, and the semicolon is dropped.
    QTest::newRow("top and semicolon")
        << QStringLiteral("select top 3 Name from t order by Name;")
        << QStringLiteral("select Name from t order by Name collate pinyin limit 3");
    // group by terms get no collation.
    QTest::newRow("group by untouched")
        << QStringLiteral("select Kind, count(*) from assets group by Kind order by Kind")
        << QStringLiteral("select Kind, count(*) from assets group by Kind order by Kind collate pinyin");
    // ORDER and BY split over CRLF lines and written in upper case are still found.
    QTest::newRow("upper case over lines")
        << QStringLiteral("SELECT * FROM t\r\nORDER\r\nBY Name")
        << QStringLiteral("SELECT * FROM t\r\nORDER\r\nBY Name collate pinyin");
    // the schema never names the collation: any SQLite tool must read and write the file
    QTest::newRow("view keeps its text")
        << QStringLiteral("create view v as select * from t where a='x' order by Name")
        << QStringLiteral("create view v as select * from t where a='x' order by Name");
    // Leading blanks and upper case do not hide a schema statement.
    QTest::newRow("index keeps its text")
        << QStringLiteral("  CREATE INDEX ix ON t (Name)") << QStringLiteral("  CREATE INDEX ix ON t (Name)");
}

void TestSqlDialect::orderBy()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(MakeSqliteDialect()->Translate(sql), expected);
}

// On SQLite = and <> with a quoted text or a text parameter compare ASCII letters without case; the server
// compares by its own collation.
void TestSqlDialect::textEquality_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    // A quoted text on the right side gets collate nocase after it.
    QTest::newRow("equals a text") << QStringLiteral("select * from assets where AddKind='Pc'")
                                   << QVariantList{}
                                   << QStringLiteral(
                                          "select * from assets where AddKind='Pc' collate nocase");
    // All four operators are covered, == included.
    QTest::newRow("every equality operator")
        << QStringLiteral("where a<>'x' and b != 'y' and c == 'z' and d = 'w'") << QVariantList{}
        << QStringLiteral(
               "where a<>'x' collate nocase and b != 'y' collate nocase and c == 'z' collate nocase "
               "and d = 'w' collate nocase");
    // With the text on the left, the collation goes after the text and before the operator.
    QTest::newRow("text on the left") << QStringLiteral("where 'sa'<>LoginId") << QVariantList{}
                                      << QStringLiteral("where 'sa' collate nocase<>LoginId");
    QTest::newRow("ranges and like untouched")
        << QStringLiteral("where Code>='A' and Code<='B' and Code<'C' and Name like 'a%'") << QVariantList{}
        << QStringLiteral("where Code>='A' and Code<='B' and Code<'C' and Name like 'a%'");
    // Numbers and names, bracketed or double-quoted, are not texts and get nothing.
    QTest::newRow("names and numbers untouched")
        << QStringLiteral("where [Key]=1 and \"Name\"=[Code]") << QVariantList{}
        << QStringLiteral("where [Key]=1 and \"Name\"=[Code]");
    // The rewritten date is quoted text but gets no nocase.
    QTest::newRow("dates untouched") << QStringLiteral("where d=#2008-01-02#") << QVariantList{}
                                     << QStringLiteral("where d='2008-01-02 00:00:00'");
    // The values match the question marks in order. Only the string values beside = or <> get
    // nocase: Li and a do; 5, the date and b beside >= do not.
    QTest::newRow("text parameters only")
        << QStringLiteral("where LoginId=? and Id = ? and d=? and ?<>Name and x>=?")
        << QVariantList{QStringLiteral("Li"), 5, QDate(2008, 1, 2), QStringLiteral("a"), QStringLiteral("b")}
        << QStringLiteral(
               "where LoginId=? collate nocase and Id = ? and d=? and ? collate nocase<>Name and x>=?");
    QTest::newRow("schema statement keeps its text")
        << QStringLiteral("create view v as select * from t where a='x'") << QVariantList{}
        << QStringLiteral("create view v as select * from t where a='x'");
}

void TestSqlDialect::textEquality()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    QCOMPARE(MakeSqliteDialect()->Translate(sql, values), expected);
    // On SQL Server no collation is added for any of these statements.
    QVERIFY(!MakeSqlServerDialect()->Translate(sql, values).contains(QLatin1String("collate")));
}

void TestSqlDialect::storedDates()
{
    const QDateTime moment = CalendarDateTime(QDate(2008, 3, 5), QTime(14, 5, 9));
    // The stored form has two-digit fields and seconds, with a space between date and time.
    QCOMPARE(SqliteDateText(moment), QStringLiteral("2008-03-05 14:05:09"));
    // Reading the text back gives the same moment.
    QCOMPARE(ParseSqliteDate(u"2008-03-05 14:05:09"), moment);
    // A date with no time reads equal to CalendarDateTime given only that date.
    QCOMPARE(ParseSqliteDate(u"2008-03-05"), CalendarDateTime(QDate(2008, 3, 5)));
    // A plain QDateTime at midnight writes the same text form.
    QCOMPARE(SqliteDateText(QDateTime(QDate(2008, 3, 5), QTime(0, 0))),
             QStringLiteral("2008-03-05 00:00:00"));
    // An impossible day is read as invalid, not carried over into March.
    QVERIFY(!ParseSqliteDate(u"2008-02-30").isValid());
    QVERIFY(!ParseSqliteDate(u"abc").isValid());
    // BindValue turns a QDate into the stored text with a midnight time.
    QCOMPARE(MakeSqliteDialect()->BindValue(QDate(2008, 1, 26)).toString(),
             QStringLiteral("2008-01-26 00:00:00"));
}

QTEST_GUILESS_MAIN(TestSqlDialect)
#include "test_sql_dialect.moc"
