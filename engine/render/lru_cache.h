#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

// Values by key, bounded by their number and their total cost; the least recently used go first.
template <class Value>
class Lru_cache {
  public:
    Lru_cache(size_t max_entries, size_t max_cost) : max_entries_(max_entries), max_cost_(max_cost) {}

    // Null when absent; a hit becomes the most recently used.
    Value* find(const std::string& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->value;
    }

    // Replaces an entry of the same key. The new entry stays even when it alone is over the bounds.
    Value& insert(const std::string& key, Value value, size_t cost) {
        if (auto found = index_.find(key); found != index_.end()) erase(found->second);
        entries_.push_front({key, std::move(value), cost});
        index_.emplace(key, entries_.begin());
        cost_ += cost;
        while (entries_.size() > 1 && (entries_.size() > max_entries_ || cost_ > max_cost_))
            erase(std::prev(entries_.end()));
        return entries_.front().value;
    }

    void clear() {
        entries_.clear();
        index_.clear();
        cost_ = 0;
    }
    size_t size() const { return entries_.size(); }
    size_t cost() const { return cost_; }

  private:
    struct Entry {
        std::string key;
        Value value;
        size_t cost;
    };
    using Position = typename std::list<Entry>::iterator;

    void erase(Position at) {
        cost_ -= at->cost;
        index_.erase(at->key);
        entries_.erase(at);
    }

    size_t max_entries_;
    size_t max_cost_;
    size_t cost_ = 0;
    std::list<Entry> entries_;
    std::unordered_map<std::string, Position> index_;
};
