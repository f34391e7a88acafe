// The program's command line: flags for tools and tests on top of the plain "open the window
// and play". A new flag is one entry in the table of CommandLine.cpp and, if it carries a value,
// one field here.
#pragma once

#include "engine/render/Application.h"

#include <string>

struct ProgramOptions {
    engine::ApplicationOptions app;
    // The display language for this run ("English", "Russian"...); empty: the player's choice,
    // or the system's language on a first start.
    std::string language;
    // A script of steps to run (engine::ScriptRunner); empty: none.
    std::string script;
    // Starts the interim engine test scene instead of the game.
    bool testScene = false;
};

struct ParsedCommandLine {
    ProgramOptions options;
    // Set when the program should stop at once with this exit code (help: 0, misuse: 2),
    // printing `message` (to standard output for help, standard error otherwise).
    bool exit = false;
    int exitCode = 0;
    std::string message;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
std::string Usage();
