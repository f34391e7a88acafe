// Helpers shared by the scenario tests that run the real game program and look at the archive it
// leaves behind.
#pragma once

#include "engine/base/Math.h"
#include "game/core/GameData.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace scenario {

// How one run of the game program is started; the defaults are the usual headless play-through.
struct ProgramRun {
    std::string language = "English";
    int seed = 3;
    int timeoutSeconds = 240;
    std::string fixedDt = "0.0333333";
};

// Runs the game program headless on the data folder `data` with the script `script` (a file in
// the scenario scripts folder), its output going to `data / log`. The program is killed after the
// run's timeout. Returns the program's exit code, -1 when it did not end by itself.
int RunProgram(const std::filesystem::path& data, const std::string& script,
               const std::filesystem::path& log, const ProgramRun& run = {});

// The archive in `data`, read by the game's reader; null when there is none.
std::unique_ptr<GameData> Read(const std::filesystem::path& data);

// Saves `d` as the archive in `data` with the game's writer (a test failure when that fails).
void Write(const std::filesystem::path& data, std::unique_ptr<GameData> d);

// The whole content of `file`; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

// The object at `path` under the canvas of the running program, null when there is none.
engine::GameObject* Find(const std::string& path);

// The screen point at the centre of the user interface object `o`.
engine::Vec2 ScreenOf(engine::GameObject& o);

// The class name of the window on top, empty when none is open.
std::string TopName();

} // namespace scenario
