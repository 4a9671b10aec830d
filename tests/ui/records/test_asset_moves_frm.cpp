// The modification ledger window driven as a person would: the asset above the grid, the grid's menu, adding
// a record through the dialog that moves the asset, a double click that modifies, a refused fractional
// quantity, and modify and delete on an empty list.
#include "assets/asset_set.h"
#include "data/dataset_model.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "grid/rovo_db_grid.h"
#include "records/asset_moves_frm.h"
#include "window_session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Asset 3's department, state, depositary, place, original value and quantity, as one space-joined
// row.
QStringList StoredAsset()
{
    return TTestDatabase::Rows(
        u"select UseDept, UseState, Depositary, LayPlace, OriginValue, Qty from assets "
        "where Id=3"_s);
}

// Description is cast to TEXT so it is read as text. The expected strings show null fields as
// empty, which leaves trailing spaces.
QStringList StoredRecords()
{
    return TTestDatabase::Rows(
        u"select Id, AssetId, ModifyDate, UseDept1, UseDept2, Qty2, CAST(Description AS "
        "TEXT) from modification order by Id"_s);
}

// Returns the first action whose text equals the caption, or nullptr when none does.
QAction *MenuEntry(QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

} // namespace

class TestAssetMovesFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheAssetAndItsRecords();
    void addedRecordMovesTheAsset();
    void doubleClickModifiesAndRefusesAFraction();
    void emptyListModifyAndDeleteOnlySaySo();
    void mainListOpensTheLedgerOfItsCurrentAsset();

private:
    // A fresh session is made in init() and dropped in cleanup(), so each test starts from the
    // same two assets and two records.
    std::unique_ptr<TWindowSession> m_session;
};

void TestAssetMovesFrm::init()
{
    m_session = std::make_unique<TWindowSession>();
    // Asset 3 has every shown field filled. Asset 4 has nulls and no modification records, which
    // the empty-list test relies on.
    QVERIFY(m_session->db.Exec(
        u"insert into assets(Id, Code, Name, PartNo, GBCode, Factory, BuildDate, Unit, Config, Qty, UseDept, "
        "UseState, LayPlace, Depositary, AddKind, OriginValue, Reduced) values (3, 'A-01', '办公桌', '1.6m', "
        "'GB1', '木器厂', '2003年', '张', '实木', 2, '财务部', '在用', '二楼', '张三', '购入', 1600, 0), "
        "(4, 'A-02', '椅子', NULL, NULL, NULL, NULL, NULL, NULL, 1, '后勤部', '在用', '一楼', '王五', NULL, 100, 0)"_s));
    // Records 7 and 8 both belong to asset 3, so the next record added gets Id 9.
    QVERIFY(m_session->db.Exec(
        u"insert into modification(Id, AssetId, ModifyDate, UseDept1, UseDept2, Qty1, Qty2) values "
        "(7, 3, '2007-12-01 00:00:00', '人事部', '财务部', 2, 2), (8, 3, '2008-01-05 00:00:00', '财务部', "
        "'财务部', 1, 2)"_s));
}

void TestAssetMovesFrm::cleanup()
{
    m_session.reset();
}

