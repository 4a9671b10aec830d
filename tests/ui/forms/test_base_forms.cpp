// The base forms: the closing rules of the dialogs, the help key and its topic, the button rows, a form built
// from a Designer file, and the non-modal window that frees itself.
#include "form_driving.h"
#include "forms/a_dlg_frm.h"
#include "forms/a_info_dlg_frm.h"
#include "forms/qz_combo_box.h"
#include "forms/qz_date_time_picker.h"
#include "forms/qz_edit.h"
#include "forms/win_frm.h"
#include "scripted_interaction.h"
#include "support/help_request.h"
#include "support/messages.h"
#include "ui_test_editor_frm.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An editing dialog as the program's windows make them: controls from a Designer file, a check on OK.
class TTestEditorFrm : public TADlgFrm
{
public:
    // SetupUi builds the Designer file's controls into ui. The tests below read the title, the
    // object name and the promoted controls' properties from those controls.
    explicit TTestEditorFrm(QWidget *parent = nullptr) : TADlgFrm(parent) { SetupUi(ui); }

    Ui::TTestEditorFrm ui;
    // Counts calls to CanCloseOk. The cancel tests use it to prove that the OK check never ran.
    int Checks = 0;

protected:
    // Returning false keeps the dialog open with its input, as okRefusedKeepsInput checks. The
    // name is checked before the number, so an empty name is reported first.
    bool CanCloseOk() override
    {
        ++Checks;
        if (ui.edtName1->text().trimmed().isEmpty()) {
            ShowInfo(u"请输入名称."_s);
            ui.edtName1->setFocus();
            return false;
        }
        ui.edtValue1->AsDouble(); // a wrong number raises its conversion error
        return true;
    }
};

class TTestInfoFrm : public TAInfoDlgFrm
{
public:
    // Help topics are taken from the object name without its Frm ending, as the expected pages
    // show: AboutFrm gives About, DepreFrm gives Depre, OperatorEditorFrm gives OperatorEditor.
    TTestInfoFrm() { setObjectName(u"AboutFrm"_s); }
};

// Gives the help page address as text, in the form in which the scripted scope records opened
// documents.
QString HelpPage(const QString &topic)
{
    return HelpPageUrl(topic).toString();
}

} // namespace

class TestBaseForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogFromDesignerFile()
    {
        TScriptedScope scripted;
        TTestEditorFrm frm;
        QCOMPARE(frm.objectName(), u"OperatorEditorFrm"_s);
        QCOMPARE(frm.windowTitle(), u"操作员"_s);
        QVERIFY(frm.isModal());
        QCOMPARE(Child<QPushButton>(frm, u"OkBtn1"_s)->text(), u"确定(&O)"_s);
        QCOMPARE(Child<QPushButton>(frm, u"CancelBtn1"_s)->text(), u"取消"_s);
        QCOMPARE(Child<QPushButton>(frm, u"HelpBtn1"_s)->text(), u"帮助"_s);
        // Properties given in the Designer file reach the promoted controls.
        QCOMPARE(frm.ui.edtValue1->EditType(), etNumber);
        QCOMPARE(frm.ui.edtValue1->Alignment(), Qt::Alignment(Qt::AlignRight));
        QVERIFY(frm.ui.dtpDate1->ShowCheckbox());

        QVERIFY(ShowActive(&frm));
        // The dialog's own fields come first; the buttons follow the last one, right-aligned in that order.
        QCOMPARE(QApplication::focusWidget(), frm.ui.edtName1);
        frm.ui.dtpDate1->setFocus();
        // Return in the last field moves the focus on rather than closing the dialog. It lands on
        // OK because the buttons follow the fields in tab order.
        QTest::keyClick(frm.ui.dtpDate1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Child<QWidget>(frm, u"OkBtn1"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Child<QWidget>(frm, u"CancelBtn1"_s));
        const int ok = Child<QPushButton>(frm, u"OkBtn1"_s)->geometry().left();
        const int cancel = Child<QPushButton>(frm, u"CancelBtn1"_s)->geometry().left();
        const int help = Child<QPushButton>(frm, u"HelpBtn1"_s)->geometry().left();
        QVERIFY(ok < cancel && cancel < help);
        // The Help button ends within 30 pixels of the dialog's right edge.
        QVERIFY(frm.width() - Child<QPushButton>(frm, u"HelpBtn1"_s)->geometry().right() < 30);
        QVERIFY(frm.ui.edtName1->geometry().bottom() < Child<QWidget>(frm, u"Bevel1"_s)->geometry().top());
    }

    void okRefusedKeepsInput()
    {
        TScriptedScope scripted;
        TTestEditorFrm frm;
        QVERIFY(ShowActive(&frm));
        QSignalSpy finished(&frm, &QDialog::finished);
        QTest::keyClicks(frm.ui.edtValue1, u"12.5"_s);
        frm.ui.cmbDept1->setCurrentText(u"财务部"_s);
        Child<QPushButton>(frm, u"OkBtn1"_s)->click();

        QVERIFY(frm.isVisible());
        QVERIFY(finished.isEmpty());
        // Messages are recorded with the "\r\n" and "\t" that wrap the text in the box.
        QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n请输入名称.\t"_s});
        QCOMPARE(QApplication::focusWidget(), frm.ui.edtName1);
        QCOMPARE(frm.ui.edtValue1->text(), u"12.5"_s);
        QCOMPARE(frm.ui.cmbDept1->currentText(), u"财务部"_s);

        // keyClicks types into the empty name box, so the name becomes exactly "Zhang San".
        QTest::keyClicks(frm.ui.edtName1, u"Zhang San"_s);
        Child<QPushButton>(frm, u"OkBtn1"_s)->click();
        QVERIFY(!frm.isVisible());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
    }

    void conversionErrorKeepsDialogOpen()
    {
        // A number that does not convert is shown in the information box, and the dialog keeps the input.
        TScriptedScope scripted;
        TTestEditorFrm frm;
        QVERIFY(ShowActive(&frm));
        frm.ui.edtName1->setText(u"张三"_s);
        frm.ui.edtValue1->setText(u"abc"_s);
        Child<QPushButton>(frm, u"OkBtn1"_s)->click();
        QVERIFY(frm.isVisible());
        QCOMPARE(scripted->Messages.size(), 1);
        // The conversion error appears under the 信息 caption, the same box as ShowInfo.
        QCOMPARE(scripted->Messages.first().Caption, u"信息"_s);
        QCOMPARE(scripted->LastMessageText(), u"\r\n\"abc\" 不是有效的数字.\t"_s);
        QCOMPARE(frm.ui.edtValue1->text(), u"abc"_s);
    }

    void cancelNeverRefused_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("esc in a field") << true;
        QTest::newRow("cancel button") << false;
    }

    void cancelNeverRefused()
    {
        QFETCH(bool, byEsc);
        TScriptedScope scripted;
        TTestEditorFrm frm;
        QVERIFY(ShowActive(&frm));
        frm.ui.edtValue1->setText(u"abc"_s); // and no name: the input is wrong twice over
        if (byEsc)
            QTest::keyClick(frm.ui.edtValue1, Qt::Key_Escape);
        else
            Child<QPushButton>(frm, u"CancelBtn1"_s)->click();
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        // Zero checks and no message, although both the name and the number are wrong, show that
        // cancelling skips CanCloseOk.
        QCOMPARE(frm.Checks, 0);
        QVERIFY(scripted->Messages.isEmpty());
    }

    void ctrlEnterPressesOk()
    {
        TScriptedScope scripted;
        TTestEditorFrm frm;
        QVERIFY(ShowActive(&frm));
        // Ctrl+Return from a field runs the OK check once. With no name given it refuses, so the
        // dialog stays visible.
        QTest::keyClick(frm.ui.edtName1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(frm.Checks, 1);
        QVERIFY(frm.isVisible());
        frm.ui.edtName1->setText(u"张三"_s);
        QTest::keyClick(frm.ui.edtName1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
    }

    void helpKeyAndButton_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("f1 in a text box") << u"edtName1"_s;
        QTest::newRow("f1 in a drop-down field") << u"cmbDept1"_s;
        QTest::newRow("f1 in the date picker") << u"dtpDate1"_s;
        QTest::newRow("f1 on a button") << u"CancelBtn1"_s;
        // An empty control name marks the row that clicks the Help button instead of pressing F1.
        QTest::newRow("help button") << QString();
    }

    void helpKeyAndButton()
    {
        QFETCH(QString, control);
        TScriptedScope scripted;
        TTestEditorFrm frm;
        QVERIFY(ShowActive(&frm));
        if (control.isEmpty())
            Child<QPushButton>(frm, u"HelpBtn1"_s)->click();
        else
            QTest::keyClick(Child<QWidget>(frm, control), Qt::Key_F1);
        // No compiled help viewer on this system: the page of the help set is opened.
        QCOMPARE(scripted->OpenedDocuments, QStringList{HelpPage(u"OperatorEditor"_s)});
        // No program is started for help; only the document is opened.
        QVERIFY(scripted->StartedPrograms.isEmpty());
        QVERIFY(frm.isVisible());
    }

    void helpNotReported()
    {
        TScriptedScope scripted;
        // Makes the scripted document open fail, to check that the failure is passed over without
        // a message.
        scripted->OpenDocumentResult = false;
        TTestEditorFrm frm;
        QVERIFY(ShowActive(&frm));
        QTest::keyClick(frm.ui.edtName1, Qt::Key_F1);
        QCOMPARE(scripted->OpenedDocuments.size(), 1);
        QVERIFY(scripted->Messages.isEmpty());
    }

    void helpOfTheWindowWithTheKeyboard()
    {
        // F1 in a dialog over another window opens the dialog's page only.
        TScriptedScope scripted;
        TWinFrm owner;
        owner.setObjectName(u"DepreFrm"_s);
        QVERIFY(ShowActive(&owner));
        TTestInfoFrm info;
        QVERIFY(ShowActive(&info));
        // F1 inside the info dialog opens About only, not the owner's Depre page. F1 on the owner
        // then opens Depre.
        QTest::keyClick(Child<QWidget>(info, u"CloseBtn1"_s), Qt::Key_F1);
        QCOMPARE(scripted->OpenedDocuments, QStringList{HelpPage(u"About"_s)});
        QTest::keyClick(&owner, Qt::Key_F1);
        QCOMPARE(scripted->OpenedDocuments.last(), HelpPage(u"Depre"_s));
    }

    void infoDialogCloses_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("esc") << true;
        QTest::newRow("close button") << false;
    }

    void infoDialogCloses()
    {
        QFETCH(bool, byEsc);
        TScriptedScope scripted;
        TTestInfoFrm info;
        QCOMPARE(Child<QPushButton>(info, u"CloseBtn1"_s)->text(), u"关闭"_s);
        QCOMPARE(Child<QPushButton>(info, u"HelpBtn1"_s)->text(), u"帮助"_s);
        QVERIFY(ShowActive(&info));
        if (byEsc)
            QTest::keyClick(&info, Qt::Key_Escape);
        else
            Child<QPushButton>(info, u"CloseBtn1"_s)->click();
        QVERIFY(!info.isVisible());
        // Both Esc and the close button end the dialog as Rejected.
        QCOMPARE(info.result(), int(QDialog::Rejected));
    }

    void windowFreesItselfOnClose()
    {
        TScriptedScope scripted;
        QWidget main;
        QVERIFY(ShowActive(&main));
        // The QPointer turns null once the window is deleted, which is how the test sees that it
        // was freed.
        QPointer<TWinFrm> win = new TWinFrm(&main);
        QVERIFY(win->isWindow());
        QVERIFY(!win->isModal());
        QCOMPARE(win->parentWidget(), &main);
        // A button in the window, to check that Return pressed in the window does not click it.
        auto *button = new QPushButton(u"功能 ▼"_s, win);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(ShowActive(win));
        // Esc is no close key of a table window, and Enter passed on by a control presses no button.
        QTest::keyClick(win.data(), Qt::Key_Escape);
        QVERIFY(win->isVisible());
        QTest::keyClick(win.data(), Qt::Key_Return);
        QVERIFY(clicked.isEmpty());
        QVERIFY(win->close());
        // The window is freed by a deferred delete, so the posted DeferredDelete events are sent
        // before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(win.isNull());
    }

    // When the owner goes out of scope, Qt deletes its child widgets, the shown non-modal window
    // among them. The QPointer then turns null.
    void ownerFreesOpenWindows()
    {
        QPointer<TWinFrm> win;
        {
            QWidget main;
            win = new TWinFrm(&main);
            win->show();
        }
        QVERIFY(win.isNull());
    }
};

QTEST_MAIN(TestBaseForms)
#include "test_base_forms.moc"
