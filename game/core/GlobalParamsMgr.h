// Feeds named values (ParamsType) into the localization service's parameters, so localized texts
// that use them show the new value. A scene component of which at most one exists; the one
// created last registers itself as `instacne`.
#pragma once

#include "engine/i18n/Localization.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/ParamsType.h"

#include <string>
#include <string_view>

// The scene's holder of localization parameters: the service's own parameter set.
class LocalizationParams {
public:
    void SetParameterValue(std::string_view name, std::string_view value) {
        engine::Localization::SetParameter(name, value);
    }
    const std::string& GetParameterValue(std::string_view name) const {
        return engine::Localization::GetParameter(name);
    }
};

class GlobalParamsMgr : public engine::Component {
public:
    // Set when a GlobalParamsMgr is created and never cleared; it reads as nullptr once that
    // component has been destroyed (it cannot dangle).
    static inline engine::Handle<GlobalParamsMgr> instacne;

    GlobalParamsMgr() = default;
    // A copy made by Instantiate points at its own default holder, not the original's.
    GlobalParamsMgr(const GlobalParamsMgr& other)
        : engine::Component(other),
          paramsManager(other.paramsManager == &other.defaultParams_ ? &defaultParams_
                                                                     : other.paramsManager) {}

    // Sets the parameter named after `paramsType` to `value`; texts that use it re-localize.
    void SetValue(ParamsType paramsType, std::string_view value);
    // The parameter's current text ("" when never set).
    const std::string& GetValue(ParamsType paramsType) const;

    LocalizationParams* paramsManager = &defaultParams_;

private:
    void OnCreated() override { instacne = engine::Handle<GlobalParamsMgr>(this); }

    LocalizationParams defaultParams_;
};
