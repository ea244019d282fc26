// The titles of the visible top-level windows of the X display: the window services behind the
// host-window check.
#pragma once

#include <string>
#include <vector>

namespace qz {

// Titles (UTF-8) of the visible top-level windows of the display named by `display`, or by
// $DISPLAY when it is null. A window manager's client list (_NET_CLIENT_LIST) names the
// top-level windows when it is there; without a window manager they are the mapped children of
// the root window. A window counts when it is shown or minimised; windows without a title are
// left out. No display, or one that cannot be reached, means no windows.
std::vector<std::string> VisibleWindowTitles(const char* display = nullptr);

// Whether `titles` holds `title` exactly: letter case counts, nothing is trimmed.
bool HasWindowTitled(const std::vector<std::string>& titles, const std::string& title);

}  // namespace qz
