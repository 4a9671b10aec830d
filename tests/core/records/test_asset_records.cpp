// The repair records and accessories of one asset, driven through an editing dialog without a window: the
// values a new record starts with, the keys, saving by insert and update, failing saves that keep the dialog
// open, cancelling, deleting, the rights and empty lists that end a command, and the asset manager's actions
// that open the windows.
#include "assets/asset_set.h"
#include "records/asset_record_ledger.h"
#include "scripted_interaction.h"
#include "support/action.h"
#include "support/errors.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/rights.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using TAnswer = std::function<bool(TAssetRecordSet &)>;

// The dialog as a person answers it: each answer fills the row and says OK or Cancel; an OK whose save fails
// keeps the dialog open for the next answer; no answer left cancels.
class TFakeRecordEditor : public TRecordEditor
{
public:
    // Holds references to the test's answer queue and list of shown rows. Open passes the
    // fixture's members, so these outlive every editor.
    TFakeRecordEditor(TAssetRecordSet &records, QList<TAnswer> &answers, QStringList &shown)
        : m_records(records), m_answers(answers), m_shown(shown)
    {
    }
    // Each answer's OK or Cancel goes to CloseRecordEditor. When that ends the dialog, Execute
    // returns the answer's choice. When it does not (a failed save), the next answer gets the same
    // open row.
    bool Execute() override
    {
        // Taken before any answer, so it shows the values the dialog opened with.
        m_shown << RowText(m_records);
        while (!m_answers.isEmpty()) {
            const bool ok = m_answers.takeFirst()(m_records);
            if (CloseRecordEditor(m_records, ok))
                return ok;
        }
        // No answers left closes as cancelled, like the close box.
        CloseRecordEditor(m_records, false);
        return false;
    }
    // The row's values by field name, nulls as "-".
    static QString RowText(const TAssetRecordSet &records)
    {
        QStringList values;
        const TDataSet *ds = records.DataSet();
        // DisplayText gives values as the window shows them, for example SendDate=2008-01-26 or
        // Fund=120.50.
        for (int i = 0; i < ds->FieldCount(); ++i)
            values << ds->Field(i)->FieldName() + u'=' +
                          (ds->Field(i)->IsNull() ? u"-"_s : ds->Field(i)->DisplayText());
        return values.join(u' ');
    }

private:
    TAssetRecordSet &m_records;
    QList<TAnswer> &m_answers;
    QStringList &m_shown;
};

// Type({}) presses OK with every box untouched; ok = false types, then cancels.
TAnswer Type(const QHash<QString, QVariant> &values, bool ok = true)
{
    return [values, ok](TAssetRecordSet &records) {
        for (auto it = values.begin(); it != values.end(); ++it)
            records.DataSet()->FieldByName(it.key())->SetValue(it.value());
        return ok;
    };
}

// Carried through the data tables as int and cast back with TKind(kind).
enum TKind
{
    Repairs,
    Accessories
};

std::unique_ptr<TAssetRecordLedger> NewLedger(TKind kind)
{
    if (kind == Repairs)
        return std::make_unique<TRepairLedger>();
    return std::make_unique<TAccessoryLedger>();
}

QString Table(TKind kind)
{
    return kind == Repairs ? u"repair"_s : u"accessories"_s;
}

QStringList TableRows(TKind kind)
{
    // Every column of the kind's table, ordered by Id. Comparing it before and after a command
    // proves nothing was written.
    return TTestDatabase::Rows(u"select * from %1 order by Id"_s.arg(Table(kind)));
}

// Reads the Id of each row of the window's list by row number and the Id field's index.
QStringList ListedIds(const TAssetRecordSet &records)
{
    QStringList ids;
    const TDataSet *ds = records.DataSet();
    for (int row = 0; row < ds->RecordCount(); ++row)
        ids << ds->RowValue(row, records.IdFld()->Index()).toString();
    return ids;
}

} // namespace

class TestAssetRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fieldsInTheirOrder_data();
    void fieldsInTheirOrder();
    void openListsTheAssetsRecords();
    void newRecordStartsAndIsStored_data();
    void newRecordStartsAndIsStored();
    void keysAreTheLargestPlusOne_data();
    void keysAreTheLargestPlusOne();
    void cancelLeavesNoRow_data();
    void cancelLeavesNoRow();
    void modifyUpdatesInPlace();
    void failingSaveKeepsTheDialogOpen_data();
    void failingSaveKeepsTheDialogOpen();
    void modifyOfADeletedRecordSaysSo();
    void recordOfNoAssetIsRefused_data();
    void recordOfNoAssetIsRefused();
    void deleteAsksAndDeletesOne_data();
    void deleteAsksAndDeletesOne();
    void emptyList_data();
    void emptyList();
    void missingRightEndsTheCommand_data();
    void missingRightEndsTheCommand();
    void deleteAllIsAllOrNothing();
    void assetActionsOpenTheirWindows_data();
    void assetActionsOpenTheirWindows();

private:
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TScriptedScope> m_scripted;
    // The answers and shown rows are shared by every editor that Open's factory creates; init
    // clears both.
    QList<TAnswer> m_answers;
    QStringList m_shown;

    // Assets 3 and 5; asset 5 has repairs 2 and 4 and accessories 2 and 4, asset 3 repair 7 and accessory 7.
    void Fixture();
    std::unique_ptr<TAssetRecordLedger> Open(TKind kind, int assetId);
};

// Ledgers are locals of each test, so they are already destroyed when cleanup resets the database.
void TestAssetRecords::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    // The fixed clock gives a new repair's preset send date.
    m_scripted = std::make_unique<TScriptedScope>();
    (*m_scripted)->FixedNow = QDateTime(QDate(2008, 1, 26), QTime(9, 30));
    CurrentOperator().Clear();
    // The super user passes every right check unless a test sets a clerk.
    CurrentOperator().LoginId = TOperator::SuperUser;
    m_answers.clear();
    m_shown.clear();
}

void TestAssetRecords::cleanup()
{
    CurrentOperator().Clear();
    m_scripted.reset();
    m_db.reset();
}

// The Ids leave gaps. The largest, 7, belongs to asset 3, which keysAreTheLargestPlusOne relies
// on.
void TestAssetRecords::Fixture()
{
    QVERIFY(m_db->Exec(u"insert into assets(Id, Code, Name, Reduced) values (3, 'A-03', '办公桌', 0), "
                       "(5, 'B-05', '电脑', 0)"_s));
    QVERIFY(m_db->Exec(u"insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, RepairDetails, "
                       "Fund, Handman, Sanctionman, [Note]) values "
                       "(2, 5, '2007-03-01 00:00:00', '不开机', '2007-03-05 00:00:00', '换电源', 350, "
                       "'张三', '李四', '保修期外'), "
                       "(4, 5, '2007-09-10 00:00:00', '屏幕闪', NULL, NULL, NULL, NULL, NULL, NULL), "
                       "(7, 3, '2006-01-02 00:00:00', '桌腿松', NULL, NULL, 20, NULL, NULL, NULL)"_s));
    QVERIFY(m_db->Exec(
        u"insert into accessories(Id, AssetId, ProductName, PartNo, Unit, Qty, Fund, Remark) "
        "values (2, 5, '键盘', 'K-1', '个', 1, 80, NULL), "
        "(4, 5, '鼠标', 'M-2', '个', 2, 60, '无线'), (7, 3, '抽屉锁', NULL, '把', 1, 15, NULL)"_s));
}

// The factory binds each dialog to the ledger's record set and the test's script before the asset
// is opened.
std::unique_ptr<TAssetRecordLedger> TestAssetRecords::Open(TKind kind, int assetId)
{
    std::unique_ptr<TAssetRecordLedger> ledger = NewLedger(kind);
    ledger->SetEditorFactory([this](TAssetRecordSet &records) {
        return std::make_unique<TFakeRecordEditor>(records, m_answers, m_shown);
    });
    ledger->OpenAsset(assetId);
    return ledger;
}

