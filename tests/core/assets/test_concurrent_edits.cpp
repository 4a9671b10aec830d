// Two sessions on one database: a row edited here while another program (a second connection) or another
// window changed it. A write takes only the columns this edit changed and only where they still hold what was
// read; a conflict writes nothing and is told. Every open list of assets shows what is stored after a write.

#include "assets/asset_changes.h"
#include "assets/asset_import.h"
#include "assets/asset_set.h"
#include "data/database.h"
#include "data/optimistic_write.h"
#include "fake_asset_editor.h"
#include "records/accessories_set.h"
#include "records/asset_image_set.h"
#include "records/asset_moves.h"
#include "records/asset_reducer.h"
#include "records/repair_set.h"
#include "scripted_interaction.h"
#include "settings/company.h"
#include "settings/key_value.h"
#include "settings/options.h"
#include "support/errors.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/operator_set.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// How a concurrent write ended. The data rows store it as int(outcome) because the table columns
// are int, so the values run Saved 0, Conflict 1, Gone 2 in declaration order and must stay in
// that order for the expected numbers to match.
enum TOutcome
{
    // The write returned without throwing.
    Saved,
    // The write threw EConflict: another session changed a column this write was about to set, or
    // changed a row it was about to delete.
    Conflict,
    // The write threw ERowGone: the other session deleted the row after it was read.
    Gone
};

// The asset every case starts from, and a second one already reduced.
bool TwoAssets(const TTestDatabase &fixture)
{
    // Asset 1 is the row every case edits. Its UseState and ReduceWay are left null, which is why
    // each expected stored text has an empty field (two spaces) and a trailing space. Asset 2 is
    // already reduced, so the in-service list starts with one row, and the undo case has a
    // reduction to take back.
    return fixture.Exec(
               u"insert into assets(Id, Code, Kind, Name, UseDept, Qty, OriginValue, Reduced) values "
               "(1, 'A1', '电脑', '甲', '技术部', 1, 12000, 0)"_s) &&
           fixture.Exec(
               u"insert into assets(Id, Code, Kind, Name, UseDept, Qty, OriginValue, Reduced, ReduceWay) "
               "values (2, 'A2', '电脑', '乙', '技术部', 1, 8000, 1, '报废')"_s);
}

QStringList StoredAsset()
{
    // From the expected texts, each row comes back as one string with its values separated by
    // spaces and a null value left empty. When asset 1 has been deleted the list is empty.
    return TTestDatabase::Rows(
        u"select Name, UseDept, UseState, Qty, Reduced, ReduceWay from assets where Id=1"_s);
}

// Runs a write and says how it ended.
TOutcome Outcome(const std::function<void()> &write)
{
    // Any exception other than these two is not caught, so it escapes and fails the test instead
    // of being counted as an outcome.
    try {
        write();
        return Saved;
    } catch (const EConflict &error) {
        // A conflict carrying a different text still counts as Conflict, but the text is logged so
        // that the wording shown to the user can be checked in the test output.
        if (error.Message() != ConflictMessage)
            qWarning("%s", qPrintable(error.Message()));
        return Conflict;
    } catch (const ERowGone &) {
        return Gone;
    }
}

// A TAssetReducer with no window. Its text and undo setters drop their input. Reduction hands back
// a fixed reduction whose way is 出售, which is what the reduce cases expect in ReduceWay.
class TOneReducer : public TAssetReducer
{
public:
    // The asset texts are ignored; the reduction returned below does not depend on them.
    void SetAssetTexts(const QString &, const QString &, const QString &, const QString &) override {}
    TReduceData Reduction() const override
    {
        return {QDateTime(QDate(2024, 5, 1), QTime(0, 0)), u"出售"_s, u"王"_s, u"李"_s, QString()};
    }
    void SetReduction(const TReduceData &) override {}
    void SetUndoEnabled(bool) override {}
    // Post-increment makes only the first call succeed. The first call compares Shown 0 and
    // returns true, leaving Shown at 1. Any later call returns false, so a second prompt would
    // count as cancelled.
    bool Execute() override { return Shown++ == 0; }
    int Shown = 0;
};

} // namespace

