// The pick lists: rows in [Key] order addressed by position, a working copy written only by SaveLists,
// every row written by its position, and a missing row reported as an error.
#include "data/database.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "settings/options.h"
#include "support/errors.h"
#include "test_database.h"

#include <memory>
#include <QTest>

namespace {

// The List of the row with this [Key], read past the wrapper.
QString StoredList(int key)
{
    // Queries the table directly rather than through TRovoOptions, so it sees what was actually
    // written and not a working copy. A zero row count returns the "<no row>" marker, so tests can
    // tell a deleted row apart from a row whose List was saved empty.
    TRecordSet rs;
    if (rs.Query(QStringLiteral("select List from options where [Key]=:Key"),
                 {DBParam(QStringLiteral("Key"), key)}) == 0)
        return QStringLiteral("<no row>");
    return rs.DataSet()->Field(0)->AsString();
}

// Replaces the options rows by rows with the given keys, each list "L" + key.
bool FillOptions(const TTestDatabase &fixture, const QList<int> &keys)
{
    // Deleting first keeps the fixture's supplied rows out of the result. The helper stops at the
    // first failed statement and returns false, so the caller's QVERIFY fails instead of testing a
    // half-filled table.
    if (!fixture.Exec(QStringLiteral("delete from options")))
        return false;
    for (const int key : keys) {
        if (!fixture.Exec(QStringLiteral("insert into options([Key], List) values (%1, 'L%1')").arg(key)))
            return false;
    }
    return true;
}

// Qt property names in position order: entry i names the same list as case i of Get and Set. This
// lets a loop check that QObject::property resolves each name to the same position.
const char *const PropertyNames[] = {"AssetName", "AssetKind",  "AddKind",    "UseDept",  "UseState",
                                     "LayPlace",  "Depositary", "DestroyWay", "AssetUnit"};

// Maps a position to its named getter, so loops can cover every list. Position 8, and any value
// the cases do not name, falls to AssetUnit.
QString Get(const TRovoOptions &options, int position)
{
    switch (position) {
    case 0:
        return options.AssetName();
    case 1:
        return options.AssetKind();
    case 2:
        return options.AddKind();
    case 3:
        return options.UseDept();
    case 4:
        return options.UseState();
    case 5:
        return options.LayPlace();
    case 6:
        return options.Depositary();
    case 7:
        return options.DestroyWay();
    default:
        return options.AssetUnit();
    }
}

// The same mapping as Get, for setters; the default branch again takes position 8.
void Set(TRovoOptions &options, int position, const QString &text)
{
    switch (position) {
    case 0:
        options.SetAssetName(text);
        break;
    case 1:
        options.SetAssetKind(text);
        break;
    case 2:
        options.SetAddKind(text);
        break;
    case 3:
        options.SetUseDept(text);
        break;
    case 4:
        options.SetUseState(text);
        break;
    case 5:
        options.SetLayPlace(text);
        break;
    case 6:
        options.SetDepositary(text);
        break;
    case 7:
        options.SetDestroyWay(text);
        break;
    default:
        options.SetAssetUnit(text);
        break;
    }
}

} // namespace

// Each slot that touches the database opens its own TTestDatabase and checks IsValid before using
// it. The entries slots need no database.
class TestOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldsAndStatement();
    void suppliedLists();
    void propertiesByPosition();
    void propertiesFollowKeyOrder();
    void writeChangesOnlyWorkingCopy();
    void saveListsByPosition();
    void saveListsWritesTheChangedRows();
    void saveListsWithUnexpectedKeysFails_data();
    void saveListsWithUnexpectedKeysFails();
    void missingRowRaises();
    void saveListsErrorReachesCaller();
    void entries_data();
    void entries();
};

void TestOptions::fieldsAndStatement()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TOptions options;
    // The "order by [Key]" is what makes a row's position follow its key, which the property tests
    // rely on.
    QCOMPARE(options.SqlText(), QStringLiteral("select * from options order by [Key]"));
    QCOMPARE(options.DataSet()->FieldCount(), 2);
    QCOMPARE(options.KeyFld()->FieldName(), QStringLiteral("Key"));
    QCOMPARE(options.KeyFld()->DisplayLabel(), QStringLiteral("Key"));
    QCOMPARE(options.KeyFld()->DataType(), TFieldType::Integer);
    QCOMPARE(options.ListFld()->FieldName(), QStringLiteral("List"));
    QCOMPARE(options.ListFld()->DisplayLabel(), QStringLiteral("List"));
    QCOMPARE(options.ListFld()->DataType(), TFieldType::Memo);
    // the field "Key" is bound to the column [Key]
    QCOMPARE(options.DataSet()->RecordCount(), 9);
    // With the supplied rows, keyed 0 to 8, each row's key equals its index in the data set; for
    // example, the third row read has key 2.
    int position = 0;
    for (options.DataSet()->First(); !options.DataSet()->Eof(); options.DataSet()->Next())
        QCOMPARE(options.KeyFld()->AsInteger(), position++);
}

