// The application state over fake services and a real preferences file.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "localization/L10n.hpp"
#include "services/images/ImagePipelineError.hpp"
#include "state/PreferencesRecoveryNotice.hpp"
#include "support/AppStateFakes.hpp"

namespace ovra {
namespace {

using fakes::World;

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(AppStateStartUp, RunsItsStepsInOrder) {
    World world;
    auto state = world.makeState();
    const std::vector<std::string> expected{
        "usage.sharing on", "usage.record app_launched", "appearance.apply system", "locale.start", "scheduler.start",
        "network.start",    "cache.maintenance",
    };
    EXPECT_EQ(*world.log, expected);
    EXPECT_EQ(world.usage->recorded.size(), 1u);
}

TEST(AppStateStartUp, SharingOffDropsTheLaunchEvent) {
    World world;
    world.database->setBool(PreferenceKey::sharesAnonymousUsageData, false);
    world.database->setBool(PreferenceKey::automaticallyClearCache, false);
    auto state = world.makeState();
    EXPECT_TRUE(world.usage->recorded.empty());
    EXPECT_FALSE(world.logged("cache.maintenance"));
}

TEST(AppStateStartUp, AMissingCatalogGivesAnEmptyCatalogAndAMessageInTheResolvedLanguage) {
    struct Case {
        std::vector<std::string> languages;
        const char* preference;
        AppLanguage language;
        const char* message;
    };
    const Case cases[] = {
        {{"ja-JP", "en"},
         nullptr,
         AppLanguage::japanese,
         "作品カタログを読み込めませんでした。Ovraを再インストールしてください。"},
        {{"en-US", "ja"},
         nullptr,
         AppLanguage::english,
         "Couldn\u2019t load the artwork catalog. Please reinstall Ovra."},
        {{}, nullptr, AppLanguage::english, "Couldn\u2019t load the artwork catalog. Please reinstall Ovra."},
        {{"en-US"},
         "japanese",
         AppLanguage::japanese,
         "作品カタログを読み込めませんでした。Ovraを再インストールしてください。"},
    };
    for (const Case& c : cases) {
        World world;
        world.catalogMissing = true;
        world.languages = c.languages;
        if (c.preference) world.database->setString(PreferenceKey::language, c.preference);
        auto state = world.makeState();
        EXPECT_TRUE(state->catalog()->artworks().empty());
        EXPECT_EQ(state->language(), c.language);
        EXPECT_EQ(state->messages().lastErrorMessage(), std::optional<QString>(q(c.message)));
        EXPECT_TRUE(world.contextKnownIds.empty());
        EXPECT_NE(state->catalogs().artworkRelations(), nullptr)
            << "a broken content catalog is replaced by its empty value";
    }
}

TEST(AppStateStartUp, SensitiveArtworksAreHiddenButTheirIdsStayKnown) {
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    world.database->setStringArray(PreferenceKey::favorites, {"a1", "nude", "gone"});
    auto state = world.makeState();

    EXPECT_EQ(state->catalogs().bundledCatalog()->artworks().size(), 7u);
    EXPECT_EQ(state->catalog()->artwork("nude"), nullptr);
    EXPECT_TRUE(world.contextKnownIds.contains("nude"));
    EXPECT_EQ(state->library().likedArtworkIds(), (std::unordered_set<std::string>{"a1", "nude", "gone"}));
    ASSERT_EQ(state->library().likedArtworks().size(), 1u);
    EXPECT_EQ(state->library().likedArtworks()[0]->id, "a1");

    state->navigation().showDetail(state->catalog()->artworkHandle(world.artworks[0].id), {});
    QSignalSpy catalogSpy(state.get(), &AppState::catalogChanged);
    QSignalSpy likedSpy(&state->library(), &LibraryState::likedArtworksChanged);
    state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_EQ(catalogSpy.count(), 1);
    EXPECT_EQ(likedSpy.count(), 1);
    EXPECT_EQ(state->library().likedArtworks().size(), 2u);
    EXPECT_FALSE(state->navigation().isDetailPresented());
    state->preferenceOptions().showsSensitiveArtworks.set(false);
    EXPECT_EQ(state->library().likedArtworks().size(), 1u);
    EXPECT_EQ(state->library().likedArtworkIds().size(), 3u);
}

TEST(AppStateStartUp, WithoutSensitiveArtworksTheCatalogObjectStaysAndNobodyIsNotified) {
    World world;
    auto state = world.makeState();
    const auto before = state->catalog();
    QSignalSpy catalogSpy(state.get(), &AppState::catalogChanged);
    QSignalSpy preferencesSpy(&state->preferenceOptions(), &PreferencesState::changed);
    state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_EQ(state->catalog(), before);
    EXPECT_EQ(catalogSpy.count(), 0);
    EXPECT_EQ(preferencesSpy.count(), 1);
}

TEST(AppStateStartUp, AStoredLikeThatIsNoStringIsSkippedAndTheOthersKept) {
    World world;
    ASSERT_TRUE(world.database->flush());
    {
        QFile file(world.database->filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"wallpaper.favorites": ["a1", 42, "a2"]})");
    }
    world.database = std::make_shared<PreferencesDatabase>(world.database->filePath(), std::chrono::milliseconds(0));
    auto state = world.makeState();
    EXPECT_EQ(state->library().likedArtworkIds(), (std::unordered_set<std::string>{"a1", "a2"}));
    state->library().toggleLike("a3");
    EXPECT_EQ(world.database->stringArray(PreferenceKey::favorites), (std::vector<std::string>{"a1", "a2", "a3"}));
}

// The notice itself is shown over the main window after its first paint
// (where no later message can replace it).
TEST(AppStateStartUp, ADamagedSettingsFileIsToldOnceInTheUsersLanguageWithWhatWasRecovered) {
    struct Case {
        const char* name;
        QByteArray contents;
        std::vector<std::string> languages;
        const char* start;  // the notice up to the damaged copy's path
        std::unordered_set<std::string> likes;
    };
    const Case cases[] = {
        {"likes and settings, English",
         R"({"wallpaper.favorites": ["a1", "a2", "a3"], "app.appearance": "dark", "gallery.zoomColumns": 4,})",
         {"en-US"},
         "The settings file was damaged. Ovra recovered 3 liked artworks and 2 settings; the damaged copy was kept at ",
         {"a1", "a2", "a3"}},
        {"the language recovered decides",
         R"({"wallpaper.favorites": ["a1"], "app.language": "japanese",})",
         {"en-US"},
         "設定ファイルが破損していました。お気に入り1件と設定1件を復元しました。破損したファイルは ",
         {"a1"}},
        {"nothing readable, English",
         "\x01\x02garbage",
         {"en-US"},
         "The settings file was damaged and nothing in it could be read, so Ovra started with its default settings. "
         "The damaged copy was kept at ",
         {}},
        {"nothing readable, Japanese",
         "",
         {"ja-JP"},
         "設定ファイルが破損していて読み取れなかったため、初期設定で起動しました。破損したファイルは ",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.languages = c.languages;
        const QString path = world.database->filePath();
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        world.database = std::make_shared<PreferencesDatabase>(path, std::chrono::milliseconds(0));
        ASSERT_TRUE(world.database->recovery());
        auto state = world.makeState();
        EXPECT_EQ(state->library().likedArtworkIds(), c.likes);
        const QString expected = q(c.start) + world.database->recovery()->damagedCopyPath;
        const auto notice = preferencesRecoveryNotice(*world.database, state->language());
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->startsWith(expected)) << notice->toStdString();

        // The next start finds a whole file and says nothing.
        state.reset();
        world.database.reset();
        world.database = std::make_shared<PreferencesDatabase>(path, std::chrono::milliseconds(0));
        auto next = world.makeState();
        EXPECT_FALSE(preferencesRecoveryNotice(*world.database, next->language()));
        EXPECT_EQ(next->library().likedArtworkIds(), c.likes);
    }
}

TEST(AppStateLanguage, ALocaleChangeNotifiesOnlyWhenTheLanguageChanges) {
    World world;
    auto state = world.makeState();
    QSignalSpy spy(state.get(), &AppState::languageChanged);
    // Screens that follow the language part alone hear the same changes.
    QSignalSpy partSpy(&state->shownLanguage(), &LanguageState::changed);
    world.languages = {"en-GB"};
    world.locale->fire();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(partSpy.count(), 0);
    world.languages = {"ja"};
    world.locale->fire();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(partSpy.count(), 1);
    EXPECT_EQ(state->language(), AppLanguage::japanese);
    EXPECT_EQ(state->shownLanguage().language(), AppLanguage::japanese);

    // Choosing English explicitly writes the preference and changes the language.
    state->preferenceOptions().languagePreference.set(LanguagePreference::english);
    EXPECT_EQ(state->language(), AppLanguage::english);
    EXPECT_EQ(world.database->string(PreferenceKey::language), std::optional<std::string>("english"));
}

TEST(AppStatePreferences, WritersCompareNormaliseWriteAndCarryOutTheirEffect) {
    World world;
    world.database->setDouble(PreferenceKey::windowOpacity, 0.5);
    auto state = world.makeState();
    QSignalSpy spy(&state->preferenceOptions(), &PreferencesState::changed);

    state->preferenceOptions().windowOpacity.set(WindowOpacity{0.2});  // clamps to the stored 0.5
    EXPECT_EQ(spy.count(), 0);
    state->preferenceOptions().windowOpacity.set(WindowOpacity{std::nan("")});
    EXPECT_EQ(world.database->number(PreferenceKey::windowOpacity), 1.0);
    state->preferenceOptions().menuBarTextScale.set(MenuBarTextScale{2.0});
    EXPECT_EQ(world.database->number(PreferenceKey::menuBarTextScale), 1.3);
    state->preferenceOptions().galleryZoom.set({0});
    EXPECT_EQ(world.database->integer(PreferenceKey::galleryZoomColumns), 7);
    state->preferenceOptions().galleryZoom.set({3});
    EXPECT_EQ(world.database->integer(PreferenceKey::galleryZoomColumns), 4);
    state->preferenceOptions().timelineZoom.set({4});
    EXPECT_EQ(world.database->integer(PreferenceKey::timelineZoomPercentage), 200);
    EXPECT_EQ(spy.count(), 5);

    state->preferenceOptions().appearancePreference.set(AppearancePreference::dark);
    EXPECT_EQ(world.log->back(), "appearance.apply dark");
    state->preferenceOptions().sharesAnonymousUsageData.set(false);
    EXPECT_EQ(world.log->back(), "usage.sharing off");

    QSignalSpy languageSpy(state.get(), &AppState::languageChanged);
    state->preferenceOptions().languagePreference.set(LanguagePreference::english);  // the system is English already
    EXPECT_EQ(world.database->string(PreferenceKey::language), std::optional<std::string>("english"));
    EXPECT_EQ(languageSpy.count(), 0);

    world.log->clear();
    state->preferenceOptions().automaticallyClearCache.set(false);
    EXPECT_TRUE(world.cache->stops.back().stop_requested()) << "the scheduled pass is cancelled";
    EXPECT_FALSE(world.logged("cache.maintenance"));
    state->preferenceOptions().automaticallyClearCache.set(true);
    EXPECT_TRUE(world.logged("cache.maintenance"));

    state->preferenceOptions().hasSeenWelcome.set(true);
    state->preferenceOptions().hasSeenWelcome.set(true);
    EXPECT_EQ(world.database->boolean(PreferenceKey::hasSeenWelcome), true);
    ASSERT_TRUE(world.database->flush());
    EXPECT_EQ(PreferencesStore(std::make_shared<PreferencesDatabase>(world.database->filePath())).loadAppPreferences(),
              state->preferenceOptions().values());
}

TEST(AppStateWallpaper, ASuccessfulApplyRecordsSavesAndConfirms) {
    World world;
    auto state = world.makeState();
    QSignalSpy busy(&state->wallpaper(), &WallpaperState::isApplyingWallpaperChanged);
    state->wallpaper().apply(world.artworks[2], UnitRect::full(), WallpaperApplyTrigger::manual);
    EXPECT_EQ(state->wallpaper().schedule().lastArtworkId, std::optional<std::string>("a2"));
    EXPECT_EQ(state->wallpaper().schedule().lastChangedAt, world.now);
    EXPECT_EQ(world.database->string(PreferenceKey::wallpaperCurrentArtworkId), std::optional<std::string>("a2"));
    EXPECT_EQ(world.usage->recorded.back(),
              (UsageEvent{UsageEventName::wallpaperApplied, UsageEventDetail::make("manual")}));
    EXPECT_EQ(state->messages().confirmationMessage(),
              std::optional<QString>(q("Wallpaper set to \u201CTitle a2\u201D")));
    EXPECT_EQ(busy.count(), 2);
    EXPECT_FALSE(state->wallpaper().isApplyingWallpaper());
    EXPECT_EQ(state->wallpaper().currentArtwork()->id, "a2");
}

TEST(AppStateWallpaper, FailuresBecomeSentencesAndLeaveTheScheduleAlone) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        WallpaperApplyTrigger trigger;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"pipeline", std::make_exception_ptr(ImagePipelineError()), WallpaperApplyTrigger::manual,
         q("Couldn\u2019t save the wallpaper image. Check that your disk has free space.")},
        {"other", std::make_exception_ptr(std::runtime_error("raw text")), WallpaperApplyTrigger::rotation,
         L10n(AppLanguage::english).errorDescription(std::make_exception_ptr(std::runtime_error("x")))},
        // A cache clear cancelled the loads: retry for the user, silence for a rotation.
        {"cleared, manual", std::make_exception_ptr(CancellationError()), WallpaperApplyTrigger::manual,
         q("Setting the wallpaper was interrupted. Please try again.")},
        {"cleared, rotation", std::make_exception_ptr(CancellationError()), WallpaperApplyTrigger::rotation,
         std::nullopt},
    };
    for (const Case& c : cases) {
        World world;
        auto state = world.makeState();
        const WallpaperSchedule before = state->wallpaper().schedule();
        world.coordinator->nextError = c.error;
        state->wallpaper().apply(world.artworks[1], UnitRect::full(), c.trigger);
        EXPECT_EQ(state->messages().lastErrorMessage(), c.message) << c.name;
        EXPECT_EQ(state->wallpaper().schedule(), before) << c.name;
        EXPECT_FALSE(state->messages().confirmationMessage()) << c.name;
        EXPECT_FALSE(state->wallpaper().isApplyingWallpaper()) << c.name;
        EXPECT_EQ(world.usage->recorded.size(), 1u) << c.name;
    }
}

