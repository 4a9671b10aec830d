// The add, copy-add, modify and delete actions of the asset manager, driven through an editor without a
// window: the add loop and its "确定后" choices, the copy between editor and row, saving in place, the delete
// confirmation, failing saves that bring the editor back with the input, and the rights and the empty list
// that end an action before it starts.
#include "assets/asset_set.h"
#include "fake_asset_editor.h"
#include "scripted_interaction.h"
#include "support/action.h"
#include "test_database.h"
#include "users/operator.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The editor's columns of table assets, for comparing stored rows.
const QString EditorColumns =
    u"Code, Kind, Name, PartNo, GBCode, Config, Factory, BuildDate, Qty, Price, Unit, AddKind, UseDept, "
    "UseState, LayPlace, Depositary, AccountDate, OriginValue, EndValue, EndValueRate, UseYears, MethodId, "
    "AssetNote, Str1, Str2, Str3, Str4, Str5, Str6, Float1, Float2, Float3, Date1, Date2, Date3"_s;

// Returns one string per row with the editor's columns joined by spaces, as the comparisons below
// read it. Two assets therefore compare equal only when every editor column matches, and an Id
// that is gone gives an empty list.
QStringList StoredRow(int id)
{
    return TTestDatabase::Rows(u"select %1 from assets where Id=%2"_s.arg(EditorColumns).arg(id));
}

// Ordered by Id, so the comparisons with literal lists do not depend on the order the rows were
// written in.
QStringList Ids()
{
    return TTestDatabase::Rows(u"select Id from assets order by Id"_s);
}

// An answer that types into the boxes, chooses what follows OK and presses OK.
std::function<bool(TFakeAssetEditor &)> TypeAndOk(const QHash<QString, QString> &boxes,
                                                  int afterOk = AfterOkClose)
{
    // The hash and the choice are captured by value, so the answer still holds them when the
    // editor calls it later, after the caller's temporary is gone.
    return [boxes, afterOk](TFakeAssetEditor &editor) {
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            editor.SetBoxText(it.key(), it.value());
        // The choice is set on every call, so an answer made with the default puts a previous
        // AfterOkNew back to AfterOkClose.
        editor.Choice = afterOk;
        return true;
    };
}

// Returning false stands for closing the editor without OK. In the add loop this is what ends the
// loop, and no save follows it.
std::function<bool(TFakeAssetEditor &)> Cancel()
{
    return [](TFakeAssetEditor &) { return false; };
}

// The data-driven tests pass these as an int column and cast them back with TAction(action).
enum TAction
{
    actAdd,
    actCopyAdd,
    actModify,
    actDelete
};

// The switch covers all four values. A cast int outside them matches no case, so no click is made.
void Run(TAssetManager &manager, TAction action)
{
    RunAction([&] {
        switch (action) {
        case actAdd:
            manager.AddClick();
            break;
        case actCopyAdd:
            manager.CopyAddClick();
            break;
        case actModify:
            manager.ModifyClick();
            break;
        case actDelete:
            manager.DeleteClick();
            break;
        }
    });
}

} // namespace

class TestAssetActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addLoopNewThreeTimes();
    void addLoopCopyKeepsAllButCode();
    void copyAddCopiesTheCode();
    void modifyUpdatesInPlace();
    void modifyShowsTheRowAsItIs();
    void deleteAsksFirst();
    void modifyOfADeletedAssetEndsTheEdit();
    void failingSaveBringsTheEditorBack_data();
    void failingSaveBringsTheEditorBack();
    void wrongValueBringsTheEditorBack_data();
    void wrongValueBringsTheEditorBack();
    void missingRightEndsTheAction_data();
    void missingRightEndsTheAction();
    void emptyListEndsTheAction_data();
    void emptyListEndsTheAction();

private:
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TScriptedScope> m_scripted;
    std::unique_ptr<TAssetManager> m_manager;
    TAssetEditorLog m_log;

    // Two assets in the table and the list (Ids 3 and 5), the second of them current.
    void TwoAssets();
};

