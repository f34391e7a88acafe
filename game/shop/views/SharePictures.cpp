// The share pictures.
#include "game/shop/views/SharePictures.h"

#include "engine/assets/AssetLoaders.h"
#include "engine/render/PngEncode.h"
#include "engine/render/Sprite.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"

// Teaches the asset system to load a picture as PNG bytes and gives the SDK facade a function that
// fetches those bytes by key.
void InstallSharePictures() {
    // The loader is registered once for the type, so a second dialog's call skips this part.
    if (!engine::AssetLoaders::Has<SharePicture>()) {
        engine::AssetLoaders::Register<SharePicture>(
            [](const engine::AssetFile& f) -> std::shared_ptr<SharePicture> {
                if (f.type != "texture" && f.type != "sprite") {
                    return nullptr;
                }
                auto picture = std::make_shared<SharePicture>();
                picture->png = engine::ImageFileAsPng(f.path, f.width, f.height);
                // An encoding failure is reported as a failed load, so no SharePicture with empty
                // bytes is handed out.
                return picture->png.empty() ? nullptr : picture;
            });
    }
    SdkManager::instance().SetShareImageSource([](const std::string& key) {
        auto picture = ResourceMgr::instance().LoadResourceFromAddressables<SharePicture>(key);
        // A failed load becomes an empty vector.
        return picture ? picture->png : std::vector<uint8_t>{};
    });
}

std::shared_ptr<engine::Sprite> SharePictureSprite(int n) {
    return ResourceMgr::instance().LoadResourceFromAddressables<engine::Sprite>("shareImg" +
                                                                                std::to_string(n));
}
