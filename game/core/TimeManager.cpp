// Named countdowns.
#include "game/core/TimeManager.h"

#include "engine/base/Time.h"

#include <algorithm>
#include <cassert>

// Replacing changes the entry in place and leaves order_ alone, which is how a countdown keeps its
// position.
void TimeManager::SetEvent(std::string_view name, float value, std::function<void()> onEvent) {
    if (auto it = mTimeEvents.find(name); it != mTimeEvents.end()) {
        it->second.time = value;
        it->second.onEvent = std::move(onEvent);
        return;
    }
    // Map iterators survive insertions and the erasing of other entries, so order_ can store them.
    order_.push_back(
        mTimeEvents.emplace(std::string(name), TimeEvent{value, std::move(onEvent)}).first);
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
    // By index: the table's iterators stay valid, since nothing is erased during the pass.
    for (size_t i = 0; i < order_.size(); ++i) {
        const Table::iterator it = order_[i];
        TimeEvent& event = it->second;
        // Time is tested before it is reduced: 1.0 with frames of 0.5 reaches 0 on the second pass
        // and fires on the third.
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
        removeKeys.push_back(it);
    }
    assert(mTimeEvents.size() == sizeBefore && "a TimeManager callback added a countdown");
    if (removeKeys.empty()) {
        return;
    }
    // order_ is purged before the map: erasing a map entry invalidates its iterator, which could
    // then no longer be compared with those in removeKeys.
    std::erase_if(order_, [&](Table::iterator it) {
        return std::find(removeKeys.begin(), removeKeys.end(), it) != removeKeys.end();
    });
    for (const Table::iterator it : removeKeys) {
        mTimeEvents.erase(it);
    }
    removeKeys.clear();
}

void TimeManager::Update() {
    Update(engine::Time::deltaTime());
}
