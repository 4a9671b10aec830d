// The in-memory dataset engine: states and edit buffers, navigation, sort, filter, calculated and lookup
// fields, locate, and the notifications the grid follows.
#include "data/client_dataset.h"
#include "data/column_store.h"
#include "data/text_collation.h"
#include "support/errors.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// Registers TFieldType with the meta-type system so storedValuesKeepTheirType can use it as a data
// column and read it back with QFETCH; textWidths carries its type as an int instead.
Q_DECLARE_METATYPE(TFieldType)

using namespace Qt::StringLiterals;

namespace {

// A small asset-like table: Id, Name, Qty, Price (money), Day, and a calculated Total.
struct TFixture
{
    // Declared before ds so it is constructed first: members are initialized in declaration order,
    // and the initializer of ds calls table.DataSet().
    TQzClientDataSet table;
    TDataSet *ds = table.DataSet();

    TFixture()
    {
        // Fields are declared first and the dataset is built last, at CreateDataSet; Name is the
        // only field given a width, 50.
        table.AddField(TFieldType::Integer, QStringLiteral("Id"));
        table.AddFieldDef(TFieldType::String, QStringLiteral("Name"), 50, true, QStringLiteral("名称"));
        table.AddField(TFieldType::Integer, QStringLiteral("Qty"));
        table.AddField(TFieldType::Currency, QStringLiteral("Price"));
        table.AddField(TFieldType::DateTime, QStringLiteral("Day"));
        // Total is added to the inner dataset as a calculated field, so its value comes from the
        // handler below and not from a loaded row.
        ds->AddField(QStringLiteral("Total"), TFieldType::Currency, 0, TFieldKind::Calculated);
        // The handler computes Total from the current row as Qty times Price; the tests expect a
        // null Qty to give a Total of 0.00, as for the row of Id 4.
        ds->SetOnCalcFields([](TDataSet &d) {
            d.FieldByName(QStringLiteral("Total"))
                ->SetAsFloat(d.FieldByName(QStringLiteral("Qty"))->AsInteger() *
                             d.FieldByName(QStringLiteral("Price"))->AsFloat());
        });
        table.CreateDataSet();
    }

    // qty is a QVariant so that a null quantity can be stored; an invalid day is written as a null
    // QVariant, not as an invalid date.
    void Add(int id, const QString &name, const QVariant &qty, double price, const QDate &day = {})
    {
        ds->Append();
        ds->FieldByName(QStringLiteral("Id"))->SetAsInteger(id);
        ds->FieldByName(QStringLiteral("Name"))->SetAsString(name);
        ds->FieldByName(QStringLiteral("Qty"))->SetValue(qty);
        ds->FieldByName(QStringLiteral("Price"))->SetAsFloat(price);
        ds->FieldByName(QStringLiteral("Day"))->SetValue(day.isValid() ? QVariant(day) : QVariant());
        ds->Post();
    }

    // Walks from First to Eof through whatever sort and filter are in force, so it lists ids in
    // view order and leaves the cursor past the last row.
    QList<int> Ids()
    {
        QList<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids.append(ds->FieldByName(QStringLiteral("Id"))->AsInteger());
        return ids;
    }

    // The four rows give two rows sharing the Name 电脑, Id 2 with Qty 0, Id 3 with no Day and Id 4
    // with a null Qty; their Totals are 9001, 0, 6000 and 0.
    void Fill()
    {
        Add(1, QStringLiteral("电脑"), 2, 4500.5, QDate(2008, 3, 5));
        Add(2, QStringLiteral("打印机"), 0, 1200, QDate(2007, 1, 1));
        Add(3, QStringLiteral("电脑"), 1, 6000);
        Add(4, QStringLiteral("空调"), QVariant(), 3000, QDate(2009, 12, 31));
    }
};

} // namespace

class TestDataSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editBuffer();
    void appendCancelAndDelete();
    void insertThenCancelOrPost_data();
    void insertThenCancelOrPost();
    void navigation();
    void writeOutsideEditFails();
    void conversions_data();
    void conversions();
    void calculatedField();
    void textWidths_data();
    void textWidths();
    void sort_data();
    void sort();
    void textOrder_data();
    void textOrder();
    void storedValuesKeepTheirType_data();
    void storedValuesKeepTheirType();
    void filter_data();
    void filter();
    void lookupField();
    void locate();
    void notifications();
};

