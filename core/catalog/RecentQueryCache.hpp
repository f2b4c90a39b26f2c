#pragma once
// A least-recently-used map from query keys to results.

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ovra {

template <class Value>
struct RecentQueryCache {
    std::size_t capacity = 0;
    std::unordered_map<std::string, Value> values;
    // Keys from least to most recently used, each once.
    std::vector<std::string> recency;

    RecentQueryCache() = default;
    explicit RecentQueryCache(std::size_t capacity) : capacity(capacity) {}

    // The value of `key`, made most recent; nullptr when absent.
    const Value* lookup(const std::string& key) {
        auto it = values.find(key);
        if (it == values.end()) return nullptr;
        moveToMostRecent(key);
        return &it->second;
    }

    // A copy with `value` stored under `key`, the key most recent.
    RecentQueryCache inserting(Value value, const std::string& key) const {
        RecentQueryCache copy = *this;
        copy.insert(std::move(value), key);
        return copy;
    }

    // In place: stores `value` under `key` and makes the key most recent,
    // evicting the least recent key when over capacity.
    void insert(Value value, const std::string& key) {
        auto [it, inserted] = values.insert_or_assign(key, std::move(value));
        if (!inserted) {
            moveToMostRecent(key);
            return;
        }
        if (values.size() > capacity && !recency.empty()) {
            values.erase(recency.front());
            recency.erase(recency.begin());
        }
        recency.push_back(key);
    }

    bool operator==(const RecentQueryCache&) const = default;

private:
    void moveToMostRecent(const std::string& key) {
        auto it = std::find(recency.begin(), recency.end(), key);
        if (it != recency.end()) recency.erase(it);
        recency.push_back(key);
    }
};

}  // namespace ovra
