// The error report offered by the application's error handler, the feedback form, the daily tip and the
// about box, driven as a person would through the scripted interaction.
#include "app/about_frm.h"
#include "app/application.h"
#include "app/bugger_frm.h"
#include "app/feedback_frm.h"
#include "app/ini_file.h"
#include "app/pub_frm.h"
#include "app/tips_frm.h"
#include "form_driving.h"
#include "local_http_server.h"
#include "settings/company.h"
#include "settings/key_value.h"
#include "support/action.h"
#include "support/app_paths.h"
#include "support/bug_report.h"
#include "support/errors.h"
#include "support/help_request.h"
#include "window_session.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// %1 takes the contact number: the configured one when cfg.ini sets it, otherwise the default
// contacts.
const QString SendFailed = u"对不起,发送失败,请检查网络后重试,如果仍不成功请与我们QQ联系%1."_s;

// The one form field of a post.
QString PostedData(const QList<QPair<QString, QString>> &fields)
{
    // Anything other than exactly one field named Data yields a marker string, so later
    // comparisons fail showing that marker.
    return fields.size() == 1 && fields.first().first == u"Data"_s ? fields.first().second : u"<not one Data field>"_s;
}

// A successful HTTP 200 reply whose body alone decides the outcome: "ok" counts as success, other
// text is shown as is, and an empty body counts as a failed send (see feedbackSent_data).
THttpReply Reply(const QString &body)
{
    THttpReply reply;
    reply.Ok = true;
    reply.Status = 200;
    reply.Body = body;
    return reply;
}

// A button whose click fails, as a control whose event handler meets an unexpected error.
class TFailingButton : public QPushButton
{
    Q_OBJECT

public:
    TFailingButton()
    {
        setObjectName(u"btnFail1"_s);
        connect(this, &QPushButton::clicked, this, [] { RunAction([] { throw Exception(u"除数为零"_s); }); });
    }
};

} // namespace

