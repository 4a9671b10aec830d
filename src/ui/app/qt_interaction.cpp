/*
 * Puts the interaction layer on Qt widgets: message boxes with the program's own button captions,
 * a text prompt, file and folder choosers, modal dialogs, opening documents or addresses on the
 * desktop, starting programs, HTTP calls handed to the Http helpers, the clock, and a busy cursor
 * while a database lock is awaited. Every dialog is parented to the window that is active at the
 * moment of the call. One table, ButtonTexts, maps the program's button flags to Qt standard
 * buttons when a box is built and maps the clicked button back afterwards. Pipe-separated file
 * filters are rewritten into Qt's filter syntax before they reach QFileDialog.
 */
#include "qt_interaction.h"

#include "support/http_client.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// One row per button: the program's flag, the Qt standard button that stands for it, and the
// caption put on it.
struct TButtonText
{
    TMsgButton Button;
    QMessageBox::StandardButton Standard;
    const char16_t *Text;
};

// The button row of our message boxes, in the order they appear.
const TButtonText ButtonTexts[] = {
    {TMsgButton::Ok, QMessageBox::Ok, u"确定"},
    {TMsgButton::Yes, QMessageBox::Yes, u"是(&Y)"},
    {TMsgButton::No, QMessageBox::No, u"否(&N)"},
    {TMsgButton::Retry, QMessageBox::Retry, u"重试(&R)"},
    {TMsgButton::Abort, QMessageBox::Abort, u"中止(&A)"},
    {TMsgButton::Ignore, QMessageBox::Ignore, u"忽略(&I)"},
    {TMsgButton::Cancel, QMessageBox::Cancel, u"取消"},
};

// Information, and any kind not listed, gets the Information icon.
QMessageBox::Icon IconOf(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Warning:
        return QMessageBox::Warning;
    case TMsgKind::Question:
        return QMessageBox::Question;
    case TMsgKind::Error:
        return QMessageBox::Critical;
    case TMsgKind::Information:
        break;
    }
    return QMessageBox::Information;
}

// Our texts carry Windows line breaks; a lone CR would show as nothing or as a box.
QString DisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Null when none of the application's windows is active; the dialog then opens without a parent.
QWidget *DialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

// Adds one button for each requested flag, in table order, and answers the flag of the clicked
// button. For example, Yes|No|Cancel with No as default shows three buttons with No as the
// default, and Esc answers Cancel.
TMsgButton TQtInteraction::MessageBox(const TMessageRequest &request)
{
    QMessageBox box(IconOf(request.Kind), request.Caption, DisplayText(request.Text), QMessageBox::NoButton,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    // An empty flag set shows Ok alone.
    const int buttons = request.Buttons ? request.Buttons : int(TMsgButton::Ok);
    for (const TButtonText &entry : ButtonTexts) {
        // Each TMsgButton value is tested as a bit of the requested set.
        if (!(buttons & int(entry.Button)))
            continue;
        // A standard button, so that standardButton() can map the click back to the table after
        // exec.
        QPushButton *button = box.addButton(entry.Standard);
        button->setText(QString::fromUtf16(entry.Text));
        if (entry.Button == request.DefaultButton)
            box.setDefaultButton(button);
    }
    // Esc answers "取消", else "否"; a box with one button lets Esc press it.
    if (buttons & int(TMsgButton::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons & int(TMsgButton::No))
        box.setEscapeButton(QMessageBox::No);
    box.exec();
    // standardButton gives NoButton when no added button was clicked, and NoButton matches no
    // table row.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const TButtonText &entry : ButtonTexts) {
        if (entry.Standard == clicked)
            return entry.Button;
    }
    // Without a matching row, the answer is Cancel if it was offered, otherwise the requested
    // default.
    return buttons & int(TMsgButton::Cancel) ? TMsgButton::Cancel : request.DefaultButton;
}

// value is both the preset text and the answer, and it stays untouched when the prompt is
// cancelled.
bool TQtInteraction::InputBox(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

QString TQtInteraction::OpenFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(DialogParent(), caption, dir, FileDialogFilter(filter));
}

QString TQtInteraction::SaveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(DialogParent(), caption, dir, FileDialogFilter(filter));
}

QString TQtInteraction::ChooseFolder(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(DialogParent(), caption, dir);
}

// Only a QDialog is run modally; any other widget, or null, is answered Rejected without being
// shown.
int TQtInteraction::ExecDialog(QWidget *dialog)
{
    auto *modal = qobject_cast<QDialog *>(dialog);
    return modal ? modal->exec() : QDialog::Rejected;
}

bool TQtInteraction::OpenDocument(const QString &pathOrUrl)
{
    // An address has a scheme of two letters or more; anything else is a file or folder.
    const QUrl url(pathOrUrl, QUrl::StrictMode);
    // A drive path such as C:\data\a.txt parses with the one-letter scheme "c", so it is opened as
    // a local file, while an https address has a five-letter scheme and is opened as given.
    const bool isAddress = url.isValid() && url.scheme().size() > 1;
    return QDesktopServices::openUrl(isAddress ? url : QUrl::fromLocalFile(pathOrUrl));
}

bool TQtInteraction::StartProgram(const QString &program, const QStringList &arguments)
{
    // The program is not waited for; the result only says whether it started.
    return QProcess::startDetached(program, arguments);
}

THttpReply TQtInteraction::HttpGet(const QString &url)
{
    return Http::Get(url);
}

THttpReply TQtInteraction::HttpPost(const QString &url, const QList<QPair<QString, QString>> &fields)
{
    return Http::PostForm(url, fields);
}

QDateTime TQtInteraction::Now()
{
    return QDateTime::currentDateTime();
}

// Example: "Text|*.txt; *.log|All|*.*" becomes "Text (*.txt *.log);;All (*)".
QString TQtInteraction::FileDialogFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks description and pattern pairs; a last description without a pattern part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Empty pieces between semicolons are skipped, and each pattern is trimmed.
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), patterns.join(QLatin1Char(' '))));
    }
    return filters.join(QStringLiteral(";;"));
}

// Meant to be called repeatedly while a lock is awaited. The timer is created once, parented to
// the application, and every call restarts it.
void TQtInteraction::WaitingForLock()
{
    // The busy cursor goes a moment after the last call, when the statement has its lock.
    static QTimer *restore = nullptr;
    if (!restore) {
        restore = new QTimer(QCoreApplication::instance());
        restore->setSingleShot(true);
        restore->setInterval(200);
        QObject::connect(restore, &QTimer::timeout, [] { QApplication::restoreOverrideCursor(); });
    }
    // The override cursor is pushed only when no wait is already in progress, so the single
    // restore on timeout balances it.
    if (!restore->isActive())
        QApplication::setOverrideCursor(Qt::BusyCursor);
    // Restarting moves the restore to 200 ms after the latest call.
    restore->start();
    // Only the window's pending repaints: no timer or other event may run a statement on the connection that
    // is waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}