// Each test gets a fresh database. Because the time is fixed at 2008-01-26 09:00, a fresh add
// editor shows 2008-01-26 as its date. With the superuser logged in, the add, modify and delete
// tests go ahead without any rights set.
void TestAssetActions::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    m_scripted = std::make_unique<TScriptedScope>();
    (*m_scripted)->FixedNow = QDateTime(QDate(2008, 1, 26), QTime(9, 0));
    CurrentOperator().Clear();
    CurrentOperator().LoginId = TOperator::SuperUser;
    m_log = TAssetEditorLog();
    m_manager = std::make_unique<TAssetManager>();
    // Every editor the manager creates writes into the one fixture log. This lets a test count
    // creations and releases and read each showing after the editor itself is gone.
    m_manager->SetEditorFactory([this] { return std::make_unique<TFakeAssetEditor>(&m_log); });
}

// Tears down in the reverse order of init, so the manager goes before the operator and the
// database it was opened on.
void TestAssetActions::cleanup()
{
    m_manager.reset();
    CurrentOperator().Clear();
    m_scripted.reset();
    m_db.reset();
}

// Id 3 fills every editor column. Id 5 fills only Code, Kind, Name and PartNo, with NULL
// elsewhere. The gap between the Ids shows that new rows take the Id after the highest one, 6,
// rather than the first free number.
void TestAssetActions::TwoAssets()
{
    QVERIFY(m_db->Exec(
        u"insert into assets(Id, Code, Kind, Name, PartNo, GBCode, Config, Factory, BuildDate, Qty, "
        "Price, Unit, AddKind, UseDept, UseState, LayPlace, Depositary, AccountDate, OriginValue, "
        "EndValue, EndValueRate, UseYears, MethodId, AssetNote, Reduced, Str1, Float1, Date1) values "
        "(3, 'A-01', '01办公设备', '办公桌', '1.6m', 'GB1', '实木', '木器厂', '2003年', 2, 800, '张', "
        "'购入', '财务部', '在用', '二楼', '张三', '2004-01-15 00:00:00', 1600, 64, 4, 10, 1, "
        "'无', 0, '条码9', 2.5, '2005-06-30 00:00:00'), "
        "(5, 'B-07', '03电子设备', '电脑', 'T60', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL)"_s));
    m_manager->OpenList(-1);
    QCOMPARE(m_manager->DataSet()->RecordCount(), 2);
    // Makes Id 5 current; tests that need Id 3 call First afterwards.
    m_manager->DataSet()->Last();
}