void TestAssetRecords::fieldsInTheirOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("fields"); // name:caption, hidden ones marked (hidden)
    // RepairDetails is hidden in the list although it is stored, as are both keys.
    QTest::newRow("repairs") << int(Repairs)
                             << QStringList{u"Id:Id (hidden)"_s,      u"AssetId:AssetId (hidden)"_s,
                                            u"SendDate:送修日期"_s,   u"Malfunction:故障描述"_s,
                                            u"RepairDate:维修日期"_s, u"RepairDetails:维修描述 (hidden)"_s,
                                            u"Fund:维修费用"_s,       u"Handman:申请人"_s,
                                            u"Sanctionman:批准人"_s,  u"Note:备注"_s};
    QTest::newRow("accessories") << int(Accessories)
                                 << QStringList{u"Id:Id (hidden)"_s,
                                                u"AssetId:AssetId (hidden)"_s,
                                                u"ProductName:附件名称"_s,
                                                u"PartNo:型号规格"_s,
                                                u"Unit:单位"_s,
                                                u"Qty:数量"_s,
                                                u"Fund:金额"_s,
                                                u"Remark:备注"_s};
}

void TestAssetRecords::fieldsInTheirOrder()
{
    QFETCH(int, kind);
    QFETCH(QStringList, fields);
    // Made without opening an asset: the field order, captions and visibility are checked as
    // declared.
    const std::unique_ptr<TAssetRecordLedger> ledger = NewLedger(TKind(kind));
    const TDataSet *ds = ledger->Records()->DataSet();
    QStringList declared;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TField *field = ds->Field(i);
        declared << field->FieldName() + u':' + field->DisplayLabel() +
                        (field->Visible() ? QString() : u" (hidden)"_s);
    }
    QCOMPARE(declared, fields);
}

void TestAssetRecords::openListsTheAssetsRecords()
{
    Fixture();
    const auto repairs = Open(Repairs, 5);
    // Only asset 5's repairs are listed, not repair 7 of asset 3. The asset set is placed on the
    // opened asset.
    QCOMPARE(ListedIds(*repairs->Records()), (QStringList{u"2"_s, u"4"_s}));
    QCOMPARE(repairs->AssetSet()->CodeFld()->AsString(), u"B-05"_s);
    QCOMPARE(repairs->AssetId(), 5);
    const auto accessories = Open(Accessories, 3);
    QCOMPARE(ListedIds(*accessories->Records()), QStringList{u"7"_s});
    QCOMPARE(accessories->AssetSet()->NameFld()->AsString(), u"办公桌"_s);
}

void TestAssetRecords::newRecordStartsAndIsStored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("stored"); // the rows of the table after OK with every box left empty

    // a repair was sent today; an accessory starts empty; either belongs to the window's asset
    QTest::newRow("repair") << int(Repairs)
                            << u"Id=- AssetId=3 SendDate=2008-01-26 Malfunction=- RepairDate=- "
                               "RepairDetails=- Fund=- Handman=- Sanctionman=- Note=-"_s
                            << QStringList{u"1 3 2008-01-26       "_s};
    QTest::newRow("accessory") << int(Accessories)
                               << u"Id=- AssetId=3 ProductName=- PartNo=- Unit=- Qty=- Fund=- Remark=-"_s
                               << QStringList{u"1 3      "_s};
}