// There is no per-test state beyond the three members. init builds the fixture database and the
// second session before each run, and cleanup tears them down in reverse order.
class TestConcurrentEdits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void assetEdits_data();
    void assetEdits();
    void modificationAppliedWhileEditing_data();
    void modificationAppliedWhileEditing();
    void editorStaysOpenOnConflict_data();
    void editorStaysOpenOnConflict();
    void otherEditors_data();
    void otherEditors();
    void listsShowWhatIsStored_data();
    void listsShowWhatIsStored();

private:
    // The database this process's data sets and windows use. It holds the two assets from
    // TwoAssets.
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TDatabase> m_other; // the second session: another program on the same database
    // Records the messages the code under test shows and supplies queued answers to them. Tests
    // reach it through (*m_scripted)->Messages and ->MessageAnswers.
    std::unique_ptr<TScriptedScope> m_scripted;
};

void TestConcurrentEdits::init()
{
    // The fixture must exist and hold both assets before the second session connects, so that the
    // other program sees the same rows from its start.
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    QVERIFY(TwoAssets(*m_db));
    m_other = std::make_unique<TDatabase>();
    // Connecting with the fixture's own connection string puts both sessions on the same database
    // file.
    QVERIFY(m_other->Connect(m_db->ConnectionString()));
    m_scripted = std::make_unique<TScriptedScope>();
    // Clearing first drops any fields left from an earlier run. Only LoginId is then set, to
    // TOperator::SuperUser, so every write in these tests is done under that login.
    CurrentOperator().Clear();
    CurrentOperator().LoginId = TOperator::SuperUser;
}

void TestConcurrentEdits::cleanup()
{
    // The reverse of init: the operator is cleared, the message scope ends, and the second session
    // closes before the database it is connected to is released.
    CurrentOperator().Clear();
    m_scripted.reset();
    m_other.reset();
    m_db.reset();
}

