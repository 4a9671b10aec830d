// The modification ledger of one asset without a window: a new record's starting values, saving and
// applying it to the asset (both or neither), an after-value left empty, a fractional quantity, modify and
// delete with their empty-list and right checks, and printing.
#include "records/asset_moves.h"
#include "scripted_interaction.h"
#include "support/action.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/rights.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TFakeMoveEditor;

// Shared by the test and every fake editor that the factory builds. One editor is made per command
// that opens the dialog, so the counts and the scripted answers must live here and not in the
// editor. init() resets it before each test function and each data row.
struct TMoveEditorLog
{
    // Incremented only in the fake editor's constructor. It stays 0 when a command ends before
    // building a dialog, as with an empty list or a missing right.
    int Created = 0;
    QList<bool> ApplyShown; // the apply box each time the dialog was shown
    // Each answer types into the bound row and says whether OK is pressed; OK that fails to save keeps the
    // dialog for the next answer, as the dialog stays open.
    QList<std::function<bool(TModificationSet &, TFakeMoveEditor &)>> Answers;
};

// Stands in for the modification dialog. The apply box is a plain public flag, so a scripted
// answer can tick or untick it, and Execute replays the log's answers in place of a person.
class TFakeMoveEditor : public TMoveEditor
{
public:
    // Counting in the constructor shows whether a command got as far as making a dialog at all.
    explicit TFakeMoveEditor(TMoveEditorLog *log) : m_log(log) { ++m_log->Created; }

    // The bound row that answers type into. Execute dereferences it, so SetEditSet must have been
    // called before Execute.
    void SetEditSet(TModificationSet *set) override { m_set = set; }
    bool ApplyChecked() const override { return Apply; }
    void SetApplyChecked(bool checked) override { Apply = checked; }
    // Each answer either cancels (it returns false) or presses OK. When CloseOk reports that the
    // save failed, the loop hands the still-open dialog to the next answer, so one script can hold
    // an OK that fails followed by a Cancel.
    bool Execute() override
    {
        // Appended before any answer runs, so the test sees the tick the dialog opened with rather
        // than one an answer set.
        m_log->ApplyShown.append(Apply);
        while (!m_log->Answers.isEmpty()) {
            // takeFirst removes the answer, so answers left unused stay queued for the next dialog
            // in the same test.
            if (!m_log->Answers.takeFirst()(*m_set, *this)) {
                CloseCancel();
                return false;
            }
            if (CloseOk())
                return true;
        }
        // Running out of answers closes the dialog as cancelled, like its close box, so a command
        // with an empty script never saves.
        CloseCancel();
        return false;
    }

    bool Apply = false;

private:
    TMoveEditorLog *m_log;
    TModificationSet *m_set = nullptr;
};

// The column order matches the space-joined expected strings in the tests: department, state,
// depositary, place, value, quantity, then the name as a fixed marker.
const QString AssetColumns = u"UseDept, UseState, Depositary, LayPlace, OriginValue, Qty, Name"_s;

// Reads asset 3 straight from the database rather than from the window's data set, so it shows
// only what was committed.
QStringList StoredAsset()
{
    return TTestDatabase::Rows(u"select %1 from assets where Id=3"_s.arg(AssetColumns));
}

// Ordered by Id so that comparisons are stable. A null column shows as an empty slot between
// spaces, which is why expected rows such as "... 工程部     2 赵六" contain runs of spaces.
QStringList StoredRecords()
{
    return TTestDatabase::Rows(u"select Id, AssetId, ModifyDate, UseDept1, UseDept2, UseState2, Depositary2, "
                               "Layplace2, OriginalValue2, Qty2, Handman from modification order by Id"_s);
}

// Types the after-values given (empty texts stay untouched) and presses OK.
std::function<bool(TModificationSet &, TFakeMoveEditor &)> TypeAndOk(const QHash<QString, QVariant> &values,
                                                                      int apply = -1)
{
    // Captures by value because the answer runs later, inside Execute, after the caller's hash is
    // gone. The values are written through the bound set's fields, so they land in the row being
    // edited.
    return [values, apply](TModificationSet &set, TFakeMoveEditor &editor) {
        for (auto it = values.begin(); it != values.end(); ++it)
            set.DataSet()->FieldByName(it.key())->SetValue(it.value());
        // 1 ticks the apply box, 0 unticks it, and the default -1 leaves it as the dialog opened
        // it.
        if (apply >= 0)
            editor.Apply = apply == 1;
        return true;
    };
}

