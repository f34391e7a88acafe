// Fuzz target for the configuration loaders and the term table: any text must load or be refused
// with an error, never crash, hang or leave a half-loaded table behind.
#include "engine/base/Log.h"
#include "engine/i18n/TermTable.h"
#include "game/core/ConfigSource.h"
#include "game/core/GameConfig.h"
#include "game/core/SdkConfig.h"

#include <cstdint>
#include <string_view>

// The loaders read documents only from the text handed to LoadFromText here; the file and
// resource sources are left out of the target so it needs no asset system.
ConfigTextSource DefaultConfigSource() {
    return [](std::string_view) { return std::optional<std::string>(); };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    // The first byte picks the document, so one corpus covers all three parsers.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        (void)GameConfig::LoadFromText(text);
        break;
    case 1:
        (void)SdkConfig::LoadFromText(text);
        break;
    default:
        (void)engine::TermTable::Parse(text);
        break;
    }
    return 0;
}
