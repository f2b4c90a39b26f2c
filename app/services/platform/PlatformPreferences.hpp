#pragma once
// The desktop's colour scheme, contrast, motion and accent preferences, read
// from the XDG desktop portal's settings over D-Bus. Without a portal every
// value is its default (no colour-scheme preference, no extra contrast, motion
// on, no accent). Environment variables override the desktop for tests and
// demos: OVRA_COLOR_SCHEME=light|dark, OVRA_INCREASE_CONTRAST=1,
// OVRA_REDUCE_MOTION=1.

#include <QColor>
#include <QObject>
#include <QDBusVariant>
#include <QVariant>

#include <optional>

namespace ovra {

class PlatformPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY changed)
    Q_PROPERTY(bool increaseContrast READ increaseContrast NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)

public:
    struct Values {
        // Nothing: the desktop states no preference.
        std::optional<bool> prefersDark;
        bool increaseContrast = false;
        bool reduceMotion = false;
        QColor accent;  // invalid: none

        bool operator==(const Values&) const = default;
    };

    explicit PlatformPreferences(QObject* parent = nullptr);

    // The application's instance (created on first use, not yet connected).
    static PlatformPreferences& instance();

    // Reads the portal once (blocking, bounded by the timeout) and subscribes
    // to its change signal. Missing services or keys keep the defaults.
    void connectToPortal(int timeoutMs = 300);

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

private slots:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void recompute();

    Values portal_;
    Values effective_;
};

}  // namespace ovra
