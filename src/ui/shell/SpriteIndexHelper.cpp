#include "ui/shell/SpriteIndexHelper.h"

#include "platform/base/Logger.h"
#include "platform/sprites/Sprites.h"

namespace fog {

void SpriteIndexHelper::Init() {
    m_spriteDic.clear();
    for (const std::string& name : SpriteList) {
        if (!m_spriteDic.emplace(name, name).second)
            Logger::Warning("SYSTEM", "sprite index: the picture {0} is listed twice", name);
    }
}

std::string SpriteIndexHelper::GetSrpite(const std::string& name) const {
    if (name.empty())
        return {};
    if (auto it = m_spriteDic.find(name); it != m_spriteDic.end())
        return it->second;
    // A picture shipped in the sprite folder counts too, so a new portrait or chat picture
    // needs no edit of the main screen's list.
    return Sprites::Exists(name) ? name : std::string();
}

std::string SpriteIndexHelper::GetIcon(int chaId) const {
    return GetSrpite("icon_" + std::to_string(chaId));
}

std::string SpriteIndexHelper::GetBigHeadIcon(int chaId) const {
    return GetSrpite("icon_bigtx_" + std::to_string(chaId));
}

}  // namespace fog