void TestDataSet::editBuffer()
{
    TFixture f;
    f.Fill();
    f.ds->SetRecNo(2);
    TField *name = f.ds->FieldByName(QStringLiteral("Name"));
    f.ds->Edit();
    QCOMPARE(f.ds->State(), TDataSetState::Edit);
    name->SetAsString(QStringLiteral("激光打印机"));
    QCOMPARE(name->AsString(), QStringLiteral("激光打印机"));
    // Cancel drops the buffered change, and the field reads the stored text again.
    f.ds->Cancel();
    QCOMPARE(name->AsString(), QStringLiteral("打印机"));

    f.ds->Edit();
    f.ds->FieldByName(QStringLiteral("Qty"))->SetAsInteger(3);
    f.ds->Next(); // moving posts the pending edit
    QCOMPARE(f.ds->State(), TDataSetState::Browse);
    f.ds->SetRecNo(2);
    QCOMPARE(f.ds->FieldByName(QStringLiteral("Qty"))->AsInteger(), 3);
    QCOMPARE(f.ds->FieldByName(QStringLiteral("Total"))->AsFloat(), 3600.0); // recalculated on post
}

void TestDataSet::appendCancelAndDelete()
{
    TFixture f;
    f.Fill();
    // An appended row counts in RecordCount before it is posted and becomes the current row, RecNo
    // 5, with every field null.
    f.ds->Append();
    QCOMPARE(f.ds->RecordCount(), 5);
    QCOMPARE(f.ds->RecNo(), 5);
    QVERIFY(f.ds->FieldByName(QStringLiteral("Id"))->IsNull());
    f.ds->Cancel();
    QCOMPARE(f.ds->RecordCount(), 4);

    f.ds->SetRecNo(2);
    // Insert places the new row before the current RecNo 2, so after Post the order is 1, 9, 2, 3,
    // 4.
    f.ds->Insert();
    f.ds->FieldByName(QStringLiteral("Id"))->SetAsInteger(9);
    f.ds->Post();
    QCOMPARE(f.Ids(), (QList<int>{1, 9, 2, 3, 4}));

    f.ds->SetRecNo(1);
    // Deleting the first row makes the row that followed it current at the same RecNo, here Id 9.
    f.ds->Delete();
    QCOMPARE(f.ds->RecNo(), 1);
    QCOMPARE(f.ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 9);
    f.ds->Last();
    f.ds->Delete(); // the last row: the cursor moves to the new last row
    QCOMPARE(f.ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 3);
    QCOMPARE(f.Ids(), (QList<int>{9, 2, 3}));
    f.ds->EmptyDataSet();
    QVERIFY(f.ds->IsEmpty());
    // Delete on an empty dataset raises EDatabaseError.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.ds->Delete());
}

