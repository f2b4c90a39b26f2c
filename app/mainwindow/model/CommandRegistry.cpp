#include "mainwindow/model/CommandRegistry.hpp"

namespace ovra {

namespace {

using A = CommandLauncherAction;
using C = CommandId;

// In declaration order of CommandId.
constexpr std::array<CommandDefinition, 16> table{{
    {C::toggleLauncher, "Ctrl+K", std::nullopt, true},
    {C::focusSearch, "Ctrl+L", std::nullopt, false},
    {C::find, "Ctrl+F", std::nullopt, false},
    {C::tabGallery, "Ctrl+1", A::showGallery, true},
    {C::tabArtHistory, "Ctrl+2", std::nullopt, true},
    {C::tabSaved, "Ctrl+3", A::showSaved, true},
    {C::showTimeline, "", A::showTimeline, true},
    {C::showGraph, "", A::showGraph, true},
    {C::openSettings, "Ctrl+,", A::openSettings, false},
    {C::useSystemAppearance, "", A::useSystemAppearance, false},
    {C::useLightAppearance, "", A::useLightAppearance, false},
    {C::useDarkAppearance, "", A::useDarkAppearance, false},
    {C::showWallpaperPanel, "", A::showWallpaperPanel, true},
    {C::showNextArtwork, "", std::nullopt, false},
    {C::openMainWindow, "", std::nullopt, false},
    {C::quit, "Ctrl+Q", std::nullopt, false},
}};

constexpr bool inDeclarationOrder() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].id) != i) return false;
    }
    return table.size() == EnumTraits<CommandId>::cases.size();
}
static_assert(inDeclarationOrder());

constexpr CommandPlacement appMenu[] = {
    {C::toggleLauncher}, {C::focusSearch}, {C::openSettings, true}, {C::quit, true}};
constexpr CommandPlacement editMenu[] = {{C::find}};
constexpr CommandPlacement viewMenu[] = {
    {C::tabGallery}, {C::tabArtHistory}, {C::tabSaved}, {C::showWallpaperPanel, true}};
constexpr CommandPlacement trayMenu[] = {
    {C::showWallpaperPanel}, {C::showNextArtwork}, {C::openMainWindow, true}, {C::openSettings}, {C::quit, true}};
// The launcher's table order.
constexpr CommandPlacement launcher[] = {{C::tabGallery},         {C::showTimeline},      {C::showGraph},
                                         {C::tabSaved},           {C::openSettings},      {C::useSystemAppearance},
                                         {C::useLightAppearance}, {C::useDarkAppearance}, {C::showWallpaperPanel}};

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

CommandId CommandRegistry::command(CommandLauncherAction action) {
    for (const CommandDefinition& d : table) {
        if (d.launcherAction == action) return d.id;
    }
    // Every launcher action has a command; the registry's test checks it.
    return C::openMainWindow;
}

}  // namespace ovra
