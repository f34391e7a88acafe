// Named countdowns.
#include "game/core/TimeManager.h"

#include "engine/base/Time.h"

#include <cassert>

void TimeManager::SetEvent(std::string_view name, float value, std::function<void()> onEvent) {
    if (auto it = mTimeEvents.find(name); it != mTimeEvents.end()) {
        it->second.time = value;
        it->second.onEvent = std::move(onEvent);
        return;
    }
    mTimeEvents.emplace(std::string(name), TimeEvent{value, std::move(onEvent)});
}

TimeEvent* TimeManager::GetEvent(std::string_view name) {
    auto it = mTimeEvents.find(name);
    return it == mTimeEvents.end() ? nullptr : &it->second;
}

void TimeManager::Update(float deltaTime) {
    if (mTimeEvents.empty()) {
        return;
    }
    [[maybe_unused]] const size_t sizeBefore = mTimeEvents.size();
    for (auto& [name, event] : mTimeEvents) {
        if (event.time > 0.0f) {
            event.time -= deltaTime;
            continue;
        }
        if (event.onEvent) {
            // Copied so that a callback replacing its own countdown does not destroy the function
            // that is running.
            auto callback = event.onEvent;
            callback();
        }
        removeKeys.push_back(name);
    }
    assert(mTimeEvents.size() == sizeBefore && "a TimeManager callback added a countdown");
    for (const auto& key : removeKeys) {
        mTimeEvents.erase(key);
    }
    removeKeys.clear();
}

void TimeManager::Update() {
    Update(engine::Time::deltaTime());
}