// Tests drive each form through the scripted interaction. Dialogs run the enqueued scripts, and
// messages are recorded instead of being shown.
class TestSupportFrms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorReportStaysOpenUntilSent()
    {
        TWindowSession session;
        GlobalCompany().CompanyName = u"澜石市第一中学"_s;
        // The report address of this organisation, where nobody listens yet.
        TLocalHttpServer closed;
        // The address is taken from a live server that is then closed, so the first send reaches a
        // port where nothing listens and fails.
        const QString address = closed.Url(u"/back.asp"_s);
        closed.close();
        TIniFile ini(AppPaths::ConfigFile());
        // The report address and contact go into the config file that the error handler reads. The
        // question text and the post address below show that the handler reads them.
        QVERIFY(ini.WriteString(u"support"_s, u"ReportUrl"_s, address));
        QVERIFY(ini.WriteString(u"support"_s, u"QQ"_s, u"12345"_s));

        TPubFrm pubFrm;
        TFailingButton button;
        QVERIFY(ShowActive(&button));
        session.scripted->MessageAnswers.enqueue(TMsgButton::Yes);
        QStringList lines;
        QString keptText, sentText;
        QStringList posts;
        session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            if (dialog->objectName() != u"BuggerFrm"_s || dialog->windowTitle() != u"错误与缺陷报告"_s)
                return ScriptFailure(u"the error report"_s, DescribeDialog(dialog));
            auto *memo = Child<QPlainTextEdit>(dialog, "Memo1");
            lines = memo->toPlainText().split(u'\n');
            memo->appendPlainText(u"我点了保存"_s);
            // This click reaches the closed server. The dialog must stay open and keep its text,
            // otherwise the script fails.
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton); // nobody listens
            if (!dialog->isVisible())
                return ScriptFailure(u"the report still open after a failed send"_s, DescribeDialog(dialog));
            keptText = memo->toPlainText();
            // The hook is set only after the failed send, so only the second click is answered by
            // it.
            session.scripted->OnHttpPost = [&](const QString &url, const QList<QPair<QString, QString>> &fields) {
                posts << url;
                sentText = PostedData(fields);
                return Reply(u"ok"_s);
            };
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        QTest::mouseClick(&button, Qt::LeftButton);

        // The three messages are the error question, the failed-send notice with the configured
        // contact, and the success notice.
        QCOMPARE(session.scripted->Messages.size(), 3);
        const TMessageRequest &question = session.scripted->Messages.first();
        QCOMPARE(question.Kind, TMsgKind::Error);
        QCOMPARE(question.Buttons, int(TMsgButton::Yes) | int(TMsgButton::No));
        QVERIFY(question.Text.startsWith(u"\r\n非常抱歉,系统遇到如下异常:\r\n\r\n除数为零\r\n\r\n您可以点击\"是\""_s));
        QVERIFY(question.Text.contains(u"或者加QQ12345在线咨询"_s));
        QCOMPARE(session.scripted->Messages.at(1).Text, u"\r\n"_s + SendFailed.arg(u"12345"_s) + u"\t"_s);
        QCOMPARE(session.scripted->Messages.at(2).Text, u"\r\n报告成功！我们会尽快处理并与您联系，谢谢！\t"_s);

        // The report has 26 lines in a fixed layout; line indexes 5 to 10 hold the company, the
        // active control, the exception class, its text and the time.
        QCOMPARE(lines.size(), 26);
        QCOMPARE(lines.at(5), u"CompanyName：      澜石市第一中学"_s);
        QCOMPARE(lines.at(6), u"ActiveForm：       btnFail1"_s);
        QCOMPARE(lines.at(8), u"ExceptionClass：   TFailingButton"_s);
        QCOMPARE(lines.at(9), u"ExceptionDescribe：除数为零"_s);
        QCOMPARE(lines.at(10), u"ExceptionTime：    2008-03-07 09:30:00"_s);
        QVERIFY(keptText.endsWith(u"MSN：\n我点了保存"_s));
        QCOMPARE(posts, QStringList{address});
        QVERIFY(sentText.contains(u"\r\nExceptionDescribe：除数为零\r\n"_s));
        QVERIFY(sentText.endsWith(u"MSN：\r\n我点了保存"_s));
    }

    // Answering No opens no report and posts nothing. The handler stays usable, so a second
    // failure asks the question again.
    void declinedReportSendsNothing()
    {
        TWindowSession session;
        TPubFrm pubFrm;
        TFailingButton button;
        QVERIFY(ShowActive(&button));
        session.scripted->MessageAnswers.enqueue(TMsgButton::No);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(session.scripted->Messages.size(), 1);
        QVERIFY(session.scripted->Dialogs.isEmpty());
        // The program goes on: the next failure asks again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(session.scripted->Messages.size(), 2);
    }

    void feedbackPromptKeptAtOnce()
    {
        TWindowSession session;
        GlobalKeyValue().SetValue(SettingKey::FeedbackPrompt, true);
        GlobalCompany().CompanyName = u"澜石市第一中学"_s;
        GlobalCompany().Address = u"解放路 1 号"_s;
        GlobalCompany().Zip = u"430000"_s;
        GlobalCompany().Manager = u"王会计"_s;
        GlobalCompany().Tel = u"027-8888"_s;
        QStringList shown;
        session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            for (const char *name : {"edtCompany1", "edtAddress1", "edtZip1", "edtLinkman1", "edtLinkTel1", "edtEmail1"})
                shown << Child<QLineEdit>(dialog, name)->text();
            shown << Child<QPushButton>(dialog, "OkBtn1")->text();
            auto *prompt = Child<QCheckBox>(dialog, "chkPrompt1");
            shown << (prompt->isChecked() ? u"prompt"_s : u"no prompt"_s);
            prompt->click();
            QTest::mouseClick(Child<QPushButton>(dialog, "CancelBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        TFeedbackFrm frm;
        QCOMPARE(Interaction().ExecDialog(&frm), int(QDialog::Rejected));
        QCOMPARE(shown, (QStringList{u"澜石市第一中学"_s, u"解放路 1 号"_s, u"430000"_s, u"王会计"_s, u"027-8888"_s,
                                     QString(), u"提交(&S)"_s, u"prompt"_s}));
        QVERIFY(!GlobalKeyValue().GetBool(SettingKey::FeedbackPrompt, true));
        QVERIFY(session.scripted->Messages.isEmpty());
    }

    void feedbackSent_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("closed");
        QTest::newRow("ok") << u"ok"_s << u":) 反馈成功！谢谢您的支持！"_s << true;
        QTest::newRow("server says why") << u"请稍后再试"_s << u"请稍后再试"_s << false;
        // No contact is configured in this session, so the failure text carries the default
        // contact number.
        QTest::newRow("empty reply") << QString() << SendFailed.arg(DefaultSupportContacts().QQ) << false;
    }

    // The script types a note and an email and presses OK. If the dialog stays open after a failed
    // or refused send, it cancels so that ExecDialog returns. The posted text has right-aligned
    // labels, an empty Note line, the note itself and a rule of 45 dashes.
    void feedbackSent()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(bool, closed);
        TWindowSession session;
        GlobalCompany().CompanyName = u"澜石市第一中学"_s;
        QString sent;
        session.scripted->OnHttpPost = [&](const QString &, const QList<QPair<QString, QString>> &fields) {
            sent = PostedData(fields);
            return Reply(reply);
        };
        bool stillOpen = false;
        session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            TypeText(Child(dialog, "memNote1"), u"希望增加卡片打印"_s);
            TypeInto(dialog, "edtEmail1", u"wang@example.cn"_s);
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
            // This is recorded before any cancel, so it reflects only the effect of OK.
            stillOpen = dialog->isVisible();
            if (stillOpen)
                QTest::mouseClick(Child<QPushButton>(dialog, "CancelBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        TFeedbackFrm frm;
        Interaction().ExecDialog(&frm);
        QCOMPARE(session.scripted->MessageTexts(), QStringList{shown});
        QCOMPARE(session.scripted->Messages.first().Caption, u"澜石固定资产管理系统"_s);
        QCOMPARE(stillOpen, !closed);
        QVERIFY(sent.startsWith(u"      Company: 澜石市第一中学\r\n"_s));
        QVERIFY(sent.contains(u"        Email: wang@example.cn\r\n         Note: \r\n"_s));
        QVERIFY(sent.endsWith(u"\r\n希望增加卡片打印\r\n"_s + QString(45, u'-') + u"\r\n"_s));
    }

    void everyTipCanBeShown()
    {
        TWindowSession session;
        GlobalKeyValue().SetValue(SettingKey::DailyTipPrompt, true);
        int next = 0;
        TRovoTipsFrm frm;
        QCOMPARE(frm.objectName(), u"RovoTipsFrm"_s);
        QCOMPARE(frm.windowTitle(), u"每日一贴"_s);
        QCOMPARE(frm.Tips(), DailyTips());
        QVERIFY(frm.TipText().trimmed().size() > 0); // a first tip is already there
        // The picker returns 0, 1, 2 and so on modulo the count, so successive tips come in list
        // order.
        frm.SetTipPicker([&next](int count) { return next++ % count; });
        QStringList seen;
        // The clicks alternate between next and previous, yet the comparison needs the list in
        // order. Both buttons therefore draw from the picker, and the list must have exactly seven
        // tips.
        for (int i = 0; i < 7; ++i) {
            QTest::mouseClick(Child<QPushButton>(frm, i % 2 ? "btnPrevTip1" : "btnNextTip1"), Qt::LeftButton);
            seen << frm.TipText().trimmed();
        }
        QCOMPARE(seen, DailyTips());
        // Each tip is shown after two blank lines, which is why the earlier comparisons trim.
        QVERIFY(frm.TipText().startsWith(u"\n\n"_s));

        auto *prompt = Child<QCheckBox>(frm, "chkShowTips1");
        QVERIFY(prompt->isChecked());
        // Unchecking saves the daily-tip setting immediately, without closing the form.
        prompt->click();
        QVERIFY(!GlobalKeyValue().GetBool(SettingKey::DailyTipPrompt, true));
    }

    void aboutBox()
    {
        TWindowSession session;
        TaboutFrm frm;
        QCOMPARE(frm.windowTitle(), u"关于..."_s);
        QCOMPARE(Child<QLabel>(frm, "lblProductName1")->text(), u"澜石固定资产管理系统"_s);
        QCOMPARE(Child<QLabel>(frm, "lblProductCode1")->text(), u"ZAZUZO191"_s);
        QVERIFY(Child<QLabel>(frm, "lblDataSource1")->text().endsWith(u".mdb"_s));
        QVERIFY(Child<QTextBrowser>(frm, "memComponents1")->toPlainText().contains(u"SQLite"_s));

        // The links are emitted directly. The mailto address is recorded as given, while the file
        // URL is recorded as the local program folder path.
        Q_EMIT Child<QLabel>(frm, "lblSupport1")->linkActivated(MailToUrl(u"a@b.cn"_s, u"关于技术问题"_s));
        Q_EMIT Child<QLabel>(frm, "lblInstallPath1")->linkActivated(QUrl::fromLocalFile(AppPaths::ProgramDir()).toString());
        QCOMPARE(session.scripted->OpenedDocuments,
                 (QStringList{MailToUrl(u"a@b.cn"_s, u"关于技术问题"_s), AppPaths::ProgramDir()}));

        // This starts as true, so the check passes only if the script ran and found OK disabled in
        // the company-info dialog.
        bool okEnabled = true;
        session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            okEnabled = Child<QPushButton>(dialog, "OkBtn1")->isEnabled();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(Child<QPushButton>(frm, "btnUserInfo1"), Qt::LeftButton);
        QCOMPARE(session.scripted->Dialogs.size(), 1);
        QCOMPARE(session.scripted->Dialogs.first().ObjectName, u"CompanyInfoFrm"_s);
        QVERIFY(!okEnabled);
    }
};

// A hand-written main replaces QTEST_MAIN so that TApplication, rather than a plain QApplication,
// handles the failing click. qExec then runs each private slot in order.
int main(int argc, char *argv[])
{
    // The program's own application object: it names the control whose event failed.
    TApplication app(argc, argv);
    TestSupportFrms test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_support_frms.moc"
