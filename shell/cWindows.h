// The host-window check: whether a visible top-level window of the desktop has a given title.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

class cWindows {
  public:
    // The titles of the visible top-level windows (the X display's, by default).
    using ListaVentanas = std::function<std::vector<std::string>()>;

    cWindows();
    explicit cWindows(ListaVentanas ventanas);

    // True when some visible top-level window has the title sApp exactly: letter case counts
    // and nothing is trimmed; windows without a title never match.
    bool CorreApp(std::string_view sApp) const;

  private:
    ListaVentanas ventanas_;
};

}  // namespace qz
