// Reading a document whose root is an object in slices of its large members.
//
// A scan finds the top-level members and, inside each array or object
// member, the commas between its elements (skipping strings, counting
// brackets). A slice of consecutive elements becomes a document of its own by
// writing the opening bracket over the comma before it and the closing
// bracket over the comma after it; the two bytes are restored once the slice
// is parsed. The member is valid JSON exactly when each of its slices is and
// holds as many elements as the scan counted.
// The scan itself checks only the top level; anything it does not expect
// makes the document unreadable in slices.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "support/Json.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ovra::json {
namespace {

using Unreadable = PiecewiseObject::Unreadable;

// Deeper documents are left to the whole-document parser, whose depth limit
// is larger.
constexpr std::size_t deepestLevel = 512;

// The position of the first byte at or after `pos` that is one of `Cs`, or
// `size`. Reads up to 15 bytes past `size`, which the padding allows.
template <char... Cs>
std::size_t findAny(const char* data, std::size_t pos, std::size_t size) {
#if defined(__SSE2__)
    while (pos < size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(Cs)))), ...);
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) return std::min(size, pos + static_cast<std::size_t>(std::countr_zero(mask)));
        pos += 16;
    }
    return size;
#else
    for (; pos < size; ++pos) {
        const char c = data[pos];
        if (((c == Cs) || ...)) return pos;
    }
    return size;
#endif
}

// One bit per byte of a 64-byte block for each kind of byte the scan looks at.
struct BlockBits {
    std::uint64_t quotes = 0;
    std::uint64_t backslashes = 0;
    // Brackets and braces, opening or closing, and commas.
    std::uint64_t structure = 0;
};

BlockBits classify(const char* block) {
    BlockBits bits;
#if defined(__SSE2__)
    // Setting bit 5 maps '[' onto '{' and ']' onto '}', and no other byte onto either.
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), comma = _mm_set1_epi8(',');
    const __m128i opening = _mm_set1_epi8('{'), closing = _mm_set1_epi8('}'), bit5 = _mm_set1_epi8(0x20);
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const __m128i folded = _mm_or_si128(bytes, bit5);
        const auto mask = [](__m128i m) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)));
        };
        const int shift = 16 * part;
        bits.quotes |= mask(_mm_cmpeq_epi8(bytes, quote)) << shift;
        bits.backslashes |= mask(_mm_cmpeq_epi8(bytes, backslash)) << shift;
        bits.structure |=
            mask(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(folded, opening), _mm_cmpeq_epi8(folded, closing)),
                              _mm_cmpeq_epi8(bytes, comma)))
            << shift;
    }
#else
    for (int i = 0; i < 64; ++i) {
        const char c = block[i];
        bits.quotes |= std::uint64_t{c == '"'} << i;
        bits.backslashes |= std::uint64_t{c == '\\'} << i;
        bits.structure |= std::uint64_t{c == '[' || c == ']' || c == '{' || c == '}' || c == ','} << i;
    }
#endif
    return bits;
}

// Bit i set when an odd number of bits at or below i are set.
std::uint64_t prefixParity(std::uint64_t bits) {
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    bits ^= bits << 16;
    bits ^= bits << 32;
    return bits;
}

class Scanner {
public:
    Scanner(const char* data, std::size_t begin, std::size_t size) : data_(data), pos_(begin), size_(size) {}

    std::size_t position() const { return pos_; }
    bool atEnd() const { return pos_ >= size_; }
    char peek() const { return pos_ < size_ ? data_[pos_] : '\0'; }

    void skipWhiteSpace() {
        while (pos_ < size_ &&
               (data_[pos_] == ' ' || data_[pos_] == '\n' || data_[pos_] == '\r' || data_[pos_] == '\t')) {
            ++pos_;
        }
    }

    void expect(char c) {
        if (peek() != c) throw Unreadable{};
        ++pos_;
    }

    // From an opening quote to past the closing one.
    void skipString() {
        std::size_t p = pos_ + 1;
        for (;;) {
            p = findAny<'"', '\\'>(data_, p, size_);
            if (p >= size_) throw Unreadable{};
            if (data_[p] == '\\') {
                p += 2;
                continue;
            }
            pos_ = p + 1;
            return;
        }
    }

    // Past one value. For an array or object, notes the commas between its
    // own elements and counts them.
    void skipValue(std::vector<std::size_t>& separators, std::size_t& count) {
        const char first = peek();
        if (first == '"') {
            skipString();
            return;
        }
        if (first != '[' && first != '{') {
            // A number or literal: checked when it is parsed.
            const std::size_t start = pos_;
            while (pos_ < size_) {
                const char c = data_[pos_];
                if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\n' || c == '\r' || c == '\t') break;
                ++pos_;
            }
            if (pos_ == start) throw Unreadable{};
            return;
        }
        const std::size_t open = pos_;
        ++pos_;
        skipWhiteSpace();
        const char closing = first == '[' ? ']' : '}';
        count = peek() == closing ? 0 : 1;
        // 64 bytes at a time: the quotes that no backslash escapes open and
        // close strings; outside them, brackets change the level and commas
        // at the first level separate the elements.
        std::size_t level = 0;
        std::uint64_t inString = 0;     // all ones while a string runs on into the next block
        std::uint64_t escapedNext = 0;  // 1 when the block ended on an escaping backslash
        for (std::size_t block = open; block < size_; block += 64) {
            const char* bytes = data_ + block;
            const std::uint64_t valid =
                size_ - block >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (size_ - block)) - 1;
            std::uint64_t escaped = escapedNext;
            escapedNext = 0;
            const BlockBits bits = classify(bytes);
            std::uint64_t backslashes = bits.backslashes & valid;
            while (backslashes != 0) {
                const int at = std::countr_zero(backslashes);
                backslashes &= backslashes - 1;
                if ((escaped >> at) & 1) continue;
                if (at == 63) {
                    escapedNext = 1;
                } else {
                    escaped |= std::uint64_t{1} << (at + 1);
                }
            }
            const std::uint64_t quotes = bits.quotes & ~escaped & valid;
            const std::uint64_t strings = prefixParity(quotes) ^ inString;
            inString = static_cast<std::uint64_t>(0) - (strings >> 63);
            std::uint64_t events = bits.structure & ~strings & valid;
            while (events != 0) {
                const int at = std::countr_zero(events);
                events &= events - 1;
                const char c = bytes[at];
                if (c == '[' || c == '{') {
                    if (++level > deepestLevel) throw Unreadable{};
                } else if (c == ']' || c == '}') {
                    if (--level == 0) {
                        pos_ = block + static_cast<std::size_t>(at) + 1;
                        return;
                    }
                } else if (level == 1) {
                    separators.push_back(block + static_cast<std::size_t>(at));
                    ++count;
                }
            }
        }
        throw Unreadable{};
    }

