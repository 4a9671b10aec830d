// The twelve custom field captions: defaults, stored values (an empty one stays empty), access by column
// name and by index, and saving them back under keys 4 … 15.
#include "data/database.h"
#include "scripted_interaction.h"
#include "settings/custom_labels.h"
#include "settings/key_value.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTest>

namespace {

// The twelve default captions in index order; each one matches the column at the same index in
// Columns.
const QStringList Defaults{QStringLiteral("字符型1"), QStringLiteral("字符型2"), QStringLiteral("字符型3"),
                           QStringLiteral("字符型4"), QStringLiteral("字符型5"), QStringLiteral("字符型6"),
                           QStringLiteral("数字型1"), QStringLiteral("数字型2"), QStringLiteral("数字型3"),
                           QStringLiteral("日期型1"), QStringLiteral("日期型2"), QStringLiteral("日期型3")};

// Column names by index. Label index i is stored under settings key 4 + i.
const QStringList Columns{QStringLiteral("Str1"),   QStringLiteral("Str2"),   QStringLiteral("Str3"),
                          QStringLiteral("Str4"),   QStringLiteral("Str5"),   QStringLiteral("Str6"),
                          QStringLiteral("Float1"), QStringLiteral("Float2"), QStringLiteral("Float3"),
                          QStringLiteral("Date1"),  QStringLiteral("Date2"),  QStringLiteral("Date3")};

} // namespace

class TestCustomLabels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void byColumnName();
    void loadWithoutRows();
    void loadStoredValues();
    void storedRowNamesItsField_data();
    void storedRowNamesItsField();
    void saveStoresEveryKey();
    void saveErrorKeepsLabels();
    void processWide();
};

void TestCustomLabels::defaults()
{
    TCustomFieldLabels labels;
    QCOMPARE(labels.Labels(), Defaults);
    for (int i = 0; i < TCustomFieldLabels::Count; ++i) {
        QCOMPARE(TCustomFieldLabels::DefaultLabel(i), Defaults.at(i));
        QCOMPARE(TCustomFieldLabels::FieldName(i), Columns.at(i));
        QCOMPARE(labels.Label(i), Defaults.at(i));
    }
    // An index outside 0 … 11 gives an empty label rather than failing.
    QVERIFY(labels.Label(12).isEmpty());
    QVERIFY(labels.Label(-1).isEmpty());
}

void TestCustomLabels::byColumnName()
{
    TCustomFieldLabels labels;
    QCOMPARE(labels.Label(QStringLiteral("Str1")), QStringLiteral("字符型1"));
    // The column name is matched without regard to case.
    QCOMPARE(labels.Label(QStringLiteral("float2")), QStringLiteral("数字型2"));
    QCOMPARE(labels.Label(QStringLiteral("DATE3")), QStringLiteral("日期型3"));
    // An unknown column gives a null text. A stored empty label is empty but not null, so callers
    // can tell the two apart.
    QVERIFY(labels.Label(QStringLiteral("Name")).isNull());
    QVERIFY(labels.Label(QStringLiteral("Str7")).isNull());
    // IndexOf gives the position in Columns, or -1 for a name that is not one of the twelve.
    QCOMPARE(TCustomFieldLabels::IndexOf(QStringLiteral("Float1")), 6);
    QCOMPARE(TCustomFieldLabels::IndexOf(QStringLiteral("Code")), -1);
    labels.SetLabel(TCustomFieldLabels::IndexOf(QStringLiteral("Date1")), QStringLiteral("保修期"));
    QCOMPARE(labels.Label(QStringLiteral("Date1")), QStringLiteral("保修期"));
    labels.Reset();
    QCOMPARE(labels.Labels(), Defaults);
}

void TestCustomLabels::loadWithoutRows()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TCustomFieldLabels labels;
    labels.SetLabel(0, QStringLiteral("旧的"));
    // With no label rows stored, Load puts every default back and discards the earlier SetLabel.
    labels.Load();
    QCOMPARE(labels.Labels(), Defaults);
}

void TestCustomLabels::loadStoredValues()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    // Keys 4, 12 and 15 map to indexes 0, 8 and 11, that is, key minus 4.
    settings.SetValue(4, QStringLiteral("型号"));
    settings.SetValue(12, QStringLiteral(""));
    settings.SetValue(15, QStringLiteral("保修期"));
    TCustomFieldLabels labels;
    labels.Load(settings);
    QStringList expected = Defaults;
    expected[0] = QStringLiteral("型号");
    // A stored empty text stays empty instead of falling back to the default.
    expected[8] = QString();
    expected[11] = QStringLiteral("保修期");
    QCOMPARE(labels.Labels(), expected);
    QVERIFY(labels.Label(QStringLiteral("Float3")).isEmpty());
    QVERIFY(!labels.Label(QStringLiteral("Float3")).isNull());
    QCOMPARE(labels.Label(QStringLiteral("Str1")), QStringLiteral("型号"));
    QCOMPARE(labels.Label(QStringLiteral("Str2")), QStringLiteral("字符型2"));
}

