#include "services/appearance/PlatformPreferences.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace ovra {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

QVariant unwrapped(QVariant value)
{
    // ReadOne answers v; the older Read answers a variant inside a variant.
    for (int depth = 0; depth < 4; ++depth) {
        if (value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument argument = value.value<QDBusArgument>();
            if (argument.currentType() != QDBusArgument::VariantType) break;
            value = argument.asVariant();
        } else {
            break;
        }
    }
    return value;
}

}  // namespace

PlatformPreferences::ColorScheme PlatformPreferences::schemeFromPortalValue(const QVariant& value)
{
    const QVariant inner = unwrapped(value);
    bool ok = false;
    const uint scheme = inner.toUInt(&ok);
    return ok && scheme == 1 ? ColorScheme::dark : ColorScheme::light;
}

PlatformPreferences::PlatformPreferences(QDBusConnection bus, int timeoutMs, QObject* parent)
    : QObject(parent), bus_(std::move(bus))
{
    if (!bus_.isConnected()) return;

    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("ReadOne"));
    call << appearanceNamespace << colorSchemeKey;
    QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) {
        QDBusMessage read =
            QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
        read << appearanceNamespace << colorSchemeKey;
        reply = bus_.call(read, QDBus::Block, timeoutMs);
    }
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        scheme_ = schemeFromPortalValue(reply.arguments().constFirst());
}

void PlatformPreferences::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    if (nameSpace != appearanceNamespace || key != colorSchemeKey) return;
    const ColorScheme scheme = schemeFromPortalValue(QVariant::fromValue(value));
    if (scheme == scheme_) return;
    scheme_ = scheme;
    emit colorSchemeChanged(scheme_);
}

}  // namespace ovra
