// The self-closing text tip: shows a localization term's text and, one second after it opened,
// closes the top window (normally itself). While it is on top no other window opens.
#pragma once

#include "engine/base/Routine.h"
#include "game/ui/PopUpDialog.h"
#include "game/ui/views/BaseWindows.h"

#include <string>

namespace engine {
class Text;
class LocalizedText;
} // namespace engine

class TextTipDialog : public BaseWindows, public PopUpDialog {
public:
    engine::Handle<engine::Text> tipContent;
    // Its term is the tip's key; it writes the translation into tipContent.
    engine::Handle<engine::LocalizedText> content;
    // Seconds the tip stays.
    static constexpr float kShowSeconds = 1.0f;

    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "TextTipDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    static engine::Routine CloseLater();
};
