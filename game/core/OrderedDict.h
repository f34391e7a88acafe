// A dictionary that enumerates in insertion order, as the archive's dictionaries do. Lookups are
// linear: the game's dictionaries hold a few dozen entries at most.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedDict {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The value stored under key, or null. The pointer is valid until the next Add or Remove.
    V* Find(const K& key) {
        auto it = Locate(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // Adds an entry at the end; returns false and changes nothing when the key is present.
    bool Add(K key, V value) {
        if (Contains(key)) {
            return false;
        }
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // The value under key, added (default-constructed) at the end when missing.
    V& operator[](const K& key) {
        auto it = Locate(key);
        if (it != entries_.end()) {
            return it->second;
        }
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    bool Remove(const K& key) {
        auto it = Locate(key);
        if (it == entries_.end()) {
            return false;
        }
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }
    // Keeps the first n entries and drops the rest.
    void Truncate(size_t n) {
        if (n < entries_.size()) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(n), entries_.end());
        }
    }
    void Reserve(size_t n) { entries_.reserve(n); }

private:
    iterator Locate(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> entries_;
};
