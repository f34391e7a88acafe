// A translucent colour laid over ARGB8888 pixels by the rule of SDL 2.26's blended rectangle
// fill (SDL_BlendFillRect_ARGB8888): the colour premultiplied by its alpha, each channel of the
// pixel (alpha included) scaled by 255 - alpha, both divided by 255 with the remainder dropped.
#pragma once

#include <cstdint>

namespace engine {

// `pitch` in pixels; r, g, b, a as given to the fill (not premultiplied).
void BlendFill(uint32_t* pixels, int pitch, int width, int height, uint8_t r, uint8_t g, uint8_t b,
               uint8_t a);

} // namespace engine
