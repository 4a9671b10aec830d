/*
 * Assembles the texts the program sends back to its maker and posts them over HTTP. These are the
 * bug report template, the error prompt and the feedback form. SupportContacts lays the [support]
 * section of cfg.ini over the built-in contacts. OsDescription formats what CurrentOsVersion reads
 * from QSysInfo. ReportLabel pads labels by their GBK byte length, and PostReport sends any of
 * these texts as one form field.
 */
#include "bug_report.h"

#include "app/globals.h"
#include "app/httper.h"
#include "app/ini_file.h"
#include "app_paths.h"
#include "messages.h"
#include "settings/company.h"

#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString SupportSection = QStringLiteral("support");
// Report and feedback lines are separated by CR LF on every platform.
const QString CrLf = QStringLiteral("\r\n");
// The labels of the report are padded to this many bytes in GBK.
constexpr int ReportLabelBytes = 19;

QString WindowsName(const TOsVersion &v)
{
    switch (v.Platform) {
    case TOsVersion::Win32s:
        return QStringLiteral("Windows 3.1");
    case TOsVersion::Windows9x:
        // A Windows9x version needs major 4. Minors 0, 10 and 90 pick a name; any other minor gets
        // the series name.
        if (v.Major != 4)
            return QStringLiteral("Unknown Win32 flatform");
        switch (v.Minor) {
        case 0:
            return QStringLiteral("Windows 95");
        case 10:
            return QStringLiteral("Windows 98");
        case 90:
            return QStringLiteral("Windows ME");
        default:
            return QStringLiteral("Windows 9x Series");
        }
    case TOsVersion::WindowsNT:
        switch (v.Major) {
        case 3:
            return v.Minor == 51 ? QStringLiteral("Windows NT 3.51")
                                 : QStringLiteral("Unknown WinNT 3 flatform");
        case 4:
            return v.Minor == 0 ? QStringLiteral("Windows NT 4.0")
                                : QStringLiteral("Unknown WinNT 4 flatform");
        case 5:
            if (v.Minor == 0)
                return QStringLiteral("Windows 2000");
            return v.Minor == 1 ? QStringLiteral("Windows XP") : QStringLiteral("Windows Server 2003");
        case 6:
            return v.Minor == 0 ? QStringLiteral("Windows LongHorn") : QStringLiteral("Windows .Net Server");
        default:
            return QStringLiteral("Unknown WinNT flatform");
        }
    case TOsVersion::Other:
        break;
    }
    return v.Name;
}

// The report's separator: 41 copies of ch.
QString ReportRule(QChar ch)
{
    return RepeatChar(ch, 41);
}

} // namespace

TSupportContacts DefaultSupportContacts()
{
    TSupportContacts contacts;
    contacts.ReportUrl = QStringLiteral("http://www.lanshisoft.cn/back.asp");
    contacts.QQ = QStringLiteral("800081999");
    contacts.Email = QStringLiteral("support@lanshisoft.cn");
    contacts.SalesEmail = QStringLiteral("sales@lanshisoft.cn");
    contacts.WebSite = QStringLiteral("http://www.lanshisoft.cn");
    return contacts;
}

TSupportContacts SupportContacts()
{
    TSupportContacts contacts = DefaultSupportContacts();
    // cfg.ini is read again on every call, so an edited file applies from the next call on.
    const TIniFile ini(AppPaths::ConfigFile());
    const auto read = [&ini](const char *key, QString &value) {
        const QString stored = ini.ReadString(SupportSection, QString::fromLatin1(key)).trimmed();
        // The value is trimmed before the emptiness test, so a key holding only blanks also keeps
        // the built-in value.
        if (!stored.isEmpty())
            value = stored;
    };
    read("ReportUrl", contacts.ReportUrl);
    read("QQ", contacts.QQ);
    read("Email", contacts.Email);
    read("SalesEmail", contacts.SalesEmail);
    read("WebSite", contacts.WebSite);
    return contacts;
}

QString OsDescription(const TOsVersion &version)
{
    if (!version.Known)
        return QStringLiteral("Unknown");
    // Example: WindowsNT 5.1, build 2600 and an empty ServicePack give "Windows XP Version 5.1
    // Build 2600." with a trailing dot.
    return QStringLiteral("%1 Version %2.%3 Build %4.%5")
        .arg(WindowsName(version))
        .arg(version.Major)
        .arg(version.Minor)
        .arg(version.Build)
        .arg(version.ServicePack);
}

