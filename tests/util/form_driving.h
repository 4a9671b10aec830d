#pragma once
// Driving a form as a person would: finding its controls by name, showing it active, typing into it, using
// its menus.

#include <QObject>
#include <QString>
#include <QStringList>
#include <source_location>
#include <type_traits>

class QMenu;
class QWidget;

namespace FormDriving {
// Fails the running test at the caller's line, naming the control that was looked for, its class and the
// form, and what the form holds under that name instead.
void ReportMissingControl(const QObject *form, const QString &name, const char *className,
                          const std::source_location &where);
} // namespace FormDriving

// The control of a form by its object name. When there is none of that class the running test fails with
// the missing name, and a stand-in that belongs to no form is returned, so the test goes on to its end
// without crashing on a null control.
template <class T = QWidget>
T *Child(const QObject *form, const QString &name,
         std::source_location where = std::source_location::current())
{
    if (T *child = form ? form->findChild<T *>(name) : nullptr)
        return child;
    FormDriving::ReportMissingControl(form, name, T::staticMetaObject.className(), where);
    if constexpr (std::is_default_constructible_v<T>) {
        static T *const standIn = new T; // lives for the process: tests may hold it past their form
        return standIn;
    } else {
        return nullptr;
    }
}
template <class T = QWidget>
T *Child(const QObject *form, const char *name, std::source_location where = std::source_location::current())
{
    return Child<T>(form, QString::fromLatin1(name), where);
}
template <class T = QWidget>
T *Child(const QObject &form, const QString &name,
         std::source_location where = std::source_location::current())
{
    return Child<T>(&form, name, where);
}
template <class T = QWidget>
T *Child(const QObject &form, const char *name, std::source_location where = std::source_location::current())
{
    return Child<T>(&form, QString::fromLatin1(name), where);
}

// Shows a form as a modal run would (a dialog's result cleared first) and waits until it has the focus.
bool ShowActive(QWidget *form);
// Types text key by key, each key carrying its character as an input method delivers it; a line break is
// the Enter key.
void TypeText(QWidget *widget, const QString &text);
// Replaces the text of the line edit or editable drop-down called name in form by typing text into it.
void TypeInto(const QObject *form, const char *name, const QString &text);
// The page a wizard shows and the tabs that can be seen, from its tab widget called "PageControl1":
// "0 [准备]".
QString ShownPages(const QObject &form);
// The texts of the first count entries of menu, a separator as "-".
QStringList MenuTexts(const QMenu *menu, int count);
// Triggers the entry of menu with that text; a failure of the test when there is none.
void Trigger(const QMenu *menu, const QString &text);