// There are four answers: New, then a second OK that leaves the choice as it was (still New), then
// New again, then Cancel. That gives three saves and four showings of the same editor.
void TestAssetActions::addLoopNewThreeTimes()
{
    TwoAssets();
    m_log.Answers << TypeAndOk({{u"AssetName"_s, u"椅子"_s}, {u"Qty"_s, u"1"_s}}, AfterOkNew) <<
        [](TFakeAssetEditor &editor) { // the choice stays as it was
            editor.SetBoxText(u"AssetName"_s, u"柜子"_s);
            return true;
        } << TypeAndOk({{u"AssetName"_s, u"书架"_s}}, AfterOkNew)
                  << Cancel();
    Run(*m_manager, actAdd);

    QCOMPARE(m_log.Title, u"资产增加"_s);
    QVERIFY(m_log.AfterOkVisible);
    QCOMPARE(m_log.MethodItems, (QStringList{u"不计提折旧"_s, u"平均年限法"_s, u"年数总和法"_s,
                                             u"双倍余额递减法"_s, u"工作量法"_s}));
    QCOMPARE(m_log.Shown.size(), 4);
    // The first showing offers Close. Each later showing carries the choice made at the OK before
    // it, so the untouched second answer still yields New.
    QCOMPARE(m_log.AfterOkShown, (QList<int>{AfterOkClose, AfterOkNew, AfterOkNew, AfterOkNew}));
    // every showing after a save starts afresh: empty boxes, today's date, the first method
    for (const QHash<QString, QString> &shown : std::as_const(m_log.Shown)) {
        QCOMPARE(shown.value(u"AssetName"_s), QString());
        QCOMPARE(shown.value(u"Qty"_s), QString());
        QCOMPARE(shown.value(u"AccountDate"_s), u"2008-01-26"_s);
        QCOMPARE(shown.value(u"MethodId"_s), u"0"_s);
    }
    // one editor for the whole loop, released at its end
    QCOMPARE(m_log.Created, 1);
    QCOMPARE(m_log.Released, 1);

    // appended at the end of the list in the order added, with the next Ids, the last one current
    TDataSet *ds = m_manager->DataSet();
    QCOMPARE(ds->RecordCount(), 5);
    // RecNo counts from 1, so 5 is the last of the five rows, the asset added last.
    QCOMPARE(ds->RecNo(), 5);
    QCOMPARE(ds->State(), TDataSetState::Browse);
    QStringList listed;
    for (int row = 0; row < ds->RecordCount(); ++row)
        listed.append(ds->RowValue(row, m_manager->IdFld()->Index()).toString() + u' ' +
                      ds->RowValue(row, m_manager->NameFld()->Index()).toString());
    // The new Ids 6, 7 and 8 follow the highest existing Id, 5, in the order the names were typed.
    QCOMPARE(listed, (QStringList{u"3 办公桌"_s, u"5 电脑"_s, u"6 椅子"_s, u"7 柜子"_s, u"8 书架"_s}));
    QCOMPARE(Ids(), (QStringList{u"3"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s}));
    // Code was never typed, so it is stored empty and leaves the trailing space. The date comes
    // from the fixed now, and MethodId 0 is the first item, 不计提折旧.
    QCOMPARE(TTestDatabase::Rows(u"select Name, Qty, AccountDate, MethodId, Code from assets where Id=6"_s),
             QStringList{u"椅子 1 2008-01-26 0 "_s});
}

void TestAssetActions::addLoopCopyKeepsAllButCode()
{
    TwoAssets();
    const QHash<QString, QString> typed{
        {u"Code"_s, u"C-100"_s},     {u"ClassId"_s, u"03电子设备"_s}, {u"AssetName"_s, u"显示器"_s},
        {u"Qty"_s, u"2"_s},          {u"Price"_s, u"1500.50"_s},      {u"OriginValue"_s, u"3001.00"_s},
        {u"EndValueRate"_s, u"5"_s}, {u"UseYears"_s, u"5"_s},         {u"Str3"_s, u"批次7"_s},
        {u"Float2"_s, u"0.5"_s},     {u"Date3"_s, u"2008-2-1"_s},     {u"AccountDate"_s, u"2008-1-2"_s}};
    // Types the values, picks method index 2 (年数总和法) and asks for a copy of everything but the
    // code at the next showing.
    m_log.Answers << [typed](TFakeAssetEditor &editor) {
        for (auto it = typed.begin(); it != typed.end(); ++it)
            editor.SetBoxText(it.key(), it.value());
        editor.SetMethodIndex(2);
        editor.Choice = AfterOkCopy;
        return true;
    } << TypeAndOk({{u"Code"_s, u"C-101"_s}}, AfterOkClose);
    Run(*m_manager, actAdd);

    QCOMPARE(m_log.Shown.size(), 2);
    // The expected second showing is the first showing overlaid with what was typed and the chosen
    // method. Only Code is emptied.
    QHash<QString, QString> expected = m_log.Shown.at(0);
    for (auto it = typed.begin(); it != typed.end(); ++it)
        expected.insert(it.key(), it.value());
    expected.insert(u"MethodId"_s, u"2"_s);
    expected.insert(u"Code"_s, QString());
    QCOMPARE(m_log.Shown.at(1), expected);
    QCOMPARE(m_log.AfterOkShown.at(1), int(AfterOkCopy));

    // the two saved assets differ in their code only; closing after the second ends the loop
    QCOMPARE(Ids(), (QStringList{u"3"_s, u"5"_s, u"6"_s, u"7"_s}));
    QStringList first = StoredRow(6), second = StoredRow(7);
    // The stored string starts with Code, Kind and Name, in the order of EditorColumns.
    QVERIFY2(first.at(0).startsWith(u"C-100 03电子设备 显示器 "_s), qPrintable(first.at(0)));
    QVERIFY2(second.at(0).startsWith(u"C-101 03电子设备 显示器 "_s), qPrintable(second.at(0)));
    // "C-100" and "C-101" are both five characters, so dropping them leaves the rest of the two
    // rows. Those remainders must match exactly.
    QCOMPARE(first.at(0).mid(5), second.at(0).mid(5));
    // The typed "1500.50" is stored as 1500.5 and "2008-2-1" as 2008-02-01. Str1 and Float1 were
    // never typed, so they stay NULL.
    QCOMPARE(TTestDatabase::Rows(
                 u"select Qty, Price, OriginValue, EndValueRate, UseYears, MethodId, Str3, Float2, "
                 "Date3, AccountDate, Str1 is null, Float1 is null from assets where Id=7"_s),
             QStringList{u"2 1500.5 3001 5 5 2 批次7 0.5 2008-02-01 2008-01-02 1 1"_s});
    QCOMPARE(m_log.Released, 1);
}

