#pragma once
// The main window's navigation state: which tab is shown, which tabs stay
// mounted, the launcher, the close-look flag and the routing of cross-screen
// requests. Plain C++; the window renders it and forwards events to it.

#include <optional>
#include <string>
#include <vector>

#include "catalog/EnumSet.hpp"
#include "ui/model/CommandHandlers.hpp"
#include "mainwindow/model/TabTitles.hpp"
#include "ui/model/Motion.hpp"
#include "catalog/ScreenProfile.hpp"

namespace ovra {

struct MainWindowTabSelection {
    MainWindowTab tab = MainWindowTab::gallery;
    bool dismissesDetail = false;
    bool resetsGallery = false;

    bool operator==(const MainWindowTabSelection&) const = default;
};

// What the navigator reads from and asks of the application around it.
class MainWindowNavigatorEnvironment {
public:
    virtual ~MainWindowNavigatorEnvironment() = default;
    virtual bool isDetailPresented() const = 0;
    virtual void dismissDetail() = 0;
    virtual std::optional<ArtHistoryViewKind> pendingArtHistoryView() const = 0;
    virtual void clearPendingArtHistoryViewRequest() = 0;
    virtual AppearancePreference appearancePreference() const = 0;
    virtual void updateAppearancePreference(AppearancePreference preference) = 0;
    virtual void openSettings() = 0;
    virtual bool reduceMotion() const = 0;
    // Opens the wallpaper panel from the window (where no tray shows it).
    virtual void openWallpaperPanel() {}
    // Ends the application (the Quit command).
    virtual void quitApplication() {}
    // Shows the About window.
    virtual void openAbout() {}
};

// Told about every change, with the animation the change asks for.
class MainWindowNavigatorListener {
public:
    virtual ~MainWindowNavigatorListener() = default;
    virtual void selectedTabChanged(MainWindowTab /*from*/, MainWindowTab /*to*/, MotionSpec /*animation*/) {}
    virtual void launcherPresentedChanged(bool /*presented*/, MotionSpec /*animation*/) {}
    virtual void galleryResetRequested(int /*counter*/) {}
    virtual void gallerySearchFocusRequested() {}
    virtual void monocularPresentedChanged(bool /*presented*/) {}
};

class MainWindowNavigator {
public:
    explicit MainWindowNavigator(MainWindowNavigatorEnvironment& environment);

    void setListener(MainWindowNavigatorListener* listener) { listener_ = listener; }

    // State.
    MainWindowTab selectedTab() const { return selectedTab_; }
    MainWindowTabBarItem selectedItem() const { return tabBarItem(selectedTab_); }
    const EnumSet<MainWindowTab>& residentTabs() const { return residentTabs_; }
    ArtHistoryViewKind lastArtHistoryView() const { return lastArtHistoryView_; }
    bool isCommandLauncherPresented() const { return launcherPresented_; }
    bool isGallerySearchFocusRequested() const { return searchFocusRequested_; }
    bool isMonocularPresented() const { return monocularPresented_; }
    const std::string& galleryQuery() const { return galleryQuery_; }
    int galleryResetRequest() const { return galleryResetRequest_; }
    const ScreenProfile& screenProfile() const { return screenProfile_; }

    // While the detail or the launcher lies over the tabs.
    bool isTabContentCovered() const;

    // The tab stack: mounted tabs back to front, and each tab's flags.
    std::vector<MainWindowTab> mountedTabs() const;
    bool isActive(MainWindowTab tab) const { return tab == selectedTab_; }
    bool isAccessible(MainWindowTab tab) const { return isActive(tab) && !isTabContentCovered(); }
    bool shortcutsSuspended(MainWindowTab tab) const { return !isActive(tab) || isTabContentCovered(); }

    // The tab an item opens: Art History remembers the last art-history screen.
    MainWindowTab resolve(MainWindowTabBarItem item) const;

    // Tab bar click (animated, may reset the gallery) and menu command (neither).
    void selectFromTabBar(MainWindowTabBarItem item);
    void selectFromMenu(MainWindowTabBarItem item);
    bool isTabCommandAvailable() const { return !monocularPresented_; }

    void apply(const MainWindowTabSelection& selection, bool animated);
    // The gallery's own binding to the selected tab.
    void setSelectedTab(MainWindowTab tab, MotionSpec animation = MotionSpec::immediate());

    void presentCommandLauncher();
    void dismissCommandLauncher();
    void toggleCommandLauncher();

    // The commands the launcher marks as current: the shown tab's and the
    // appearance in use.
    EnumSet<CommandId> currentCommands() const;
    // Shows a tab as a request from elsewhere does (never animated, never
    // resetting the gallery).
    void showTab(MainWindowTab tab);
    // The window's commands are the navigator's: it registers what each does.
    void registerCommands(CommandHandlers& handlers);

    void focusGallerySearch();
    // The search field took the focus request.
    void clearGallerySearchFocusRequest() { searchFocusRequested_ = false; }

    void setGalleryQuery(std::string query) { galleryQuery_ = std::move(query); }
    void setMonocularPresented(bool presented);
    void setScreenProfile(const ScreenProfile& profile) { screenProfile_ = profile; }

    // Routing: called when the watched values change (never for the values
    // present when the window opens).
    void pendingBrowseRequestChanged(bool isSet);
    void pendingTimelineArtistChanged(bool isSet);
    void pendingGraphArtistChanged(bool isSet);
    void pendingArtHistoryViewRequestChanged(std::optional<ArtHistoryViewKind> view);
    // The detail's selected artwork changed; `hasSelection` is the new state.
    void detailSelectionChanged(bool hasSelection);

private:
    MainWindowTabSelection routedSelection(MainWindowTab tab) const;
    MotionSpec motion(MotionSpec animated) const;

    MainWindowNavigatorEnvironment& environment_;
    MainWindowNavigatorListener* listener_ = nullptr;

    MainWindowTab selectedTab_ = MainWindowTab::gallery;
    EnumSet<MainWindowTab> residentTabs_;
    ArtHistoryViewKind lastArtHistoryView_ = ArtHistoryViewKind::timeline;
    bool launcherPresented_ = false;
    bool searchFocusRequested_ = false;
    bool monocularPresented_ = false;
    ScreenProfile screenProfile_ = ScreenProfile::defaultProfile();
    std::string galleryQuery_;
    int galleryResetRequest_ = 0;
};

}  // namespace ovra
