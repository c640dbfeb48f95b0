#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fog {

// Writes compact JSON straight into a string: the save writer, which must not build a JSON
// tree of the whole record. Its output is byte for byte what nlohmann's compact dump writes
// for the same values (UTF-8 kept, the same escapes), so either may write a record.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_out(out) {}

    void BeginObject() {
        Separate();
        m_out += '{';
        m_first = true;
    }
    void EndObject() {
        m_out += '}';
        m_first = false;
    }
    void BeginArray() {
        Separate();
        m_out += '[';
        m_first = true;
    }
    void EndArray() {
        m_out += ']';
        m_first = false;
    }
    void Key(std::string_view key) {
        Separate();
        Quoted(key);
        m_out += ':';
        m_first = true;
    }
    void Int(std::int64_t value) {
        Separate();
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_out.append(buffer, end);
    }
    void Bool(bool value) {
        Separate();
        m_out += value ? "true" : "false";
    }
    void String(std::string_view value) {
        Separate();
        Quoted(value);
    }
    void Double(double value);

private:
    void Separate() {
        if (!m_first)
            m_out += ',';
        m_first = false;
    }
    void Quoted(std::string_view text);

    std::string& m_out;
    bool m_first = true;
};

inline void WriteJson(JsonWriter& w, int value) {
    w.Int(value);
}
inline void WriteJson(JsonWriter& w, std::int64_t value) {
    w.Int(value);
}
inline void WriteJson(JsonWriter& w, bool value) {
    w.Bool(value);
}
inline void WriteJson(JsonWriter& w, float value) {
    w.Double(value);
}
inline void WriteJson(JsonWriter& w, double value) {
    w.Double(value);
}
inline void WriteJson(JsonWriter& w, const std::string& value) {
    w.String(value);
}

template <typename T>
void WriteJson(JsonWriter& w, const std::vector<T>& values) {
    w.BeginArray();
    for (const auto& v : values)
        WriteJson(w, v);
    w.EndArray();
}

}  // namespace fog
