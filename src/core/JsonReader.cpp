/*
 * Reads JSON text from front to back, pulling one value at a time without building a tree. The
 * caller opens a container, asks for its next key or element, and reads or skips that value before
 * asking again. The cursor m_at and the stack m_open of containers still being read carry the
 * state between calls. Malformed text throws SyntaxError; a well-formed value of the wrong kind
 * throws TypeError after the cursor has moved past it. End closes the reading by checking that
 * nothing is left.
 */
#include "core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/EncryptHelper.h"
#include "platform/base/Hex.h"
#include "platform/base/Utf8.h"

namespace fog {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

JsonReader::JsonReader(std::string_view text)
    : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size()) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        m_at += 3;
    // The library reads a NUL byte as the end of the text (inside a string it is an error
    // either way, as an unescaped control character or as a string left open).
    if (const void* nul = std::memchr(m_at, 0, static_cast<std::size_t>(m_end - m_at)))
        m_end = static_cast<const char*>(nul);
}

void JsonReader::SkipWhitespace() {
    while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) {
        ++m_at;
    }
}

void JsonReader::Expect(char c) {
    SkipWhitespace();
    if (m_at >= m_end || *m_at != c)
        throw SyntaxError{};
    ++m_at;
}

// Judges by the first byte only and leaves the cursor on it. A misspelt word such as "tru" still
// counts as Bool here and fails later in ScanLiteral.
JsonReader::Kind JsonReader::Peek() {
    SkipWhitespace();
    if (m_at >= m_end)
        throw SyntaxError{};
    switch (*m_at) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
        case 'f':
            return Kind::Bool;
        case 'n':
            return Kind::Null;
        default:
            if (*m_at == '-' || IsDigit(*m_at))
                return Kind::Number;
            throw SyntaxError{};
    }
}

void JsonReader::BeginObject() {
    if (Peek() != Kind::Object) {
        // Skip also leaves the cursor behind the whole value, so a caller that catches the
        // TypeError can go on with the next one.
        Skip();  // the text must still be JSON for the error to be a type error
        throw TypeError{};
    }
    ++m_at;
    // The first flag marks an object, the second that no member has been read yet.
    m_open.push_back({true, true});
}

// In "[1,2]" the first call finds no bracket and clears `first`, the second takes the comma, and
// the third meets the bracket, pops the container and returns false. The closing sign is tested
// before the comma, so an empty container needs no special case. After "[1," the call returns
// true, and reading the value then fails on a bracket, which is how a trailing comma is refused.
bool JsonReader::NextInContainer(char close) {
    SkipWhitespace();
    if (m_at >= m_end)
        throw SyntaxError{};
    if (*m_at == close) {
        ++m_at;
        m_open.pop_back();
        return false;
    }
    if (!m_open.back().first)
        Expect(',');
    m_open.back().first = false;
    return true;
}

bool JsonReader::NextKey(std::string& key) {
    if (!NextInContainer('}'))
        return false;
    SkipWhitespace();
    // A key must be a string; this also refuses a closing brace straight after a comma.
    if (m_at >= m_end || *m_at != '"')
        throw SyntaxError{};
    key.clear();
    ScanString(&key);
    Expect(':');
    return true;
}

void JsonReader::BeginArray() {
    if (Peek() != Kind::Array) {
        Skip();
        throw TypeError{};
    }
    ++m_at;
    m_open.push_back({false, true});
}

bool JsonReader::NextElement() {
    return NextInContainer(']');
}

// Checks the JSON number grammar and returns a view into the text without converting it.
// `integral` may be null; it is set to false by a fraction or an exponent, so 1.0 and 1e2 are not
// integral.
std::string_view JsonReader::ScanNumber(bool* integral) {
    const char* start = m_at;
    bool whole = true;
    if (m_at < m_end && *m_at == '-')
        ++m_at;
    if (m_at >= m_end)
        throw SyntaxError{};
    // A leading zero stands alone: of "01" only the 0 is taken, and the 1 left over fails when the
    // next sign is read.
    if (*m_at == '0') {
        ++m_at;
    } else if (IsDigit(*m_at)) {
        while (m_at < m_end && IsDigit(*m_at))
            ++m_at;
    } else {
        throw SyntaxError{};
    }
    if (m_at < m_end && *m_at == '.') {
        whole = false;
        ++m_at;
        if (m_at >= m_end || !IsDigit(*m_at))
            throw SyntaxError{};
        while (m_at < m_end && IsDigit(*m_at))
            ++m_at;
    }
    if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
        whole = false;
        ++m_at;
        if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
            ++m_at;
        if (m_at >= m_end || !IsDigit(*m_at))
            throw SyntaxError{};
        while (m_at < m_end && IsDigit(*m_at))
            ++m_at;
    }
    const std::string_view number(start, static_cast<std::size_t>(m_at - start));
    // As in the library, a number too large for a floating value is not JSON.
    if (integral)
        *integral = whole;
    // An integer of at most 19 characters is far inside the range of a double, so the conversion
    // is skipped for it. "1e999" becomes infinite and is refused.
    if ((!whole || number.size() > 19) &&
        !std::isfinite(std::strtod(std::string(number).c_str(), nullptr))) {
        throw SyntaxError{};
    }
    return number;
}

