#include "services/wallpaper/DesktopPictureBackendSelection.hpp"

#include <QDBusConnectionInterface>
#include <QFileInfo>

#include "services/wallpaper/GnomeDesktopPictureBackend.hpp"
#include "services/wallpaper/KdeDesktopPictureBackend.hpp"
#include "services/wallpaper/PortalDesktopPictureBackend.hpp"
#include "services/wallpaper/XfceDesktopPictureBackend.hpp"

namespace ovra {

namespace {

bool hasToken(const QString& currentDesktop, std::initializer_list<const char*> names) {
    for (const auto& token : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const char* name : names) {
            if (token.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

bool isGnomeLikeDesktop(const QString& currentDesktop) {
    return hasToken(currentDesktop, {"GNOME", "ubuntu", "Unity", "Budgie"});
}

}  // namespace

DesktopEnvironmentFacts DesktopEnvironmentFacts::live(const QDBusConnection& bus) {
    DesktopEnvironmentFacts facts;
    facts.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    facts.insideFlatpak = QFileInfo::exists(QStringLiteral("/.flatpak-info"));
    // Reading the schemas starts GIO's settings machinery: only where it can matter.
    facts.gnomeSchemaInstalled =
        isGnomeLikeDesktop(facts.currentDesktop) && GnomeDesktopPictureBackend::schemaInstalled();
    if (QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr) {
        facts.plasmaShellOnBus = names->isServiceRegistered(QStringLiteral("org.kde.plasmashell"));
        const QString xfconf = QStringLiteral("org.xfce.Xfconf");
        facts.xfconfActivatable =
            names->isServiceRegistered(xfconf) || names->activatableServiceNames().value().contains(xfconf);
    }
    // The portal is not asked here: a silent portal would hold up the
    // start. Where it is the only candidate, it checks on its first use.
    return facts;
}

DesktopBackendKind selectDesktopBackend(const DesktopEnvironmentFacts& facts) {
    if (facts.insideFlatpak) return facts.portalHasWallpaper ? DesktopBackendKind::portal : DesktopBackendKind::none;
    const QString& desktop = facts.currentDesktop;
    if (isGnomeLikeDesktop(desktop) && facts.gnomeSchemaInstalled) {
        return DesktopBackendKind::gnome;
    }
    if (hasToken(desktop, {"KDE"}) && facts.plasmaShellOnBus) return DesktopBackendKind::kde;
    if (hasToken(desktop, {"XFCE"}) && facts.xfconfActivatable) return DesktopBackendKind::xfce;
    if (facts.portalHasWallpaper) return DesktopBackendKind::portal;
    return DesktopBackendKind::none;
}

std::unique_ptr<DesktopPictureBackend> makeSessionDesktopPictureBackend(const QDBusConnection& bus) {
    DesktopEnvironmentFacts facts = DesktopEnvironmentFacts::live(bus);
    facts.portalHasWallpaper = bus.isConnected();
    const DesktopBackendKind kind = selectDesktopBackend(facts);
    auto backend = makeDesktopPictureBackend(kind, bus);
    if (kind == DesktopBackendKind::portal) {
        static_cast<PortalDesktopPictureBackend*>(backend.get())->checkInterfaceBeforeUse();
    }
    return backend;
}

std::unique_ptr<DesktopPictureBackend> makeDesktopPictureBackend(DesktopBackendKind kind, const QDBusConnection& bus) {
    switch (kind) {
    case DesktopBackendKind::gnome: return std::make_unique<GnomeDesktopPictureBackend>();
    case DesktopBackendKind::kde: return std::make_unique<KdeDesktopPictureBackend>(bus);
    case DesktopBackendKind::xfce: return std::make_unique<XfceDesktopPictureBackend>(bus);
    case DesktopBackendKind::portal: return std::make_unique<PortalDesktopPictureBackend>(bus);
    case DesktopBackendKind::none: return nullptr;
    }
    return nullptr;
}

}  // namespace ovra
