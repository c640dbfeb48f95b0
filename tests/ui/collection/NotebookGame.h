#pragma once

// The real game, headless, on the notebook tests' own small story (story/): N writes three
// seconds into a new game and her sheet opens the first article; 苏岚 writes after two
// minutes; item 20005 can be raised with N, 苏岚 (twice), 周可可, 韩若溪 and the dead 卫然,
// whose sheet brings him back; 20002 with 苏岚; 20003 and the fillers with nobody.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/HeadlessGame.h"
#include "platform/base/DateTime.h"
#include "platform/scene/Node.h"
#include "platform/testing/UiTestDriver.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "services/AudioManager.h"
#include "services/PlayerSettings.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/collection/CollectionWidowView.h"
#include "ui/shell/UIRoot.h"

namespace fog::test {

class NotebookGame {
public:
    // A fresh data folder and config folder, unless given (a restart keeps both).
    // The player's settings are read from the config folder, as the game does at start; a
    // pace given here overrides theirs, as --pace does.
    explicit NotebookGame(std::string dataDir = {}, std::string configDir = {},
                          std::optional<PaceMode> pace = std::nullopt)
        : m_dataDir(dataDir.empty() ? TempDir("fogtalk-notebook-data") : dataDir),
          m_configDir(configDir.empty() ? TempDir("fogtalk-notebook-config") : configDir),
          m_ownsFolders(dataDir.empty()) {
        PlayerSettings::Instance().Reset();
        PlayerSettings::SetConfigDir(m_configDir);
        PlayerSettings::Instance().Load();
        HeadlessOptions options;
        options.resDir = NOTEBOOK_RES;
        options.dataDir = m_dataDir;
        options.now = DateTime::FromCivil(2040, 1, 1, 10, 0, 0);
        options.startAt = HeadlessOptions::StartAt::Main;
        options.pace = pace.value_or(PlayerSettings::Instance().Get().pace);
        m_game = std::make_unique<HeadlessGame>(options);
        if (m_game->Ok())
            m_game->Wait(0.2);  // the main screen's creation steps
    }
    ~NotebookGame() {
        m_game.reset();
        PlayerSettings::Instance().Reset();
        if (m_ownsFolders) {
            std::error_code ec;
            std::filesystem::remove_all(m_dataDir, ec);
            std::filesystem::remove_all(m_configDir, ec);
        }
    }
    NotebookGame(const NotebookGame&) = delete;
    NotebookGame& operator=(const NotebookGame&) = delete;

    // The folders outlive this game, for the next launch; the caller removes them.
    void KeepFolders() { m_ownsFolders = false; }

    static std::string TempDir(const char* prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        return mkdtemp(pattern.data());
    }

    HeadlessGame& Game() { return *m_game; }
    GameplayManager& Gm() { return *GameplayManager::Instance(); }
    ItemStateManager& Items() { return *Gm().ItemMgr; }
    UIRoot& Root() { return *UIRoot::Instance(); }
    CollectionWidowView& Window() { return *Root().SubInterfaceCollecion->Window(); }
    const std::string& DataDir() const { return m_dataDir; }
    const std::string& ConfigDir() const { return m_configDir; }

    // Every tutorial step is done except those listed: no tip covers what a test taps.
    void GuidesDoneExcept(std::initializer_list<int> open) {
        auto& done = Gm().PlayerMgr->GuideDoneIdList();
        done.clear();
        for (int id = 1; id <= 20; ++id) {
            if (std::find(open.begin(), open.end(), id) == open.end())
                done.push_back(id);
        }
    }
    // Takes an item through unlock, scan and collect, as chat and article would.
    void Collect(int itemId) {
        if (Items().GetItemState(itemId) == ItemAndTermState::LOCKED)
            Items().UnlockItem(itemId);
        if (Items().GetItemState(itemId) == ItemAndTermState::UNLOCKED)
            Items().ScanItem(itemId);
        Items().CollectItem(itemId);
    }
    void CollectRead(int itemId) {
        Collect(itemId);
        Items().ReadItem(itemId);
    }
    void SetCharacter(int characterId, bool unlocked, bool alive) {
        CharacterState& c = Gm().State().Character.CharacterList[characterId - 1];
        c.IsUnlock = unlocked;
        c.IsAlive = alive;
    }

    bool Tap(std::string_view target) {
        Node* node = m_game->Find(target);
        return node != nullptr && m_game->Driver().Tap(*node);
    }
    bool Tap(Node& node) { return m_game->Driver().Tap(node); }
    void Wait(double seconds) { m_game->Wait(seconds); }
    void ShowTab(MainInterfaceType type) {
        EXPECT_TRUE(Tap(std::string("*/Toggles/") + TabName(type))) << TabName(type);
        Wait(0.5);
    }
    static const char* TabName(MainInterfaceType type) {
        switch (type) {
            case MainInterfaceType::Chat:
                return "Chat";
            case MainInterfaceType::Collection:
                return "Collection";
            case MainInterfaceType::Story:
                return "Story";
            default:
                return "Setting";
        }
    }
    // The sounds asked for since the last call ("sound nail").
    static std::vector<std::string> Sounds() { return AudioManager::TakeRequestLog(); }

private:
    std::string m_dataDir;
    std::string m_configDir;
    bool m_ownsFolders;
    std::unique_ptr<HeadlessGame> m_game;
};

}  // namespace fog::test
