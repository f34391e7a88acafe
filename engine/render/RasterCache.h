// Pictures rasterised from SVG, kept on disk so that the next start reads the pixels instead of
// drawing the vectors again. An entry is keyed by a hash of the SVG's bytes, their length and the
// raster size asked for, so an edited or updated picture is simply a new entry. Files are written
// whole (to a temporary name, then renamed) and checked when read; a damaged one is drawn again and
// replaced. Off until a directory is set (the application sets one under the data directory).
// Entries are also looked for, read-only, in the assets' "raster" folder: the asset build ships
// the loading screen's pictures there, so even the first start draws no vectors before its first
// frame (tools/perf/make_rasters.sh).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

struct SDL_Surface;

namespace engine {

class RasterCache {
public:
    // Rasters smaller than this many pixels are drawn each time: reading a file costs about as
    // much as drawing them.
    static constexpr int64_t MinPixels = 128 * 128;

    // Where entries live; an empty path turns the cache off.
    static void SetDirectory(std::filesystem::path dir);
    static const std::filesystem::path& Directory();
    // The file name an entry has, in the cache and among the shipped ones.
    static std::string EntryName(std::span<const uint8_t> svg, int width, int height);

    // The cached raster of `svg` asked for at width x height (as passed to the rasteriser, 0 for
    // "the document's own"), as a new ARGB8888 surface the caller frees; nullptr when there is
    // none (or the cache is off).
    static SDL_Surface* Load(std::span<const uint8_t> svg, int width, int height);
    // Keeps `pixels` (any format; converted) as the raster of `svg` at width x height. Quietly
    // does nothing when the cache is off, the raster is small or the disk refuses.
    static void Store(std::span<const uint8_t> svg, int width, int height, SDL_Surface* pixels);
};

} // namespace engine
