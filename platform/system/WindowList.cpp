/*
 * Collects the titles of application windows from an X server through xcb. VisibleWindowTitles
 * opens a Connection, which finds the root window of the chosen screen, and gives it to a Lister,
 * which looks up its atoms once and then walks the window manager's client list or, without one,
 * the children of the root. A window must pass the visibility test before its title is read and
 * brought to UTF-8. The Lister holds a reference to the Connection, so the Connection must outlive
 * it.
 */
#include "platform/system/WindowList.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace qz {
namespace {

// ICCCM: WM_STATE's first field.
constexpr std::uint32_t kIconicState = 3;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb hands over replies allocated with malloc, hence std::free; a null reply is fine, since
// unique_ptr then skips the deleter.
template <class T>
Reply<T> Own(T* p) {
    return Reply<T>(p, &std::free);
}

class Connection {
  public:
    explicit Connection(const char* display) {
        // No display named anywhere: no windows, and no attempt to reach a default one.
        if (!display && !std::getenv("DISPLAY")) return;
        int screen = 0;
        c_ = xcb_connect(display, &screen);
        // xcb_connect returns a connection object even when it fails, so the error has to be asked
        // for. c_ stays set and the destructor still releases it.
        if (!c_ || xcb_connection_has_error(c_)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        // The roots can only be walked in order: for display ":0.1" screen is 1 and the second
        // root is taken. ok_ stays false when the number matches no root.
        for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
            if (i == screen) {
                root_ = it.data->root;
                ok_ = true;
                break;
            }
        }
    }
    ~Connection() {
        if (c_) xcb_disconnect(c_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Ok() const { return ok_; }
    xcb_connection_t* Get() const { return c_; }
    xcb_window_t Root() const { return root_; }

    // The atom of `name`; XCB_ATOM_NONE when the server has never heard of it.
    xcb_atom_t Atom(std::string_view name) const {
        // The 1 means only if it exists, so asking does not create the atom on the server.
        auto reply = Own(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // A whole property, or nothing when the window has none (or is gone).
    Reply<xcb_get_property_reply_t> Property(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const {
        if (property == XCB_ATOM_NONE) return Own<xcb_get_property_reply_t>(nullptr);
        // The length counts units of four bytes, so 1 << 20 asks for up to 4 MiB. A property of a
        // type other than the one asked for still gives a reply, with its real type but no bytes,
        // so callers check format and length as well as the pointer.
        auto reply =
            Own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, type, 0, 1u << 20), nullptr));
        if (reply && reply->type == XCB_ATOM_NONE) reply.reset();
        return reply;
    }

  private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
};

std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    for (unsigned char ch : s) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            // 0xE9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

class Lister {
  public:
    explicit Lister(const Connection& x)
        : x_(x),
          clientList_(x.Atom("_NET_CLIENT_LIST")),
          netWmName_(x.Atom("_NET_WM_NAME")),
          utf8String_(x.Atom("UTF8_STRING")),
          wmState_(x.Atom("WM_STATE")),
          netWmState_(x.Atom("_NET_WM_STATE")),
          hidden_(x.Atom("_NET_WM_STATE_HIDDEN")) {}

    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        // A list that is present but empty also returns from here; the walk over the root's
        // children is only for a missing or unusable property.
        if (auto list = x_.Property(x_.Root(), clientList_, XCB_ATOM_WINDOW); list && list->format == 32) {
            // The window manager's own list of the top-level windows of the applications.
            const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
            // The length is in bytes and a window id takes four: 12 bytes are 3 windows.
            const int n = xcb_get_property_value_length(list.get()) / 4;
            for (int i = 0; i < n; ++i) {
                if (!Shown(w[i])) continue;
                if (std::string t = Title(w[i]); !t.empty()) titles.push_back(std::move(t));
            }
            return titles;
        }
        // No window manager: the mapped children of the root. A frame of a manager without a
        // client list carries no title; the application's window inside it does.
        for (xcb_window_t w : Children(x_.Root())) {
            if (!Shown(w)) continue;
            std::string t = Title(w);
            // Neither a title nor WM_STATE marks a likely frame. The first child with WM_STATE
            // supplies the title, and the search stops there even if that title is empty.
            if (t.empty() && !x_.Property(w, wmState_, XCB_ATOM_ANY)) {
                for (xcb_window_t inner : Children(w)) {
                    if (x_.Property(inner, wmState_, XCB_ATOM_ANY)) {
                        t = Title(inner);
                        break;
                    }
                }
            }
            if (!t.empty()) titles.push_back(std::move(t));
        }
        return titles;
    }

  private:
    std::vector<xcb_window_t> Children(xcb_window_t w) const {
        auto tree = Own(xcb_query_tree_reply(x_.Get(), xcb_query_tree(x_.Get(), w), nullptr));
        if (!tree) return {};
        const xcb_window_t* c = xcb_query_tree_children(tree.get());
        return {c, c + xcb_query_tree_children_length(tree.get())};
    }

    // Shown on the screen (the window and its ancestors mapped), or minimised.
    bool Shown(xcb_window_t w) const {
        auto attr =
            Own(xcb_get_window_attributes_reply(x_.Get(), xcb_get_window_attributes(x_.Get(), w), nullptr));
        // A window may be destroyed after it was listed; no reply then counts as not shown.
        if (!attr) return false;
        if (attr->map_state == XCB_MAP_STATE_VIEWABLE) return true;
        // A minimised window is usually unmapped, so the map state alone would miss it. The length
        // test keeps the four-byte read inside the reply.
        if (auto state = x_.Property(w, wmState_, XCB_ATOM_ANY);
            state && state->format == 32 && xcb_get_property_value_length(state.get()) >= 4) {
            if (*static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == kIconicState)
                return true;
        }
        // Second sign of a minimised window. hidden_ is 0 when the server does not know the atom,
        // and then no entry can match.
        if (auto net = x_.Property(w, netWmState_, XCB_ATOM_ATOM); net && net->format == 32 && hidden_) {
            const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(net.get()));
            const int n = xcb_get_property_value_length(net.get()) / 4;
            for (int i = 0; i < n; ++i)
                if (a[i] == hidden_) return true;
        }
        return false;
    }

