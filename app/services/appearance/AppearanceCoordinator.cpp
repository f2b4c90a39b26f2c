#include "services/appearance/AppearanceCoordinator.hpp"

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

namespace ovra {

namespace {

QPalette makePalette(QColor window, QColor base, QColor alternateBase, QColor text, QColor secondaryText,
                     QColor button, QColor highlight, QColor mid, QColor shadow)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternateBase);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, secondaryText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, highlight);
    p.setColor(QPalette::Light, button.lighter(130));
    p.setColor(QPalette::Midlight, button.lighter(110));
    p.setColor(QPalette::Mid, mid);
    p.setColor(QPalette::Dark, mid.darker(130));
    p.setColor(QPalette::Shadow, shadow);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, secondaryText);
    return p;
}

}  // namespace

QPalette AppearancePalettes::light()
{
    return makePalette(QColor(0xF5, 0xF5, 0xF7), Qt::white, QColor(0xF2, 0xF2, 0xF4), QColor(0x1D, 0x1D, 0x1F),
                       QColor(107, 107, 107), Qt::white, QColor(0x00, 0x7A, 0xFF), QColor(0xC7, 0xC7, 0xCC),
                       QColor(0, 0, 0, 60));
}

QPalette AppearancePalettes::dark()
{
    return makePalette(QColor(0x1E, 0x1E, 0x20), QColor(0x28, 0x28, 0x2B), QColor(0x2F, 0x2F, 0x33),
                       QColor(0xF5, 0xF5, 0xF7), QColor(0x98, 0x98, 0x9D), QColor(0x3A, 0x3A, 0x3C),
                       QColor(0x0A, 0x84, 0xFF), QColor(0x48, 0x48, 0x4A), QColor(0, 0, 0, 160));
}

AppearanceCoordinator::AppearanceCoordinator(PlatformPreferences* system, QObject* parent)
    : QObject(parent), system_(system)
{
    if (system_) {
        connect(system_, &PlatformPreferences::colorSchemeChanged, this, [this] {
            if (preference_ == AppearancePreference::system) applyNow();
        });
    }
}

bool AppearanceCoordinator::wantsDark() const
{
    switch (preference_) {
    case AppearancePreference::light: return false;
    case AppearancePreference::dark: return true;
    case AppearancePreference::system:
        return system_ && system_->colorScheme() == PlatformPreferences::ColorScheme::dark;
    }
    return false;
}

void AppearanceCoordinator::apply(AppearancePreference preference)
{
    preference_ = preference;
    applyNow();
    QTimer::singleShot(0, this, [this] { applyNow(); });
}

void AppearanceCoordinator::applyNow()
{
    if (!styled_) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        styled_ = true;
    }
    const bool dark = wantsDark();
    const QPalette palette = dark ? AppearancePalettes::dark() : AppearancePalettes::light();
    QApplication::setPalette(palette);
    // Every window alike, also those that set a palette of their own.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_SetPalette)) window->setPalette(palette);
    }
    if (dark != dark_) {
        dark_ = dark;
        emit appearanceChanged(dark_);
    }
}

}  // namespace ovra
