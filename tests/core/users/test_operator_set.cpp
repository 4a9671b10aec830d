// The operator table wrapper: every operator but sa, the exact statements, the working copy following a
// write only after it succeeded.
#include "data/database.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/operator_set.h"

#include <QTest>

namespace {

// Inserts two operators next to the rows the fixture already holds, which include sa
// (deleteMirrors finds sa still stored). The rights texts use the comma-wrapped form. It returns
// the result of Exec, so callers can wrap it in QVERIFY.
bool AddOperators(const TTestDatabase &fixture)
{
    return fixture.Exec(
        QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('zhang', 'p1', '张三', 'c1', 'n1', ',9,'), "
                       "('li', 'p2', '李四', 'c2', 'n2', ',12,')"));
}

// LoginId, Password, Name, Contact, Note, Rights of the stored row; empty when there is none.
QStringList Stored(const QString &loginId)
{
    // A fresh TRecordSet reads the table directly, apart from the set under test. That way a test
    // can tell what was written from what the working copy shows.
    TRecordSet rs;
    // The select lists the columns in the same order as the fields Cached reads, so a Stored list
    // and a Cached list compare element by element. A Query result of 0 is taken to mean that no
    // row has this login id.
    if (rs.Query(QStringLiteral(
                     "select LoginId,[Password],Name,Contact,[Note],Rights from operator where LoginId=:Id"),
                 {DBParam(QStringLiteral("Id"), loginId)}) == 0)
        return {};
    QStringList values;
    // Fields are read by position 0 to 5, which follows the select's column order, not the
    // table's.
    for (int i = 0; i < 6; ++i)
        values.append(rs.DataSet()->Field(i)->AsString());
    return values;
}

// The same six values of the cached row with this login id; empty when there is none.
QStringList Cached(TOperatorSet &set, const QString &loginId)
{
    // The field accessors below read the row that Locate lands on, so each call moves the data
    // set's current row. A failed Locate gives an empty list, the same as Stored gives for a
    // missing row.
    if (!set.DataSet()->Locate(QStringLiteral("LoginId"), {loginId}))
        return {};
    return {set.UserIdField()->AsString(),  set.PasswdField()->AsString(), set.NameField()->AsString(),
            set.ContactField()->AsString(), set.NoteField()->AsString(),   set.RightsField()->AsString()};
}

// Lists the login ids in the working copy's own row order. insertMirrors relies on this order to
// see that a new row is appended last.
QStringList CachedIds(TOperatorSet &set)
{
    QStringList ids;
    for (int row = 0; row < set.DataSet()->RecordCount(); ++row)
        ids.append(set.DataSet()->RowValue(row, set.UserIdField()->Index()).toString());
    return ids;
}

} // namespace

// Each slot builds its own TTestDatabase and TOperatorSet, so no slot sees another slot's rows,
// triggers or cache.
class TestOperatorSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithoutSa();
    void insertMirrors();
    void duplicateInsertLeavesCopy_data();
    void duplicateInsertLeavesCopy();
    void updateMirrors();
    void writeOfAGoneOperator_data();
    void writeOfAGoneOperator();
    void failingUpdateLeavesCopy();
    void deleteMirrors();
    void failingDeleteLeavesCopy();
    void loginSeesInsertedOperator();
    void writesFindLoginAsTheTableDoes_data();
    void writesFindLoginAsTheTableDoes();
};

// Pins the exact statement, the six fields' order, names, captions and types, and shows that the
// sa row the fixture holds is filtered out.
void TestOperatorSet::opensWithoutSa()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    TOperatorSet set;
    // The text is compared verbatim, so any change to the select, even in spacing, has to be made
    // here as well.
    QCOMPARE(set.SqlText(), QStringLiteral("select * from operator where LoginId<>'sa'"));
    QCOMPARE(set.DataSet()->FieldCount(), 6);
    const QList<TField *> fields{set.UserIdField(),  set.PasswdField(), set.NameField(),
                                 set.ContactField(), set.NoteField(),   set.RightsField()};
    const QStringList names{QStringLiteral("LoginId"), QStringLiteral("Password"), QStringLiteral("Name"),
                            QStringLiteral("Contact"), QStringLiteral("Note"),     QStringLiteral("Rights")};
    const QStringList captions{QStringLiteral("登陆名"),   QStringLiteral("密码"), QStringLiteral("姓名"),
                               QStringLiteral("联系方式"), QStringLiteral("备注"), QStringLiteral("权限")};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(fields[i]->Index(), i);
        QCOMPARE(fields[i]->FieldName(), names[i]);
        QCOMPARE(fields[i]->DisplayLabel(), captions[i]);
    }
    QCOMPARE(set.RightsField()->DataType(), TFieldType::Memo);
    QCOMPARE(set.UserIdField()->DataType(), TFieldType::String);
    // Two rows, the two added operators: the fixture's own sa row is dropped by the where clause.
    QCOMPARE(set.DataSet()->RecordCount(), 2);
    QVERIFY(!set.DataSet()->Locate(QStringLiteral("LoginId"), {QStringLiteral("sa")}));
    // the reserved-word columns are bound
    QCOMPARE(Cached(set, QStringLiteral("zhang")),
             (QStringList{QStringLiteral("zhang"), QStringLiteral("p1"), QStringLiteral("张三"),
                          QStringLiteral("c1"), QStringLiteral("n1"), QStringLiteral(",9,")}));
}

