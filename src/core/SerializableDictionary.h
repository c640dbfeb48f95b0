#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace fog {

// A dictionary stored as two parallel arrays, `keys` and `values`. The working form is a hash
// map that enumerates in insertion order (the order the rules see when they walk it).
// OnBeforeSerialize fills the arrays from the map; OnAfterDeserialize rebuilds the map from
// them (a repeated key keeps the later value) and drops the arrays.
template <typename K, typename V>
class SerializableDictionary {
public:
    std::vector<K> keys;
    std::vector<V> values;

    std::size_t Count() const { return m_entries.size(); }
    bool ContainsKey(const K& key) const { return m_index.count(key) > 0; }
    bool TryGetValue(const K& key, V& out) const {
        auto it = m_index.find(key);
        if (it == m_index.end())
            return false;
        out = m_entries[it->second].second;
        return true;
    }
    const V* Find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    V* Find(const K& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    // Adds or replaces; a new key goes to the end of the enumeration order.
    void Set(const K& key, V value) {
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            m_entries[it->second].second = std::move(value);
            return;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
    }
    bool Remove(const K& key) {
        auto it = m_index.find(key);
        if (it == m_index.end())
            return false;
        const std::size_t at = it->second;
        m_index.erase(it);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : m_index) {
            if (i > at)
                --i;
        }
        return true;
    }
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }
    void Reserve(std::size_t n) {
        m_entries.reserve(n);
        m_index.reserve(n);
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(m_entries.size());
        values.reserve(m_entries.size());
        for (const auto& [k, v] : m_entries) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    void OnAfterDeserialize() {
        Clear();
        Reserve(keys.size());
        const std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i)
            Set(keys[i], values[i]);
        keys.clear();
        values.clear();
    }

private:
    std::vector<std::pair<K, V>> m_entries;
    std::unordered_map<K, std::size_t> m_index;
};

using IntIntDictionary = SerializableDictionary<int, int>;

// Writing fills the stored form from the working form on the fly (the before-writing step),
// without copying the dictionary.
template <typename BasicJsonType, typename K, typename V>
void to_json(BasicJsonType& j, const SerializableDictionary<K, V>& d) {
    BasicJsonType keys = BasicJsonType::array();
    BasicJsonType values = BasicJsonType::array();
    for (const auto& [k, v] : d) {
        keys.push_back(k);
        values.push_back(v);
    }
    j = BasicJsonType::object();
    j["keys"] = std::move(keys);
    j["values"] = std::move(values);
}

template <typename K, typename V>
void WriteJson(JsonWriter& w, const SerializableDictionary<K, V>& d) {
    w.BeginObject();
    w.Key("keys");
    w.BeginArray();
    for (const auto& entry : d)
        WriteJson(w, entry.first);
    w.EndArray();
    w.Key("values");
    w.BeginArray();
    for (const auto& entry : d)
        WriteJson(w, entry.second);
    w.EndArray();
    w.EndObject();
}

template <typename K, typename V>
void ReadJson(JsonReader& r, SerializableDictionary<K, V>& d) {
    d.keys.clear();
    d.values.clear();
    r.ReadMembers([&](const std::string& key) {
        if (key == "keys") {
            ReadJson(r, d.keys);
        } else if (key == "values") {
            ReadJson(r, d.values);
        } else {
            r.Skip();
        }
    });
    d.OnAfterDeserialize();
}

template <typename BasicJsonType, typename K, typename V>
void from_json(const BasicJsonType& j, SerializableDictionary<K, V>& d) {
    d.keys = j.value("keys", std::vector<K>{});
    d.values = j.value("values", std::vector<V>{});
    d.OnAfterDeserialize();
}

}  // namespace fog
