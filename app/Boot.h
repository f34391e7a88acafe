// Starts what the program shows: the game's loading scene (which boots the game and opens the
// game scene), or the interim engine test scene when asked for.
#pragma once

#include "app/CommandLine.h"

// Registers the scenes and loads the first one; false when it cannot be loaded. Call after the
// application's Init.
// The desktop stand-ins of the platform libraries are installed here, asking the player through
// the drawn overlay (engine::DesktopOverlay, reachable as DesktopPlatform::Presenter()): it runs
// with the application's frames, takes the taps while it shows (scripts tap its buttons by canvas
// point, or by name: "$overlay.close", "$overlay.confirm", "$overlay.cancel") and is drawn over
// the scene. Tests that want decisions by policy install the stand-ins with the headless
// presenter themselves.
bool StartProgram(const ProgramOptions& options);
// Installs the --script steps, if any (the overlay's button names resolved to their points);
// false (with a message) when the script cannot be read.
bool InstallScript(engine::Application& app, const ProgramOptions& options);
// `game gallery ...`: the engine's gallery with the game's windows known to it, so their keys
// ("Assets/Res/Windows/MainPanel.prefab") can be rendered too.
int RunGameGallery(int argc, char** argv);
// Stops what StartProgram started outside the scenes (the stand-ins' worker). Call after Run.
void StopProgram();

// Keeps the text library initialised for as long as it lives, and closes the interface's faces
// before letting it go. The application's own shutdown ends the library once it has closed its
// world-text faces, which would leave the interface's faces to be closed after the library is
// gone; holding a reference of our own keeps that order right.
class TextLibraryScope {
public:
    TextLibraryScope();
    ~TextLibraryScope();
    TextLibraryScope(const TextLibraryScope&) = delete;
    TextLibraryScope& operator=(const TextLibraryScope&) = delete;

private:
    int baseline_ = 0;
};
