// The plain closable dialog: its close button closes the top window with a sound.
#pragma once

#include "game/ui/views/BaseWindows.h"

#include <string>

class Dialog : public BaseWindows {
public:
    // Closes the top window (no data) and plays sound effect 1.
    void OnClickCloseBtn();
    std::string_view ClassName() const override { return "Dialog"; }
};

// A window whose own content a later part of the game fills in; it carries the class name its
// template gives, so the manager's "same window on top" check treats it as that window.
class PlaceholderWindow : public BaseWindows {
public:
    std::string windowClass;
    std::string_view ClassName() const override { return windowClass; }
};