void TestAssetRecords::newRecordStartsAndIsStored()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(QStringList, stored);
    // Only the asset; no records exist, so the first key is 1.
    QVERIFY(m_db->Exec(u"insert into assets(Id, Code, Reduced) values (3, 'A-03', 0)"_s));
    const auto ledger = Open(TKind(kind), 3);
    m_answers << Type({});
    RunAction([&] { ledger->AddClick(); });
    QCOMPARE(m_shown, QStringList{shown});
    QCOMPARE(TableRows(TKind(kind)), stored);
    QCOMPARE(ListedIds(*ledger->Records()), QStringList{u"1"_s});
    // After OK the list is in Browse with the new row listed.
    QCOMPARE(ledger->Records()->DataSet()->State(), TDataSetState::Browse);
    QVERIFY((*m_scripted)->Messages.isEmpty());
}

void TestAssetRecords::keysAreTheLargestPlusOne_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("repairs") << int(Repairs);
    QTest::newRow("accessories") << int(Accessories);
}

void TestAssetRecords::keysAreTheLargestPlusOne()
{
    QFETCH(int, kind);
    Fixture();
    // the largest Id of the whole table, whichever asset it belongs to
    const auto ledger = Open(TKind(kind), 5);
    // The text field to type differs by kind.
    const QString text = kind == Repairs ? u"Malfunction"_s : u"ProductName"_s;
    m_answers << Type({{text, u"甲"_s}}) << Type({{text, u"乙"_s}});
    RunAction([&] { ledger->AddClick(); });
    RunAction([&] { ledger->AddClick(); });
    QCOMPARE(ListedIds(*ledger->Records()), (QStringList{u"2"_s, u"4"_s, u"8"_s, u"9"_s}));
    QCOMPARE(TTestDatabase::Rows(
                 u"select Id, AssetId, %1 from %2 where Id>7 order by Id"_s.arg(text, Table(TKind(kind)))),
             (QStringList{u"8 5 甲"_s, u"9 5 乙"_s}));
    // the new row is the current one
    QCOMPARE(ledger->Records()->IdFld()->AsInteger(), 9);
}

void TestAssetRecords::cancelLeavesNoRow_data()
{
    // The same rows as the key test: one row per kind.
    keysAreTheLargestPlusOne_data();
}

void TestAssetRecords::cancelLeavesNoRow()
{
    QFETCH(int, kind);
    Fixture();
    const QStringList before = TableRows(TKind(kind));
    const auto ledger = Open(TKind(kind), 5);
    const QString text = kind == Repairs ? u"Malfunction"_s : u"ProductName"_s;
    // typed, then cancelled; then a dialog that ends with no answer at all (its close box)
    m_answers << Type({{text, u"作废"_s}}, false);
    RunAction([&] { ledger->AddClick(); });
    RunAction([&] { ledger->AddClick(); });
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(ListedIds(*ledger->Records()), (QStringList{u"2"_s, u"4"_s}));
    QCOMPARE(ledger->Records()->DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(TableRows(TKind(kind)), before);

    // a cancelled modification leaves the row as it was
    ledger->Records()->DataSet()->First();
    m_answers << Type({{text, u"改过"_s}}, false);
    RunAction([&] { ledger->ModifyClick(); });
    // The cancelled edit is undone in the list row, not only in the table.
    QVERIFY(ledger->Records()->DataSet()->FieldByName(text)->AsString() != u"改过"_s);
    QCOMPARE(TableRows(TKind(kind)), before);
}

void TestAssetRecords::modifyUpdatesInPlace()
{
    Fixture();
    const auto ledger = Open(Repairs, 5);
    TRepairSet *repairs = static_cast<TRepairLedger *>(ledger.get())->Repairs();
    // Last is repair 4, whose later columns are null.
    repairs->DataSet()->Last();
    // A line break and a single quote are typed so the stored text can be compared exactly.
    m_answers << Type({{u"RepairDate"_s, CalendarDateTime(QDate(2007, 9, 20))},
                       {u"RepairDetails"_s, u"换灯管\r\n调亮度"_s},
                       {u"Fund"_s, 120.5},
                       {u"Note"_s, u"含'引号"_s}});
    RunAction([&] { ledger->ModifyClick(); });
    // The dialog showed the row's values before the edit.
    QCOMPARE(m_shown, QStringList{u"Id=4 AssetId=5 SendDate=2007-09-10 Malfunction=屏幕闪 RepairDate=- "
                                  "RepairDetails=- Fund=- Handman=- Sanctionman=- Note=-"_s});
    QCOMPARE(TTestDatabase::Rows(u"select * from repair where Id=4"_s),
             QStringList{u"4 5 2007-09-10 屏幕闪 2007-09-20 换灯管\r\n调亮度 120.5   含'引号"_s});
    QCOMPARE(ListedIds(*repairs), (QStringList{u"2"_s, u"4"_s}));
    // The list stays on the edited row, record 2 of 2, with the amount shown to two decimals.
    QCOMPARE(repairs->FundFld()->DisplayText(), u"120.50"_s);
    QCOMPARE(repairs->DataSet()->RecNo(), 2);
}

void TestAssetRecords::failingSaveKeepsTheDialogOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("append");
    QTest::newRow("new repair") << int(Repairs) << true;
    QTest::newRow("changed repair") << int(Repairs) << false;
    QTest::newRow("new accessory") << int(Accessories) << true;
    QTest::newRow("changed accessory") << int(Accessories) << false;
}

