// The numbered settings store: reads through the scratch record set, insert-then-update, defaults,
// booleans and texts kept apart in the untyped [Value] column.
#include "app/app_init.h"
#include "data/database.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "settings/key_value.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTest>

namespace {

// Rows of keyvalue with this key, read past the accessor.
int RowsOf(int key)
{
    TRecordSet rs;
    // Returns what Query gives for the key; the tests compare it with 0 and 1 as the number of
    // matching rows.
    return rs.Query(QStringLiteral("select KeyId from keyvalue where KeyId=:KeyId"),
                    {DBParam(QStringLiteral("KeyId"), key)});
}

int AllRows()
{
    TRecordSet rs;
    rs.Query(QStringLiteral("select count(*) from keyvalue"));
    // count(*) comes back as the first field of the result.
    return rs.DataSet()->Field(0)->AsInteger();
}

} // namespace

class TestKeyValue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedFlagsReachTheProgram_data();
    void storedFlagsReachTheProgram();
    void creatingRunsNoQuery();
    void missingRowReadsNull();
    void getTextDefaultVsStoredEmpty();
    void getTextOfNullValue();
    void setValueInsertsThenUpdates();
    void booleanRoundTrip_data();
    void booleanRoundTrip();
    void suppliedFlagsAreBooleans();
    void textStaysText_data();
    void textStaysText();
    void statementErrorReachesCaller();
    void updateThatFindsNoRowFails();
    void globalAccessorWritesTheSession();
};

void TestKeyValue::storedFlagsReachTheProgram_data()
{
    // A row holding 1 under key 0 turns on FeedbackWanted, and one under key 1 turns on
    // DailyTipWanted. Keys 2 and 3 affect neither.
    QTest::addColumn<int>("keyId"); // the row a stored database holds the switched-on flag in
    QTest::addColumn<bool>("feedback");
    QTest::addColumn<bool>("tip");
    QTest::newRow("row 0: the feedback form on exit") << 0 << true << false;
    QTest::newRow("row 1: the daily tip after login") << 1 << false << true;
    QTest::newRow("row 2: neither") << 2 << false << false;
    QTest::newRow("row 3: neither") << 3 << false << false;
}

void TestKeyValue::storedFlagsReachTheProgram()
{
    QFETCH(int, keyId);
    QFETCH(bool, feedback);
    QFETCH(bool, tip);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(!FeedbackWanted());
    QVERIFY(!DailyTipWanted());
    // The delete comes first so the insert cannot collide with a row the fixture already holds
    // under that key.
    QVERIFY(fixture.Exec(QStringLiteral("delete from keyvalue where KeyId=%1").arg(keyId)));
    QVERIFY(fixture.Exec(QStringLiteral("insert into keyvalue(KeyId, [Value]) values (%1, 1)").arg(keyId)));
    QCOMPARE(FeedbackWanted(), feedback);
    QCOMPARE(DailyTipWanted(), tip);
}

void TestKeyValue::creatingRunsNoQuery()
{
    TScriptedScope scripted;
    // No database is connected: creating must not touch it.
    GlobalRecordSet().DataSet()->Close();
    const QString before = GlobalRecordSet().SqlText();
    [[maybe_unused]] TKeyValue settings;
    GlobalKeyValue();
    QCOMPARE(GlobalRecordSet().SqlText(), before);
    QVERIFY(scripted->Messages.isEmpty());
}

void TestKeyValue::missingRowReadsNull()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    QVERIFY(!settings.GetValue(SettingKey::Str1Label).isValid());
    QVERIFY(!settings.GetValue(99).isValid());
    // Reads go through the shared record set with a bound KeyId parameter.
    QCOMPARE(GlobalRecordSet().SqlText(), QStringLiteral("select [Value] from keyvalue where KeyId=:KeyId"));
    // For a missing row, GetBool returns whatever default it is given.
    QCOMPARE(settings.GetBool(SettingKey::ExportSelectedFields, true), true);
    QCOMPARE(settings.GetBool(SettingKey::ExportSelectedFields, false), false);
}

