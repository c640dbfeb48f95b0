#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Geometry.h"

namespace fog {

// One tag of a rich text as a custom tag's handler sees it: `<name=value a=1 b="x y">` or
// `</name>`. Names are lower case; values have their quotes removed.
struct TextTag {
    std::string name;
    bool closing = false;
    std::string value;  // the value right after the name (`<size=30>`); empty when none
    std::vector<std::pair<std::string, std::string>> attributes;

    // The attribute's value (name compared without case), or nullptr.
    const std::string* Attribute(std::string_view attributeName) const;
};

// What a custom tag's handler may read and change while a text is laid out.
class TextTagContext {
public:
    virtual ~TextTagContext() = default;
    // Characters laid out so far (the index the next character will get).
    virtual int CharacterCount() const = 0;
    // On: the following characters are bold (counts like one more `<b>`). Off: bold ends,
    // also when it was switched on before this tag.
    virtual void SetBold(bool on) = 0;
    virtual bool IsBold() const = 0;
    // Replaces the colour of the following characters until the same handler resets it.
    virtual void SetColor(Color color) = 0;
    virtual void ResetColor() = 0;
};

}  // namespace fog
