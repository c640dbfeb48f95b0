/*
 * Keeps a set of unique values that enumerates in insertion order and is stored in JSON as an
 * object with one array. A hash set answers membership while a vector beside it holds the order,
 * and Add, Remove and Clear change both so that they hold the same values. Readers fill `list` and
 * then call OnAfterDeserialize, which rebuilds the working form; writers take the ordered vector
 * directly.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace fog {

// A set stored as one array, `list`. The working form enumerates in insertion order.
template <typename T>
class SerializebleHashSet {
public:
    std::vector<T> list;

    std::size_t Count() const { return m_order.size(); }
    bool Contains(const T& v) const { return m_set.count(v) > 0; }
    bool Add(const T& v) {
        // The insert doubles as the duplicate test: a value already present keeps its first
        // position in the order.
        if (!m_set.insert(v).second)
            return false;
        m_order.push_back(v);
        return true;
    }
    bool Remove(const T& v) {
        if (m_set.erase(v) == 0)
            return false;
        // The search cannot miss, because the value was in m_set and both containers match. It is
        // linear, unlike Contains.
        m_order.erase(std::find(m_order.begin(), m_order.end(), v));
        return true;
    }
    void Clear() {
        m_set.clear();
        m_order.clear();
    }
    auto begin() const { return m_order.begin(); }
    auto end() const { return m_order.end(); }
    const std::vector<T>& Items() const { return m_order; }

    void OnBeforeSerialize() { list = m_order; }
    // Going through Add drops repeats: a stored [3, 1, 3] becomes the order 3, 1.
    void OnAfterDeserialize() {
        Clear();
        for (const T& v : list)
            Add(v);
        list.clear();
    }

private:
    std::unordered_set<T> m_set;
    std::vector<T> m_order;
};

using IntHashSet = SerializebleHashSet<int>;

template <typename BasicJsonType, typename T>
void to_json(BasicJsonType& j, const SerializebleHashSet<T>& s) {
    j = BasicJsonType::object();
    j["list"] = s.Items();
}

template <typename T>
void WriteJson(JsonWriter& w, const SerializebleHashSet<T>& s) {
    w.BeginObject();
    w.Key("list");
    WriteJson(w, s.Items());
    w.EndObject();
}

template <typename T>
void ReadJson(JsonReader& r, SerializebleHashSet<T>& s) {
    // Without this, an object lacking the `list` key would bring in values left over from before.
    s.list.clear();
    r.ReadMembers([&](const std::string& key) {
        if (key == "list") {
            ReadJson(r, s.list);
        } else {
            r.Skip();
        }
    });
    s.OnAfterDeserialize();
}

template <typename BasicJsonType, typename T>
void from_json(const BasicJsonType& j, SerializebleHashSet<T>& s) {
    // A missing member gives an empty set; value() throws when `j` is not an object.
    s.list = j.value("list", std::vector<T>{});
    s.OnAfterDeserialize();
}

}  // namespace fog
