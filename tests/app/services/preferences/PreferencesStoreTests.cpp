// The preferences record, schedule and target read from and written to a
// real preferences file in a temporary folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "services/preferences/PreferencesStore.hpp"

namespace ovra {
namespace {

using namespace std::chrono_literals;

// Each test gets a new fixture object, so every test works in its own temporary folder, and
// QTemporaryDir deletes that folder when the fixture goes away. The Ovra subfolder does not exist
// at the start: either write() creates it or the database has to.
class PreferencesFile : public ::testing::Test {
protected:
    QString path() const { return dir.path() + QStringLiteral("/Ovra/preferences.json"); }

    // Replaces the whole file. A failed ASSERT_TRUE returns from this helper only and marks the
    // test as failed, while the test body keeps running. The QFile closes at the end of the
    // function, so the bytes are on disk before the caller opens a database.
    void write(const QByteArray& contents) {
        QDir().mkpath(dir.path() + QStringLiteral("/Ovra"));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // look the same here. Tests that care about existence use QFile::exists() or QFileInfo
    // instead.
    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each call builds a separate database on the same path. Opening again after a flush therefore
    // shows what reached the disk, not what an earlier object still holds in memory.
    std::shared_ptr<PreferencesDatabase> open(std::chrono::milliseconds delay = 0ms) {
        return std::make_shared<PreferencesDatabase>(path(), delay);
    }

    QTemporaryDir dir;
};

TEST_F(PreferencesFile, MissingFileGivesEveryDefault) {
    PreferencesStore store(open());
    EXPECT_EQ(store.loadAppPreferences(), AppPreferences{});
    const AppPreferences p = store.loadAppPreferences();
    EXPECT_EQ(p.galleryZoom.columns(), 5);
    EXPECT_EQ(p.timelineZoom.percentage(), 100);
    EXPECT_TRUE(p.showMenuBarIcon && p.automaticallyClearCache && p.dailyShuffleGallery && p.sharesAnonymousUsageData);
    EXPECT_FALSE(p.showsSensitiveArtworks);
    EXPECT_EQ(store.loadSchedule(), WallpaperSchedule{});
    EXPECT_EQ(store.wallpaperTarget(), WallpaperTarget::allDesktops);
    // Must come after all the reads above, since it proves that handing out defaults does not
    // create the file.
    EXPECT_FALSE(QFile::exists(path())) << "reading writes nothing";
}

// Each row is the complete content of a file with the check for the loaded record. Numbers out of
// range move to the nearest bound, while values of the wrong kind or with unknown names give the
// default.
TEST_F(PreferencesFile, StoredValuesAreRepairedOnReadingAndNeverWrittenBack) {
    struct Case {
        const char* json;
        // std::function lets one array hold both the lambdas that capture an expected value and
        // the plain ones written out in the table.
        std::function<void(const AppPreferences&)> check;
    };
    // The inner lambda captures v by value because it runs in the loop below, long after the outer
    // call and its parameter are gone.
    const auto opacity = [](double v) { return [v](const AppPreferences& p) { EXPECT_EQ(p.windowOpacity.value, v); }; };
    const auto scale = [](double v) {
        return [v](const AppPreferences& p) { EXPECT_EQ(p.menuBarTextScale.value, v); };
    };
    const auto columns = [](std::int64_t v) {
        return [v](const AppPreferences& p) { EXPECT_EQ(p.galleryZoom.columns(), v); };
    };
    const auto percent = [](std::int64_t v) {
        return [v](const AppPreferences& p) { EXPECT_EQ(p.timelineZoom.percentage(), v); };
    };
    // Columns are held to 4 through 7, so 9 gives 7 and 1 gives 4. The lowest 64-bit integer is
    // still an integer and becomes 4, but 18446744073709551615 does not fit a signed 64-bit
    // integer and gives the default 5, not 7. Zoom percentages snap to a step: 120 goes down to
    // 100, 130 goes up to 150, and 125, halfway between them, goes down to 100.
    const Case cases[] = {
        {R"({"app.windowOpacity": 0.2})", opacity(0.5)},
        {R"({"app.windowOpacity": 7})", opacity(1.0)},
        {R"({"app.windowOpacity": "x"})", opacity(1.0)},
        {R"({"app.windowOpacity": 0.75})", opacity(0.75)},
        {R"({"app.menuBarTextScale": 2})", scale(1.3)},
        {R"({"app.menuBarTextScale": 0.5})", scale(0.8)},
        {R"({"gallery.zoomColumns": 9})", columns(7)},
        {R"({"gallery.zoomColumns": 1})", columns(4)},
        {R"({"gallery.zoomColumns": 5})", columns(5)},
        {R"({"gallery.zoomColumns": 6.0})", columns(6)},
        {R"({"gallery.zoomColumns": 5.5})", columns(5)},
        {R"({"gallery.zoomColumns": "4"})", columns(5)},
        {R"({"gallery.zoomColumns": -9223372036854775808})", columns(4)},
        {R"({"gallery.zoomColumns": 18446744073709551615})", columns(5)},
        {R"({"timeline.zoomPercentage": 120})", percent(100)},
        {R"({"timeline.zoomPercentage": 130})", percent(150)},
        {R"({"timeline.zoomPercentage": 125})", percent(100)},
        {R"({"timeline.zoomPercentage": 10})", percent(50)},
        {R"({"app.language": "japanese", "app.appearance": "dark"})",
         [](const AppPreferences& p) {
             EXPECT_EQ(p.languagePreference, LanguagePreference::japanese);
             EXPECT_EQ(p.appearancePreference, AppearancePreference::dark);
         }},
        {R"({"app.language": "ja", "app.appearance": "Dark"})",
         [](const AppPreferences& p) {
             // Stored names must match exactly. The code "ja" and the capitalised "Dark" are both
             // unknown, so each field falls back to system.
             EXPECT_EQ(p.languagePreference, LanguagePreference::system);
             EXPECT_EQ(p.appearancePreference, AppearancePreference::system);
         }},
        {R"({"app.showMenuBarIcon": 0, "content.showsSensitiveArtworks": "true", "gallery.dailyShuffle": false})",
         [](const AppPreferences& p) {
             // Neither 0 nor the string "true" counts as a boolean, so these two fields keep their
             // defaults of true and false. The real false for the daily shuffle is honoured
             // although its default is true.
             EXPECT_TRUE(p.showMenuBarIcon);
             EXPECT_FALSE(p.showsSensitiveArtworks);
             EXPECT_FALSE(p.dailyShuffleGallery);
         }},
    };
    for (const Case& c : cases) {
        write(c.json);
        // The store is opened after the write, so each row starts from a fresh database that knows
        // nothing of the row before it.
        PreferencesStore store(open());
        SCOPED_TRACE(c.json);
        c.check(store.loadAppPreferences());
        // If loading had queued a repaired value, this flush would write it out and the byte
        // comparison below would fail.
        store.database().flush();
        EXPECT_EQ(read(), QByteArray(c.json));
    }
}

TEST_F(PreferencesFile, SelectionModesDecodeWithTheirOlderNames) {
    struct Case {
        const char* stored;
        SelectionMode expected;
    };
    // The text before the first colon names the mode and the rest is its argument, so "artist:a:b"
    // means the artist "a:b". An argument on a mode that takes none is ignored, as in
    // "likes:extra". A missing or unknown argument gives recommended, as does an unknown name, and
    // names are case-sensitive.
    const Case cases[] = {
        {"favorites", SelectionMode::likes()},
        {"likes:extra", SelectionMode::likes()},
        {"movement:", SelectionMode::recommended()},
        {"movement:Nope", SelectionMode::recommended()},
        {"movement:impressionism", SelectionMode::forMovement(Movement::impressionism)},
        {"theme", SelectionMode::recommended()},
        {"artist:a:b", SelectionMode::forArtist("a:b")},
        {"artist:", SelectionMode::recommended()},
        {":entireCatalog", SelectionMode::entireCatalog()},
        {"", SelectionMode::recommended()},
        {"Likes", SelectionMode::recommended()},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeSelectionMode(c.stored), c.expected) << c.stored;
}

TEST_F(PreferencesFile, ScheduleRoundTripsAndAScheduleWithoutDateRemovesTheKey) {
    // Three keys with different outcomes: "Daily" has the wrong case and reads as off, "soon" is
    // no date and reads as none, and the target is valid. One bad value does not spoil its
    // neighbours.
    write(
        R"({"wallpaper.frequency": "Daily", "wallpaper.target": "currentDesktop", "wallpaper.lastChangedAt": "soon"})");
    {
        PreferencesStore store(open());
        EXPECT_EQ(store.loadSchedule().frequency, RotationFrequency::off);
        EXPECT_FALSE(store.loadSchedule().lastChangedAt);
        EXPECT_EQ(store.wallpaperTarget(), WallpaperTarget::currentDesktop);

        // The odd 123 milliseconds show that the stored text keeps fractions of a second.
        const Instant at = Instant(std::chrono::milliseconds(1741147200123));  // 2025-03-05T04:00:00.123Z
        // The colon inside the artist id checks that encoding and decoding agree on splitting at
        // the first colon only.
        WallpaperSchedule schedule{RotationFrequency::daily, SelectionMode::forArtist("x:y"), at, "w-1"};
        store.saveSchedule(schedule);
        // This read happens before the flush, so it shows that a saved schedule is visible at once
        // through the same store.
        EXPECT_EQ(store.loadSchedule(), schedule);
        ASSERT_TRUE(store.database().flush());
        EXPECT_TRUE(read().contains("\"2025-03-05T04:00:00.123Z\""));
    }
    {
        // A new store on the same path, opened after the first one is gone, so the artwork id can
        // only come from the file.
        PreferencesStore store(open());
        EXPECT_EQ(store.loadSchedule().lastArtworkId, std::optional<std::string>("w-1"));
        WallpaperSchedule schedule = store.loadSchedule();
        schedule.lastChangedAt.reset();
        store.saveSchedule(schedule);
        ASSERT_TRUE(store.database().flush());
        // Looks for the key name itself, because a leftover null would also load as an empty date.
        EXPECT_FALSE(read().contains("wallpaper.lastChangedAt"));
    }
    EXPECT_FALSE(PreferencesStore(open()).loadSchedule().lastChangedAt);
}

TEST_F(PreferencesFile, ValuesAreCheckedByKind) {
    write(R"({"s": "Cafe\u0301", "i": 5, "f": 5.5, "b": true, "n": null,
              "a": ["x", 3, "y", null], "notArray": "x",
              "d1": "2025-03-05T04:00:00.000Z", "d2": "2025-03-05", "d3": "2025-03-05T04:00:00.000+09:00"})");
    auto db = open();
    EXPECT_EQ(db->string("s"), std::optional<std::string>("Caf\u00e9")) << "strings read in NFC";
    EXPECT_EQ(db->integer("i"), 5);
    // A number with a fraction is refused, not rounded. A whole number is accepted the other way
    // round, so "i" also reads as the double 5.0.
    EXPECT_FALSE(db->integer("f"));
    EXPECT_FALSE(db->integer("s"));
    EXPECT_EQ(db->number("i"), 5.0);
    EXPECT_FALSE(db->boolean("i"));
    EXPECT_EQ(db->boolean("b"), true);
    // A null counts as present for contains() but gives no value to a typed read, so contains()
    // alone does not promise a usable value.
    EXPECT_TRUE(db->contains("n"));
    EXPECT_FALSE(db->string("n"));
    EXPECT_EQ(db->stringArray("a"), (std::vector<std::string>{"x", "y"})) << "one bad element keeps the others";
    EXPECT_FALSE(db->stringArray("notArray"));
    EXPECT_EQ(db->date("d1"), Instant(std::chrono::milliseconds(1741147200000)));
    // A date without a time of day is refused.
    EXPECT_FALSE(db->date("d2"));
    // 04:00 at +09:00 is 19:00 UTC on the day before, so the expected instant lies 9 * 3600 * 1000
    // = 32,400,000 ms before that of d1.
    EXPECT_EQ(db->date("d3"), Instant(std::chrono::milliseconds(1741147200000 - 9 * 3600 * 1000)));
}

TEST_F(PreferencesFile, CorruptFileReadsEmptyAndIsKeptAsideOnTheFirstWrite) {
    // Three kinds of damage: text that is not JSON, valid JSON whose top level is an array and not
    // an object, and an object whose string holds bytes that are not valid UTF-8.
    const QByteArray cases[] = {"not json {", "[1, 2]", "{\"app.language\": \"\xff\xfe\"}"};
    for (const QByteArray& garbage : cases) {
        // All cases share one temporary folder. Without this, the file kept aside by the previous
        // case would still be there and the count below would be 2.
        QDir(dir.path() + QStringLiteral("/Ovra")).removeRecursively();
        write(garbage);
        auto db = open();
        PreferencesStore store(db);
        EXPECT_EQ(store.loadAppPreferences(), AppPreferences{});
        EXPECT_EQ(read(), garbage) << "nothing happens before a write";
        db->setBool(PreferenceKey::hasSeenWelcome, true);
        ASSERT_TRUE(db->flush());
        const QStringList aside =
            QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("preferences.json.broken-*")});
        // An ASSERT, because aside.first() below needs a non-empty list.
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.path() + QStringLiteral("/Ovra/") + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), garbage);
        // Reads through a new database, so the value has to come from the replacement file on
        // disk.
        EXPECT_EQ(PreferencesDatabase(path()).boolean(PreferenceKey::hasSeenWelcome), true);
    }
}