void TestOperatorSet::insertMirrors()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    TOperatorSet set;
    // parameters in the description's order: login id, password, rights, note, contact, name
    set.InsertOperator(QStringLiteral("wang"), QStringLiteral("Pw"), QStringLiteral(",9,,12,"),
                       QStringLiteral("备注"), QStringLiteral("电话"), QStringLiteral("王五"));
    // The expected list is in column order (id, password, name, contact, note, rights), not in the
    // call's parameter order. For example, the name passed as the last argument appears third
    // here.
    const QStringList expected{QStringLiteral("wang"), QStringLiteral("Pw"),   QStringLiteral("王五"),
                               QStringLiteral("电话"), QStringLiteral("备注"), QStringLiteral(",9,,12,")};
    QCOMPARE(Stored(QStringLiteral("wang")), expected);
    // One more row than the two added operators, and it must be at the end of the working copy.
    QCOMPARE(set.DataSet()->RecordCount(), 3);
    QCOMPARE(CachedIds(set).last(), QStringLiteral("wang"));
    QCOMPARE(Cached(set, QStringLiteral("wang")), expected);
    // Browse means the insert left no edit pending in the data set.
    QCOMPARE(set.DataSet()->State(), TDataSetState::Browse);
}

// SA is never in the working copy, so refusing it shows that the duplicate check goes to the table
// and not only to the cached rows. ZHANG shows that the check ignores letter case.
void TestOperatorSet::duplicateInsertLeavesCopy_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::newRow("same") << QStringLiteral("zhang");
    QTest::newRow("other letter case") << QStringLiteral("ZHANG");
    QTest::newRow("the superuser, never listed") << QStringLiteral("SA");
}

void TestOperatorSet::duplicateInsertLeavesCopy()
{
    QFETCH(QString, loginId);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    TOperatorSet set;
    // Both snapshots are taken before the attempt, so the comparisons below prove that the refusal
    // changed neither side.
    const QStringList before = CachedIds(set);
    const QStringList stored =
        TTestDatabase::Rows(QStringLiteral("select LoginId, Name from operator order by LoginId"));
    // Passes only if InsertOperator throws. Returning normally reaches QFAIL.
    try {
        set.InsertOperator(loginId, QStringLiteral("x"), QString(), QString(), QString(),
                           QStringLiteral("另一个张三"));
        QFAIL("a login id that exists should be refused");
    } catch (const Exception &error) {
        QCOMPARE(error.Message(), QStringLiteral("登陆名已存在,请换一个."));
    }
    // The same ids in the same order, and Browse state: a refused insert leaves no half-appended
    // row behind.
    QCOMPARE(CachedIds(set), before);
    QCOMPARE(set.DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(TTestDatabase::Rows(QStringLiteral("select LoginId, Name from operator order by LoginId")),
             stored);
}

// An update must change the stored row and the cached row to the same six values, without adding
// or dropping rows.
void TestOperatorSet::updateMirrors()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    TOperatorSet set;
    set.UpdateOperator(QStringLiteral("li"), QStringLiteral("new"), QStringLiteral(",1,"),
                       QStringLiteral("新备注"), QStringLiteral("新电话"), QStringLiteral("李四四"));
    const QStringList expected{QStringLiteral("li"),     QStringLiteral("new"),    QStringLiteral("李四四"),
                               QStringLiteral("新电话"), QStringLiteral("新备注"), QStringLiteral(",1,")};
    QCOMPARE(Stored(QStringLiteral("li")), expected);
    QCOMPARE(Cached(set, QStringLiteral("li")), expected);
    QCOMPARE(set.DataSet()->RecordCount(), 2);
    // the other row is untouched
    QCOMPARE(Cached(set, QStringLiteral("zhang")).at(1), QStringLiteral("p1"));
    QCOMPARE(Stored(QStringLiteral("zhang")).at(1), QStringLiteral("p1"));
}