void TestAssetActions::copyAddCopiesTheCode()
{
    TwoAssets();
    // Copy-add takes its values from the current row, here Id 3.
    m_manager->DataSet()->First(); // 办公桌, every column filled
    m_log.Answers << TypeAndOk({});
    Run(*m_manager, actCopyAdd);

    QCOMPARE(m_log.Title, u"复制增加"_s);
    // Copy-add offers no after-OK choice. Unlike the loop's copy choice, it copies the code as
    // well.
    QVERIFY(!m_log.AfterOkVisible);
    QCOMPARE(m_log.Shown.size(), 1);
    const QHash<QString, QString> &shown = m_log.Shown.at(0);
    QCOMPARE(shown.value(u"Code"_s), u"A-01"_s);
    QCOMPARE(shown.value(u"ClassId"_s), u"01办公设备"_s);
    QCOMPARE(shown.value(u"Qty"_s), u"2"_s);
    // Money values are shown with two decimals (800 becomes "800.00"), while the custom float 2.5
    // is shown as it is.
    QCOMPARE(shown.value(u"Price"_s), u"800.00"_s);
    QCOMPARE(shown.value(u"OriginValue"_s), u"1600.00"_s);
    QCOMPARE(shown.value(u"EndValueRate"_s), u"4"_s);
    QCOMPARE(shown.value(u"UseYears"_s), u"10"_s);
    QCOMPARE(shown.value(u"AccountDate"_s), u"2004-01-15"_s);
    QCOMPARE(shown.value(u"MethodId"_s), u"1"_s);
    QCOMPARE(shown.value(u"Str1"_s), u"条码9"_s);
    QCOMPARE(shown.value(u"Float1"_s), u"2.5"_s);
    QCOMPARE(shown.value(u"Date1"_s), u"2005-06-30"_s);
    QCOMPARE(shown.value(u"Str2"_s), QString()); // NULL left the fresh box empty

    // a second asset with the same code and the same values, appended and current
    QCOMPARE(Ids(), (QStringList{u"3"_s, u"5"_s, u"6"_s}));
    // All editor columns of the copy equal the source's, code included; Reduced is not among the
    // compared columns.
    QCOMPARE(StoredRow(6), StoredRow(3));
    QCOMPARE(m_manager->DataSet()->RecordCount(), 3);
    // The appended copy, Id 6, is the current row after the save.
    QCOMPARE(m_manager->IdFld()->AsInteger(), 6);
    QCOMPARE(m_manager->CodeFld()->AsString(), u"A-01"_s);
}

