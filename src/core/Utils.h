#pragma once

#include <string>
#include <string_view>

namespace fog {

// Reading the shipped texts from the mounted resource root. Resource paths have no extension;
// the file is "<path>.json".
class Utils {
public:
    // A content text: the resource {"content": "<envelope>"} at `path`, deciphered. Empty for
    // an empty path or a missing resource (no log); a `content` that cannot be deciphered is
    // returned as it is (after DecryptDES's "catch"), so plain JSON there reads as such. A
    // resource that is not a content text object logs an error and yields "".
    static std::string GetJsonFileText(std::string_view path);
    // The member of a content text that holds its envelope, and the file text for one: what
    // the content tools write and GetJsonFileText reads.
    static constexpr const char* CONTENT_MEMBER = "content";
    static std::string ContentTextFile(std::string_view envelope);

    // A designer record (the content index, the tuning values): plain JSON at "<path>.json";
    // empty when missing.
    static std::string GetDesignerRecordText(std::string_view path);
};

}  // namespace fog
