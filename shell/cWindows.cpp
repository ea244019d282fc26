/*
 * Looks a title up in a window list fetched anew on each call from a replaceable function.
 */
#include "shell/cWindows.h"

#include <utility>

#include "platform/system/WindowList.h"

namespace qz {

cWindows::cWindows() : cWindows([] { return VisibleWindowTitles(); }) {}

cWindows::cWindows(ListaVentanas ventanas) : ventanas_(std::move(ventanas)) {}

bool cWindows::CorreApp(std::string_view sApp) const {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!ventanas_) return false;
    for (const std::string& titulo : ventanas_()) {
        if (titulo.empty()) continue;
        if (titulo == sApp) return true;
    }
    return false;
}

}  // namespace qz
