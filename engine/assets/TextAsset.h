// A text file loaded whole (configuration documents, layouts).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetFile.h"

#include <memory>
#include <string>

namespace engine {

class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string text)
        : Asset(std::move(name)), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

    // Loader for catalog type "text".
    static std::shared_ptr<TextAsset> Load(const AssetFile& file);

protected:
    void OnDestroy() override { std::string().swap(text_); }

private:
    std::string text_;
};

} // namespace engine
