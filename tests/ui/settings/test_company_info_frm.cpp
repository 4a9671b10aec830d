// The company dialog driven as a person would, through the company's edit: the fields shown from the
// record, their order, what OK stores, the read-only view that cannot store, and a refused statement that
// brings the dialog back with what was typed.
#include "form_driving.h"
#include "forms/qz_edit.h"
#include "scripted_interaction.h"
#include "settings/company.h"
#include "settings/company_info_frm.h"
#include "test_database.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Replaces the whole content of a line edit the way a person would. Focus and Select All come
// first so that the single Backspace removes everything, not just one character. With an empty
// text the field is left empty, which is how okStoresWhatWasTyped clears the zip code.
void Retype(QWidget *form, const char *field, const QString &text)
{
    auto *edit = Child<QLineEdit>(form, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
}

// The dialog's result once OK was pressed; a script failure while it is still open.
int PressOk(QDialog *dialog, std::source_location where = std::source_location::current())
{
    // The defaulted source location is captured at the caller, not here, so ClosedResult reports a
    // dialog left open against the test line that pressed OK.
    QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
    return ClosedResult(dialog, where);
}

// The six single-line edits in tab order. The profile memo is left out because it is a
// QPlainTextEdit, not a QLineEdit; refusedStatementComesBackWithInput reads these back from the
// second showing.
const char *const Edits[] = {"edtCompanyName1", "edtLawman1", "edtTel1", "edtFax1", "edtAddress1", "edtZip1"};

// The record init seeds into the table and the values the tests expect to see. The profile joins
// its lines with CR LF, and okStoresWhatWasTyped expects a line typed with a plain newline to be
// joined the same way.
TCompany Stored()
{
    TCompany company;
    company.CompanyName = u"澜石科技有限公司"_s;
    company.Manager = u"张三"_s;
    company.Tel = u"010-12345678"_s;
    company.Fax = u"010-87654321"_s;
    company.Address = u"北京市海淀区"_s;
    company.Zip = u"100080"_s;
    company.Profile = u"第一行\r\n第二行"_s;
    return company;
}

QStringList CompanyRows()
{
    // Each row comes back as one string with its columns joined by spaces and ordered by Id. In
    // okStoresWhatWasTyped the empty Zip therefore shows as two spaces between the address and the
    // profile.
    return TTestDatabase::Rows(
        u"select Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile from Company order by Id"_s);
}

} // namespace

class TestCompanyInfoFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheRecordInTabOrder();
    void okStoresWhatWasTyped();
    void readOnlyViewCannotStore();
    void refusedStatementComesBackWithInput();

private:
    // A fresh database for each test, made in init and dropped in cleanup.
    std::unique_ptr<TTestDatabase> m_db;
};

void TestCompanyInfoFrm::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    // Emptying the table first leaves exactly the one seeded row, which showsTheRecordInTabOrder
    // counts. The global is then cleared and reloaded so it reflects this table and not a previous
    // test's edits.
    QVERIFY(m_db->Exec(u"delete from Company"_s));
    Stored().SaveCompany();
    GlobalCompany() = TCompany();
    GlobalCompany().LoadCompany();
}

void TestCompanyInfoFrm::cleanup()
{
    // The global is cleared before the database goes, so no company values carry over into the
    // next test.
    GlobalCompany() = TCompany();
    m_db.reset();
}

