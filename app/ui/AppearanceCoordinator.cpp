/*
 * Applies a preference through an injected function and hands the palette it returns to the
 * top-level windows that carry their own. This happens at once and again on a later pass of the
 * event loop.
 */
#include "ui/AppearanceCoordinator.hpp"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "ui/UiTheme.hpp"

namespace ovra {

AppearanceCoordinator::AppearanceCoordinator(std::function<QPalette(AppearancePreference)> setAppearance,
                                             QObject* parent)
    : QObject(parent), setAppearance_(std::move(setAppearance)) {}

std::shared_ptr<AppearanceCoordinator> AppearanceCoordinator::live() {
    return std::make_shared<AppearanceCoordinator>([](AppearancePreference preference) {
        UiTheme& theme = UiTheme::instance();
        theme.setAppearance(preference);
        return UiTheme::palette(theme.colorScheme());
    });
}

void AppearanceCoordinator::apply(AppearancePreference preference) {
    applyNow(preference);
    // With this as context, the second pass is dropped if the coordinator is destroyed first.
    QTimer::singleShot(0, this, [this, preference] { applyNow(preference); });
}

void AppearanceCoordinator::applyNow(AppearancePreference preference) {
    const QPalette palette = setAppearance_(preference);
    // Every window alike, also one that set a palette of its own.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Other windows are skipped: setting a palette on them would stop them following the
        // application's.
        if (window->testAttribute(Qt::WA_SetPalette)) window->setPalette(palette);
    }
}

}  // namespace ovra
