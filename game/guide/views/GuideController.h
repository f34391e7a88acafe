// Connects the guide manager to the guide panel: its rules (GuideDriver) enter a step on its
// trigger and end it on its over-event, and the panel opens when a step is entered and closes
// when it ends. With isGuide off nothing of the tutorial is shown or held back, and no step is
// entered. A component of the game scene; its panel is made from the GuidePanel template
// under the windows' canvas when it is first needed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <memory>
#include <string_view>

class GuideDriver;
class GuidePanel;

class GuideController : public engine::Component {
public:
    bool isGuide = true;
    engine::TemplateRef guidePanelPrefab;
    engine::Handle<GuidePanel> guidePanel;

    GuideController();
    GuideController(const GuideController& other);
    ~GuideController() override;

    void OnGuideTrigger(std::string_view name, int32_t guide);
    void OnGuideOver(std::string_view name, int32_t guide);
    void OnEnterGuide();
    void OnExitGuide();

    GuidePanel* panel();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<GuideDriver> driver_;
    bool subscribed_ = false;
};