void TestConcurrentEdits::assetEdits_data()
{
    // Each row: the other session runs `other` after this session has read the list. This session
    // then sets `column` to `value` and saves, or reduces the asset when `reduce` is set.
    // `outcome` and the stored row are then compared.
    QTest::addColumn<QString>("other");  // what the other session runs after this one read the list
    QTest::addColumn<bool>("reduce");    // this session reduces the asset rather than edit it
    QTest::addColumn<QString>("column"); // the field this edit changes
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("stored"); // Name UseDept UseState Qty Reduced ReduceWay afterwards

    // The rename and the reduction are shared by several rows as the other session's write.
    const QString rename = u"update assets set Name='丙' where Id=1"_s;
    const QString reduce = u"update assets set Reduced=1, ReduceWay='报废' where Id=1"_s;
    // Both sessions write Name: the other session's 丙 stays and this session's 丁 is refused.
    QTest::newRow("edit/edit, same column")
        << rename << false << u"Name"_s << u"丁"_s << int(Conflict) << u"丙 技术部  1 0 "_s;
    // Columns that differ merge. The other session's UseDept and this session's Name both end up
    // stored.
    QTest::newRow("edit/edit, other columns") << u"update assets set UseDept='销售部' where Id=1"_s << false
                                              << u"Name"_s << u"丁"_s << int(Saved) << u"丁 销售部  1 0 "_s;
    // UseState was null when read. Once the other session fills it, this session's edit of the
    // same column conflicts, so a null that has since become a value counts as changed.
    QTest::newRow("edit/edit, a null column filled")
        << u"update assets set UseState='在用' where Id=1"_s << false << u"UseState"_s << u"闲置"_s
        << int(Conflict) << u"甲 技术部 在用 1 0 "_s;
    QTest::newRow("edit/edit, nobody else")
        << QString() << false << u"UseState"_s << u"闲置"_s << int(Saved) << u"甲 技术部 闲置 1 0 "_s;
    // Changing only the letter case of Code (A1 to a1) still counts as a change, so the comparison
    // with the read value is case-sensitive.
    QTest::newRow("edit/edit, a case-only rename")
        << u"update assets set Code='a1' where Id=1"_s << false << u"Code"_s << u"A-1"_s << int(Conflict)
        << u"甲 技术部  1 0 "_s;
    QTest::newRow("edit/reduce: the reduction stays")
        << reduce << false << u"Name"_s << u"丁"_s << int(Saved) << u"丁 技术部  1 1 报废"_s;
    // Only the changed Qty is written, so the other session's Reduced 1 and ReduceWay 报废 survive
    // beside Qty 3.
    QTest::newRow("edit/reduce, the quantity")
        << reduce << false << u"Qty"_s << u"3"_s << int(Saved) << u"甲 技术部  3 1 报废"_s;
    // The reduction writes only Reduced and ReduceWay. The rename by the other session stays, and
    // this session's way 出售 is stored.
    QTest::newRow("reduce/edit: the new name stays")
        << rename << true << QString() << QString() << int(Saved) << u"丙 技术部  1 1 出售"_s;
    // Both sessions reduce: this one is refused and the first reduction (报废) stays.
    QTest::newRow("reduce/reduce") << reduce << true << QString() << QString() << int(Conflict)
                                   << u"甲 技术部  1 1 报废"_s;
    // A null stored text stands for the deleted row: assetEdits turns it into an empty list of
    // rows.
    QTest::newRow("edit/delete") << u"delete from assets where Id=1"_s << false << u"Name"_s << u"丁"_s
                                 << int(Gone) << QString();
    QTest::newRow("reduce/delete") << u"delete from assets where Id=1"_s << true << QString() << QString()
                                   << int(Gone) << QString();
}

void TestConcurrentEdits::assetEdits()
{
    QFETCH(QString, other);
    QFETCH(bool, reduce);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, outcome);
    QFETCH(QString, stored);

    TAssetsSet assets;
    // The list is read before the other session writes, and the cursor is placed on asset 1. The
    // field values held are therefore the ones read.
    assets.OpenList(-1);
    QVERIFY(assets.DataSet()->Locate(u"Id"_s, {1}));
    // An empty statement is the "nobody else" row: no other session writes.
    if (!other.isEmpty())
        m_other->Execute(other);

    TDataSet *ds = assets.DataSet();
    // Name and Reduced as read. A refused write must leave the list showing exactly these.
    const QStringList before{assets.NameFld()->AsString(), assets.ReducedFld()->AsString()};
    const TOutcome result = Outcome([&] {
        ds->Edit();
        // The reduction sets the fields on the list's own row and stores them through SaveReduce.
        // Post runs only after SaveReduce has returned, so a refused reduction never reaches Post.
        if (reduce) {
            assets.ReducedFld()->SetAsInteger(1);
            assets.ReduceWayFld()->SetAsString(u"出售"_s);
            try {
                assets.SaveReduce();
            } catch (...) {
                // Cancel returns the data set to Browse with the values it read, and rethrowing
                // lets Outcome classify the error.
                ds->Cancel();
                throw;
            }
            ds->Post();
        } else {
            // FieldByName takes the column from the data row; Save is expected to store the edit
            // and leave the data set in Browse, as checked below.
            ds->FieldByName(column)->SetAsString(value);
            assets.Save();
        }
    });
    QCOMPARE(int(result), outcome);
    QCOMPARE(StoredAsset(), stored.isNull() ? QStringList() : QStringList{stored});
    // a refused write leaves the list as it was read
    QCOMPARE(ds->State(), TDataSetState::Browse);
    // Only a refused write is compared with what was read. After a successful save the list shows
    // the merged row instead.
    if (result != Saved)
        QCOMPARE((QStringList{assets.NameFld()->AsString(), assets.ReducedFld()->AsString()}), before);
}

