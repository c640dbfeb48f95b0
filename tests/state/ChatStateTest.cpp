/*
 * Exercises the chat records of ten characters: finding one by character or by sheet, finishing a
 * sheet, and reading back the sentences of current and finished sheets. A sheet id carries its
 * character's number in its second lowest byte, which is how a sheet leads to a chat. Finishing
 * moves the current sheet and its sentences into two parallel lists, which the sentence lookup
 * then searches.
 */
#include "state/ChatState.h"

#include <gtest/gtest.h>

#include "platform/base/LogCapture.h"

namespace fog {
namespace {

ChatState TenChats() {
    ChatState chats;
    for (int id = 1; id <= 10; ++id) {
        ChatCharacterState chat;
        chat.LoadDefault(id);
        chats.ChatList.push_back(chat);
    }
    return chats;
}

TEST(ChatStateTest, LookupByCharacterAndBySheet) {
    ChatState chats = TenChats();
    // An expected 0 stands for a null result. The ids 0, 11 and -1 lie just outside the list or
    // below zero.
    const std::pair<int, int> byCharacter[] = {{1, 1}, {10, 10}, {0, 0}, {11, 0}, {-1, 0}};
    for (const auto& [id, expected] : byCharacter) {
        const auto* chat = chats.GetCharacterChatState(id);
        EXPECT_EQ(chat ? chat->CharacterId : 0, expected) << id;
    }
    // 133633 is 0x20A01, and its byte 0x0A is character 10.
    EXPECT_EQ(chats.GetCharacterChatStateByDsId(133633)->CharacterId, 10);
    EXPECT_EQ(chats.GetCharacterChatStateByDsId(0), nullptr);
    EXPECT_EQ(chats.GetCharacterChatStateByDsId(0x0100 * 12 + 1), nullptr);  // character 12
}

TEST(ChatStateTest, CompletingTheSheetInProgressFilesItsSentences) {
    ChatState chats = TenChats();
    auto* chat = chats.GetCharacterChatState(3);
    chat->CurDSId = 66305;
    chat->CurSentenceList.Sentences = {0, 1, 2};
    chat->CanChat = true;
    // Capturing starts after the setup, so an empty log means the completion itself reported
    // nothing.
    LogCapture log;
    EXPECT_TRUE(chats.SetCharacterChatComplete(66305));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(chat->CurDSId, 0);
    EXPECT_FALSE(chat->CanChat);
    EXPECT_TRUE(chat->CurSentenceList.Sentences.empty());
    EXPECT_EQ(chat->FinishedDialogList, std::vector<int>{66305});
    ASSERT_EQ(chat->FinishedSentenceList.size(), 1u);
    EXPECT_EQ(chat->FinishedSentenceList[0].Sentences, (std::vector<int>{0, 1, 2}));
    // The current sheet has been cleared by now, so this answer can come only from the finished
    // lists.
    EXPECT_EQ(chat->GetChatSentences(66305)->Sentences, (std::vector<int>{0, 1, 2}));
}

TEST(ChatStateTest, CompletingASheetNotInProgressWarnsAndChangesNothing) {
    ChatState chats = TenChats();
    chats.GetCharacterChatState(3)->CurDSId = 131842;
    // Three ways to miss: a sheet of character 3 while another of that character's sheets is
    // current, no sheet, and a sheet of character 12, who has no chat.
    for (int dsid : {66305, 0, 0x0C01}) {
        // A new capture in each pass keeps the exact one-line comparison free of earlier warnings.
        LogCapture log;
        EXPECT_FALSE(chats.SetCharacterChatComplete(dsid));
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"CHAT: Can't finish ds:" + std::to_string(dsid) +
                                           ".Cause' it's not a ongoing ds"});
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    }
    EXPECT_EQ(chats.GetCharacterChatState(3)->CurDSId, 131842);
    EXPECT_TRUE(chats.GetCharacterChatState(3)->FinishedDialogList.empty());
}

TEST(ChatStateTest, SentencesOfCurrentAndFinishedSheets) {
    ChatCharacterState chat;
    chat.LoadDefault(2);
    chat.FinishedDialogList = {66049, 131586};
    // Entry i holds the sentences of sheet i in FinishedDialogList, so 131586 at index 1 owns the
    // list with the single sentence 0.
    chat.FinishedSentenceList = {{{0, 1}}, {{0}}};
    chat.CurDSId = 197123;
    chat.CurSentenceList.Sentences = {0, 1};
    EXPECT_EQ(chat.GetChatSentences(197123)->Sentences, (std::vector<int>{0, 1}));
    EXPECT_EQ(chat.GetChatSentences(131586)->Sentences, std::vector<int>{0});
    EXPECT_EQ(chat.GetChatSentences(4588033), nullptr);
    EXPECT_EQ(chat.GetLastSentenceId(), 1);
    // A hand-edited save with fewer sentence lists than sheets reads as "none", not garbage.
    chat.FinishedSentenceList.pop_back();
    EXPECT_EQ(chat.GetChatSentences(131586), nullptr);
}

}  // namespace
}  // namespace fog
