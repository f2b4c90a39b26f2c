/*
 * Checks the rules that decide which desktops get the last applied wallpaper painted again and
 * which pictures count as the user's own choice. A record holds our folder, the claim on every
 * desktop, the chosen pictures and whether the settings are in front. `recordingVisibleDesktops`
 * returns a record with the choices added, and `desktopsToRepaint` then reads those choices, so
 * the last test runs the two in that order.
 */
#include <gtest/gtest.h>

#include "services/wallpaper/DesktopPictureOwnership.hpp"

namespace ovra {
namespace {

using Desktops = std::vector<std::pair<int, std::optional<std::string>>>;

const std::string folder = "/home/u/.local/share/Ovra/AppliedWallpaper";
const std::string last = folder + "/wallpaper-B.jpg";
const std::string older = folder + "/wallpaper-A.jpg";
const std::string own = "/home/u/Pictures/beach.png";

// Builds a record with the folder above; the defaults stand for no chosen picture and settings
// that are not in front.
DesktopPictureOwnership ownership(bool claims, std::set<std::optional<std::string>> chosen = {},
                                  bool frontmost = false) {
    return {folder, claims, std::move(chosen), frontmost};
}

TEST(DesktopPictureOwnership, RepaintsByWhatEachDesktopShows) {
    struct Case {
        const char* name;
        DesktopPictureOwnership record;
        std::optional<std::string> shown;
        bool repainted;
    };
    // Files directly in our folder are ours and are repainted unless they are the last one, claim
    // or not. Anything else is repainted only with the claim and only if it was not chosen. The
    // "-x" row shares the folder's text as a prefix, so a plain prefix test would wrongly take it
    // for ours.
    const std::vector<Case> cases{
        {"already shows the last file", ownership(true), last, false},
        {"the last file written with a dot component", ownership(true), folder + "/./wallpaper-B.jpg", false},
        {"an older file of ours, even without the claim", ownership(false), older, true},
        {"an older file of ours, with the claim", ownership(true), older, true},
        {"a foreign picture without the claim", ownership(false), own, false},
        {"a foreign picture with the claim", ownership(true), own, true},
        {"a chosen foreign picture with the claim", ownership(true, {own}), own, false},
        {"no picture with the claim", ownership(true), std::nullopt, true},
        {"no picture without the claim", ownership(false), std::nullopt, false},
        {"no picture recorded as chosen", ownership(true, {std::nullopt}), std::nullopt, false},
        {"a file in a subfolder of ours is foreign", ownership(false), folder + "/old/x.jpg", false},
        {"a file beside our folder is foreign", ownership(false), folder + "-x/wallpaper-A.jpg", false},
    };
    for (const auto& c : cases) {
        const auto repaint = c.record.desktopsToRepaint(Desktops{{7, c.shown}}, last);
        EXPECT_EQ(repaint.size() == 1, c.repainted) << c.name;
    }
}

TEST(DesktopPictureOwnership, KeepsInputOrderAndHandlesAnEmptyList) {
    const auto record = ownership(true, {own});
    EXPECT_TRUE(record.desktopsToRepaint(Desktops{}, last).empty());
    // Desktop 3 shows an older file of ours, 2 shows nothing and 4 an unchosen picture, so these
    // three are repainted. Desktop 1 already shows the last file and 9 a chosen picture. The
    // result keeps the order 3, 2, 4 and is not sorted by id.
    const Desktops desktops{{3, older}, {1, last}, {2, std::nullopt}, {9, own}, {4, "/tmp/other.jpg"}};
    EXPECT_EQ(record.desktopsToRepaint(desktops, last), (std::vector<int>{3, 2, 4}));
}

TEST(DesktopPictureOwnership, RecordsOnlyWhileTheSettingsAreInFront) {
    const std::vector<std::optional<std::string>> seen{own, older, std::nullopt, "/a/../b/pic.jpg"};
    const auto behind = ownership(true);
    // With the settings not in front the record comes back unchanged, although the list holds
    // foreign pictures.
    EXPECT_EQ(behind.recordingVisibleDesktops(seen), behind);

    const auto recorded = ownership(true, {}, true).recordingVisibleDesktops(seen);
    // Our own files are not recorded; absent pictures and foreign ones are,
    // by their standardized path.
    EXPECT_EQ(recorded.chosenPictures,
              (std::set<std::optional<std::string>>{own, std::nullopt, std::string("/b/pic.jpg")}));
    EXPECT_TRUE(recorded.claimsEveryDesktop);
    EXPECT_TRUE(recorded.isWallpaperSettingsFrontmost);
    EXPECT_EQ(recorded.appliedWallpaperDirectoryPath, folder);
}

TEST(DesktopPictureOwnership, AChosenPictureIsSparedWhileEveryDesktopIsClaimed) {
    // The user picks a picture of their own while the settings are in front,
    // then leaves: that desktop stays theirs, the others are repainted.
    auto record = ownership(true, {}, true).recordingVisibleDesktops({own});
    // Only the flag changes here; the recorded choice stays, which is what spares desktop 1 below.
    record.isWallpaperSettingsFrontmost = false;
    const Desktops desktops{{1, own}, {2, older}, {3, "/usr/share/backgrounds/default.png"}};
    EXPECT_EQ(record.desktopsToRepaint(desktops, last), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace ovra
