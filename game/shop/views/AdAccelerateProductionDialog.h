// The production boost: its Award button (AddSpawnSpeed) gives a minute of faster production
// for an ad. The shop opens it only while no boost runs.
#pragma once

#include "game/ui/views/Dialog.h"

class Award;

class AdAccelerateProductionDialog : public Dialog {
public:
    engine::Handle<Award> award;

    std::string_view ClassName() const override { return "AdAccelerateProductionDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