// Returning false makes Execute close the dialog as cancelled. It is queued after an OK that is
// expected to fail, so the open dialog can end.
bool CancelDialog(TModificationSet &, TFakeMoveEditor &)
{
    return false;
}

} // namespace

class TestAssetMoves : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newRecordStartsFromTheAsset();
    void applyingCopiesTheFilledAfterValues_data();
    void applyingCopiesTheFilledAfterValues();
    void modifyOpensUntickedAndUpdates();
    void failingWriteStoresNeither_data();
    void failingWriteStoresNeither();
    void fractionalQuantityIsRefusedBeforeWriting();
    void recordOfNoAssetIsRefused_data();
    void recordOfNoAssetIsRefused();
    void emptyListModifyAndDeleteOnlySaySo_data();
    void emptyListModifyAndDeleteOnlySaySo();
    void deleteKeepsTheAsset();
    void missingRightEndsTheCommand();
    void printBindsRecordsAndAsset();

private:
    // Each of these members is rebuilt in init and released in cleanup.
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TScriptedScope> m_scripted;
    std::unique_ptr<TAssetMoves> m_moves;
    TMoveEditorLog m_log;

    // Inserts record 7 for asset 3 and record 8 for asset 4, then reopens asset 3. Record 8 is a
    // bystander that must survive every command run on asset 3.
    void OneRecord();
};

void TestAssetMoves::init()
{
    // init runs before each test function and each data row, so every case starts from a fresh
    // database.
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    // The scripted scope records messages and takes queued answers to them. FixedNow pins the
    // clock, so a new record's date can be compared exactly.
    m_scripted = std::make_unique<TScriptedScope>();
    (*m_scripted)->FixedNow = QDateTime(QDate(2008, 1, 26), QTime(15, 30));
    // The super user passes every right check unless a test sets a clerk with chosen rights.
    CurrentOperator().Clear();
    CurrentOperator().LoginId = TOperator::SuperUser;
    m_log = TMoveEditorLog();
    // Asset 3 is the window's asset. Asset 4 is checked afterwards to prove that updates touch
    // only the window's asset.
    QVERIFY(m_db->Exec(u"insert into assets(Id, Code, Name, Qty, UseDept, UseState, LayPlace, Depositary, "
                       "OriginValue, Reduced) values (3, 'A-01', '办公桌', 2, '财务部', '在用', '二楼', '张三', "
                       "1600, 0), (4, 'A-02', '椅子', 1, '后勤部', '在用', '一楼', '王五', 100, 0)"_s));
    m_moves = std::make_unique<TAssetMoves>();
    // The lambda captures this, so every editor the factory makes writes into m_log.
    m_moves->SetEditorFactory([this] { return std::make_unique<TFakeMoveEditor>(&m_log); });
    m_moves->OpenAsset(3);
}

void TestAssetMoves::cleanup()
{
    // Torn down in reverse order of creation: the window first, the database last.
    m_moves.reset();
    CurrentOperator().Clear();
    m_scripted.reset();
    m_db.reset();
}

void TestAssetMoves::OneRecord()
{
    QVERIFY(m_db->Exec(u"insert into modification(Id, AssetId, ModifyDate, UseDept1, UseDept2, Qty1, Qty2) "
                       "values (7, 3, '2007-12-01 00:00:00', '财务部', '销售部', 2, 2), "
                       "(8, 4, '2007-12-02 00:00:00', '后勤部', '财务部', 1, 1)"_s));
    // Reopening is needed for the inserted rows to be listed. A count of 1 shows that only asset
    // 3's own record is listed, not record 8.
    m_moves->OpenAsset(3);
    QCOMPARE(m_moves->Records()->DataSet()->RecordCount(), 1);
}