private:
    const char* data_;
    std::size_t pos_;
    std::size_t size_;
};

}  // namespace

PiecewiseObject::PiecewiseObject(PaddedBytes& bytes, Parser& parser, std::size_t sliceBytes)
    : bytes_(bytes), parser_(parser), sliceBytes_(std::max<std::size_t>(sliceBytes, 1)) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t begin = 0;
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
        static_cast<unsigned char>(data[2]) == 0xBF) {
        begin = 3;
    }
    Scanner scan(data, begin, size);
    scan.skipWhiteSpace();
    scan.expect('{');
    scan.skipWhiteSpace();
    if (scan.peek() == '}') {
        scan.expect('}');
    } else {
        for (;;) {
            if (scan.peek() != '"') throw Unreadable{};
            const std::size_t keyBegin = scan.position();
            scan.skipString();
            Member entry;
            try {
                entry.key = std::string(parser_.parseInPlace(data + keyBegin, scan.position() - keyBegin).rawString());
            } catch (const JsonError&) {
                throw Unreadable{};
            }
            for (const Member& other : members_) {
                if (other.key == entry.key) throw Unreadable{};
            }
            scan.skipWhiteSpace();
            scan.expect(':');
            scan.skipWhiteSpace();
            entry.begin = scan.position();
            scan.skipValue(entry.separators, entry.count);
            entry.end = scan.position();
            members_.push_back(std::move(entry));
            scan.skipWhiteSpace();
            if (scan.peek() == ',') {
                scan.expect(',');
                scan.skipWhiteSpace();
                continue;
            }
            scan.expect('}');
            break;
        }
    }
    scan.skipWhiteSpace();
    if (!scan.atEnd()) throw Unreadable{};
}

const PiecewiseObject::Member& PiecewiseObject::member(std::string_view key) const {
    for (const Member& entry : members_) {
        if (entry.key == key) return entry;
    }
    throw Unreadable{};
}

PiecewiseObject::Member& PiecewiseObject::member(std::string_view key) {
    return const_cast<Member&>(static_cast<const PiecewiseObject*>(this)->member(key));
}

std::size_t PiecewiseObject::size(std::string_view key) const { return member(key).count; }

void PiecewiseObject::visitSlices(std::string_view key, char open, void* context, SliceVisitor visitor) {
    Member& entry = member(key);
    if (bytes_.data()[entry.begin] != open) throw Unreadable{};
    visitSlices(entry, context, visitor);
}

void PiecewiseObject::visitSlices(Member& entry, void* context, SliceVisitor visitor) {
    if (entry.read) throw Unreadable{};
    entry.read = true;
    char* data = bytes_.data();
    const char open = data[entry.begin];
    const char close = data[entry.end - 1];
    if (open != '[' && open != '{') {
        // A single value, parsed as it stands.
        try {
            visitor(context, parser_.parseInPlace(data + entry.begin, entry.end - entry.begin));
        } catch (const JsonError&) {
            throw Unreadable{};
        }
        return;
    }
    const std::vector<std::size_t>& commas = entry.separators;
    // Elements [first, last) go from the byte at `from` to the byte at `to`.
    std::size_t first = 0;
    do {
        const std::size_t from = first == 0 ? entry.begin : commas[first - 1];
        // The slice ends at the first comma at least sliceBytes on, or at the closing bracket.
        const auto next =
            std::lower_bound(commas.begin() + static_cast<std::ptrdiff_t>(first), commas.end(), from + sliceBytes_);
        const std::size_t last =
            next == commas.end() ? entry.count : static_cast<std::size_t>(next - commas.begin()) + 1;
        const std::size_t to = last >= entry.count ? entry.end - 1 : commas[last - 1];
        const char savedFrom = data[from];
        const char savedTo = data[to];
        data[from] = open;
        data[to] = close;
        Value slice;
        bool parsed = true;
        try {
            slice = parser_.parseInPlace(data + from, to + 1 - from);
        } catch (const JsonError&) {
            parsed = false;
        }
        data[from] = savedFrom;
        data[to] = savedTo;
        // A slice of nothing but white space parses as an empty container,
        // though the element it stands for is missing.
        if (parsed) {
            const std::size_t elements = open == '[' ? slice.array().size() : slice.object().size();
            parsed = elements == last - first;
        }
        if (!parsed) throw Unreadable{};
        visitor(context, slice);
        first = last;
    } while (first < entry.count);
}

void PiecewiseObject::finish() {
    for (Member& entry : members_) {
        if (!entry.read) visitSlices(entry, nullptr, [](void*, const Value&) {});
    }
}

}  // namespace ovra::json
