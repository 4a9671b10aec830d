/*
 * Builds a menu item (a separator when the caption is "-"), stores data on the action, routes any
 * click handler through RunAction, and places the item first or last.
 */
#include "popup_menu.h"

#include "support/action.h"

QAction *AddMenuItem(QMenu *menu, const QString &caption, bool atTop,
                     std::function<void(const QVariant &)> handler, const QVariant &data)
{
    // A separator carries no text: menus show a separator's text as a section title.
    const bool separator = caption == QLatin1String("-");
    auto *action = new QAction(separator ? QString() : caption, menu);
    action->setSeparator(separator);
    action->setData(data);
    if (handler) {
        QObject::connect(action, &QAction::triggered, action,
                         [action, handler] { RunAction([&] { handler(action->data()); }); });
    }
    // With atTop the item goes before the current first action; an empty menu has none, so the
    // item is appended and still ends up first.
    const QList<QAction *> actions = menu->actions();
    if (atTop && !actions.isEmpty())
        menu->insertAction(actions.first(), action);
    else
        menu->addAction(action);
    return action;
}