void TestAssetMoves::newRecordStartsFromTheAsset()
{
    QStringList started;
    // Reads every field after field 0 as the dialog first shows it, then cancels. The expected
    // values show the asset id, the fixed clock's date and the asset's current values as
    // before-values, with every after-value empty.
    m_log.Answers << [&](TModificationSet &set, TFakeMoveEditor &) {
        for (int i = 1; i < TModificationSet::FieldTotal; ++i)
            started.append(set.DataSet()->Field(i)->AsString());
        return false;
    };
    RunAction([this] { m_moves->AddClick(); });
    // A new record opens with the apply box ticked, unlike a modification.
    QCOMPARE(m_log.ApplyShown, QList<bool>{true});
    QCOMPARE(started, (QStringList{u"3"_s, u"2008-01-26"_s, QString(), u"财务部"_s, QString(), u"在用"_s,
                                   QString(), u"张三"_s, QString(), u"二楼"_s, QString(), u"1600"_s, QString(),
                                   u"2"_s, QString(), QString(), QString(), QString(), QString()}));
    // cancelled: nothing stored, no row left behind
    QVERIFY(StoredRecords().isEmpty());
    // The cancelled insert is removed from the list and the set is back in Browse, so no half-made
    // row remains.
    QCOMPARE(m_moves->Records()->DataSet()->RecordCount(), 0);
    QCOMPARE(m_moves->Records()->DataSet()->State(), TDataSetState::Browse);
}

void TestAssetMoves::applyingCopiesTheFilledAfterValues_data()
{
    QTest::addColumn<QVariantHash>("typed");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QString>("asset");

    // An after-value left empty leaves that asset column unchanged. A zero quantity is still
    // copied. With the box unticked the record is stored but the asset stays as it was.
    QTest::newRow("only the department") << QVariantHash{{u"UseDept2"_s, u"销售部"_s}} << true
                                         << u"销售部 在用 张三 二楼 1600 2 办公桌"_s;
    QTest::newRow("everything") << QVariantHash{{u"UseDept2"_s, u"销售部"_s},
                                                {u"UseState2"_s, u"闲置"_s},
                                                {u"Depositary2"_s, u"李四"_s},
                                                {u"Layplace2"_s, u"三楼"_s},
                                                {u"OriginalValue2"_s, 1250.5},
                                                {u"Qty2"_s, 3.0}}
                                << true << u"销售部 闲置 李四 三楼 1250.5 3 办公桌"_s;
    QTest::newRow("a quantity of nought") << QVariantHash{{u"Qty2"_s, 0.0}} << true
                                          << u"财务部 在用 张三 二楼 1600 0 办公桌"_s;
    QTest::newRow("box unticked") << QVariantHash{{u"UseDept2"_s, u"销售部"_s}, {u"Qty2"_s, 5.0}} << false
                                  << u"财务部 在用 张三 二楼 1600 2 办公桌"_s;
}

void TestAssetMoves::applyingCopiesTheFilledAfterValues()
{
    QFETCH(QVariantHash, typed);
    QFETCH(bool, apply);
    QFETCH(QString, asset);
    // TypeAndOk takes an int, so the bool becomes 1 or 0 and always sets the box explicitly.
    m_log.Answers << TypeAndOk(typed, apply ? 1 : 0);
    RunAction([this] { m_moves->AddClick(); });

    // No message means the first OK saved.
    QVERIFY((*m_scripted)->Messages.isEmpty());
    // the first record ever gets Id 1
    QCOMPARE(StoredRecords().size(), 1);
    // The before-department is the asset's old one even when applying changes the asset.
    QVERIFY(StoredRecords().first().startsWith(u"1 3 2008-01-26 财务部 "_s));
    QCOMPARE(StoredAsset(), QStringList{asset});
    // Asset 4 must keep its values; only the window's asset is updated.
    QCOMPARE(TTestDatabase::Rows(u"select UseDept, Qty from assets where Id=4"_s), QStringList{u"后勤部 1"_s});
    // the window's rows follow what was stored
    TAssetsSet *assets = m_moves->Assets();
    QCOMPARE(assets->DataSet()->State(), TDataSetState::Browse);
    // The window's asset row must show the same values as the database after the save, not stale
    // ones.
    QCOMPARE(QStringList({assets->UseDeptFld()->AsString(), assets->UseStateFld()->AsString(),
                          assets->DepositaryFld()->AsString(), assets->LayPlaceFld()->AsString(),
                          assets->OriginValueFld()->AsString(), assets->QtyFld()->AsString(),
                          assets->NameFld()->AsString()})
                 .join(u' '),
             asset);
    // The stored record is listed and current, with the key it was given.
    QCOMPARE(m_moves->Records()->DataSet()->RecordCount(), 1);
    QCOMPARE(m_moves->Records()->IdFld()->AsInteger(), 1);
}

