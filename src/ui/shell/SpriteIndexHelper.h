#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"

namespace fog {

// The pictures the screens show by name (head icons, big head icons, chat images, emoji).
// A lookup gives the sprite name to put on an image, or an empty name (an empty image) when
// the index holds no such picture.
class SpriteIndexHelper : public Component {
public:
    // Every named picture, filled from the main screen's template ("SpriteList").
    std::vector<std::string> SpriteList;

    // Indexes SpriteList by name (a repeated name keeps its first entry, logged).
    void Init();
    std::string GetSrpite(const std::string& name) const;
    std::string GetEmojiSprite(const std::string& spriteName) const {
        return GetSrpite(spriteName);
    }
    std::string GetImage(const std::string& idStr) const { return GetSrpite(idStr); }
    // "icon_" + the character id.
    std::string GetIcon(int chaId) const;
    // "icon_bigtx_" + the character id.
    std::string GetBigHeadIcon(int chaId) const;

private:
    std::unordered_map<std::string, std::string> m_spriteDic;
};

}  // namespace fog
