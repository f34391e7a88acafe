// Image files as PNG bytes, for handing a picture to something outside the game (the share
// sheet) rather than drawing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// The picture of a PNG or SVG file as PNG bytes: a PNG as it is, an SVG rasterised at width x
// height (0 for one keeps the aspect ratio, 0 for both the document's own size). Empty (logged)
// when the file cannot be read or decoded.
std::vector<uint8_t> ImageFileAsPng(const std::filesystem::path& file, int width = 0,
                                    int height = 0);

} // namespace engine