void TestAssetActions::modifyUpdatesInPlace()
{
    TwoAssets();
    // Id 3 becomes current, so the modify edits the fully filled asset.
    m_manager->DataSet()->First();
    const QStringList before = StoredRow(5);
    // Emptied Qty and Str1 boxes are stored as NULL, while "0" in UseYears is stored as 0, not
    // NULL.
    m_log.Answers << TypeAndOk(
        {{u"AssetName"_s, u"会议桌"_s}, {u"Qty"_s, u""_s}, {u"Str1"_s, u""_s}, {u"UseYears"_s, u"0"_s}});
    Run(*m_manager, actModify);

    QCOMPARE(m_log.Title, u"修改"_s);
    QVERIFY(!m_log.AfterOkVisible);
    QCOMPARE(m_log.Shown.at(0).value(u"AssetName"_s), u"办公桌"_s);
    QCOMPARE(Ids(), (QStringList{u"3"_s, u"5"_s}));
    QCOMPARE(TTestDatabase::Rows(
                 u"select Name, Qty is null, Str1 is null, UseYears, Code from assets where Id=3"_s),
             QStringList{u"会议桌 1 1 0 A-01"_s});
    // The other asset's row is untouched by the update.
    QCOMPARE(StoredRow(5), before);
    // the row keeps its place and shows the new values
    TDataSet *ds = m_manager->DataSet();
    QCOMPARE(ds->RecordCount(), 2);
    // RecNo 1 shows the edited row kept its place rather than moving to the end of the list.
    QCOMPARE(ds->RecNo(), 1);
    QCOMPARE(ds->State(), TDataSetState::Browse);
    QCOMPARE(m_manager->NameFld()->AsString(), u"会议桌"_s);
    QVERIFY(m_manager->QtyFld()->IsNull());
}

void TestAssetActions::modifyShowsTheRowAsItIs()
{
    // an asset with no service date and no numbers: the fresh editor's date is emptied, the number boxes
    // stay empty, and saving without a change keeps them NULL; no method reads as the first one
    TwoAssets();
    // OK with nothing typed saves the row exactly as it was shown.
    m_log.Answers << TypeAndOk({});
    Run(*m_manager, actModify);
    const QHash<QString, QString> &shown = m_log.Shown.at(0);
    QCOMPARE(shown.value(u"AccountDate"_s), QString());
    QCOMPARE(shown.value(u"Qty"_s), QString());
    QCOMPARE(shown.value(u"UseYears"_s), QString());
    QCOMPARE(shown.value(u"Price"_s), QString());
    QCOMPARE(shown.value(u"MethodId"_s), u"0"_s);
    // MethodId was NULL and is stored back as 0, the index the editor showed; PartNo T60 is kept.
    QCOMPARE(TTestDatabase::Rows(u"select AccountDate is null, Qty is null, Price is null, UseYears is null, "
                                 "Str1 is null, Float1 is null, Date1 is null, MethodId, PartNo from assets "
                                 "where Id=5"_s),
             QStringList{u"1 1 1 1 1 1 1 0 T60"_s});
}

void TestAssetActions::deleteAsksFirst()
{
    TwoAssets();
    // Each asset gets one repair row, so the test can see that deleting asset 3 removes its repair
    // row and leaves the other.
    QVERIFY(m_db->Exec(u"insert into repair(Id, AssetId) values (1, 3), (2, 5)"_s));
    m_manager->DataSet()->First();
    // The text is compared exactly, including the leading carriage return and the trailing tabs.
    const QString question = u"\r您确定要删除 该资产的档案资料 吗?\t\t"_s;

    (*m_scripted)->MessageAnswers << TMsgButton::Cancel;
    // Cancel at the warning leaves both the table and the list unchanged.
    Run(*m_manager, actDelete);
    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{question});
    QCOMPARE((*m_scripted)->Messages.at(0).Kind, TMsgKind::Warning);
    QCOMPARE(Ids(), (QStringList{u"3"_s, u"5"_s}));
    QCOMPARE(m_manager->DataSet()->RecordCount(), 2);

    (*m_scripted)->MessageAnswers << TMsgButton::Ok;
    // The second run asks again and gets Ok, so the delete goes ahead.
    Run(*m_manager, actDelete);
    QCOMPARE((*m_scripted)->MessageTexts(), (QStringList{question, question}));
    QCOMPARE(Ids(), QStringList{u"5"_s});
    QCOMPARE(TTestDatabase::Rows(u"select AssetId from repair"_s), QStringList{u"5"_s});
    QCOMPARE(m_manager->DataSet()->RecordCount(), 1);
    QCOMPARE(m_manager->IdFld()->AsInteger(), 5); // the row after it became current
    // Deleting never creates an editor.
    QCOMPARE(m_log.Created, 0);
}

