/*
 * Turns the chosen appearance into an application palette, then derives the colour scheme back
 * from that palette. A call to setAppearance runs resolve, which sets the style and palette;
 * followPalette reads the window colour, stores the scheme and emits `changed` if it flipped. An
 * event filter on the application object leads to the same followPalette, so a palette set
 * elsewhere is picked up too. Colour lookups depend on the stored scheme, while contrast, motion
 * and accent are read from the platform preferences at each call.
 */
#include "ui/UiTheme.hpp"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include "services/appearance/PlatformPreferences.hpp"
#include "ui/ApplicationStyle.hpp"

namespace ovra {

QColor toQColor(const Rgba& c) {
    // The channels go through QColor's 0 to 255 constructor, while alpha is set as a fraction from
    // 0 to 1.
    QColor out(c.r, c.g, c.b);
    out.setAlphaF(static_cast<float>(c.alpha));
    return out;
}

UiTheme::UiTheme(PlatformPreferences& platform, QObject* parent) : QObject(parent), platform_(platform) {
    connect(&platform_, &PlatformPreferences::changed, this, [this] {
        // Before an appearance has been applied, a desktop change must not install our style and
        // palette. With a fixed light or dark choice the desktop's preference has no say either.
        // `changed` still goes out for contrast, motion and accent, so one desktop switch can emit
        // it twice and listeners must accept repeats.
        if (appearance_ == AppearancePreference::system && applied_) resolve();
        emit changed();
    });
    // Without an application object no filter is installed, and later palette changes are then
    // noticed only through resolve.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    followPalette();
}

bool UiTheme::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees events for other objects as well, hence the check on
    // `watched`.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) followPalette();
    return QObject::eventFilter(watched, event);
}

void UiTheme::followPalette() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Lightness runs from 0 to 255 and is split in the middle: a window of (30, 30, 30) has
    // lightness 30 and counts as dark, white has 255 and counts as light.
    const ColorScheme next =
        QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
    if (next == scheme_) return;
    scheme_ = next;
    emit changed();
}

UiTheme& UiTheme::instance() {
    // Allocated once and not deleted, so no destructor runs during static teardown. The first call
    // should come after the application object exists, because the constructor installs the event
    // filter on it.
    static auto* theme = new UiTheme(PlatformPreferences::instance(), nullptr);
    return *theme;
}

bool UiTheme::increaseContrast() const { return platform_.increaseContrast(); }
bool UiTheme::reduceMotion() const { return platform_.reduceMotion(); }

void UiTheme::setAppearance(AppearancePreference preference) {
    appearance_ = preference;
    resolve();
}

void UiTheme::resolve() {
    ColorScheme next = ColorScheme::light;
    switch (appearance_) {
    case AppearancePreference::system: next = platform_.prefersDark() ? ColorScheme::dark : ColorScheme::light; break;
    case AppearancePreference::light: next = ColorScheme::light; break;
    case AppearancePreference::dark: next = ColorScheme::dark; break;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The style is installed once, and QApplication takes ownership of it; later calls replace
        // just the palette.
        if (!applied_) QApplication::setStyle(new ApplicationStyle);
        applied_ = true;
        QApplication::setPalette(palette(next));
    }
    // Setting the palette may already have updated the scheme through the event filter; this call
    // then finds no difference and emits nothing.
    followPalette();
}

QColor UiTheme::color(NamedColor c) const { return toQColor(ThemeColors::resolve(c, scheme_)); }

QColor UiTheme::primary(double opacity) const {
    QColor c = primary();
    // The opacity scales the colour's own alpha instead of replacing it: an alpha of 0.8 at
    // opacity 0.5 gives 0.4.
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}

QColor UiTheme::accent() const {
    const QColor a = platform_.accent();
    return a.isValid() ? a : defaultAccent;
}

QFont UiTheme::font(double pixelSize, bool semibold, bool serif) {
    QFont f;
    f.setFamilies(serif ? QStringList{QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif CJK JP")}
                        : QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP")});
    // QFont takes whole pixel sizes above zero: 12.6 becomes 13, and 0.3 rounds to 0 and is raised
    // to 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    return f;
}

QFont UiTheme::font(TextStyle style) {
    const TypeSpec spec = typeSpec(style);
    return font(spec.pixelSize, spec.semibold, spec.serif);
}

QPalette UiTheme::palette(ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    const QColor canvas = toQColor(ThemeColors::resolve(NamedColor::canvas, scheme));
    const QColor solidText = dark ? QColor(236, 236, 236) : QColor(30, 30, 30);
    const QColor secondary = toQColor(ThemeColors::resolve(NamedColor::secondaryText, scheme));
    QPalette p;
    p.setColor(QPalette::Window, canvas);
    p.setColor(QPalette::WindowText, solidText);
    p.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : QColor(255, 255, 255));
    p.setColor(QPalette::AlternateBase, dark ? QColor(46, 46, 46) : QColor(244, 244, 243));
    p.setColor(QPalette::Text, solidText);
    p.setColor(QPalette::PlaceholderText, secondary);
    p.setColor(QPalette::Button, dark ? QColor(56, 56, 56) : QColor(240, 240, 239));
    p.setColor(QPalette::ButtonText, solidText);
    p.setColor(QPalette::ToolTipBase, dark ? QColor(56, 56, 56) : QColor(255, 255, 240));
    p.setColor(QPalette::ToolTipText, solidText);
    // One blue keeps 4.5:1 under white text and 3:1 against either canvas.
    p.setColor(QPalette::Highlight, defaultAccent);
    // Links: readable on the canvas and on text fields (Qt's default blue
    // is nearly black on a dark window).
    p.setColor(QPalette::Link, dark ? QColor(110, 170, 255) : QColor(0, 102, 204));
    p.setColor(QPalette::LinkVisited, dark ? QColor(110, 170, 255) : QColor(0, 102, 204));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::BrightText, QColor(255, 255, 255));
    p.setColor(QPalette::Mid, dark ? QColor(80, 80, 80) : QColor(200, 200, 198));
    // setColor without a group writes the active, inactive and disabled groups alike. These three
    // calls must therefore come after the general ones, which would otherwise overwrite the dimmer
    // disabled text.
    p.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    p.setColor(QPalette::Disabled, QPalette::Text, secondary);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    return p;
}

}  // namespace ovra
