// The ad library's show listener ("com.brenvo.adsdk.base.AdShowAdListener"), implemented by the
// game. Its calls arrive on the main thread (see engine::JavaProxy).
#pragma once

#include "engine/bridge/JavaObject.h"

#include <functional>
#include <string>

class AdShowAdListener final : public engine::JavaProxy {
public:
    AdShowAdListener();

    std::function<void(int, const std::string&)> OnFailCallback;
    std::function<void()> OnShowCallback;
    std::function<void()> OnRewardedCallback;
    std::function<void()> OnCloseCallback;

protected:
    void Invoke(const std::string& method, const engine::JavaArgs& args) override;
};
