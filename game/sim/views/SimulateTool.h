// The simulator's command: `game simulate [options]` plays a schedule with the simulated player
// and writes the state table (pacing.csv), the milestones (pacing.txt, also printed) and the plot
// (pacing.png) into the output folder. `game simulate --help` lists the options.
#pragma once

#include <iosfwd>

// argv[0] is "simulate". Exit 0 when the run was sane, 2 on a usage error, 1 when the run or its
// files failed, 3 when the counts went wrong (negative counts, falling production).
int RunSimulateTool(int argc, char** argv);
int RunSimulateTool(int argc, char** argv, std::ostream& out, std::ostream& err);