void TestDataSet::insertThenCancelOrPost_data()
{
    QTest::addColumn<QString>("sortText");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("recNo"); // current row before the insert or append
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("post"); // post the new row as Id 9, Qty 5; otherwise cancel it
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("currentId"); // 0: no current row
    QTest::addColumn<int>("currentRecNo");

    // An empty sort text means no sort; the test function applies a filter only when the filter
    // text is not empty.
    const QString none;
    const QString byIdDown = QStringLiteral("Id DESC");
    const QString notZero = QStringLiteral("Qty <> 0");
    // Insert puts the new row before the current one; Cancel gives the cursor back to the row that was
    // current, Post leaves it on the new row. Append's new row is the last one; cancelled, the cursor
    // stays on the last row.
    QTest::newRow("insert first, cancel")
        << none << none << 1 << false << false << QList<int>{1, 2, 3, 4} << 1 << 1;
    QTest::newRow("insert middle, cancel")
        << none << none << 2 << false << false << QList<int>{1, 2, 3, 4} << 2 << 2;
    QTest::newRow("insert last, cancel")
        << none << none << 4 << false << false << QList<int>{1, 2, 3, 4} << 4 << 4;
    // Worked case: with rows 1, 2, 3, 4 and RecNo 2 on Id 2, the insert goes before Id 2, so after
    // Post the order is 1, 9, 2, 3, 4 and the cursor is on Id 9 at RecNo 2.
    QTest::newRow("insert middle, post")
        << none << none << 2 << false << true << QList<int>{1, 9, 2, 3, 4} << 9 << 2;
    QTest::newRow("append, cancel") << none << none << 2 << true << false << QList<int>{1, 2, 3, 4} << 4 << 4;
    QTest::newRow("append, post") << none << none << 2 << true << true << QList<int>{1, 2, 3, 4, 9} << 9 << 5;
    QTest::newRow("sorted: insert, cancel")
        << byIdDown << none << 2 << false << false << QList<int>{4, 3, 2, 1} << 3 << 2;
    QTest::newRow("sorted: insert last, cancel")
        << byIdDown << none << 4 << false << false << QList<int>{4, 3, 2, 1} << 1 << 4;
    // Sorted by Id descending the rows are 4, 3, 2, 1; the posted 9 stays where it was inserted,
    // before Id 2 at RecNo 3, and is not moved to the top that its Id would give it.
    QTest::newRow("sorted: insert, post")
        << byIdDown << none << 3 << false << true << QList<int>{4, 3, 9, 2, 1} << 9 << 3;
    QTest::newRow("sorted: append, cancel")
        << byIdDown << none << 1 << true << false << QList<int>{4, 3, 2, 1} << 1 << 4;
    QTest::newRow("sorted: append, post")
        << byIdDown << none << 1 << true << true << QList<int>{4, 3, 2, 1, 9} << 9 << 5;
    QTest::newRow("filtered: insert, cancel")
        << none << notZero << 2 << false << false << QList<int>{1, 3} << 3 << 2;
    QTest::newRow("filtered: insert, post")
        << none << notZero << 2 << false << true << QList<int>{1, 9, 3} << 9 << 2;
    // With Qty <> 0 only Ids 1 and 3 are in view; after the cancelled append the cursor is on the
    // last visible row, Id 3 at RecNo 2, though RecNo 1 was current before.
    QTest::newRow("filtered: append, cancel")
        << none << notZero << 1 << true << false << QList<int>{1, 3} << 3 << 2;
    QTest::newRow("sorted and filtered: insert, cancel")
        << byIdDown << notZero << 2 << false << false << QList<int>{3, 1} << 1 << 2;
    QTest::newRow("sorted and filtered: insert first, cancel")
        << byIdDown << notZero << 1 << false << false << QList<int>{3, 1} << 3 << 1;
    // The posted row has Qty 5, so it passes the filter and stays in view, ahead of Ids 3 and 1.
    QTest::newRow("sorted and filtered: insert, post")
        << byIdDown << notZero << 1 << false << true << QList<int>{9, 3, 1} << 9 << 1;
    QTest::newRow("sorted and filtered: append, post")
        << byIdDown << notZero << 1 << true << true << QList<int>{3, 1, 9} << 9 << 3;
    // Id > 5 hides every row, so RecNo starts at 0; in the next row a posted Id 9 passes the
    // filter and becomes the only row, RecNo 1.
    QTest::newRow("everything filtered out: insert, cancel")
        << byIdDown << QStringLiteral("Id > 5") << 0 << false << false << QList<int>{} << 0 << 0;
    QTest::newRow("everything filtered out: insert, post")
        << byIdDown << QStringLiteral("Id > 5") << 0 << false << true << QList<int>{9} << 9 << 1;
}

void TestDataSet::insertThenCancelOrPost()
{
    QFETCH(QString, sortText);
    QFETCH(QString, filter);
    QFETCH(int, recNo);
    QFETCH(bool, append);
    QFETCH(bool, post);
    QFETCH(QList<int>, ids);
    QFETCH(int, currentId);
    QFETCH(int, currentRecNo);
    TFixture f;
    f.Fill();
    f.ds->SetSort(sortText);
    if (!filter.isEmpty()) {
        f.ds->SetFilterText(filter);
        f.ds->SetFiltered(true);
    }
    // A recNo of 0 means the view is empty and there is no row to select.
    if (recNo > 0)
        f.ds->SetRecNo(recNo);
    QCOMPARE(f.ds->RecNo(), recNo);
    // While in Insert state the pending row counts, so RecordCount is compared with one more than
    // this.
    const int before = f.ds->RecordCount();
    // Attached only after setup, so it records just the cursor changes caused by the insert or
    // append and its Post or Cancel.
    QSignalSpy current(f.ds, &TDataSet::CurrentChanged);

    if (append)
        f.ds->Append();
    else
        f.ds->Insert();
    QCOMPARE(f.ds->State(), TDataSetState::Insert);
    QCOMPARE(f.ds->RecordCount(), before + 1);
    QVERIFY(f.ds->FieldByName(QStringLiteral("Id"))->IsNull());
    if (post) {
        f.ds->FieldByName(QStringLiteral("Id"))->SetAsInteger(9);
        f.ds->FieldByName(QStringLiteral("Qty"))->SetAsInteger(5);
        f.ds->Post();
    } else {
        f.ds->Cancel();
    }
    QCOMPARE(f.ds->State(), TDataSetState::Browse);

    // The cursor, and what the grid was last told about it.
    QCOMPARE(f.ds->RecNo(), currentRecNo);
    // An empty view has no Id to read, so it is compared as 0, the value the currentId column
    // gives for no current row.
    QCOMPARE(f.ds->IsEmpty() ? 0 : f.ds->FieldByName(QStringLiteral("Id"))->AsInteger(), currentId);
    QVERIFY(!current.isEmpty());
    // CurrentChanged carries a 0-based row, one less than RecNo; with no current row the expected
    // argument is -1.
    QCOMPARE(current.last().at(0).toInt(), currentRecNo - 1);
    // Moving on from there reaches the row after it.
    if (currentRecNo > 0 && currentRecNo < ids.size()) {
        // ids is 0-based, so ids.at(currentRecNo) is the row after the 1-based current one; for
        // "insert middle, post", RecNo 2 and ids {1, 9, 2, 3, 4} give Id 2.
        f.ds->Next();
        QCOMPARE(f.ds->FieldByName(QStringLiteral("Id"))->AsInteger(), ids.at(currentRecNo));
    }
    // Ids() runs last because it leaves the cursor past the end.
    QCOMPARE(f.Ids(), ids);
}

