#pragma once
// What the program sends to its maker: the error report offered for an unexpected error, and the user's
// feedback. Both are one text posted as the form field "Data" to the maker's report address.

#include <QDateTime>
#include <QString>

// The maker's addresses, from section [support] of cfg.ini (keys ReportUrl, QQ, Email, SalesEmail, WebSite);
// a key that is missing or empty keeps its built-in value, so an organisation overrides only what it needs.
struct TSupportContacts
{
    QString ReportUrl;
    QString QQ;
    QString Email;
    QString SalesEmail;
    QString WebSite;
};

TSupportContacts DefaultSupportContacts();
TSupportContacts SupportContacts();

// The system as it describes itself. Platform Other covers every system outside the Windows table; its
// name is the system's own description (the distribution's name on Linux).
struct TOsVersion
{
    enum TPlatform
    {
        Win32s,
        Windows9x,
        WindowsNT,
        Other
    };
    TPlatform Platform = Other;
    QString Name;
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    QString ServicePack;
    bool Known = true;
};

// "%s Version %d.%d Build %d.%s" with the name the version gives; "Unknown" when the system did not answer.
QString OsDescription(const TOsVersion &version);
// The running system: on Linux and macOS the product name with the kernel's version, whose remainder (such
// as "18-amd64") takes the service pack's place.
TOsVersion CurrentOsVersion();

// The label of a report line: the word, the full-width colon and blanks up to 19 bytes in GBK.
QString ReportLabel(const QString &word);

struct TBugContext
{
    QString ErrorMessage;
    QString SenderClass;   // the class of the object that handed the error on
    QString ActiveForm;    // the component name of the active window
    QString ActiveControl; // the component name of the focused control
    QString Os;
    QString CompanyName;
    QDateTime Time;
};

// The 26 lines the report dialog starts with, separated by CR LF.
QString BugReportText(const TBugContext &context);
// The question of the application's error handler: what happened, and whether to send it as a report.
QString ErrorPromptText(const QString &errorMessage, const TSupportContacts &contacts);

struct TFeedback
{
    QString Company;
    QString Address;
    QString Zip;
    QString Linkman;
    QString LinkTel;
    QString Email;
    QString Note;
};

class TCompany;
// The contact lines as the company information fills them: name, address, postal code, manager, telephone
// (the e-mail and the note stay empty).
TFeedback CompanyFeedback(const TCompany &company);
// What a feedback that reached the maker says.
inline const QString FeedbackSentMessage = QStringLiteral(":) 反馈成功！谢谢您的支持！");

// The six contact lines with their right-aligned labels, the note between two rules of 45 "-", every line
// ended by CR LF.
QString FeedbackText(const TFeedback &feedback);

// Posts the text as field "Data" to the report address. True only for the reply "ok"; otherwise `failure`
// receives what to show: the server's reply, or the default failure message when there was none.
bool PostReport(const QString &text, const TSupportContacts &contacts, QString *failure);

// A "mailto:" address for a new mail to address with the subject.
QString MailToUrl(const QString &address, const QString &subject);
