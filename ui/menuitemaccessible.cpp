/*
 * Presents a QAction, together with the menu or menu bar that shows it, to assistive tools as one
 * accessible object whose only possible child is its submenu. factory() makes the pair; both ends
 * are QPointers, which turn null once the object behind them is destroyed, so the queries test
 * them before use. Name, geometry and state are read from the action and its owner at each call,
 * and nothing is cached.
 */
#include "menuitemaccessible.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

TMenuItemAccessible::TMenuItemAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

// Qt asks again with each class name up the object's hierarchy, so a subclass of QAction is
// matched when "QAction" has its turn. An action shown in several menus gets the first one found
// as its owner. Qt takes ownership of the interface returned.
QAccessibleInterface* TMenuItemAccessible::factory(const QString& className, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (!action || className != QLatin1StringView("QAction"))
        return nullptr;
    // The menu or menu bar that shows the entry; an action shown nowhere of the kind is left to Qt.
    for (QObject* shown : action->associatedObjects())
        if (qobject_cast<QMenu*>(shown) || qobject_cast<QMenuBar*>(shown))
            return new TMenuItemAccessible(static_cast<QWidget*>(shown), action);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

bool TMenuItemAccessible::isValid() const {
    return action_ && owner_;
}

QObject* TMenuItemAccessible::object() const {
    return action_;
}

// Null too while the top-level widget has no native window yet.
QWindow* TMenuItemAccessible::window() const {
    return owner_ ? owner_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::parent() const {
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::child(int index) const {
    if (index == 0 && action_ && action_->menu())
        return QAccessible::queryAccessibleInterface(action_->menu());
    return nullptr;
}

// Has to agree with child(): index 0 exists exactly when the action has a submenu.
int TMenuItemAccessible::childCount() const {
    return action_ && action_->menu() ? 1 : 0;
}

int TMenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && action_ && child->object() == action_->menu() ? 0 : -1;
}

// A submenu pops up in a window of its own, so no child lies inside the entry's rectangle.
QAccessibleInterface* TMenuItemAccessible::childAt(int, int) const {
    return nullptr;
}

QString TMenuItemAccessible::text(QAccessible::Text t) const {
    if (!action_)
        return {};
    switch (t) {
    case QAccessible::Name: {
        // Without the mnemonic's marks; "&&" stands for "&".
        static const QRegularExpression mark(QStringLiteral("&(?!&)"));
        // An ampersand goes unless another one follows it: "Save && E&xit" becomes "Save & Exit".
        return QString(action_->text()).remove(mark);
    }
    case QAccessible::Description:
        return action_->objectName();
    case QAccessible::Accelerator:
        return action_->shortcut().toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

QRect TMenuItemAccessible::rect() const {
    if (!owner_ || !action_)
        return {};
    QRect r;
    if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
        r = menu->actionGeometry(action_);
    else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        r = bar->actionGeometry(action_);
    // actionGeometry() counts from the owner's corner, while accessibility wants screen
    // coordinates. An empty geometry must not be mapped, or it would turn into a place on the
    // screen.
    return r.isValid() ? QRect(owner_->mapToGlobal(r.topLeft()), r.size()) : QRect();
}

QAccessible::Role TMenuItemAccessible::role() const {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State TMenuItemAccessible::state() const {
    QAccessible::State s;
    if (!isValid())
        return s;
    s.focusable = true;
    if (!owner_->isVisible() || !action_->isVisible())
        s.invisible = true;
    // An action is no widget and cannot hold the keyboard focus, so the highlighted entry is
    // reported as the focused one.
    if (auto* menu = qobject_cast<QMenu*>(owner_.data()); menu && menu->activeAction() == action_)
        s.focused = true;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()); bar && bar->activeAction() == action_)
        s.focused = true;
    if (action_->isSeparator() || !action_->isEnabled())
        s.disabled = true;
    s.checkable = action_->isCheckable();
    s.checked = action_->isChecked();
    s.hasPopup = action_->menu() != nullptr;
    return s;
}

// The cast matters: the action interface is the second base class, so its address differs from
// that of the object, and a void pointer cannot be adjusted later.
void* TMenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList TMenuItemAccessible::actionNames() const {
    if (!action_ || action_->isSeparator() || !action_->isEnabled())
        return {};
    // One action at most: an entry with a submenu opens it instead of being pressed.
    return {action_->menu() ? showMenuAction() : pressAction()};
}

void TMenuItemAccessible::doAction(const QString& actionName) {
    if (!action_ || !owner_ || !action_->isEnabled())
        return;
    if (actionName == pressAction()) {
        // Slots run here may destroy the action or its owner, so no member is touched afterwards.
        action_->trigger();
    } else if (actionName == showMenuAction()) {
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            bar->setActiveAction(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            menu->setActiveAction(action_);
    }
}

QStringList TMenuItemAccessible::keyBindingsForAction(const QString&) const {
    if (!action_ || action_->shortcut().isEmpty())
        return {};
    // The name asked for plays no part; the action's primary shortcut is the answer.
    return {action_->shortcut().toString(QKeySequence::NativeText)};
}