// A modification of another window changes UseDept while this edit is open. Editing the same
// column conflicts (and 丁 never reaches UseDept); editing Name merges with 销售部.
void TestConcurrentEdits::modificationAppliedWhileEditing_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("stored");
    QTest::newRow("the column the modification moved")
        << u"UseDept"_s << int(Conflict) << u"甲 销售部  1 0 "_s;
    QTest::newRow("another column") << u"Name"_s << int(Saved) << u"丁 销售部  1 0 "_s;
}

void TestConcurrentEdits::modificationAppliedWhileEditing()
{
    QFETCH(QString, column);
    QFETCH(int, outcome);
    QFETCH(QString, stored);

    TAssetsSet assets;
    assets.OpenList(-1);
    QVERIFY(assets.DataSet()->Locate(u"Id"_s, {1}));
    // The edit starts before the move, so the original values it holds come from before the
    // modification.
    assets.DataSet()->Edit();
    assets.DataSet()->FieldByName(column)->SetAsString(u"丁"_s);

    // the ledger of another window moves the asset to 销售部 and applies it
    TAssetMoves moves;
    moves.OpenAsset(1);
    moves.Records()->DataSet()->Append();
    moves.Records()->AssetIdFld()->SetAsInteger(1);
    moves.Records()->UseDept2Fld()->SetAsString(u"销售部"_s);
    // Judging by the check that follows, SaveRecord(true) stores the modification and also changes
    // the asset row's UseDept.
    moves.SaveRecord(true);
    QCOMPARE(StoredAsset(), QStringList{u"甲 销售部  1 0 "_s});

    // The save only now meets the changed row, so the outcome depends on whether `column` is the
    // one the modification moved.
    QCOMPARE(int(Outcome([&] { assets.Save(); })), outcome);
    QCOMPARE(StoredAsset(), QStringList{stored});
}

// The row choices are the two answers to the conflict question. No keeps the typed 丁 in the
// editor. Yes reads the row again and shows the other program's 丙.
void TestConcurrentEdits::editorStaysOpenOnConflict_data()
{
    QTest::addColumn<bool>("reload");
    QTest::addColumn<QString>("shownAgain"); // the name the editor shows the second time
    QTest::newRow("keep what was typed") << false << u"丁"_s;
    QTest::newRow("read it again") << true << u"丙"_s;
}

void TestConcurrentEdits::editorStaysOpenOnConflict()
{
    QFETCH(bool, reload);
    QFETCH(QString, shownAgain);

    TAssetManager manager;
    TAssetEditorLog log;
    // Each time the manager shows an editor, the factory makes one that records into `log` what it
    // showed and takes its answers from there.
    manager.SetEditorFactory([&log] { return std::make_unique<TFakeAssetEditor>(&log); });
    manager.OpenList(-1);
    QVERIFY(manager.DataSet()->Locate(u"Id"_s, {1}));
    // while the editor is open, another program renames the asset
    log.Answers << [this](TFakeAssetEditor &editor) {
        m_other->Execute(u"update assets set Name='丙' where Id=1"_s);
        editor.SetBoxText(u"AssetName"_s, u"丁"_s);
        return true;
    };
    (*m_scripted)->MessageAnswers << (reload ? TMsgButton::Yes : TMsgButton::No);
    manager.ModifyClick();

    // Exactly one message: the conflict question, with no further error after it.
    QCOMPARE((*m_scripted)->Messages.size(), 1);
    const TMessageRequest &asked = (*m_scripted)->Messages.first();
    QVERIFY2(asked.Text.startsWith(ConflictMessage), qPrintable(asked.Text));
    QVERIFY2(asked.Text.contains(u"重新读取"_s), qPrintable(asked.Text));
    QCOMPARE(asked.Buttons, int(TMsgButton::Yes) | int(TMsgButton::No));
    // nothing written, the editor shown again (and then cancelled)
    QCOMPARE(log.Shown.size(), 2);
    QCOMPARE(log.Shown.at(1).value(u"AssetName"_s), shownAgain);
    // The stored row keeps the other program's rename, so nothing of this edit was written.
    QCOMPARE(StoredAsset(), QStringList{u"丙 技术部  1 0 "_s});
    // After the second editor is cancelled, the list shows the stored 丙 only if the row was read
    // again; otherwise it still holds the 甲 it read first.
    QCOMPARE(manager.NameFld()->AsString(), reload ? u"丙"_s : u"甲"_s);
}

