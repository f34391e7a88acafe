// The purchase library's listener ("com.brenvo.iap.base.IAPListener"), implemented by the game.
// Its calls arrive on the main thread (see engine::JavaProxy).
#pragma once

#include "engine/bridge/JavaObject.h"

#include <functional>
#include <string>

class IAPCallback final : public engine::JavaProxy {
public:
    IAPCallback();

    std::function<void(int)> OnFailCallback;
    std::function<void()> OnSuccessfulCallback;
    std::function<void(const std::string&)> OnSuccessfulContentCallback;

protected:
    void Invoke(const std::string& method, const engine::JavaArgs& args) override;
};
