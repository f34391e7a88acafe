// The ad library's result listener ("com.brenvo.adsdk.base.Callback"), implemented by the game.
// Its calls arrive on the main thread (see engine::JavaProxy).
#pragma once

#include "engine/bridge/JavaObject.h"

#include <functional>
#include <string>

class AdCallback final : public engine::JavaProxy {
public:
    AdCallback();

    std::function<void(int, const std::string&)> OnFailCallback;
    std::function<void()> OnSuccessfulCallback;

protected:
    void Invoke(const std::string& method, const engine::JavaArgs& args) override;
};
