#include "services/preferences/PreferencesDatabase.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <pthread.h>

#include <cmath>
#include <limits>

#include "services/preferences/PreferencesSalvage.hpp"
#include "support/Text.hpp"
#include "support/WorkerBudgets.hpp"

namespace ovra {

namespace {

using Json = nlohmann::ordered_json;

// A file that is not a JSON object, or one far beyond what a preferences file
// holds (megabytes, deep nesting), reads as empty and is renamed aside before
// the next write, never overwritten; that write starts from every value held
// in memory, so a broken edit loses nothing this process knew. A file that
// cannot be opened or read is no broken file: it is left alone and writes
// fail (their keys stay queued) until it can be read again.
enum class FileState { missing, object, corrupt, unreadable };

struct FileContents {
    FileState state = FileState::missing;
    Json object = Json::object();
    // Of a corrupt file: the entries that could still be read.
    Json readable = Json::object();
};

// A preferences file is a small flat object. Anything far beyond that is no
// file Ovra or a person editing it wrote: it is treated as corrupt before a
// byte of it is parsed or copied, so that a huge or deeply nested file can
// neither stall start-up nor exhaust the stack or the memory when the
// document is copied and written back.
constexpr qint64 maximumFileSize = 8 * 1024 * 1024;
constexpr int maximumNestingDepth = 64;

// Whether the arrays and objects nest deeper than the bound; brackets inside
// strings do not count.
bool nestsTooDeep(const QByteArray& bytes) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maximumNestingDepth) return true;
            break;
        case ']':
        case '}':
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return false;
}

FileContents readFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) return {};
    // A file that cannot be opened (no permission, a folder in its place, an
    // input/output error) is not known to be broken: it is left alone.
    if (!file.open(QIODevice::ReadOnly)) return {FileState::unreadable, Json::object()};
    if (file.size() > maximumFileSize) return {FileState::corrupt, Json::object()};
    const QByteArray bytes = file.read(maximumFileSize + 1);
    if (file.error() != QFileDevice::NoError) return {FileState::unreadable, Json::object()};
    if (bytes.size() > maximumFileSize) return {FileState::corrupt, Json::object()};
    const auto salvage = [&] {
        return PreferencesSalvage::readableEntries(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                   maximumNestingDepth);
    };
    if (nestsTooDeep(bytes)) return {FileState::corrupt, Json::object(), salvage()};
    // The parser rejects ill-formed UTF-8 inside strings as well.
    Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return {FileState::corrupt, Json::object(), salvage()};
    return {FileState::object, std::move(parsed)};
}

QString brokenStamp() { return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'")); }

}  // namespace

PreferencesDatabase::PreferencesDatabase(QString filePath, std::chrono::milliseconds coalescingDelay)
    : filePath_(std::move(filePath)), coalescingDelay_(coalescingDelay) {
    FileContents contents = readFile(filePath_);
    if (contents.state == FileState::corrupt) {
        root_ = std::move(contents.readable);
        Recovery recovery;
        for (const auto& entry : root_.items()) recovery.recoveredKeys.push_back(entry.key());
        recovery.damagedCopyPath = filePath_ + QStringLiteral(".broken-") + brokenStamp();
        // Kept aside now, so the notice can say where; should that fail, the
        // first write tries again and nothing is overwritten meanwhile.
        if (!replaceDamagedFile(recovery.damagedCopyPath)) recovery.damagedCopyPath = filePath_;
        recovery_ = std::move(recovery);
    } else {
        root_ = std::move(contents.object);
    }
    writer_ = std::thread([this] { run(); });
}

bool PreferencesDatabase::replaceDamagedFile(const QString& aside) {
    QLockFile lockFile(filePath_ + QStringLiteral(".lock"));
    lockFile.setStaleLockTime(10000);
    if (!lockFile.tryLock(5000)) return false;
    // Another instance may have replaced it meanwhile.
    if (readFile(filePath_).state != FileState::corrupt) return false;
    if (!QFile::rename(filePath_, aside)) return false;
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly)) return true;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string textValue = root_.dump(2) + "\n";
    if (file.write(textValue.data(), qint64(textValue.size())) != qint64(textValue.size())) {
        file.cancelWriting();
        return true;
    }
    file.commit();
    return true;
}

