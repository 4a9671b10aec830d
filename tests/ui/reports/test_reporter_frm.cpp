// The template chooser and the report manager driven as a clerk would: the group's templates in title order,
// the design commands behind the design right, the prompts of new, rename and delete and what they leave in
// table report, the message without a selected line, preview and design through the runner; the entry
// functions' rights; where the chooser opens; the windows kept on top while the designer runs.
#include "app/globals.h"
#include "data/dataset.h"
#include "form_driving.h"
#include "reports/qt_report_windows.h"
#include "reports/rep.h"
#include "reports/rep_designer_frm.h"
#include "reports/report_dialogs.h"
#include "reports/reporter_frm.h"
#include "scripted_interaction.h"
#include "support/action.h"
#include "support/errors.h"
#include "test_database.h"
#include "users/operator.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A runner that says which template it was asked to preview or design.
class TFakeRep : public TProjRep
{
public:
    // Each request is appended as "preview N" or "design N" in call order, so a test can compare
    // the whole sequence and see an empty list when the runner was never asked.
    QStringList Calls;
    void Preview(int id) override { Calls << u"preview %1"_s.arg(id); }
    void Design(int id) override { Calls << u"design %1"_s.arg(id); }
};

// Report windows that say what they were asked to show, in place of the real ones.
class TFakeReportWindows : public TReportWindows
{
public:
    // The constructor saves the report windows already installed and installs this fake, so
    // previews and designs asked for while it lives land in Calls. The destructor reinstalls the
    // saved windows when the test's scope ends.
    TFakeReportWindows() : m_previous(ReportWindows()) { SetReportWindows(this); }
    ~TFakeReportWindows() override { SetReportWindows(m_previous); }
    QStringList Calls;
    // Only the template id of the runner is recorded, which is enough to tell which list line the
    // manager acted on.
    void ShowPreview(TRep &rep) override { Calls << u"preview %1"_s.arg(rep.TemplateId()); }
    void ShowDesigner(TRep &rep) override { Calls << u"design %1"_s.arg(rep.TemplateId()); }

private:
    TReportWindows *m_previous;
};

// The scripted interaction that also notes each input box: caption, prompt and the text it started with.
class TPromptRecorder : public TScriptedInteraction
{
public:
    QStringList Prompts;
    // The value is noted as it arrives, before the scripted answer overwrites it. A rename prompt
    // therefore shows the old title after the second bar, and a new-template prompt shows nothing
    // there. The scripted base class then supplies the answer and the return value.
    bool InputBox(const QString &caption, const QString &prompt, QString &value) override
    {
        Prompts << caption + u'|' + prompt + u'|' + value;
        return TScriptedInteraction::InputBox(caption, prompt, value);
    }
};

// Installs a TPromptRecorder as the current interaction for the scope's lifetime and reinstalls
// the replaced one on destruction. Ownership of the recorder passes to SetInteraction, and
// m_recorder is only a handle for reading it back.
class TPromptScope
{
public:
    TPromptScope()
    {
        auto recorder = std::make_unique<TPromptRecorder>();
        m_recorder = recorder.get();
        // SetInteraction hands back the interaction it replaced, and the destructor gives it back.
        m_previous = SetInteraction(std::move(recorder));
    }
    ~TPromptScope() { SetInteraction(std::move(m_previous)); }
    // Lets tests write session.scripted->Prompts or ->Messages, which reaches both the recorder's
    // own list and the fields inherited from TScriptedInteraction.
    TPromptRecorder *operator->() { return m_recorder; }

private:
    TPromptRecorder *m_recorder;
    std::unique_ptr<TInteraction> m_previous;
};

// Templates of groups 1 and 2; sa logged in.
struct TSession
{
    // Members are built in declaration order, so the database exists before the recorder is
    // installed. They are torn down in reverse order.
    TTestDatabase db;
    TPromptScope scripted;

