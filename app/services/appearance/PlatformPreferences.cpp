#include "services/appearance/PlatformPreferences.hpp"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string_view>

namespace ovra {

namespace {

constexpr auto portalService = "org.freedesktop.portal.Desktop";
constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto portalInterface = "org.freedesktop.portal.Settings";

// The portal's `Read` wraps the value in a second variant; unwrap every layer.
QVariant unwrap(QVariant value) {
    for (int i = 0; i < 4; ++i) {
        if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else {
            break;
        }
    }
    return value;
}

std::optional<QColor> accentFrom(const QVariant& value) {
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return std::nullopt;
    const auto arg = value.value<QDBusArgument>();
    double r = -1, g = -1, b = -1;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    const auto in = [](double c) { return std::isfinite(c) && c >= 0 && c <= 1; };
    if (!in(r) || !in(g) || !in(b)) return std::nullopt;
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

std::optional<QVariant> readSetting(QDBusConnection& bus, const QString& ns, const QString& key, int timeoutMs) {
    for (const char* method : {"ReadOne", "Read"}) {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, method);
        call << ns << key;
        const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            return unwrap(reply.arguments().constFirst());
        }
        // Older portals lack ReadOne; anything but an unknown method ends the attempt.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

PlatformPreferences::PlatformPreferences(QObject* parent) : QObject(parent) { recompute(); }

PlatformPreferences::PlatformPreferences(QDBusConnection bus, int timeoutMs, QObject* parent) : QObject(parent) {
    recompute();
    connectToPortal(bus, timeoutMs);
}

PlatformPreferences::PlatformPreferences(const PortalSettings& settings, QDBusConnection bus, QObject* parent)
    : QObject(parent) {
    recompute();
    for (const PortalSetting& setting : settings) applyPortalSetting(setting.ns, setting.key, setting.value);
    followPortal(bus);
}

PlatformPreferences::PlatformPreferences(std::future<PortalSettings> reading, int waitMs, QDBusConnection bus,
                                         QObject* parent)
    : QObject(parent) {
    recompute();
    followPortal(bus);
    if (!reading.valid()) return;
    if (reading.wait_for(std::chrono::milliseconds(std::max(0, waitMs))) == std::future_status::ready) {
        adopt(reading.get());
        return;
    }
    // The portal is slow or silent: go on with the defaults and look for the
    // answer from the event loop until the reading ends (it ends by itself,
    // each call bounded by its time-out).
    reading_ = true;
    auto pending = std::make_shared<std::future<PortalSettings>>(std::move(reading));
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll, pending] {
        if (pending->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        poll->stop();
        poll->deleteLater();
        PortalSettings settings;
        try {
            settings = pending->get();
        } catch (...) {
            // A reading that failed leaves the defaults.
        }
        reading_ = false;
        adopt(settings);
        reportedWhileReading_.clear();
    });
    poll->start();
}

void PlatformPreferences::adopt(const PortalSettings& settings) {
    for (const PortalSetting& setting : settings) {
        const auto key = std::pair(setting.ns, setting.key);
        if (std::find(reportedWhileReading_.begin(), reportedWhileReading_.end(), key) != reportedWhileReading_.end())
            continue;
        applyPortalSetting(setting.ns, setting.key, setting.value);
    }
}

namespace {

// The reading started by readAhead(), taken by the first instance().
std::future<PlatformPreferences::PortalSettings>& pendingReading() {
    static std::future<PlatformPreferences::PortalSettings> reading;
    return reading;
}

}  // namespace

void PlatformPreferences::readAhead() {
    auto& reading = pendingReading();
    if (reading.valid()) return;
    try {
        reading = std::async(std::launch::async, [] { return readPortalSettings(QDBusConnection::sessionBus()); });
    } catch (...) {
        // No thread to spare: instance() reads the portal itself.
    }
}

PlatformPreferences& PlatformPreferences::instance() {
    static auto* preferences = [] {
        auto& reading = pendingReading();
        if (!reading.valid()) return new PlatformPreferences(QDBusConnection::sessionBus());
        return new PlatformPreferences(std::move(reading), firstReadingWaitMs, QDBusConnection::sessionBus());
    }();
    return *preferences;
}

PlatformPreferences::ColorScheme PlatformPreferences::schemeFromPortalValue(const QVariant& value) {
    bool ok = false;
    const uint scheme = unwrap(value).toUInt(&ok);
    return ok && scheme == 1 ? ColorScheme::dark : ColorScheme::light;
}

PlatformPreferences::PortalSettings PlatformPreferences::readPortalSettings(QDBusConnection bus, int timeoutMs) {
    PortalSettings settings;
    if (!bus.isConnected()) return settings;
    const std::pair<const char*, const char*> keys[] = {
        {"org.freedesktop.appearance", "color-scheme"},
        {"org.freedesktop.appearance", "contrast"},
        {"org.freedesktop.appearance", "accent-color"},
        {"org.gnome.desktop.interface", "enable-animations"},
    };
    for (auto [ns, key] : keys) {
        if (const auto value = readSetting(bus, QString::fromLatin1(ns), QString::fromLatin1(key), timeoutMs)) {
            settings.push_back({QString::fromLatin1(ns), QString::fromLatin1(key), *value});
        } else if (std::string_view(key) == "color-scheme") {
            break;  // no portal: skip the other reads
        }
    }
    return settings;
}

void PlatformPreferences::connectToPortal(QDBusConnection bus, int timeoutMs) {
    if (!bus.isConnected()) return;
    for (const PortalSetting& setting : readPortalSettings(bus, timeoutMs))
        applyPortalSetting(setting.ns, setting.key, setting.value);
    followPortal(bus);
}

void PlatformPreferences::followPortal(QDBusConnection bus) {
    if (!bus.isConnected()) return;
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

void PlatformPreferences::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value) {
    if (reading_) reportedWhileReading_.emplace_back(ns, key);
    applyPortalSetting(ns, key, unwrap(value.variant()));
}

void PlatformPreferences::applyPortalSetting(const QString& ns, const QString& key, const QVariant& raw) {
    const QVariant value = unwrap(raw);
    Values next = portal_;
    if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme")) {
        bool ok = false;
        const uint scheme = value.toUInt(&ok);
        next.prefersDark = !ok || scheme == 0 ? std::nullopt : std::optional<bool>(scheme == 1);
    } else if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("contrast")) {
        next.increaseContrast = value.toUInt() == 1;
    } else if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("accent-color")) {
        next.accent = accentFrom(value).value_or(QColor());
    } else if (ns == QLatin1String("org.gnome.desktop.interface") && key == QLatin1String("enable-animations")) {
        next.reduceMotion = value.userType() == QMetaType::Bool && !value.toBool();
    } else {
        return;
    }
    portal_ = next;
    recompute();
}

void PlatformPreferences::setValues(const Values& values) {
    portal_ = values;
    recompute();
}

void PlatformPreferences::recompute() {
    Values next = portal_;
    const QByteArray scheme = qgetenv("OVRA_COLOR_SCHEME");
    if (scheme == "dark") next.prefersDark = true;
    if (scheme == "light") next.prefersDark = false;
    if (qgetenv("OVRA_INCREASE_CONTRAST") == "1") next.increaseContrast = true;
    if (qgetenv("OVRA_REDUCE_MOTION") == "1") next.reduceMotion = true;
    if (next == effective_) return;
    const bool schemeChanged = next.prefersDark.value_or(false) != effective_.prefersDark.value_or(false);
    effective_ = next;
    emit changed();
    if (schemeChanged) emit colorSchemeChanged(colorScheme());
}

}  // namespace ovra