    std::string Title(xcb_window_t w) const {
        // XCB_ATOM_NONE and XCB_ATOM_ANY are both 0, so without this test an unknown UTF8_STRING
        // would ask for a property of any type.
        if (utf8String_ != XCB_ATOM_NONE) {
            if (auto p = x_.Property(w, netWmName_, utf8String_); p && p->format == 8) return Text(p.get());
        }
        auto p = x_.Property(w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
        if (!p || p->format != 8) return {};
        std::string t = Text(p.get());
        // STRING is Latin-1; UTF8_STRING is kept as it is.
        return p->type == XCB_ATOM_STRING ? Latin1ToUtf8(t) : t;
    }

    static std::string Text(xcb_get_property_reply_t* p) {
        const char* v = static_cast<const char*>(xcb_get_property_value(p));
        // Property bytes carry no guaranteed terminator, so the string is built from the reported
        // length.
        std::string t(v, static_cast<std::size_t>(xcb_get_property_value_length(p)));
        // A title ends at its first NUL, as a text read through a buffer does.
        if (auto nul = t.find('\0'); nul != std::string::npos) t.resize(nul);
        return t;
    }

    const Connection& x_;
    xcb_atom_t clientList_, netWmName_, utf8String_, wmState_, netWmState_, hidden_;
};

}  // namespace

std::vector<std::string> VisibleWindowTitles(const char* display) {
    Connection x(display);
    if (!x.Ok()) return {};
    return Lister(x).Titles();
}

bool HasWindowTitled(const std::vector<std::string>& titles, const std::string& title) {
    for (const auto& t : titles)
        if (t == title) return true;
    return false;
}

}  // namespace qz
