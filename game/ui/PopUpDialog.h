// Marks a window over which no other window opens (the self-closing text tip): the window
// manager drops open requests while such a window is on top.
#pragma once

class PopUpDialog {
public:
    virtual ~PopUpDialog() = default;
};
