/*
 * Turns the story model into the JSON texts of the game's data folder, without touching the disk.
 * Compile makes one file per sheet and per article and gathers items, contents, characters,
 * chapters and guides into one file each, then adds the index from BuildIndex and the tuning. The
 * lists follow the order of the model, so the same model gives the same files in the same order.
 * The model is const throughout: what has to be derived goes into copies.
 */
#include "ContentCompiler.h"

#include <unordered_map>

#include "content/ChapterDesc.h"
#include "content/ContentText.h"
#include "content/GuideData.h"
#include "content/ItemData.h"
#include "content/StoryData.h"
#include "state/CharacterState.h"

namespace fog::content {

namespace {

// Needs a to_json for T. The ordered_json type keeps the fields in the order to_json adds them,
// where plain json would sort them by name. dump() gives a single line and throws when a string is
// not valid UTF-8.
template <typename T>
std::string Json(const T& record) {
    nlohmann::ordered_json j = record;
    return j.dump();
}

// Takes over the conditions and timing of a sheet but not its sentences or its itemid. BuildIndex
// records the item separately, in DsIdItemIdDic. A condition field added to the sheet data reaches
// the index only when it is copied here too.
DsBaseInfo BaseInfoOf(const SheetSource& s) {
    const DialogSheetData& d = s.data;
    DsBaseInfo info;
    info.fileName = s.fileName;
    info.dsid = d.dsid;
    info.triggertype = d.triggertype;
    info.usinghp = d.usinghp;
    info.unlockchapterid = d.unlockchapterid;
    info.beginchapterid = d.beginchapterid;
    info.endchapterid = d.endchapterid;
    info.enabledbyitemid = d.enabledbyitemid;
    info.disabledbyitemid = d.disabledbyitemid;
    info.enabledbydsid = d.enabledbydsid;
    info.disabledbydsid = d.disabledbydsid;
    info.systemeventid = d.systemeventid;
    info.affinitythreshold = d.affinitythreshold;
    info.priority = d.priority;
    info.suspendtime = d.suspendtime;
    info.begintime = d.begintime;
    info.entime = d.entime;
    info.aidelay = d.aidelay;
    info.edittag = d.edittag;
    return info;
}

}  // namespace

GameDataHelperData ContentCompiler::BuildIndex(const StoryModel& model) {
    GameDataHelperData index;
    for (const auto& s : model.sheets) {
        index.DsBaseInfoDic.Set(s.data.dsid, BaseInfoOf(s));
        switch (static_cast<DSTriggerType>(s.data.triggertype)) {
            case DSTriggerType::TRI_AI:
                index.AITriggeredDsIdList.push_back(s.data.dsid);
                break;
            case DSTriggerType::TRI_ITEM:
                index.ItemTriggeredDsIdList.push_back(s.data.dsid);
                index.DsIdItemIdDic.Set(s.data.dsid, s.data.itemid);
                break;
            case DSTriggerType::TRI_PLAYER:
                index.PlayerTriggeredDsIdList.push_back(s.data.dsid);
                break;
            // A sheet of another trigger type still has its entry in DsBaseInfoDic but is in none
            // of the three lists.
            default:
                break;
        }
        // Zero means the sheet opens no article, so it gets no entry.
        if (s.opensArticle)
            index.UnlockDsIdChapterIdDic.Set(s.data.dsid, s.opensArticle);
    }
    for (const auto& a : model.articles) {
        for (const auto& c : a.clues) {
            auto& dic =
                c.kind == StoryTagType::ITEM ? index.StoryItemInfoDic : index.StoryTermInfoDic;
            // The first article to show a clue keeps it: when item 5 is hidden in 1001 and again
            // in a later 1002, the entry stays at 1001. The order of model.articles therefore
            // matters.
            if (!dic.ContainsKey(c.id))
                dic.Set(c.id, a.data.chapterid);
        }
        // Articles share this dictionary with the sheets above, keyed by their own id, so a sheet
        // and an article must not have the same number.
        if (a.opensArticle)
            index.UnlockDsIdChapterIdDic.Set(a.data.chapterid, a.opensArticle);
    }
    for (const auto& i : model.items)
        if (i.unlockedAtStart)
            index.UnlcokedItemIdList.push_back(i.data.itemid);
    for (const auto& t : model.terms)
        if (t.unlockedAtStart)
            index.UnlockedTermIdlist.push_back(t.data.termid);
    return index;
}

std::vector<OutputFile> ContentCompiler::Compile(const StoryModel& model) {
    std::vector<OutputFile> files;

    for (const auto& s : model.sheets)
        files.push_back({ContentText::DialogSheetPath(s.data.dsid, s.fileName), Json(s.data)});

    // An item starts the item-triggered sheets that name it, in the order they are written.
    std::unordered_map<int, std::vector<int>> forward;
    // For example, sheets 21 and 24 that both name item 7 give forward[7] = {21, 24}. The sheet is
    // the only place the link is written; the item's side is derived from it.
    for (const auto& s : model.sheets)
        if (s.data.triggertype == static_cast<int>(DSTriggerType::TRI_ITEM))
            forward[s.data.itemid].push_back(s.data.dsid);
    ItemDataList items;
    for (const auto& i : model.items) {
        ItemData item = i.data;
        auto f = forward.find(item.itemid);
        // An item that no sheet names keeps the forworddsids it came with.
        if (f != forward.end())
            item.forworddsids = f->second;
        items.items.push_back(std::move(item));
    }
    files.push_back({ContentText::ITEMS, Json(items)});

    StoryContents contents;
    // The contents list holds only id, path and title. The full article goes into its own file
    // below, at the place ContentPathOf derives from the same path.
    for (const auto& a : model.articles)
        contents.contents.push_back({a.data.chapterid, a.path, a.data.title});
    for (const auto& t : model.terms)
        contents.terms.push_back(t.data);
    files.push_back({ContentText::STORY_CONTENTS, Json(contents)});
    for (const auto& a : model.articles)
        files.push_back({StoryData::ContentPathOf(a.path), Json(a.data)});

    AllCharacterState characters;
    // The file has exactly ten entries, with ids 1 to 10 in order. A character the story does not
    // describe gets a default state with just its Id set, and when two describe the same id the
    // later one is used.
    for (int id = 1; id <= 10; ++id) {
        CharacterState state;
        state.Id = id;
        for (const auto& c : model.characters)
            if (c.state.Id == id)
                state = c.state;
        characters.CharacterList.push_back(state);
    }
    files.push_back({ContentText::CHARACTER_DEFAULT_STATE, Json(characters)});

    AllChapterDesc chapters;
    for (const auto& c : model.chapters) {
        chapters.ChapterDesList.push_back(c.desc);
        // The hint is optional, so CharacterStoryList can be shorter than ChapterDesList and the
        // two must not be matched by position.
        if (c.lockHint)
            chapters.CharacterStoryList.push_back(*c.lockHint);
    }
    files.push_back({ContentText::CHAPTER_DESCRIPTION, Json(chapters)});

    AllGuideData guides;
    for (const auto& g : model.guides)
        guides.GuideDataList.push_back(g.step);
    files.push_back({ContentText::GUIDE_DATA, Json(guides)});

    files.push_back({CONTENT_INDEX, Json(BuildIndex(model)), false});
    // A story without tuning still gets this file, filled with the defaults of GameplayConfig.
    files.push_back({TUNING, Json(model.tuning ? model.tuning->config : GameplayConfig{}), false});
    return files;
}

}  // namespace fog::content
