/*
 * Drives the game from outside and inside: one helper starts the program through the shell, the
 * others work on the game's singletons within the test process. Read and Write point the global
 * data directory at the given folder and leave it there. Both reset the archive manager before
 * use, so that state from an earlier folder cannot carry over.
 */
#include "ScenarioSupport.h"

#include "engine/base/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ArchiveMgr.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace scenario {

int RunProgram(const fs::path& data, const std::string& script, const fs::path& log,
               const ProgramRun& run) {
    const std::string command =
        "timeout " + std::to_string(run.timeoutSeconds) + " \"" + std::string(GAME_PROGRAM) +
        "\" --headless --fixed-dt " + run.fixedDt + " --seed " + std::to_string(run.seed) +
        " --lang " + run.language + " --data-dir \"" + data.string() + "\" --script \"" +
        SCENARIO_SCRIPTS_DIR + "/" + script + "\" > \"" + (data / log).string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    // The status is that of the shell: a run stopped by `timeout` comes back as 124, while -1
    // means the shell was ended by a signal or could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<GameData> Read(const fs::path& data) {
    engine::Paths::SetDataDir(data);
    ArchiveMgr::ResetForTests();
    std::unique_ptr<GameData> read;
    // Cloned so that the result doesn't depend on the manager, which is reset next; it stays null
    // if the callback is not called.
    ArchiveMgr::instance().LoadGame([&read](GameData& d) { read = d.Clone(); });
    ArchiveMgr::ResetForTests();
    return read;
}

void Write(const fs::path& data, std::unique_ptr<GameData> d) {
    engine::Paths::SetDataDir(data);
    ArchiveMgr::ResetForTests();
    ArchiveMgr::instance().SetGameData(std::move(d));
    // A failure here returns from Write only; the calling test goes on unless it checks for it.
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    ArchiveMgr::ResetForTests();
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::GameObject* Find(const std::string& path) {
    return engine::SceneManager::Find("Canvas/" + path);
}

engine::Vec2 ScreenOf(engine::GameObject& o) {
    const engine::Rect r = o.GetComponent<engine::RectTransform>()->WorldRect();
    return engine::RectTransformUtility::WorldToScreenPoint(
        &engine::Canvas::UiCamera(), {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

std::string TopName() {
    BaseWindows* top = UIMgr::instance().Top();
    return top ? std::string(top->ClassName()) : std::string();
}

} // namespace scenario
