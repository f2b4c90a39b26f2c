#include "ui/model/CommandRegistry.hpp"

namespace ovra {

namespace {

using C = CommandId;
using T = AppText;

constexpr CommandLauncherEntry navigate(AppText title, AppText keywords) {
    return {title, T::launcherNavigate, keywords, std::nullopt};
}
constexpr CommandLauncherEntry appearance(AppText keywords) {
    return {std::nullopt, T::appearance, keywords, std::nullopt};
}
constexpr CommandLauncherEntry window(AppText keywords) {
    return {std::nullopt, T::launcherWindow, keywords, std::nullopt};
}

// In declaration order of CommandId.
constexpr auto table = std::to_array<CommandDefinition>({
    {C::toggleLauncher, T::launcherOpenMenu, T::launcherCloseMenu, "text.magnifyingglass", "Ctrl+K", true,
     std::nullopt},
    {C::focusSearch, T::commandFocusSearch, std::nullopt, "magnifyingglass", "Ctrl+L", false, std::nullopt},
    {C::find, T::commandFind, std::nullopt, "magnifyingglass", "Ctrl+F", false, std::nullopt},
    {C::tabGallery, T::tabGallery, std::nullopt, "photo.on.rectangle.angled", "Ctrl+1", true,
     navigate(T::launcherShowGallery, T::keywordsGallery)},
    {C::tabArtHistory, T::tabArtHistory, std::nullopt, "calendar.day.timeline.left", "Ctrl+2", true, std::nullopt},
    {C::tabSaved, T::tabSavedMenu, std::nullopt, "heart", "Ctrl+3", true,
     navigate(T::launcherShowSaved, T::keywordsSaved)},
    {C::showTimeline, T::launcherShowTimeline, std::nullopt, "calendar.day.timeline.left", "", true,
     navigate(T::launcherShowTimeline, T::keywordsTimeline)},
    {C::showGraph, T::launcherShowGraph, std::nullopt, "point.3.connected.trianglepath.dotted", "", true,
     navigate(T::launcherShowGraph, T::keywordsGraph)},
    {C::openSettings, T::menuSettings, std::nullopt, "gearshape", "Ctrl+,", false,
     CommandLauncherEntry{T::launcherOpenSettings, T::launcherApplication, T::keywordsSettings, std::nullopt}},
    {C::showAbout, T::aboutOvra, std::nullopt, "info.circle", "", false, std::nullopt},
    {C::useSystemAppearance, T::commandUseSystemAppearance, std::nullopt, "circle.lefthalf.filled", "", false,
     appearance(T::keywordsSystemAppearance)},
    {C::useLightAppearance, T::commandUseLightAppearance, std::nullopt, "sun.max", "", false,
     appearance(T::keywordsLightAppearance)},
    {C::useDarkAppearance, T::commandUseDarkAppearance, std::nullopt, "moon", "", false,
     appearance(T::keywordsDarkAppearance)},
    {C::showWallpaperPanel, T::commandShowWallpaperPanel, std::nullopt, "photo", "", true,
     CommandLauncherEntry{std::nullopt, T::wallpaper, T::keywordsWallpaperPanel, T::launcherWallpaperPanelWord}},
    {C::showNextArtwork, T::commandNextArtwork, std::nullopt, "forward.end", "", false, std::nullopt},
    {C::openMainWindow, T::commandOpenOvra, std::nullopt, "rectangle.on.rectangle", "", false, std::nullopt},
    {C::closeWindow, T::commandCloseWindow, std::nullopt, "xmark", "Ctrl+W", false, window(T::keywordsCloseWindow)},
    {C::toggleFullScreen, T::commandEnterFullScreen, T::commandExitFullScreen, "arrow.up.left.and.arrow.down.right",
     "F11", false,
     CommandLauncherEntry{T::commandToggleFullScreen, T::launcherWindow, T::keywordsFullScreen, std::nullopt}},
    {C::quit, T::commandQuit, std::nullopt, "power", "Ctrl+Q", false, std::nullopt},
});

constexpr bool inDeclarationOrder() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].id) != i) return false;
    }
    return table.size() == EnumTraits<CommandId>::cases.size();
}
static_assert(inDeclarationOrder());

constexpr CommandPlacement appMenu[] = {{C::toggleLauncher}, {C::focusSearch},       {C::openSettings, true},
                                        {C::showAbout},      {C::closeWindow, true}, {C::quit}};
constexpr CommandPlacement editMenu[] = {{C::find}};
constexpr CommandPlacement viewMenu[] = {
    {C::tabGallery}, {C::tabArtHistory}, {C::tabSaved}, {C::showWallpaperPanel, true}, {C::toggleFullScreen, true}};
constexpr CommandPlacement trayMenu[] = {
    {C::showWallpaperPanel}, {C::showNextArtwork}, {C::openMainWindow, true}, {C::openSettings}, {C::quit, true}};
// The launcher's table order.
constexpr CommandPlacement launcher[] = {{C::tabGallery},         {C::showTimeline},      {C::showGraph},
                                         {C::tabSaved},           {C::openSettings},      {C::useSystemAppearance},
                                         {C::useLightAppearance}, {C::useDarkAppearance}, {C::toggleFullScreen},
                                         {C::closeWindow},        {C::showWallpaperPanel}};

constexpr bool launcherListsItsEntries() {
    for (const CommandPlacement& entry : launcher) {
        if (!table[static_cast<std::size_t>(entry.id)].launcher) return false;
    }
    return true;
}
static_assert(launcherListsItsEntries());

}  // namespace

std::span<const CommandDefinition> CommandRegistry::definitions() { return table; }

const CommandDefinition& CommandRegistry::definition(CommandId id) { return table[static_cast<std::size_t>(id)]; }

std::span<const CommandPlacement> CommandRegistry::placements(CommandPlace place) {
    switch (place) {
    case CommandPlace::appMenu: return appMenu;
    case CommandPlace::editMenu: return editMenu;
    case CommandPlace::viewMenu: return viewMenu;
    case CommandPlace::trayMenu: return trayMenu;
    case CommandPlace::launcher: return launcher;
    }
    return {};
}

std::string_view CommandRegistry::title(CommandId id, AppLanguage language, bool active) {
    const CommandDefinition& command = definition(id);
    return localized(active && command.activeTitle ? *command.activeTitle : command.title, language);
}

CommandId CommandRegistry::showTab(MainWindowTab tab) {
    switch (tab) {
    case MainWindowTab::gallery: return C::tabGallery;
    case MainWindowTab::likes: return C::tabSaved;
    case MainWindowTab::timeline: return C::showTimeline;
    case MainWindowTab::graph: return C::showGraph;
    }
    return C::tabGallery;
}

CommandId CommandRegistry::useAppearance(AppearancePreference preference) {
    switch (preference) {
    case AppearancePreference::system: return C::useSystemAppearance;
    case AppearancePreference::light: return C::useLightAppearance;
    case AppearancePreference::dark: return C::useDarkAppearance;
    }
    return C::useSystemAppearance;
}

}  // namespace ovra