JsonReader::Number JsonReader::ReadNumber(bool acceptBool) {
    const Kind kind = Peek();
    Number n;
    if (kind == Kind::Bool && acceptBool) {
        n.i = ReadBool() ? 1 : 0;
        return n;
    }
    if (kind != Kind::Number) {
        Skip();
        throw TypeError{};
    }
    bool integral = true;
    const std::string_view number = ScanNumber(&integral);
    const char* first = number.data();
    const char* last = number.data() + number.size();
    // Like the library: an integer that fits 64 bits (signed, else unsigned) stays an integer,
    // anything else is a floating number.
    if (integral) {
        // 9223372036854775807 still fits the signed try, 9223372036854775808 needs the unsigned
        // one, and 18446744073709551616 ends as a double. A negative number below the signed range
        // also becomes a double, as from_chars takes no minus sign for an unsigned value.
        auto [end, ec] = std::from_chars(first, last, n.i);
        if (ec == std::errc() && end == last)
            return n;
        auto [uend, uec] = std::from_chars(first, last, n.u);
        if (uec == std::errc() && uend == last) {
            n.kind = Number::Kind::Unsigned;
            return n;
        }
    }
    n.kind = Number::Kind::Float;
    n.d = std::strtod(std::string(number).c_str(), nullptr);
    return n;
}

double JsonReader::ReadDouble(bool acceptBool) {
    const Kind kind = Peek();
    if (kind == Kind::Bool && acceptBool)
        return ReadBool() ? 1.0 : 0.0;
    if (kind != Kind::Number) {
        Skip();
        throw TypeError{};
    }
    // The copy supplies the terminating NUL that strtod needs; the view itself points into the
    // middle of the text.
    return std::strtod(std::string(ScanNumber(nullptr)).c_str(), nullptr);
}

void JsonReader::ScanLiteral(std::string_view word) {
    // The remaining length is tested first, so the comparison does not read past m_end.
    if (static_cast<std::size_t>(m_end - m_at) < word.size() ||
        std::string_view(m_at, word.size()) != word) {
        throw SyntaxError{};
    }
    m_at += word.size();
}

bool JsonReader::ReadBool() {
    const Kind kind = Peek();
    if (kind != Kind::Bool) {
        Skip();
        throw TypeError{};
    }
    if (*m_at == 't') {
        ScanLiteral("true");
        return true;
    }
    ScanLiteral("false");
    return false;
}

void JsonReader::ReadString(std::string& out) {
    if (Peek() != Kind::String) {
        Skip();
        throw TypeError{};
    }
    // Cleared only after the kind is known, so a TypeError leaves the caller's string as it was.
    out.clear();
    ScanString(&out);
}