// The li rows exist in the working copy but are deleted from the table before the write. The
// nobody rows are in neither place.
void TestOperatorSet::writeOfAGoneOperator_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<bool>("update"); // otherwise delete
    // deleted by another session after the working copy was read, or never there
    QTest::newRow("update, deleted meanwhile") << QStringLiteral("li") << true;
    QTest::newRow("delete, deleted meanwhile") << QStringLiteral("li") << false;
    QTest::newRow("update, unknown") << QStringLiteral("nobody") << true;
    QTest::newRow("delete, unknown") << QStringLiteral("nobody") << false;
}

void TestOperatorSet::writeOfAGoneOperator()
{
    QFETCH(QString, loginId);
    QFETCH(bool, update);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    TOperatorSet set;
    const QStringList cachedBefore = Cached(set, loginId);
    // The delete runs after the set has read the table, so the working copy still lists li while
    // the table no longer holds it.
    QVERIFY(fixture.Exec(QStringLiteral("delete from operator where LoginId='li'")));
    try {
        if (update)
            set.UpdateOperator(loginId, QStringLiteral("x"), QString(), QString(), QString(), QString());
        else
            set.DeleteOperator(loginId);
        QFAIL("a write that found no operator passed for done");
    } catch (const ERowGone &error) {
        QCOMPARE(error.Message(), QStringLiteral("操作员 %1 已不存在,可能已被其他用户删除.").arg(loginId));
    }
    // The working copy keeps both rows even though li is gone from the table. A failed write does
    // not change the cache in either direction.
    QCOMPARE(CachedIds(set), (QStringList{QStringLiteral("zhang"), QStringLiteral("li")}));
    QCOMPARE(Cached(set, loginId), cachedBefore);
    QVERIFY(Stored(loginId).isEmpty());
    QCOMPARE(Stored(QStringLiteral("zhang")).at(1), QStringLiteral("p1"));
}

void TestOperatorSet::failingUpdateLeavesCopy()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    // A SQLite trigger that aborts every update makes the statement fail inside the database,
    // after the set has built it.
    QVERIFY(fixture.Exec(QStringLiteral(
        "create trigger refuse before update on operator begin select raise(abort, 'refused'); end")));
    TOperatorSet set;
    try {
        set.UpdateOperator(QStringLiteral("li"), QStringLiteral("new"), QString(), QString(), QString(),
                           QString());
        QFAIL("the update should fail");
    } catch (const EDatabaseError &error) {
        // The message starts with the database's own error text, then a CRLF and the statement
        // that failed. The check stops after "[Password] ", so the form of the comparison that
        // follows is left open.
        QVERIFY2(error.Message().startsWith(QStringLiteral("refused")), qPrintable(error.Message()));
        // the columns that differ from the working copy, where they still hold what it shows
        QVERIFY2(
            error.Message().contains(QStringLiteral(
                "\r\nupdate operator set [Password]=:Password, Name=:Name, Contact=:Contact, [Note]=:Note, "
                "Rights=:Rights where LoginId=:LoginId and [Password] ")),
            qPrintable(error.Message()));
    }
    // li still shows its original six values in the working copy, so the failed update was not
    // applied to the cache.
    QCOMPARE(Cached(set, QStringLiteral("li")),
             (QStringList{QStringLiteral("li"), QStringLiteral("p2"), QStringLiteral("李四"),
                          QStringLiteral("c2"), QStringLiteral("n2"), QStringLiteral(",12,")}));
}

// A delete removes the row from both the table and the working copy.
void TestOperatorSet::deleteMirrors()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    TOperatorSet set;
    set.DeleteOperator(QStringLiteral("zhang"));
    QVERIFY(Stored(QStringLiteral("zhang")).isEmpty());
    QCOMPARE(CachedIds(set), QStringList{QStringLiteral("li")});
    // sa is still stored, so the delete, which is keyed by login id, touched only the named row.
    QVERIFY(!Stored(QStringLiteral("sa")).isEmpty());
}

void TestOperatorSet::failingDeleteLeavesCopy()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddOperators(fixture));
    // The same aborting trigger, this time on delete.
    QVERIFY(fixture.Exec(QStringLiteral(
        "create trigger refuse before delete on operator begin select raise(abort, 'refused'); end")));
    TOperatorSet set;
    try {
        set.DeleteOperator(QStringLiteral("zhang"));
        QFAIL("the delete should fail");
    } catch (const EDatabaseError &error) {
        // The delete statement also tests [Password] besides LoginId. That is checked up to the
        // column name only.
        QVERIFY2(error.Message().contains(
                     QStringLiteral("\r\ndelete from operator where LoginId=:LoginId and [Password] ")),
                 qPrintable(error.Message()));
    }
    // Both rows stay cached, in their order, and the row is still in the table.
    QCOMPARE(CachedIds(set), (QStringList{QStringLiteral("zhang"), QStringLiteral("li")}));
    QVERIFY(!Stored(QStringLiteral("zhang")).isEmpty());
}