TEST(AppStateWallpaper, ASecondRequestWhileApplyingIsDropped) {
    World world;
    world.coordinator->finishAtOnce = false;
    auto state = world.makeState();
    state->wallpaper().apply(world.artworks[1], UnitRect::full(), WallpaperApplyTrigger::rotation);
    ASSERT_TRUE(state->wallpaper().isApplyingWallpaper());
    state->wallpaper().showNextArtwork();
    state->wallpaper().rotateNow();
    state->wallpaper().apply(world.artworks[2], UnitRect::full(), WallpaperApplyTrigger::manual);
    EXPECT_EQ(world.count("coordinator.set a2"), 0u);
    EXPECT_EQ(world.count("coordinator.set a1"), 1u);
    world.coordinator->pending->finish();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state->wallpaper().isApplyingWallpaper());
    EXPECT_EQ(state->wallpaper().schedule().lastArtworkId, std::optional<std::string>("a1"));
}

TEST(AppStateWallpaper, ANewerConfirmationStaysItsFullTime) {
    World world;
    auto state = world.makeState();
    state->messages().showConfirmation(q("first"));
    state->messages().showConfirmation(q("second"));
    ASSERT_EQ(world.delayed.calls->size(), 2u);
    EXPECT_EQ((*world.delayed.calls)[0]->delay, std::chrono::milliseconds(3000));
    world.delayed.run(0);  // the first one's time is up
    EXPECT_EQ(state->messages().confirmationMessage(), std::optional<QString>(q("second")));
    world.delayed.run(1);
    EXPECT_FALSE(state->messages().confirmationMessage());
}