TEST_F(PreferencesFile, AFileBrokenWhileOvraRunsLosesNothingItKnew) {
    write(
        R"({"app.language": "japanese", "wallpaper.favorites": ["a", "b"], "privacy.sharesAnonymousUsageData": false})");
    // Must be opened before the broken edit: the good values checked below can only come from what
    // the database read at this point.
    auto db = open();
    // An edit with one syntax error, made while Ovra runs.
    const QByteArray broken = R"({"app.language": "japanese", "wallpaper.favorites": ["a", "b"],})";
    write(broken);
    db->setBool(PreferenceKey::hasSeenWelcome, true);
    ASSERT_TRUE(db->flush());

    // The first source reads the file again and the second is the running database, so disk and
    // memory must agree.
    for (const auto& source : {std::make_shared<PreferencesDatabase>(path()), db}) {
        EXPECT_EQ(source->string(PreferenceKey::language), std::optional<std::string>("japanese"));
        EXPECT_EQ(source->stringArray(PreferenceKey::favorites), (std::vector<std::string>{"a", "b"}));
        // The broken edit does not contain this key, so its value can only come from memory, not
        // from salvaging the damaged text. Losing it would bring back the default, which is true.
        EXPECT_EQ(source->boolean(PreferenceKey::sharesAnonymousUsageData), false);
        EXPECT_EQ(source->boolean(PreferenceKey::hasSeenWelcome), true);
    }
    const QStringList aside =
        QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("preferences.json.broken-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.path() + QStringLiteral("/Ovra/") + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy kept aside is the broken edit byte for byte, not the good content that came before
    // it.
    EXPECT_EQ(kept.readAll(), broken);
}

TEST_F(PreferencesFile, AFileThatCannotBeReadIsLeftAloneAndWritesWait) {
    // A folder where the file should be: it exists but cannot be read.
    ASSERT_TRUE(QDir().mkpath(path()));
    auto db = open();
    db->setBool(PreferenceKey::hasSeenWelcome, true);
    // Unlike a broken file, an unreadable one may hold good data, so the flush fails and keeps the
    // key queued instead of replacing what is there.
    EXPECT_FALSE(db->flush());
    EXPECT_TRUE(QFileInfo(path()).isDir()) << "never moved aside as if broken";
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("*.broken-*")}).isEmpty());
    // The value is still served from memory although nothing reached the disk.
    EXPECT_EQ(db->boolean(PreferenceKey::hasSeenWelcome), true);

    ASSERT_TRUE(QDir(path()).removeRecursively());
    EXPECT_TRUE(db->flush()) << "the queued key is written once the file can be read";
    EXPECT_EQ(PreferencesDatabase(path()).boolean(PreferenceKey::hasSeenWelcome), true);
}