// No AddOperators here. The operator is inserted through the set and then loaded through
// TOperator, the class used at login.
void TestOperatorSet::loginSeesInsertedOperator()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TOperatorSet set;
    // RightsText({9, 12}) gives ",9,,12,", the text that HasRight is checked against below.
    set.InsertOperator(QStringLiteral("zhao"), QStringLiteral("Abc"), RightsText({9, 12}), QString(),
                       QString(), QStringLiteral("赵六"));
    // texts left empty are stored as empty texts, not as null
    TRecordSet rs;
    // Exactly one row must match with both Note and Contact equal to '', a test that a null value
    // would fail.
    QCOMPARE(rs.Query(QStringLiteral(
                 "select LoginId from operator where LoginId='zhao' and [Note]='' and Contact=''")),
             1);
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhao")));
    // The password comparison is case-sensitive: "Abc" passes and "abc" fails.
    QVERIFY(op.CheckPassword(QStringLiteral("Abc")));
    QVERIFY(!op.CheckPassword(QStringLiteral("abc")));
    // 12 is found as the token ",12,". 1 is not: ",1," does not occur in ",9,,12,", because each
    // number carries its own commas.
    QVERIFY(op.HasRight(12));
    QVERIFY(!op.HasRight(1));
}

// The table finds a login id with its ASCII letters in any case (and only those); the working copy follows
// the same row.
void TestOperatorSet::writesFindLoginAsTheTableDoes_data()
{
    // Worked cases: typed LI finds li, and typed Zhang finds zhang. Typed Émile must find only
    // Émile and not émile, because É is outside ASCII.
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("update, other case") << false << QStringLiteral("LI") << QStringLiteral("li");
    QTest::newRow("update, letter beyond ASCII")
        << false << QStringLiteral("Émile") << QStringLiteral("Émile");
    QTest::newRow("delete, other case") << true << QStringLiteral("Zhang") << QStringLiteral("zhang");
    QTest::newRow("delete, letter beyond ASCII")
        << true << QStringLiteral("Émile") << QStringLiteral("Émile");
}

void TestOperatorSet::writesFindLoginAsTheTableDoes()
{
    QFETCH(bool, remove);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Adds zhang and li, so the ASCII-case rows have targets.
    AddOperators(fixture);
    // two ids that differ only in a letter the table does not fold
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('émile', 'p3', '小写', '', '', ''), ('Émile', 'p4', '大写', '', '', '')")));
    TOperatorSet set;
    // Every cached row except the target is recorded, for example émile when the target is Émile.
    // The final loop then proves that only the target row changed.
    QStringList others = CachedIds(set);
    others.removeOne(stored);
    QMap<QString, QStringList> before;
    for (const QString &id : others)
        before[id] = Cached(set, id);
    if (remove) {
        // The typed spelling is passed, while the stored spelling is used for every check.
        set.DeleteOperator(typed);
        QVERIFY(Stored(stored).isEmpty());
        QCOMPARE(CachedIds(set), others);
    } else {
        set.UpdateOperator(typed, QStringLiteral("new"), QStringLiteral(",1,"), QStringLiteral("n"),
                           QStringLiteral("c"), QStringLiteral("新名"));
        // The expected id is the stored spelling, not the typed one. For example, typed LI still
        // leaves li in both the table and the cache.
        const QStringList expected{stored,
                                   QStringLiteral("new"),
                                   QStringLiteral("新名"),
                                   QStringLiteral("c"),
                                   QStringLiteral("n"),
                                   QStringLiteral(",1,")};
        QCOMPARE(Stored(stored), expected);
        QCOMPARE(Cached(set, stored), expected);
    }
    // Each other row must match its snapshot in both the cache and the table. Because the snapshot
    // came from the cache, the second comparison also shows that the cache and the table agree.
    for (const QString &id : others) {
        QCOMPARE(Cached(set, id), before.value(id));
        QCOMPARE(Stored(id), before.value(id));
    }
}

// Runs without a GUI application, since nothing here creates widgets.
QTEST_GUILESS_MAIN(TestOperatorSet)
#include "test_operator_set.moc"
