// The pictures that go with a share ("shareImg1" and "shareImg2"): loaded through the resource
// manager as PNG bytes and handed to the SDK facade, which attaches one of them to each share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// A share picture as the share sheet takes it: a PNG file's bytes.
struct SharePicture {
    std::vector<uint8_t> png;
};

// Gives the SDK facade its share pictures; the share dialogs call this as they are registered
// (more calls change nothing).
void InstallSharePictures();

// The share picture n (1 or 2) to show in a dialog; nullptr when it cannot be loaded.
std::shared_ptr<engine::Sprite> SharePictureSprite(int n);