void TestAssetActions::modifyOfADeletedAssetEndsTheEdit()
{
    TwoAssets();
    // another session deletes the asset while the editor is open; OK can never save it, so the editor is not
    // shown again and the list keeps the row as it was read
    m_log.Answers << [this](TFakeAssetEditor &editor) {
        m_db->Exec(u"delete from assets where Id=5"_s); // a failure fails the test
        editor.SetBoxText(u"AssetName"_s, u"显示器"_s);
        return true;
    } << TypeAndOk({{u"AssetName"_s, u"第二次"_s}});
    Run(*m_manager, actModify);

    // The missing row is reported once, and the edit then ends instead of showing the editor
    // again.
    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{u"\r\n该资产已不存在,可能已被其他用户删除.\t"_s});
    QCOMPARE(m_log.Shown.size(), 1);
    QCOMPARE(m_log.Released, 1);
    TDataSet *ds = m_manager->DataSet();
    QCOMPARE(ds->State(), TDataSetState::Browse);
    QCOMPARE(ds->RecordCount(), 2);
    // The list still holds the row as it was read, though the table now has only Id 3.
    QCOMPARE(m_manager->IdFld()->AsInteger(), 5);
    QCOMPARE(m_manager->NameFld()->AsString(), u"电脑"_s);
    QCOMPARE(Ids(), QStringList{u"3"_s});
}

void TestAssetActions::failingSaveBringsTheEditorBack_data()
{
    QTest::addColumn<int>("action");
    // "insert" or "update" picks which statement the trigger refuses.
    QTest::addColumn<QString>("trigger"); // the statement the database refuses
    // The start of the statement text that the error message quotes after the database's own
    // message.
    QTest::addColumn<QString>("statement");
    QTest::newRow("add") << int(actAdd) << u"insert"_s << u"insert into assets(Id, Code,"_s;
    QTest::newRow("copy-add") << int(actCopyAdd) << u"insert"_s << u"insert into assets(Id, Code,"_s;
    // an update writes the columns typed, where they still hold what the editor showed
    QTest::newRow("modify") << int(actModify) << u"update"_s << u"update assets set Name=:Name, Qty=:Qty, "_s;
}

void TestAssetActions::failingSaveBringsTheEditorBack()
{
    QFETCH(int, action);
    QFETCH(QString, trigger);
    QFETCH(QString, statement);
    TwoAssets();
    // Snapshot of every stored row, Ids included, to prove nothing was written.
    const QStringList before =
        TTestDatabase::Rows(u"select Id, %1 from assets order by Id"_s.arg(EditorColumns));
    // raise(abort, ...) makes SQLite abort the refused statement with the given text as its error.
    QVERIFY(m_db->Exec(
        u"create trigger refuse before %1 on assets begin select raise(abort, '磁盘已满'); end"_s.arg(
            trigger)));

    const QHash<QString, QString> typed{
        {u"AssetName"_s, u"打印机"_s}, {u"Qty"_s, u"3"_s}, {u"Str2"_s, u"x"_s}};
    // OK saves and fails; the editor then comes back and is cancelled.
    m_log.Answers << TypeAndOk(typed) << Cancel();
    Run(*m_manager, TAction(action));

    // the message, then the editor again with everything typed
    QCOMPARE((*m_scripted)->Messages.size(), 1);
    const QString message = (*m_scripted)->LastMessageText();
    // The message runs "\r\n", then the database error, then "\r\n", then the statement, and ends
    // with a tab.
    QVERIFY2(message.startsWith(u"\r\n磁盘已满\r\n"_s + statement), qPrintable(message));
    QVERIFY2(message.endsWith(u"\t"_s), qPrintable(message));
    QCOMPARE(m_log.Shown.size(), 2);
    for (auto it = typed.begin(); it != typed.end(); ++it)
        QCOMPARE(m_log.Shown.at(1).value(it.key()), it.value());
    // Both showings use the same editor, released once.
    QCOMPARE(m_log.Released, 1);

    // nothing pending, nothing written, the list as it was
    TDataSet *ds = m_manager->DataSet();
    // Browse state means the pending insert or edit was undone. The current row is back on Id 5,
    // which TwoAssets left current.
    QCOMPARE(ds->State(), TDataSetState::Browse);
    QCOMPARE(ds->RecordCount(), 2);
    QCOMPARE(m_manager->IdFld()->AsInteger(), 5);
    QCOMPARE(m_manager->NameFld()->AsString(), u"电脑"_s);
    QCOMPARE(TTestDatabase::Rows(u"select Id, %1 from assets order by Id"_s.arg(EditorColumns)), before);
}