// Each row names an editor kind. The other session changes or deletes that editor's row after it
// was read; `check` then reads what is stored, and `stored` is its single result row.
void TestConcurrentEdits::otherEditors_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("other"); // run by the other session after this one read the row
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("check"); // a query of what is stored afterwards
    QTest::addColumn<QString>("stored");

    QTest::newRow("repair, same column")
        << u"repair"_s << u"update repair set Malfunction='黑屏' where Id=1"_s << int(Conflict)
        << u"select Malfunction, Handman from repair"_s << u"黑屏 张"_s;
    QTest::newRow("repair, other columns")
        << u"repair"_s << u"update repair set Handman='赵' where Id=1"_s << int(Saved)
        << u"select Malfunction, Handman from repair"_s << u"不开机 赵"_s;
    QTest::newRow("repair deleted") << u"repair"_s << u"delete from repair"_s << int(Gone)
                                    << u"select count(*) from repair"_s << u"0"_s;
    // Deleting a row that another session changed since it was read is refused: the row stays with
    // the other session's Handman.
    QTest::newRow("repair delete, changed")
        << u"repair-delete"_s << u"update repair set Handman='赵' where Id=1"_s << int(Conflict)
        << u"select Malfunction, Handman from repair"_s << u"坏 赵"_s;
    QTest::newRow("accessory") << u"accessory"_s << u"update accessories set ProductName='键盘' where Id=1"_s
                               << int(Conflict) << u"select ProductName from accessories"_s << u"键盘"_s;
    QTest::newRow("picture subject") << u"picture"_s << u"update assetimages set Subject='侧面' where Id=1"_s
                                     << int(Conflict) << u"select Subject from assetimages"_s << u"侧面"_s;
    QTest::newRow("operator") << u"operator"_s << u"update operator set Name='老王' where LoginId='clerk'"_s
                              << int(Conflict)
                              << u"select Name, Contact from operator where LoginId='clerk'"_s << u"老王 "_s;
    QTest::newRow("operator, other columns")
        << u"operator"_s << u"update operator set Contact='110' where LoginId='clerk'"_s << int(Saved)
        << u"select Name, Contact from operator where LoginId='clerk'"_s << u"小王 110"_s;
    // Company keeps one row with Id 0, which otherwise starts empty, so the check query returns
    // exactly one row.
    QTest::newRow("company") << u"company"_s << u"update Company set CompanyName='别家公司' where Id=0"_s
                             << int(Conflict) << u"select CompanyName from Company"_s << u"别家公司"_s;
    QTest::newRow("pick lists") << u"options"_s << u"update options set List='台' where [Key]=0"_s
                                << int(Conflict) << u"select List from options where [Key]=0"_s << u"台"_s;
    QTest::newRow("setting") << u"setting"_s << u"update keyvalue set [Value]='x' where KeyId=0"_s
                             << int(Conflict) << u"select [Value] from keyvalue where KeyId=0"_s << u"x"_s;
}

