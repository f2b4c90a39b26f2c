#include "services/identity/ApplicationIdentity.hpp"

namespace ovra {

QString ApplicationIdentity::id() { return QStringLiteral(OVRA_APPLICATION_ID); }

QString ApplicationIdentity::desktopEntryName() { return id() + QStringLiteral(".desktop"); }

QString ApplicationIdentity::iconName() { return id(); }

QString ApplicationIdentity::symbolicIconName() { return id() + QStringLiteral("-symbolic"); }

QString ApplicationIdentity::objectPath() {
    return QLatin1Char('/') +
           id().replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString ApplicationIdentity::version() { return QStringLiteral(OVRA_APPLICATION_VERSION); }

QString ApplicationIdentity::buildNumber() { return QStringLiteral(OVRA_BUILD_NUMBER); }

QString ApplicationIdentity::legacyDesktopEntryName() { return QStringLiteral("ovra.desktop"); }

}  // namespace ovra