    TSession()
    {
        // The report table is emptied so the ids are known. Group 1 holds ids 1, 3 and 4, and
        // group 2 holds 2 and 7. Groups 3 and 5 have no rows, and a new template is expected to
        // get id 8.
        db.Exec(u"delete from report"_s);
        db.Exec(
            u"insert into report(Id,GrpId,Title) values (1,1,'资产清单'),(2,2,'月折旧表'),(3,1,'资产卡片'),"
            "(4,1,'标签'),(7,2,'折旧汇总')"_s);
        // clerk's rights list holds 10002, the number the refusal message cites for the print
        // right. nobody holds only 9, so that operator is refused.
        db.Exec(u"insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                "('clerk','','打印员','','',',10002,'),('nobody','','','','',',9,')"_s);
        LogInAs(u"sa"_s);
    }
    // Clearing the operator keeps the next test from starting logged in as whoever this one ended
    // with.
    ~TSession() { CurrentOperator().Clear(); }

    // Clear comes before LoadOperator so nothing of the previous operator survives. A failed
    // QVERIFY here returns only from this helper, not from the calling test.
    static void LogInAs(const QString &loginId)
    {
        CurrentOperator().Clear();
        QVERIFY(CurrentOperator().LoadOperator(loginId));
    }
};

// Each line is rendered as "title=id", with the id taken from the item's UserRole data. A
// comparison therefore checks both the sort order and the template behind each title.
QStringList Lines(const QWidget &frm)
{
    QStringList lines;
    auto *list = Child<QListWidget>(frm, "ListBox1");
    for (int i = 0; i < list->count(); ++i)
        lines << u"%1=%2"_s.arg(list->item(i)->text()).arg(list->item(i)->data(Qt::UserRole).toInt());
    return lines;
}

QStringList SelectedLines(const QWidget &frm)
{
    QStringList lines;
    for (QListWidgetItem *item : Child<QListWidget>(frm, "ListBox1")->selectedItems())
        lines << item->text();
    return lines;
}

// Exactly one line must carry the title. Making it current is what the commands read as the
// selected line.
void Select(const QWidget &frm, const QString &title)
{
    auto *list = Child<QListWidget>(frm, "ListBox1");
    const QList<QListWidgetItem *> found = list->findItems(title, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
}

// Rows come ordered by Id as "Id GrpId Title", so the whole table can be compared before and after
// a command.
QStringList Templates()
{
    return TTestDatabase::Rows(u"select Id,GrpId,Title from report order by Id"_s);
}

// The message every command is expected to show when no line is selected.
const QString NoSelection = u"请先从左框列表中选中您要操作的项目."_s;

} // namespace

class TestReporterFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chooserListsTheGroupInTitleOrder();
    void managerSelectsNoLine();
    void designRightEnablesTheToolButtons_data();
    void designRightEnablesTheToolButtons();
    void commandsNeedASelectedLine_data();
    void commandsNeedASelectedLine();
    void promptsAndTheirEffect_data();
    void promptsAndTheirEffect();
    void chooserPreviewsAndCloses_data();
    void chooserPreviewsAndCloses();
    void chooserDesignStaysOpen();
    void managerPreviewStaysOpen();
    void entryFunctionsCheckThePrintRight();
    void entryFunctionBindsTheDataSets();
    void placementNearThePointer_data();
    void placementNearThePointer();
    void topMostWindowsAreNormalWhileDesigning();
};

