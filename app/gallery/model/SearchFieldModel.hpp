#pragma once
// The gallery search field's text and the query it commits: 240 ms after the
// last keystroke, at once when the text is blank or on Return; a text equal
// to the committed query cancels a pending commit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

// Runs a call after a delay on the owner's thread; injected so tests control time.
class SearchScheduler {
public:
    using Token = std::uint64_t;
    virtual ~SearchScheduler() = default;
    virtual Token schedule(std::chrono::milliseconds delay, std::function<void()> call) = 0;
    virtual void cancel(Token token) = 0;
};

class SearchFieldModel {
public:
    static constexpr std::chrono::milliseconds debounce{240};

    SearchFieldModel(SearchScheduler& scheduler, std::function<void(const std::string&)> onCommit);
    ~SearchFieldModel();

    const std::string& text() const { return text_; }
    const std::string& query() const { return query_; }
    bool hasPendingCommit() const { return pending_ != 0; }

    // The user edited the text.
    void setText(std::string text);
    // Return without a highlighted suggestion, or a picked suggestion's text.
    void commitNow(std::optional<std::string> text = std::nullopt);
    // The clear button, a browse request or a reset: empty text; the clear
    // button also empties the query.
    void clearText(bool clearQuery);

    // True when the text is empty once blanks (spaces, tabs, no-break and
    // ideographic spaces, line breaks) are trimmed.
    static bool isBlank(std::string_view text);
    // The text without blanks at either end.
    static std::string trimmed(std::string_view text);

private:
    void cancelPending();
    void commit(std::string value);

    SearchScheduler& scheduler_;
    std::function<void(const std::string&)> onCommit_;
    std::string text_;
    std::string query_;
    SearchScheduler::Token pending_ = 0;
};

}  // namespace ovra
