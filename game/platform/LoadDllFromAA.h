// The content updater of the loading scene: brings the downloadable content up to date before
// the configuration is read. Downloads run on worker threads; this routine only polls them once
// per frame, so the loading screen keeps drawing.
#pragma once

#include "engine/base/Routine.h"
#include "engine/scene/Component.h"

#include <functional>
#include <optional>
#include <string>

class LoadDllFromAA : public engine::Component {
public:
    // Where the remote content manifest is; unset: the asset catalog's "remoteCatalog" setting.
    // Either one empty means there is nothing to update.
    std::optional<std::string> remoteCatalogUrl;

    // Runs across frames. `UpdateEvent` gets the current download's fraction (0 to 1) whenever it
    // has grown by more than 1% of the last one reported; `complete` is called once at the end.
    engine::Routine DoUpdateAddressadble(std::function<void()> complete,
                                         std::function<void(float)> UpdateEvent);

    static constexpr const char* TypeName = "LoadDllFromAA";

private:
    static engine::Routine Run(std::string url, std::function<void()> complete,
                               std::function<void(float)> updateEvent);
};
