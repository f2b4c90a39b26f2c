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

// Runs the preferences database and the store on top of it against a real JSON file in a temporary
// folder. Tests put raw bytes on disk to play an earlier run, a hand edit or a damaged file, then
// open a database and compare what it reports with what the file holds. Setters change the value
// in memory at once, while flush() brings pending keys to disk, so tests flush before they look at
// the bytes. Several databases may be open on one path, and opening a fresh one shows what really
// reached the file.
class PreferencesFile : public ::testing::Test {
protected:
    QString path() const { return dir.path() + QStringLiteral("/Ovra/preferences.json"); }

    // Writes in place and past the database, as an outside editor would, so a database that is
    // already open gets no notice from this helper. A failed ASSERT ends this helper but not the
    // test.
    void write(const QByteArray& contents) {
        QDir().mkpath(dir.path() + QStringLiteral("/Ovra"));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    // A missing or unreadable file gives empty bytes, the same as an empty file.
    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The delay is zero unless a test wants to see how writes are gathered; each call makes an
    // independent database on the same path.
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
    EXPECT_FALSE(QFile::exists(path())) << "reading writes nothing";
}

TEST_F(PreferencesFile, StoredValuesAreRepairedOnReadingAndNeverWrittenBack) {
    struct Case {
        const char* json;
        // Each case carries its own check, so that one table can cover fields of different types.
        std::function<void(const AppPreferences&)> check;
    };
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
    // Numbers out of range go to the nearest limit, while values of the wrong kind give the
    // default. For columns, 9 becomes 7 and 1 becomes 4, but 5.5 and the text "4" give the default
    // 5. The smallest 64-bit integer still fits and becomes 4; 18446744073709551615 does not fit
    // and gives 5. Timeline zoom goes to the nearest step: 130 is 20 from 150 and 30 from 100, so
    // it becomes 150, and 125, halfway between, goes down to 100.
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
             // Stored names must match exactly: a language code or a capital letter falls back to
             // the system setting.
             EXPECT_EQ(p.languagePreference, LanguagePreference::system);
             EXPECT_EQ(p.appearancePreference, AppearancePreference::system);
         }},
        {R"({"app.showMenuBarIcon": 0, "content.showsSensitiveArtworks": "true", "gallery.dailyShuffle": false})",
         [](const AppPreferences& p) {
             // Neither the number 0 nor the text "true" counts as a boolean, so the first two
             // fields keep their defaults, true and false. The third holds a real boolean and is
             // taken.
             EXPECT_TRUE(p.showMenuBarIcon);
             EXPECT_FALSE(p.showsSensitiveArtworks);
             EXPECT_FALSE(p.dailyShuffleGallery);
         }},
    };
    for (const Case& c : cases) {
        write(c.json);
        PreferencesStore store(open());
        SCOPED_TRACE(c.json);
        c.check(store.loadAppPreferences());
        // Flushing before the comparison would bring out a repair that had been queued for
        // writing.
        store.database().flush();
        EXPECT_EQ(read(), QByteArray(c.json));
    }
}