void TestAssetRecords::failingSaveKeepsTheDialogOpen()
{
    QFETCH(int, kind);
    QFETCH(bool, append);
    Fixture();
    const QString table = Table(TKind(kind));
    const QStringList before = TableRows(TKind(kind));
    const auto ledger = Open(TKind(kind), 5);
    const QString text = kind == Repairs ? u"Malfunction"_s : u"ProductName"_s;
    // the table is gone while the dialog is open: OK fails, the input stays, and the next OK, once the table
    // is back, saves what was typed
    m_answers << [&](TAssetRecordSet &records) {
        records.DataSet()->FieldByName(text)->SetAsString(u"新值"_s);
        m_db->Exec(u"alter table %1 rename to gone"_s.arg(table));
        return true;
    } << [&](TAssetRecordSet &records) {
        // still being edited with the input
        [&] { QCOMPARE(records.DataSet()->FieldByName(text)->AsString(), u"新值"_s); }();
        // Puts the table back, so the second OK saves what the first typed.
        m_db->Exec(u"alter table gone rename to %1"_s.arg(table));
        return true;
    };
    RunAction([&] { append ? ledger->AddClick() : ledger->ModifyClick(); });
    // a new record's key is read first: that failing query shows its statement before the save says it failed
    QCOMPARE((*m_scripted)->Messages.size(), append ? 2 : 1);
    QVERIFY2((*m_scripted)->LastMessageText().trimmed().startsWith(u"保存出错,提示如下:"_s),
             qPrintable((*m_scripted)->LastMessageText()));
    QCOMPARE(m_shown.size(), 1); // one dialog that stayed open
    // The typed value is stored exactly once.
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from %1 where %2='新值'"_s.arg(table, text)),
             QStringList{u"1"_s});
    // An add leaves one more listed row; a modification keeps the count.
    QCOMPARE(ledger->Records()->DataSet()->RecordCount(), append ? 3 : 2);

    // failing, then cancelled: the tables and the list as before
    const QStringList saved = TableRows(TKind(kind));
    // Only one answer, so after its failed OK the dialog closes as cancelled.
    m_answers << [&](TAssetRecordSet &records) {
        records.DataSet()->FieldByName(text)->SetAsString(u"再改"_s);
        m_db->Exec(u"alter table %1 rename to gone"_s.arg(table));
        return true;
    };
    RunAction([&] { append ? ledger->AddClick() : ledger->ModifyClick(); });
    // Renamed back outside the dialog so the table can be read.
    QVERIFY(m_db->Exec(u"alter table gone rename to %1"_s.arg(table)));
    QCOMPARE(TableRows(TKind(kind)), saved);
    QCOMPARE(ledger->Records()->DataSet()->RecordCount(), append ? 3 : 2);
    QCOMPARE(ledger->Records()->DataSet()->State(), TDataSetState::Browse);
    // After the cancel the list row no longer holds the failed input.
    QVERIFY(ledger->Records()->DataSet()->FieldByName(text)->AsString() != u"再改"_s);
    Q_UNUSED(before);
}

