// The shop panel.
#include "game/shop/views/ShopPanel.h"

#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GuideConfig.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideOverEventEnum.h"
#include "game/shop/Buffs.h"
#include "game/shop/views/ItemEnhancement.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Builds the shop's item lists from the configuration table, runs the countdown of the ad speed
// buff and serves the tutorial's highlight requests. Register fills the lists and wires the
// buttons; OnEnter subscribes to events and starts or clears the countdown, OnResume starts it if
// a buff appeared meanwhile, and OnExit undoes both. timeDown is the shared state: above 0 the
// label shows seconds and the ad button is idle, otherwise the label shows a fixed term and the
// button works. A copy takes the layout's handles but not the subscription, countdown or built
// entries.
ShopPanel::ShopPanel(const ShopPanel& other)
    : BaseWindows(other), enhancementObj(other.enhancementObj),
      smallEnhancementObj(other.smallEnhancementObj), buildContent(other.buildContent),
      electricContent(other.electricContent), enhancementContent(other.enhancementContent),
      skill1Rect(other.skill1Rect), adSpeedTimeText(other.adSpeedTimeText),
      shareBtn(other.shareBtn), doubleSonBtn(other.doubleSonBtn),
      addSpawnSpeedBtn(other.addSpawnSpeedBtn) {}

// Covers a panel destroyed without OnExit; after OnExit the call does nothing, as subscribed_ is
// already false.
ShopPanel::~ShopPanel() {
    Unsubscribe();
}

void ShopPanel::Register() {
    BaseWindows::Register();
    if (shareBtn) {
        shareBtn->onClick.AddListener([this] { OnClickShareBtn(); });
    }
    if (doubleSonBtn) {
        doubleSonBtn->onClick.AddListener([this] { OnClickDoubleSonCount(); });
    }
    if (addSpawnSpeedBtn) {
        addSpawnSpeedBtn->onClick.AddListener([this] { OnClickAddSpawnSpeedBtn(); });
    }
    if (skill1Rect) {
        if (auto* button = skill1Rect->GetComponent<engine::Button>()) {
            button->onClick.AddListener([this] { GuideClickFirstSkill(); });
        }
    }
    // The item table's order is the ids' order (the keys are decimal texts: sort by number).
    std::vector<int32_t> ids;
    for (const auto& [key, record] : GameConfig::enhancementTable) {
        ids.push_back(record.id);
    }
    std::sort(ids.begin(), ids.end());
    for (const int32_t id : ids) {
        const EnhancementConfig* record = GameConfig::FindEnhancement(id);
        // The id's thousand chooses template and list: 1005 copies smallEnhancementObj into
        // buildContent, 2005 copies it into electricContent, and 3005 copies enhancementObj into
        // enhancementContent.
        const bool small = id < 3000;
        engine::GameObject* templ = small ? smallEnhancementObj.Get() : enhancementObj.Get();
        engine::GameObject* parent =
            id < 2000 ? buildContent.Get()
                      : (id < 3000 ? electricContent.Get() : enhancementContent.Get());
        // A missing template or list skips its items and lets the others be built.
        if (record == nullptr || templ == nullptr || parent == nullptr) {
            continue;
        }
        templ->transform().SetLocalScale({1.0f, 1.0f});
        engine::GameObject& copy = engine::Instantiate(*templ, parent);
        copy.SetName("Item" + std::to_string(id));
        copy.SetActive(true);
        if (auto* entry = copy.GetComponent<ItemEnhancement>()) {
            entry->SetData(*record);
            entries_.emplace_back(entry);
        }
    }
    for (engine::GameObject* templ : {enhancementObj.Get(), smallEnhancementObj.Get()}) {
        if (templ != nullptr) {
            templ->SetActive(false);
        }
    }
}

void ShopPanel::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    // Subscribed before the triggers, so that a highlight request they raise reaches
    // OnMarkHighlightRect.
    Subscribe();
    GuideManager& guide = GuideManager::instance();
    guide.GuideOverTrigger(GuideOverEventEnum::OpenShopPanel, 2);
    guide.GuideOverTrigger(GuideOverEventEnum::OpenShopPanel, 3);
    StopCountdown();
    const AdSpawnSpeedBuff* buff = GameMgr::instance().globalSpeedBuff.get();
    if (buff == nullptr) {
        timeDown = 0.0f;
        ShowAdSpeedTerm();
    } else {
        // Whole seconds are kept, and the first tick comes at once: a remaining 30.7 becomes 30
        // and the label begins at "29s".
        timeDown = std::trunc(buff->remainTime());
        StartCountdown();
    }
}

void ShopPanel::OnResume(std::string_view data) {
    BaseWindows::OnResume(data);
    const AdSpawnSpeedBuff* buff = GameMgr::instance().globalSpeedBuff.get();
    // A countdown still running is left alone. A buff gained while another window covered the
    // panel finds timeDown at 0 or below and starts one.
    if (buff != nullptr && timeDown <= 0.0f) {
        timeDown = buff->remainTime();
        StartCountdown();
    }
}

void ShopPanel::OnExit() {
    BaseWindows::OnExit();
    Unsubscribe();
    StopCountdown();
}

void ShopPanel::Subscribe() {
    if (subscribed_) {
        return;
    }
    GuideManager::instance().MarkHighlightRectEvent.Subscribe<&ShopPanel::OnMarkHighlightRect>(
        this);
    GameMgr::instance().events().LanguageChangeEvent.Subscribe<&ShopPanel::OnLanguageChange>(this);
    subscribed_ = true;
}