TEST(AppStateWallpaper, RotationAppliesTheMemoisedCandidateThenPrefetchesAndMaintains) {
    World world;
    world.database->setString(PreferenceKey::wallpaperSelectionMode, "entireCatalog");
    auto state = world.makeState();
    const ArtworkHandle preview = state->wallpaper().previewNextRotationCandidate();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(state->wallpaper().previewNextRotationCandidate(), preview) << "served from the memo";
    const std::string id = preview->id;
    world.log->clear();
    state->wallpaper().rotateNow();
    EXPECT_EQ((*world.log)[0], "coordinator.set " + id);
    EXPECT_EQ(world.usage->recorded.back(),
              (UsageEvent{UsageEventName::wallpaperApplied, UsageEventDetail::make("rotation")}));
    EXPECT_TRUE(world.logged("scheduler.prefetch"));
    EXPECT_EQ(world.log->back(), "cache.maintenance");
    // The maintenance protects the current artwork and the new next candidate.
    const CacheContextSnapshot& snapshot = world.cache->snapshots.back();
    EXPECT_EQ(snapshot.currentArtworkId, std::optional<std::string>(id));
    ASSERT_TRUE(snapshot.nextArtworkId);
    EXPECT_NE(*snapshot.nextArtworkId, id);
    EXPECT_TRUE(world.logged("coordinator.prefetch " + *snapshot.nextArtworkId + " 40"));

    world.network->allowsPrefetch = false;
    world.log->clear();
    world.network->handler();
    EXPECT_EQ(*world.log, (std::vector<std::string>{"scheduler.prefetch", "scheduler.checkIfDue"}));
}

