#pragma once
// The desktop's light or dark preference, read from the desktop portal's
// settings on the session bus ("org.freedesktop.appearance" "color-scheme":
// 1 is dark; 0, 2 and anything else are light). Without a portal the
// desktop counts as light.

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

namespace ovra {

class PlatformPreferences : public QObject {
    Q_OBJECT
public:
    enum class ColorScheme { light, dark };

    static constexpr int defaultTimeoutMs = 300;

    // Reads the scheme once (blocking for at most `timeoutMs`) and then
    // follows the portal's change signal.
    explicit PlatformPreferences(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 int timeoutMs = defaultTimeoutMs, QObject* parent = nullptr);

    ColorScheme colorScheme() const { return scheme_; }

    // The portal's value to a scheme; unwraps variants nested in variants.
    static ColorScheme schemeFromPortalValue(const QVariant& value);

signals:
    void colorSchemeChanged(ovra::PlatformPreferences::ColorScheme scheme);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection bus_;
    ColorScheme scheme_ = ColorScheme::light;
};

}  // namespace ovra