void TestConcurrentEdits::otherEditors()
{
    QFETCH(QString, editor);
    QFETCH(QString, other);
    QFETCH(int, outcome);
    QFETCH(QString, check);
    QFETCH(QString, stored);

    // One row in each table that an editor reads. All of them belong to asset 1, which the fixture
    // made.
    QVERIFY(m_db->Exec(u"insert into repair(Id, AssetId, Malfunction, Handman) values (1, 1, '坏', '张')"_s));
    QVERIFY(m_db->Exec(u"insert into accessories(Id, AssetId, ProductName) values (1, 1, '鼠标')"_s));
    QVERIFY(m_db->Exec(u"insert into assetimages(Id, AssetId, Subject) values (1, 1, '正面')"_s));
    QVERIFY(m_db->Exec(
        u"insert into operator(LoginId, [Password], Name, Rights) values ('clerk', '', '王', '')"_s));
    // Emptying Company first makes the single check row certain, whatever a new database holds
    // there.
    QVERIFY(m_db->Exec(u"delete from Company"_s));
    QVERIFY(m_db->Exec(u"insert into Company(Id, CompanyName, Updated) values (0, '本公司', 0)"_s));

    // Every object the lambdas use is declared here, outside the branches, because `write`
    // captures them by reference and runs only after the branches have ended.
    std::function<void()> write;
    TRepairSet repairs;
    TAccessoriesSet accessories;
    TAssetImageSet images;
    TOperatorSet operators;
    TCompany company;
    std::unique_ptr<TOptions> options;
    QVariant setting;
    // each editor reads its row, then the other session writes, then the editor saves
    if (editor.startsWith(u"repair"_s)) {
        repairs.OpenByAsset(1);
        // "repair" edits Malfunction and saves. "repair-delete" deletes the row read, so the same
        // data row tests both the edit and the delete.
        write = editor == u"repair"_s ? std::function<void()>([&] {
            repairs.DataSet()->Edit();
            repairs.DataSet()->FieldByName(u"Malfunction"_s)->SetAsString(u"不开机"_s);
            repairs.Save();
        })
                                      : std::function<void()>([&] { repairs.Delete(); });
    } else if (editor == u"accessory"_s) {
        accessories.OpenByAsset(1);
        write = [&] {
            accessories.DataSet()->Edit();
            accessories.DataSet()->FieldByName(u"ProductName"_s)->SetAsString(u"耳机"_s);
            accessories.Save();
        };
    } else if (editor == u"picture"_s) {
        images.OpenByAsset(1);
        // SetSubject writes the subject of picture 1 of the images read.
        write = [&] { images.SetSubject(1, u"背面"_s); };
    } else if (editor == u"operator"_s) {
        // the working copy read when the window opened
        write = [&] {
            // The empty texts leave those fields alone. In the "other columns" row the other
            // session's Contact 110 stays beside the name 小王.
            operators.UpdateOperator(u"clerk"_s, QString(), QString(), QString(), QString(), u"小王"_s);
        };
    } else if (editor == u"company"_s) {
        // The company is read here, before the other session writes, so SaveCompany compares
        // against the old name.
        company.LoadCompany();
        write = [&] {
            company.CompanyName = u"新名称"_s;
            company.SaveCompany();
        };
    } else if (editor == u"options"_s) {
        // The options are read when TOptions is made, so this must happen before the other session
        // changes the list.
        options = std::make_unique<TOptions>();
        write = [&] {
            options->SetList(0, u"套"_s);
            options->SaveLists();
        };
    } else {
        // The value read is passed back as the third argument of SetValue. The stored value no
        // longer matches it after the other session writes, which is what makes the expected
        // outcome a conflict.
        setting = GlobalKeyValue().GetValue(0);
        write = [&] { GlobalKeyValue().SetValue(0, u"y"_s, setting); };
    }
    // Every editor has read its row by now. The other session writes only after that, and the save
    // comes after the write.
    m_other->Execute(other);
    QCOMPARE(int(Outcome(write)), outcome);
    QCOMPARE(TTestDatabase::Rows(check), QStringList{stored});
}

