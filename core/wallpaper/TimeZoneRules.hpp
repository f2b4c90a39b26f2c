#pragma once
// The offsets of one time zone from UTC over time: either one fixed offset or
// the transitions of a TZif zone file (RFC 8536, versions 1 to 4), continued
// past the file's last transition by the POSIX TZ rule in its footer.
// Immutable once built, so it can be read from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ovra {

class TimeZoneRules {
public:
    // A zone that is always the given number of seconds east of UTC.
    static TimeZoneRules fixed(std::int32_t offsetSeconds);

    // The rules of a TZif file's content. Throws std::invalid_argument when
    // the content is not a well-formed TZif file, or when it counts leap
    // seconds (its times are then not the system clock's).
    static TimeZoneRules parse(std::string_view tzif);

    // The largest zone file read; anything larger is refused.
    static constexpr std::size_t maximumFileSize = 1 << 20;

    // The offset from UTC, in seconds, in effect at a UTC time given in
    // milliseconds since 1970.
    std::int32_t offsetAt(std::int64_t utcMilliseconds) const;

    // The offset that a local wall-clock time, in milliseconds since 1970 as if
    // it were UTC, is read in. A wall time skipped by a forward change is read
    // in the offset before the change; a repeated one in the offset before the
    // change too, so it names its first occurrence.
    std::int32_t offsetForLocal(std::int64_t localMilliseconds) const;

    // The last change of offset at or before a UTC time in milliseconds, as
    // whole seconds since 1970; none when the offset never changed before it.
    std::optional<std::int64_t> previousChange(std::int64_t utcMilliseconds) const;

    struct Transition {
        std::int64_t at;      // seconds since 1970, UTC
        std::int32_t offset;  // seconds east of UTC from this moment on
    };

    // Every change of offset, oldest first, from the file and its footer's
    // rule up to the year 2300; each differs from the offset before it.
    const std::vector<Transition>& transitions() const { return transitions_; }
    std::int32_t initialOffset() const { return initialOffset_; }

private:
    TimeZoneRules() = default;

    std::int32_t initialOffset_ = 0;
    std::int32_t smallestOffset_ = 0;
    std::int32_t largestOffset_ = 0;
    std::vector<Transition> transitions_;
};

}  // namespace ovra
