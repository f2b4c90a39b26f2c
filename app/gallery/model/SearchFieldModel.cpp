#include "gallery/model/SearchFieldModel.hpp"

namespace ovra {

namespace {

// Length of the blank at `at`, or 0.
std::size_t blankLength(std::string_view s, std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    if (s.substr(at, 2) == "\xC2\xA0") return 2;      // no-break space
    if (s.substr(at, 3) == "\xE3\x80\x80") return 3;  // ideographic space
    return 0;
}

// Length of the blank ending just before `end`, or 0.
std::size_t blankLengthBefore(std::string_view s, std::size_t end) {
    for (std::size_t length : {std::size_t(1), std::size_t(2), std::size_t(3)})
        if (end >= length && blankLength(s, end - length) == length) return length;
    return 0;
}

}  // namespace

SearchFieldModel::SearchFieldModel(SearchScheduler& scheduler, std::function<void(const std::string&)> onCommit)
    : scheduler_(scheduler), onCommit_(std::move(onCommit)) {}

SearchFieldModel::~SearchFieldModel() { cancelPending(); }

std::string SearchFieldModel::trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end) {
        const auto n = blankLength(text, begin);
        if (n == 0) break;
        begin += n;
    }
    while (end > begin) {
        const auto n = blankLengthBefore(text, end);
        if (n == 0) break;
        end -= n;
    }
    return std::string(text.substr(begin, end - begin));
}

bool SearchFieldModel::isBlank(std::string_view text) { return trimmed(text).empty(); }

void SearchFieldModel::cancelPending() {
    if (pending_ == 0) return;
    scheduler_.cancel(pending_);
    pending_ = 0;
}

void SearchFieldModel::commit(std::string value) {
    if (value == query_) return;
    query_ = std::move(value);
    if (onCommit_) onCommit_(query_);
}

void SearchFieldModel::setText(std::string text) {
    text_ = std::move(text);
    cancelPending();
    if (text_ == query_) return;
    if (isBlank(text_)) {
        commit(text_);
        return;
    }
    pending_ = scheduler_.schedule(debounce, [this, value = text_] {
        pending_ = 0;
        commit(value);
    });
}

void SearchFieldModel::commitNow(std::optional<std::string> text) {
    cancelPending();
    if (text) text_ = std::move(*text);
    commit(text_);
}

void SearchFieldModel::clearText(bool clearQuery) {
    cancelPending();
    text_.clear();
    if (clearQuery) commit(std::string());
}

}  // namespace ovra
