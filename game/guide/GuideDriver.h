// The guide controller's rules without its panel: a trigger enters the awaited step (or the
// guide's first step), an over-event that matches the shown step ends it, and a following step
// whose trigger is "Auto" is entered at once. The guide controller of the game scene owns one and
// opens and closes the guide panel on the manager's EnterGuideEvent and OverGuideEvent; headless
// runs use it alone.
#pragma once

#include <cstdint>
#include <string_view>

class GuideDriver {
public:
    // Subscribes to the guide manager's trigger and over-event; undone on destruction.
    GuideDriver();
    ~GuideDriver();
    GuideDriver(const GuideDriver&) = delete;
    GuideDriver& operator=(const GuideDriver&) = delete;

    void OnGuideTrigger(std::string_view name, int32_t guide);
    void OnGuideOver(std::string_view name, int32_t guide);
};