PreferencesDatabase::~PreferencesDatabase() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

QString PreferencesDatabase::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ovra/preferences.json");
}

const PreferencesDatabase::Json* PreferencesDatabase::find(std::string_view key) const {
    const auto it = root_.find(std::string(key));
    return it == root_.end() ? nullptr : &*it;
}

bool PreferencesDatabase::contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

std::optional<std::string> PreferencesDatabase::string(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* value = find(key);
    if (!value || !value->is_string()) return std::nullopt;
    return text::nfc(value->get_ref<const std::string&>());
}

std::optional<double> PreferencesDatabase::number(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* value = find(key);
    if (!value || !value->is_number()) return std::nullopt;
    // A literal beyond a double's range reads as infinite, which JSON cannot
    // write back: it is no number.
    const double number = value->get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<std::int64_t> PreferencesDatabase::integer(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* value = find(key);
    if (!value) return std::nullopt;
    if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return std::int64_t(u);
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // 2^63 is the first double beyond the range.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return std::int64_t(d);
    }
    return std::nullopt;
}

std::optional<bool> PreferencesDatabase::boolean(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* value = find(key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<Instant> PreferencesDatabase::date(std::string_view key) const {
    std::string textValue;
    {
        std::lock_guard lock(mutex_);
        const Json* value = find(key);
        if (!value || !value->is_string()) return std::nullopt;
        textValue = value->get<std::string>();
    }
    const QString raw = QString::fromStdString(textValue);
    // RFC 3339 needs the date, the "T", the time and a zone.
    if (raw.size() < 20 || raw.at(10) != QLatin1Char('T')) return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(raw, Qt::ISODateWithMs);
    if (!parsed.isValid() || parsed.timeSpec() == Qt::LocalTime) return std::nullopt;
    // An instant holds only some centuries around 1970 (nanoseconds in 64
    // bits: 1677 to 2262). A date outside whole years of that span, with room
    // for the day arithmetic of the schedule, is no date Ovra wrote: it is an
    // invalid entry and reads as absent.
    using std::chrono::milliseconds;
    const QDateTime utc = parsed.toUTC();
    if (utc.date().year() < 1678 || utc.date().year() > 2261) return std::nullopt;
    const qint64 ms = utc.toMSecsSinceEpoch();
    return Instant(milliseconds(ms));
}

std::optional<std::vector<std::string>> PreferencesDatabase::stringArray(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* value = find(key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(value->size());
    for (const Json& element : *value) {
        if (element.is_string()) out.push_back(text::nfc(element.get_ref<const std::string&>()));
    }
    return out;
}

std::string PreferencesDatabase::dateText(Instant instant) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"))
        .toStdString();
}

void PreferencesDatabase::setString(std::string_view key, std::string_view value) {
    set(key, Json(std::string(value)));
}
void PreferencesDatabase::setDouble(std::string_view key, double value) {
    // JSON has no text for non-finite numbers; such a value is not stored.
    if (!std::isfinite(value)) return;
    set(key, Json(value));
}
void PreferencesDatabase::setInteger(std::string_view key, std::int64_t value) { set(key, Json(value)); }
void PreferencesDatabase::setBool(std::string_view key, bool value) { set(key, Json(value)); }
void PreferencesDatabase::setDate(std::string_view key, Instant value) { set(key, Json(dateText(value))); }
void PreferencesDatabase::setStringArray(std::string_view key, const std::vector<std::string>& value) {
    set(key, Json(value));
}
void PreferencesDatabase::remove(std::string_view key) { set(key, std::nullopt); }

void PreferencesDatabase::set(std::string_view key, std::optional<Json> value) {
    {
        std::lock_guard lock(mutex_);
        const std::string name(key);
        if (value)
            root_[name] = *value;
        else
            root_.erase(name);
        pending_[name] = std::move(value);
        ++changeGeneration_;
        if (!firstPendingAt_) firstPendingAt_ = std::chrono::steady_clock::now();
    }
    wake_.notify_all();
}

bool PreferencesDatabase::flush() {
    std::unique_lock lock(mutex_);
    if (pending_.empty() && !inFlight_) return true;
    const std::uint64_t target = changeGeneration_;
    const std::uint64_t attempts = attempts_;
    flushRequested_ = true;
    wake_.notify_all();
    done_.wait(lock, [&] { return (attempts_ > attempts && attemptedGeneration_ >= target) || stopping_; });
    return writtenGeneration_ >= target;
}

std::uint64_t PreferencesDatabase::commitCount() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

void PreferencesDatabase::run() {
    pthread_setname_np(pthread_self(), workerBudget(Worker::preferencesWriter).name.data());
    std::unique_lock lock(mutex_);
    for (;;) {
        // Wait for queued keys whose delay has passed, or an explicit flush.
        // A failed write is retried with the next change or flush, not in a loop.
        for (;;) {
            if (stopping_) return;
            const bool haveWork = !pending_.empty() && (changeGeneration_ > attemptedGeneration_ || flushRequested_);
            if (!haveWork) {
                flushRequested_ = false;
                wake_.wait(lock);
                continue;
            }
            if (flushRequested_ || !firstPendingAt_) break;
            const auto due = *firstPendingAt_ + coalescingDelay_;
            if (std::chrono::steady_clock::now() >= due) break;
            wake_.wait_until(lock, due);
        }

        const std::uint64_t generation = changeGeneration_;
        std::map<std::string, std::optional<Json>> changes;
        changes.swap(pending_);
        firstPendingAt_.reset();
        flushRequested_ = false;
        inFlight_ = true;
        lock.unlock();

        Json merged;
        const bool written = writePending(changes, merged);

        lock.lock();
        inFlight_ = false;
        if (written) {
            // The file now holds everyone's keys; keys changed meanwhile stay ours.
            root_ = std::move(merged);
            for (const auto& [key, value] : pending_) {
                if (value)
                    root_[key] = *value;
                else
                    root_.erase(key);
            }
            writtenGeneration_ = generation;
            ++commits_;
        } else {
            // Keep the keys for the next attempt, under any newer value.
            for (auto& [key, value] : changes) pending_.try_emplace(key, std::move(value));
        }
        attemptedGeneration_ = generation;
        ++attempts_;
        done_.notify_all();
    }
}

bool PreferencesDatabase::writePending(const std::map<std::string, std::optional<Json>>& changes, Json& merged) {
    const QFileInfo info(filePath_);
    QDir folder = info.dir();
    if (!folder.exists()) {
        if (!QDir().mkpath(folder.absolutePath())) return false;
        QFile::setPermissions(folder.absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QLockFile lockFile(filePath_ + QStringLiteral(".lock"));
    lockFile.setStaleLockTime(10000);
    if (!lockFile.tryLock(5000)) return false;

    FileContents current = readFile(filePath_);
    // A file that cannot be read is not replaced: the keys stay queued.
    if (current.state == FileState::unreadable) return false;
    if (current.state == FileState::corrupt) {
        // Keep whatever was there for the user to recover; never overwrite it.
        const QString aside = filePath_ + QStringLiteral(".broken-") + brokenStamp();
        if (!QFile::rename(filePath_, aside)) return false;
        // The new file starts from everything this process knows, not from
        // nothing: the values in memory already include the queued changes.
        std::lock_guard lock(mutex_);
        current.object = root_;
    }
    merged = std::move(current.object);
    for (const auto& [key, value] : changes) {
        if (value)
            merged[key] = *value;
        else
            merged.erase(key);
    }

    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string textValue = merged.dump(2) + "\n";
    if (file.write(textValue.data(), qint64(textValue.size())) != qint64(textValue.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace ovra