void TestKeyValue::getTextDefaultVsStoredEmpty()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    QCOMPARE(settings.GetText(SettingKey::Str1Label, QStringLiteral("字符型1")), QStringLiteral("字符型1"));
    // The default applies only when there is no row. A stored empty text comes back empty.
    settings.SetValue(SettingKey::Str1Label, QStringLiteral(""));
    const QString text = settings.GetText(SettingKey::Str1Label, QStringLiteral("字符型1"));
    QVERIFY(text.isEmpty());
    // a null text passed in is stored as an empty text too
    settings.SetValue(SettingKey::Str2Label, QString());
    QVERIFY(settings.GetText(SettingKey::Str2Label, QStringLiteral("字符型2")).isEmpty());
    // With no row and no default given, GetText returns an empty text.
    QCOMPARE(settings.GetText(SettingKey::ExportSelectedFields), QString());
}

void TestKeyValue::getTextOfNullValue()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // A null in [Value] reads as an invalid value, the same as a missing row, so GetText falls
    // back to its default.
    QVERIFY(fixture.Exec(QStringLiteral("insert into keyvalue(KeyId, [Value]) values (5, null)")));
    TKeyValue settings;
    QVERIFY(!settings.GetValue(5).isValid());
    QCOMPARE(settings.GetText(5, QStringLiteral("字符型2")), QStringLiteral("字符型2"));
}

void TestKeyValue::setValueInsertsThenUpdates()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    const int before = AllRows();
    // The first SetValue inserts: the key's row appears and the table grows by one. The second
    // finds the row, updates it and leaves the count as it was.
    QCOMPARE(RowsOf(SettingKey::ExportSelectedFields), 0);
    settings.SetValue(SettingKey::ExportSelectedFields, QStringLiteral("Code,Name"));
    QCOMPARE(RowsOf(SettingKey::ExportSelectedFields), 1);
    QCOMPARE(AllRows(), before + 1);
    QCOMPARE(settings.GetText(SettingKey::ExportSelectedFields), QStringLiteral("Code,Name"));
    settings.SetValue(SettingKey::ExportSelectedFields, QStringLiteral("Code,Kind,Name"));
    QCOMPARE(RowsOf(SettingKey::ExportSelectedFields), 1);
    QCOMPARE(AllRows(), before + 1);
    QCOMPARE(settings.GetText(SettingKey::ExportSelectedFields), QStringLiteral("Code,Kind,Name"));
}

void TestKeyValue::booleanRoundTrip_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("value");
    QTest::newRow("feedback on (existing row)") << int(SettingKey::FeedbackPrompt) << true;
    QTest::newRow("feedback off (existing row)") << int(SettingKey::FeedbackPrompt) << false;
    QTest::newRow("tip on (existing row)") << int(SettingKey::DailyTipPrompt) << true;
    // Keys 20 and 21 have no row, so the first SetValue inserts and the second updates.
    QTest::newRow("new row true") << 20 << true;
    QTest::newRow("new row false") << 21 << false;
}

void TestKeyValue::booleanRoundTrip()
{
    QFETCH(int, key);
    QFETCH(bool, value);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    // The opposite value is written first, so the value checked is always the result of an update.
    settings.SetValue(key, !value);
    settings.SetValue(key, value);
    const QVariant stored = settings.GetValue(key);
    QVERIFY(stored.isValid());
    QCOMPARE(stored.toBool(), value);
    QCOMPARE(settings.GetBool(key, !value), value);
    QCOMPARE(RowsOf(key), 1);
}

void TestKeyValue::suppliedFlagsAreBooleans()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    // The fixture holds a row for this flag, so it is valid and reads false.
    QVERIFY(settings.GetValue(SettingKey::FeedbackPrompt).isValid());
    QCOMPARE(settings.GetValue(SettingKey::FeedbackPrompt).toBool(), false);
    QCOMPARE(settings.GetBool(SettingKey::DailyTipPrompt, true), false);
}