void TestReporterFrm::chooserListsTheGroupInTitleOrder()
{
    TSession session;
    TReporterFrm frm;
    QCOMPARE(frm.objectName(), u"ReporterFrm"_s);
    QCOMPARE(frm.windowTitle(), u"打印"_s);
    QCOMPARE(Child<QLabel>(frm, "Label1")->text(), u"请选择一种打印样式"_s);
    frm.SetGroupId(1);
    // Group 1's ids 1, 3 and 4 come back sorted by title, as 标签=4, 资产卡片=3, 资产清单=1. The chooser
    // selects the first of them, and after SetGroupId(2) it selects 月折旧表.
    QCOMPARE(Lines(frm), (QStringList{u"标签=4"_s, u"资产卡片=3"_s, u"资产清单=1"_s}));
    QCOMPARE(SelectedLines(frm), QStringList{u"标签"_s});
    frm.SetGroupId(2);
    QCOMPARE(Lines(frm), (QStringList{u"月折旧表=2"_s, u"折旧汇总=7"_s}));
    QCOMPARE(SelectedLines(frm), QStringList{u"月折旧表"_s});
    // an empty group: nothing to select
    frm.SetGroupId(5);
    QVERIFY(Lines(frm).isEmpty());
    // An empty group still sets GroupId, so the value does not depend on there being templates.
    QCOMPARE(frm.GroupId(), 5);
    // the second print button is never shown
    QVERIFY(ShowActive(&frm));
    // Visibility is checked after ShowActive, because isVisible is false for every child of an
    // unshown dialog.
    QVERIFY(!Child<QPushButton>(frm, "btnPrint1")->isVisible());
    QVERIFY(Child<QPushButton>(frm, "btnPreview1")->isVisible());
}

void TestReporterFrm::managerSelectsNoLine()
{
    TSession session;
    TRepDesignerFrm frm;
    QCOMPARE(frm.windowTitle(), u"报表管理器"_s);
    QCOMPARE(Child<QPushButton>(frm, "CloseBtn1")->text(), u"关闭"_s);
    QCOMPARE(Child<QPushButton>(frm, "HelpBtn1")->text(), u"帮助"_s);
    QCOMPARE(Child<QLabel>(frm, "Label1")->text(), u"要创建新的报表,请点击\"添加\""_s);
    QCOMPARE(Child<QLabel>(frm, "Label2")->text(),
             u"要修改标题、删节、设计或预览报表,请先在列表框中选中后再操作"_s);
    frm.SetGroupId(1);
    QCOMPARE(Lines(frm), (QStringList{u"标签=4"_s, u"资产卡片=3"_s, u"资产清单=1"_s}));
    // Unlike the chooser, the manager leaves every line unselected. The next steps show that
    // giving the list focus selects nothing either.
    QVERIFY(SelectedLines(frm).isEmpty());
    // also not when the list gets the focus
    QVERIFY(ShowActive(&frm));
    Child<QListWidget>(frm, "ListBox1")->setFocus();
    QVERIFY(SelectedLines(frm).isEmpty());
    // its runner carries the company and the operator
    QCOMPARE(frm.Rep().Variables().size(), 6);
    QString op;
    QVERIFY(frm.Rep().GetVariableValue(u"u_Operator"_s, op));
    QCOMPARE(op, u"sa"_s);
}

void TestReporterFrm::designRightEnablesTheToolButtons_data()
{
    QTest::addColumn<bool>("canDesign");
    QTest::newRow("with the design right") << true;
    QTest::newRow("without it") << false;
}

void TestReporterFrm::designRightEnablesTheToolButtons()
{
    QFETCH(bool, canDesign);
    TSession session;
    TFakeRep rep;
    TReporterFrm frm;
    frm.SetCanDesign(canDesign);
    frm.SetGroupId(1);
    frm.SetReper(&rep);
    // The four design tool buttons follow the SetCanDesign flag, while preview stays enabled
    // either way. QVERIFY2 names the button that failed.
    for (const char *name : {"tbtnNew1", "tbtnDelete1", "tbtnRename1", "tbtnDesign1"})
        QVERIFY2(Child<QToolButton>(frm, name)->isEnabled() == canDesign, name);
    QVERIFY(Child<QPushButton>(frm, "btnPreview1")->isEnabled());
    // the buttons say what they do
    QStringList captions;
    for (const char *name : {"tbtnNew1", "tbtnDelete1", "tbtnRename1", "tbtnDesign1"})
        captions << Child<QToolButton>(frm, name)->text();
    QCOMPARE(captions, (QStringList{u"新建"_s, u"删除"_s, u"重命名"_s, u"设计"_s}));
}