TEST_F(PreferencesFile, SelectionModesDecodeWithTheirOlderNames) {
    struct Case {
        const char* stored;
        SelectionMode expected;
    };
    // The name before the first colon picks the mode, and the rest is its argument. So
    // "artist:a:b" gives the artist "a:b", and "likes:extra" ignores its extra text. A missing or
    // unknown argument, an unknown name or another letter case gives the recommended mode, while
    // an empty part before the name is skipped.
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
    write(
        R"({"wallpaper.frequency": "Daily", "wallpaper.target": "currentDesktop", "wallpaper.lastChangedAt": "soon"})");
    {
        PreferencesStore store(open());
        // "Daily" with a capital is no known frequency, and "soon" is no date; both are dropped
        // without affecting the valid target beside them.
        EXPECT_EQ(store.loadSchedule().frequency, RotationFrequency::off);
        EXPECT_FALSE(store.loadSchedule().lastChangedAt);
        EXPECT_EQ(store.wallpaperTarget(), WallpaperTarget::currentDesktop);

        const Instant at = Instant(std::chrono::milliseconds(1741147200123));  // 2025-03-05T04:00:00.123Z
        WallpaperSchedule schedule{RotationFrequency::daily, SelectionMode::forArtist("x:y"), at, "w-1"};
        store.saveSchedule(schedule);
        EXPECT_EQ(store.loadSchedule(), schedule);
        // The store already returns the new schedule from memory, so the file can be checked only
        // after a flush.
        ASSERT_TRUE(store.database().flush());
        EXPECT_TRUE(read().contains("\"2025-03-05T04:00:00.123Z\""));
    }
    {
        // The first store is gone by now, so these values come from the file.
        PreferencesStore store(open());
        EXPECT_EQ(store.loadSchedule().lastArtworkId, std::optional<std::string>("w-1"));
        WallpaperSchedule schedule = store.loadSchedule();
        // Saving without a date has to remove the key. If it merely skipped the field, the old
        // date would stay and come back at the next start.
        schedule.lastChangedAt.reset();
        store.saveSchedule(schedule);
        ASSERT_TRUE(store.database().flush());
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
    // An integer also reads as a number, but a fraction does not read as an integer, and 5 does
    // not read as a boolean.
    EXPECT_FALSE(db->integer("f"));
    EXPECT_FALSE(db->integer("s"));
    EXPECT_EQ(db->number("i"), 5.0);
    EXPECT_FALSE(db->boolean("i"));
    EXPECT_EQ(db->boolean("b"), true);
    // A null entry counts as present although it has no value of the kinds asked for, so
    // contains() is no promise that a getter returns something.
    EXPECT_TRUE(db->contains("n"));
    EXPECT_FALSE(db->string("n"));
    EXPECT_EQ(db->stringArray("a"), (std::vector<std::string>{"x", "y"})) << "one bad element keeps the others";
    EXPECT_FALSE(db->stringArray("notArray"));
    EXPECT_EQ(db->date("d1"), Instant(std::chrono::milliseconds(1741147200000)));
    // A date without a time is refused. An offset is accepted and converted: 04:00 at +09:00 is
    // 19:00 UTC on the day before, hence nine hours of milliseconds taken off.
    EXPECT_FALSE(db->date("d2"));
    EXPECT_EQ(db->date("d3"), Instant(std::chrono::milliseconds(1741147200000 - 9 * 3600 * 1000)));
}

// Damaged files as a crash, a disk or a hand edit leave them: at opening the
// readable entries are kept (the likes first among them), the damaged bytes
// are kept aside unchanged, and a new file holds what was recovered.
TEST_F(PreferencesFile, ADamagedFileKeepsWhatCanBeReadAndItsBytesAside) {
    // The likes come first in the text, so the cases that cut off the end can still recover them.
    const QByteArray full = R"({
  "wallpaper.favorites": ["monet-1", "hokusai-2", "vermeer-3"],
  "app.appearance": "dark",
  "gallery.zoomColumns": 4,
  "wallpaper.frequency": "daily",
  "app.language": "japanese"
})";
    struct Case {
        const char* name;
        QByteArray contents;
        std::vector<std::string> recovered;  // keys, in file order
        std::vector<std::string> likes;
    };
    const std::vector<std::string> allKeys = {"wallpaper.favorites", "app.appearance", "gallery.zoomColumns",
                                              "wallpaper.frequency", "app.language"};
    const std::vector<std::string> allLikes = {"monet-1", "hokusai-2", "vermeer-3"};
    // Recovery works entry by entry. The cut inside the likes leaves a half-written third name, so
    // the list keeps the two complete ones. A bare word or a missing colon costs that one entry,
    // and reading goes on with the next key. Where the top level is not an object, nothing is
    // recovered. The garbage case gives its length of 18 because it contains zero bytes, at which
    // a plain C string would end.
    const Case cases[] = {
        {"trailing comma", QByteArray(full).replace("\"japanese\"\n", "\"japanese\",\n"), allKeys, allLikes},
        {"cut off inside the likes",
         full.left(full.indexOf("vermeer") + 3),
         {"wallpaper.favorites"},
         {"monet-1", "hokusai-2"}},
        {"cut off after the zoom",
         full.left(full.indexOf("\"wallpaper.frequency\"")),
         {"wallpaper.favorites", "app.appearance", "gallery.zoomColumns"},
         allLikes},
        {"one mangled value",
         QByteArray(full).replace("\"dark\"", "dark"),
         {"wallpaper.favorites", "gallery.zoomColumns", "wallpaper.frequency", "app.language"},
         allLikes},
        {"a key without its colon",
         QByteArray(full).replace("\"app.appearance\":", "\"app.appearance\""),
         {"wallpaper.favorites", "gallery.zoomColumns", "wallpaper.frequency", "app.language"},
         allLikes},
        {"an array where the object was", "[" + full + "]", {}, {}},
        {"binary garbage", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe", 18), {}, {}},
        {"an empty file", "", {}, {}},
        {"ill-formed UTF-8 in the only value", "{\"app.language\": \"\xff\xfe\"}", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder keeps the copies of earlier cases out of the count of
        // exactly one below.
        QDir(dir.path() + QStringLiteral("/Ovra")).removeRecursively();
        write(c.contents);
        auto db = open();
        // Recovery happens on opening, before any write or flush. The ASSERT guards the lines
        // below, which dereference the result.
        ASSERT_TRUE(db->recovery());
        EXPECT_EQ(db->recovery()->recoveredKeys, c.recovered);
        // A list that was lost and an empty list are treated alike here, so cases without likes
        // can use an empty vector.
        EXPECT_EQ(db->stringArray(PreferenceKey::favorites).value_or(std::vector<std::string>{}), c.likes);

        const QStringList aside =
            QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("preferences.json.broken-*")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(db->recovery()->damagedCopyPath, dir.path() + QStringLiteral("/Ovra/") + aside.first());
        QFile kept(db->recovery()->damagedCopyPath);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The bytes must match the damaged original, so whatever recovery could not read is still
        // there to be repaired by hand.
        EXPECT_EQ(kept.readAll(), c.contents) << "kept byte for byte";

        // The new file is whole and holds what was recovered; opening it
        // again finds nothing damaged.
        db.reset();
        auto again = open();
        EXPECT_FALSE(again->recovery());
        EXPECT_EQ(again->stringArray(PreferenceKey::favorites).value_or(std::vector<std::string>{}), c.likes);
        for (const std::string& key : c.recovered) EXPECT_TRUE(again->contains(key)) << key;
    }

    // What the recovered entries read as, for the full-file cases.
    write(QByteArray(full).replace("\"japanese\"\n", "\"japanese\",\n"));
    // The loop looked at keys and likes; this checks that the other recovered values still have
    // their right types and contents.
    PreferencesStore store(open());
    const AppPreferences p = store.loadAppPreferences();
    EXPECT_EQ(p.appearancePreference, AppearancePreference::dark);
    EXPECT_EQ(p.galleryZoom.columns(), 4);
    EXPECT_EQ(p.languagePreference, LanguagePreference::japanese);
    EXPECT_EQ(store.loadSchedule().frequency, RotationFrequency::daily);
}

TEST_F(PreferencesFile, AWellFormedFileWithAValueOfAnotherKindIsNotDamaged) {
    const QByteArray contents = R"({"wallpaper.favorites": ["a"], "app.windowOpacity": "high"})";
    write(contents);
    auto db = open();
    // Only broken syntax or structure counts as damage. A text where a number belongs gives the
    // default when read, and no copy is set aside or new file written.
    EXPECT_FALSE(db->recovery());
    EXPECT_EQ(PreferencesStore(db).loadAppPreferences().windowOpacity.value, 1.0);
    EXPECT_EQ(db->stringArray(PreferenceKey::favorites), (std::vector<std::string>{"a"}));
    EXPECT_EQ(read(), contents) << "left as it is";
}

TEST_F(PreferencesFile, DatesOutsideWhatAnInstantHoldsAreInvalidEntries) {
    struct Case {
        const char* text;
        bool readable;
    };
    // The refused dates are well formed, so it is their distance from 1970 that rules them out.
    // Converting them without a range check could overflow and give a wrong but plausible date.
    const Case cases[] = {
        {"2263-01-01T00:00:00.000Z", false}, {"9999-12-31T23:59:59.999Z", false}, {"1600-01-01T00:00:00.000Z", false},
        {"2261-12-31T00:00:00.000Z", true},  {"1970-01-01T00:00:00.000Z", true},  {"2025-03-05T04:00:00.000Z", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(QByteArray("{\"wallpaper.lastChangedAt\": \"") + c.text + "\"}");
        PreferencesStore store(open());
        const auto date = store.loadSchedule().lastChangedAt;
        // An unreadable date leaves the field empty rather than moving it to the nearest date that
        // fits.
        EXPECT_EQ(bool(date), c.readable);
        if (date) EXPECT_EQ(PreferencesDatabase::dateText(*date), c.text) << "read back to the same text";
    }
}

TEST_F(PreferencesFile, AFileBrokenWhileOvraRunsLosesNothingItKnew) {
    write(
        R"({"app.language": "japanese", "wallpaper.favorites": ["a", "b"], "privacy.sharesAnonymousUsageData": false})");
    auto db = open();
    // An edit with one syntax error, made while Ovra runs.
    const QByteArray broken = R"({"app.language": "japanese", "wallpaper.favorites": ["a", "b"],})";
    // This text also leaves out the privacy key, so the false expected for it below has to come
    // from what db read before the edit.
    write(broken);
    // Setting any key gives the flush something to write, which makes db meet the broken file.
    db->setBool(PreferenceKey::hasSeenWelcome, true);
    ASSERT_TRUE(db->flush());

    // The fresh database shows what the file now holds and db shows what stayed in memory; both
    // must have the old keys and the new one.
    for (const auto& source : {std::make_shared<PreferencesDatabase>(path()), db}) {
        EXPECT_EQ(source->string(PreferenceKey::language), std::optional<std::string>("japanese"));
        EXPECT_EQ(source->stringArray(PreferenceKey::favorites), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(source->boolean(PreferenceKey::sharesAnonymousUsageData), false);
        EXPECT_EQ(source->boolean(PreferenceKey::hasSeenWelcome), true);
    }
    const QStringList aside =
        QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("preferences.json.broken-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.path() + QStringLiteral("/Ovra/") + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
}

TEST_F(PreferencesFile, AFileThatCannotBeReadIsLeftAloneAndWritesWait) {
    // A folder where the file should be: it exists but cannot be read.
    ASSERT_TRUE(QDir().mkpath(path()));
    auto db = open();
    db->setBool(PreferenceKey::hasSeenWelcome, true);
    // The flush has to fail rather than replace something whose contents it could not read, and
    // the key stays queued.
    EXPECT_FALSE(db->flush());
    EXPECT_TRUE(QFileInfo(path()).isDir()) << "never moved aside as if broken";
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("*.broken-*")}).isEmpty());
    // A failed write does not take back the value in memory.
    EXPECT_EQ(db->boolean(PreferenceKey::hasSeenWelcome), true);

    // Once the obstacle is gone, the next flush succeeds without the key being set again.
    ASSERT_TRUE(QDir(path()).removeRecursively());
    EXPECT_TRUE(db->flush()) << "the queued key is written once the file can be read";
    EXPECT_EQ(PreferencesDatabase(path()).boolean(PreferenceKey::hasSeenWelcome), true);
}

TEST_F(PreferencesFile, AFileBeyondSaneBoundsIsTreatedAsBrokenBeforeItIsCopied) {
    struct Case {
        const char* name;
        QByteArray contents;
    };
    // The surrounding object is a level of its own, so nested(64) is 65 levels deep.
    const auto nested = [](int depth) { return "{\"x\": " + QByteArray(depth, '[') + QByteArray(depth, ']') + "}"; };
    const auto large = [] {
        QByteArray bytes = "{\"x\": \"";
        // The text is well-formed JSON, so its size of over nine million bytes is the sole reason
        // to refuse it.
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
        // The entry is not recovered, unlike those of a file with a plain syntax error.
        EXPECT_FALSE(db->contains("x"));
        db->setBool(PreferenceKey::hasSeenWelcome, true);
        ASSERT_TRUE(db->flush());
        // A small size shows that the oversized or deeply nested value was not carried over into
        // the new file.
        EXPECT_LT(QFileInfo(path()).size(), 1024);
        EXPECT_EQ(
            QDir(dir.path() + QStringLiteral("/Ovra")).entryList({QStringLiteral("preferences.json.broken-*")}).size(),
            1);
        EXPECT_EQ(PreferencesDatabase(path()).boolean(PreferenceKey::hasSeenWelcome), true);
    }
    // Nesting a person may well write stays readable, brackets in strings do not count.
    write("{\"x\": " + QByteArray(40, '[') + QByteArray(40, ']') + ", \"s\": \"" + QByteArray(500, '[') + "\"}");
    EXPECT_TRUE(open()->contains("x"));
}

TEST_F(PreferencesFile, TwoWritersAndAnOutsideEditKeepEachOthersKeys) {
    write(R"({"unknown.key": [1, 2]})");
    // Both databases are opened before either writes, so the second one's first reading lacks the
    // language set by the first. Its flush has to merge its own key into the current file; writing
    // out its memory as a whole would lose that language.
    auto first = open();
    auto second = open();
    first->setString(PreferenceKey::language, "japanese");
    second->setBool(PreferenceKey::showMenuBarIcon, false);
    ASSERT_TRUE(first->flush());
    ASSERT_TRUE(second->flush());

    // An outside edit between two writes survives the next write of another key.
    QByteArray edited = read();
    // The new key goes in front of an existing one, with its comma, so the edited text remains
    // valid JSON.
    edited.replace("\"unknown.key\"", "\"updates.includesBetaChannel\": true, \"unknown.key\"");
    write(edited);
    // The key written here differs from the edited one, so both changes can stand side by side.
    first->setDouble(PreferenceKey::windowOpacity, 0.75);
    ASSERT_TRUE(first->flush());

    PreferencesDatabase fresh(path());
    EXPECT_EQ(fresh.string(PreferenceKey::language), std::optional<std::string>("japanese"));
    EXPECT_EQ(fresh.boolean(PreferenceKey::showMenuBarIcon), false);
    EXPECT_EQ(fresh.boolean(PreferenceKey::includesBetaChannel), true);
    EXPECT_EQ(fresh.number(PreferenceKey::windowOpacity), 0.75);
    // A key the program does not know has to survive the rewrites too.
    EXPECT_TRUE(fresh.contains("unknown.key"));
    // The writer that flushed last also sees the other's key in memory now.
    EXPECT_EQ(first->boolean(PreferenceKey::showMenuBarIcon), false);

    // The rewritten file must not be readable for the group or for others, whatever the
    // permissions it was first created with.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(PreferencesFile, WritesAreSeenAtOnceAndCoalescedIntoFewCommits) {
    // The delay is long compared with the loop, so the twenty steps should fall into one waiting
    // period.
    auto db = open(200ms);
    for (int step = 0; step < 20; ++step) {
        db->setDouble(PreferenceKey::windowOpacity, 0.5 + step * 0.025);
        // Reading back right after setting shows that the delay applies to the file and not to the
        // value in memory.
        EXPECT_EQ(db->number(PreferenceKey::windowOpacity), 0.5 + step * 0.025);
    }
    ASSERT_TRUE(db->flush());
    // Two commits are allowed, because the delay may run out once during the loop on a slow
    // machine before flush() writes the rest.
    EXPECT_LE(db->commitCount(), 2u);
    // The last step counts: 0.5 + 19 * 0.025 is 0.975, so gathering writes must keep the newest
    // value.
    EXPECT_EQ(PreferencesDatabase(path()).number(PreferenceKey::windowOpacity), 0.5 + 19 * 0.025);
}

TEST_F(PreferencesFile, AFailedWriteKeepsTheKeysForTheNextAttempt) {
    // A plain file where the folder should be: the write cannot happen.
    QFile blocker(dir.path() + QStringLiteral("/Ovra"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto db = open();
    db->setBool(PreferenceKey::hasSeenWelcome, true);
    EXPECT_FALSE(db->flush());
    EXPECT_EQ(db->boolean(PreferenceKey::hasSeenWelcome), true);
    // The failed attempt is not counted as a commit.
    EXPECT_EQ(db->commitCount(), 0u);

    // With the blocking file gone, the next flush has to create the folder as well as write the
    // key that is still queued.
    ASSERT_TRUE(blocker.remove());
    EXPECT_TRUE(db->flush()) << "the queued key is written with the next attempt";
    EXPECT_EQ(PreferencesDatabase(path()).boolean(PreferenceKey::hasSeenWelcome), true);
}

}  // namespace
}  // namespace ovra
