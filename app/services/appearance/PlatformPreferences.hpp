#pragma once
// The desktop's colour scheme, contrast, motion and accent preferences, read
// from the XDG desktop portal's settings over D-Bus. Without a portal every
// value is its default (no colour-scheme preference, no extra contrast, motion
// on, no accent). Environment variables override the desktop for tests and
// demos: OVRA_COLOR_SCHEME=light|dark, OVRA_INCREASE_CONTRAST=1,
// OVRA_REDUCE_MOTION=1.

#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QDBusVariant>
#include <QVariant>

#include <future>
#include <optional>
#include <vector>

namespace ovra {

class PlatformPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY changed)
    Q_PROPERTY(bool increaseContrast READ increaseContrast NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)

public:
    enum class ColorScheme { light, dark };
    static constexpr int defaultTimeoutMs = 300;
    // How long the first instance() waits for a reading still under way: a
    // portal that answers does so within a few milliseconds, and one that
    // never answers must not hold back the first paint.
    static constexpr int firstReadingWaitMs = 25;

    struct Values {
        // Nothing: the desktop states no preference.
        std::optional<bool> prefersDark;
        bool increaseContrast = false;
        bool reduceMotion = false;
        QColor accent;  // invalid: none

        bool operator==(const Values&) const = default;
    };

    // Without a bus: defaults (and environment overrides) until values are set.
    explicit PlatformPreferences(QObject* parent = nullptr);
    // Reads the portal on `bus` once (each read blocking for at most
    // `timeoutMs`) and then follows its change signal. Missing services or
    // keys keep the defaults.
    explicit PlatformPreferences(QDBusConnection bus, int timeoutMs = defaultTimeoutMs, QObject* parent = nullptr);

    // The portal's settings as read once: namespace, key and value each.
    struct PortalSetting {
        QString ns;
        QString key;
        QVariant value;
    };
    using PortalSettings = std::vector<PortalSetting>;
    // Reads the portal on `bus`, on any thread (nothing without a bus or a
    // portal).
    static PortalSettings readPortalSettings(QDBusConnection bus, int timeoutMs = defaultTimeoutMs);
    // Takes settings read elsewhere and then follows the change signal on `bus`.
    PlatformPreferences(const PortalSettings& settings, QDBusConnection bus, QObject* parent = nullptr);
    // Takes settings still being read elsewhere: at once if the reading ends
    // within `waitMs`, otherwise when it ends (the values then change as the
    // portal's change signal would change them; a key the signal reported in
    // the meantime keeps the signal's newer value). Follows the change signal
    // on `bus`.
    PlatformPreferences(std::future<PortalSettings> reading, int waitMs, QDBusConnection bus,
                        QObject* parent = nullptr);

    // Reads the portal on the session bus once and follows its change signal.
    void connectToPortal(int timeoutMs = defaultTimeoutMs) {
        connectToPortal(QDBusConnection::sessionBus(), timeoutMs);
    }

    // Starts connecting to the session bus and reading the portal on a
    // worker thread, so that the GUI thread goes on meanwhile; instance()
    // then takes what was read (waiting at most `firstReadingWaitMs`; a later
    // answer is applied when it comes). Call it on the GUI thread, before the
    // first instance().
    static void readAhead();

    // The application's instance, on the session bus (made on first use).
    static PlatformPreferences& instance();

    // The portal's colour-scheme value to a scheme (1 is dark; anything else,
    // or no value, light); unwraps variants nested in variants.
    static ColorScheme schemeFromPortalValue(const QVariant& value);
    ColorScheme colorScheme() const { return prefersDark() ? ColorScheme::dark : ColorScheme::light; }

    // Replaces every value (tests); environment overrides still apply on top.
    void setValues(const Values& values);

    const Values& values() const { return effective_; }
    bool prefersDark() const { return effective_.prefersDark.value_or(false); }
    bool increaseContrast() const { return effective_.increaseContrast; }
    bool reduceMotion() const { return effective_.reduceMotion; }
    QColor accent() const { return effective_.accent; }

    // Applies one portal setting as the portal reports it (namespace, key,
    // value). Unknown settings are ignored.
    void applyPortalSetting(const QString& ns, const QString& key, const QVariant& value);

signals:
    void changed();
    void colorSchemeChanged(ovra::PlatformPreferences::ColorScheme scheme);

private slots:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void connectToPortal(QDBusConnection bus, int timeoutMs);
    void followPortal(QDBusConnection bus);
    void adopt(const PortalSettings& settings);
    void recompute();

    Values portal_;
    Values effective_;
    // Keys the change signal reported while a reading was still under way.
    std::vector<std::pair<QString, QString>> reportedWhileReading_;
    bool reading_ = false;
};

}  // namespace ovra