TEST(AppStateNetwork, OfflineOnlyWhenTheMonitorSaysSoAndOneSignalPerChange) {
    World world;
    auto state = world.makeState();
    QSignalSpy changed(state.get(), &AppState::offlineChanged);
    QSignalSpy partChanged(&state->network(), &NetworkState::changed);
    EXPECT_FALSE(state->isOffline()) << "nothing known yet";
    const std::pair<std::optional<bool>, bool> steps[] = {
        {std::nullopt, false}, {true, false}, {false, true}, {false, true}, {true, false}, {std::nullopt, false},
    };
    int expectedSignals = 0;
    bool offline = false;
    for (const auto& [satisfied, expected] : steps) {
        world.network->setSatisfied(satisfied);
        if (expected != offline) ++expectedSignals;
        offline = expected;
        EXPECT_EQ(state->isOffline(), expected);
        EXPECT_EQ(state->network().isOffline(), expected);
        EXPECT_EQ(changed.count(), expectedSignals);
        EXPECT_EQ(partChanged.count(), expectedSignals);
    }
}

TEST(AppStateWallpaper, MemoKeysFollowTheDayOnlyInTheRecommendedMode) {
    struct Case {
        const char* mode;
        bool sameKeyNextDay;
    };
    for (const Case c : {Case{"recommended", false}, Case{"entireCatalog", true}, Case{"likes", true}}) {
        World world;
        world.database->setString(PreferenceKey::wallpaperSelectionMode, c.mode);
        auto state = world.makeState();
        const RotationCandidateKey today = state->wallpaper().currentRotationCandidateKey();
        world.now += std::chrono::hours(2);
        EXPECT_EQ(state->wallpaper().currentRotationCandidateKey(), today) << c.mode << ": same calendar day";
        world.now += std::chrono::hours(22);
        EXPECT_EQ(state->wallpaper().currentRotationCandidateKey() == today, c.sameKeyNextDay) << c.mode;
    }
}

