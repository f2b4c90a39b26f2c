#include "mainwindow/model/MainWindowNavigator.hpp"

namespace ovra {

MainWindowNavigator::MainWindowNavigator(MainWindowNavigatorEnvironment& environment) : environment_(environment) {}

MotionSpec MainWindowNavigator::motion(MotionSpec animated) const {
    return environment_.reduceMotion() ? MotionSpec::immediate() : animated;
}

bool MainWindowNavigator::isTabContentCovered() const { return environment_.isDetailPresented() || launcherPresented_; }

std::vector<MainWindowTab> MainWindowNavigator::mountedTabs() const {
    std::vector<MainWindowTab> out;
    for (MainWindowTab tab :
         {MainWindowTab::gallery, MainWindowTab::timeline, MainWindowTab::graph, MainWindowTab::likes}) {
        if (residentTabs_.contains(tab) || tab == selectedTab_) out.push_back(tab);
    }
    return out;
}

MainWindowTab MainWindowNavigator::resolve(MainWindowTabBarItem item) const {
    switch (item) {
    case MainWindowTabBarItem::gallery: return MainWindowTab::gallery;
    case MainWindowTabBarItem::likes: return MainWindowTab::likes;
    case MainWindowTabBarItem::artHistory: return tabForArtHistoryView(lastArtHistoryView_);
    }
    return MainWindowTab::gallery;
}

void MainWindowNavigator::selectFromTabBar(MainWindowTabBarItem item) {
    const MainWindowTab tab = resolve(item);
    apply({tab, environment_.isDetailPresented(),
           tab == MainWindowTab::gallery && selectedTab_ == MainWindowTab::gallery},
          true);
}

void MainWindowNavigator::selectFromMenu(MainWindowTabBarItem item) {
    apply({resolve(item), environment_.isDetailPresented(), false}, false);
}

void MainWindowNavigator::apply(const MainWindowTabSelection& selection, bool animated) {
    dismissCommandLauncher();
    if (selection.dismissesDetail) environment_.dismissDetail();
    setSelectedTab(selection.tab, animated ? motion(MotionSpec::easeOut(0.14)) : MotionSpec::immediate());
    if (selection.resetsGallery) {
        ++galleryResetRequest_;
        if (listener_) listener_->galleryResetRequested(galleryResetRequest_);
    }
}

void MainWindowNavigator::setSelectedTab(MainWindowTab tab, MotionSpec animation) {
    if (tab == selectedTab_) return;
    const MainWindowTab old = selectedTab_;
    selectedTab_ = tab;
    residentTabs_.insert(old);
    residentTabs_.insert(tab);
    if (const auto view = artHistoryView(tab)) lastArtHistoryView_ = *view;
    if (const auto pending = environment_.pendingArtHistoryView(); pending && tabForArtHistoryView(*pending) != tab) {
        environment_.clearPendingArtHistoryViewRequest();
    }
    if (listener_) listener_->selectedTabChanged(old, tab, animation);
}

void MainWindowNavigator::presentCommandLauncher() {
    if (launcherPresented_) return;
    launcherPresented_ = true;
    if (listener_) listener_->launcherPresentedChanged(true, motion(MotionSpec::easeOut(0.16)));
}

void MainWindowNavigator::dismissCommandLauncher() {
    if (!launcherPresented_) return;
    launcherPresented_ = false;
    if (listener_) listener_->launcherPresentedChanged(false, motion(MotionSpec::easeIn(0.12)));
}

void MainWindowNavigator::toggleCommandLauncher() {
    if (launcherPresented_) {
        dismissCommandLauncher();
    } else {
        presentCommandLauncher();
    }
}

EnumSet<CommandId> MainWindowNavigator::currentCommands() const {
    return {CommandRegistry::showTab(selectedTab_),
            CommandRegistry::useAppearance(environment_.appearancePreference())};
}

void MainWindowNavigator::showTab(MainWindowTab tab) { apply(routedSelection(tab), false); }

void MainWindowNavigator::registerCommands(CommandHandlers& handlers) {
    using C = CommandId;
    handlers.add(C::toggleLauncher, [this] { toggleCommandLauncher(); });
    handlers.add(C::focusSearch, [this] { focusGallerySearch(); });
    handlers.add(C::find, [this] { focusGallerySearch(); });
    handlers.add(C::tabGallery, [this] { selectFromMenu(MainWindowTabBarItem::gallery); });
    handlers.add(C::tabArtHistory, [this] { selectFromMenu(MainWindowTabBarItem::artHistory); });
    handlers.add(C::tabSaved, [this] { selectFromMenu(MainWindowTabBarItem::likes); });
    handlers.add(C::showTimeline, [this] { showTab(MainWindowTab::timeline); });
    handlers.add(C::showGraph, [this] { showTab(MainWindowTab::graph); });
    handlers.add(C::openSettings, [this] { environment_.openSettings(); });
    handlers.add(C::showAbout, [this] { environment_.openAbout(); });
    handlers.add(C::useSystemAppearance,
                 [this] { environment_.updateAppearancePreference(AppearancePreference::system); });
    handlers.add(C::useLightAppearance,
                 [this] { environment_.updateAppearancePreference(AppearancePreference::light); });
    handlers.add(C::useDarkAppearance, [this] { environment_.updateAppearancePreference(AppearancePreference::dark); });
    handlers.add(C::showWallpaperPanel, [this] { environment_.openWallpaperPanel(); });
    handlers.add(C::quit, [this] { environment_.quitApplication(); });
}

void MainWindowNavigator::focusGallerySearch() {
    dismissCommandLauncher();
    apply(routedSelection(MainWindowTab::gallery), false);
    searchFocusRequested_ = true;
    if (listener_) listener_->gallerySearchFocusRequested();
}

void MainWindowNavigator::setMonocularPresented(bool presented) {
    if (presented == monocularPresented_) return;
    monocularPresented_ = presented;
    if (listener_) listener_->monocularPresentedChanged(presented);
}

MainWindowTabSelection MainWindowNavigator::routedSelection(MainWindowTab tab) const {
    return {tab, environment_.isDetailPresented(), false};
}

void MainWindowNavigator::pendingBrowseRequestChanged(bool isSet) {
    if (isSet) apply(routedSelection(MainWindowTab::gallery), false);
}

void MainWindowNavigator::pendingTimelineArtistChanged(bool isSet) {
    if (isSet) apply(routedSelection(MainWindowTab::timeline), false);
}

void MainWindowNavigator::pendingGraphArtistChanged(bool isSet) {
    if (isSet) apply(routedSelection(MainWindowTab::graph), false);
}

void MainWindowNavigator::pendingArtHistoryViewRequestChanged(std::optional<ArtHistoryViewKind> view) {
    if (view) apply(routedSelection(tabForArtHistoryView(*view)), false);
}

void MainWindowNavigator::detailSelectionChanged(bool hasSelection) {
    if (!hasSelection) setMonocularPresented(false);
}

}  // namespace ovra
