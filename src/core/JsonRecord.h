#pragma once

#include <nlohmann/json.hpp>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

// FOG_JSON_RECORD(Type, field...) declares, beside a plain record, its JSON field list: the
// record is written with its members in this order (by WriteJson into a JsonWriter, the fast
// path of the saves, or through nlohmann::ordered_json, which writes the same bytes),
// members may come in any order on reading, unknown members are ignored and a missing member
// keeps the value of a newly made record. A member of the wrong type throws
// nlohmann::json::exception, which callers treat as "not this record". ReadJson (a JsonReader,
// the fast path of the save loader) reads the same way and throws JsonReader::TypeError.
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
    }                                                                                              \
    inline void WriteJson(::fog::JsonWriter& fog_json_w, const Type& fog_json_t) {                 \
        fog_json_w.BeginObject();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(FOG_JSON_WRITE_MEMBER, __VA_ARGS__))              \
        fog_json_w.EndObject();                                                                    \
    }                                                                                              \
    inline void ReadJson(::fog::JsonReader& fog_json_r, Type& fog_json_t) {                        \
        fog_json_t = Type{};                                                                       \
        fog_json_r.ReadMembers([&](const std::string& fog_json_key) {                              \
            if (false) {                                                                           \
            }                                                                                      \
            NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(FOG_JSON_READ_MEMBER, __VA_ARGS__))           \
            else fog_json_r.Skip();                                                                \
        });                                                                                        \
    }

#define FOG_JSON_READ_MEMBER(v1)                        \
    else if (fog_json_key == #v1) fog_json_r.ReadField( \
        fog_json_t.v1, [] { return std::decay_t<decltype(fog_json_t)>{}.v1; });

#define FOG_JSON_WRITE_MEMBER(v1) \
    fog_json_w.Key(#v1);          \
    WriteJson(fog_json_w, fog_json_t.v1);