void TestDataSet::navigation()
{
    TFixture f;
    // An empty dataset is at both ends at once and reports RecNo 0.
    QVERIFY(f.ds->Eof() && f.ds->Bof());
    QCOMPARE(f.ds->RecNo(), 0);
    f.Fill();
    f.ds->First();
    QVERIFY(f.ds->Bof() && !f.ds->Eof());
    f.ds->Last();
    // Next past the last row sets Eof but keeps RecNo at 4; Prior before the first row sets Bof
    // and keeps RecNo at 1.
    f.ds->Next();
    QVERIFY(f.ds->Eof());
    QCOMPARE(f.ds->RecNo(), 4);
    f.ds->First();
    f.ds->Prior();
    QVERIFY(f.ds->Bof());
    QCOMPARE(f.ds->RecNo(), 1);
}

void TestDataSet::writeOutsideEditFails()
{
    TFixture f;
    f.Fill();
    // In Browse state a field write raises EDatabaseError, and an unknown field name raises as
    // well instead of giving a null field.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.ds->FieldByName(QStringLiteral("Qty"))->SetAsInteger(1));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.ds->FieldByName(QStringLiteral("NoSuchField")));
    // Once the dataset is closed, Edit raises too.
    f.table.DataSet()->Close();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.ds->Edit());
}

void TestDataSet::conversions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("display"); // empty with error set: the conversion fails
    QTest::addColumn<QString>("error");
    QTest::newRow("integer from text") << "Qty" << QVariant(QStringLiteral(" 12 ")) << "12" << QString();
    QTest::newRow("integer from bad text")
        << "Qty" << QVariant(QStringLiteral("abc")) << QString() << QStringLiteral("\"abc\" 不是有效的整数.");
    QTest::newRow("money display") << "Price" << QVariant(1234567.5) << "1,234,567.50" << QString();
    QTest::newRow("money zero") << "Price" << QVariant(0.0) << "0.00" << QString();
    QTest::newRow("money negative") << "Price" << QVariant(-1234.5) << "-1,234.50" << QString();
    // money shows its decimal value rounded half to even, whatever binary double stores it
    QTest::newRow("money half a cent to even") << "Price" << QVariant(2.675) << "2.68" << QString();
    QTest::newRow("money beyond the money count shown as it is")
        << "Price" << QVariant(1e15) << "1,000,000,000,000,000.00" << QString();
    QTest::newRow("money from infinity") << "Price" << QVariant(QStringLiteral("inf")) << QString()
                                         << QStringLiteral("\"inf\" 不是有效的数字.");
    QTest::newRow("money from not a number") << "Price" << QVariant(QStringLiteral("nan")) << QString()
                                             << QStringLiteral("\"nan\" 不是有效的数字.");
    QTest::newRow("integer from a double beyond its range")
        << "Qty" << QVariant(1e300) << QString() << QStringLiteral("\"1e+300\" 不是有效的整数.");
    // 2147483648 is one past the largest 32-bit int and is refused, while 2147483647.0 in the next
    // row is accepted, so the bound is the int range itself.
    QTest::newRow("integer from a double just beyond its range")
        << "Qty" << QVariant(2147483648.0) << QString() << QStringLiteral("\"2147483648\" 不是有效的整数.");
    QTest::newRow("integer from the largest whole double")
        << "Qty" << QVariant(2147483647.0) << "2147483647" << QString();
    // A stored time of midnight shows as the date alone; the next row keeps its time because it is
    // not midnight.
    QTest::newRow("date from stored text")
        << "Day" << QVariant(QStringLiteral("2008-01-26 00:00:00")) << "2008-01-26" << QString();
    QTest::newRow("date with time") << "Day" << QVariant(QStringLiteral("2008-01-26 08:30:00"))
                                    << "2008-01-26 08:30:00" << QString();
    // A date typed with a one-digit month and day is accepted and shown zero-padded.
    QTest::newRow("date typed short")
        << "Day" << QVariant(QStringLiteral("2008-1-6")) << "2008-01-06" << QString();
    QTest::newRow("bad date") << "Day" << QVariant(QStringLiteral("2008/01/26")) << QString()
                              << QStringLiteral("\"2008/01/26\" 不是有效的日期.");
    QTest::newRow("null") << "Qty" << QVariant() << "" << QString();
}

