#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fog {

// Reads JSON text straight into records: the save loader, which must not build a JSON tree of
// the whole record first. It accepts exactly the texts the JSON library accepts (strict JSON,
// UTF-8, an optional byte-order mark) and converts values as the library's record reading
// does: an integer field takes any number (a fraction is cut) or a boolean, a member repeated
// in one object keeps its last value, unknown members are skipped (but must be valid JSON).
class JsonReader {
public:
    // The text is not JSON.
    struct SyntaxError {};
    // A value does not have the type its field needs.
    struct TypeError {};

    enum class Kind { Null, Bool, Number, String, Array, Object };

    explicit JsonReader(std::string_view text);

    // The kind of the next value (throws SyntaxError at the end of the text).
    Kind Peek();

    // Opens an object (TypeError when the next value is none); NextKey then yields each
    // member's key, positioned before its value, and false after the closing brace.
    void BeginObject();
    bool NextKey(std::string& key);
    void BeginArray();
    bool NextElement();

    std::int64_t ReadInteger();
    double ReadDouble();
    bool ReadBool();
    void ReadString(std::string& out);
    // Skips one value of any kind, checking it.
    void Skip();
    // Only whitespace may follow the value read.
    void End();

private:
    void SkipWhitespace();
    void Expect(char c);
    // Scans a number and returns its text.
    std::string_view ScanNumber();
    void ScanString(std::string* out);
    void ScanLiteral(std::string_view word);

    const char* m_at;
    const char* m_end;
    // Per open container: whether the next element is its first.
    std::vector<bool> m_first;
};

inline void ReadJson(JsonReader& r, int& value) {
    value = static_cast<int>(r.ReadInteger());
}
inline void ReadJson(JsonReader& r, std::int64_t& value) {
    value = r.ReadInteger();
}
inline void ReadJson(JsonReader& r, bool& value) {
    value = r.ReadBool();
}
inline void ReadJson(JsonReader& r, float& value) {
    value = static_cast<float>(r.ReadDouble());
}
inline void ReadJson(JsonReader& r, double& value) {
    value = r.ReadDouble();
}
inline void ReadJson(JsonReader& r, std::string& value) {
    r.ReadString(value);
}

template <typename T>
void ReadJson(JsonReader& r, std::vector<T>& values) {
    values.clear();
    r.BeginArray();
    while (r.NextElement()) {
        values.emplace_back();
        ReadJson(r, values.back());
    }
}

}  // namespace fog
