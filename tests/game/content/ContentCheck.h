// Consistency checks of the game's content: the loaded configuration tables against each other,
// against the localization table and against the SDK settings. Each finding is one line naming
// the table, the key and what is wrong.
#pragma once

#include "engine/i18n/TermTable.h"

#include <string>
#include <vector>

// Checks GameConfig and SdkConfig as currently loaded, and `terms`.
std::vector<std::string> CheckContent(const engine::TermTable& terms);

// The terms the game's code looks up by name.
const std::vector<std::string>& NamedTerms();