void TestCustomLabels::storedRowNamesItsField_data()
{
    QTest::addColumn<int>("keyId");     // the settings row as a stored database holds it
    QTest::addColumn<QString>("field"); // the field it names; empty: none
    // Key 3 lies below the label range and key 16 above it, so a row under either leaves every
    // default in place.
    QTest::newRow("row 3 is the export choice") << 3 << QString();
    QTest::newRow("row 4") << 4 << QStringLiteral("Str1");
    QTest::newRow("row 5") << 5 << QStringLiteral("Str2");
    QTest::newRow("row 9") << 9 << QStringLiteral("Str6");
    QTest::newRow("row 10") << 10 << QStringLiteral("Float1");
    QTest::newRow("row 12") << 12 << QStringLiteral("Float3");
    QTest::newRow("row 13") << 13 << QStringLiteral("Date1");
    QTest::newRow("row 15") << 15 << QStringLiteral("Date3");
    QTest::newRow("row 16 is past the labels") << 16 << QString();
}

void TestCustomLabels::storedRowNamesItsField()
{
    QFETCH(int, keyId);
    QFETCH(QString, field);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // The row is written directly in SQL, the way a stored database would already hold it, without
    // going through TKeyValue.
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into keyvalue(KeyId, [Value]) values (%1, '保修期')").arg(keyId)));
    TCustomFieldLabels labels;
    labels.Load();
    QStringList expected = Defaults;
    if (!field.isEmpty())
        expected[Columns.indexOf(field)] = QStringLiteral("保修期");
    QCOMPARE(labels.Labels(), expected);

    // Saving writes the label back into the same row.
    if (!field.isEmpty()) {
        QStringList saved = Defaults;
        saved[Columns.indexOf(field)] = QStringLiteral("质保期");
        // Save then updates that existing row in place, so the query returns exactly one row.
        labels.Save(saved);
        QCOMPARE(
            TTestDatabase::Rows(QStringLiteral("select [Value] from keyvalue where KeyId=%1").arg(keyId)),
            QStringList{QStringLiteral("质保期")});
    }
}

void TestCustomLabels::saveStoresEveryKey()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TCustomFieldLabels labels;
    QStringList wanted;
    for (int i = 0; i < TCustomFieldLabels::Count; ++i)
        wanted.append(QStringLiteral("项%1").arg(i + 1));
    // A null label still gets a row under key 7, holding an empty text.
    wanted[3] = QString(); // an empty label is stored as an empty text
    labels.Save(wanted);
    // Save also replaces the labels held in the object.
    QCOMPARE(labels.Labels(), wanted);
    TKeyValue settings;
    for (int i = 0; i < TCustomFieldLabels::Count; ++i) {
        const QVariant stored = settings.GetValue(4 + i);
        QVERIFY2(stored.isValid(), qPrintable(QString::number(4 + i)));
        QCOMPARE(stored.toString(), wanted.at(i));
    }
    TCustomFieldLabels reloaded;
    reloaded.Load();
    QCOMPARE(reloaded.Labels(), wanted);
    // saving again updates the same rows
    labels.Save(Defaults);
    reloaded.Load();
    QCOMPARE(reloaded.Labels(), Defaults);
}

void TestCustomLabels::saveErrorKeepsLabels()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // The trigger refuses key 10, which is label index 6. Save writes the keys in ascending order,
    // so keys 4 … 9 are stored before it throws.
    QVERIFY(fixture.Exec(QStringLiteral("create trigger refuse before insert on keyvalue when new.KeyId=10 "
                                        "begin select raise(abort, 'refused'); end")));
    TCustomFieldLabels labels;
    QStringList wanted;
    for (int i = 0; i < TCustomFieldLabels::Count; ++i)
        wanted.append(QStringLiteral("项%1").arg(i + 1));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, labels.Save(wanted));
    // The object still holds the defaults, so its labels are replaced only once every key has been
    // stored.
    QCOMPARE(labels.Labels(), Defaults);
    TKeyValue settings;
    // keys 4 … 9 were stored before the error, 10 … 15 not
    for (int key = 4; key <= 9; ++key)
        QCOMPARE(settings.GetText(key), wanted.at(key - 4));
    for (int key = 10; key <= 15; ++key)
        QVERIFY(!settings.GetValue(key).isValid());
}

void TestCustomLabels::processWide()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // CustomFieldLabels() is shared by the whole process and holds the defaults until something
    // loads it.
    QCOMPARE(CustomFieldLabels().Labels(), Defaults);
    TKeyValue().SetValue(SettingKey::Str2Label, QStringLiteral("品牌"));
    // The process-wide object changes only when LoadCustomFieldLabels reads the database again.
    LoadCustomFieldLabels();
    QCOMPARE(CustomFieldLabels().Label(QStringLiteral("Str2")), QStringLiteral("品牌"));
    QCOMPARE(CustomFieldLabels().Label(0), QStringLiteral("字符型1"));
    // Resetting keeps the shared labels from carrying over into later tests.
    CustomFieldLabels().Reset();
}

QTEST_GUILESS_MAIN(TestCustomLabels)
#include "test_custom_labels.moc"
