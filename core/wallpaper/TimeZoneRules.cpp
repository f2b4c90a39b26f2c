#include "wallpaper/TimeZoneRules.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "wallpaper/CivilDays.hpp"

namespace ovra {
namespace {

using civil::floorDiv;

[[noreturn]] void malformed(const char* what) {
    throw std::invalid_argument(std::string("malformed zone file: ") + what);
}

// Offsets and rule times: hours up to 167 either way.
constexpr std::int32_t largestOffsetSeconds = 167 * 3600 + 59 * 60 + 59;

// Transitions this far from 1970 (about 35,000 years) are never reached by a
// clock reading; earlier ones only set the offset the zone starts with.
constexpr std::int64_t earliestKept = -(std::int64_t{1} << 40);
constexpr std::int64_t latestKept = std::int64_t{1} << 40;

// The footer's rule is spelled out as transitions up to this year.
constexpr std::int64_t firstRuleYear = 1600;
constexpr std::int64_t lastRuleYear = 2300;

// Reads big-endian fields from the file's content, never past its end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - position_; }

    std::string_view take(std::uint64_t count) {
        if (count > remaining()) malformed("truncated");
        const auto part = bytes_.substr(position_, static_cast<std::size_t>(count));
        position_ += static_cast<std::size_t>(count);
        return part;
    }

    std::uint8_t byte() { return static_cast<std::uint8_t>(take(1)[0]); }

    std::uint64_t unsignedBigEndian(int size) {
        const auto part = take(static_cast<std::uint64_t>(size));
        std::uint64_t value = 0;
        for (const char c : part) value = (value << 8) | static_cast<std::uint8_t>(c);
        return value;
    }

