#pragma once

#include <nlohmann/json.hpp>

// FOG_JSON_RECORD(Type, field...) declares, beside a plain record, its JSON field list: the
// record is written with its members in this order (use nlohmann::ordered_json to keep it),
// members may come in any order on reading, unknown members are ignored and a missing member
// keeps the value of a newly made record. A member of the wrong type throws
// nlohmann::json::exception, which callers treat as "not this record".
#define FOG_JSON_RECORD(Type, ...)                                                                 \
    template <typename BasicJsonType,                                                              \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, \
                                            int> = 0>                                              \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                   \
    }                                                                                              \
    template <typename BasicJsonType,                                                              \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, \
                                            int> = 0>                                              \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                  \
        const Type nlohmann_json_default_obj{};                                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))    \
    }