void TestReporterFrm::commandsNeedASelectedLine_data()
{
    QTest::addColumn<bool>("manager");
    QTest::addColumn<QString>("button");
    QTest::newRow("chooser 预览") << false << u"btnPreview1"_s;
    QTest::newRow("chooser 设计") << false << u"tbtnDesign1"_s;
    QTest::newRow("chooser 重命名") << false << u"tbtnRename1"_s;
    QTest::newRow("chooser 删除") << false << u"tbtnDelete1"_s;
    QTest::newRow("manager 预览") << true << u"btnPreview1"_s;
    QTest::newRow("manager 设计") << true << u"btnDesign1"_s;
    QTest::newRow("manager 修改") << true << u"btnModify1"_s;
    QTest::newRow("manager 删除") << true << u"btnDelete1"_s;
}

void TestReporterFrm::commandsNeedASelectedLine()
{
    QFETCH(bool, manager);
    QFETCH(QString, button);
    TSession session;
    // With the fake installed, a manager preview or design that slipped through would show up in
    // windows.Calls instead of opening a real window.
    TFakeReportWindows windows;
    TFakeRep rep;
    std::unique_ptr<QDialog> frm;
    if (manager) {
        auto manager = std::make_unique<TRepDesignerFrm>();
        // The manager selects nothing on its own, so each command meets an empty selection. The
        // chooser instead gets a group with no templates, so there is no line to select.
        manager->SetGroupId(1); // nothing selected
        frm = std::move(manager);
    } else {
        auto chooser = std::make_unique<TReporterFrm>();
        chooser->SetCanDesign(true);
        chooser->SetGroupId(3); // no templates
        chooser->SetReper(&rep);
        frm = std::move(chooser);
    }
    const QStringList before = Templates();
    QVERIFY(ShowActive(frm.get()));
    Child<QAbstractButton>(*frm, button)->click();

    // One OK-only message with the application title is expected. No prompt, runner call, window
    // or table change may follow, and the dialog must stay open.
    QCOMPARE(session.scripted->MessageTexts(), QStringList{NoSelection});
    QCOMPARE(session.scripted->Messages.first().Caption, AppTitle);
    QCOMPARE(session.scripted->Messages.first().Buttons, int(TMsgButton::Ok));
    QVERIFY(session.scripted->Prompts.isEmpty());
    QVERIFY(rep.Calls.isEmpty());
    QVERIFY(windows.Calls.isEmpty());
    QCOMPARE(Templates(), before);
    QVERIFY(frm->isVisible());
}