void TestKeyValue::textStaysText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("label") << QStringLiteral("保修期");
    QTest::newRow("digits with leading zero") << QStringLiteral("007");
    QTest::newRow("one") << QStringLiteral("1");
    QTest::newRow("decimal") << QStringLiteral("1.50");
    QTest::newRow("word true") << QStringLiteral("true");
    QTest::newRow("blanks") << QStringLiteral("  a b  ");
    QTest::newRow("quote") << QStringLiteral("O'Brien");
}

void TestKeyValue::textStaysText()
{
    QFETCH(QString, text);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    settings.SetValue(SettingKey::Str3Label, text);
    const QVariant value = settings.GetValue(SettingKey::Str3Label);
    // Checking the type catches a text such as "007" or "1.50" coming back as a number, which the
    // untyped column would allow.
    QCOMPARE(value.typeId(), int(QMetaType::QString));
    QCOMPARE(value.toString(), text);
    QCOMPARE(settings.GetText(SettingKey::Str3Label, QStringLiteral("字符型3")), text);
}

void TestKeyValue::statementErrorReachesCaller()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(QStringLiteral(
        "create trigger refuse before insert on keyvalue begin select raise(abort, 'refused'); end")));
    TKeyValue settings;
    try {
        settings.SetValue(SettingKey::Date1Label, QStringLiteral("购置日期"));
        QFAIL("SetValue should have raised");
    } catch (const EDatabaseError &error) {
        // The message carries SQLite's own text and ends with CRLF followed by the failing
        // statement.
        QVERIFY2(error.Message().contains(QStringLiteral("refused")), qPrintable(error.Message()));
        QVERIFY2(error.Message().endsWith(
                     QStringLiteral("\r\ninsert into keyvalue(KeyId, [Value]) values (:KeyId, :Value)")),
                 qPrintable(error.Message()));
    }
    QCOMPARE(RowsOf(SettingKey::Date1Label), 0);
    // the update of an existing row still works
    settings.SetValue(SettingKey::FeedbackPrompt, true);
    QVERIFY(settings.GetBool(SettingKey::FeedbackPrompt));
}

void TestKeyValue::updateThatFindsNoRowFails()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TKeyValue settings;
    settings.SetValue(SettingKey::Str1Label, QStringLiteral("资产条码"));
    // the update finds no row, as when another session deleted it after the check for it
    QVERIFY(fixture.Exec(
        QStringLiteral("create trigger vanish before update on keyvalue begin select raise(ignore); end")));
    try {
        settings.SetValue(SettingKey::Str1Label, QStringLiteral("条码"));
        QFAIL("an update that changed no row passed for stored");
    } catch (const ERowGone &error) {
        // An update that changes no row raises ERowGone naming the key, here key 4.
        QCOMPARE(error.Message(), QStringLiteral("设置项 4 已不存在,可能已被其他用户删除."));
    }
    // The refused update left the earlier value in place.
    QCOMPARE(settings.GetText(SettingKey::Str1Label), QStringLiteral("资产条码"));
}

void TestKeyValue::globalAccessorWritesTheSession()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    GlobalKeyValue().SetValue(SettingKey::Str5Label, QStringLiteral("存放位置"));
    // GlobalKeyValue writes to the fixture's database; Str5Label is stored under KeyId 8.
    QCOMPARE(TTestDatabase::Rows(QStringLiteral("select [Value] from keyvalue where KeyId=8")),
             QStringList{QStringLiteral("存放位置")});
    QCOMPARE(GlobalKeyValue().GetText(SettingKey::Str5Label), QStringLiteral("存放位置"));
}

QTEST_GUILESS_MAIN(TestKeyValue)
#include "test_key_value.moc"