    std::int64_t signedBigEndian(int size) {
        const std::uint64_t value = unsignedBigEndian(size);
        if (size == 8) return static_cast<std::int64_t>(value);
        const std::uint64_t sign = std::uint64_t{1} << (size * 8 - 1);
        return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

struct Header {
    char version = 0;
    std::uint64_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

    // The size of the data block that follows, with times of the given size.
    std::uint64_t blockSize(int timeSize) const {
        const auto t = static_cast<std::uint64_t>(timeSize);
        return timecnt * t + timecnt + typecnt * 6 + charcnt + leapcnt * (t + 4) + isstdcnt + isutcnt;
    }
};

Header readHeader(Reader& reader) {
    if (reader.take(4) != "TZif") malformed("no TZif signature");
    Header h;
    h.version = static_cast<char>(reader.byte());
    if (h.version != 0 && h.version < '2') malformed("unknown version");
    reader.take(15);
    h.isutcnt = reader.unsignedBigEndian(4);
    h.isstdcnt = reader.unsignedBigEndian(4);
    h.leapcnt = reader.unsignedBigEndian(4);
    h.timecnt = reader.unsignedBigEndian(4);
    h.typecnt = reader.unsignedBigEndian(4);
    h.charcnt = reader.unsignedBigEndian(4);
    return h;
}

struct Block {
    std::vector<std::int64_t> times;
    std::vector<std::uint8_t> types;
    std::vector<std::int32_t> offsets;  // per time type
};

Block readBlock(Reader& reader, const Header& h, int timeSize) {
    // Every count is checked against what the file holds before anything is read.
    if (h.blockSize(timeSize) > reader.remaining()) malformed("counts larger than the file");
    if (h.typecnt == 0 || h.typecnt > 256) malformed("time type count");
    if (h.charcnt == 0) malformed("no designations");
    if (h.isstdcnt != 0 && h.isstdcnt != h.typecnt) malformed("standard/wall indicator count");
    if (h.isutcnt != 0 && h.isutcnt != h.typecnt) malformed("UT/local indicator count");
    // Leap-second files count seconds the system clock does not.
    if (h.leapcnt != 0) malformed("leap second records");

    Block block;
    block.times.reserve(h.timecnt);
    for (std::uint64_t i = 0; i < h.timecnt; ++i) {
        const std::int64_t at = reader.signedBigEndian(timeSize);
        if (!block.times.empty() && at <= block.times.back()) malformed("transition times out of order");
        block.times.push_back(at);
    }
    block.types.reserve(h.timecnt);
    for (std::uint64_t i = 0; i < h.timecnt; ++i) {
        const std::uint8_t type = reader.byte();
        if (type >= h.typecnt) malformed("transition type out of range");
        block.types.push_back(type);
    }
    for (std::uint64_t i = 0; i < h.typecnt; ++i) {
        const std::int64_t utoff = reader.signedBigEndian(4);
        const std::uint8_t isdst = reader.byte();
        const std::uint8_t desigidx = reader.byte();
        if (utoff < -largestOffsetSeconds || utoff > largestOffsetSeconds) malformed("offset out of range");
        if (isdst > 1) malformed("daylight saving flag");
        if (desigidx >= h.charcnt) malformed("designation index out of range");
        block.offsets.push_back(static_cast<std::int32_t>(utoff));
    }
    reader.take(h.charcnt);
    for (std::uint64_t i = 0; i < h.isstdcnt + h.isutcnt; ++i) {
        if (reader.byte() > 1) malformed("indicator value");
    }
    return block;
}

// ---- The POSIX TZ rule of the footer ----

struct DateRule {
    enum class Kind { julianNoLeap, zeroBased, monthWeekDay } kind = Kind::monthWeekDay;
    int day = 0;  // Jn: 1 to 365; n: 0 to 365
    int month = 0, week = 0, weekday = 0;
};

struct PosixRule {
    std::int32_t standardOffset = 0;  // seconds east of UTC
    bool hasDaylight = false;
    std::int32_t daylightOffset = 0;
    DateRule start, end;
    std::int32_t startTime = 7200, endTime = 7200;  // local seconds into the day
};

class RuleParser {
public:
    explicit RuleParser(std::string_view text) : text_(text) {}

    PosixRule parse() {
        PosixRule rule;
        name();
        rule.standardOffset = -signedTime(167);
        if (atEnd()) return rule;
        name();
        rule.hasDaylight = true;
        rule.daylightOffset = rule.standardOffset + 3600;
        if (!atEnd() && peek() != ',') rule.daylightOffset = -signedTime(167);
        // Daylight time without its dates has no agreed meaning.
        expect(',');
        rule.start = date();
        if (accept('/')) rule.startTime = signedTime(167);
        expect(',');
        rule.end = date();
        if (accept('/')) rule.endTime = signedTime(167);
        if (!atEnd()) malformed("footer rule");
        return rule;
    }

private:
    bool atEnd() const { return position_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[position_]; }
    bool accept(char c) {
        if (peek() != c || atEnd()) return false;
        ++position_;
        return true;
    }
    void expect(char c) {
        if (!accept(c)) malformed("footer rule");
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    void name() {
        std::size_t length = 0;
        if (accept('<')) {
            while (!atEnd() && peek() != '>') {
                const char c = peek();
                if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-') malformed("footer zone name");
                ++position_;
                ++length;
            }
            expect('>');
        } else {
            while (!atEnd() && isAlpha(peek())) {
                ++position_;
                ++length;
            }
        }
        if (length < 3) malformed("footer zone name");
    }

    int number(int maxDigits, int largest) {
        int value = 0;
        int digits = 0;
        while (digits < maxDigits && !atEnd() && isDigit(peek())) {
            value = value * 10 + (peek() - '0');
            ++position_;
            ++digits;
        }
        if (digits == 0 || value > largest) malformed("footer number");
        return value;
    }

    // [+|-]hh[:mm[:ss]], in seconds.
    std::int32_t signedTime(int largestHours) {
        int sign = 1;
        if (accept('-')) sign = -1;
        else accept('+');
        std::int32_t seconds = number(3, largestHours) * 3600;
        if (accept(':')) {
            seconds += number(2, 59) * 60;
            if (accept(':')) seconds += number(2, 59);
        }
        return sign * seconds;
    }

    DateRule date() {
        DateRule rule;
        if (accept('J')) {
            rule.kind = DateRule::Kind::julianNoLeap;
            rule.day = number(3, 365);
            if (rule.day < 1) malformed("footer date");
        } else if (accept('M')) {
            rule.kind = DateRule::Kind::monthWeekDay;
            rule.month = number(2, 12);
            expect('.');
            rule.week = number(1, 5);
            expect('.');
            rule.weekday = number(1, 6);
            if (rule.month < 1 || rule.week < 1) malformed("footer date");
        } else {
            rule.kind = DateRule::Kind::zeroBased;
            rule.day = number(3, 365);
        }
        return rule;
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

// The day, counted from 1970-01-01, on which a footer date falls in a year.
std::int64_t ruleDay(const DateRule& rule, std::int64_t year) {
    const std::int64_t january1 = civil::daysFromCivil(year, 1, 1);
    switch (rule.kind) {
    case DateRule::Kind::julianNoLeap:
        // February 29 is never counted: day 60 is always March 1.
        return january1 + rule.day - 1 + (civil::isLeapYear(year) && rule.day >= 60 ? 1 : 0);
    case DateRule::Kind::zeroBased:
        return january1 + rule.day;
    case DateRule::Kind::monthWeekDay:
        break;
    }
    const std::int64_t first = civil::daysFromCivil(year, rule.month, 1);
    // 1970-01-01 was a Thursday (weekday 4).
    const std::int64_t firstWeekday = civil::floorMod(first + 4, 7);
    std::int64_t day = first + civil::floorMod(rule.weekday - firstWeekday, 7) + 7 * (rule.week - 1);
    const std::int64_t monthLength = civil::daysInMonth(year, rule.month);
    while (day >= first + monthLength) day -= 7;
    return day;
}

// The footer's changes of offset for every year in a range, in time order.
std::vector<TimeZoneRules::Transition> ruleTransitions(const PosixRule& rule, std::int64_t fromYear,
                                                       std::int64_t toYear) {
    std::vector<TimeZoneRules::Transition> events;
    for (std::int64_t year = fromYear; year <= toYear; ++year) {
        // The start is read in standard time, the end in daylight time.
        events.push_back({ruleDay(rule.start, year) * 86400 + rule.startTime - rule.standardOffset,
                          rule.daylightOffset});
        events.push_back({ruleDay(rule.end, year) * 86400 + rule.endTime - rule.daylightOffset,
                          rule.standardOffset});
    }
    // Stable: where one year's end meets the next year's start (daylight time
    // all year), the later rule wins.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    return events;
}

std::int64_t yearOf(std::int64_t seconds) {
    const std::int64_t clamped = std::clamp(seconds, earliestKept, latestKept);
    return civil::civilFromDays(floorDiv(clamped, 86400)).year;
}

}  // namespace

TimeZoneRules TimeZoneRules::fixed(std::int32_t offsetSeconds) {
    TimeZoneRules rules;
    rules.initialOffset_ = rules.smallestOffset_ = rules.largestOffset_ = offsetSeconds;
    return rules;
}

TimeZoneRules TimeZoneRules::parse(std::string_view tzif) {
    if (tzif.size() > maximumFileSize) malformed("too large");
    Reader reader(tzif);
    const Header first = readHeader(reader);
    Block block;
    std::optional<PosixRule> footerRule;
    if (first.version == 0) {
        block = readBlock(reader, first, 4);
    } else {
        // The 32-bit block only serves old readers: skip it.
        reader.take(first.blockSize(4));
        const Header second = readHeader(reader);
        block = readBlock(reader, second, 8);
        if (reader.byte() != '\n') malformed("no footer");
        std::size_t length = 0;
        for (Reader look = reader; look.byte() != '\n';) ++length;
        const std::string_view footer = reader.take(length);
        reader.byte();
        if (!footer.empty()) footerRule = RuleParser(footer).parse();
    }

    std::vector<Transition> all;
    std::int32_t initial = block.offsets[0];
    for (std::size_t i = 0; i < block.times.size(); ++i) {
        const std::int64_t at = block.times[i];
        const std::int32_t offset = block.offsets[block.types[i]];
        if (at < earliestKept) initial = offset;
        else if (at <= latestKept) all.push_back({at, offset});
    }
    if (footerRule) {
        // The footer's rule holds after the file's last transition, or
        // always when the file has none.
        const bool none = block.times.empty();
        const std::int64_t last = none ? 0 : block.times.back();
        if (none) initial = footerRule->standardOffset;
        if (footerRule->hasDaylight) {
            const std::int64_t fromYear = none ? firstRuleYear : std::max(firstRuleYear, yearOf(last) - 1);
            const std::size_t firstFromRule = all.size();
            for (const auto& event : ruleTransitions(*footerRule, fromYear, lastRuleYear)) {
                if (!none && event.at <= last) continue;
                // Two changes at one moment: the later one holds.
                if (all.size() > firstFromRule && all.back().at == event.at) all.back() = event;
                else all.push_back(event);
            }
        }
    }

    TimeZoneRules rules;
    rules.initialOffset_ = rules.smallestOffset_ = rules.largestOffset_ = initial;
    std::int32_t current = initial;
    for (const auto& t : all) {
        if (t.offset == current) continue;
        rules.transitions_.push_back(t);
        current = t.offset;
        rules.smallestOffset_ = std::min(rules.smallestOffset_, current);
        rules.largestOffset_ = std::max(rules.largestOffset_, current);
    }
    return rules;
}

std::int32_t TimeZoneRules::offsetAt(std::int64_t utcMilliseconds) const {
    const std::int64_t seconds = floorDiv(utcMilliseconds, 1000);
    const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), seconds,
                                        [](std::int64_t s, const Transition& t) { return s < t.at; });
    return after == transitions_.begin() ? initialOffset_ : std::prev(after)->offset;
}

std::int32_t TimeZoneRules::offsetForLocal(std::int64_t localMilliseconds) const {
    const std::int64_t seconds = floorDiv(localMilliseconds, 1000);
    // A change at `at` from offset a to offset b takes effect, in wall time,
    // at at + max(a, b): the skipped or repeated wall times before it are read
    // in the old offset. Only changes up to seconds - smallest can qualify,
    // and every change up to seconds - largest does.
    auto candidate = std::upper_bound(transitions_.begin(), transitions_.end(), seconds - smallestOffset_,
                                      [](std::int64_t s, const Transition& t) { return s < t.at; });
    while (candidate != transitions_.begin()) {
        const auto i = std::prev(candidate);
        const std::int32_t before = i == transitions_.begin() ? initialOffset_ : std::prev(i)->offset;
        if (i->at + std::max(before, i->offset) <= seconds) return i->offset;
        candidate = i;
    }
    return initialOffset_;
}

std::optional<std::int64_t> TimeZoneRules::previousChange(std::int64_t utcMilliseconds) const {
    const std::int64_t seconds = floorDiv(utcMilliseconds, 1000);
    const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), seconds,
                                        [](std::int64_t s, const Transition& t) { return s < t.at; });
    if (after == transitions_.begin()) return std::nullopt;
    return std::prev(after)->at;
}

}  // namespace ovra