TEST(AppStateWallpaper, ScheduleSettingsSaveAndTellTheScheduler) {
    World world;
    auto state = world.makeState();
    world.log->clear();
    state->wallpaper().updateFrequency(RotationFrequency::off);
    EXPECT_TRUE(world.log->empty());
    state->wallpaper().updateFrequency(RotationFrequency::daily);
    EXPECT_EQ(world.database->string(PreferenceKey::wallpaperFrequency), std::optional<std::string>("daily"));
    EXPECT_TRUE(world.logged("scheduler.scheduleDidChange"));

    world.log->clear();
    QSignalSpy spy(&state->wallpaper(), &WallpaperState::scheduleChanged);
    state->wallpaper().updateSelectionMode(SelectionMode::recommended());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(world.logged("scheduler.prefetch")) << "an unchanged mode still asks for a prefetch";

    state->preferenceOptions().wallpaperTarget.set(WallpaperTarget::currentDesktop);
    EXPECT_EQ(world.database->string(PreferenceKey::wallpaperTarget), std::optional<std::string>("currentDesktop"));
}

TEST(AppStateLikes, TogglingTwiceRestoresTheSetAndRecordsBoth) {
    World world;
    world.database->setString(PreferenceKey::wallpaperSelectionMode, "likes");
    auto state = world.makeState();
    world.log->clear();
    state->library().toggleLike("a4");
    state->library().toggleLike("a2");
    EXPECT_EQ(state->library().likedArtworks().size(), 2u);
    EXPECT_EQ(state->library().likedArtworks()[0]->id, "a2") << "catalog order, not the order of liking";
    state->library().toggleLike("a4");
    state->library().toggleLike("a2");
    EXPECT_TRUE(state->library().likedArtworkIds().empty());
    EXPECT_EQ(world.database->stringArray(PreferenceKey::favorites), std::vector<std::string>{});
    EXPECT_EQ(world.count("usage.record artwork_saved"), 2u);
    EXPECT_EQ(world.count("usage.record artwork_unsaved"), 2u);
    EXPECT_EQ(world.count("scheduler.prefetch"), 4u);

    state->wallpaper().updateSelectionMode(SelectionMode::entireCatalog());
    world.log->clear();
    state->library().toggleLike("a1");
    EXPECT_FALSE(world.logged("scheduler.prefetch"));
}