void TestAssetMovesFrm::showsTheAssetAndItsRecords()
{
    TAssetMovesFrm frm;
    frm.OpenAsset(3);
    QVERIFY(ShowActive(&frm));
    QCOMPARE(frm.windowTitle(), u"变更管理"_s);
    QCOMPARE(Child<QLabel>(frm, "LblTitle1")->text(), u"固定资产变更台帐"_s);
    QStringList boxes;
    for (const char *name :
         {"edtCode1", "edtName1", "edtPartNo1", "edtGBCode1", "edtFactory1", "edtBuildDate1", "edtUnit1",
          "edtConfig1", "edtUseState1", "edtUseDept1", "edtDepositary1", "edtAddKind1"})
        boxes << Child<QLineEdit>(frm, name)->text();
    QCOMPARE(boxes, (QStringList{u"A-01"_s, u"办公桌"_s, u"1.6m"_s, u"GB1"_s, u"木器厂"_s, u"2003年"_s,
                                 u"张"_s, u"实木"_s, u"在用"_s, u"财务部"_s, u"张三"_s, u"购入"_s}));
    QVERIFY(Child<QLineEdit>(frm, "edtUseDept1")->isReadOnly());

    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    // The two rows are records 7 and 8, the only ones of asset 3.
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->LayoutId(), 6);
    QStringList entries;
    // Only the first seven actions are compared, with separators written as "-".
    for (QAction *action : grid->PopupMenuQz()->actions().mid(0, 7))
        entries << (action->isSeparator() ? u"-"_s : action->text());
    QCOMPARE(entries, (QStringList{u"增加"_s, u"-"_s, u"删除"_s, u"修改"_s, u"-"_s, u"打印..."_s, u"-"_s}));
    QCOMPARE(Child<QPushButton>(frm, "MenuButton1")->text(), u"功能 ▼"_s);
}

void TestAssetMovesFrm::addedRecordMovesTheAsset()
{
    TAssetMovesFrm frm;
    frm.OpenAsset(3);
    QVERIFY(ShowActive(&frm));
    QStringList seen;
    // The script runs when the form opens its modal editor. It reads the defaults, types a new
    // department and a handler, presses OK and returns the dialog's result.
    m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        ShowActive(dialog);
        seen << dialog->objectName() << dialog->windowTitle()
             << Child<QDateTimeEdit>(dialog, "dtpMoveDate1")->date().toString(u"yyyy-MM-dd"_s);
        for (const char *name : {"edtFormerDept1", "edtUseState1", "edtDepositary1", "edtLayplace1"})
            seen << Child<QComboBox>(dialog, name)->currentText();
        for (const char *name : {"edtOriginalValue1", "edtQty1", "edtQty2"})
            seen << Child<QLineEdit>(dialog, name)->text();
        seen << Child<QComboBox>(dialog, "edtCurrentDept1")->currentText();
        seen << (Child<QCheckBox>(dialog, "CheckBox1")->isChecked() ? u"apply"_s : u"record only"_s);
        TypeInto(dialog, "edtCurrentDept1", u"销售部"_s);
        TypeInto(dialog, "edtHandman1", u"赵六"_s);
        QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
        return ClosedResult(dialog);
    });
    QTest::mouseClick(Child<QPushButton>(frm, "Button1"), Qt::LeftButton);

    // When adding, the defaults come from the asset: former department, state, depositary, place,
    // original value 1600 and old quantity 2. The new quantity and the current department start
    // empty, and the apply box starts ticked.
    QCOMPARE(seen, (QStringList{u"MoveEditorFrm"_s, u"资产变更"_s, u"2008-03-07"_s, u"财务部"_s, u"在用"_s,
                                u"张三"_s, u"二楼"_s, u"1600"_s, u"2"_s, QString(), QString(), u"apply"_s}));
    QVERIFY(m_session->scripted->Messages.isEmpty());
    // value(2) is the third row, Id 9. Only the departments change, and the new quantity and
    // description stay empty.
    QCOMPARE(StoredRecords().value(2), u"9 3 2008-03-07 财务部 销售部  "_s);
    // only the department moves; the rest of the asset stays
    QCOMPARE(StoredAsset(), QStringList{u"销售部 在用 张三 二楼 1600 2"_s});
    // The asset boxes above the grid are reloaded after the save.
    QCOMPARE(Child<QLineEdit>(frm, "edtUseDept1")->text(), u"销售部"_s);
    QCOMPARE(Child<TRovoDBGrid>(frm, "DBGrid1")->model()->rowCount(), 3);
}

