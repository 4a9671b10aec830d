// The modification dialog on its own: its boxes bound to the edit set's row and their pick lists, OK that
// writes what was typed (the memo too) through the ledger's save, a number that does not convert, a failing
// save that keeps the dialog with the input, and Cancel that drops the row.
#include "form_driving.h"
#include "records/move_editor_frm.h"
#include "window_session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test drives a TMoveEditorFrm over a freshly appended row of asset 3. The close handlers
// fitted by NewDialog record each save and cancel the row the way the ledger does.
class TestMoveEditorFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void okWritesWhatWasTyped();
    void wrongNumberOrFailingSaveKeepsTheInput();
    void cancelDropsTheRow();

private:
    std::unique_ptr<TWindowSession> m_session;
    // Opened on asset 3 in init(). It starts with no rows, and each NewDialog appends one.
    std::unique_ptr<TModificationSet> m_set;
    // One object serves every test function, so init() clears this list.
    QList<bool> m_saves; // the apply box at each save
    // A dialog over a new row of asset 3, closing the way the ledger does.
    std::unique_ptr<TMoveEditorFrm> NewDialog();
};

void TestMoveEditorFrm::init()
{
    m_session = std::make_unique<TWindowSession>();
    QVERIFY(
        m_session->db.Exec(u"insert into assets(Id, Code, Name, Reduced) values (3, 'A-03', '办公桌', 0)"_s));
    m_set = std::make_unique<TModificationSet>();
    // Asset 3 has no modifications yet, so RecordCount is 0 before NewDialog appends.
    m_set->OpenByAsset(3);
    m_saves.clear();
}

void TestMoveEditorFrm::cleanup()
{
    m_set.reset();
    m_session.reset();
}

// Append puts the data set into an editing state with the asset, date, department and quantity
// filled. The first handler runs on OK with the apply box, records it and saves; the second drops
// the row when the dialog closes without a save.
std::unique_ptr<TMoveEditorFrm> TestMoveEditorFrm::NewDialog()
{
    auto dialog = std::make_unique<TMoveEditorFrm>();
    m_set->DataSet()->Append();
    m_set->AssetIdFld()->SetAsInteger(3);
    m_set->ModifyDateFld()->SetAsDateTime(QDateTime(QDate(2008, 3, 7), QTime(0, 0)));
    m_set->UseDept1Fld()->SetAsString(u"财务部"_s);
    m_set->Qty1Fld()->SetAsFloat(2);
    dialog->SetCloseHandlers(
        [this](bool apply) {
            m_saves << apply;
            m_set->Save();
        },
        [this] {
            // Cancel is called only while the row is still being edited; after a successful save
            // the state is Browse and there is nothing to drop.
            if (m_set->DataSet()->State() != TDataSetState::Browse)
                m_set->DataSet()->Cancel();
        });
    // The boxes are bound to the current row, so they show the values set just above.
    dialog->SetEditSet(m_set.get());
    // The box starts checked, so the false that okWritesWhatWasTyped expects can only come from
    // the uncheck in its script.
    dialog->SetApplyChecked(true);
    return dialog;
}

void TestMoveEditorFrm::okWritesWhatWasTyped()
{
    const auto dialog = NewDialog();
    QStringList seen;
    m_session->scripted->DialogScripts.enqueue([&](QWidget *form) {
        ShowActive(form);
        // The former department and the quantity come from the bound row; the two counts are the
        // sizes of the pick lists.
        seen << Child<QComboBox>(form, "edtFormerDept1")->currentText()
             << Child<QLineEdit>(form, "edtQty1")->text()
             << QString::number(Child<QComboBox>(form, "edtCurrentDept1")->count())
             << QString::number(Child<QComboBox>(form, "edtSanctionman1")->count());
        TypeInto(form, "edtCurrentDept1", u"销售部"_s);
        TypeInto(form, "edtOriginalValue2", u"1250.5"_s);
        TypeInto(form, "edtMoveReason1", u"调拨"_s);
        auto *memo = Child<QPlainTextEdit>(form, "edtDescription1");
        memo->setFocus();
        // The memo's newline is stored as \r\n, as the row check below shows.
        memo->setPlainText(u"换了桌腿\n重新上漆"_s);
        Child<QCheckBox>(form, "CheckBox1")->setChecked(false);
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn1"), Qt::LeftButton);
        return ClosedResult(form);
    });
    // Execute returns true when OK closed the dialog after a save.
    QVERIFY(dialog->Execute());

    // The pick lists hold 8 departments and 6 approvers.
    QCOMPARE(seen, (QStringList{u"财务部"_s, u"2"_s, u"8"_s, u"6"_s}));
    // One save, made with the apply box unchecked.
    QCOMPARE(m_saves, QList<bool>{false});
    // "1250.5" is converted into OriginalValue2, the prefilled fields are stored as set, and the
    // memo's line break becomes \r\n.
    QCOMPARE(TTestDatabase::Rows(u"select Id, AssetId, ModifyDate, ModifyReason, UseDept1, UseDept2, "
                                 "OriginalValue2, Qty1, Description from modification"_s),
             QStringList{u"1 3 2008-03-07 调拨 财务部 销售部 1250.5 2 换了桌腿\r\n重新上漆"_s});
    // After the save the set is back in Browse.
    QCOMPARE(m_set->DataSet()->State(), TDataSetState::Browse);
}