void TestAssetActions::wrongValueBringsTheEditorBack_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The message column holds only the core text; the test adds the "\r\n" before it and the tab
    // after it.
    QTest::newRow("add, quantity") << int(actAdd) << u"Qty"_s << u"12x"_s << u"\"12x\" 不是有效的整数."_s;
    QTest::newRow("add, service date")
        << int(actAdd) << u"AccountDate"_s << u"2008-2-30"_s << u"\"2008-2-30\" 不是有效的日期."_s;
    QTest::newRow("copy-add, price") << int(actCopyAdd) << u"Price"_s << u"1.2.3"_s
                                     << u"\"1.2.3\" 不是有效的数字."_s;
    QTest::newRow("modify, custom number")
        << int(actModify) << u"Float1"_s << u"--1"_s << u"\"--1\" 不是有效的数字."_s;
    // what the columns and the money count cannot hold is refused as the save starts
    const QString amountRange = u" 超出了金额的范围 (-9,999,999,999,999.99 至 9,999,999,999,999.99)."_s;
    // The range tops out at 9,999,999,999,999.99, just under 10^13. So 1000000000000000 (10^15) is
    // refused, and the message names the box label 原值.
    QTest::newRow("add, original value beyond the money range")
        << int(actAdd) << u"OriginValue"_s << u"1000000000000000"_s << u"原值"_s + amountRange;
    // 10000000000000 is exactly 10^13, one cent above the largest allowed price.
    QTest::newRow("modify, price beyond the money range")
        << int(actModify) << u"Price"_s << u"10000000000000"_s << u"单价"_s + amountRange;
    // 201 is one year above the allowed 0 to 200.
    QTest::newRow("add, life beyond 200 years")
        << int(actAdd) << u"UseYears"_s << u"201"_s << u"折旧年限必须在0到200年之间."_s;
    // 51 characters against a 50-character column. The count in the message is of characters, not
    // bytes.
    QTest::newRow("copy-add, code longer than its column")
        << int(actCopyAdd) << u"Code"_s << QString(51, u'码') << u"资产编码最多只能填写50个字符,现有51个."_s;
    QTest::newRow("add, remark longer than its column")
        << int(actAdd) << u"AssetNote"_s << QString(279, u'注') << u"备注最多只能填写250个字符,现有279个."_s;
    // The message names the custom field by its label 字符型1 rather than Str1.
    QTest::newRow("modify, custom text under its label")
        << int(actModify) << u"Str1"_s << QString(51, u'x') << u"字符型1最多只能填写50个字符,现有51个."_s;
}

void TestAssetActions::wrongValueBringsTheEditorBack()
{
    QFETCH(int, action);
    QFETCH(QString, property);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TwoAssets();
    // The first answer types a name and the bad value. The second clears only the bad box and
    // presses OK, which saves. Cancel is a spare, since the close choice ends the action.
    m_log.Answers << TypeAndOk({{u"AssetName"_s, u"新名"_s}, {property, text}})
                  << TypeAndOk({{property, QString()}}) << Cancel();
    Run(*m_manager, TAction(action));

    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{u"\r\n"_s + message + u"\t"_s});
    QCOMPARE(m_log.Shown.size(), 2);
    // The editor comes back holding the rejected text and the name typed beside it.
    QCOMPARE(m_log.Shown.at(1).value(property), text);
    QCOMPARE(m_log.Shown.at(1).value(u"AssetName"_s), u"新名"_s);
    // corrected, the second OK saves
    QCOMPARE(m_manager->DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(m_manager->NameFld()->AsString(), u"新名"_s);
    // Modify renames the current asset in place, while add and copy-add append a third row.
    QCOMPARE(m_manager->DataSet()->RecordCount(), action == actModify ? 2 : 3);
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from assets where Name='新名'"_s), QStringList{u"1"_s});
}