void TestReporterFrm::promptsAndTheirEffect_data()
{
    QTest::addColumn<bool>("manager");
    QTest::addColumn<QString>("button");
    // A null answer is queued as an input answer and cancels the box, while "OK" and "Cancel"
    // answer the delete question instead.
    QTest::addColumn<QString>(
        "answer"); // typed into the input box; null cancels, "OK"/"Cancel" answer a question
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("templates");
    QTest::addColumn<QStringList>("lines");

    const QStringList all{u"1 1 资产清单"_s, u"2 2 月折旧表"_s, u"3 1 资产卡片"_s, u"4 1 标签"_s,
                          u"7 2 折旧汇总"_s};
    const QStringList lines{u"标签"_s, u"资产卡片"_s, u"资产清单"_s};
    // The new-template prompt starts empty, the rename prompt starts with the selected title, and
    // delete asks an OK/Cancel warning naming it.
    const QString askNew = u"prompt 添加报表|请输入报表名称:\t\t|"_s;
    const QString askRename = u"prompt 修改报表标题|请输入新的报表名称:\t\t|资产卡片"_s;
    const QString askDelete = u"warning 警告 确定要删除资产卡片吗? OK/Cancel"_s;

    for (const bool manager : {false, true}) {
        const QString dialog = manager ? u"manager "_s : u"chooser "_s;
        const QString newButton = manager ? u"btnAdd1"_s : u"tbtnNew1"_s;
        const QString renameButton = manager ? u"btnModify1"_s : u"tbtnRename1"_s;
        const QString deleteButton = manager ? u"btnDelete1"_s : u"tbtnDelete1"_s;
        // The new template gets id 8 in the dialog's group 1. It is listed by title, between 标签
        // and 资产卡片.
        QTest::newRow(qPrintable(dialog + u"new"_s))
            << manager << newButton << u"固定资产卡片"_s << QStringList{askNew}
            << (all + QStringList{u"8 1 固定资产卡片"_s})
            << QStringList{u"标签"_s, u"固定资产卡片"_s, u"资产卡片"_s, u"资产清单"_s};
        // the title is not checked: an empty one is stored as it is
        QTest::newRow(qPrintable(dialog + u"new, empty title"_s))
            << manager << newButton << u""_s << QStringList{askNew} << (all + QStringList{u"8 1 "_s})
            << (QStringList{QString()} + lines);
        QTest::newRow(qPrintable(dialog + u"new, cancelled"_s))
            << manager << newButton << QString() << QStringList{askNew} << all << lines;
        QTest::newRow(qPrintable(dialog + u"rename"_s))
            << manager << renameButton << u"资产台账"_s << QStringList{askRename}
            << QStringList{u"1 1 资产清单"_s, u"2 2 月折旧表"_s, u"3 1 资产台账"_s, u"4 1 标签"_s,
                           u"7 2 折旧汇总"_s}
            << QStringList{u"标签"_s, u"资产清单"_s, u"资产台账"_s};
        QTest::newRow(qPrintable(dialog + u"rename, cancelled"_s))
            << manager << renameButton << QString() << QStringList{askRename} << all << lines;
        // Deleting the selected 资产卡片 removes id 3 from the table and from the list, while the
        // other group's rows stay.
        QTest::newRow(qPrintable(dialog + u"delete"_s))
            << manager << deleteButton << u"OK"_s << QStringList{askDelete}
            << QStringList{u"1 1 资产清单"_s, u"2 2 月折旧表"_s, u"4 1 标签"_s, u"7 2 折旧汇总"_s}
            << QStringList{u"标签"_s, u"资产清单"_s};
        QTest::newRow(qPrintable(dialog + u"delete, cancelled"_s))
            << manager << deleteButton << u"Cancel"_s << QStringList{askDelete} << all << lines;
    }
}

void TestReporterFrm::promptsAndTheirEffect()
{
    QFETCH(bool, manager);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, templates);
    QFETCH(QStringList, lines);

    TSession session;
    TFakeRep rep;
    std::unique_ptr<QDialog> frm;
    if (manager) {
        auto manager = std::make_unique<TRepDesignerFrm>();
        manager->SetGroupId(1);
        frm = std::move(manager);
    } else {
        auto chooser = std::make_unique<TReporterFrm>();
        chooser->SetCanDesign(true);
        chooser->SetGroupId(1);
        chooser->SetReper(&rep);
        frm = std::move(chooser);
    }
    QVERIFY(ShowActive(frm.get()));
    Select(*frm, u"资产卡片"_s);
    // "OK" and "Cancel" go to the message queue and anything else, null included, to the input
    // queue. Each command reads only the queue its own prompt uses.
    if (answer == u"OK"_s)
        session.scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    else if (answer == u"Cancel"_s)
        session.scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
    else
        session.scripted->InputAnswers.enqueue(answer);
    Child<QAbstractButton>(*frm, button)->click();

    // Prompts are listed before messages whatever order they came in, so each row's asked list
    // must follow that order. The button set prints as "OK/Cancel" only for exactly Ok|Cancel, and
    // otherwise as its number.
    QStringList shown;
    for (const QString &prompt : std::as_const(session.scripted->Prompts))
        shown << u"prompt "_s + prompt;
    for (const TMessageRequest &message : std::as_const(session.scripted->Messages))
        shown << u"%1 %2 %3 %4"_s.arg(message.Kind == TMsgKind::Warning ? u"warning"_s : u"message"_s,
                                      message.Caption, message.Text,
                                      message.Buttons == (int(TMsgButton::Ok) | int(TMsgButton::Cancel))
                                          ? u"OK/Cancel"_s
                                          : QString::number(message.Buttons));
    QCOMPARE(shown, asked);
    QCOMPARE(Templates(), templates);
    QStringList listed;
    // section with -2 drops only the last "=id" part. The empty-title line "=8" thus becomes an
    // empty string, and a title containing '=' would keep it.
    for (const QString &line : Lines(*frm))
        listed << line.section(u'=', 0, -2);
    QCOMPARE(listed, lines);
    // None of these commands previews or designs, and the dialog stays open for the next command.
    QVERIFY(rep.Calls.isEmpty());
    QVERIFY(frm->isVisible());
}

