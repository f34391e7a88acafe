// The desktop program: `game [options]` plays (see --help); `game <tool> ...` runs a tool.
#include "app/Boot.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "engine/base/Paths.h"
#include "engine/render/Application.h"
#include "game/core/ArchiveTool.h"
#include "game/sim/views/SimulateTool.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

struct SubCommand {
    std::string_view name;
    int (*run)(int argc, char** argv); // argv[0] is the tool's name, then its arguments
};

// Tools reached as `game <name> ...`; one line each.
const std::vector<SubCommand>& SubCommands() {
    static const std::vector<SubCommand> tools = {
        {"archive", RunArchiveTool},
        {"gallery", RunGameGallery},
        {"simulate", RunSimulateTool},
    };
    return tools;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (const SubCommand& tool : SubCommands()) {
            if (tool.name == argv[1]) {
                return tool.run(argc - 1, argv + 1);
            }
        }
    }
    ParsedCommandLine cmd = ParseCommandLine(argc, argv);
    if (cmd.exit) {
        std::fputs(cmd.message.c_str(), cmd.exitCode == 0 ? stdout : stderr);
        return cmd.exitCode;
    }
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    cmd.options.app.title = "Sons of the Town";
    engine::Application app(cmd.options.app);
    if (!app.Init()) {
        return 1;
    }
    // Two games on one data directory would overwrite each other's saves.
    const InstanceLock lock(engine::Paths::DataDir());
    if (!lock.held()) {
        std::fprintf(stderr, "ERROR: %s\n", lock.message().c_str());
        return 4;
    }
    if (!StartProgram(cmd.options) || !InstallScript(app, cmd.options)) {
        StopProgram();
        return 1;
    }
    int code = 0;
    {
        const TextLibraryScope text;
        code = app.Run();
    }
    StopProgram();
    return code;
}
