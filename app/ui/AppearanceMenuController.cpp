/*
 * Builds a menu of checkable actions, each carrying its case as a raw string, and turns a
 * triggered action back into a case for the stored callback. The callback belongs to the
 * controller, not to the menu, so actions of an earlier menu call the newest one.
 */
#include "ui/AppearanceMenuController.hpp"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "localization/L10n.hpp"

namespace ovra {

AppearanceMenuController::AppearanceMenuController(QObject* parent) : QObject(parent) {}

QMenu* AppearanceMenuController::makeMenu(AppearancePreference current, AppLanguage language, OnSelect onSelect,
                                          QWidget* parent) {
    // An empty function would throw when called, so it is replaced by one that does nothing.
    onSelect_ = onSelect ? std::move(onSelect) : OnSelect([](AppearancePreference) {});
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("appearanceMenu"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const L10n l10n(language);
    // Indexed by caseIndex(), so the order must follow the enum's cases.
    static constexpr const char* symbols[] = {"circle.lefthalf.filled", "sun.max", "moon"};
    for (AppearancePreference preference : allCases<AppearancePreference>()) {
        QAction* action = menu->addAction(l10n.appearanceName(preference));
        action->setCheckable(true);
        action->setChecked(preference == current);
        action->setData(QString::fromUtf8(rawValue(preference).data(), qsizetype(rawValue(preference).size())));
        action->setProperty("symbolName", QString::fromLatin1(symbols[caseIndex(preference)]));
        group->addAction(action);
        // setChecked() above does not emit triggered(), so building the menu never calls back.
        connect(action, &QAction::triggered, this, [this, action] { select(action); });
    }
    return menu;
}

void AppearanceMenuController::select(QAction* action) {
    if (!action) return;
    const QVariant data = action->data();
    if (data.typeId() != QMetaType::QString) return;
    if (const auto preference = enumFromRaw<AppearancePreference>(data.toString().toStdString()))
        onSelect_(*preference);
}

}  // namespace ovra