void TestReporterFrm::chooserPreviewsAndCloses_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("预览") << false;
    QTest::newRow("double click") << true;
}

void TestReporterFrm::chooserPreviewsAndCloses()
{
    QFETCH(bool, doubleClick);
    TSession session;
    // an operator without the design right previews all the same
    TSession::LogInAs(u"clerk"_s);
    TFakeRep rep;
    TReporterFrm frm;
    frm.SetCanDesign(false);
    frm.SetGroupId(1);
    frm.SetReper(&rep);
    QVERIFY(ShowActive(&frm));
    Select(frm, u"资产清单"_s);
    if (doubleClick) {
        auto *list = Child<QListWidget>(frm, "ListBox1");
        // The click makes the line current before the double click. The events go to the viewport
        // at the centre of the item's rectangle, in viewport coordinates.
        const QPoint at = list->visualItemRect(list->currentItem()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        Child<QPushButton>(frm, "btnPreview1")->click();
    }
    QCOMPARE(rep.Calls, QStringList{u"preview 1"_s});
    // A chooser preview closes the dialog with Accepted after the runner has been called once for
    // id 1.
    QVERIFY(!frm.isVisible());
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QVERIFY(session.scripted->Messages.isEmpty());
}

void TestReporterFrm::chooserDesignStaysOpen()
{
    TSession session;
    TFakeRep rep;
    TReporterFrm frm;
    frm.SetCanDesign(true);
    frm.SetGroupId(2);
    frm.SetReper(&rep);
    QVERIFY(ShowActive(&frm));
    Select(frm, u"折旧汇总"_s);
    Child<QToolButton>(frm, "tbtnDesign1")->click();
    // Designing template 7 goes through the chooser's runner and leaves the chooser open, unlike
    // preview.
    QCOMPARE(rep.Calls, QStringList{u"design 7"_s});
    QVERIFY(frm.isVisible());
}

void TestReporterFrm::managerPreviewStaysOpen()
{
    TSession session;
    TFakeReportWindows windows;
    TRepDesignerFrm frm;
    frm.SetGroupId(1);
    QVERIFY(ShowActive(&frm));
    Select(frm, u"资产卡片"_s);
    Child<QPushButton>(frm, "btnPreview1")->click();
    QVERIFY(frm.isVisible());
    Select(frm, u"标签"_s);
    Child<QPushButton>(frm, "btnDesign1")->click();
    // The manager sends both commands to the report windows for ids 3 and 4 and stays open after
    // each. Esc then closes it as its close button would.
    QCOMPARE(windows.Calls, (QStringList{u"preview 3"_s, u"design 4"_s}));
    QVERIFY(frm.isVisible());
    QVERIFY(session.scripted->Messages.isEmpty());
    // Esc is the close button
    QTest::keyClick(&frm, Qt::Key_Escape);
    QVERIFY(!frm.isVisible());
}

void TestReporterFrm::entryFunctionsCheckThePrintRight()
{
    TSession session;
    TSession::LogInAs(u"nobody"_s);
    TFakeRep rep;
    // RunAction returns false when the entry function refuses. Both entry functions show the same
    // refusal citing 10002 and open no dialog.
    QVERIFY(!RunAction([&] { ShowReportDialog(&rep, 1); }));
    QVERIFY(!RunAction([&] { ShowReportDialogFor({}, 1); }));
    QCOMPARE(session.scripted->MessageTexts(),
             (QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(10002).\t"_s,
                          u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(10002).\t"_s}));
    QVERIFY(session.scripted->Dialogs.isEmpty());

    // with the print right alone the chooser opens on the group, its design commands disabled
    TSession::LogInAs(u"clerk"_s);
    session.scripted->Messages.clear();
    QStringList shown;
    // A dialog script receives the modal dialog instead of it running, and its return value
    // becomes the dialog's result. Rejected closes the chooser without a preview.
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        auto *frm = qobject_cast<TReporterFrm *>(dialog);
        if (!frm)
            return ScriptFailure(u"the chooser"_s, DescribeDialog(dialog));
        // arg(bool) prints 0 or 1. The expected "group 2, design 0, runner 1" means the chooser
        // opened on the given group, with design disabled and the caller's runner.
        shown << u"group %1, design %2, runner %3"_s.arg(frm->GroupId())
                     .arg(Child<QToolButton>(frm, "tbtnDesign1")->isEnabled())
                     .arg(frm->Reper() == &rep);
        shown += Lines(*frm);
        return int(QDialog::Rejected);
    });
    // Messages was cleared above, so the empty check covers only this call.
    QVERIFY(RunAction([&] { ShowReportDialog(&rep, 2); }));
    QCOMPARE(shown, (QStringList{u"group 2, design 0, runner 1"_s, u"月折旧表=2"_s, u"折旧汇总=7"_s}));
    QVERIFY(session.scripted->Messages.isEmpty());

    // sa may design
    TSession::LogInAs(u"sa"_s);
    shown.clear();
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        // For sa the same entry function opens the chooser with design enabled.
        shown << u"design %1"_s.arg(Child<QToolButton>(dialog, "tbtnDesign1")->isEnabled());
        return int(QDialog::Rejected);
    });
    QVERIFY(RunAction([&] { ShowReportDialog(&rep, 1); }));
    QCOMPARE(shown, QStringList{u"design 1"_s});
}

