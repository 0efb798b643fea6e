#pragma once
// A read-only view of a dictionary: every lookup passes through to the wrapped dictionary (so
// its later changes show), and every change is refused with the message "This dictionary is
// read-only", logged at error level, the wrapped dictionary left as it was. Hand it out where a
// table built once (a dispatch map, a language table) must not be edited by its readers.
//
// Like a span, the view refers to the dictionary it was given; that dictionary must outlive it.

#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

template <class TKey, class TValue, class Dictionary = std::unordered_map<TKey, TValue>>
class ReadOnlyDictionary {
  public:
    using key_type = TKey;
    using mapped_type = TValue;
    using value_type = typename Dictionary::value_type;
    using const_iterator = typename Dictionary::const_iterator;

    static constexpr std::string_view kReadOnlyMessage = "This dictionary is read-only";

    explicit ReadOnlyDictionary(const Dictionary& dictionary) : _dictionary(dictionary) {}

    bool ContainsKey(const TKey& key) const { return _dictionary.find(key) != _dictionary.end(); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const auto it = _dictionary.find(key);
        if (it == _dictionary.end()) return false;
        value = it->second;
        return true;
    }
    // The value under `key`, or null when there is none.
    const TValue* Get(const TKey& key) const {
        const auto it = _dictionary.find(key);
        return it == _dictionary.end() ? nullptr : &it->second;
    }
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(_dictionary.size());
        for (const auto& [k, v] : _dictionary) keys.push_back(k);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(_dictionary.size());
        for (const auto& [k, v] : _dictionary) values.push_back(v);
        return values;
    }
    std::size_t Count() const { return _dictionary.size(); }
    // The key is there with this value.
    bool Contains(const std::pair<TKey, TValue>& item) const {
        const auto it = _dictionary.find(item.first);
        return it != _dictionary.end() && it->second == item.second;
    }
    // Copies every entry into `array` from `arrayIndex` on; false (logged) when they do not fit.
    bool CopyTo(std::span<std::pair<TKey, TValue>> array, std::size_t arrayIndex) const {
        if (arrayIndex > array.size() || array.size() - arrayIndex < _dictionary.size()) {
            gw::Log::Error("ReadOnlyDictionary.CopyTo: {} entries do not fit from index {} of {}",
                           _dictionary.size(), arrayIndex, array.size());
            return false;
        }
        for (const auto& entry : _dictionary) array[arrayIndex++] = {entry.first, entry.second};
        return true;
    }
    const_iterator begin() const { return _dictionary.begin(); }
    const_iterator end() const { return _dictionary.end(); }
    bool IsReadOnly() const { return true; }

    // Changes: each is refused and returns false.
    bool Add(const TKey&, const TValue&) { return Refuse(); }
    bool Add(const std::pair<TKey, TValue>&) { return Refuse(); }
    bool Remove(const TKey&) { return Refuse(); }
    bool Remove(const std::pair<TKey, TValue>&) { return Refuse(); }
    // The indexer's write.
    bool Set(const TKey&, const TValue&) { return Refuse(); }
    bool Clear() { return Refuse(); }

  private:
    static bool Refuse() {
        gw::Log::Error("{}", kReadOnlyMessage);
        return false;
    }

    const Dictionary& _dictionary;
};