void TestAssetRecords::modifyOfADeletedRecordSaysSo()
{
    Fixture();
    const auto ledger = Open(Accessories, 5);
    // Deleted behind the window while it still lists accessory 2.
    QVERIFY(m_db->Exec(u"delete from accessories where Id=2"_s));
    m_answers << Type({{u"Qty"_s, 3}});
    RunAction([&] { ledger->ModifyClick(); });
    // no update of nothing reported as saved
    QCOMPARE((*m_scripted)->MessageTexts().size(), 1);
    QVERIFY((*m_scripted)->LastMessageText().contains(u"该记录已不存在"_s));
    // The update does not recreate the deleted row.
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from accessories where Id=2"_s), QStringList{u"0"_s});
    // The list row returns to the old quantity, 1, not the typed 3.
    QCOMPARE(ledger->Records()->DataSet()->FieldByName(u"Qty"_s)->AsInteger(), 1);
}

void TestAssetRecords::recordOfNoAssetIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("repair") << int(Repairs);
    QTest::newRow("accessory") << int(Accessories);
}

void TestAssetRecords::recordOfNoAssetIsRefused()
{
    // A window whose asset another session deletes while it is open stores no record of it.
    QFETCH(int, kind);
    Fixture();
    const auto ledger = Open(TKind(kind), 5);
    QVERIFY(m_db->Exec(u"delete from assets where Id=5"_s));
    const QStringList before = TableRows(TKind(kind));
    const QString text = kind == Repairs ? u"Malfunction"_s : u"ProductName"_s;
    // OK is refused with the reason and the dialog stays open with the input; the second OK too
    m_answers << Type({{text, u"新值"_s}}) << Type({});
    RunAction([&] { ledger->AddClick(); });
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(
        (*m_scripted)->MessageTexts(),
        QStringList(2, u"\r\n保存出错,提示如下:Id 为 5 的资产不存在,可能已被其他用户删除,记录未保存.\t"_s));
    QCOMPARE(TableRows(TKind(kind)), before);
    // Asset 5's two records stay listed, in Browse.
    QCOMPARE(ledger->Records()->DataSet()->RecordCount(), 2);
    QCOMPARE(ledger->Records()->DataSet()->State(), TDataSetState::Browse);
}

void TestAssetRecords::deleteAsksAndDeletesOne_data()
{
    keysAreTheLargestPlusOne_data();
}

void TestAssetRecords::deleteAsksAndDeletesOne()
{
    QFETCH(int, kind);
    Fixture();
    const auto ledger = Open(TKind(kind), 5);
    // The last row is Id 4.
    ledger->Records()->DataSet()->Last();
    (*m_scripted)->MessageAnswers << TMsgButton::Cancel << TMsgButton::Ok;
    RunAction([&] { ledger->DeleteClick(); });
    QCOMPARE(ListedIds(*ledger->Records()), (QStringList{u"2"_s, u"4"_s}));
    RunAction([&] { ledger->DeleteClick(); });
    // Two confirmations and no other message.
    QCOMPARE((*m_scripted)->Messages.size(), 2);
    QCOMPARE((*m_scripted)->Messages.at(0).Text, u"\r您确定要删除 当前记录 吗?\t\t"_s);
    QCOMPARE(ListedIds(*ledger->Records()), QStringList{u"2"_s});
    // Record 7 of asset 3 stays in the table.
    QCOMPARE(TTestDatabase::Rows(u"select Id from %1 order by Id"_s.arg(Table(TKind(kind)))),
             (QStringList{u"2"_s, u"7"_s}));
}

