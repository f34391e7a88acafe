// Fixture access for the archive tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace archivetest {

inline std::string FixturePath(const std::string& name) {
    return std::string(GAME_FIXTURES_DIR) + "/archives/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The archives the platform's serializer reads as a GameData, and those it rejects.
inline const char* const ValidCases[] = {"fresh-default", "v3-lategame", "v0-tenroles"};
inline const char* const RejectedCases[] = {"audio-root", "empty", "trunc-header",
                                            "trunc-in-string", "flip-strlen"};

} // namespace archivetest
