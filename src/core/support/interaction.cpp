/*
 * Holds the single installed TInteraction in a function-local static, starting with a console
 * implementation so Interaction() always has a target. SetInteraction swaps in a replacement and
 * hands back the old one; passing null installs a fresh console implementation. The console
 * version prints messages to standard error and answers with the default button. It cancels every
 * input box, chooser and dialog, yet still starts programs and makes real HTTP requests.
 */
#include "interaction.h"

#include <QFileInfo>

#include "http_client.h"

#include <cstdio>
#include <QProcess>

namespace {

// Used where no window system is wanted (the command-line tool): messages go to standard error and
// every question takes its default answer.
class TConsoleInteraction : public TInteraction
{
public:
    TMsgButton MessageBox(const TMessageRequest &request) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.Caption),
                     qUtf8Printable(request.Text.trimmed()));
        // The default button is the answer, so a Yes/No question whose default is No takes No.
        return request.DefaultButton;
    }
    bool InputBox(const QString &, const QString &, QString &) override { return false; }
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString ChooseFolder(const QString &, const QString &) override { return {}; }
    int ExecDialog(QWidget *) override { return 0; }
    bool OpenDocument(const QString &) override { return false; }
    bool StartProgram(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    THttpReply HttpGet(const QString &url) override { return Http::Get(url); }
    THttpReply HttpPost(const QString &url, const QList<QPair<QString, QString>> &fields) override
    {
        return Http::PostForm(url, fields);
    }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

std::unique_ptr<TInteraction> &Installed()
{
    static std::unique_ptr<TInteraction> installed = std::make_unique<TConsoleInteraction>();
    return installed;
}

} // namespace

QString TInteraction::SaveFileAs(const QString &caption, const QString &dir, const QString &filter,
                                 const QString &defaultSuffix)
{
    const QString path = SaveFileName(caption, dir, filter);
    // "report" with suffix "csv" becomes "report.csv"; "report.txt" stays as it is, and a
    // cancelled (empty) choice stays empty.
    if (path.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + defaultSuffix;
}

TInteraction &Interaction()
{
    return *Installed();
}

std::unique_ptr<TInteraction> SetInteraction(std::unique_ptr<TInteraction> interaction)
{
    // Replacing null keeps the installed pointer non-null, so Interaction() can always dereference
    // it.
    if (!interaction)
        interaction = std::make_unique<TConsoleInteraction>();
    // After the swap the parameter holds the previous implementation, which the caller now owns.
    std::swap(Installed(), interaction);
    return interaction;
}