void TestAssetRecords::emptyList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command"); // 0 add, 1 modify, 2 delete
    QTest::addColumn<QStringList>("messages");
    const QStringList empty{u"\r\n数据集为空, 不能进行操作.\t"_s};
    QTest::newRow("repairs 修改") << int(Repairs) << 1 << empty;
    QTest::newRow("repairs 删除") << int(Repairs) << 2 << empty;
    QTest::newRow("accessories 修改") << int(Accessories) << 1 << empty;
    // an accessory delete asks first, then finds nothing to delete
    QTest::newRow("accessories 删除")
        << int(Accessories) << 2 << QStringList{u"\r您确定要删除 当前记录 吗?\t\t"_s};
    // the window's asset is gone: no record without an asset
    QTest::newRow("repairs 增加") << int(Repairs) << 0 << empty;
    QTest::newRow("accessories 增加") << int(Accessories) << 0 << empty;
}

void TestAssetRecords::emptyList()
{
    QFETCH(int, kind);
    QFETCH(int, command);
    QFETCH(QStringList, messages);
    Fixture();
    const QStringList before = TableRows(TKind(kind));
    // Asset 9 is not in the fixture, so the list is empty and there is no asset.
    const auto ledger = Open(TKind(kind), 9); // no such asset, no records
    (*m_scripted)->MessageAnswers << TMsgButton::Ok;
    // A queued OK that stays unused: m_shown staying empty proves no dialog opened.
    m_answers << Type({});
    RunAction([&] {
        if (command == 0)
            ledger->AddClick();
        else if (command == 1)
            ledger->ModifyClick();
        else
            ledger->DeleteClick();
    });
    QCOMPARE((*m_scripted)->MessageTexts(), messages);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(TableRows(TKind(kind)), before);
    QVERIFY(ledger->Records()->DataSet()->IsEmpty());
}

void TestAssetRecords::missingRightEndsTheCommand_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command"); // 0 add, 1 modify, 2 delete
    QTest::addColumn<int>("right");
    QTest::newRow("repair add") << int(Repairs) << 0 << Right::Repair;
    QTest::newRow("repair modify") << int(Repairs) << 1 << Right::Repair;
    QTest::newRow("repair delete") << int(Repairs) << 2 << Right::Repair;
    QTest::newRow("accessory add") << int(Accessories) << 0 << Right::AccessoryAdd;
    QTest::newRow("accessory modify") << int(Accessories) << 1 << Right::AccessoryModify;
    QTest::newRow("accessory delete") << int(Accessories) << 2 << Right::AccessoryDelete;
}

