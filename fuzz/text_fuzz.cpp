// The small text parsers. The first byte picks the parser, the rest is the text.

#include "FuzzSupport.hpp"
#include "catalog/CreditLine.hpp"
#include "catalog/DisplayYearPhrase.hpp"
#include "catalog/SourcePageTitle.hpp"
#include "fastimagepipeline/RemoteImageCacheKey.hpp"
#include "images/WikimediaThumbnailURL.hpp"
#include "support/Text.hpp"
#include "support/Url.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        if (const auto url = Url::parse(text)) {
            fuzz::require(Url::parse(url->text()) == url, "an address reads back from its own text");
            SourcePageTitle::resolved(*url);
        }
        break;
    case 1:
        if (const auto credit = CreditLine::parse(text)) {
            credit->japanese([](const std::string& holder) { return holder; });
        }
        break;
    case 2: DisplayYearPhrase::japanese(text); break;
    case 3:
        if (const auto key = RemoteImageCacheKey::fromStringValue(text)) {
            fuzz::require(RemoteImageCacheKey::fromStringValue(key->stringValue()) == key,
                          "a cache key reads back from its own text");
        }
        break;
    case 4:
        WikimediaThumbnailURL::encodePath(text);
        if (const auto url = WikimediaThumbnailURL::make(text, 320)) {
            fuzz::require(Url::parse(url->text()) == url, "a thumbnail address is a valid address");
        }
        break;
    default:
        text::graphemes(text);
        text::lowercased(text);
        text::trimWhitespace(text);
        break;
    }
    return 0;
}
