/*
 * Pins the rule that turns facts about the session into a backend kind, and the step that turns a
 * kind into an object. The first test runs a table of desktop names and available services through
 * `selectDesktopBackend`. The second passes kinds directly to `makeDesktopPictureBackend`, so it
 * does not depend on the desktop the tests run on.
 */
#include <gtest/gtest.h>

#include "services/wallpaper/DesktopPictureBackendSelection.hpp"

namespace ovra {
namespace {

TEST(DesktopBackendSelection, FollowsTheSessionsDesktopAndItsServices) {
    using K = DesktopBackendKind;
    struct Case {
        const char* desktop;
        bool flatpak, schema, plasma, xfconf, portal;
        K expected;
    };
    // The flags are flatpak, schema, plasma, xfconf and portal, in that order. A desktop's own
    // backend needs both its name and its service: "KDE" with plasma gives kde, without it the
    // portal if there is one, otherwise none. The row with an empty name has schema, plasma and
    // xfconf and still gives none, so services alone do not select a backend.
    const std::vector<Case> cases{
        {"GNOME", false, true, false, false, true, K::gnome},
        {"ubuntu:GNOME", false, true, false, false, false, K::gnome},
        {"Unity", false, true, false, false, false, K::gnome},
        {"Budgie:GNOME", false, true, false, false, false, K::gnome},
        {"gnome", false, true, false, false, false, K::gnome},
        {"GNOME", false, false, false, false, true, K::portal},  // schema missing
        {"GNOME", false, false, false, false, false, K::none},
        {"KDE", false, true, true, false, true, K::kde},
        {"KDE", false, false, false, false, true, K::portal},  // shell not on the bus
        {"XFCE", false, true, false, true, false, K::xfce},
        {"XFCE", false, false, false, false, false, K::none},
        {"X-Cinnamon", false, true, false, false, true, K::portal},
        {"X-Cinnamon", false, true, false, false, false, K::none},
        {"", false, true, true, true, false, K::none},
        {"GNOME", true, true, false, false, true, K::portal},  // Flatpak: the portal only
        {"KDE", true, true, true, false, false, K::none},
    };
    for (const auto& c : cases) {
        const DesktopEnvironmentFacts facts{c.desktop, c.flatpak, c.schema, c.plasma, c.xfconf, c.portal};
        EXPECT_EQ(selectDesktopBackend(facts), c.expected)
            << c.desktop << " flatpak=" << c.flatpak << " schema=" << c.schema << " plasma=" << c.plasma
            << " xfconf=" << c.xfconf << " portal=" << c.portal;
    }
}

TEST(DesktopBackendSelection, NoBackendIsNoObjectAndEachKindItsOwn) {
    EXPECT_EQ(makeDesktopPictureBackend(DesktopBackendKind::none), nullptr);
    for (auto [kind, name] : {std::pair{DesktopBackendKind::kde, "kde"}, std::pair{DesktopBackendKind::xfce, "xfce"},
                              std::pair{DesktopBackendKind::portal, "portal"}}) {
        auto backend = makeDesktopPictureBackend(kind, QDBusConnection(QString()));
        // This has to stop the test on a null pointer, since the next line dereferences it.
        ASSERT_TRUE(backend);
        EXPECT_EQ(backend->name(), name);
    }
}

}  // namespace
}  // namespace ovra
