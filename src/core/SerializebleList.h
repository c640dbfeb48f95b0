#pragma once

#include <vector>

#include <nlohmann/json.hpp>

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

template <typename BasicJsonType, typename T>
void from_json(const BasicJsonType& j, SerializebleList<T>& l) {
    l.list = j.value("list", std::vector<T>{});
}

}  // namespace fog