void TestOptions::suppliedLists()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TRovoOptions options;
    // Uses the fixture's supplied rows unchanged. A list is CRLF-separated text, and Entries
    // splits it into items; each failure message prints the items joined by '|' so the actual
    // contents can be seen.
    QVERIFY2(options.AssetName().startsWith(QStringLiteral("电脑\r\n")), qPrintable(options.AssetName()));
    QVERIFY2(TRovoOptions::Entries(options.UseDept()).contains(QStringLiteral("财务部")),
             qPrintable(TRovoOptions::Entries(options.UseDept()).join(u'|')));
    QVERIFY2(TRovoOptions::Entries(options.UseState()).contains(QStringLiteral("在用")),
             qPrintable(TRovoOptions::Entries(options.UseState()).join(u'|')));
    QVERIFY2(TRovoOptions::Entries(options.Depositary()).contains(QStringLiteral("张三")),
             qPrintable(TRovoOptions::Entries(options.Depositary()).join(u'|')));
    QVERIFY2(TRovoOptions::Entries(options.DestroyWay()).contains(QStringLiteral("报废")),
             qPrintable(TRovoOptions::Entries(options.DestroyWay()).join(u'|')));
}

void TestOptions::propertiesByPosition()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Keys 0 to 8 give the row at position i the list "Li". The named getter, the Qt property and
    // List(i) should therefore all return the same value.
    QVERIFY(FillOptions(fixture, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    TRovoOptions options;
    for (int i = 0; i < TRovoOptions::ListCount; ++i) {
        QCOMPARE(Get(options, i), QStringLiteral("L%1").arg(i));
        QCOMPARE(options.property(PropertyNames[i]).toString(), QStringLiteral("L%1").arg(i));
        QCOMPARE(options.List(i), QStringLiteral("L%1").arg(i));
    }
    // The values contain CRLF and non-ASCII text, to show a setter keeps line breaks intact.
    for (int i = 0; i < TRovoOptions::ListCount; ++i)
        Set(options, i, QStringLiteral("新%1\r\n第二行").arg(i));
    for (int i = 0; i < TRovoOptions::ListCount; ++i)
        QCOMPARE(Get(options, i), QStringLiteral("新%1\r\n第二行").arg(i));
    // By QObject rules, setProperty returns true only for a declared property, not for a new
    // dynamic one. This confirms that UseDept is a real property.
    QVERIFY(options.setProperty("UseDept", QStringLiteral("财务部")));
    QCOMPARE(options.UseDept(), QStringLiteral("财务部"));
    // Setters only edit the existing rows: no row is added.
    QCOMPARE(options.DataSet()->RecordCount(), 9);
}

void TestOptions::propertiesFollowKeyOrder()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // inserted backwards: positions still follow [Key]
    QVERIFY(FillOptions(fixture, {8, 7, 6, 5, 4, 3, 2, 1, 0}));
    TRovoOptions options;
    // Even though the rows were inserted backwards, position 0 reads key 0 ("L0"), position 3
    // reads key 3 and position 8 reads key 8.
    QCOMPARE(options.AssetName(), QStringLiteral("L0"));
    QCOMPARE(options.UseDept(), QStringLiteral("L3"));
    QCOMPARE(options.AssetUnit(), QStringLiteral("L8"));
}

void TestOptions::writeChangesOnlyWorkingCopy()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(FillOptions(fixture, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    {
        TRovoOptions options;
        // The setters change only the object's working copy, so the table still holds "L3" while
        // the object is alive.
        options.SetUseDept(QStringLiteral("仓储部"));
        options.SetAssetUnit(QStringLiteral("台"));
        QCOMPARE(options.UseDept(), QStringLiteral("仓储部"));
        QCOMPARE(StoredList(3), QStringLiteral("L3"));
    }
    // freed without SaveLists: nothing written
    QCOMPARE(StoredList(3), QStringLiteral("L3"));
    QCOMPARE(StoredList(8), QStringLiteral("L8"));
    // A new object rereads the table and sees the unchanged value.
    TRovoOptions fresh;
    QCOMPARE(fresh.UseDept(), QStringLiteral("L3"));
}

void TestOptions::saveListsByPosition()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    {
        TRovoOptions options;
        options.SetUseDept(QStringLiteral("办公室\r\n仓储部"));
        options.SetAssetName(QStringLiteral("电脑"));
        // An empty list is saved as empty text. The row itself stays, so StoredList returns an
        // empty string rather than "<no row>".
        options.SetAssetUnit(QString());
        options.SaveLists();
    }
    QCOMPARE(StoredList(3), QStringLiteral("办公室\r\n仓储部"));
    QCOMPARE(StoredList(0), QStringLiteral("电脑"));
    QCOMPARE(StoredList(8), QString());
    TRovoOptions fresh;
    QCOMPARE(fresh.UseDept(), QStringLiteral("办公室\r\n仓储部"));
    QCOMPARE(fresh.AssetName(), QStringLiteral("电脑"));
    QVERIFY(fresh.AssetUnit().isEmpty());
    // A list that was not set here keeps its supplied contents after the save.
    QVERIFY2(TRovoOptions::Entries(fresh.UseState()).contains(QStringLiteral("在用")),
             qPrintable(TRovoOptions::Entries(fresh.UseState()).join(u'|')));
}

