// A small table of named countdowns, passed once per frame by its owner.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct TimeEvent {
    float time = 0.0f;             // seconds left
    std::function<void()> onEvent; // may be empty
};

class TimeManager {
public:
    using Table = std::map<std::string, TimeEvent, std::less<>>;

    // Replaces the time and callback of an existing countdown, or adds a new one.
    void SetEvent(std::string_view name, float value, std::function<void()> onEvent);
    // The countdown of that name, or null. Valid until the next pass removes it.
    TimeEvent* GetEvent(std::string_view name);
    const Table& GetDictionary() const { return mTimeEvents; }

    // One pass with the frame time `deltaTime`, over the countdowns in the order they were added
    // (a replaced one keeps its place): a countdown with time left loses the frame time; one that
    // has run out fires and is dropped after the pass. So a countdown of v seconds fires
    // one frame after it ran out, and one set to 0 or less fires on the next pass. A callback may
    // reset an existing countdown with SetEvent (it is still dropped at the end of this pass), but
    // must not add a new name during the pass.
    void Update(float deltaTime);
    // The same with the engine's frame time.
    void Update();

private:
    Table mTimeEvents;
    std::vector<Table::iterator> order_; // every entry of mTimeEvents, oldest first
    std::vector<Table::iterator> removeKeys;
};
