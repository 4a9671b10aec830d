/*
 * Fills the about box once, in its constructor: the banner, product name, version and code, links
 * for mail, web site and install folder, the data source name and a table of the shipped
 * components. The four link captions are rich text, and each link the user activates goes through
 * OpenLink inside RunAction, which hands it to the desktop. The user-info button opens the company
 * dialog in the same way. The dialog's size is fixed once everything is filled in.
 */
#include "about_frm.h"
#include "ui_about_frm.h"

#include "app/globals.h"
#include "data/database.h"
#include "pub_frm.h"
#include "settings/company.h"
#include "settings/company_info_frm.h"
#include "support/about_info.h"
#include "support/action.h"
#include "support/app_paths.h"
#include "support/bug_report.h"
#include "support/interaction.h"

#include <QUrl>

namespace {

// Both the target and the caption are HTML-escaped, so a quote, ampersand or '<' in either shows
// as written and cannot break the anchor.
QString AboutLink(const QString &target, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

QString MailLink(const QString &address, const QString &subject)
{
    // The caption is the bare address, while the target built by MailToUrl also carries the
    // subject.
    return AboutLink(MailToUrl(address, subject), address);
}

} // namespace

TaboutFrm::TaboutFrm(QWidget *parent) : TaFrm(parent), ui(std::make_unique<Ui::TaboutFrm>())
{
    SetupUi(*ui);
    setModal(true);

    const TSupportContacts contacts = SupportContacts();
    // The banner is 24 pixels narrower than the form's width as SetupUi left it.
    ui->imgPicture1->setPixmap(TPubFrm::Banner(QSize(width() - 24, 72), AppTitle));
    ui->lblProductName1->setText(AppTitle);
    ui->lblProductVersion1->setText(AppVersion);
    ui->lblProductCode1->setText(ProductCode);
    ui->lblSupport1->setText(MailLink(contacts.Email, QStringLiteral("关于技术问题")));
    ui->lblSales1->setText(MailLink(contacts.SalesEmail, QStringLiteral("关于销售")));
    ui->lblWebSite1->setText(AboutLink(contacts.WebSite, contacts.WebSite));
    // The caption shows the folder with the platform's separators. The target is a fully encoded
    // file URL, so spaces and non-ASCII names come back intact through OpenLink.
    const QString programDir = QDir::toNativeSeparators(AppPaths::ProgramDir());
    ui->lblInstallPath1->setText(
        AboutLink(QUrl::fromLocalFile(AppPaths::ProgramDir()).toString(QUrl::FullyEncoded), programDir));
    // Escaped so that a name containing markup characters shows as written, whatever text format
    // the label detects.
    ui->lblDataSource1->setText(GlobalDatabase().DataSourceName().toHtmlEscaped());
    // Rich text is set explicitly on these four so their anchors act as links. Each activation
    // runs inside RunAction, so a failure to open is reported like any other user action.
    for (QLabel *label : {ui->lblSupport1, ui->lblSales1, ui->lblWebSite1, ui->lblInstallPath1}) {
        label->setTextFormat(Qt::RichText);
        connect(label, &QLabel::linkActivated, this,
                [this](const QString &link) { RunAction([this, link] { OpenLink(link); }); });
    }

    QString components = QStringLiteral("<table cellspacing=\"2\">");
    for (const TShippedComponent &component : ShippedComponents()) {
        components += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                          .arg(component.Name.toHtmlEscaped(), component.Version.toHtmlEscaped(),
                               component.Licence.toHtmlEscaped());
    }
    ui->memComponents1->setHtml(components + QStringLiteral("</table>"));

    connect(ui->btnOk1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnUserInfo1, &QPushButton::clicked, this, [this] { RunAction([this] { UserInfoClick(); }); });
    setFixedSize(size());
}

TaboutFrm::~TaboutFrm() = default;

void TaboutFrm::OpenLink(const QString &link)
{
    // The desktop's mail program, browser or file browser; a failure is the desktop's to report.
    const QUrl url(link);
    // A local-file URL (the install folder) is turned back into a path. Mail and web links are
    // passed on as the raw link text.
    Interaction().OpenDocument(url.isLocalFile() ? url.toLocalFile() : link);
}

void TaboutFrm::UserInfoClick()
{
    TCompanyInfoFrm frm(this);
    GlobalCompany().EditCompany(frm, true);
}