void TestOptions::saveListsWritesTheChangedRows()
{
    SKIP_ON_SERVER("the order of the writes is read from SQLite's rowid");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(FillOptions(fixture, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The trigger logs the key of every updated row into written. Ordering that log by rowid gives
    // the order in which SaveLists issued its updates.
    QVERIFY(fixture.Exec(QStringLiteral("create table written(K integer)")));
    QVERIFY(fixture.Exec(QStringLiteral("create trigger log_update after update on options begin insert into "
                                        "written(K) values (new.[Key]); end")));
    TRovoOptions options;
    // a list nobody changed here is not written back: another window's change of it stays
    QVERIFY(fixture.Exec(QStringLiteral("update options set List='其他窗口' where [Key]=3")));
    // Clearing the log drops the entry made by the other window's update, so only SaveLists'
    // writes are counted.
    QVERIFY(fixture.Exec(QStringLiteral("delete from written")));
    Set(options, 5, QStringLiteral("N5"));
    Set(options, 7, QStringLiteral("N7"));
    options.SaveLists();
    // Only the two changed positions are written, in position order.
    QCOMPARE(TTestDatabase::Rows(QStringLiteral("select K from written order by rowid")),
             (QStringList{QStringLiteral("5"), QStringLiteral("7")}));
    // Key 3 keeps the other window's text because SaveLists did not rewrite it. Keys 5 and 7 hold
    // the new lists; every other key keeps its "L" text.
    for (int key = 0; key < 9; ++key)
        QCOMPARE(StoredList(key), key == 3               ? QStringLiteral("其他窗口")
                                  : key == 5 || key == 7 ? QStringLiteral("N%1").arg(key)
                                                         : QStringLiteral("L%1").arg(key));
    // saved lists are what the next save starts from: nothing changed, nothing written
    QVERIFY(fixture.Exec(QStringLiteral("delete from written")));
    // The previous save became the new baseline, so a second save with no changes issues no
    // update.
    options.SaveLists();
    QCOMPARE(TTestDatabase::Rows(QStringLiteral("select count(*) from written")),
             QStringList{QStringLiteral("0")});
}

void TestOptions::saveListsWithUnexpectedKeysFails_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("missing"); // the first position without a row of that key
    // Position 0 looks for key 0, which is absent, so the first missing key is 0.
    QTest::newRow("counted from 1") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 0;
    // Keys 0 to 7 exist, so position 8 is the first without its key.
    QTest::newRow("gap before the last") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 9} << 8;
    QTest::newRow("gap after the first") << QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9} << 1;
    // Positions 0 to 7 find keys 0 to 7, and position 8 finds no row. The row with key -1 is read
    // into the data set but no position addresses it.
    QTest::newRow("counted from -1") << QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7} << 8;
}

void TestOptions::saveListsWithUnexpectedKeysFails()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, missing);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(FillOptions(fixture, keys));
    TRovoOptions options;
    // Reading goes by row position, not by key. In "counted from 1", for example, the first row
    // has key 1, so AssetName returns "L1".
    QCOMPARE(options.AssetName(), QStringLiteral("L%1").arg(keys.first())); // read by position
    // Every list is changed, so every position must be written and the save reaches the first
    // missing key.
    for (int i = 0; i < TRovoOptions::ListCount; ++i)
        Set(options, i, QStringLiteral("N%1").arg(i));
    try {
        // SaveLists addresses rows by key. It throws ERowGone at the first position whose key has
        // no row.
        options.SaveLists();
        QFAIL("a list without its row passed for saved");
    } catch (const ERowGone &error) {
        QCOMPARE(error.Message(),
                 QStringLiteral("下拉选择项目不存在: 表 options 中没有 [Key] 为 %1 的行").arg(missing));
    }
    // one statement per row, no transaction of its own: the positions before the missing one are written
    // (the options dialog's transaction takes them back), none after it
    for (const int key : std::as_const(keys))
        QCOMPARE(StoredList(key),
                 key >= 0 && key < missing ? QStringLiteral("N%1").arg(key) : QStringLiteral("L%1").arg(key));
    // SaveLists does not insert a row for the missing key.
    QCOMPARE(StoredList(missing), QStringLiteral("<no row>"));
}

