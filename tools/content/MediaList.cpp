/*
 * Lists the voices, pictures and music a story names and writes each as one tab-separated line.
 * Collect sorts sentence attachments into pictures and voices by their name alone, and Format
 * keeps stray tabs and line breaks from splitting an entry.
 */
#include "MediaList.h"

#include <set>
#include <utility>

#include "content/ResourcePaths.h"

namespace fog::content {

namespace {

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

}  // namespace

bool MediaList::IsPicture(const std::string& attachment) {
    const std::size_t dot = attachment.find('.');
    if (dot == std::string::npos)
        return false;
    const std::size_t next = attachment.find('.', dot + 1);
    // "a.png" and "a.png.x" are pictures, but "a.x.png" is not, as only the second piece counts.
    return attachment.substr(dot + 1, next == std::string::npos ? next : next - dot - 1) == "png";
}

std::string MediaList::BaseName(const std::string& attachment) {
    return attachment.substr(0, attachment.find('.'));
}

std::vector<MediaEntry> MediaList::Collect(const StoryModel& model) {
    std::vector<MediaEntry> out;
    std::set<std::pair<MediaKind, std::string>> seen;
    auto add = [&](MediaKind kind, std::string name, std::string text) {
        // The kind is part of the key, so a picture and a music clip may share a name. An empty
        // name is dropped before it reaches `seen`.
        if (name.empty() || !seen.emplace(kind, name).second)
            return;
        out.push_back({kind, std::move(name), std::move(text)});
    };
    for (const auto& s : model.sheets) {
        for (const auto& sentence : s.data.sentences) {
            const std::string& a = sentence.attachment;
            if (a.empty())
                continue;
            if (IsPicture(a))
                add(MediaKind::Picture, BaseName(a), "");
            else
                add(MediaKind::Voice, ResourcePaths::VOICE_FOLDER + a, sentence.text);
        }
    }
    for (const auto& c : model.chapters)
        add(MediaKind::Music, c.desc.BGMId, "");
    return out;
}

std::string MediaList::Format(const MediaEntry& entry) {
    switch (entry.kind) {
        case MediaKind::Voice:
            // The name is cleaned as well, so a voice line has exactly three fields.
            return "voice\t" + OneLine(entry.name) + "\t" + OneLine(entry.text);
        case MediaKind::Picture:
            return "picture\t" + OneLine(entry.name);
        case MediaKind::Music:
            return "music\t" + OneLine(entry.name);
    }
    return {};
}

}  // namespace fog::content
