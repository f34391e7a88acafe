// Image files as PNG bytes.
#include "engine/render/PngEncode.h"

#include "engine/base/Log.h"

#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// A file is read whole into memory and returned unchanged if it starts with the PNG signature.
// Anything else is decoded by SDL_image into a surface, then encoded through a stream that appends
// to a byte vector. Width and height matter only for SVG input. Each failure is logged and gives
// an empty vector.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// An SDL stream that appends what is written to a byte vector.
SDL_RWops* VectorWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream holds only a pointer, so the vector must stay in place until the stream is
    // closed.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // PNG writing only appends; report the end for a query.
        auto* bytes = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        // The offset is ignored. A seek from the start fails with -1, since the stream cannot go
        // back over written bytes.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(bytes->size())
                                                              : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size * count);
        // SDL expects the number of items written, not bytes; a smaller number would mean an
        // error.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

std::vector<uint8_t> ImageFileAsPng(const std::filesystem::path& file, int width, int height) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // A file that did not open has the fail bit set without the end-of-file bit.
    if (!in.good() && !in.eof()) {
        bytes.clear();
    }
    if (bytes.empty()) {
        Log::Error("PNG: cannot read " + file.string());
        return {};
    }
    // The size is checked first because the comparison reads eight bytes.
    if (bytes.size() >= sizeof kPngSignature &&
        std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        return bytes;
    }
    // The stream reads straight from bytes without copying, so bytes must outlive it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Neither loader closes the stream (IMG_Load_RW is told so by the 0), which leaves the single
    // close below to do it.
    SDL_Surface* surface = rw == nullptr        ? nullptr
                           : IMG_isSVG(rw) != 0 ? IMG_LoadSizedSVG_RW(rw, width, height)
                                                : IMG_Load_RW(rw, 0);
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    if (surface == nullptr) {
        Log::Error("PNG: cannot decode " + file.string() + ": " + IMG_GetError());
        return {};
    }
    std::vector<uint8_t> png;
    SDL_RWops* out = VectorWriter(png);
    // The 1 makes SDL_image close the stream, so there is no close here; the encoded bytes remain
    // in png.
    const bool ok = out != nullptr && IMG_SavePNG_RW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("PNG: cannot encode " + file.string() + ": " + IMG_GetError());
        return {};
    }
    return png;
}

} // namespace engine