void TestReporterFrm::entryFunctionBindsTheDataSets()
{
    TSession session;
    TDataSet first;
    TDataSet second;
    TDataSet third;
    QStringList shown;
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        auto *frm = qobject_cast<TReporterFrm *>(dialog);
        if (!frm || !frm->Reper())
            return ScriptFailure(u"the chooser with a runner"_s, DescribeDialog(dialog));
        // The three data sets are bound in argument order under the names d0, d1 and d2. The
        // runner also answers for u_Company, and GetVariableValue's true prints as 1.
        for (const auto &[name, source] : frm->Reper()->DataSources())
            shown << name;
        QString company;
        shown << u"u_Company %1"_s.arg(frm->Reper()->GetVariableValue(u"u_Company"_s, company));
        shown << u"group %1"_s.arg(frm->GroupId());
        return int(QDialog::Rejected);
    });
    QVERIFY(RunAction([&] { ShowReportDialogFor({&first, &second, &third}, 5); }));
    QCOMPARE(shown, (QStringList{u"d0"_s, u"d1"_s, u"d2"_s, u"u_Company 1"_s, u"group 5"_s}));
}

void TestReporterFrm::placementNearThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QSize>("form");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("position");

    const QRect screen(0, 0, 1024, 768);
    const QSize form(300, 200);
    // a quarter of the form above the pointer, centred across it
    QTest::newRow("near the pointer") << QPoint(500, 400) << form << screen << QPoint(350, 350);
    // The test is pointer plus form size against the far edges. 724 + 300 = 1024 and 568 + 200 =
    // 768 still fit, giving 574 and 518.
    QTest::newRow("touching the right and bottom edges")
        << QPoint(724, 568) << form << screen << QPoint(574, 518);
    // reaching past an edge from the pointer: the centre of the screen
    QTest::newRow("past the right edge") << QPoint(725, 100) << form << screen << QPoint(362, 284);
    QTest::newRow("past the bottom edge") << QPoint(100, 569) << form << screen << QPoint(362, 284);
    // a negative side becomes 10
    QTest::newRow("left of the screen") << QPoint(100, 300) << form << screen << QPoint(10, 250);
    QTest::newRow("above the screen") << QPoint(500, 20) << form << screen << QPoint(350, 10);
    QTest::newRow("top left corner") << QPoint(0, 0) << form << screen << QPoint(10, 10);
    // a form larger than the screen: its far sides on the screen's
    QTest::newRow("form larger than the screen")
        << QPoint(10, 10) << QSize(1200, 900) << screen << QPoint(-176, -132);
    // A width of 1024 from x 10 overflows, so x = 1024 − 1024 = 0. The height fits the centring
    // rule, giving y = 284.
    QTest::newRow("form as wide as the screen")
        << QPoint(10, 10) << QSize(1024, 200) << screen << QPoint(0, 284);
    // a second screen right of the first one: the rule runs on that screen
    QTest::newRow("second screen") << QPoint(1524, 400) << form << QRect(1024, 0, 1280, 1024)
                                   << QPoint(1374, 350);
    // 2200 + 300 passes 2304, so the form is centred on that screen: 1024 + (1280 − 300) / 2 =
    // 1514 and (1024 − 200) / 2 = 412.
    QTest::newRow("second screen, past its right edge")
        << QPoint(2200, 400) << form << QRect(1024, 0, 1280, 1024) << QPoint(1514, 412);
}