void TestAssetMoves::modifyOpensUntickedAndUpdates()
{
    OneRecord();
    m_log.Answers << TypeAndOk({{u"UseDept2"_s, u"工程部"_s}, {u"Handman"_s, u"赵六"_s}});
    RunAction([this] { m_moves->ModifyClick(); });
    // A modification opens with the box unticked, so by default it changes only the record.
    QCOMPARE(m_log.ApplyShown, QList<bool>{false});
    // Record 8 of asset 4 is unchanged; only record 7 takes the typed values.
    QCOMPARE(StoredRecords(), (QStringList{u"7 3 2007-12-01 财务部 工程部     2 赵六"_s,
                                           u"8 4 2007-12-02 后勤部 财务部     1 "_s}));
    QCOMPARE(StoredAsset(), QStringList{u"财务部 在用 张三 二楼 1600 2 办公桌"_s});

    // ticked, the same dialog also moves the asset
    m_log.Answers << TypeAndOk({{u"Layplace2"_s, u"库房"_s}}, 1);
    RunAction([this] { m_moves->ModifyClick(); });
    QCOMPARE(StoredAsset(), QStringList{u"工程部 在用 张三 库房 1600 2 办公桌"_s});
    QCOMPARE(m_moves->Records()->DataSet()->RecordCount(), 1);
}

void TestAssetMoves::failingWriteStoresNeither_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("add");
    // A trigger makes any asset update abort with a message. The third row instead makes the
    // record write fail by renaming the record table.
    QTest::newRow("asset update refused, new record")
        << u"create trigger refuse before update on assets begin select raise(abort, '磁盘已满'); end"_s << true;
    QTest::newRow("asset update refused, changed record")
        << u"create trigger refuse before update on assets begin select raise(abort, '磁盘已满'); end"_s << false;
    QTest::newRow("record table renamed") << u"alter table modification rename to modification_old"_s << false;
}

