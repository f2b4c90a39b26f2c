#pragma once
// The resolved look of the application: colour scheme, contrast and motion,
// the named colours and the fonts. The scheme follows the application palette
// (whoever applies the appearance sets it); contrast, motion and accent come
// from the platform preferences. Widgets read it when they paint and repaint
// on `changed`.

#include <QColor>
#include <QFont>
#include <QObject>

#include "services/preferences/AppPreferences.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {

class PlatformPreferences;

class UiTheme : public QObject {
    Q_OBJECT

public:
    explicit UiTheme(PlatformPreferences& platform, QObject* parent = nullptr);

    // The application's theme, on the application's platform preferences.
    static UiTheme& instance();

    PlatformPreferences& platform() const { return platform_; }

    ColorScheme colorScheme() const { return scheme_; }
    bool isDark() const { return scheme_ == ColorScheme::dark; }
    bool increaseContrast() const;
    bool reduceMotion() const;

    AppearancePreference appearance() const { return appearance_; }
    // Applies an appearance to the application: the Fusion style and the light
    // or dark palette (system follows the desktop's preference).
    void setAppearance(AppearancePreference preference);

    QColor color(NamedColor color) const;
    QColor canvas() const { return color(NamedColor::canvas); }
    QColor primary() const { return color(NamedColor::primary); }
    QColor secondary() const { return color(NamedColor::secondaryText); }
    // Primary text at an opacity.
    QColor primary(double opacity) const;
    // The desktop's accent colour, or the palette's highlight.
    QColor accent() const;
    static inline const QColor defaultAccent{0, 114, 228};

    // "System font": DejaVu Sans with Noto Sans CJK JP for Japanese; serif
    // design: DejaVu Serif with Noto Serif CJK JP.
    static QFont font(double pixelSize, bool semibold = false, bool serif = false);
    static QFont font(TextStyle style);

    // The palette every widget starts from in a scheme.
    static QPalette palette(ColorScheme scheme);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resolve();
    void followPalette();

    PlatformPreferences& platform_;
    AppearancePreference appearance_ = AppearancePreference::system;
    ColorScheme scheme_ = ColorScheme::light;
    bool applied_ = false;
};

QColor toQColor(const Rgba& rgba);

}  // namespace ovra
