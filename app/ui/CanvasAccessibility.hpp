#pragma once
// Screen-reader children of a painted canvas: the things a canvas draws (map
// artists, grid cards, timeline bars) have no widget of their own, so the
// canvas's interface reports one interface per item, made the first time it
// is asked for, registered, and kept under the item's key until the canvas's
// interface goes or the item leaves.

#include <QAccessible>
#include <QAccessibleInterface>

#include <map>
#include <utility>

namespace ovra {

// One painted item as a button that a screen reader can press. Subclasses
// say whether the item still exists, and give its texts, frame and state.
class CanvasAccessibleItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit CanvasAccessibleItem(QAccessibleInterface* parent) : parent_(parent) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_ ? parent_->window() : nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Button; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    // Runs for the press action; does nothing for an item that has gone.
    virtual void press() = 0;

private:
    QAccessibleInterface* parent_;
};

// The item interfaces of one canvas, by key. The canvas's interface owns it.
template <class Key>
class CanvasAccessibleChildren {
public:
    CanvasAccessibleChildren() = default;
    CanvasAccessibleChildren(const CanvasAccessibleChildren&) = delete;
    CanvasAccessibleChildren& operator=(const CanvasAccessibleChildren&) = delete;
    ~CanvasAccessibleChildren() {
        for (auto& [key, child] : children_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
    }

    // The interface kept under `key`; `make()` makes it the first time.
    template <class Make>
    QAccessibleInterface* get(const Key& key, Make&& make) {
        auto found = children_.find(key);
        if (found != children_.end()) return found->second;
        QAccessibleInterface* made = std::forward<Make>(make)();
        QAccessible::registerAccessibleInterface(made);
        children_.emplace(key, made);
        return made;
    }

    // Where `child` stands among `items` (matched by `keyOf(item)`), or -1
    // when it is not one of these interfaces or its item has gone.
    template <class Items, class KeyOf>
    int indexOf(const QAccessibleInterface* child, const Items& items, KeyOf&& keyOf) const {
        for (const auto& [key, known] : children_) {
            if (known != child) continue;
            int index = 0;
            for (const auto& item : items) {
                if (keyOf(item) == key) return index;
                ++index;
            }
            return -1;
        }
        return -1;
    }

    // Drops the interfaces whose items `exists(key)` no longer finds.
    template <class Exists>
    void prune(Exists&& exists) {
        for (auto it = children_.begin(); it != children_.end();) {
            if (exists(it->first)) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(it->second));
            it = children_.erase(it);
        }
    }

    bool holds(const QAccessibleInterface* child) const {
        for (const auto& [key, known] : children_)
            if (known == child) return true;
        return false;
    }

private:
    std::map<Key, QAccessibleInterface*> children_;
};

}  // namespace ovra