void TestDataSet::conversions()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QString, display);
    QFETCH(QString, error);
    TFixture f;
    // Append puts the dataset in Insert state so that SetValue may write; in Browse state the
    // write itself would raise, as writeOutsideEditFails shows.
    f.ds->Append();
    QString raised;
    try {
        // Conversion failures come out as EConvertError, whose message is compared with the error
        // column; any other exception escapes and fails the row.
        f.ds->FieldByName(field)->SetValue(input);
    } catch (const EConvertError &e) {
        raised = e.Message();
    }
    QCOMPARE(raised, error);
    // Display text is checked only when the value was taken.
    if (error.isEmpty())
        QCOMPARE(f.ds->FieldByName(field)->DisplayText(), display);
}

void TestDataSet::textWidths_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message"); // empty: the text fits
    const int text = int(TFieldType::String);
    // Exactly the field size of 50 fits; one more and the message names the label 名称 with both
    // counts.
    QTest::newRow("full width") << text << QString(50, u'名') << QString() << QString();
    QTest::newRow("one character more, the label named")
        << text << QString(51, u'名') << QString() << QStringLiteral("名称最多只能填写50个字符,现有51个.");
    // A non-empty caption replaces the field's display label in the message.
    QTest::newRow("a caption of the caller's") << text << QString(63, u'a') << QStringLiteral("资产名称")
                                               << QStringLiteral("资产名称最多只能填写50个字符,现有63个.");
    // characters are counted as the boxes count them: one beyond the basic plane takes two
    QTest::newRow("characters beyond the basic plane")
        << text << QString(49, u'名') + QStringLiteral("\U00020000") << QString()
        << QStringLiteral("名称最多只能填写50个字符,现有51个.");
    QTest::newRow("memo has no width")
        << int(TFieldType::Memo) << QString(5000, u'注') << QString() << QString();
    QTest::newRow("numbers have no width")
        << int(TFieldType::Float) << QString(60, u'1') << QString() << QString();
}

void TestDataSet::textWidths()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    // The check runs on a standalone field of size 50 labelled 名称, so messages name 名称 unless the
    // row gives a caption.
    TField field(QStringLiteral("Name"), TFieldType(type), 50);
    field.SetDisplayLabel(QStringLiteral("名称"));
    QString raised;
    try {
        CheckTextWidth(field, text, caption);
    } catch (const EConvertError &e) {
        raised = e.Message();
    }
    QCOMPARE(raised, message);
    CheckTextWidth(field, QVariant(), caption); // no value is never too long
}

