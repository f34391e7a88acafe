// A skill button of the battle panel.
#include "game/campaign/views/SkillBtn.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/campaign/views/BattleSound.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SkillConfig.h"
#include "game/core/SkillVo.h"
#include "game/shop/Skill.h"
#include "game/ui/views/UIMgr.h"

#include <string>

// Turns presses on a button into casts of one skill and draws that skill's timers. Awake fetches
// the skill, and OnEnable reads its level from the player's records. downTime links the press
// handlers with Update: OnDown stores the time, Update sets it to -1 once a hold has opened the
// description, and OnUp reads that mark to tell a hold from a tap. isCasting and isCd tell Update
// which fills still need work.
SkillBtn::SkillBtn(const SkillBtn& other)
    : engine::Component(other), skillId(other.skillId), timeSlider(other.timeSlider),
      cdSlider(other.cdSlider), lockObj(other.lockObj), levelText(other.levelText), des(other.des) {
}

// Switches the parent of the given text or image, so the frame around it appears and vanishes with
// it. Without a parent the object itself is switched, and null is ignored because the layout may
// leave a handle empty.
void SkillBtn::ShowFrame(engine::Component* inFrame, bool show) {
    if (inFrame == nullptr) {
        return;
    }
    engine::Transform* frame = inFrame->transform().parent();
    (frame ? frame->gameObject() : inFrame->gameObject()).SetActive(show);
}

void SkillBtn::Awake() {
    button_ = GetComponent<engine::Button>();
    if (button_ != nullptr) {
        button_->onPointerDown.AddListener([this] { OnDown(); });
        button_->onPointerUp.AddListener([this] { OnUp(); });
    }
    GameMgr& mgr = GameMgr::instance();
    // Without the player's records (a template drawn on its own) there is no skill to show.
    if (mgr.playerVo() == nullptr) {
        // skill stays null here, and the methods that use it test for that.
        return;
    }
    mgr.AddSkill(skillId);
    skill = mgr.GetSkill(skillId);
    const float remain = skill ? skill->GetRemainCdTime() : 0.0f;
    // The skill's cooldown may already be running when this button is created. Setting isCd from
    // the remaining time lets Update carry the fill on from there.
    isCd = remain > 0.0f;
    engine::Log::Info(std::to_string(remain) + "id:" + std::to_string(skillId));
    if (cdSlider) {
        cdSlider->gameObject().SetActive(isCd);
    }
}

void SkillBtn::OnEnable() {
    GameMgr& mgr = GameMgr::instance();
    const SkillVo* vo = mgr.playerVo() ? mgr.GetSkillVo(skillId) : nullptr;
    // Read again on every enable, so a level gained while the panel was hidden shows up. A missing
    // record counts as level 0, which shows the lock and hides the level text.
    level = vo ? vo->level : 0;
    if (lockObj) {
        lockObj->SetActive(level <= 0);
    }
    ShowFrame(levelText.Get(), level > 0);
    if (level > 0 && levelText) {
        levelText->SetText("Lv " + std::to_string(level));
    }
    ShowFrame(des.Get(), false);
}

// Cancels a running cast and forgets a press in progress, so a release after the panel returns
// casts nothing. isCd is kept, and Update picks the cooldown up again when the button is enabled.
void SkillBtn::OnDisable() {
    ShowFrame(timeSlider.Get(), false);
    isCasting = false;
    if (skill != nullptr) {
        skill->CancelCast();
    }
    ShowFrame(des.Get(), false);
    downTime = -1.0f;
}

void SkillBtn::OnDown() {
    downTime = engine::Time::time();
}

void SkillBtn::OnUp() {
    // A negative time means the hold has already become a description, so the release only hides
    // it.
    if (downTime < 0.0f) {
        ShowFrame(des.Get(), false);
        return;
    }
    OnClickSkillBtn();
    downTime = -1.0f;
}

void SkillBtn::ShowDescription() {
    ShowFrame(des.Get(), true);
    if (des) {
        if (const SkillConfig* cfg = GameConfig::FindSkill(skillId, level)) {
            des->SetText(cfg->GetDescription());
        }
    }
}

void SkillBtn::OnClickSkillBtn() {
    if (level <= 0 || skill == nullptr) {
        return;
    }
    GameMgr& mgr = GameMgr::instance();
    if (skill->canCast()) {
        if (skillId == 6) {
            // The reset only makes sense for a skill whose cooldown still runs.
            const Skill* last = mgr.lastSkillId != 0 ? mgr.GetSkill(mgr.lastSkillId) : nullptr;
            // Checked before UseSkill, so a tap with no earlier skill or with its cooldown already
            // over does not use up skill 6.
            if (last == nullptr || last->GetRemainCdTime() <= 0.0f) {
                return;
            }
        }
        mgr.UseSkill(*skill);
        // Both flags go up together because the cast time and the cooldown are followed side by
        // side from the moment of casting.
        isCasting = true;
        isCd = true;
        ShowFrame(timeSlider.Get(), true);
        if (cdSlider) {
            cdSlider->gameObject().SetActive(true);
        }
        StopBattleSounds();
        PlayBattleSound(skillId + 1);
        return;
    }
    // Reached when the skill cannot be cast. The running cooldown is required as well, so a skill
    // blocked for another reason opens no dialog.
    if (skillId >= 1 && skillId <= 4 && isCd) {
        UIMgr::instance().OpenWindows(WindowsType::ResetSkillDialog, std::to_string(skillId));
    }
}

void SkillBtn::Update() {
    if (skill == nullptr) {
        return;
    }
    if (isCasting) {
        const float remain = skill->GetRemainCastTime();
        const float total = skill->castTime();
        if (remain <= 0.0f) {
            ShowFrame(timeSlider.Get(), false);
            isCasting = false;
        } else if (timeSlider) {
            // The fill is the share still left: 3 of 10 seconds gives 0.3. A total of zero gives 0
            // and avoids the division.
            timeSlider->fillAmount = total > 0.0f ? remain / total : 0.0f;
        }
    }
    if (isCd) {
        const float remain = skill->GetRemainCdTime();
        if (remain <= 0.0f) {
            if (cdSlider) {
                cdSlider->gameObject().SetActive(false);
            }
            isCd = false;
            // Leaves before the long-press test below, which then waits for the next frame.
            return;
        }
        if (cdSlider) {
            const float total = skill->cd();
            cdSlider->fillAmount = total > 0.0f ? remain / total : 0.0f;
        }
    }
    if (level > 0 && downTime > 0.0f && button_ != nullptr && button_->isPointerDown() &&
        engine::Time::time() - downTime > kLongPress) {
        // Clearing the time opens the description once per hold and makes OnUp skip the cast.
        downTime = -1.0f;
        ShowDescription();
    }
}

// skill and button_ are neither copied nor remapped; each clone finds its own in Awake.
void SkillBtn::RemapReferences(const engine::CloneMap& map) {
    timeSlider = map.Remap(timeSlider);
    cdSlider = map.Remap(cdSlider);
    lockObj = map.Remap(lockObj);
    levelText = map.Remap(levelText);
    des = map.Remap(des);
}
