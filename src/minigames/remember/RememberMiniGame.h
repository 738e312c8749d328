#pragma once
// Remember colours: sample models show a random colour in each slot for 5 s; then every player
// gets a white copy and sets its slots one by one from the cycling candidates. Each slot matching
// the sample scores a point when the player ends choosing (or at the timer); a perfect memory is
// finished at once, and the match ends once nobody is still choosing. Ranked by score; equal
// scores keep the finishing order.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "minigames/remember/SkinColorsData.h"
#include "party/BaseMiniGame.h"
#include "skins/SkinsData.h"

namespace MiniGame::Remember {

class RememberUserControl;

class RememberMiniGame : public BaseMiniGame {
public:
    static constexpr float SHOW_SECONDS = 5.0f;
    static constexpr float MODEL_TWEEN_SECONDS = 0.5f;

    // Authored.
    std::vector<engine::GameObject*> _templateObjects;
    std::vector<engine::GameObject*> _usersObjects;
    std::vector<SkinColorsData> _colors;

    RememberMiniGame();
    ~RememberMiniGame() override;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    void StartGame() override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void OnDestroy() override;

    // The sample of this match, one colour per slot in slot order; empty before the start.
    const std::vector<ColorSkinData>& SampleColors() const { return _sample; }
    int LeftControls() const { return _leftControls; }
    // Slots of a player's choice that match the sample.
    int Matches(const RememberUserControl& control) const;

private:
    void SetEnabledObjects(const std::vector<engine::GameObject*>& objects, bool enabled, bool withAnimation = true);
    static void SetColors(const std::vector<engine::GameObject*>& objects, const std::vector<ColorSkinData>& colors);
    void Hide3DModels();
    std::vector<ColorSkinData> GetRandomColors() const;
    std::vector<ColorSkinData> GetWhiteColors() const;
    void OnEndControl(RememberUserControl* control);
    void OnRefreshTimer(int leftSeconds);
    void Score(RememberUserControl* control);
    void ScoreEveryone();

    std::vector<engine::Ref<RememberUserControl>> _usersControls;
    std::vector<engine::Ref<RememberUserControl>> _scored;  // in the order they were scored
    std::vector<ColorSkinData> _sample;
    int _leftControls = 0;
};

}  // namespace MiniGame::Remember