void TestAssetMoves::failingWriteStoresNeither()
{
    QFETCH(QString, fault);
    QFETCH(bool, add);
    OneRecord();
    // The table name is a parameter because after the rename the rows live in modification_old.
    const QString records = u"select Id, AssetId, UseDept2, Layplace2 from %1 order by Id"_s;
    const QStringList recordsBefore = TTestDatabase::Rows(records.arg(u"modification"_s));
    const QStringList assetBefore = StoredAsset();
    QVERIFY(m_db->Exec(fault));
    const QString table = fault.contains(u"rename"_s) ? u"modification_old"_s : u"modification"_s;

    // The first OK fails and keeps the dialog open, and CancelDialog then ends it.
    m_log.Answers << TypeAndOk({{u"UseDept2"_s, u"工程部"_s}, {u"Layplace2"_s, u"库房"_s}}, 1)
                  << CancelDialog;
    RunAction([this, add] { add ? m_moves->AddClick() : m_moves->ModifyClick(); });

    // the message, the dialog stays open with the input, and Cancel leaves everything as it was
    QCOMPARE((*m_scripted)->Messages.size(), 1);
    const QString message = (*m_scripted)->LastMessageText();
    QVERIFY2(message.startsWith(u"\r\n保存出错,提示如下:"_s), qPrintable(message));
    // Neither the record nor the asset changed: the record and the asset update are stored
    // together or not at all.
    QCOMPARE(TTestDatabase::Rows(records.arg(table)), recordsBefore);
    QCOMPARE(StoredAsset(), assetBefore);
    // The window's asset row is back in Browse with the stored department and place, not the typed
    // 工程部 and 库房.
    TAssetsSet *assets = m_moves->Assets();
    QCOMPARE(assets->DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(assets->UseDeptFld()->AsString(), u"财务部"_s);
    QCOMPARE(assets->LayPlaceFld()->AsString(), u"二楼"_s);
    // The record list also returns to its stored after-department, 销售部, after the cancel.
    TDataSet *rows = m_moves->Records()->DataSet();
    QCOMPARE(rows->State(), TDataSetState::Browse);
    QCOMPARE(rows->RecordCount(), 1);
    QCOMPARE(m_moves->Records()->UseDept2Fld()->AsString(), u"销售部"_s);
}

void TestAssetMoves::fractionalQuantityIsRefusedBeforeWriting()
{
    QVariantHash typed{{u"UseDept2"_s, u"销售部"_s}, {u"Qty2"_s, 1.5}};
    // The box is left as a new record opens, ticked, so the quantity 1.5 would be applied to the
    // asset. That is refused with a message naming the value, before anything is written.
    m_log.Answers << TypeAndOk(typed) << CancelDialog;
    RunAction([this] { m_moves->AddClick(); });
    QCOMPARE((*m_scripted)->Messages.size(), 1);
    const QString message = (*m_scripted)->LastMessageText();
    QVERIFY2(message.contains(u"1.5"_s) && message.contains(u"整数"_s), qPrintable(message));
    QVERIFY(StoredRecords().isEmpty());
    QCOMPARE(StoredAsset(), QStringList{u"财务部 在用 张三 二楼 1600 2 办公桌"_s});
    // The asset set is in Browse again after the refusal.
    QCOMPARE(m_moves->Assets()->DataSet()->State(), TDataSetState::Browse);

    // as a record only, without applying, the quantity is kept as typed
    (*m_scripted)->Messages.clear();
    // Unticked, the record is saved alone, and 1.5 is stored as typed in Qty2.
    m_log.Answers << TypeAndOk(typed, 0);
    RunAction([this] { m_moves->AddClick(); });
    QVERIFY((*m_scripted)->Messages.isEmpty());
    // The refused attempt stored nothing, so this record still gets Id 1.
    QCOMPARE(StoredRecords(), QStringList{u"1 3 2008-01-26 财务部 销售部     1.5 "_s});
    QCOMPARE(StoredAsset(), QStringList{u"财务部 在用 张三 二楼 1600 2 办公桌"_s});
}

void TestAssetMoves::recordOfNoAssetIsRefused_data()
{
    QTest::addColumn<int>("assetId");
    QTest::addColumn<bool>("apply");
    // 999 never existed. Asset 3 exists when the window opens and is deleted before OK, both with
    // the box unticked and ticked.
    QTest::newRow("no such asset") << 999 << false;
    QTest::newRow("deleted meanwhile, record only") << 3 << false;
    QTest::newRow("deleted meanwhile, applied") << 3 << true;
}

void TestAssetMoves::recordOfNoAssetIsRefused()
{
    QFETCH(int, assetId);
    QFETCH(bool, apply);
    m_moves->OpenAsset(assetId);
    // another session deletes the asset while the window is open
    QVERIFY(m_db->Exec(u"delete from assets where Id=3"_s));
    m_log.Answers << TypeAndOk({{u"UseDept2"_s, u"销售部"_s}}, apply ? 1 : 0) << CancelDialog;
    RunAction([this] { m_moves->AddClick(); });
    // The refusal names the window's asset id and appears once; CancelDialog then ends the dialog.
    QCOMPARE(
        (*m_scripted)->MessageTexts(),
        QStringList(u"\r\n保存出错,提示如下:Id 为 %1 的资产不存在,可能已被其他用户删除,记录未保存.\t"_s.arg(
            assetId)));
    QVERIFY(StoredRecords().isEmpty());
    // Only asset 4 remains, so the refusal did not recreate the deleted asset.
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from assets"_s), QStringList(u"1"_s));
    QCOMPARE(m_moves->Records()->DataSet()->RecordCount(), 0);
}

void TestAssetMoves::emptyListModifyAndDeleteOnlySaySo_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("修改") << true;
    QTest::newRow("删除") << false;
}