void ShopPanel::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    GuideManager::instance().MarkHighlightRectEvent.Unsubscribe<&ShopPanel::OnMarkHighlightRect>(
        this);
    // The game manager may be gone by the time the destructor runs, so the existing instance is
    // asked for and tested for null.
    if (GameMgr* mgr = GameMgr::existingInstance()) {
        mgr->events().LanguageChangeEvent.Unsubscribe<&ShopPanel::OnLanguageChange>(this);
    }
}

void ShopPanel::ShowAdSpeedTerm() {
    if (adSpeedTimeText) {
        adSpeedTimeText->SetText(engine::Localization::Translate(adSpeedStr));
    }
}

void ShopPanel::UpdateTime() {
    // Each call takes off one second: 2.0 becomes 1.0 and shows "1s", and the next call reaches 0
    // and brings the term back.
    timeDown -= 1.0f;
    if (timeDown <= 0.0f) {
        ShowAdSpeedTerm();
        StopCountdown();
        return;
    }
    if (adSpeedTimeText) {
        adSpeedTimeText->SetText(std::to_string(countmath::TruncToInt32(timeDown)) + "s");
    }
}

void ShopPanel::StartCountdown() {
    // Stopping first keeps two countdowns from running together, which would take off two seconds
    // each second.
    StopCountdown();
    if (isActiveAndEnabled()) {
        countdown_ = StartCoroutine(Countdown());
    }
}

void ShopPanel::StopCountdown() {
    if (countdown_ != 0) {
        StopCoroutine(countdown_);
        countdown_ = 0;
    }
}

// The first tick comes at once, then one a second.
engine::Routine ShopPanel::Countdown() {
    for (;;) {
        UpdateTime();
        // UpdateTime has already brought the term back at this point; the test ends the loop
        // itself.
        if (timeDown <= 0.0f) {
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

void ShopPanel::OnLanguageChange() {
    // While seconds are shown there is nothing to translate, and the next tick rewrites the label
    // anyway.
    if (timeDown <= 0.0f) {
        ShowAdSpeedTerm();
    }
}

void ShopPanel::OnClickShareBtn() {
    PlayUiSound(0);
    UIMgr::instance().OpenWindows(WindowsType::ShareDialog);
}

void ShopPanel::OnClickDoubleSonCount() {
    PlayUiSound(0);
    UIMgr::instance().OpenWindows(WindowsType::DoublePeopleDialog);
}

void ShopPanel::OnClickAddSpawnSpeedBtn() {
    // The offer cannot be opened from here while time is left, and the tap is then silent.
    if (timeDown <= 0.0f) {
        PlayUiSound(0);
        UIMgr::instance().OpenWindows(WindowsType::AdAccelerateProductionDialog);
    }
}

void ShopPanel::GuideClickFirstSkill() {
    GuideManager& guide = GuideManager::instance();
    // Only step 2002 of guide 2 is ended by this tap; guideConfig is tested first because it may
    // be null.
    if (guide.guideConfig && guide.currentGuideId == 2 && guide.guideConfig->guideId == 2002) {
        guide.GuideOverTrigger(GuideOverEventEnum::ClickSkill1Btn, 2);
    }
}

void ShopPanel::OnMarkHighlightRect(std::string_view posName) {
    GuideManager& guide = GuideManager::instance();
    // The list's content is the grandparent of the role items (content / section / grid).
    engine::Transform* section =
        enhancementContent ? enhancementContent->transform().parent() : nullptr;
    // A missing parent yields null, and the scrolling below is then skipped.
    engine::Transform* content = section ? section->parent() : nullptr;
    auto* contentRect =
        content ? content->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (posName == "PropBtn") {
        // Scrolled so that the role items' section starts at the top of the list.
        if (contentRect && section) {
            // The layout must be brought up to date before positions are read, or the scroll would
            // use old ones.
            engine::LayoutRebuilder::ForceRebuild(*contentRect);
            // A section at y -600 puts the content at y 600, which brings that section to the top;
            // x is kept.
            if (auto* sectionRect = section->gameObject().GetComponent<engine::RectTransform>()) {
                contentRect->SetAnchoredPosition(
                    {contentRect->anchoredPosition().x, -sectionRect->anchoredPosition().y});
            }
        }
        if (enhancementContent && enhancementContent->transform().childCount() > 0) {
            guide.highlightRect = enhancementContent->transform()
                                      .GetChild(0)
                                      .gameObject()
                                      .GetComponent<engine::RectTransform>();
        }
    } else if (posName == "Skill1Btn") {
        // The skills are the list's first section.
        if (contentRect) {
            // Here y 0 is the list's unscrolled position, so no layout pass is needed first.
            contentRect->SetAnchoredPosition({contentRect->anchoredPosition().x, 0.0f});
        }
        guide.highlightRect = skill1Rect.Get();
    }
}

void ShopPanel::RemapReferences(const engine::CloneMap& map) {
    // entries_ is not remapped, as a copy starts without built entries.
    BaseWindows::RemapReferences(map);
    enhancementObj = map.Remap(enhancementObj);
    smallEnhancementObj = map.Remap(smallEnhancementObj);
    buildContent = map.Remap(buildContent);
    electricContent = map.Remap(electricContent);
    enhancementContent = map.Remap(enhancementContent);
    skill1Rect = map.Remap(skill1Rect);
    adSpeedTimeText = map.Remap(adSpeedTimeText);
    shareBtn = map.Remap(shareBtn);
    doubleSonBtn = map.Remap(doubleSonBtn);
    addSpawnSpeedBtn = map.Remap(addSpawnSpeedBtn);
}