void TestDataSet::calculatedField()
{
    TFixture f;
    f.Fill();
    f.ds->First();
    // Row Id 1 gives 2 × 4500.5 = 9001, shown with grouping and two decimals.
    QCOMPARE(f.ds->FieldByName(QStringLiteral("Total"))->DisplayText(), QStringLiteral("9,001.00"));
    // RowDisplayText takes a 0-based row, so 3 is Id 4, whose null Qty gives a Total of 0.00.
    QCOMPARE(f.ds->RowDisplayText(3, f.ds->FieldByName(QStringLiteral("Total"))->Index()),
             QStringLiteral("0.00"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             f.ds->FieldByName(QStringLiteral("Total"))->SetAsFloat(1)); // not in edit
}

void TestDataSet::sort_data()
{
    QTest::addColumn<QString>("sortText");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("none") << QString() << QList<int>{1, 2, 3, 4};
    // Quantities 2, 1, 0 and null give 1, 3, 2, 4: in descending order a null comes after every
    // number.
    QTest::newRow("number descending, nulls last") << QStringLiteral("Qty DESC") << QList<int>{1, 3, 2, 4};
    // 打印机 sorts before 电脑, which sorts before 空调; the two 电脑 rows then go by Price, 6000 (Id 3)
    // before 4500.5 (Id 1).
    QTest::newRow("pinyin then price descending")
        << QStringLiteral("Name ASC,Price DESC") << QList<int>{2, 3, 1, 4};
    // Spaces around the comma are accepted, and a key with no direction is ascending, so the two
    // 电脑 rows come as Id 1 then Id 3.
    QTest::newRow("spaced form") << QStringLiteral("Name DESC , Id") << QList<int>{4, 1, 3, 2};
    QTest::newRow("text descending, ties in load order")
        << QStringLiteral("Name DESC") << QList<int>{4, 1, 3, 2};
    // Id 3 has no Day and comes first, so in ascending order a null is below any date, matching
    // the null Qty placed last when descending.
    QTest::newRow("date") << QStringLiteral("Day") << QList<int>{3, 2, 1, 4};
    QTest::newRow("calculated") << QStringLiteral("Total desc") << QList<int>{1, 3, 2, 4};
}

void TestDataSet::sort()
{
    QFETCH(QString, sortText);
    QFETCH(QList<int>, ids);
    TFixture f;
    f.Fill();
    f.ds->SetSort(sortText);
    QCOMPARE(f.Ids(), ids);
    // Sort() gives back the text exactly as it was set, spacing and case included, so "Total desc"
    // keeps its lower case.
    QCOMPARE(f.ds->Sort(), sortText);
}

// A title sort orders texts as the Chinese collation does, through ranks of distinct texts; texts of ASCII
// letters and digits take a shorter way that must agree with it.
void TestDataSet::textOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("codes with case and digits") << QStringList{
        u"b"_s, u"A1"_s, u"a"_s, u"AB"_s,        u"ab"_s,        u"Ab"_s, u"aB"_s, u"A"_s, u"10"_s,
        u"9"_s, u"a1"_s, u"0"_s, u"ZC0000010"_s, u"zc0000009"_s, u"B"_s,  u""_s,   u"ab"_s};
    QTest::newRow("Chinese with codes and signs") << QStringList{
        u"电脑"_s, u"打印机"_s, u"ZC-01"_s, u"zc-01"_s,    u"0301计算机设备"_s, u"05办公"_s, u"阿"_s,
        u"Ab"_s,   u"a"_s,      u"电脑"_s,  u"办公桌 1"_s, u"办公桌1"_s,        u"𠀋"_s};
}

void TestDataSet::textOrder()
{
    QFETCH(QStringList, texts);
    TQzClientDataSet table;
    // A single text column of width 50 holds every text in both rows.
    table.AddFieldDef(TFieldType::String, u"Text"_s, 50, true);
    table.CreateDataSet();
    TDataSet *ds = table.DataSet();
    for (const QString &text : texts) {
        ds->Append();
        ds->Field(0)->SetAsString(text);
        ds->Post();
    }
    QStringList expected = texts;
    // std::stable_sort keeps equal texts in append order, so the dataset's sort must agree with it
    // wherever CompareText returns 0, duplicates such as "ab" and "电脑" included.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
    ds->SetSort(u"Text"_s);
    QStringList sorted;
    for (ds->First(); !ds->Eof(); ds->Next())
        sorted.append(ds->Field(0)->AsString());
    QCOMPARE(sorted, expected);
}

// Each column keeps its values by type; what comes back is what was stored, of the same type.
void TestDataSet::storedValuesKeepTheirType_data()
{
    QTest::addColumn<TFieldType>("type");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("integer") << TFieldType::Integer << QVariant(-2147483647 - 1);
    // 2^40 does not fit a 32-bit Integer field, yet the row expects it back as the same qlonglong
    // value and type.
    QTest::newRow("a wider integer than the field's") << TFieldType::Integer << QVariant(qlonglong(1) << 40);
    QTest::newRow("boolean") << TFieldType::Boolean << QVariant(true);
    // 0.1 + 0.2 is not exactly 0.3 as a double; the stored amount must come back as that same
    // double, not as a rounded money value.
    QTest::newRow("amount") << TFieldType::Currency << QVariant(0.1 + 0.2);
    QTest::newRow("date and time before 1970")
        << TFieldType::DateTime << QVariant(CalendarDateTime(QDate(1900, 3, 1), QTime(23, 59, 59, 999)));
    QTest::newRow("local time") << TFieldType::DateTime
                                << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
    QTest::newRow("empty text") << TFieldType::String << QVariant(u""_s);
    QTest::newRow("text beyond the basic plane") << TFieldType::Memo << QVariant(u"𠀋 办公楼"_s);
    QTest::newRow("bytes") << TFieldType::Blob << QVariant(QByteArray("\0\1", 2));
    QTest::newRow("null") << TFieldType::String << QVariant();
}

