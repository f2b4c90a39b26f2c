/*
 * Ties each preference to three things: its definition, the variable that holds its value and the
 * database it is stored in. The options whose values lie in the record also pass a callback that
 * emits changed(), so a listener can follow the whole record through one signal. The last two
 * options keep their values in separate members and pass no callback, so a change of theirs is
 * seen only through their own signals.
 */
#include "state/PreferencesState.hpp"

namespace ovra {

namespace definitions = PreferenceDefinitions;

// Members are built in the order the header declares them, whatever the order here, so the record
// must stay declared above the options that bind to its fields. A new option in the record needs
// the callback too, or values() would change without changed() being emitted.
PreferencesState::PreferencesState(PreferencesDatabase& database, QObject* parent)
    : QObject(parent),
      languagePreference(definitions::languagePreference, record_.languagePreference, database,
                         [this] { emit changed(); }),
      appearancePreference(definitions::appearancePreference, record_.appearancePreference, database,
                           [this] { emit changed(); }),
      windowOpacity(definitions::windowOpacity, record_.windowOpacity, database, [this] { emit changed(); }),
      showMenuBarIcon(definitions::showMenuBarIcon, record_.showMenuBarIcon, database, [this] { emit changed(); }),
      menuBarTextScale(definitions::menuBarTextScale, record_.menuBarTextScale, database, [this] { emit changed(); }),
      automaticallyClearCache(definitions::automaticallyClearCache, record_.automaticallyClearCache, database,
                              [this] { emit changed(); }),
      dailyShuffleGallery(definitions::dailyShuffleGallery, record_.dailyShuffleGallery, database,
                          [this] { emit changed(); }),
      galleryZoom(definitions::galleryZoom, record_.galleryZoom, database, [this] { emit changed(); }),
      timelineZoom(definitions::timelineZoom, record_.timelineZoom, database, [this] { emit changed(); }),
      sharesAnonymousUsageData(definitions::sharesAnonymousUsageData, record_.sharesAnonymousUsageData, database,
                               [this] { emit changed(); }),
      showsSensitiveArtworks(definitions::showsSensitiveArtworks, record_.showsSensitiveArtworks, database,
                             [this] { emit changed(); }),
      hasSeenWelcome(definitions::hasSeenWelcome, hasSeenWelcome_, database),
      wallpaperTarget(definitions::wallpaperTarget, wallpaperTarget_, database) {}

}  // namespace ovra

// Compiled here, apart from the other meta-object code (see AppState.cpp).
#include "moc_PreferencesState.cpp"