// Must be called with the cursor on the opening quote. It appends to `out`, so callers clear it
// first; with a null `out` the string is checked just as strictly but not stored.
void JsonReader::ScanString(std::string* out) {
    ++m_at;  // the opening quote
    // Start of the current run of unescaped bytes. Such a run is copied in one piece when an
    // escape or the closing quote ends it.
    const char* plainFrom = m_at;
    // The bytes between escapes must be UTF-8 (an escape never splits a character).
    const auto flush = [&]() {
        const std::string_view raw(plainFrom, static_cast<std::size_t>(m_at - plainFrom));
        if (!EncryptHelper::IsValidUtf8(raw))
            throw SyntaxError{};
        if (out)
            out->append(raw);
    };
    for (;;) {
        if (m_at >= m_end)
            throw SyntaxError{};
        const auto c = static_cast<unsigned char>(*m_at);
        if (c == '"')
            break;
        if (c < 0x20)
            throw SyntaxError{};
        if (c != '\\') {
            ++m_at;
            continue;
        }
        // The run before the backslash has to be stored before the escaped character, or the order
        // of the output would change.
        flush();
        ++m_at;
        if (m_at >= m_end)
            throw SyntaxError{};
        const char e = *m_at++;
        switch (e) {
            case '"':
                if (out)
                    *out += '"';
                break;
            case '\\':
                if (out)
                    *out += '\\';
                break;
            case '/':
                if (out)
                    *out += '/';
                break;
            case 'b':
                if (out)
                    *out += '\b';
                break;
            case 'f':
                if (out)
                    *out += '\f';
                break;
            case 'n':
                if (out)
                    *out += '\n';
                break;
            case 'r':
                if (out)
                    *out += '\r';
                break;
            case 't':
                if (out)
                    *out += '\t';
                break;
            case 'u': {
                const auto hex4 = [this]() {
                    if (m_end - m_at < 4)
                        throw SyntaxError{};
                    std::uint32_t v = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int h = HexDigitValue(m_at[i]);
                        if (h < 0)
                            throw SyntaxError{};
                        v = v * 16 + static_cast<std::uint32_t>(h);
                    }
                    m_at += 4;
                    return v;
                };
                std::uint32_t cp = hex4();
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                        throw SyntaxError{};
                    m_at += 2;
                    const std::uint32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        throw SyntaxError{};
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    throw SyntaxError{};
                }
                if (out)
                    utf8::Append(*out, cp);
                break;
            }
            default:
                throw SyntaxError{};
        }
        // The next run begins after the escape, so the escape's own signs are not copied.
        plainFrom = m_at;
    }
    flush();
    ++m_at;  // the closing quote
}

void JsonReader::Skip() {
    // Iterative, with the open containers on m_open: the library reads any depth, and a save
    // nested a million deep must not overflow the stack.
    const std::size_t depth = m_open.size();
    std::string key;
    do {
        // At the starting depth there is no container of our own to advance, so the value is read
        // directly. Deeper down, a false result means a container has just closed, and `continue`
        // goes to the loop's test, which ends the loop once the outermost one is gone. For
        // "[1,[2]]" the stack grows by one, then two, and shrinks back the same way.
        if (m_open.size() > depth && !(m_open.back().object ? NextKey(key) : NextElement()))
            continue;
        switch (Peek()) {
            case Kind::Null:
                ScanLiteral("null");
                break;
            case Kind::Bool:
                ScanLiteral(*m_at == 't' ? "true" : "false");
                break;
            case Kind::Number:
                ScanNumber(nullptr);
                break;
            case Kind::String:
                ScanString(nullptr);
                break;
            case Kind::Array:
                ++m_at;
                m_open.push_back({false, true});
                break;
            case Kind::Object:
                ++m_at;
                m_open.push_back({true, true});
                break;
        }
    } while (m_open.size() > depth);
}

// Leaves containers that were given up halfway, until only `depth` of them are open. The value
// last begun in the innermost one must already be consumed, since the loop goes on by asking for
// the next member. Each inner loop ends by popping its container, which in turn completes a value
// of the parent.
void JsonReader::SkipRestTo(std::size_t depth) {
    std::string key;
    while (m_open.size() > depth) {
        if (m_open.back().object) {
            while (NextKey(key))
                Skip();
        } else {
            while (NextElement())
                Skip();
        }
    }
}

// Line and column start at 1, and the column counts bytes, so a three-byte character moves it by
// three. The text is scanned from the start on each call, which keeps the normal reading free of
// line counting.
std::string JsonReader::Where() const {
    int line = 1;
    const char* lineStart = m_begin;
    for (const char* c = m_begin; c < m_at; ++c) {
        if (*c == '\n') {
            ++line;
            lineStart = c + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(m_at - lineStart + 1);
}

// Parts that begin with a bracket are joined without a dot: "items", "[2]" and "name" give
// "items[2].name".
std::string JsonReader::PathText() const {
    std::string text;
    for (const std::string& part : m_path) {
        if (!text.empty() && part.front() != '[')
            text += '.';
        text += part;
    }
    return text;
}

// Anything but whitespace after the value is an error, up to the end the constructor set, which is
// the first NUL byte if there is one.
void JsonReader::End() {
    SkipWhitespace();
    if (m_at != m_end)
        throw SyntaxError{};
}

}  // namespace fog
