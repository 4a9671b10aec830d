// The operator management window driven as the administrator would: the list without sa, the editor's
// rights in their order, adding with the editor's checks and a login id that exists, editing, deleting and
// adding again.
#include "form_driving.h"
#include "scripted_interaction.h"
#include "test_database.h"
#include "users/operator_editor_frm.h"
#include "users/operators_frm.h"
#include "users/rights.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adds two operators besides sa. Rights are stored as numbers each wrapped in commas and joined,
// so li's ",12,,10002," holds rights 12 and 10002.
bool AddOperators(const TTestDatabase &fixture)
{
    return fixture.Exec(
        u"insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
        "('zhang', 'p1', '张三', 'c1', 'n1', ',9,'), ('li', 'p2', '李四', 'c2', 'n2', ',12,,10002,')"_s);
}

// Each row's columns are joined by single spaces. A login id with four empty fields and the rights
// ",10002," reads "wang", five spaces, then ",10002,".
QStringList Stored(const QString &loginId)
{
    return TTestDatabase::Rows(
        u"select LoginId, [Password], Name, Contact, [Note], Rights from operator where LoginId='%1'"_s.arg(
            loginId));
}

QStringList Items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The window as the main window opens it: the commands' rights first.
struct TOperatorsWindow
{
    TOperatorsFrm frm;
    TOperatorsWindow()
    {
        // The editor's rights list is filled from the Editor group before any test uses it, and in
        // that group's order.
        for (const TRightInfo &right : RightsOfGroup(TRightGroup::Editor))
            frm.EditorFrm()->AddRight(right.CaptionText(), right.Number);
    }
    void Select(const QString &loginId)
    {
        auto *list = Child<QListWidget>(frm, "ListView1");
        // findItems gives an empty list for an unknown id, and value(0) then yields null, which
        // clears the current item.
        list->setCurrentItem(list->findItems(loginId, Qt::MatchExactly).value(0));
    }
    void Press(const char *button) { QTest::mouseClick(Child<QPushButton>(frm, button), Qt::LeftButton); }
};

// What the editor shows: login id (and whether it can be typed in), name, contact, note, both passwords,
// the rights text.
QStringList Shown(QWidget *editor)
{
    // The dialog handed to the scripts is the editor, so the cast gives access to its name,
    // contact, note and rights getters.
    auto *frm = qobject_cast<TOperatorEditorFrm *>(editor);
    auto *login = Child<QLineEdit>(editor, "edtUserId1");
    return {login->text() + (login->isEnabled() ? u" editable"_s : u" fixed"_s),
            frm->EmpName(),
            frm->EmpTel(),
            frm->EmpNote(),
            Child<QLineEdit>(editor, "edtPasswd1")->text(),
            Child<QLineEdit>(editor, "edtPasswd2")->text(),
            frm->Rights()};
}

} // namespace

class TestOperatorsFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsEveryoneButSa_andOffersTheRightsInOrder()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QVERIFY(AddOperators(fixture));
        TOperatorsWindow window;
        QVERIFY(ShowActive(&window.frm));
        QCOMPARE(window.frm.windowTitle(), u"操作员及权限"_s);
        auto *list = Child<QListWidget>(window.frm, "ListView1");
        QCOMPARE(Items(list), (QStringList{u"zhang"_s, u"li"_s}));
        // Both commands stay disabled until a line is selected.
        QVERIFY(!Child<QPushButton>(window.frm, "btnProperty1")->isEnabled());
        QVERIFY(!Child<QPushButton>(window.frm, "btnDelete1")->isEnabled());
        window.Select(u"li"_s);
        QVERIFY(Child<QPushButton>(window.frm, "btnProperty1")->isEnabled());
        QVERIFY(Child<QPushButton>(window.frm, "btnDelete1")->isEnabled());

        auto *rights = Child<QListWidget>(window.frm.EditorFrm(), "lstRights1");
        QList<int> numbers;
        for (int i = 0; i < rights->count(); ++i)
            numbers << rights->item(i)->data(Qt::UserRole).toInt();
        // The group's order is kept, not sorted by number. Index 20 holds 10002, which the next
        // check ties to its caption.
        QCOMPARE(numbers, (QList<int>{9,     12,     10,    26,    19,    21,    22,    23,    24,
                                      25,    18,     27,    13,    28,    11,    14,    16,    1,
                                      10000, 100001, 10002, 10003, 10004, 10008, 10006, 10005, 10007}));
        QCOMPARE(rights->item(20)->text(), u"打印"_s);
    }

    void addRefusesUntilComplete_andAnExistingLoginIdComesBack()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QVERIFY(AddOperators(fixture));
        TOperatorsWindow window;
        QVERIFY(ShowActive(&window.frm));

        // an edit first, so that the add shows it resets the editor
        window.Select(u"li"_s);
        QStringList edited;
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            edited = Shown(dialog);
            // Rejected leaves the editor holding li's data, so the fresh add below shows that the
            // editor is reset.
            return int(QDialog::Rejected);
        });
        window.Press("btnProperty1");
        // When editing, the login id cannot be changed. The stored password fills both password
        // boxes, and the rights come back exactly as stored.
        QCOMPARE(edited, (QStringList{u"li fixed"_s, u"李四"_s, u"c2"_s, u"n2"_s, u"p2"_s, u"p2"_s,
                                      u",12,,10002,"_s}));

        QStringList fresh, again;
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            fresh = Shown(dialog);
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton); // no login id
            // "ZHANG" differs from the existing zhang only in letter case.
            TypeInto(dialog, "edtUserId1", u"ZHANG"_s);
            TypeInto(dialog, "edtPasswd1", u"a"_s);
            TypeInto(dialog, "edtPasswd2", u"b"_s);
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton); // passwords differ
            // the box that takes the focus when the editor is active
            if (dialog->focusWidget() != Child<QLineEdit>(dialog, "edtPasswd1"))
                return ScriptFailure(u"the focus in the first password box"_s, DescribeDialog(dialog));
            // Checks row 20, right 10002, which then shows in the rights as ",10002,".
            Child<QListWidget>(dialog, "lstRights1")->item(20)->setCheckState(Qt::Checked); // 打印
            // The returning editor shows both password boxes empty, so the passwords-differ
            // refusal cleared them. This OK passes that check and is refused only because the
            // login id exists.
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        // the login id exists (letter case aside): the editor comes back with what was typed
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            // Captured before anything is typed, so it shows what the editor brings back: the
            // typed id, the emptied passwords and the checked right.
            again = Shown(dialog);
            ShowActive(dialog);
            TypeInto(dialog, "edtUserId1", u"wang"_s);
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        window.Press("btnAdd1");
        QCOMPARE(fresh, (QStringList{u" editable"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
        QCOMPARE(scripted->MessageTexts(),
                 (QStringList{u"\r\n必须填写登陆名.\t"_s, u"\r\n两次输入的密码不一样,请重新输入.\t"_s,
                              u"\r\n登陆名已存在,请换一个.\t"_s}));
        QCOMPARE(again, (QStringList{u"ZHANG editable"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u",10002,"_s}));
        // The new operator is stored with empty password, name, contact and note, and only the
        // right checked earlier.
        QCOMPARE(Stored(u"wang"_s), QStringList{u"wang     ,10002,"_s});
        QCOMPARE(Items(Child<QListWidget>(window.frm, "ListView1")),
                 (QStringList{u"zhang"_s, u"li"_s, u"wang"_s}));
    }

    void editDeleteAndAddAgain()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QVERIFY(AddOperators(fixture));
        TOperatorsWindow window;
        QVERIFY(ShowActive(&window.frm));

        window.Select(u"zhang"_s);
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            TypeInto(dialog, "edtEmpName1", u"张三丰"_s);
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        window.Press("btnProperty1");
        // Only the name changed. The password, contact, note and rights are saved as they were.
        QCOMPARE(Stored(u"zhang"_s), QStringList{u"zhang p1 张三丰 c1 n1 ,9,"_s});

        // cancelled, nothing goes; confirmed, the operator and its item go
        scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
        window.Press("btnDelete1");
        QCOMPARE(scripted->LastMessageText(), u"\r您确定要删除 zhang 吗?\t\t"_s);
        QCOMPARE(Stored(u"zhang"_s).size(), 1);
        scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        window.Press("btnDelete1");
        // Rows returns an empty list when no operator has that login id.
        QCOMPARE(Stored(u"zhang"_s), QStringList{});
        QCOMPARE(Items(Child<QListWidget>(window.frm, "ListView1")), QStringList{u"li"_s});

        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            // A deleted login id may be used again. The add that follows sees no existing
            // operator.
            TypeInto(dialog, "edtUserId1", u"zhang"_s);
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        window.Press("btnAdd1");
        // The editor was reset for the add, so zhang comes back with every other field empty,
        // including the rights.
        QCOMPARE(Stored(u"zhang"_s), QStringList{u"zhang     "_s});
    }
};

QTEST_MAIN(TestOperatorsFrm)
#include "test_operators_frm.moc"
