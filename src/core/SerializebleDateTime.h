/*
 * Keeps a time stamp in JSON as an object with one tick count, through nlohmann or the streaming
 * reader and writer. Both writers take the ticks straight from Time, so a stale timeInlong does no
 * harm there. Both readers fill timeInlong first and then rebuild Time from it.
 */
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

#include "platform/base/DateTime.h"

namespace fog {

// A time stamp stored as `timeInlong`: 100-ns ticks of local wall-clock time since 0001-01-01.
struct SerializebleDateTime {
    DateTime Time;           // working form
    int64_t timeInlong = 0;  // stored form

    SerializebleDateTime() = default;
    explicit SerializebleDateTime(DateTime t) : Time(t), timeInlong(t.ticks) {}

    void OnBeforeSerialize() { timeInlong = Time.ticks; }
    void OnAfterDeserialize() { Time = DateTime::FromTicks(timeInlong); }
};

template <typename BasicJsonType>
void to_json(BasicJsonType& j, const SerializebleDateTime& t) {
    j = BasicJsonType::object();
    j["timeInlong"] = t.Time.ticks;
}

inline void WriteJson(JsonWriter& w, const SerializebleDateTime& t) {
    w.BeginObject();
    w.Key("timeInlong");
    w.Int(t.Time.ticks);
    w.EndObject();
}

inline void ReadJson(JsonReader& r, SerializebleDateTime& t) {
    // Without this reset, a missing member would keep the old ticks instead of giving 0. If
    // ReadMembers throws, Time keeps its earlier value.
    t.timeInlong = 0;
    r.ReadMembers([&](const std::string& key) {
        if (key == "timeInlong") {
            ReadJson(r, t.timeInlong);
        } else {
            r.Skip();
        }
    });
    t.OnAfterDeserialize();
}

template <typename BasicJsonType>
void from_json(const BasicJsonType& j, SerializebleDateTime& t) {
    t.timeInlong = j.value("timeInlong", int64_t{0});
    t.OnAfterDeserialize();
}

}  // namespace fog
