/*
 * Wraps a vector so that it is stored as an object with a `list` array, with one writer and one
 * reader for nlohmann values and one pair for the streaming classes.
 */
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace fog {

// A list stored as an object with one member, `list`.
template <typename T>
struct SerializebleList {
    std::vector<T> list;
};

template <typename BasicJsonType, typename T>
void to_json(BasicJsonType& j, const SerializebleList<T>& l) {
    j = BasicJsonType::object();
    j["list"] = l.list;
}

template <typename T>
void WriteJson(JsonWriter& w, const SerializebleList<T>& l) {
    w.BeginObject();
    w.Key("list");
    WriteJson(w, l.list);
    w.EndObject();
}

template <typename T>
void ReadJson(JsonReader& r, SerializebleList<T>& l) {
    // Emptied first, so an object without `list` reads as an empty list.
    l.list.clear();
    r.ReadMembers([&](const std::string& key) {
        if (key == "list") {
            ReadJson(r, l.list);
        } else {
            // An unknown member's value must still be consumed, or the reader would stand in the
            // wrong place for the next key.
            r.Skip();
        }
    });
}

template <typename BasicJsonType, typename T>
void from_json(const BasicJsonType& j, SerializebleList<T>& l) {
    l.list = j.value("list", std::vector<T>{});
}

}  // namespace fog