// Covers two separate limits, nesting depth and file size. Content past either one reads as empty
// and is moved aside on the first write, like any broken file.
TEST_F(PreferencesFile, AFileBeyondSaneBoundsIsTreatedAsBrokenBeforeItIsCopied) {
    struct Case {
        const char* name;
        QByteArray contents;
    };
    // The enclosing object adds one level, so nested(64) is 65 levels deep.
    const auto nested = [](int depth) { return "{\"x\": " + QByteArray(depth, '[') + QByteArray(depth, ']') + "}"; };
    // A flat document with one long string, so it can only be refused for its size and not for its
    // depth.
    const auto large = [] {
        QByteArray bytes = "{\"x\": \"";
        bytes += QByteArray(9 * 1024 * 1024, 'a');
        return bytes + "\"}";
    };
    const Case cases[] = {
        {"100,000 levels deep", nested(100000)},
        {"65 levels deep", nested(64)},
        {"9 MB", large()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path() + QStringLiteral("/Ovra")).removeRecursively();
        write(c.contents);
        auto db = open();
        EXPECT_FALSE(db->contains("x"));
        db->setBool(PreferenceKey::hasSeenWelcome, true);
        ASSERT_TRUE(db->flush());
        // The new file holds little more than the one key just set, which shows that none of the
        // large content was carried over.
        EXPECT_LT(QFileInfo(path()).size(), 1024);
        EXPECT_EQ(
            QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("preferences.json.broken-*")}).size(),
            1);
        EXPECT_EQ(PreferencesDatabase(path()).boolean(PreferenceKey::hasSeenWelcome), true);
    }
    // Nesting a person may well write stays readable, brackets in strings do not count.
    write("{\"x\": " + QByteArray(40, '[') + QByteArray(40, ']') + ", \"s\": \"" + QByteArray(500, '[') + "\"}");
    // Forty arrays inside the object make 41 levels, which is accepted. The 500 brackets inside
    // the string would go far past the refused depth of 65 if they were counted.
    EXPECT_TRUE(open()->contains("x"));
}

