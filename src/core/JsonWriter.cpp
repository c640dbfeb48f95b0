/*
 * Formats floating values and escapes strings for the writer, falling back on nlohmann for floats
 * and broken UTF-8. Keys and string values both reach Quoted, which adds no comma itself, so
 * Separate has to run before it.
 */
#include "core/JsonWriter.h"

#include <nlohmann/json.hpp>

#include "core/EncryptHelper.h"

namespace fog {

// NaN and infinity come out as null, because nlohmann's dump has no number for them.
void JsonWriter::Double(double value) {
    Separate();
    // Floats only occur in content records, never in the hot save path.
    m_out += nlohmann::json(value).dump();
}

void JsonWriter::Quoted(std::string_view text) {
    if (!EncryptHelper::IsValidUtf8(text)) {
        // Broken UTF-8 is written with replacement characters, as the reference writer does.
        m_out += nlohmann::json(std::string(text))
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    m_out += '"';
    // Start of the run not yet copied. For ab"c, the quote at i = 2 flushes ab and moves this to
    // 3; the append after the loop adds c.
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(text.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default:
                m_out += "\\u00";
                m_out += kHex[c >> 4];
                m_out += kHex[c & 0x0F];
        }
    }
    m_out.append(text.data() + plainFrom, text.size() - plainFrom);
    m_out += '"';
}

}  // namespace fog
