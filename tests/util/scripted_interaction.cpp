/*
 * Implements the scripted interaction layer. Each request the program makes to ask or show
 * something is appended to a public record list and answered from the matching queue, with a fixed
 * answer when that queue is empty. A dialog run hands the dialog to the next queued script. HTTP
 * calls go to the real client unless a handler is set, and Now reads the clock unless FixedNow is
 * valid. TScriptedScope installs this layer for its lifetime, and ScriptFailure and ClosedResult
 * give scripts a way to end with a reported outcome.
 */
#include "scripted_interaction.h"

#include "support/http_client.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

QStringList TScriptedInteraction::MessageTexts() const
{
    QStringList texts;
    for (const TMessageRequest &request : Messages)
        texts.append(request.Text);
    return texts;
}

TMsgButton TScriptedInteraction::MessageBox(const TMessageRequest &request)
{
    Messages.append(request);
    // The request is recorded before it is answered, so it appears in Messages even when the
    // default button answers it.
    return MessageAnswers.isEmpty() ? request.DefaultButton : MessageAnswers.dequeue();
}

bool TScriptedInteraction::InputBox(const QString &caption, const QString &prompt, QString &value)
{
    InputPrompts.append({caption, prompt});
    if (InputAnswers.isEmpty())
        return false;
    const QString answer = InputAnswers.dequeue();
    // A null answer cancels, while an empty but non-null answer is accepted as an empty value;
    // when the box is cancelled, value keeps what the caller passed in.
    if (answer.isNull())
        return false;
    value = answer;
    return true;
}

QString TScriptedInteraction::OpenFileName(const QString &, const QString &, const QString &filter)
{
    FileFilters.append(filter);
    // The open, save and folder choosers share FileAnswers, so a test must queue their answers in
    // the order the program asks.
    return FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
}

QString TScriptedInteraction::SaveFileName(const QString &, const QString &dir, const QString &filter)
{
    FileFilters.append(filter);
    SuggestedNames.append(dir);
    return FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
}

QString TScriptedInteraction::ChooseFolder(const QString &, const QString &)
{
    return FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
}

int TScriptedInteraction::ExecDialog(QWidget *dialog)
{
    // With no script queued, the run ends with 0, which QDialog treats as Rejected.
    int result = 0;
    if (!DialogScripts.isEmpty()) {
        result = DialogScripts.dequeue()(dialog);
        // A script that gave up after ScriptFailure has already said why.
        if (result < 0 && !QTest::currentTestFailed())
            QTest::qFail(qUtf8Printable(QStringLiteral("the script of %1 ended with %2 without saying why")
                                            .arg(DescribeDialog(dialog))
                                            .arg(result)),
                         __FILE__, __LINE__);
    }
    // The run is recorded after its script returns, so a dialog run from inside a script is listed
    // before the dialog that opened it.
    Dialogs.append({dialog ? dialog->objectName() : QString(),
                    dialog ? QString::fromLatin1(dialog->metaObject()->className()) : QString(), result});
    return result;
}

bool TScriptedInteraction::OpenDocument(const QString &pathOrUrl)
{
    OpenedDocuments.append(pathOrUrl);
    return OpenDocumentResult;
}

bool TScriptedInteraction::StartProgram(const QString &program, const QStringList &arguments)
{
    StartedPrograms.append(QStringList{program} + arguments);
    return true;
}

THttpReply TScriptedInteraction::HttpGet(const QString &url)
{
    return OnHttpGet ? OnHttpGet(url) : Http::Get(url);
}

THttpReply TScriptedInteraction::HttpPost(const QString &url, const QList<QPair<QString, QString>> &fields)
{
    return OnHttpPost ? OnHttpPost(url, fields) : Http::PostForm(url, fields);
}

QDateTime TScriptedInteraction::Now()
{
    return FixedNow.isValid() ? FixedNow : QDateTime::currentDateTime();
}

TScriptedScope::TScriptedScope()
{
    auto scripted = std::make_unique<TScriptedInteraction>();
    // The raw pointer is kept before ownership moves into SetInteraction, so operator* and
    // operator-> can still reach the object afterwards.
    m_scripted = scripted.get();
    m_previous = SetInteraction(std::move(scripted));
}

TScriptedScope::~TScriptedScope()
{
    SetInteraction(std::move(m_previous));
}

QString DescribeDialog(const QWidget *dialog)
{
    if (!dialog)
        return QStringLiteral("no dialog");
    QString text = QStringLiteral("%1 %2 \"%3\", %4")
                       .arg(QLatin1String(dialog->metaObject()->className()), dialog->objectName(),
                            dialog->windowTitle(),
                            dialog->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    if (const QWidget *focus = QApplication::focusWidget())
        text += QStringLiteral(", focus on %1 (%2)")
                    .arg(focus->objectName(), QLatin1String(focus->metaObject()->className()));
    return text;
}

int ScriptFailure(const QString &expected, const QString &shown, std::source_location where)
{
    QString text = QStringLiteral("dialog script: expected %1; shown: %2").arg(expected, shown);
    // The last message is added only when the installed interaction is a scripted one that has
    // shown something.
    if (const auto *scripted = dynamic_cast<const TScriptedInteraction *>(&Interaction());
        scripted && !scripted->Messages.isEmpty())
        text += QStringLiteral("; last message: %1").arg(scripted->LastMessageText().trimmed());
    // After a failed check inside the script the first report says what went wrong.
    if (!QTest::currentTestFailed())
        QTest::qFail(qUtf8Printable(text), where.file_name(), int(where.line()));
    return -1;
}

int ClosedResult(const QWidget *dialog, std::source_location where)
{
    if (dialog && dialog->isVisible())
        return ScriptFailure(QStringLiteral("the dialog closed"), DescribeDialog(dialog), where);
    const auto *modal = qobject_cast<const QDialog *>(dialog);
    // A closed widget that is not a QDialog has no result and gives 0.
    return modal ? modal->result() : 0;
}