void TestCompanyInfoFrm::showsTheRecordInTabOrder()
{
    TScriptedScope scripted;
    QStringList properties;
    QStringList chain;
    bool okEnabled = false;
    bool scrollBar = false;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        auto *dialog = static_cast<QDialog *>(form);
        if (!ShowActive(dialog))
            return ScriptFailure(QStringLiteral("the dialog shown and active"), DescribeDialog(form));
        // The property names are the dialog's own. "Lawman" is compared against Manager below.
        for (const char *name : {"CompanyName", "Lawman", "Tel", "Fax", "Address", "Zip", "Profile"})
            properties.append(form->property(name).toString());
        okEnabled = Child<QPushButton>(form, "OkBtn1")->isEnabled();
        // True for any policy except always-off, so a profile longer than the box can still be
        // scrolled.
        scrollBar =
            Child<QPlainTextEdit>(form, "memProfile1")->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        // Tab from the first field through the whole dialog.
        for (int i = 0; i < 8; ++i) {
            // Focus is recorded before each Tab. The eight entries therefore cover where focus
            // starts on opening, the five Tabs through the remaining edits, the memo, and finally
            // OK.
            chain.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return int(QDialog::Rejected);
    });
    TCompanyInfoFrm frm;
    QCOMPARE(frm.objectName(), u"CompanyInfoFrm"_s);
    QCOMPARE(frm.windowTitle(), u"公司信息"_s);
    // The script rejects, so EditCompany returns false. The false argument is the editable view,
    // unlike the true passed in readOnlyViewCannotStore.
    QVERIFY(!GlobalCompany().EditCompany(frm, false));
    const TCompany stored = Stored();
    QCOMPARE(properties, (QStringList{stored.CompanyName, stored.Manager, stored.Tel, stored.Fax,
                                      stored.Address, stored.Zip, stored.Profile}));
    QVERIFY(okEnabled);
    QVERIFY(scrollBar);
    QCOMPARE(chain, (QStringList{u"edtCompanyName1"_s, u"edtLawman1"_s, u"edtTel1"_s, u"edtFax1"_s,
                                 u"edtAddress1"_s, u"edtZip1"_s, u"memProfile1"_s, u"OkBtn1"_s}));
    const char *const captions[][2] = {{"lblCompanyName1", "企业名称"}, {"lblLawman1", "负责人"},
                                       {"lblTel1", "联系电话"},         {"lblFax1", "传真号码"},
                                       {"lblAddress1", "地址"},         {"lblZip1", "邮编"},
                                       {"lblProfile1", "公司简介"}};
    for (const auto &[name, caption] : captions)
        QCOMPARE(Child<QLabel>(&frm, name)->text(), QString::fromUtf8(caption));
    // Rejecting the dialog neither adds nor removes a row.
    QCOMPARE(CompanyRows().size(), 1);
}

void TestCompanyInfoFrm::okStoresWhatWasTyped()
{
    TScriptedScope scripted;
    scripted->DialogScripts.enqueue([](QWidget *form) {
        auto *dialog = static_cast<QDialog *>(form);
        if (!ShowActive(dialog))
            return ScriptFailure(QStringLiteral("the dialog shown and active"), DescribeDialog(form));
        Retype(form, "edtCompanyName1", u"澜石科技股份有限公司"_s);
        Retype(form, "edtLawman1", u"李四"_s);
        Retype(form, "edtZip1", QString());
        auto *profile = Child<QPlainTextEdit>(form, "memProfile1");
        profile->setFocus();
        // Ctrl+End puts the cursor after the last line, so the typed newline appends a third line
        // instead of splitting an existing one.
        QTest::keyClick(profile, Qt::Key_End, Qt::ControlModifier);
        TypeText(profile, u"\n第三行"_s);
        return PressOk(dialog);
    });
    TCompanyInfoFrm frm;
    // OK in the editable view makes EditCompany return true, and the global now holds the typed
    // values.
    QVERIFY(GlobalCompany().EditCompany(frm, false));
    QCOMPARE(GlobalCompany().CompanyName, u"澜石科技股份有限公司"_s);
    QCOMPARE(GlobalCompany().Manager, u"李四"_s);
    QVERIFY(scripted->Messages.isEmpty());
    // The profile keeps its CR LF line breaks.
    QCOMPARE(CompanyRows(),
             QStringList{u"0 澜石科技股份有限公司 李四 010-12345678 010-87654321 北京市海淀区  "
                         "第一行\r\n第二行\r\n第三行"_s});
}

