// The gallery: renders templates in every language to PNG files and reports the texts that do
// not fit their rectangles. Runs headless through the application loop.
//
//   game gallery [--lang NAME|all] [--out DIR] [--assets DIR] [--terms FILE]... [--window]
//                [TEMPLATE_KEY...]
//
// Without keys it renders every template under assets/ui/, assets/layouts/ and assets/windows/.
// Interface templates are built under a canvas; templates of world objects (whose root is no
// rectangle) at the scene's root, drawn by their own cameras or, when they have none, by a camera
// at the world origin at 100 pixels per unit, exactly as the game's frame draws them.
// Images are written as DIR/<template>_<language>.png. Exit code 0 when everything fits, 3 when a
// text overflows, 1 on errors. With --window the same frames are drawn by the window's renderer
// (a 720 x 1280 window, as the program opens it) and read back from it, to compare the two.
// Controls smaller than a finger (88 x 88 canvas units) and texts under 28 units are listed as
// hints.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GalleryOptions {
    std::vector<std::string> templateKeys;
    std::vector<std::string> languages; // empty: every language of the table
    std::filesystem::path outDir = "gallery";
    // Term tables; empty: assets/i18n/terms.csv, then every assets/ui/*.csv.
    std::vector<std::filesystem::path> termFiles;
    // Draw through a window's renderer instead of the headless surface.
    bool window = false;
};

struct GalleryResult {
    std::vector<std::filesystem::path> images;
    // "<language> <object path>: <text>" per text that overflows.
    std::vector<std::string> overflows;
    std::vector<std::string> errors;
    // Readability hints (not failures): "<language> <path>: <what>" for a control whose
    // rectangle is under 88 x 88 canvas units and a text drawn under 28 units.
    std::vector<std::string> hints;
};

// Every template file under the assets folder's ui/, layouts/ and windows/, as keys the default
// resolver takes ("ui/SampleDialog.json").
std::vector<std::string> AllTemplateKeys();

// Instantiates each template under a canvas and returns every problem (unknown types or fields,
// bindings that resolve to nothing). Component types the templates name must be registered
// first (RegisterUiTemplates for the interface's, the game's own for its windows). Needs a
// renderer for the art (a headless one serves).
std::vector<std::string> CheckTemplates(const std::vector<std::string>& keys);
// The component type names a template uses ("type" members), in first-use order.
std::vector<std::string> TemplateTypes(std::string_view key);

// Needs no running application: makes its own headless one.
GalleryResult RenderGallery(const GalleryOptions& options);

// The command-line entry; argv[0] is the word "gallery".
int RunGallery(int argc, char** argv);

} // namespace engine
