#pragma once
// The menu of the main window's appearance button: System, Light, Dark, the
// current one checked.

#include <QObject>

#include <functional>

#include "catalog/AppLanguage.hpp"
#include "services/preferences/AppPreferences.hpp"

class QAction;
class QMenu;
class QWidget;

namespace ovra {

class AppearanceMenuController : public QObject {
    Q_OBJECT
public:
    using OnSelect = std::function<void(AppearancePreference)>;

    explicit AppearanceMenuController(QObject* parent = nullptr);

    // A new menu owned by `parent`; keeps `onSelect`, replacing the earlier one.
    // Each action's data() is the raw string of its case and its "symbolName"
    // property names its icon: "circle.lefthalf.filled", "sun.max", "moon".
    QMenu* makeMenu(AppearancePreference current, AppLanguage language, OnSelect onSelect, QWidget* parent = nullptr);

    // The actions' handler: calls onSelect when the action's data is one of
    // the three raw strings, and does nothing otherwise.
    void select(QAction* action);

private:
    OnSelect onSelect_ = [](AppearancePreference) {};
};

}  // namespace ovra
