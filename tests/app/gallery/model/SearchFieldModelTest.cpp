// The search field's debounce with a fake scheduler.
#include "gallery/model/SearchFieldModel.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ovra {
namespace {

// Tests the search field's debounce on a clock moved by hand: typing schedules a commit through
// FakeScheduler, and advance() moves the time on and runs the calls that have come due.
// SearchFixture links the model to that scheduler and collects committed queries in order. The
// model must be destroyed before both, which the order of the fixture's members ensures.
struct FakeScheduler final : SearchScheduler {
    std::chrono::milliseconds now{0};
    Token next = 1;
    std::map<Token, std::pair<std::chrono::milliseconds, std::function<void()>>> calls;
    Token schedule(std::chrono::milliseconds delay, std::function<void()> call) override {
        calls[next] = {now + delay, std::move(call)};
        return next++;
    }
    void cancel(Token token) override { calls.erase(token); }
    void advance(std::chrono::milliseconds by) {
        now += by;
        for (auto it = calls.begin(); it != calls.end();) {
            if (it->second.first <= now) {
                // Taken out and erased before it runs, so the call may schedule again: inserting
                // into a std::map leaves the iterator valid.
                auto call = std::move(it->second.second);
                it = calls.erase(it);
                call();
            } else {
                ++it;
            }
        }
    }
};

using namespace std::chrono_literals;

struct SearchFixture {
    FakeScheduler scheduler;
    std::vector<std::string> commits;
    SearchFieldModel model{scheduler, [this](const std::string& q) { commits.push_back(q); }};
};

TEST(SearchFieldModel, FastTypingCommitsOnce240msAfterTheLastKey) {
    SearchFixture f;
    f.model.setText("m");
    f.scheduler.advance(100ms);
    f.model.setText("mo");
    f.scheduler.advance(100ms);
    f.model.setText("mon");
    f.scheduler.advance(239ms);
    // 439 ms after the first key nothing is committed, as each change restarts the 240 ms wait.
    EXPECT_TRUE(f.commits.empty());
    f.scheduler.advance(1ms);
    EXPECT_EQ(f.commits, (std::vector<std::string>{"mon"}));
    // A trailing blank is committed as typed, after another 240 ms.
    f.model.setText("mon ");
    f.scheduler.advance(240ms);
    EXPECT_EQ(f.commits.back(), "mon ");
}

TEST(SearchFieldModel, BlankCommitsAtOnce) {
    for (const char* blank : {"", " ", "\t ", "\xE3\x80\x80", "\xC2\xA0 "}) {
        SearchFixture f;
        // Commits x first, so that the blank text, the empty one included, differs from the
        // committed query.
        f.model.setText("x");
        f.scheduler.advance(240ms);
        f.model.setText(blank);
        EXPECT_EQ(f.commits.back(), blank);
        EXPECT_FALSE(f.model.hasPendingCommit());
    }
}

TEST(SearchFieldModel, RetypingTheCommittedTextCancelsThePendingCommit) {
    SearchFixture f;
    f.model.setText("monet");
    f.scheduler.advance(240ms);
    f.model.setText("monets");
    f.model.setText("monet");
    EXPECT_FALSE(f.model.hasPendingCommit());
    f.scheduler.advance(1s);
    EXPECT_EQ(f.commits, (std::vector<std::string>{"monet"}));
}

TEST(SearchFieldModel, ReturnCommitsAtOnceAndClearingDropsThePendingCommit) {
    SearchFixture f;
    f.model.setText("klimt");
    f.model.commitNow();
    EXPECT_EQ(f.commits, (std::vector<std::string>{"klimt"}));
    f.model.setText("klimt k");
    f.model.clearText(false);  // a browse request: text emptied, query kept
    // Had the pending commit for "klimt k" survived, it would fire here and replace the query.
    f.scheduler.advance(1s);
    EXPECT_EQ(f.model.text(), "");
    EXPECT_EQ(f.model.query(), "klimt");
    f.model.clearText(true);  // the clear button
    EXPECT_EQ(f.model.query(), "");
}

TEST(SearchFieldModel, TrimsUnicodeBlanks) {
    // The ideographic space is stripped at the front, while the no-break space inside the text
    // stays.
    EXPECT_EQ(SearchFieldModel::trimmed("\xE3\x80\x80 mon\xC2\xA0lisa \t"), "mon\xC2\xA0lisa");
    EXPECT_EQ(SearchFieldModel::trimmed("\xE6\x9C\x88"), "\xE6\x9C\x88");  // 月: not a blank
}

}  // namespace
}  // namespace ovra
