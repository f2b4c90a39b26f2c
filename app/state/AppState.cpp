#include "state/AppState.hpp"

#include <QPointer>

#include "localization/L10n.hpp"

namespace ovra {

AppState::AppState(AppStateEnvironment environment, AppStateServices services, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      services_(std::move(services)),
      store_(*services_.preferencesStore),
      preferences_(store_.database()),
      messages_(environment_),
      catalogs_(environment_),
      library_(environment_, services_, store_.database(), catalogs_, preferences_,
               {[this] { return language_.language(); },
                [this](CacheContextSnapshot& snapshot) { wallpaper_.addArtworksTo(snapshot); },
                [this] { wallpaper_.likesChanged(); }}),
      wallpaper_(environment_, services_, store_, catalogs_, messages_,
                 {[this] { return language_.language(); },
                  [this]() -> const std::unordered_set<std::string>& { return library_.likedArtworkIds(); },
                  [this] { library_.scheduleCacheMaintenance(); }}) {
    start();
}

AppState::~AppState() {
    // The parts cancel their own pending work (confirmation, cache upkeep)
    // as they go.
    if (services_.localeObserver) services_.localeObserver->stop();
    if (services_.networkMonitor) services_.networkMonitor->stop();
    wallpaper_.stopScheduler();
}

void AppState::start() {
    // 2-5. The catalog (a failure leaves an empty catalog and a message), the
    // preferences (read as their options were made), the content catalogs
    // and the catalog the screens see.
    const AppPreferences& preferences = preferences_.values();
    catalogs_.setShownLanguage(resolved(preferences.languagePreference, environment_.preferredLanguages()));
    const bool catalogLoaded = catalogs_.load(preferences.showsSensitiveArtworks);
    connect(&catalogs_, &CatalogHolder::catalogChanged, this, &AppState::catalogChanged);

    // 6-8. Schedule (read as the wallpaper part was made), likes and the
    // welcome flag (read with the preferences).
    library_.refreshLikedArtworks();

    // 9. Language.
    language_.setLanguage(resolved(preferences.languagePreference, environment_.preferredLanguages()));
    connect(&language_, &LanguageState::changed, this, &AppState::languageChanged);
    connect(&network_, &NetworkState::changed, this, &AppState::offlineChanged);

    // 10. Usage: sharing first, so a launch with sharing off is not recorded.
    services_.usage->setSharingEnabled(preferences.sharesAnonymousUsageData);
    services_.usage->record({UsageEventName::appLaunched, std::nullopt});

    // 11.
    if (!catalogLoaded) messages_.setLastErrorMessage(L10n(language()).catalogLoadFailed());

    // 12-13.
    services_.appearance->apply(preferences.appearancePreference);
    services_.localeObserver->start([self = QPointer<AppState>(this)] {
        if (self) self->refreshResolvedLanguage();
    });

    // 14. The rotation scheduler.
    wallpaper_.startScheduler();

    // 15. Network path changes: prefetch first, then the due check.
    services_.networkMonitor->start([self = QPointer<AppState>(this)] {
        if (!self) return;
        self->network_.setOffline(self->services_.networkMonitor->pathIsSatisfied() == false);
        if (!self->wallpaper_.scheduler()) return;
        self->wallpaper_.scheduler()->runPrefetchAction();
        self->wallpaper_.scheduler()->checkIfDue();
    });

    // 16.
    library_.scheduleCacheMaintenance();

    // What a change of a preference carries out, after it is written.
    connect(&preferences_.languagePreference, &PreferenceOptionBase::changed, this, &AppState::refreshResolvedLanguage);
    connect(&preferences_.appearancePreference, &PreferenceOptionBase::changed, this,
            [this] { services_.appearance->apply(preferences_.appearancePreference.get()); });
    connect(&preferences_.sharesAnonymousUsageData, &PreferenceOptionBase::changed, this,
            [this] { services_.usage->setSharingEnabled(preferences_.sharesAnonymousUsageData.get()); });
    connect(&preferences_.showsSensitiveArtworks, &PreferenceOptionBase::changed, this,
            &AppState::showsSensitiveArtworksChanged);
    connect(&preferences_.automaticallyClearCache, &PreferenceOptionBase::changed, &library_,
            &LibraryState::scheduleCacheMaintenance);
}

void AppState::showsSensitiveArtworksChanged() {
    // The snapshot follows as a whole. Without any sensitive artwork the
    // visible catalog is the bundled object itself, and nothing is notified.
    catalogs_.showSensitiveArtworks(preferences_.showsSensitiveArtworks.get());
    library_.refreshLikedArtworks();
    navigation_.setDetailNavigationState(ArtworkDetailNavigationState::empty(), DetailTransition::none());
    wallpaper_.forgetPicks();
}

void AppState::setLanguage(AppLanguage language) {
    // The catalog learns the language before anyone hears of it.
    if (language == language_.language()) return;
    catalogs_.setShownLanguage(language);
    language_.setLanguage(language);
}

void AppState::refreshResolvedLanguage() {
    setLanguage(resolved(preferences_.languagePreference.get(), environment_.preferredLanguages()));
}

void AppState::flushPreferences() { store_.database().flush(); }

}  // namespace ovra

// Compiled here, apart from the other meta-object code: the catalog names
// an enumeration Theme that another header uses for a class.
#include "moc_AppState.cpp"