void TestReporterFrm::placementNearThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(QSize, form);
    QFETCH(QRect, screen);
    QFETCH(QPoint, position);
    QCOMPARE(ReporterFormPosition(pointer, form, screen), position);
}

void TestReporterFrm::topMostWindowsAreNormalWhileDesigning()
{
    TScriptedScope scripted;
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    QWidget normal(nullptr, Qt::Window);
    QWidget hidden(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    normal.show();
    // Each window reports whether it is shown and whether it carries the stay-on-top flag, so one
    // string captures all three.
    auto state = [&] {
        QStringList states;
        for (QWidget *w : {&onTop, &normal, &hidden})
            states << u"%1%2"_s.arg(w->isVisible() ? u"shown"_s : u"hidden"_s,
                                    w->windowFlags() & Qt::WindowStaysOnTopHint ? u" on top"_s : QString());
        return states.join(u", "_s);
    };
    const QString before = u"shown on top, shown, hidden on top"_s;
    QCOMPARE(state(), before);
    {
        TNormalTopMostWindows normalWindows;
        // While the scope object lives, the shown stay-on-top window loses the flag. The hidden
        // one keeps it and the normal one is untouched.
        QCOMPARE(state(), u"shown, shown, hidden on top"_s);
    }
    // Leaving the scope gives the stay-on-top flag back to the window that had it.
    QCOMPARE(state(), before);
    // also when the designer fails
    const bool ok = RunAction([&] {
        TNormalTopMostWindows normalWindows;
        QCOMPARE(state(), u"shown, shown, hidden on top"_s);
        // The exception unwinds through the scope object, so the flag must come back on this path
        // too. RunAction reports the exception's text as a message and returns false.
        throw Exception(u"the designer failed"_s);
    });
    QVERIFY(!ok);
    QCOMPARE(scripted->MessageTexts(), QStringList{u"the designer failed"_s});
    QCOMPARE(state(), before);
}

QTEST_MAIN(TestReporterFrm)
#include "test_reporter_frm.moc"
