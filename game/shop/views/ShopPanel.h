// The shop: every shop item in three sections (houses, flash items, role items) and the six
// skills in one scroll list, plus a share for sons, the doubled-sons offer and the production
// boost by ad with its countdown. The entries are built once, at registration, from two
// templates (small for house and flash items, large for role items) and kept.
#pragma once

#include "engine/base/Routine.h"
#include "game/ui/views/BaseWindows.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace engine
class ItemEnhancement;

class ShopPanel : public BaseWindows {
public:
    engine::Handle<engine::GameObject> enhancementObj;
    engine::Handle<engine::GameObject> smallEnhancementObj;
    engine::Handle<engine::GameObject> buildContent;
    engine::Handle<engine::GameObject> electricContent;
    engine::Handle<engine::GameObject> enhancementContent;
    engine::Handle<engine::RectTransform> skill1Rect;
    engine::Handle<engine::Text> adSpeedTimeText;
    engine::Handle<engine::Button> shareBtn;
    engine::Handle<engine::Button> doubleSonBtn;
    engine::Handle<engine::Button> addSpawnSpeedBtn;
    // Seconds of the ad speed boost left, as shown.
    float timeDown = 0.0f;
    static constexpr const char* adSpeedStr = "AD birthrate";

    ShopPanel() = default;
    ShopPanel(const ShopPanel& other);
    ~ShopPanel() override;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnResume(std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "ShopPanel"; }

    void OnClickShareBtn();
    void OnClickDoubleSonCount();
    void OnClickAddSpawnSpeedBtn();
    void GuideClickFirstSkill();
    void UpdateTime();

    const std::vector<engine::Handle<ItemEnhancement>>& entries() const { return entries_; }
    bool countdownRunning() const { return countdown_ != 0; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnMarkHighlightRect(std::string_view posName);
    void OnLanguageChange();
    void ShowAdSpeedTerm();
    void StartCountdown();
    void StopCountdown();
    engine::Routine Countdown();
    void Subscribe();
    void Unsubscribe();

    std::vector<engine::Handle<ItemEnhancement>> entries_;
    uint32_t countdown_ = 0;
    bool subscribed_ = false;
};