void TestAssetRecords::missingRightEndsTheCommand()
{
    QFETCH(int, kind);
    QFETCH(int, command);
    QFETCH(int, right);
    Fixture();
    const QStringList before = TableRows(TKind(kind));
    const auto ledger = Open(TKind(kind), 5);
    // every other right of the program, this one not
    QStringList rights;
    // Keeps the other three record rights. They are written as a comma-separated list with a
    // leading and a trailing comma, the same shape as ",13,".
    for (int n : {Right::Repair, Right::AccessoryAdd, Right::AccessoryModify, Right::AccessoryDelete})
        if (n != right)
            rights << QString::number(n);
    CurrentOperator().LoginId = u"clerk"_s;
    CurrentOperator().Rights = u","_s + rights.join(u',') + u","_s;
    // Confirms that the string is read as intended: the first remaining right is held and the
    // tested one is not.
    QVERIFY(CurrentOperator().HasRight(rights.first().toInt()));
    QVERIFY(!CurrentOperator().HasRight(right));
    m_answers << Type({});
    (*m_scripted)->MessageAnswers << TMsgButton::Ok;
    RunAction([&] {
        if (command == 0)
            ledger->AddClick();
        else if (command == 1)
            ledger->ModifyClick();
        else
            ledger->DeleteClick();
    });
    // The refusal carries the number of the missing right.
    QCOMPARE((*m_scripted)->MessageTexts(),
             QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t"_s.arg(right)});
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(TableRows(TKind(kind)), before);
    QCOMPARE(ListedIds(*ledger->Records()), (QStringList{u"2"_s, u"4"_s}));
}

void TestAssetRecords::deleteAllIsAllOrNothing()
{
    Fixture();
    const auto ledger = Open(Repairs, 5);
    // the second delete is refused by the database: the first is undone with it
    QVERIFY(m_db->Exec(u"create trigger keep4 before delete on repair when old.Id=4 "
                       "begin select raise(abort, 'kept'); end"_s));
    const QStringList before = TableRows(Repairs);
    // DeleteAll throws, and both the table and the list are left as before.
    QVERIFY_THROWS_EXCEPTION(Exception, ledger->Records()->DeleteAll());
    QCOMPARE(TableRows(Repairs), before);
    QCOMPARE(ListedIds(*ledger->Records()), (QStringList{u"2"_s, u"4"_s}));

    QVERIFY(m_db->Exec(u"drop trigger keep4"_s));
    // Without the trigger, DeleteAll removes asset 5's repairs and empties the list, while repair
    // 7 of asset 3 stays.
    ledger->Records()->DeleteAll();
    QVERIFY(ledger->Records()->DataSet()->IsEmpty());
    QCOMPARE(TTestDatabase::Rows(u"select Id from repair"_s), QStringList{u"7"_s});
}

void TestAssetRecords::assetActionsOpenTheirWindows_data()
{
    QTest::addColumn<bool>("repairs");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<QStringList>("effects");
    QTest::newRow("repairs") << true << u",13,"_s << false << QStringList{u"repairs 5"_s};
    QTest::newRow("accessories") << false << u",26,"_s << false << QStringList{u"accessories 5"_s};
    // The number in each refusal is the one absent from the rights string.
    QTest::newRow("repairs without 13")
        << true << u",26,"_s << false
        << QStringList{u"message 对不起,您没有该功能的操作权限,请与管理员联系(13)."_s};
    QTest::newRow("accessories without 26")
        << false << u",13,19,21,22,"_s << false
        << QStringList{u"message 对不起,您没有该功能的操作权限,请与管理员联系(26)."_s};
    QTest::newRow("repairs, empty list")
        << true << u",13,"_s << true << QStringList{u"message 数据集为空, 不能进行操作."_s};
    QTest::newRow("accessories, empty list")
        << false << u",26,"_s << true << QStringList{u"message 数据集为空, 不能进行操作."_s};
}

void TestAssetRecords::assetActionsOpenTheirWindows()
{
    QFETCH(bool, repairs);
    QFETCH(QString, rights);
    QFETCH(bool, emptyList);
    QFETCH(QStringList, effects);
    Fixture();
    TAssetManager manager;
    QStringList happened;
    manager.SetRepairsWindow([&](int id) { happened << u"repairs %1"_s.arg(id); });
    manager.SetAccessoriesWindow([&](int id) { happened << u"accessories %1"_s.arg(id); });
    // Opening asset 99, which does not exist, leaves the manager's list empty. Otherwise the list
    // ends with asset 5, which Last makes current, so the windows open for 5.
    if (emptyList)
        manager.OpenById(99);
    else
        manager.OpenList(-1);
    manager.DataSet()->Last();
    CurrentOperator().LoginId = u"clerk"_s;
    CurrentOperator().Rights = rights;
    // Each action either calls its window callback with the current asset's id or shows a message.
    RunAction([&] { repairs ? manager.RepairsClick() : manager.AccessoriesClick(); });
    for (const QString &text : (*m_scripted)->MessageTexts())
        happened << u"message "_s + text.trimmed();
    QCOMPARE(happened, effects);
}

QTEST_GUILESS_MAIN(TestAssetRecords)
#include "test_asset_records.moc"
