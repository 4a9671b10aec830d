// What the error report and the feedback send: the report's lines with their GBK-padded labels, the system's
// description, the feedback text, where they are sent and what a failed send says.
#include "app/ini_file.h"
#include "local_http_server.h"
#include "scripted_interaction.h"
#include "support/action.h"
#include "support/app_paths.h"
#include "support/bug_report.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Fixed values, including the time, make every line of the generated report predictable.
TBugContext SampleContext()
{
    TBugContext context;
    context.ErrorMessage = u"列表索引越界 (5)"_s;
    context.SenderClass = u"QPushButton"_s;
    context.ActiveForm = u"AssetEditorFrm"_s;
    context.ActiveControl = u"edtCode1"_s;
    context.Os = u"Windows XP Version 5.1 Build 2600.Service Pack 2"_s;
    context.CompanyName = u"澜石市第一中学"_s;
    context.Time = QDateTime(QDate(2008, 3, 7), QTime(9, 30, 5));
    return context;
}

} // namespace

class TestBugReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        // Both rules are 41 characters long. Rows 17, 18, 24 and 25 are not listed, so they are
        // not checked.
        const QString equals(41, u'=');
        const QString dashes(41, u'-');
        QTest::newRow("1") << 1 << u"运行期异常："_s;
        QTest::newRow("2") << 2 << equals;
        QTest::newRow("3") << 3 << u"ProductName：      澜石固定资产管理系统"_s;
        QTest::newRow("4") << 4 << u"ProductVersion：   单机版 1.91.80126 "_s;
        QTest::newRow("5") << 5 << u"OS：               Windows XP Version 5.1 Build 2600.Service Pack 2"_s;
        QTest::newRow("6") << 6 << u"CompanyName：      澜石市第一中学"_s;
        QTest::newRow("7") << 7 << u"ActiveForm：       AssetEditorFrm"_s;
        QTest::newRow("8") << 8 << u"ActiveControl：    edtCode1"_s;
        QTest::newRow("9") << 9 << u"ExceptionClass：   QPushButton"_s;
        QTest::newRow("10") << 10 << u"ExceptionDescribe：列表索引越界 (5)"_s;
        QTest::newRow("11") << 11 << u"ExceptionTime：    2008-03-07 09:30:05"_s;
        QTest::newRow("12") << 12 << equals;
        QTest::newRow("13") << 13 << QString();
        QTest::newRow("14") << 14 << u"请您选择描述以下问题："_s;
        QTest::newRow("15") << 15 << dashes;
        QTest::newRow("16") << 16 << u"1.出现以异常时,您曾做过哪些操作?"_s;
        QTest::newRow("19") << 19 << u"4.以及其他您需要描述的问题："_s;
        QTest::newRow("20") << 20 << QString();
        QTest::newRow("21") << 21 << u"请留下联系方式,以便我们能及时与您联系并请教："_s;
        QTest::newRow("22") << 22 << dashes;
        QTest::newRow("23") << 23 << u"电话："_s;
        QTest::newRow("26") << 26 << u"MSN："_s;
    }

    void reportLines()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        // Splitting on CRLF gives the report's 26 lines, including empty ones. Line numbers start
        // at 1, hence the index line - 1.
        const QStringList lines = BugReportText(SampleContext()).split(u"\r\n"_s);
        QCOMPARE(lines.size(), 26);
        QCOMPARE(lines.at(line - 1), text);
    }

    void labelsAreNineteenGbkBytes_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("blanks");
        QTest::newRow("ProductName") << u"ProductName"_s << 6;
        QTest::newRow("ProductVersion") << u"ProductVersion"_s << 3;
        QTest::newRow("OS") << u"OS"_s << 15;
        QTest::newRow("CompanyName") << u"CompanyName"_s << 6;
        QTest::newRow("ActiveForm") << u"ActiveForm"_s << 7;
        QTest::newRow("ActiveControl") << u"ActiveControl"_s << 4;
        QTest::newRow("ExceptionClass") << u"ExceptionClass"_s << 3;
        QTest::newRow("ExceptionTime") << u"ExceptionTime"_s << 4;
    }

    // The label is the word, a full-width colon and blanks. GBK encodes the colon in two bytes, so
    // "ProductName" gives 11 + 2 + 6 = 19 bytes and "OS" gives 2 + 2 + 15 = 19.
    void labelsAreNineteenGbkBytes()
    {
        QFETCH(QString, word);
        QFETCH(int, blanks);
        const QString label = ReportLabel(word);
        QCOMPARE(label, word + u"："_s + QString(blanks, u' '));
        QCOMPARE(TIniFile::ToGbk(label).size(), 19);
    }

    // The platform and major version choose a family, and the minor version picks a name within
    // it. An unmatched minor within a known major gives that family's "Unknown" text, spelled as
    // in the code.
    void osDescription_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("name");
        QTest::newRow("3.1") << int(TOsVersion::Win32s) << 3 << 10 << u"Windows 3.1"_s;
        QTest::newRow("95") << int(TOsVersion::Windows9x) << 4 << 0 << u"Windows 95"_s;
        QTest::newRow("98") << int(TOsVersion::Windows9x) << 4 << 10 << u"Windows 98"_s;
        QTest::newRow("ME") << int(TOsVersion::Windows9x) << 4 << 90 << u"Windows ME"_s;
        QTest::newRow("9x other") << int(TOsVersion::Windows9x) << 4 << 3 << u"Windows 9x Series"_s;
        // A 9x platform whose major version is not 4 is not treated as a 9x release.
        QTest::newRow("9x not 4") << int(TOsVersion::Windows9x) << 5 << 0 << u"Unknown Win32 flatform"_s;
        QTest::newRow("NT 3.51") << int(TOsVersion::WindowsNT) << 3 << 51 << u"Windows NT 3.51"_s;
        QTest::newRow("NT 3 other") << int(TOsVersion::WindowsNT) << 3 << 1 << u"Unknown WinNT 3 flatform"_s;
        QTest::newRow("NT 4.0") << int(TOsVersion::WindowsNT) << 4 << 0 << u"Windows NT 4.0"_s;
        QTest::newRow("NT 4 other") << int(TOsVersion::WindowsNT) << 4 << 1 << u"Unknown WinNT 4 flatform"_s;
        QTest::newRow("2000") << int(TOsVersion::WindowsNT) << 5 << 0 << u"Windows 2000"_s;
        QTest::newRow("XP") << int(TOsVersion::WindowsNT) << 5 << 1 << u"Windows XP"_s;
        QTest::newRow("2003") << int(TOsVersion::WindowsNT) << 5 << 2 << u"Windows Server 2003"_s;
        QTest::newRow("LongHorn") << int(TOsVersion::WindowsNT) << 6 << 0 << u"Windows LongHorn"_s;
        QTest::newRow(".Net Server") << int(TOsVersion::WindowsNT) << 6 << 1 << u"Windows .Net Server"_s;
        QTest::newRow("NT other") << int(TOsVersion::WindowsNT) << 10 << 0 << u"Unknown WinNT flatform"_s;
    }

    void osDescription()
    {
        QFETCH(int, platform);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, name);
        TOsVersion version;
        version.Platform = TOsVersion::TPlatform(platform);
        version.Major = major;
        version.Minor = minor;
        version.Build = 2600;
        version.ServicePack = u"Service Pack 2"_s;
        // The expected form is the name, " Version ", major.minor, " Build ", the build number,
        // "." and the service pack. For example, the XP row gives "Windows XP Version 5.1 Build
        // 2600.Service Pack 2".
        QCOMPARE(OsDescription(version), u"%1 Version %2.%3 Build 2600.Service Pack 2"_s.arg(name).arg(major).arg(minor));
    }

    void osDescriptionElsewhere()
    {
        // With no Platform set and a Name given, the description uses Name with the same version
        // layout. Setting Known to false reduces the result to "Unknown".
        TOsVersion debian;
        debian.Name = u"Debian GNU/Linux 12 (bookworm)"_s;
        debian.Major = 6;
        debian.Minor = 1;
        debian.Build = 0;
        debian.ServicePack = u"18-amd64"_s;
        QCOMPARE(OsDescription(debian), u"Debian GNU/Linux 12 (bookworm) Version 6.1 Build 0.18-amd64"_s);
        debian.Known = false;
        QCOMPARE(OsDescription(debian), u"Unknown"_s);
        // This machine describes itself in the same form.
        QVERIFY(OsDescription(CurrentOsVersion()).contains(u" Version "_s));
    }

    // Sender scopes nest like a stack: the innermost live scope is reported, its destruction
    // brings back the outer one, and outside all scopes the result is empty.
    void senderOfNestedEvents()
    {
        QVERIFY(CurrentEventSenderClass().isEmpty());
        {
            const TEventSenderScope window("TmainFrm");
            {
                const TEventSenderScope button("QPushButton");
                QCOMPARE(CurrentEventSenderClass(), u"QPushButton"_s);
            }
            QCOMPARE(CurrentEventSenderClass(), u"TmainFrm"_s);
        }
        QVERIFY(CurrentEventSenderClass().isEmpty());
    }

    void feedbackText()
    {
        TFeedback feedback;
        feedback.Company = u"澜石市第一中学"_s;
        feedback.Address = u"解放路 1 号"_s;
        feedback.Zip = u"430000"_s;
        feedback.Linkman = u"王会计"_s;
        feedback.LinkTel = u"027-8888"_s;
        feedback.Note = u"希望增加卡片打印\r\n谢谢"_s;
        const QString rule(45, u'-');
        // Each label is right-aligned to 13 characters and followed by ": "; for example, "
        // Company" is 6 blanks and 7 letters. Email still gets a line when empty, and the note
        // follows between two 45-dash rules.
        QCOMPARE(FeedbackText(feedback), u"      Company: 澜石市第一中学\r\n"
                                          "      Address: 解放路 1 号\r\n"
                                          "          Zip: 430000\r\n"
                                          "      Linkman: 王会计\r\n"
                                          "      LinkTel: 027-8888\r\n"
                                          "        Email: \r\n"
                                          "         Note: \r\n"_s +
                                              rule + u"\r\n希望增加卡片打印\r\n谢谢\r\n"_s + rule + u"\r\n"_s);
    }

    void errorPrompt()
    {
        TSupportContacts contacts = DefaultSupportContacts();
        contacts.QQ = u"12345"_s;
        contacts.Email = u"help@example.cn"_s;
        // The QQ number and email address are taken from the contacts passed in.
        QCOMPARE(ErrorPromptText(u"除数为零"_s, contacts),
                 u"\r\n非常抱歉,系统遇到如下异常:\r\n\r\n除数为零\r\n\r\n您可以点击\"是\"将此问题作为Bug发送到我们的网站上!"
                 "\r\n\r\n或者加QQ12345在线咨询,也可以EMail/Msn到help@example.cn"_s);
    }

    void contactsFromConfiguration()
    {
        // The profile folder points at a fresh temporary folder, so ConfigFile starts out missing.
        // The scope guard restores the old folder even when a QCOMPARE returns early.
        const QString previous = AppPaths::ProfileDir();
        QTemporaryDir profile;
        AppPaths::SetProfileDir(profile.path());
        const auto restore = qScopeGuard([&previous] { AppPaths::SetProfileDir(previous); });

        // Without a configuration file, the built-in contacts are used.
        QCOMPARE(SupportContacts().ReportUrl, DefaultSupportContacts().ReportUrl);
        TIniFile ini(AppPaths::ConfigFile());
        QVERIFY(ini.WriteString(u"support"_s, u"ReportUrl"_s, u"http://intranet.example/back.asp"_s));
        QVERIFY(ini.WriteString(u"support"_s, u"QQ"_s, u"  "_s));
        QVERIFY(ini.WriteString(u"support"_s, u"Email"_s, u"it@example.cn"_s));
        const TSupportContacts contacts = SupportContacts();
        QCOMPARE(contacts.ReportUrl, u"http://intranet.example/back.asp"_s);
        // A value made only of blanks counts as unset. A key never written, such as WebSite, also
        // keeps its default.
        QCOMPARE(contacts.QQ, DefaultSupportContacts().QQ); // blank keeps the built-in number
        QCOMPARE(contacts.Email, u"it@example.cn"_s);
        QCOMPARE(contacts.WebSite, DefaultSupportContacts().WebSite);
    }

    void mailAddress()
    {
        // The subject is percent-encoded in the query, and decoding it fully returns the original
        // text.
        const QUrl mail(MailToUrl(u"support@example.cn"_s, u"建议与意见"_s));
        QCOMPARE(mail.scheme(), u"mailto"_s);
        QCOMPARE(mail.path(), u"support@example.cn"_s);
        QCOMPARE(QUrlQuery(mail).queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"建议与意见"_s);
    }

    void posting_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("failure");
        // Only status 200 with the exact body "ok" counts as sent. Any other non-empty body is
        // shown as the reason. An empty body, an error status or an unreachable server gives the
        // fallback text with the QQ number.
        const QString fallback = u"对不起,发送失败,请检查网络后重试,如果仍不成功请与我们QQ联系12345."_s;
        QTest::newRow("ok") << 200 << QByteArray("ok") << true << QString();
        QTest::newRow("OK is not ok") << 200 << QByteArray("OK") << false << u"OK"_s;
        QTest::newRow("server says why") << 200 << QByteArray("数据太长") << false << u"数据太长"_s;
        QTest::newRow("empty reply") << 200 << QByteArray() << false << fallback;
        QTest::newRow("server error") << 500 << QByteArray("ok") << false << fallback;
        QTest::newRow("nobody listening") << 0 << QByteArray() << false << fallback;
    }

    void posting()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, sent);
        QFETCH(QString, failure);
        TScriptedScope scripted;
        TLocalHttpServer server;
        server.Replies.enqueue({status, reply});
        TSupportContacts contacts = DefaultSupportContacts();
        contacts.ReportUrl = server.Url(u"/back.asp"_s);
        contacts.QQ = u"12345"_s;
        // Status 0 stands for nobody listening: closing the server makes the post fail to connect.
        if (status == 0)
            server.close();

        QString shown;
        // The text holds '=' and '&' to show that the form encoding keeps them inside the single
        // Data value.
        QCOMPARE(PostReport(u"运行期异常：\r\nA=B&C"_s, contacts, &shown), sent);
        QCOMPARE(shown, failure);
        if (status != 0) {
            QCOMPARE(server.Requests.size(), 1);
            QCOMPARE(server.Requests.first().Path, QByteArray("/back.asp"));
            const QUrlQuery form(QString::fromUtf8(server.Requests.first().Body));
            QCOMPARE(form.queryItems().size(), 1);
            QCOMPARE(form.queryItemValue(u"Data"_s, QUrl::FullyDecoded), u"运行期异常：\r\nA=B&C"_s);
        }
        // The failure comes back only through the shown parameter; no message is displayed.
        QVERIFY(scripted->Messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBugReport)
#include "test_bug_report.moc"