TOsVersion CurrentOsVersion()
{
    TOsVersion version;
    const QString kernel = QSysInfo::kernelVersion();
    // On Windows the kernel version is the Windows version, so the NT branch of WindowsName names
    // it and Name stays empty. Elsewhere the pretty product name is the name.
    if (QSysInfo::kernelType() == QStringLiteral("winnt")) {
        // Windows names its versions by the kernel's; the service pack is not told apart here.
        version.Platform = TOsVersion::WindowsNT;
    } else {
        version.Name = QSysInfo::prettyProductName();
    }
    // Trace of "6.1.0-18-amd64": captures 6, 1 and 0, the "-" is consumed, and "18-amd64" is left
    // for ServicePack. OsDescription then prints "<name> Version 6.1 Build 0.18-amd64".
    static const QRegularExpression numbers(
        QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?[-.+_]?(.*)$"));
    const QRegularExpressionMatch match = numbers.match(kernel);
    // A non-Windows system without a product name also counts as unknown, since OsDescription
    // would have no name to print.
    if (!match.hasMatch() || (version.Platform == TOsVersion::Other && version.Name.isEmpty())) {
        version.Known = false;
        return version;
    }
    version.Major = match.captured(1).toInt();
    // A minor or build that is absent captures an empty string, whose toInt() is 0.
    version.Minor = match.captured(2).toInt();
    version.Build = match.captured(3).toInt();
    version.ServicePack = match.captured(4);
    return version;
}

QString ReportLabel(const QString &word)
{
    const QString label = word + QStringLiteral("：");
    // The padding counts GBK bytes, not characters. The full-width colon takes 2 bytes, so "OS："
    // is 4 bytes and gets 15 blanks. A label of 19 bytes or more gets no blanks.
    return label + QString(qMax(0, ReportLabelBytes - int(TIniFile::ToGbk(label).size())), QLatin1Char(' '));
}

QString BugReportText(const TBugContext &context)
{
    // The 26 entries become 26 lines. The empty QStrings give blank lines, and the time is
    // ShortDateFormat followed by a 24-hour time.
    const QStringList lines{
        QStringLiteral("运行期异常："),
        ReportRule(QLatin1Char('=')),
        ReportLabel(QStringLiteral("ProductName")) + AppTitle,
        ReportLabel(QStringLiteral("ProductVersion")) + AppVersion + QLatin1Char(' '),
        ReportLabel(QStringLiteral("OS")) + context.Os,
        ReportLabel(QStringLiteral("CompanyName")) + context.CompanyName,
        ReportLabel(QStringLiteral("ActiveForm")) + context.ActiveForm,
        ReportLabel(QStringLiteral("ActiveControl")) + context.ActiveControl,
        ReportLabel(QStringLiteral("ExceptionClass")) + context.SenderClass,
        QStringLiteral("ExceptionDescribe：") + context.ErrorMessage,
        ReportLabel(QStringLiteral("ExceptionTime")) +
            context.Time.toString(ShortDateFormat + QStringLiteral(" HH:mm:ss")),
        ReportRule(QLatin1Char('=')),
        QString(),
        QStringLiteral("请您选择描述以下问题："),
        ReportRule(QLatin1Char('-')),
        QStringLiteral("1.出现以异常时,您曾做过哪些操作?"),
        QStringLiteral("2.您认为是什么原因导致此异常的发生?"),
        QStringLiteral("3.此异常是否经常发生,是否有规律性?"),
        QStringLiteral("4.以及其他您需要描述的问题："),
        QString(),
        QStringLiteral("请留下联系方式,以便我们能及时与您联系并请教："),
        ReportRule(QLatin1Char('-')),
        QStringLiteral("电话："),
        QStringLiteral("电子邮件："),
        QStringLiteral("QQ："),
        QStringLiteral("MSN："),
    };
    // join puts CR LF only between lines, so the report does not end with a line break, unlike
    // FeedbackText.
    return lines.join(CrLf);
}

QString ErrorPromptText(const QString &errorMessage, const TSupportContacts &contacts)
{
    // The leading and inner CR LF pairs set the error message apart with blank lines. The QQ
    // number and e-mail come from the contacts passed in, so overrides in cfg.ini show here.
    return QStringLiteral("\r\n非常抱歉,系统遇到如下异常:\r\n\r\n") + errorMessage +
           QStringLiteral("\r\n\r\n您可以点击\"是\"将此问题作为Bug发送到我们的网站上!") +
           QStringLiteral("\r\n\r\n或者加QQ") + contacts.QQ + QStringLiteral("在线咨询,也可以EMail/Msn到") +
           contacts.Email;
}

TFeedback CompanyFeedback(const TCompany &company)
{
    TFeedback feedback;
    feedback.Company = company.CompanyName;
    feedback.Address = company.Address;
    feedback.Zip = company.Zip;
    feedback.Linkman = company.Manager;
    feedback.LinkTel = company.Tel;
    return feedback;
}

QString FeedbackText(const TFeedback &feedback)
{
    // This rule is 45 characters long, unlike the report's 41-character rules.
    const QString rule = RepeatChar(QLatin1Char('-'), 45);
    QString text;
    // Every line, the closing rule included, ends with CR LF.
    const auto line = [&text](const QString &content) { text += content + CrLf; };
    line(QStringLiteral("      Company: ") + feedback.Company);
    line(QStringLiteral("      Address: ") + feedback.Address);
    line(QStringLiteral("          Zip: ") + feedback.Zip);
    line(QStringLiteral("      Linkman: ") + feedback.Linkman);
    line(QStringLiteral("      LinkTel: ") + feedback.LinkTel);
    line(QStringLiteral("        Email: ") + feedback.Email);
    line(QStringLiteral("         Note: "));
    line(rule);
    line(feedback.Note);
    line(rule);
    return text;
}

bool PostReport(const QString &text, const TSupportContacts &contacts, QString *failure)
{
    THttper httper;
    // The whole text goes as the single form field Data.
    httper.FormFields = QStringList{QStringLiteral("Data=") + text};
    QString reply;
    if (httper.Post(contacts.ReportUrl, &reply))
        return true;
    // A non-empty server reply is shown as it came. With no reply, the default message gives the
    // QQ contact from the contacts passed in.
    if (failure) {
        *failure = !reply.isEmpty()
                       ? reply
                       : QStringLiteral("对不起,发送失败,请检查网络后重试,如果仍不成功请与我们QQ联系") +
                             contacts.QQ + QStringLiteral(".");
    }
    return false;
}

QString MailToUrl(const QString &address, const QString &subject)
{
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    mail.setQuery(query);
    // With FullyEncoded, spaces and non-ASCII characters of the subject come out as percent
    // escapes.
    return mail.toString(QUrl::FullyEncoded);
}
