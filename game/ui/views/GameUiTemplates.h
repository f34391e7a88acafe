// Makes the game's interface components buildable from templates (their type names and fields)
// and points window template keys at the game's window layouts. Call once at start; repeated
// calls do nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

void RegisterGameUiTemplates();
// "Assets/Res/Windows/<Name>.prefab" -> <assets>/windows/<Name>.json when that file exists;
// any other key (and a window without a file there) goes to the asset catalog's templates.
std::optional<std::filesystem::path> ResolveGameTemplate(std::string_view key);
// Installs ResolveGameTemplate as the template resolver.
void UseGameTemplates();