TEST(AppStateCache, ClearingTwiceClearsOnce) {
    World world;
    auto state = world.makeState();
    QSignalSpy spy(&state->library(), &LibraryState::isClearingCacheChanged);
    state->library().clearCache();
    state->library().clearCache();
    EXPECT_EQ(world.count("cache.clear"), 1u);
    EXPECT_TRUE(state->library().isClearingCache());
    EXPECT_TRUE(world.cache->stops.back().stop_requested());
    world.cache->clearing->finish();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state->library().isClearingCache());
    EXPECT_EQ(spy.count(), 2);
}

TEST(AppStateExport, TheSnapshotHoldsTheVisibleLikesInCatalogOrder) {
    World world;
    world.artworks.push_back(fakes::artwork("hidden", true));
    world.database->setStringArray(PreferenceKey::favorites, {"a3", "hidden", "a1"});
    auto state = world.makeState();
    const SavedArtworkCSVExport value = state->library().makeSavedArtworkCSVExport();
    ASSERT_EQ(value.artworks.size(), 2u);
    EXPECT_EQ(value.artworks[0]->id, "a1");
    EXPECT_EQ(value.artworks[1]->id, "a3");
    EXPECT_EQ(value.filename(), QStringLiteral("ovra-saved-artworks-2025-03-05.csv"));
    EXPECT_TRUE(value.data().startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(value.data().mid(3).startsWith("\xEF\xBB\xBF"));
}

}  // namespace
}  // namespace ovra
