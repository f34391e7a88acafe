// Makes the role cards' and figure panel's components buildable from templates (their type names
// and fields). Called once by the game's template registration; repeated calls do nothing.
#pragma once

void RegisterRolesTemplates();