void TestAssetMoves::emptyListModifyAndDeleteOnlySaySo()
{
    QFETCH(bool, modify);
    // A dialog answer and a message answer are both queued. Created staying 0 proves the dialog
    // was never built and the only message is the empty-list one.
    m_log.Answers << TypeAndOk({{u"UseDept2"_s, u"销售部"_s}}, 1);
    (*m_scripted)->MessageAnswers << TMsgButton::Ok;
    RunAction([this, modify] { modify ? m_moves->ModifyClick() : m_moves->DeleteClick(); });
    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{u"\r\n数据集为空, 不能进行操作.\t"_s});
    QCOMPARE(m_log.Created, 0);
    QVERIFY(StoredRecords().isEmpty());
    QCOMPARE(m_moves->Records()->DataSet()->RecordCount(), 0);
    // The asset is untouched, although the queued answer would have applied a change.
    QCOMPARE(StoredAsset(), QStringList{u"财务部 在用 张三 二楼 1600 2 办公桌"_s});
}

void TestAssetMoves::deleteKeepsTheAsset()
{
    OneRecord();
    // Ticked, so the modification moves asset 3 to 工程部 before the delete is tried.
    m_log.Answers << TypeAndOk({{u"UseDept2"_s, u"工程部"_s}}, 1);
    RunAction([this] { m_moves->ModifyClick(); });
    QCOMPARE(StoredAsset(), QStringList{u"工程部 在用 张三 二楼 1600 2 办公桌"_s});

    (*m_scripted)->Messages.clear();
    (*m_scripted)->MessageAnswers << TMsgButton::Cancel << TMsgButton::Ok;
    RunAction([this] { m_moves->DeleteClick(); });
    QCOMPARE(StoredRecords().size(), 2);
    RunAction([this] { m_moves->DeleteClick(); });
    // value(0) is the first message, the confirmation question. It gives an empty string rather
    // than failing when no message was shown.
    QCOMPARE((*m_scripted)->MessageTexts().value(0), u"\r您确定要删除 当前记录 吗?\t\t"_s);
    // Only record 7 is deleted; record 8 of asset 4 stays.
    QCOMPARE(StoredRecords(), QStringList{u"8 4 2007-12-02 后勤部 财务部     1 "_s});
    QCOMPARE(m_moves->Records()->DataSet()->RecordCount(), 0);
    // the asset is not changed back
    QCOMPARE(StoredAsset(), QStringList{u"工程部 在用 张三 二楼 1600 2 办公桌"_s});
}

void TestAssetMoves::missingRightEndsTheCommand()
{
    OneRecord();
    // A clerk holding only the two listed rights, so the commands' own right check fails.
    CurrentOperator().LoginId = u"clerk"_s;
    CurrentOperator().Rights = RightsText({Right::AssetModify, Right::AssetReduce});
    m_log.Answers << TypeAndOk({{u"UseDept2"_s, u"工程部"_s}}, 1);
    // Each command must show this same refusal text, with its number.
    const QString refusal = u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(18).\t"_s;
    // Member-function pointers run all three commands through one loop. Messages are cleared each
    // time, so each command must show exactly one refusal.
    for (const auto &command : {&TAssetMoves::AddClick, &TAssetMoves::ModifyClick, &TAssetMoves::DeleteClick}) {
        (*m_scripted)->Messages.clear();
        RunAction([this, command] { (m_moves.get()->*command)(); });
        QCOMPARE((*m_scripted)->MessageTexts(), QStringList{refusal});
    }
    // No dialog was made and both records remain.
    QCOMPARE(m_log.Created, 0);
    QCOMPARE(StoredRecords().size(), 2);
}

void TestAssetMoves::printBindsRecordsAndAsset()
{
    QList<TDataSet *> bound;
    int group = 0;
    // PrintClick passes the sets to bind and a group id to the callback; the test captures them
    // instead of printing.
    m_moves->PrintClick([&](const QList<TDataSet *> &sets, int groupId) {
        bound = sets;
        group = groupId;
    });
    QCOMPARE(group, 3);
    // The records come first, then the asset's set.
    QCOMPARE(bound, (QList<TDataSet *>{m_moves->Records()->DataSet(), m_moves->Assets()->DataSet()}));
}

QTEST_GUILESS_MAIN(TestAssetMoves)
#include "test_asset_moves.moc"
