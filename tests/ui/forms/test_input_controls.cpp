// The input controls: Enter and Shift+Enter moving the focus, the highlight of the focused field, typing into
// number boxes, the accessors on the widget, and the date picker's check box.
#include "data/field.h"
#include "form_driving.h"
#include "forms/qz_combo_box.h"
#include "forms/qz_date_time_picker.h"
#include "forms/qz_edit.h"
#include "scripted_interaction.h"
#include "support/errors.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tests the program's input controls by sending key clicks and focus changes to real widgets and
// checking what the widgets report afterwards. TFieldsWindow builds a window of four fields and
// shows it for the focus tests. The slots that need an active window or a fixed current time open
// a TScriptedScope first and keep it for the whole slot. Aqua is the background a focused field is
// expected to get when it has no colour of its own set for focus, and Background reads it from the
// palette's Base role.
const QColor Aqua(0, 255, 255);

// A window with a row of the program's fields, in tab order.
struct TFieldsWindow
{
    // Declared before the field pointers so it already exists when their initialisers parent them
    // to it; as their parent it also deletes them.
    QWidget Window;
    // Created in this order so the default focus chain, which follows creation order, runs first,
    // middle, date, last; enterMovesFocus depends on that order.
    TqzEdit *edtFirst1 = new TqzEdit(&Window);
    TqzComboBox *cmbMiddle1 = new TqzComboBox(&Window);
    TqzDateTimePicker *dtpDate1 = new TqzDateTimePicker(&Window);
    TqzEdit *edtLast1 = new TqzEdit(&Window);

    TFieldsWindow()
    {
        // The object names are what enterMovesFocus's data rows use to find the start and target
        // fields.
        edtFirst1->setObjectName(u"edtFirst1"_s);
        cmbMiddle1->setObjectName(u"cmbMiddle1"_s);
        dtpDate1->setObjectName(u"dtpDate1"_s);
        edtLast1->setObjectName(u"edtLast1"_s);
        auto *layout = new QFormLayout(&Window);
        layout->addRow(u"first"_s, edtFirst1);
        layout->addRow(u"middle"_s, cmbMiddle1);
        layout->addRow(u"date"_s, dtpDate1);
        layout->addRow(u"last"_s, edtLast1);
        // Two entries, so enterIsSwallowed can check the count is still 2 after typed text is
        // confirmed with Return.
        cmbMiddle1->addItems({u"办公室"_s, u"财务部"_s});
    }

    bool Show()
    {
        Window.show();
        // False when the window does not become active in time; the tests stop there, because
        // focusWidget and key clicks are meaningless on an inactive window.
        return QTest::qWaitForWindowActive(&Window);
    }
};

QColor Background(QWidget *widget)
{
    // Base is the role text-entry widgets paint their background with, so it is the one the focus
    // highlight changes.
    return widget->palette().color(QPalette::Base);
}

} // namespace

class TestInputControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the field to start in, whether Shift is held, and the field expected to have
    // focus after Return.
    void enterMovesFocus_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("to");
        QTest::newRow("text box forwards") << u"edtFirst1"_s << false << u"cmbMiddle1"_s;
        QTest::newRow("drop-down forwards") << u"cmbMiddle1"_s << false << u"dtpDate1"_s;
        QTest::newRow("date picker forwards") << u"dtpDate1"_s << false << u"edtLast1"_s;
        QTest::newRow("text box backwards") << u"edtLast1"_s << true << u"dtpDate1"_s;
        QTest::newRow("drop-down backwards") << u"cmbMiddle1"_s << true << u"edtFirst1"_s;
    }

    void enterMovesFocus()
    {
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        QFETCH(QString, to);
        TScriptedScope scripted;
        TFieldsWindow fields;
        QVERIFY(fields.Show());
        auto *start = Child(fields.Window, from);
        start->setFocus();
        QCOMPARE(QApplication::focusWidget(), start);
        // Shift turns the move backwards.
        QTest::keyClick(start, Qt::Key_Return, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), Child(fields.Window, to));
        // The keypad's Enter key does the same.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter,
                        (backwards ? Qt::NoModifier : Qt::ShiftModifier) | Qt::KeypadModifier);
        // The second press reverses the direction of the first. For example, in "text box
        // forwards" Return moves from edtFirst1 to cmbMiddle1, then Shift with keypad Enter moves
        // back to edtFirst1.
        QCOMPARE(QApplication::focusWidget(), start);
    }

    // With tab-on-enter left at its default, Return is consumed to move the focus, so
    // returnPressed is never emitted.
    void enterIsSwallowed()
    {
        TScriptedScope scripted;
        TFieldsWindow fields;
        QVERIFY(fields.Show());
        QSignalSpy returned(fields.edtFirst1, &QLineEdit::returnPressed);
        fields.edtFirst1->setFocus();
        QTest::keyClick(fields.edtFirst1, Qt::Key_Return);
        QVERIFY(returned.isEmpty());

        // The typed text of a drop-down field is not added to its pick list and not completed from it.
        QCOMPARE(fields.cmbMiddle1->completer(), nullptr);
        fields.cmbMiddle1->setFocus();
        // Clears the current text so the two typed letters are the whole text.
        fields.cmbMiddle1->setCurrentText(QString());
        QTest::keyClicks(fields.cmbMiddle1, u"cw"_s);
        QCOMPARE(fields.cmbMiddle1->currentText(), u"cw"_s);
        QTest::keyClick(fields.cmbMiddle1, Qt::Key_Return);
        // Still 2 after Return: the typed "cw" was not inserted as a third entry.
        QCOMPARE(fields.cmbMiddle1->count(), 2);
        // Unchanged after Return, so it was not replaced by a matching pick-list entry either.
        QCOMPARE(fields.cmbMiddle1->currentText(), u"cw"_s);
    }

    // SetTabOnEnter(false) turns the focus move off: Return stays in the field and reaches
    // QLineEdit, which emits returnPressed exactly once.
    void enterWithoutTabOnEnter()
    {
        TScriptedScope scripted;
        TFieldsWindow fields;
        QVERIFY(fields.Show());
        fields.edtFirst1->SetTabOnEnter(false);
        QSignalSpy returned(fields.edtFirst1, &QLineEdit::returnPressed);
        fields.edtFirst1->setFocus();
        QTest::keyClick(fields.edtFirst1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), fields.edtFirst1);
        QCOMPARE(returned.size(), 1);
    }

    void highlightWhileFocused()
    {
        TScriptedScope scripted;
        TFieldsWindow fields;
        const QColor yellow(255, 255, 128);
        // edtLast1 gets a Base colour of its own before it is shown. This lets the test check that
        // losing focus restores that colour and not a fixed white.
        QPalette own = fields.edtLast1->palette();
        own.setColor(QPalette::Base, yellow);
        fields.edtLast1->setPalette(own);
        QVERIFY(fields.Show());

        fields.edtLast1->setFocus();
        // The focused field turns Aqua; an unfocused field with no colour of its own shows white.
        QCOMPARE(Background(fields.edtLast1), Aqua);
        QCOMPARE(Background(fields.cmbMiddle1), QColor(Qt::white));
        fields.cmbMiddle1->setFocus();
        QCOMPARE(Background(fields.edtLast1), yellow);
        QCOMPARE(Background(fields.cmbMiddle1), Aqua);
        // The drop-down's inner line edit is highlighted too, since it is what paints the text
        // area.
        QCOMPARE(Background(fields.cmbMiddle1->lineEdit()), Aqua);
        fields.edtFirst1->setFocus();
        QCOMPARE(Background(fields.cmbMiddle1), QColor(Qt::white));

        // edtLast1 is unfocused here, so this is its own colour (yellow).
        const QColor plain = Background(fields.edtLast1);
        // The new colour applies only to edtFirst1. The focus moves away first so edtFirst1 gains
        // focus again after the change.
        fields.edtFirst1->SetColorOnEnter(Qt::green);
        fields.edtLast1->setFocus();
        fields.edtFirst1->setFocus();
        QCOMPARE(Background(fields.edtFirst1), QColor(Qt::green));
        fields.edtLast1->setFocus();
        // edtLast1 keeps the default Aqua.
        QCOMPARE(Background(fields.edtLast1), Aqua);
        fields.edtFirst1->setFocus();
        QCOMPARE(Background(fields.edtLast1), plain);
    }

    // Each row gives the box's edit type, the keys typed one at a time, and the text expected. For
    // example, "12.5.3" loses its second point and shows "12.53".
    void typingIntoNumberBoxes_data()
    {
        QTest::addColumn<TEditType>("editType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("second point dropped") << etNumber << u"12.5.3"_s << u"12.53"_s;
        QTest::newRow("leading point dropped") << etNumber << u".5"_s << u"5"_s;
        QTest::newRow("second leading zero dropped") << etNumber << u"007"_s << u"07"_s;
        QTest::newRow("sign and letters dropped") << etNumber << u"-1a2"_s << u"12"_s;
        QTest::newRow("point dropped in integer") << etInteger << u"3.5"_s << u"35"_s;
        QTest::newRow("free") << etFree << u"-1a.2."_s << u"-1a.2."_s;
    }

    void typingIntoNumberBoxes()
    {
        QFETCH(TEditType, editType);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Not shown and without a scripted scope: keyClicks delivers the key events straight to
        // the widget.
        TqzEdit edit;
        edit.SetEditType(editType);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), shown);
    }

    // The number filter must still let editing keys through. "123" becomes "12" after Backspace;
    // Home then Delete removes the first character, leaving "2"; Ctrl+A selects all of it.
    void editingKeysStayFree()
    {
        TqzEdit edit;
        edit.SetEditType(etInteger);
        QTest::keyClicks(&edit, u"123"_s);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), u"2"_s);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.selectedText(), u"2"_s);
    }

    void accessorsOnTheBox()
    {
        TqzEdit edit;
        // Writing 0 leaves the box empty, and an empty box reads as 0, 0.0 and null for the date
        // and the variant.
        edit.SetAsInteger(0);
        QCOMPARE(edit.text(), QString());
        QCOMPARE(edit.AsInteger(), 0);
        QCOMPARE(edit.AsDouble(), 0.0);
        QVERIFY(edit.AsDate().isNull());
        QVERIFY(edit.AsVariant().isNull());

        edit.SetAsDouble(1234.5);
        QCOMPARE(edit.text(), u"1234.5"_s);
        edit.SetAsDate(QDate(2008, 1, 26));
        // A date is written as year-month-day with two-digit month and day.
        QCOMPARE(edit.text(), u"2008-01-26"_s);
        edit.setText(u"2008-1-26"_s);
        // Reading accepts a month without its leading zero.
        QCOMPARE(edit.AsDate().toDateTime(), CalendarDateTime(QDate(2008, 1, 26)));

        edit.setText(u"abc"_s);
        QVERIFY_THROWS_EXCEPTION(EConvertError, edit.AsDouble());
        // A try block instead of QVERIFY_THROWS_EXCEPTION so the error's message text can be
        // compared; QFAIL is reached only if nothing is thrown.
        try {
            edit.AsInteger();
            QFAIL("abc read as an integer");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), u"\"abc\" 不是有效的整数."_s);
        }
    }

    void pickerStartsUncheckedAtNow()
    {
        TScriptedScope scripted;
        // Set before the picker is built, so the picker starts at this moment.
        scripted->FixedNow = QDateTime(QDate(2008, 1, 26), QTime(9, 30, 15));
        TqzDateTimePicker picker;
        // A new picker starts unchecked but still holds the current date.
        QVERIFY(!picker.Checked());
        QCOMPARE(picker.date(), QDate(2008, 1, 26));
        // Without a check box the picker always has a value, with its time of day.
        QCOMPARE(picker.AsDateTime().toDateTime(), CalendarDateTime(QDate(2008, 1, 26), QTime(9, 30, 15)));
        QCOMPARE(picker.AsDate().toDateTime(), CalendarDateTime(QDate(2008, 1, 26)));

        picker.SetShowCheckbox(true);
        // Showing the box while it is unchecked makes both readers return null.
        QVERIFY(picker.AsDateTime().isNull());
        QVERIFY(picker.AsDate().isNull());
        // Checking the box gives back the date the picker already held; AsDate drops the time of
        // day.
        picker.SetChecked(true);
        QCOMPARE(picker.AsDate().toDateTime(), CalendarDateTime(QDate(2008, 1, 26)));
    }

    void pickerWritesNull()
    {
        TScriptedScope scripted;
        scripted->FixedNow = QDateTime(QDate(2008, 1, 26), QTime(9, 30));
        TqzDateTimePicker picker;
        picker.SetShowCheckbox(true);
        const QDateTime moment = CalendarDateTime(QDate(2007, 12, 31), QTime(23, 59, 59));
        // Writing a value checks the box.
        picker.SetAsDateTime(moment);
        QVERIFY(picker.Checked());
        QCOMPARE(picker.AsDateTime().toDateTime(), moment);
        // Writing null clears the check and makes the value read as null.
        picker.SetAsDate(QVariant());
        QVERIFY(!picker.Checked());
        QVERIFY(picker.AsDateTime().isNull());

        // Without a check box, null means now.
        picker.SetShowCheckbox(false);
        picker.SetAsDate(QVariant());
        // Null became the fixed now, 09:30 on 26 January 2008.
        QCOMPARE(picker.AsDateTime().toDateTime(), CalendarDateTime(QDate(2008, 1, 26), QTime(9, 30)));
        // Writing the date leaves out the time of day.
        picker.SetAsDate(moment);
        QCOMPARE(picker.AsDateTime().toDateTime(), CalendarDateTime(QDate(2007, 12, 31)));
        // Strings in year-month-day form with an unpadded month are accepted.
        picker.SetAsDateTime(u"2008-2-29"_s);
        QCOMPARE(picker.AsDate().toDateTime(), CalendarDateTime(QDate(2008, 2, 29)));
        // A slash-separated string throws, and the previous value is kept, as the next line
        // confirms.
        QVERIFY_THROWS_EXCEPTION(EConvertError, picker.SetAsDateTime(u"2008/02/29"_s));
        QCOMPARE(picker.AsDate().toDateTime(), CalendarDateTime(QDate(2008, 2, 29)));
    }

    // Changing the date with the Up key while unchecked checks the box and emits CheckedChanged
    // once; Space then unchecks it.
    void pickerChecksWhenTheDateIsChanged()
    {
        TScriptedScope scripted;
        TqzDateTimePicker picker;
        picker.SetShowCheckbox(true);
        QSignalSpy checked(&picker, &TqzDateTimePicker::CheckedChanged);
        picker.setFocus();
        QTest::keyClick(&picker, Qt::Key_Up);
        QVERIFY(picker.Checked());
        QCOMPARE(checked.size(), 1);
        QTest::keyClick(&picker, Qt::Key_Space);
        QVERIFY(!picker.Checked());
    }
};

// QTEST_MAIN creates the application and runs every private slot, each *_data slot before its
// test. The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestInputControls)
#include "test_input_controls.moc"
