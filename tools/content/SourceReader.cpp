/*
 * Reads the story's text files into lines and reports bytes that do not belong in them. ReadTree
 * gathers and sorts the paths, loads each file whole and hands its bytes to SplitText, which
 * decodes one UTF-8 sequence at a time and cuts at line feeds. Bad bytes and control characters
 * are reported with line and column but do not stop the reading, so the caller gets a file's lines
 * together with its errors.
 */
#include "SourceReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

namespace fog::content {

namespace fs = std::filesystem;

namespace {

// Length of the UTF-8 sequence starting at `at`, or 0 when it is not valid UTF-8.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80)
        return 1;
    // The lead byte's high bits give the length and its low bits start the code point. A stray
    // continuation byte (10xxxxxx) matches no pattern and ends in the return of 0.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: EF BC 9A gives 0xF, then 0x3FC, then 0xFF1A.
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length: C0 80 decodes to 0, below the 0x80 that a two-byte form needs,
    // and is refused.
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

// For "a：b" the first 4 bytes give column 3, the place of the 'b'. A byte count past the end of
// the line stops at its end.
int SourceReader::ColumnOf(const std::string& line, std::size_t bytes) {
    int column = 1;
    for (std::size_t i = 0; i < bytes && i < line.size(); ++i) {
        // Count lead bytes only, so a Chinese character is one column.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

bool SourceReader::SplitText(const std::string& path, const std::string& text, SourceFile& out,
                             Diagnostics& diagnostics) {
    out.path = path;
    out.lines.clear();
    std::size_t start = 0;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    std::string line;
    bool valid = true;
    int lineNo = 1;
    int reportedLine = 0;
    std::size_t lineStart = start;
    for (std::size_t i = start; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.lines.push_back(std::move(line));
            // A moved-from string has no specified value, so it must be emptied before the next
            // line is gathered.
            line.clear();
            ++lineNo;
            ++i;
            lineStart = i;
            continue;
        }
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            // Reported once per file; the byte reads as U+FFFD so that the rest of the file is
            // still checked and one bad byte does not make its sheets and items look missing.
            if (valid) {
                const std::string sofar = text.substr(lineStart, i - lineStart);
                diagnostics.Error(
                    {path, lineNo, ColumnOf(sofar, sofar.size())},
                    fmt::format("invalid UTF-8 (byte 0x{:02X}); save the file as UTF-8",
                                static_cast<unsigned char>(c)));
            }
            valid = false;
            line += "\xEF\xBF\xBD";
            // Moving on by a single byte finds the next good sequence: E4 B8 41 reads as two
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        // Control characters are invisible in an editor and break the texts that carry them;
        // a tab is one too, since its width depends on the editor. Reported once a line.
        const unsigned char u = static_cast<unsigned char>(c);
        // A '\r' belongs to a line end only before '\n' or at the end of the text; anywhere else
        // it counts as a control character.
        const bool lineEnd = c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n');
        // Besides the ASCII controls and DEL this covers U+0080 to U+009F, written C2 80 to C2 9F.
        // There the second byte equals the code point, which is why the message can print it.
        const bool control =
            (u < 0x20 && !lineEnd) || u == 0x7F ||
            (length == 2 && u == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (control && reportedLine != lineNo) {
            reportedLine = lineNo;
            const SourceLocation where{path, lineNo, ColumnOf(line, line.size())};
            if (c == '\t')
                diagnostics.Error(where,
                                  "a tab; indent and space with spaces (a tab's width "
                                  "depends on the editor)");
            else
                diagnostics.Error(
                    where, fmt::format("control character U+{:04X}; remove it (it does "
                                       "not show in an editor)",
                                       length == 2 ? static_cast<unsigned char>(text[i + 1]) : u));
        }
        if (control && c != '\t')
            line += "\xEF\xBF\xBD";
        else
            line.append(text, i, length);
        i += length;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Text after the last '\n' forms a line only if there is some, so "a\n" gives one line, not
    // two.
    if (!line.empty())
        out.lines.push_back(std::move(line));
    return valid;
}

std::vector<SourceFile> SourceReader::ReadTree(const std::string& root, Diagnostics& diagnostics) {
    std::vector<SourceFile> files;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        diagnostics.Error({root, 0, 0}, fs::exists(root, ec) ? "not a folder" : "no such folder");
        return files;
    }
    std::vector<fs::path> paths;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        diagnostics.Error({root, 0, 0}, "cannot list the folder: " + ec.message());
        return files;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            diagnostics.Error({root, 0, 0}, "cannot list the folder: " + ec.message());
            break;
        }
        if (it->path().extension() == ".txt" && !it->is_directory(ec))
            paths.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the files and their messages in the same order
    // from run to run.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        const std::string shown = p.generic_string();
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        if (in)
            text << in.rdbuf();
        // Copying an empty file sets the fail bit on `text`, not on `in`, so an empty file passes
        // and yields a SourceFile without lines.
        if (!in || in.bad()) {
            diagnostics.Error({shown, 0, 0}, "cannot read the file");
            continue;
        }
        SourceFile file;
        SplitText(shown, text.str(), file, diagnostics);
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace fog::content
