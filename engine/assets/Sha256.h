// SHA-256 (FIPS 180-4), incremental, for checking downloaded content.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    Sha256();
    void Update(std::span<const uint8_t> bytes);
    void Update(std::string_view text);
    // The digest; the object must not be updated afterwards.
    std::array<uint8_t, 32> Finish();
    // Lower-case hexadecimal digest.
    std::string FinishHex();

    static std::string Hex(std::string_view text);

private:
    void Block(const uint8_t* p);
    std::array<uint32_t, 8> h_;
    std::array<uint8_t, 64> buffer_{};
    size_t used_ = 0;
    uint64_t length_ = 0;
};

} // namespace engine
