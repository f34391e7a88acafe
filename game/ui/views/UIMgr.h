// The window manager: creates windows from their templates on first use, keeps them for the rest
// of the run, and stacks the open ones. The top window takes input; the windows below it are
// paused; closing the top window resumes the one below with a data text. Full-screen panels are
// opened by jumping: the stack is cut back to its bottom window (the main panel) first.
// Main thread only.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/ui/WindowsType.h"

#include <map>
#include <string_view>
#include <vector>

class BaseWindows;

class UIMgr {
public:
    static UIMgr& instance();
    // Forgets every window and the canvas (tests, and a new game scene); the windows' objects
    // stay with their scene.
    static void ResetForTests();

    // Every window created so far.
    std::map<WindowsType, engine::Handle<BaseWindows>> windowsDict;
    // Open windows, bottom first.
    std::vector<engine::Handle<BaseWindows>> windowsStock;
    // Parent of all windows: the scene object named "Canvas", found on first need.
    engine::Handle<engine::GameObject> canvas;

    // Opens `type` on top of the stack, creating it on first use. Dropped when the top window
    // is of the same class or is a pop-up (the text tip), and when its template is missing.
    void OpenWindows(WindowsType type, std::string_view data = {});
    // Closes the top window; `data` goes to the window that becomes the top.
    void CloseWindows(std::string_view data = {});
    // Cuts the stack back to its bottom window and opens `type` above it; nothing when `type`
    // is already on top.
    void JumpToPanel(WindowsType type, std::string_view data = {});
    // Adds an existing window under `type` (calls its Register first).
    void RegisterWindows(WindowsType type, BaseWindows& windows);

    BaseWindows* Top();
    // The window made for `type`, or nullptr when it was never created.
    BaseWindows* Find(WindowsType type);
    int Count();

private:
    UIMgr() = default;
    BaseWindows* Create(WindowsType type);
    engine::GameObject* Canvas();
    // Drops windows whose objects are gone (a scene load ended them).
    void Prune();
};
