/*
 * Turns exceptions from user actions into either a quiet end or a call to a replaceable error
 * handler. A per-thread stack of sender scopes lets that handler ask whose event was being handled
 * when the error arose.
 */
#include "action.h"

#include "errors.h"
#include "interaction.h"
#include "messages.h"

#include <QString>

void Abort()
{
    throw EAbort();
}

QString ErrorMessageOf(const std::exception &error)
{
    // Errors of the program's own Exception type give their QString message; any other
    // std::exception falls back to what(), read as UTF-8.
    const auto *own = dynamic_cast<const Exception *>(&error);
    return own ? own->Message() : QString::fromUtf8(error.what());
}

namespace {
// Events are delivered on the user-interface thread only; the scopes of another thread are its own.
thread_local const TEventSenderScope *InnermostSenderScope = nullptr;
} // namespace

TEventSenderScope::TEventSenderScope(const char *senderClass)
    : m_senderClass(senderClass), m_outer(InnermostSenderScope)
{
    // The scopes form a linked stack through m_outer, and each destructor restores the outer
    // scope, so scopes must end in the reverse order of their creation, as automatic variables do.
    InnermostSenderScope = this;
}

TEventSenderScope::~TEventSenderScope()
{
    InnermostSenderScope = m_outer;
}

QString CurrentEventSenderClass()
{
    return InnermostSenderScope ? QString::fromLatin1(InnermostSenderScope->m_senderClass) : QString();
}

void ShowErrorBox(const std::exception &error)
{
    ShowMessage(TMsgKind::Error, ErrorCaption, ErrorMessageOf(error));
}

static TErrorHandler &ErrorHandler()
{
    static TErrorHandler handler = ShowErrorBox;
    return handler;
}

void SetErrorHandler(TErrorHandler handler)
{
    // An empty handler puts ShowErrorBox back, so HandleError always has something to call.
    ErrorHandler() = handler ? std::move(handler) : TErrorHandler(ShowErrorBox);
}

void HandleError(const std::exception &error)
{
    ErrorHandler()(error);
}

bool RunAction(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &error) {
        HandleError(error);
        return false;
    }
}
