// Makes every component of the game buildable from templates: each subsystem registers its own
// types and fields in game/<subsystem>/views/<Subsystem>Templates.cpp, and this calls them all.
// Call once at start; repeated calls do nothing.
#pragma once

void RegisterGameTemplates();