void TestDataSet::storedValuesKeepTheirType()
{
    QFETCH(TFieldType, type);
    QFETCH(QVariant, value);
    // A bare TDataSet: rows are loaded through BeginLoad and EndLoad rather than Append and Post,
    // and then edited through the buffer.
    TDataSet ds;
    ds.AddField(u"Value"_s, type);
    ds.BeginLoad();
    ds.AppendLoadedRow(); // a null row first
    // AppendLoadedRow returns the 0-based index of the new row, here 1, which RowValue uses
    // directly and SetRecNo(2) reaches as a 1-based number.
    const int row = ds.AppendLoadedRow();
    ds.LoadedColumn(0).SetValue(row, value);
    ds.EndLoad();
    const QVariant stored = ds.RowValue(1, 0);
    // Validity, type id and value are compared separately, so a null coming back, or a value of
    // another type that compares equal, is still caught.
    QCOMPARE(stored.isValid(), value.isValid());
    QCOMPARE(stored.typeId(), value.typeId());
    QCOMPARE(stored, value);
    // QDateTime equality compares instants, so the time spec is compared on its own; a local time
    // coming back in another spec would otherwise pass.
    if (value.typeId() == QMetaType::QDateTime)
        QCOMPARE(stored.toDateTime().timeSpec(), value.toDateTime().timeSpec());

    // edited through the buffer and posted, the value is kept the same way
    ds.SetRecNo(2);
    ds.Edit();
    // Writes into the edit buffer by column index rather than through a TField.
    ds.SetCurrentValue(0, value);
    ds.Post();
    ds.First();
    QCOMPARE(ds.RowValue(1, 0), value);
    QCOMPARE(ds.RowValue(1, 0).typeId(), value.typeId());
}

void TestDataSet::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("ids");
    // Id 4's null Qty does not satisfy <> 0, so only Ids 1 and 3 pass.
    QTest::newRow("not zero") << QStringLiteral("Qty <> 0") << QList<int>{1, 3};
    QTest::newRow("text") << QStringLiteral("Name = '电脑'") << QList<int>{1, 3};
    // and binds tighter than or: Name 电脑 with Qty > 1 picks Id 1, and Id = 4 adds Id 4; were or to
    // bind first, only Id 1 would match.
    QTest::newRow("and or") << QStringLiteral("Name='电脑' and Qty>1 or Id = 4") << QList<int>{1, 4};
    QTest::newRow("parentheses and not") << QStringLiteral("not (Id <= 2)") << QList<int>{3, 4};
    QTest::newRow("is null") << QStringLiteral("Day is null") << QList<int>{3};
    // Two quotes inside a literal stand for one, so the text a'b is sought and no row has it.
    QTest::newRow("quote in text") << QStringLiteral("Name = 'a''b'") << QList<int>{};
}

void TestDataSet::filter()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, ids);
    TFixture f;
    f.Fill();
    f.ds->SetFilterText(filter);
    f.ds->SetFiltered(true);
    QCOMPARE(f.Ids(), ids);
    // Turning the filter off shows all four rows again while the filter text stays set.
    f.ds->SetFiltered(false);
    QCOMPARE(f.ds->RecordCount(), 4);
}

