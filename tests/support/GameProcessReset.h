// Puts back everything process-wide that one start of the game leaves behind, so a test can start
// the game again in the same process as if it were a new one. One list, so that a manager added
// to the game is reset everywhere at once.
#pragma once

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SdkConfig.h"
#include "game/guide/GuideManager.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/UIMgr.h"

inline void ResetGameProcess() {
    engine::SceneManager::Shutdown();
    engine::Tweens::KillAll();
    UIMgr::ResetForTests();
    GameMgr::ResetForTests();
    GuideManager::ResetForTests();
    ArchiveMgr::ResetForTests();
    SdkManager::Reset();
    ResourceMgr::ResetInstance();
    GameConfig::Clear();
    SdkConfig::Clear();
    engine::Localization::Reset();
    engine::Templates::ClearCache();
    engine::ClearUiSpriteCache();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::MainThreadQueue::Clear();
    engine::Time::SetFixedStep(0.0f);
    engine::Time::Reset();
    engine::Log::SetEnabled(true);
}
