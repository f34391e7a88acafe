// The daily share: once per universal-time day a share through the share sheet pays
// shareGetSonCount sons; a second share on the same day shows "shareMaxTip".
#pragma once

#include "game/ui/views/Dialog.h"

namespace engine {
class Button;
class Image;
} // namespace engine

class ShareDialog : public Dialog {
public:
    engine::Handle<engine::Button> shareBtn;
    // The two share pictures, shown as the dialog is registered.
    engine::Handle<engine::Image> picture1;
    engine::Handle<engine::Image> picture2;

    void Register() override;
    void OnClickShareBtn();
    std::string_view ClassName() const override { return "ShareDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
