#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fog {

// Reads JSON text straight into records: the save loader, which must not build a JSON tree of
// the whole record first. It accepts exactly the texts the JSON library accepts (strict JSON,
// UTF-8, an optional byte-order mark, a NUL byte ending the text) and converts values as the
// library's record reading does: an integer field takes any number (a fraction is cut) or, if
// it is 32-bit, a boolean, a member repeated in one object keeps its last value, unknown members
// are skipped (but must be valid JSON), and nesting has no depth limit.
class JsonReader {
public:
    // The text is not JSON.
    struct SyntaxError {};
    // A value does not have the type its field needs.
    struct TypeError {};

    enum class Kind { Null, Bool, Number, String, Array, Object };

    explicit JsonReader(std::string_view text);

    // Lenient reading (the save loader's): a member whose value has the wrong type, or a number
    // out of its field's range, takes the value of a newly made record instead of failing the
    // whole text, and a line naming the member is added to `warnings`. Syntax errors still fail.
    void SetLenient(std::vector<std::string>* warnings) { m_warnings = warnings; }
    // Where reading stopped, as "line L, column C" of the text (for syntax errors).
    std::string Where() const;

    // Reads one member of a record (FOG_JSON_RECORD): strictly, or leniently as above, where
    // `makeDefault` gives the value a failed member takes.
    template <typename T, typename MakeDefault>
    void ReadField(T& field, MakeDefault&& makeDefault) {
        if (!m_warnings) {
            ReadJson(*this, field);
            return;
        }
        const std::size_t depth = m_open.size();
        try {
            ReadJson(*this, field);
        } catch (const TypeError&) {
            SkipRestTo(depth);
            field = makeDefault();
            m_warnings->push_back("member " + PathText() +
                                  " has a value of the wrong type or out of range; it takes its "
                                  "default");
        }
    }
    // Names array elements in the member paths of lenient warnings ("Chat.ChatList[3]").
    void EnterElement(std::size_t index) {
        if (m_warnings)
            m_path.push_back("[" + std::to_string(index) + "]");
    }
    void LeaveElement() {
        if (m_warnings)
            m_path.pop_back();
    }

    // The kind of the next value (throws SyntaxError at the end of the text).
    Kind Peek();

    // Opens an object (TypeError when the next value is none); NextKey then yields each
    // member's key, positioned before its value, and false after the closing brace.
    void BeginObject();
    bool NextKey(std::string& key);
    void BeginArray();
    bool NextElement();

    // A number converted to an integer type as the JSON library converts it: integers wrap to
    // the type, fractions are cut, and a floating value outside the type's range gives the
    // type's lowest value (what the processor's conversion gives). A boolean reads as 0 or 1,
    // except into the library's own 64-bit integer types, which refuse it as it does.
    template <typename T>
    T ReadIntegral() {
        constexpr bool acceptBool =
            !std::is_same_v<T, std::int64_t> && !std::is_same_v<T, std::uint64_t>;
        const Number n = ReadNumber(acceptBool);
        switch (n.kind) {
            case Number::Kind::Signed:
                if (m_warnings && (n.i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                                   n.i > static_cast<std::int64_t>(std::numeric_limits<T>::max())))
                    throw TypeError{};
                return static_cast<T>(n.i);
            case Number::Kind::Unsigned:
                if (m_warnings && n.u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    throw TypeError{};
                return static_cast<T>(n.u);
            case Number::Kind::Float:
                break;
        }
        constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
        if (n.d >= lowest && n.d < -lowest)
            return static_cast<T>(n.d);
        if (m_warnings)
            throw TypeError{};
        return std::numeric_limits<T>::min();
    }
    // A number as a floating value; a boolean reads as 0 or 1 only when `acceptBool` (the
    // library takes one into a float, not into a double).
    double ReadDouble(bool acceptBool);
    bool ReadBool();
    void ReadString(std::string& out);
    // Skips one value of any kind, checking it.
    void Skip();

    // Reads an object member by member: `readMember(key)` reads (or skips) the value of each.
    // As in the library, a repeated member counts only with its last value: a member whose
    // value has the wrong type fails the object unless a later member of the same key reads.
    template <typename ReadMember>
    void ReadMembers(ReadMember&& readMember) {
        BeginObject();
        std::vector<std::string> failed;
        std::string key;
        while (NextKey(key)) {
            const std::size_t depth = m_open.size();
            const auto known = std::find(failed.begin(), failed.end(), key);
            if (m_warnings)
                m_path.push_back(key);
            try {
                readMember(key);
                if (known != failed.end())
                    failed.erase(known);
            } catch (const TypeError&) {
                SkipRestTo(depth);
                if (known == failed.end())
                    failed.push_back(key);
            }
            if (m_warnings)
                m_path.pop_back();
        }
        if (!failed.empty())
            throw TypeError{};
    }
    // Only whitespace may follow the value read.
    void End();

private:
    // Past the comma before the next member or element; false, and the container closed, at
    // its closing bracket.
    bool NextInContainer(char close);
    struct Number {
        enum class Kind { Signed, Unsigned, Float };
        Kind kind = Kind::Signed;
        std::int64_t i = 0;
        std::uint64_t u = 0;
        double d = 0;
    };
    Number ReadNumber(bool acceptBool);
    void SkipWhitespace();
    void Expect(char c);
    // Scans a number and returns its text; `integral`: it has no fraction and no exponent.
    std::string_view ScanNumber(bool* integral);
    void ScanString(std::string* out);
    void ScanLiteral(std::string_view word);

    std::string PathText() const;

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    std::vector<std::string>* m_warnings = nullptr;
    std::vector<std::string> m_path;
    struct Open {
        bool object;
        bool first;  // the next element is its first
    };
    // Skips what is left of the containers opened deeper than `depth`.
    void SkipRestTo(std::size_t depth);

    std::vector<Open> m_open;
};

inline void ReadJson(JsonReader& r, int& value) {
    value = r.ReadIntegral<int>();
}
inline void ReadJson(JsonReader& r, std::int64_t& value) {
    value = r.ReadIntegral<std::int64_t>();
}
inline void ReadJson(JsonReader& r, bool& value) {
    value = r.ReadBool();
}
inline void ReadJson(JsonReader& r, float& value) {
    value = static_cast<float>(r.ReadDouble(true));
}
inline void ReadJson(JsonReader& r, double& value) {
    value = r.ReadDouble(false);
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
        r.EnterElement(values.size() - 1);
        try {
            ReadJson(r, values.back());
        } catch (...) {
            r.LeaveElement();
            throw;
        }
        r.LeaveElement();
    }
}

}  // namespace fog