void TestMoveEditorFrm::wrongNumberOrFailingSaveKeepsTheInput()
{
    // The trigger aborts every insert into modification with its own text, so the ledger's save
    // always fails in this test.
    QVERIFY(m_session->db.Exec(
        u"create trigger refuse before insert on modification begin select raise(abort, '磁盘已满'); end"_s));
    const auto dialog = NewDialog();
    QStringList messages;
    QString kept;
    m_session->scripted->DialogScripts.enqueue([&](QWidget *form) {
        ShowActive(form);
        // Text that is not a number: the first OK shows a message naming it and never reaches the
        // save handler.
        TypeInto(form, "edtOriginalValue2", u"一千"_s);
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn1"), Qt::LeftButton);
        messages << m_session->scripted->LastMessageText();
        // With a valid number the second OK calls the save handler, which fails because of the
        // trigger.
        TypeInto(form, "edtOriginalValue2", u"1000"_s);
        TypeInto(form, "edtCurrentDept1", u"销售部"_s);
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn1"), Qt::LeftButton);
        messages << m_session->scripted->LastMessageText();
        // A failing save must leave the dialog open with what was typed.
        if (!form->isVisible())
            return ScriptFailure(u"the dialog open after a failing save"_s, DescribeDialog(form));
        kept = Child<QComboBox>(form, "edtCurrentDept1")->currentText();
        // Escape closes the dialog without a save, so the cancel handler drops the row.
        QTest::keyClick(form, Qt::Key_Escape);
        return ClosedResult(form);
    });
    // Execute returns false because no save succeeded.
    QVERIFY(!dialog->Execute());

    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.at(0).contains(u"一千"_s), qPrintable(messages.at(0)));
    QVERIFY2(messages.at(1).startsWith(u"\r\n保存出错,提示如下:磁盘已满"_s), qPrintable(messages.at(1)));
    // Only the second OK reached the save; the bad number stopped the first one.
    QCOMPARE(m_saves.size(), 1);
    QCOMPARE(kept, u"销售部"_s);
    // Nothing reached the table, and the set holds no row and is back in Browse.
    QVERIFY(TTestDatabase::Rows(u"select Id from modification"_s).isEmpty());
    QCOMPARE(m_set->DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(m_set->DataSet()->RecordCount(), 0);
}

void TestMoveEditorFrm::cancelDropsTheRow()
{
    const auto dialog = NewDialog();
    m_session->scripted->DialogScripts.enqueue([](QWidget *form) {
        ShowActive(form);
        TypeInto(form, "edtCurrentDept1", u"销售部"_s);
        QTest::mouseClick(Child<QPushButton>(form, "CancelBtn1"), Qt::LeftButton);
        return ClosedResult(form);
    });
    QVERIFY(!dialog->Execute());
    // Cancel never calls the save handler, and the typed department is dropped with the row.
    QVERIFY(m_saves.isEmpty());
    QCOMPARE(m_set->DataSet()->RecordCount(), 0);
    QCOMPARE(m_set->DataSet()->State(), TDataSetState::Browse);
}

QTEST_MAIN(TestMoveEditorFrm)
#include "test_move_editor_frm.moc"