void TestAssetActions::missingRightEndsTheAction_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("right");
    // Rights are numbered: 9 for add and copy-add, 12 for modify and 10 for delete. The refusal
    // message ends with the number.
    QTest::newRow("add") << int(actAdd) << 9;
    QTest::newRow("copy-add") << int(actCopyAdd) << 9;
    QTest::newRow("modify") << int(actModify) << 12;
    QTest::newRow("delete") << int(actDelete) << 10;
}

void TestAssetActions::missingRightEndsTheAction()
{
    QFETCH(int, action);
    QFETCH(int, right);
    TwoAssets();
    // every right of the four but the one the action needs
    QList<int> rights{9, 10, 12};
    // Leaves the rights other than the needed one, so a missing right is refused even when others
    // are held.
    rights.removeAll(right);
    // A login other than the superuser, so the action is checked against Rights.
    CurrentOperator().LoginId = u"clerk"_s;
    CurrentOperator().Rights = RightsText(rights);
    // This answer must never run; the Created count of 0 below proves no editor was made.
    m_log.Answers << TypeAndOk({{u"AssetName"_s, u"不该保存"_s}});
    (*m_scripted)->MessageAnswers << TMsgButton::Ok;

    Run(*m_manager, TAction(action));
    QCOMPARE((*m_scripted)->MessageTexts(),
             QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t"_s.arg(right)});
    QCOMPARE(m_log.Created, 0);
    QCOMPARE(Ids(), (QStringList{u"3"_s, u"5"_s}));
    QCOMPARE(m_manager->DataSet()->RecordCount(), 2);

    // with the right the same action goes ahead
    (*m_scripted)->Messages.clear();
    // Only the needed right is given now.
    CurrentOperator().Rights = RightsText({right});
    Run(*m_manager, TAction(action));
    QVERIFY((*m_scripted)->MessageTexts().filter(u"权限"_s).isEmpty());
    // With the right, delete shows its confirmation as the one message, answered by the queued Ok.
    // The other actions instead create one editor.
    QCOMPARE(action == actDelete ? (*m_scripted)->Messages.size() : m_log.Created, 1);
}

void TestAssetActions::emptyListEndsTheAction_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copy-add") << int(actCopyAdd);
    QTest::newRow("modify") << int(actModify);
    QTest::newRow("delete") << int(actDelete);
}

void TestAssetActions::emptyListEndsTheAction()
{
    QFETCH(int, action);
    // TwoAssets is not called, so the list opens empty.
    m_manager->OpenList(-1);
    m_log.Answers << TypeAndOk({{u"AssetName"_s, u"不该保存"_s}});
    Run(*m_manager, TAction(action));
    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{u"\r\n数据集为空, 不能进行操作.\t"_s});
    QCOMPARE(m_log.Created, 0);
    QVERIFY(Ids().isEmpty());
    QCOMPARE(m_manager->DataSet()->RecordCount(), 0);

    // adding into the empty list needs no current row
    (*m_scripted)->Messages.clear();
    // The first answer was never used and would otherwise be taken by the add, so it is cleared.
    m_log.Answers.clear();
    m_log.Answers << TypeAndOk({{u"AssetName"_s, u"第一件"_s}});
    Run(*m_manager, actAdd);
    QVERIFY((*m_scripted)->Messages.isEmpty());
    // The first asset in an empty table gets Id 1.
    QCOMPARE(Ids(), QStringList{u"1"_s});
    QCOMPARE(m_manager->DataSet()->RecordCount(), 1);
}

QTEST_GUILESS_MAIN(TestAssetActions)
#include "test_asset_actions.moc"