void TestOptions::missingRowRaises()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Deleting key 8 leaves positions 0 to 7 in place and position 8 without a row.
    QVERIFY(fixture.Exec(QStringLiteral("delete from options where [Key]=8")));
    // The scripted scope collects any message the code would show. Its list is checked at the end,
    // to confirm that the failures below arrive only as exceptions.
    TScriptedScope scripted;
    TRovoOptions options;
    QCOMPARE(options.DataSet()->RecordCount(), 8);
    // DestroyWay is position 7, whose row still exists.
    QVERIFY(!options.DestroyWay().isEmpty());
    try {
        (void)options.AssetUnit();
        QFAIL("reading a missing row should raise");
    } catch (const EDatabaseError &error) {
        QVERIFY2(error.Message().contains(QStringLiteral("options")), qPrintable(error.Message()));
        QVERIFY2(error.Message().contains(QStringLiteral("9")), qPrintable(error.Message()));
    }
    // A setter for a missing position throws as well, and so does List with a negative position.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, options.SetAssetUnit(QStringLiteral("台")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, (void)options.List(-1));
    // The failed calls leave the data set as it was: no row is added, and it is back in Browse
    // state.
    QCOMPARE(options.DataSet()->RecordCount(), 8);
    QCOMPARE(options.DataSet()->State(), TDataSetState::Browse);
    // the rows that exist still work and save
    options.SetDestroyWay(QStringLiteral("出售"));
    options.SaveLists();
    QCOMPARE(StoredList(7), QStringLiteral("出售"));
    // The exceptions above were thrown without showing any message.
    QVERIFY(scripted->Messages.isEmpty());

    // With the table empty, even position 0 has no row.
    QVERIFY(fixture.Exec(QStringLiteral("delete from options")));
    TRovoOptions empty;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, (void)empty.AssetName());
}

void TestOptions::saveListsErrorReachesCaller()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(FillOptions(fixture, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The trigger aborts only the update of key 5, so the save fails partway through the
    // positions.
    QVERIFY(
        fixture.Exec(QStringLiteral("create trigger refuse before update on options when new.[Key]=5 begin "
                                    "select raise(abort, 'refused'); end")));
    TRovoOptions options;
    for (int i = 0; i < TRovoOptions::ListCount; ++i)
        Set(options, i, QStringLiteral("N%1").arg(i));
    try {
        // The database error reaches the caller; SaveLists does not catch it.
        options.SaveLists();
        QFAIL("SaveLists should have raised");
    } catch (const EDatabaseError &error) {
        QVERIFY2(error.Message().contains(QStringLiteral("refused")), qPrintable(error.Message()));
        // only the condition grew: the list is still the one read
        QVERIFY2(error.Message().contains(
                     QStringLiteral("\r\nupdate options set List=:List where [Key]=:Id and List ")),
                 qPrintable(error.Message()));
    }
    // one statement per row, no transaction: rows before the failing one stay written
    for (int key = 0; key < 5; ++key)
        QCOMPARE(StoredList(key), QStringLiteral("N%1").arg(key));
    // Key 5 was refused, and keys 6 to 8 were never reached.
    for (int key = 5; key < 9; ++key)
        QCOMPARE(StoredList(key), QStringLiteral("L%1").arg(key));
}

void TestOptions::entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    // Empty text gives no entries, not one empty entry.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one") << QStringLiteral("台") << QStringList{QStringLiteral("台")};
    QTest::newRow("crlf") << QStringLiteral("台\r\n套")
                          << QStringList{QStringLiteral("台"), QStringLiteral("套")};
    // A trailing CRLF adds no empty entry at the end.
    QTest::newRow("final break") << QStringLiteral("台\r\n套\r\n")
                                 << QStringList{QStringLiteral("台"), QStringLiteral("套")};
    // An empty line between two entries is kept as an empty entry.
    QTest::newRow("empty line kept") << QStringLiteral("台\r\n\r\n套")
                                     << QStringList{QStringLiteral("台"), QString(), QStringLiteral("套")};
}

void TestOptions::entries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QCOMPARE(TRovoOptions::Entries(text), entries);
}

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
