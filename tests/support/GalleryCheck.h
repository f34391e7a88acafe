// Renders a gallery of layouts and reports what went wrong as test failures.
#pragma once

#include "engine/ui/Gallery.h"

#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// Renders the gallery of `options`; every error and every text that overflows its box is a test
// failure. Returns the result for the test's own checks.
inline engine::GalleryResult RenderGalleryChecked(const engine::GalleryOptions& options) {
    engine::GalleryResult r = engine::RenderGallery(options);
    for (const std::string& e : r.errors) {
        ADD_FAILURE() << e;
    }
    for (const std::string& o : r.overflows) {
        ADD_FAILURE() << "overflows: " << o;
    }
    return r;
}

} // namespace testsupport