void TestCompanyInfoFrm::readOnlyViewCannotStore()
{
    const QStringList before = CompanyRows();
    TScriptedScope scripted;
    // Starting at true means the later !okEnabled check passes only if the script actually ran and
    // read the disabled button.
    bool okEnabled = true;
    bool stayedOpen = false;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        auto *dialog = static_cast<QDialog *>(form);
        if (!ShowActive(dialog))
            return ScriptFailure(QStringLiteral("the dialog shown and active"), DescribeDialog(form));
        okEnabled = Child<QPushButton>(form, "OkBtn1")->isEnabled();
        Retype(form, "edtCompanyName1", u"别人的公司名称"_s);
        // Neither the button nor the keyboard closes it with OK.
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn1"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        // A result of 0 means the dialog has not been accepted. Together with visibility, this
        // shows that neither the click nor Ctrl+Return closed it.
        stayedOpen = dialog->isVisible() && dialog->result() == 0;
        // Escape is the only way out here, and it rejects the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return ClosedResult(dialog);
    });
    TCompanyInfoFrm frm;
    // The true argument gives the read-only view; it returns false and leaves both the global and
    // the row as they were.
    QVERIFY(!GlobalCompany().EditCompany(frm, true));
    QVERIFY(!okEnabled);
    QVERIFY(stayedOpen);
    QCOMPARE(GlobalCompany().CompanyName, Stored().CompanyName);
    QCOMPARE(CompanyRows(), before);
    QVERIFY(scripted->Messages.isEmpty());
}

void TestCompanyInfoFrm::refusedStatementComesBackWithInput()
{
    // Every update on Company now aborts with 'company refused', so the store started by OK fails
    // and its error text reaches the message box.
    QVERIFY(m_db->Exec(u"create trigger refuse_update before update on Company "
                       "begin select raise(abort, 'company refused'); end"_s));
    const QStringList before = CompanyRows();
    TScriptedScope scripted;
    scripted->DialogScripts.enqueue([](QWidget *form) {
        auto *dialog = static_cast<QDialog *>(form);
        if (!ShowActive(dialog))
            return ScriptFailure(QStringLiteral("the dialog shown and active"), DescribeDialog(form));
        Retype(form, "edtCompanyName1", u"新名称有限公司"_s);
        Retype(form, "edtTel1", u"12345"_s);
        return PressOk(dialog);
    });
    QStringList shownAgain;
    // This second script runs when the dialog is shown again after the refusal. It records what
    // the six edits hold at that point and then rejects.
    scripted->DialogScripts.enqueue([&shownAgain](QWidget *form) {
        for (const char *name : Edits)
            shownAgain.append(Child<QLineEdit>(form, name)->text());
        return int(QDialog::Rejected);
    });
    TCompanyInfoFrm frm;
    QVERIFY(!GlobalCompany().EditCompany(frm, false));
    // Two showings: the first attempt, and the one that came back after the message.
    QCOMPARE(scripted->Dialogs.size(), 2);
    QCOMPARE(scripted->Messages.size(), 1);
    QVERIFY2(scripted->LastMessageText().contains(u"company refused"_s),
             qPrintable(scripted->LastMessageText()));
    const TCompany stored = Stored();
    // Only the two retyped fields differ from the stored record, which shows that the second
    // showing carries the typed input and not a reload.
    QCOMPARE(shownAgain, (QStringList{u"新名称有限公司"_s, stored.Manager, u"12345"_s, stored.Fax,
                                      stored.Address, stored.Zip}));
    // The record holds what is stored, not what failed to store.
    QCOMPARE(GlobalCompany().CompanyName, stored.CompanyName);
    // The refused Tel is not in the global either.
    QCOMPARE(GlobalCompany().Tel, stored.Tel);
    QCOMPARE(CompanyRows(), before);
}

QTEST_MAIN(TestCompanyInfoFrm)
#include "test_company_info_frm.moc"