// Each write happens in another window while a list of the assets in service stays open. `listed`
// is what that list holds afterwards, sorted.
void TestConcurrentEdits::listsShowWhatIsStored_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("listed"); // Id Name UseDept Qty of the in-service list afterwards

    QTest::newRow("modification applied") << u"apply"_s << QStringList{u"1 甲 销售部 1"_s};
    // Reducing asset 1 leaves no asset in service, so the open list becomes empty.
    QTest::newRow("reduction") << u"reduce"_s << QStringList();
    // Undoing the reduction of asset 2 brings it back into service beside asset 1.
    QTest::newRow("reduction undone") << u"undo"_s << QStringList{u"1 甲 技术部 1"_s, u"2 乙 技术部 1"_s};
    QTest::newRow("stocktaking quantity") << u"count"_s << QStringList{u"1 甲 技术部 4"_s};
    // The imported asset gets Id 3, the next after the fixture's two.
    QTest::newRow("import") << u"import"_s << QStringList{u"1 甲 技术部 1"_s, u"3 新 仓库 2"_s};
}

void TestConcurrentEdits::listsShowWhatIsStored()
{
    QFETCH(QString, write);
    QFETCH(QStringList, listed);

    // the list a clerk has open: the assets in service
    TAssetsSet shown;
    // OpenList(0) gives the assets in service. Asset 2 is reduced, so only asset 1 is listed here.
    shown.OpenList(0);
    QCOMPARE(shown.DataSet()->RecordCount(), 1);

    // the write happens in another window
    TAssetManager manager;
    // A separate list in the other window. The writes go through it or through other objects,
    // never through `shown`.
    manager.OpenList(-1);
    if (write == u"apply"_s) {
        TAssetMoves moves;
        moves.OpenAsset(1);
        moves.Records()->DataSet()->Append();
        moves.Records()->AssetIdFld()->SetAsInteger(1);
        moves.Records()->UseDept2Fld()->SetAsString(u"销售部"_s);
        moves.SaveRecord(true);
    } else if (write == u"reduce"_s) {
        QVERIFY(manager.DataSet()->Locate(u"Id"_s, {1}));
        // The factory gives a TOneReducer. Its Execute accepts only the first prompt, which
        // carries the fixed reduction.
        manager.ReduceClick([] { return std::make_unique<TOneReducer>(); }, {});
    } else if (write == u"undo"_s) {
        QVERIFY(manager.DataSet()->Locate(u"Id"_s, {2}));
        manager.UndoReduce();
    } else if (write == u"count"_s) {
        QVERIFY(manager.DataSet()->Locate(u"Id"_s, {1}));
        // SetQty stores the counted quantity of the current asset, 4, as the stocktaking would.
        manager.SetQty(4);
    } else {
        TAssetsSet target;
        // OpenById(-1) is used as an empty target. One row is appended and posted there, and then
        // ImportAssetRows stores it, reporting one row.
        target.OpenById(-1);
        target.DataSet()->Append();
        target.NameFld()->SetAsString(u"新"_s);
        target.UseDeptFld()->SetAsString(u"仓库"_s);
        target.QtyFld()->SetAsInteger(2);
        target.ReducedFld()->SetAsInteger(0);
        target.DataSet()->Post();
        QCOMPARE(ImportAssetRows(target), 1);
    }

    QStringList rows;
    TDataSet *ds = shown.DataSet();
    // RowValue reads each row by index, so the comparison doesn't move the list's cursor.
    for (int row = 0; row < ds->RecordCount(); ++row) {
        QStringList values;
        for (TField *field : {shown.IdFld(), shown.NameFld(), shown.UseDeptFld(), shown.QtyFld()})
            values.append(ds->RowValue(row, field->Index()).toString());
        rows.append(values.join(u' '));
    }
    // Sorted so the comparison doesn't depend on the list's order.
    rows.sort();
    QCOMPARE(rows, listed);
    // None of the writes may ask or warn through a message.
    QCOMPARE((*m_scripted)->Messages.size(), 0);
}

// These tests need only a core application: no window is ever shown.
QTEST_GUILESS_MAIN(TestConcurrentEdits)
#include "test_concurrent_edits.moc"