TEST_F(PreferencesFile, TwoWritersAndAnOutsideEditKeepEachOthersKeys) {
    write(R"({"unknown.key": [1, 2]})");
    // Both databases open before either one writes, so neither has the other's key from its first
    // read. Each flush has to merge its own keys into the current file; writing out its own view
    // would drop the other's key.
    auto first = open();
    auto second = open();
    first->setString(PreferenceKey::language, "japanese");
    second->setBool(PreferenceKey::showMenuBarIcon, false);
    ASSERT_TRUE(first->flush());
    ASSERT_TRUE(second->flush());

    // An outside edit between two writes survives the next write of another key.
    QByteArray edited = read();
    // Puts a new key in front of an existing one by editing the text, as a person with an editor
    // would, without going through either database.
    edited.replace("\"unknown.key\"", "\"updates.includesBetaChannel\": true, \"unknown.key\"");
    write(edited);
    first->setDouble(PreferenceKey::windowOpacity, 0.75);
    ASSERT_TRUE(first->flush());

    PreferencesDatabase fresh(path());
    EXPECT_EQ(fresh.string(PreferenceKey::language), std::optional<std::string>("japanese"));
    EXPECT_EQ(fresh.boolean(PreferenceKey::showMenuBarIcon), false);
    EXPECT_EQ(fresh.boolean(PreferenceKey::includesBetaChannel), true);
    EXPECT_EQ(fresh.number(PreferenceKey::windowOpacity), 0.75);
    EXPECT_TRUE(fresh.contains("unknown.key"));
    // The writer that flushed last also sees the other's key in memory now.
    EXPECT_EQ(first->boolean(PreferenceKey::showMenuBarIcon), false);

    // The mask keeps only the read bits for group and others, and both must be off.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(PreferencesFile, WritesAreSeenAtOnceAndCoalescedIntoFewCommits) {
    // The delay is long compared with the loop, so the twenty changes can gather into one commit.
    auto db = open(200ms);
    for (int step = 0; step < 20; ++step) {
        db->setDouble(PreferenceKey::windowOpacity, 0.5 + step * 0.025);
        // Comparing doubles exactly works because both sides come from the same expression and the
        // value is not rounded on the way.
        EXPECT_EQ(db->number(PreferenceKey::windowOpacity), 0.5 + step * 0.025);
    }
    ASSERT_TRUE(db->flush());
    // Two and not one leaves room for the delay to run out once during a slow loop before the
    // flush makes its own commit.
    EXPECT_LE(db->commitCount(), 2u);
    EXPECT_EQ(PreferencesDatabase(path()).number(PreferenceKey::windowOpacity), 0.5 + 19 * 0.025);
}

TEST_F(PreferencesFile, AFailedWriteKeepsTheKeysForTheNextAttempt) {
    // A plain file where the folder should be: the write cannot happen.
    QFile blocker(dir.path() + QStringLiteral("/Ovra"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Opening for writing already created the empty file. It is closed here so that only its
    // presence on disk blocks the folder.
    blocker.close();
    auto db = open();
    db->setBool(PreferenceKey::hasSeenWelcome, true);
    EXPECT_FALSE(db->flush());
    EXPECT_EQ(db->boolean(PreferenceKey::hasSeenWelcome), true);
    // Only commits that succeed are counted, so the failed attempt leaves this at 0.
    EXPECT_EQ(db->commitCount(), 0u);

    // With the blocker gone neither the file nor its folder exists, so the next flush has to
    // create both.
    ASSERT_TRUE(blocker.remove());
    EXPECT_TRUE(db->flush()) << "the queued key is written with the next attempt";
    EXPECT_EQ(PreferencesDatabase(path()).boolean(PreferenceKey::hasSeenWelcome), true);
}

}  // namespace
}  // namespace ovra
