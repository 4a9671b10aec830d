#pragma once
// Every menu command, button and event handler runs through RunAction, so no exception crosses the
// event loop: the silent abort ends the action quietly, any other error goes to the error handler.

#include <exception>
#include <functional>
#include <QString>

using TErrorHandler = std::function<void(const std::exception &error)>;

// The message of an error: the program's own text, or what the library said.
QString ErrorMessageOf(const std::exception &error);

// Marks the object whose event is being handled while it lives (the application sets one around every
// event it delivers): an error raised meanwhile was handed on by that object. Scopes nest.
class TEventSenderScope
{
public:
    explicit TEventSenderScope(const char *senderClass);
    ~TEventSenderScope();
    TEventSenderScope(const TEventSenderScope &) = delete;
    TEventSenderScope &operator=(const TEventSenderScope &) = delete;

private:
    friend QString CurrentEventSenderClass();
    const char *m_senderClass;
    const TEventSenderScope *m_outer;
};
// The class name of the innermost object whose event is being handled; empty outside every event.
QString CurrentEventSenderClass();

// The plain error box: caption "错误", the error's message, one button.
void ShowErrorBox(const std::exception &error);
// Installs the application's error handler (the default one is ShowErrorBox).
void SetErrorHandler(TErrorHandler handler);
// Hands an error to the installed handler.
void HandleError(const std::exception &error);
// Runs a user action; returns false when it ended with an error or an abort.
bool RunAction(const std::function<void()> &action);
// A slot that runs (object->*handler)() as a user action: connect(button, &QPushButton::clicked, this,
// ActionSlot(this, &TFrm::OkClick)).
template <class T> std::function<void()> ActionSlot(T *object, void (T::*handler)())
{
    return [object, handler] { RunAction([object, handler] { (object->*handler)(); }); };
}
