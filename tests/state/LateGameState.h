/*
 * Builds its record from loop counters and constants alone, using neither the clock nor random
 * numbers, so repeated calls give the same record and the same text. Chats are filled along with
 * the characters, then events, items, articles and player data follow. Sheet ids take their
 * serials from separate ranges, which keeps the finished, current, waiting and scheduled sheets
 * distinct. Tests rely on certain entries, such as the fiftieth event and item 30002.
 */
#pragma once

// A generated late-game record: all ten characters with 100 finished sheets of 20 sentences
// each, 400 items, 100 terms, 60 articles and 50 scheduled events (about 100 KB of JSON).
// Shared by the save tests and the save benchmarks.

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"
#include "state/GameState.h"

namespace fog::test {

inline GameState MakeLateGameState() {
    GameState state;
    const DateTime base = DateTime::FromCivil(2026, 12, 23, 20, 15, 30);
    for (int id : CommonDefine::CHARACTER_IDS) {
        // The third value runs from negative to positive: id 1 gives -13 and id 10 gives 50. Only
        // character 5 is dead, which matches ResurrectionCharacterId below.
        state.Character.CharacterList.push_back({id, true, id * 7 - 20, id != 5});
        state.Character.UnlockList.push_back(id);
        ChatCharacterState chat;
        chat.LoadDefault(id);
        // Each pass adds one entry to both finished lists, because a sheet's sentences are found
        // by its position.
        for (int serial = 1; serial <= 100; ++serial) {
            chat.FinishedDialogList.push_back(
                DialogSheetData::MakeDsId(serial, id, DSType::DS_MAIN));
            ChatCharacterState::SentenceList sentences;
            for (int s = 0; s < 20; ++s)
                sentences.Sentences.push_back(s);
            chat.FinishedSentenceList.push_back(sentences);
        }
        // Serial 101 follows the finished 1 to 100, so the current sheet is not also a finished
        // one.
        chat.CurDSId = DialogSheetData::MakeDsId(101, id, DSType::DS_CHAT);
        chat.CurSentenceList.Sentences = {0, 1, 2, 3};
        chat.GotNewMsg = id % 2 == 0;
        state.Chat.ChatList.push_back(chat);
    }
    state.Character.ResurrectionCharacterId = 5;
    state.Chat.LastChatCharacterId = 3;
    for (int i = 0; i < 50; ++i) {
        const int dsid = DialogSheetData::MakeDsId(200 + i, i % 10 + 1, DSType::DS_BRANCH);
        // Steps of 97.5 seconds give every odd event a half second, so the stored times need more
        // than whole seconds.
        state.Event.WaitToTriggerAIDsEventList.list.push_back(
            {dsid, i % 3 == 0 ? 7 : -1, SerializebleDateTime(base.AddSeconds(i * 97.5))});
        // The serial sits above the low 16 bits, so this adds 100 to it: serial 200 becomes 300,
        // clear of the scheduled 200 to 249.
        state.Event.InStackAIDSIdList.push_back(dsid + (1 << 16) * 100);
    }
    state.Event.DsTimeoutDsEventList.list.push_back({66305, SerializebleDateTime(base)});
    for (int i = 0; i < 40; ++i) {
        state.Event.WaitToTriggerItemDsHs.Add(
            DialogSheetData::MakeDsId(400 + i, 2, DSType::DS_CHAT));
        state.Event.WaitToTriggerPlayerDsHs.Add(
            DialogSheetData::MakeDsId(500 + i, 3, DSType::DS_CHAT));
    }
    for (int i = 0; i < 400; ++i) {
        // Adding i keeps the ids unique across the three groups: i = 2 gives 30002 and i = 399
        // gives 10399.
        const int item = (i % 3 + 1) * 10000 + i;
        state.Item.ItemStateDic.Set(item, i % 4 + 1);
        if (i % 5 == 0)
            state.Item.UnreadItemHs.Add(item);
    }
    for (int i = 0; i < 100; ++i)
        state.Item.TermStateDic.Set(70001 + i, i % 3 + 1);
    for (int i = 0; i < 60; ++i) {
        // Makes six groups of ten articles: i = 0 gives 1001 and i = 59 gives 6010.
        const int article = (i % 6 + 1) * 1000 + i / 6 + 1;
        state.Story.ArticleReadingStateDic.Set(article, i % 3 + 1);
        if (i % 7 == 0)
            state.Story.NewArticleHs.Add(article);
        state.Player.UsedThinkCount.Set(article, i % 4);
    }
    state.Story.UnreadChapterHs.Add(2);
    state.Story.UnreadChapterHs.Add(5);
    // Negative on purpose, since an id made from a UUID can have its sign bit set.
    state.Player.UserId = -8123456789012345678;
    state.Player.IsSmallThinkOk = true;
    state.Player.SmallThinkCDTime = SerializebleDateTime(base.AddSeconds(300));
    state.Player.BigThinkCDTime = SerializebleDateTime(base.AddSeconds(600));
    state.Player.TipThinkCDTime = SerializebleDateTime(base.AddSeconds(900));
    state.Player.OfflineTime = SerializebleDateTime(base);
    state.Player.LoginTime = SerializebleDateTime(base.AddDays(-30));
    state.Player.SoundEffectOn = true;
    state.Player.NewUnlockChapterID = 4012;
    state.Player.coverText = {2001, "今天的雾港和从前一样。——苏岚"};
    for (int g = 1; g <= 20; ++g)
        state.Player.GuideDoneIdList.push_back(g);
    state.dui = "0f3c5a8e2b1d4f6a9c7e0b2d4f6a8c1e";
    return state;
}

}  // namespace fog::test
