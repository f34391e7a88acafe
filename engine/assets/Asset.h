// Base of the asset types the engine defines itself (text assets): a name and a destroyed state.
// Unloading an asset destroys it: it releases what it holds and reports IsDestroyed(), so anyone
// still holding it can tell, and the resource cache loads it again on the next request.
#pragma once

#include <string>

namespace engine {

class Asset {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    bool IsDestroyed() const { return destroyed_; }
    void Destroy() {
        if (!destroyed_) {
            destroyed_ = true;
            OnDestroy();
        }
    }

protected:
    virtual void OnDestroy() {}

private:
    std::string name_;
    bool destroyed_ = false;
};

} // namespace engine
