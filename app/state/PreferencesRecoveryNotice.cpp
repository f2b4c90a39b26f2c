/*
 * Builds the message shown after a preferences recovery, or none when the database reports no
 * recovery.
 */
#include "state/PreferencesRecoveryNotice.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "localization/L10n.hpp"
#include "services/preferences/PreferencesDatabase.hpp"
#include "services/preferences/PreferencesStore.hpp"

namespace ovra {

std::optional<QString> preferencesRecoveryNotice(const PreferencesDatabase& database, AppLanguage language) {
    const auto& recovery = database.recovery();
    if (!recovery) return std::nullopt;
    std::int64_t likes = 0;
    std::int64_t settings = 0;
    for (const std::string& key : recovery->recoveredKeys) {
        // Likes are counted by entry, other preferences by key: the favorites key holding three
        // ids plus two further keys gives 3 likes and 2 settings. An unreadable favorites list
        // counts as 0.
        if (key == PreferenceKey::favorites)
            likes = std::int64_t(database.stringArray(key).value_or(std::vector<std::string>{}).size());
        else
            ++settings;
    }
    return L10n(language).preferencesRecovered(likes, settings, recovery->damagedCopyPath);
}

}  // namespace ovra