void TestAssetMovesFrm::doubleClickModifiesAndRefusesAFraction()
{
    TAssetMovesFrm frm;
    frm.OpenAsset(3);
    QVERIFY(ShowActive(&frm));
    // Starting at true means the check !ticked proves that the modify dialog opened with the apply
    // box unticked.
    bool ticked = true;
    QString message;
    bool stayedOpen = false;
    m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        ShowActive(dialog);
        auto *apply = Child<QCheckBox>(dialog, "CheckBox1");
        ticked = apply->isChecked();
        // The fractional quantity makes OK fail with a message naming an integer, even with the
        // box ticked.
        TypeInto(dialog, "edtQty2", u"1.5"_s);
        apply->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
        // Read right after OK, before Cancel closes the dialog.
        stayedOpen = dialog->isVisible();
        message = m_session->scripted->LastMessageText();
        QTest::mouseClick(Child<QPushButton>(dialog, "CancelBtn1"), Qt::LeftButton);
        return ClosedResult(dialog);
    });
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    // The click on the first row's UseDept2 cell makes that row current before the double click
    // opens it for modifying.
    const QPoint centre =
        grid->visualRect(grid->model()->index(0, grid->DataSource()->ColumnOf(u"UseDept2"_s))).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);

    QVERIFY(!ticked);
    QVERIFY(stayedOpen);
    QVERIFY2(message.startsWith(u"\r\n保存出错,提示如下:"_s) && message.contains(u"整数"_s),
             qPrintable(message));
    // Neither the records nor the asset changed after the refused save.
    QCOMPARE(StoredRecords(),
             (QStringList{u"7 3 2007-12-01 人事部 财务部 2 "_s, u"8 3 2008-01-05 财务部 财务部 2 "_s}));
    QCOMPARE(StoredAsset(), QStringList{u"财务部 在用 张三 二楼 1600 2"_s});
    QCOMPARE(grid->model()->rowCount(), 2);
}

void TestAssetMovesFrm::emptyListModifyAndDeleteOnlySaySo()
{
    TAssetMovesFrm frm;
    // Asset 4 has no records, so its grid is empty.
    frm.OpenAsset(4);
    QVERIFY(ShowActive(&frm));
    QMenu *menu = Child<TRovoDBGrid>(frm, "DBGrid1")->PopupMenuQz();
    for (const QString &caption : {u"修改"_s, u"删除"_s}) {
        // Cleared on each pass, so every caption is checked against its own message only.
        m_session->scripted->Messages.clear();
        // The Ok answer is queued for the message box that reports the empty dataset.
        m_session->scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        QAction *entry = MenuEntry(menu, caption);
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(m_session->scripted->MessageTexts(), QStringList{u"\r\n数据集为空, 不能进行操作.\t"_s});
    }
    // Neither caption opened an editor.
    QVERIFY(m_session->scripted->Dialogs.isEmpty());
    QCOMPARE(StoredRecords().size(), 2);
}

void TestAssetMovesFrm::mainListOpensTheLedgerOfItsCurrentAsset()
{
    TAssetManager assets;
    // Last() makes the asset with Id 4 current, as the checks below expect.
    assets.OpenList(-1);
    assets.DataSet()->Last();
    QWidget owner;
    // The ledger window is created as a child of the owner, so findChildren finds it.
    ShowAssetMoves(assets, &owner);
    const auto windows = owner.findChildren<TAssetMovesFrm *>();
    QCOMPARE(windows.size(), 1);
    TAssetMovesFrm *frm = windows.first();
    QVERIFY(frm->isVisible());
    QCOMPARE(frm->objectName(), u"AssetMovesFrm"_s);
    QCOMPARE(frm->Moves().AssetId(), 4);
    QCOMPARE(Child<QLineEdit>(frm, "edtName1")->text(), u"椅子"_s);
    frm->close();
}

QTEST_MAIN(TestAssetMovesFrm)
#include "test_asset_moves_frm.moc"
