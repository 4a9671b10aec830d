#pragma once
// A scripted stand-in for the program's interaction layer: records what the program showed and answers
// from queues the test fills. Unanswered questions take the request's default button; unscripted dialogs
// are rejected. A dialog script that finds its dialog not as it expected ends with ScriptFailure, which
// fails the running test saying what it expected and what the dialog showed; a script that ends with a
// negative number without saying why fails the test naming the dialog.

#include "support/interaction.h"

#include <functional>
#include <QQueue>
#include <source_location>

class TScriptedInteraction : public TInteraction
{
public:
    struct TDialogRun
    {
        QString ObjectName;
        QString ClassName;
        int Result = 0;
    };

    // What was shown, in order.
    QList<TMessageRequest> Messages;
    QList<TDialogRun> Dialogs;
    QStringList OpenedDocuments;
    QList<QStringList> StartedPrograms;          // program followed by its arguments
    QList<QPair<QString, QString>> InputPrompts; // caption and prompt of each input box
    QStringList FileFilters;                     // the filter of each open or save chooser
    QStringList SuggestedNames;                  // the folder or file name each save chooser starts with

    // Answers, taken in order.
    QQueue<TMsgButton> MessageAnswers;
    QQueue<std::function<int(QWidget *)>> DialogScripts;
    QQueue<QString> InputAnswers; // a null QString cancels
    QQueue<QString> FileAnswers;  // for the open, save and folder choosers
    bool OpenDocumentResult = true;
    QDateTime FixedNow; // Now() when valid
    int LockWaits = 0;  // calls of WaitingForLock

    // Replies instead of the network when set.
    std::function<THttpReply(const QString &url)> OnHttpGet;
    std::function<THttpReply(const QString &url, const QList<QPair<QString, QString>> &fields)> OnHttpPost;

    // The texts of the messages shown.
    QStringList MessageTexts() const;
    QString LastMessageText() const { return Messages.isEmpty() ? QString() : Messages.last().Text; }

    TMsgButton MessageBox(const TMessageRequest &request) override;
    bool InputBox(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString SaveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString ChooseFolder(const QString &caption, const QString &dir) override;
    int ExecDialog(QWidget *dialog) override;
    bool OpenDocument(const QString &pathOrUrl) override;
    bool StartProgram(const QString &program, const QStringList &arguments) override;
    THttpReply HttpGet(const QString &url) override;
    THttpReply HttpPost(const QString &url, const QList<QPair<QString, QString>> &fields) override;
    QDateTime Now() override;
    void WaitingForLock() override { ++LockWaits; }
};

// For a dialog script whose dialog is not as expected: fails the running test at the script's line with
// what the script expected and what it found (and the last message the program showed, if any), and
// returns -1, which the program takes as a dialog that was not accepted.
int ScriptFailure(const QString &expected, const QString &shown,
                  std::source_location where = std::source_location::current());
// How a dialog script ends after closing its dialog: the dialog's result once it is closed; while it is
// still shown, a ScriptFailure at the script's line.
int ClosedResult(const QWidget *dialog, std::source_location where = std::source_location::current());
// What a dialog shows for such a report: its class, title and visibility, and the control with the focus.
QString DescribeDialog(const QWidget *dialog);

// Installs a scripted interaction for the life of the object and restores the previous one.
class TScriptedScope
{
public:
    TScriptedScope();
    ~TScriptedScope();
    TScriptedInteraction &operator*() { return *m_scripted; }
    TScriptedInteraction *operator->() { return m_scripted; }

private:
    TScriptedInteraction *m_scripted;
    std::unique_ptr<TInteraction> m_previous;
};
