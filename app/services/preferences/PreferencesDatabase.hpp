#pragma once
// The user's preferences file: one flat JSON object keyed by dotted names
// ("app.language", "wallpaper.favorites" …), kept in memory and written back
// by a background thread.
//
// Reads are typed: a value of another kind reads as absent, and nothing is
// ever written back on read. A write changes the memory at once (the next
// read sees it) and queues the key; the writer thread coalesces queued keys,
// takes the lock file beside the preferences file, re-reads the file, applies
// only its own queued keys and replaces the file atomically. Two processes or
// an edit from outside therefore never undo each other's keys: each key keeps
// its last writer. A damaged file (not a JSON object) is never overwritten:
// at opening, what can still be read of it is kept, the file is renamed
// aside byte for byte and a new file with the readable entries takes its
// place; `recovery()` then says what happened, for the notice the user sees.

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "wallpaper/Calendar.hpp"

namespace ovra {

class PreferencesDatabase {
public:
    // Queued keys wait this long after the first of them before they are
    // written, so a slider drag costs a few file writes, not one per step.
    static constexpr std::chrono::milliseconds defaultCoalescingDelay{200};

    explicit PreferencesDatabase(QString filePath, std::chrono::milliseconds coalescingDelay = defaultCoalescingDelay);
    // Writes what is still queued, then stops the writer thread.
    ~PreferencesDatabase();

    PreferencesDatabase(const PreferencesDatabase&) = delete;
    PreferencesDatabase& operator=(const PreferencesDatabase&) = delete;

    // "$XDG_CONFIG_HOME/Ovra/preferences.json" (or ~/.config/…).
    static QString standardFilePath();

    const QString& filePath() const { return filePath_; }

    // What opening a damaged file did: where its bytes were kept and which
    // entries could still be read (none: every value is its default).
    struct Recovery {
        QString damagedCopyPath;
        std::vector<std::string> recoveredKeys;
    };
    // Set only when the file was damaged at opening.
    const std::optional<Recovery>& recovery() const { return recovery_; }

    bool contains(std::string_view key) const;
    // Strings come back in canonical composition (NFC).
    std::optional<std::string> string(std::string_view key) const;
    // Any finite JSON number.
    std::optional<double> number(std::string_view key) const;
    // A JSON integer inside the signed 64-bit range, or a number with an
    // integral value inside it; 5.5 and "5" are no integers.
    std::optional<std::int64_t> integer(std::string_view key) const;
    // true or false only.
    std::optional<bool> boolean(std::string_view key) const;
    // RFC 3339 text ("2025-03-05T04:00:00.000Z"); anything unreadable is absent.
    std::optional<Instant> date(std::string_view key) const;
    // An array's string elements in order; other elements are skipped. Absent
    // when the value is no array.
    std::optional<std::vector<std::string>> stringArray(std::string_view key) const;

    void setString(std::string_view key, std::string_view value);
    void setDouble(std::string_view key, double value);
    void setInteger(std::string_view key, std::int64_t value);
    void setBool(std::string_view key, bool value);
    void setDate(std::string_view key, Instant value);
    void setStringArray(std::string_view key, const std::vector<std::string>& value);
    void remove(std::string_view key);

    // Blocks until every change made so far has been written, or the attempt
    // failed (the keys then stay queued for the next write). True on success.
    bool flush();

    // How many times the file has been replaced (for measurements).
    std::uint64_t commitCount() const;

    // The date text written for an instant: UTC with milliseconds.
    static std::string dateText(Instant instant);

private:
    using Json = nlohmann::ordered_json;

    void set(std::string_view key, std::optional<Json> value);
    const Json* find(std::string_view key) const;  // under mutex_
    void run();
    bool writePending(const std::map<std::string, std::optional<Json>>& changes, Json& merged);
    bool replaceDamagedFile(const QString& aside);

    QString filePath_;
    std::chrono::milliseconds coalescingDelay_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Json root_ = Json::object();
    std::map<std::string, std::optional<Json>> pending_;  // none = remove the key
    std::uint64_t changeGeneration_ = 0;
    std::uint64_t attemptedGeneration_ = 0;
    std::uint64_t writtenGeneration_ = 0;
    std::optional<std::chrono::steady_clock::time_point> firstPendingAt_;
    std::uint64_t attempts_ = 0;
    bool inFlight_ = false;
    bool flushRequested_ = false;
    bool stopping_ = false;
    std::uint64_t commits_ = 0;
    std::optional<Recovery> recovery_;
    std::thread writer_;
};

}  // namespace ovra
