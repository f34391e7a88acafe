// Helpers shared by the benchmarks that start the whole program headless and measure its frames.
#pragma once

#include "app/Boot.h"
#include "engine/render/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

// A fresh, empty data folder `name` under the temporary folder, for one bench's program.
inline std::filesystem::path FreshDataDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The options of a headless start on `dataDir`: seed 7, a fixed step of `fixedDt`, no frame
// limit, in English.
inline ProgramOptions HeadlessProgramOptions(const std::filesystem::path& dataDir, float fixedDt) {
    ProgramOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.seed = 7;
    options.app.fixedDt = fixedDt;
    options.app.frames = -1;
    options.language = "English";
    return options;
}

// Whether the main panel (its spawn panel) is the window on top.
inline bool MainPanelOnTop() {
    BaseWindows* top = UIMgr::instance().Top();
    return top != nullptr && std::string(top->ClassName()) == "SpawnPanel";
}

// Stops a program a bench started and deletes its data folder.
inline void StopBenchProgram(std::unique_ptr<TextLibraryScope>& text,
                             std::unique_ptr<engine::Application>& app,
                             const std::filesystem::path& dataDir) {
    engine::SceneManager::NotifyQuit();
    engine::SceneManager::Shutdown();
    StopProgram();
    text.reset();
    app.reset();
    std::filesystem::remove_all(dataDir);
}

} // namespace bench