void TestDataSet::lookupField()
{
    TQzClientDataSet methods;
    methods.AddField(TFieldType::Integer, QStringLiteral("Id"));
    methods.AddField(TFieldType::String, QStringLiteral("Name"));
    methods.CreateDataSet();
    for (const auto &[id, name] :
         {std::pair{1, QStringLiteral("平均年限法")}, std::pair{2, QStringLiteral("年数总和法")}}) {
        methods.DataSet()->Append();
        methods.DataSet()->FieldByName(QStringLiteral("Id"))->SetAsInteger(id);
        methods.DataSet()->FieldByName(QStringLiteral("Name"))->SetAsString(name);
        methods.DataSet()->Post();
    }

    TQzClientDataSet assets;
    assets.AddField(TFieldType::Integer, QStringLiteral("MethodId"));
    TField *methodName =
        assets.DataSet()->AddField(QStringLiteral("MethodName"), TFieldType::String, 20, TFieldKind::Lookup);
    methodName->SetLookup(methods.DataSet(), QStringLiteral("MethodId"), QStringLiteral("Id"),
                          QStringLiteral("Name"));
    assets.CreateDataSet();
    TDataSet *ds = assets.DataSet();
    // One key that matches, one with no row in methods, and a null key; both misses display as
    // empty text.
    for (const QVariant &id : {QVariant(2), QVariant(7), QVariant()}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("MethodId"))->SetValue(id);
        ds->Post();
    }
    QCOMPARE(ds->RowDisplayText(0, methodName->Index()), QStringLiteral("年数总和法"));
    QCOMPARE(ds->RowDisplayText(1, methodName->Index()), QString());
    QCOMPARE(ds->RowDisplayText(2, methodName->Index()), QString());

    // the lookup follows a change of the looked-up table
    methods.DataSet()->First();
    methods.DataSet()->Next();
    methods.DataSet()->Edit();
    methods.DataSet()->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("年数总和"));
    methods.DataSet()->Post();
    ds->First();
    QCOMPARE(methodName->AsString(), QStringLiteral("年数总和"));
    // Sorting by the lookup field must keep its value: with one non-empty name and two empty ones,
    // that row leads in descending order.
    ds->SetSort(QStringLiteral("MethodName DESC"));
    QCOMPARE(methodName->AsString(), QStringLiteral("年数总和"));
}

void TestDataSet::locate()
{
    TFixture f;
    f.Fill();
    // Field names are joined by semicolons and the values follow in the same order; 电脑 alone
    // matches Ids 1 and 3, and Qty 1 narrows it to Id 3 at RecNo 3.
    QVERIFY(f.ds->Locate(QStringLiteral("Name;Qty"), {QStringLiteral("电脑"), 1}));
    QCOMPARE(f.ds->RecNo(), 3);
    // The string "2" matches the integer Id 2, so values are compared after conversion.
    QVERIFY(f.ds->Locate(QStringLiteral("Id"), {QStringLiteral("2")}));
    QCOMPARE(f.ds->RecNo(), 2);
    QVERIFY(!f.ds->Locate(QStringLiteral("Id"), {42}));
    QCOMPARE(f.ds->RecNo(), 2); // a failed locate keeps the cursor
    // PartialKey matches a prefix: 打 finds 打印机.
    QVERIFY(f.ds->Locate(QStringLiteral("Name"), {QStringLiteral("打")}, TLocateOption::PartialKey));
    // A null value finds the row whose Qty is null, Id 4 at RecNo 4.
    QVERIFY(f.ds->Locate(QStringLiteral("Qty"), {QVariant()}));
    QCOMPARE(f.ds->RecNo(), 4);
}

void TestDataSet::notifications()
{
    TFixture f;
    f.Fill();
    QSignalSpy reset(f.ds, &TDataSet::DataReset);
    QSignalSpy changed(f.ds, &TDataSet::RowChanged);
    QSignalSpy removed(f.ds, &TDataSet::RowRemoved);
    f.ds->SetRecNo(2);
    f.ds->Edit();
    f.ds->FieldByName(QStringLiteral("Qty"))->SetAsInteger(5);
    f.ds->Post();
    QVERIFY(!changed.isEmpty());
    // RowChanged carries the 0-based row, so the edit at RecNo 2 reports 1.
    QCOMPARE(changed.last().at(0).toInt(), 1);
    f.ds->Delete();
    QCOMPARE(removed.count(), 1);

    // while controls are disabled nothing is signalled; enabling resets the views once
    reset.clear();
    changed.clear();
    // Disabling is counted: two disables need two enables, and only the last enable signals.
    f.ds->DisableControls();
    f.ds->DisableControls();
    f.ds->SetSort(QStringLiteral("Name"));
    f.ds->First();
    f.ds->Edit();
    f.ds->FieldByName(QStringLiteral("Qty"))->SetAsInteger(8);
    f.ds->Post();
    f.ds->EnableControls();
    QVERIFY(reset.isEmpty() && changed.isEmpty());
    f.ds->EnableControls();
    // The sort, the move and the post made while disabled come out as a single DataReset, with no
    // RowChanged.
    QCOMPARE(reset.count(), 1);
    QVERIFY(changed.isEmpty());
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no GUI is needed; the moc include
// is required because TestDataSet declares Q_OBJECT in this source file.
QTEST_GUILESS_MAIN(TestDataSet)
#include "test_dataset.moc"
