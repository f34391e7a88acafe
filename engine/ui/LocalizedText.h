// Shows a localization term in the Text on the same object (or `target`), in the current
// language with its named parameters; refreshes when the language, the table or a parameter
// changes. Re-resolving reuses one buffer, and an unchanged result does not touch the text.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Text;

class LocalizedText : public Component {
public:
    std::string term;
    Handle<Text> target;

    void SetTerm(std::string_view key);
    // Resolves the term into the text now.
    void Apply();

protected:
    void OnEnable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::string buffer_;
    uint64_t seen_ = 0;
};

} // namespace engine
