/*
 * Cuts both languages of a row into one list of search words.
 */
#include "localization/TextTable.hpp"

#include <algorithm>

namespace ovra {

std::vector<std::string> textKeywords(const Bilingual& row) {
    std::vector<std::string> words;
    for (const std::string_view list : {std::string_view(row.english), std::string_view(row.japanese)}) {
        std::size_t start = 0;
        while (start < list.size()) {
            // Without a further "|", the word runs to the end of the list.
            const std::size_t end = std::min(list.find('|', start), list.size());
            words.emplace_back(list.substr(start, end - start));
            // "a||b" gives an empty middle word; a trailing "|" adds none.
            start = end + 1;
        }
    }
    return words;
}

}  // namespace ovra
