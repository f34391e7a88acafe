// A request to the native share sheet: a picture, a title and a link, and the sheet's result.
// Made once and cleared for each later share. Main thread only.
#pragma once

#include "engine/bridge/PlatformClasses.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ShareRequest {
public:
    using Callback = std::function<void(engine::ShareResult)>;

    // Forgets the file, the texts and the callback of the last share.
    void Clear();
    void AddFile(std::vector<uint8_t> bytes, std::string fileName);
    void SetTitle(std::string title);
    void SetUrl(std::string url);
    void SetCallback(Callback callback);
    // Opens the sheet; the callback runs on the main thread with the result.
    void Share();

private:
    std::vector<uint8_t> file_;
    std::string fileName_;
    std::string title_;
    std::string url_;
    Callback callback_;
};
