// The preferences file: read, changed, written and read back. Whatever the
// file holds, every entry that was readable is still there afterwards with
// its value, the changes are there too, and the original bytes are either
// the file itself (a whole file is never rewritten by reading it) or the
// damaged copy kept beside it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.hpp"
#include "services/preferences/PreferencesDatabase.hpp"

using namespace ovra;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view likesKey = "wallpaper.favorites";
constexpr std::string_view welcomeKey = "app.hasSeenWelcome";

// Every way a value can be read, so that a change of kind shows.
struct Reading {
    bool present = false;
    std::optional<std::string> string;
    std::optional<double> number;
    std::optional<std::int64_t> integer;
    std::optional<bool> boolean;
    std::optional<Instant> date;
    std::optional<std::vector<std::string>> strings;
    bool operator==(const Reading&) const = default;
};

Reading read(const PreferencesDatabase& db, const std::string& key) {
    Reading r;
    r.present = db.contains(key);
    r.string = db.string(key);
    r.number = db.number(key);
    r.integer = db.integer(key);
    r.boolean = db.boolean(key);
    r.date = db.date(key);
    r.strings = db.stringArray(key);
    return r;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fuzz::scratchFolder("preferences");
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path(), ignored);
    const QString path = QString::fromStdString((folder / "preferences.json").string());
    const std::string_view input = fuzz::bytes(data, size);
    {
        std::ofstream out(folder / "preferences.json", std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const QByteArray original(input.data(), qsizetype(input.size()));

    std::map<std::string, Reading> before;
    std::vector<std::string> likes;
    bool welcome = false;
    {
        PreferencesDatabase db(path, std::chrono::milliseconds(0));
        std::vector<std::string> keys;
        if (const auto& recovery = db.recovery()) {
            // Damaged: kept aside byte for byte before anything else happens.
            fuzz::require(recovery->damagedCopyPath != path, "a damaged file is moved aside");
            fuzz::require(fileBytes(recovery->damagedCopyPath) == original, "the damaged copy is byte for byte");
            keys = recovery->recoveredKeys;
        } else {
            fuzz::require(fileBytes(path) == original, "reading a whole file leaves it as it is");
            const auto parsed = nlohmann::ordered_json::parse(input.begin(), input.end(), nullptr, false);
            fuzz::require(parsed.is_object(), "only an object reads as whole");
            for (const auto& item : parsed.items()) keys.push_back(item.key());
        }
        for (const std::string& key : keys) before[key] = read(db, key);
        for (const auto& [key, reading] : before) fuzz::require(reading.present, "every recovered key is there");

        // A like and a setting change, as a visitor would make them.
        likes = db.stringArray(likesKey).value_or(std::vector<std::string>{});
        likes.push_back("fuzz-like");
        db.setStringArray(likesKey, likes);
        welcome = !db.boolean(welcomeKey).value_or(false);
        db.setBool(welcomeKey, welcome);
        fuzz::require(db.flush(), "the changes are written");
    }

    PreferencesDatabase again(path, std::chrono::milliseconds(0));
    fuzz::require(!again.recovery(), "what Ovra wrote reads as whole");
    for (const auto& [key, reading] : before) {
        if (key == likesKey || key == welcomeKey) continue;
        fuzz::require(read(again, key) == reading, "nothing readable is lost");
    }
    std::vector<std::string> normalisedLikes;
    for (const std::string& like : likes) normalisedLikes.push_back(like);
    fuzz::require(again.stringArray(likesKey) == normalisedLikes, "the likes are kept with the new one");
    fuzz::require(again.boolean(welcomeKey) == welcome, "the setting is changed");
    return 0;
}
