/*
 * Helpers that let tests work a form through its widgets: finding named controls, showing a form
 * active, typing into line edits and editable drop-downs key by key, and reading or triggering
 * menu entries and wizard tabs. Each problem is reported through QTest::qFail, which marks the
 * test failed at the given file and line; the helper then returns, and the test goes on.
 */
#include "form_driving.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace FormDriving {

void ReportMissingControl(const QObject *form, const QString &name, const char *className,
                          const std::source_location &where)
{
    QString message;
    if (!form) {
        message =
            QStringLiteral("no form to look for control %1 (%2) in").arg(name, QLatin1String(className));
    } else {
        const QString formName =
            QStringLiteral("%1 (%2)").arg(form->objectName(), QLatin1String(form->metaObject()->className()));
        message = QStringLiteral("no control %1 (%2) in %3").arg(name, QLatin1String(className), formName);
        // A control of another class under the same name is named too, for example a QPushButton
        // found where a QLabel was looked for.
        if (const QObject *other = form->findChild<QObject *>(name))
            message += QStringLiteral("; it holds a %1 of that name")
                           .arg(QLatin1String(other->metaObject()->className()));
    }
    QTest::qFail(qUtf8Printable(message), where.file_name(), int(where.line()));
}

} // namespace FormDriving

bool ShowActive(QWidget *form)
{
    // A result left over from an earlier run is cleared, so the result read after this showing
    // belongs to it alone.
    if (auto *dialog = qobject_cast<QDialog *>(form))
        dialog->setResult(0);
    form->show();
    return QTest::qWaitForWindowActive(form);
}

void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void TypeInto(const QObject *form, const char *name, const QString &text)
{
    QWidget *box = Child<QWidget>(form, name);
    auto *edit = qobject_cast<QLineEdit *>(box);
    // An editable drop-down is typed into through its own line edit; a non-editable one has none,
    // so edit stays null and the test fails below.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        edit = combo->lineEdit();
    if (!edit) {
        QTest::qFail(qPrintable(QStringLiteral("%1 takes no typed text").arg(QLatin1String(name))), __FILE__,
                     __LINE__);
        return;
    }
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, text);
}

QString ShownPages(const QObject &form)
{
    auto *pages = Child<QTabWidget>(form, "PageControl1");
    QStringList tabs;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            tabs << pages->tabText(i);
    return QStringLiteral("%1 [%2]").arg(pages->currentIndex()).arg(tabs.join(u','));
}

QStringList MenuTexts(const QMenu *menu, int count)
{
    QStringList texts;
    // mid copes with a count larger than the number of entries by returning all of them.
    for (QAction *action : menu->actions().mid(0, count))
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

void Trigger(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("no menu entry ") + text), __FILE__, __LINE__);
}
