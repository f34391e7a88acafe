// A component type of which one instance may exist. The first component of type T becomes
// Instance(); a later one destroys its own object (at the end of the frame). Both objects are
// marked to survive scene loads.
//
// Instance() is a handle: it is not cleared or replaced while the instance lives, and it reads
// as nullptr once the instance has been destroyed (it never dangles), after which the next new
// component of type T becomes the instance.
//
//   class AudioManager : public engine::MonoSingleton<AudioManager> { ... };
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
class MonoSingleton : public Component {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) : Component(other) {}

private:
    void OnCreated() final {
        T* self = static_cast<T*>(this);
        if (!instance_.Get()) {
            instance_ = Handle<T>(self);
        } else if (instance_.Get() != self) {
            Destroy(gameObject());
        }
        DontDestroyOnLoad(gameObject());
    }

    static inline Handle<T> instance_;
};

} // namespace engine
