// Test helpers: a virtual X display (Xvfb) of its own, a fixture whose tests share one, and
// plain X windows with a title, made through libxcb as another program's windows would be.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "tests/platform/system/Herramienta.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qz::test {

class VirtualDisplay {
  public:
    // Starts Xvfb on a free display number with one screen of `screen` (width x height x depth);
    // Ok() is false when Xvfb is missing or did not start.
    explicit VirtualDisplay(const std::string& screen = "1280x1024x24") {
        const char* xvfb = "/usr/bin/Xvfb";
        if (::access(xvfb, X_OK) != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execl(xvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                    "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts connections. -noreset: the server
        // would otherwise reset whenever its last client leaves, and a client connecting during
        // the reset fails.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 20000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ok() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// A fixture whose tests share one virtual display, started for the suite. Each test is skipped
// when Xvfb is not available.
class VirtualDisplayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { display_ = new VirtualDisplay; }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!display_->Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
    }
    static inline VirtualDisplay* display_ = nullptr;
};

// A client of the display that makes top-level windows; they go away with it.
class XClient {
  public:
    explicit XClient(const std::string& display) {
        c_ = xcb_connect(display.c_str(), nullptr);
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    ~XClient() { xcb_disconnect(c_); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    xcb_atom_t Atom(std::string_view name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
        xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    // A top-level window titled through WM_NAME (type STRING, bytes as given), mapped or not.
    xcb_window_t Window(std::string_view wmName, bool mapped = true) {
        xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        if (!wmName.empty())
            SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, wmName.data(), wmName.size());
        if (mapped) xcb_map_window(c_, w);
        Sync();
        return w;
    }

    void SetProperty(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, int format, const void* data,
                     std::size_t count) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, type, static_cast<std::uint8_t>(format),
                            static_cast<std::uint32_t>(count), data);
        Sync();
    }
    void DeleteProperty(xcb_window_t w, xcb_atom_t property) {
        xcb_delete_property(c_, w, property);
        Sync();
    }
    void Unmap(xcb_window_t w) {
        xcb_unmap_window(c_, w);
        Sync();
    }
    // Puts a window inside another (as a reparenting window manager does) and shows it there.
    void Reparent(xcb_window_t w, xcb_window_t parent) {
        xcb_reparent_window(c_, w, parent, 0, 0);
        xcb_map_window(c_, w);
        Sync();
    }
    // The process (_NET_WM_PID) of the first top-level window whose _NET_WM_NAME or WM_NAME is
    // `title`; 0 when there is none.
    pid_t PidOfWindowTitled(const std::string& title) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr);
        if (!tree) return 0;
        const xcb_window_t* w = xcb_query_tree_children(tree);
        const int n = xcb_query_tree_children_length(tree);
        const xcb_atom_t names[2] = {Atom("_NET_WM_NAME"), XCB_ATOM_WM_NAME};
        const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
        pid_t found = 0;
        for (int i = 0; i < n && !found; ++i) {
            for (xcb_atom_t name : names) {
                if (Text(w[i], name) != title) continue;
                xcb_get_property_reply_t* p = xcb_get_property_reply(
                    c_, xcb_get_property(c_, 0, w[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
                if (p && xcb_get_property_value_length(p) == 4)
                    found = static_cast<pid_t>(*static_cast<std::uint32_t*>(xcb_get_property_value(p)));
                std::free(p);
                break;
            }
        }
        std::free(tree);
        return found;
    }

    // Asks the first top-level window titled `title` to close, as a window manager's close
    // button does (WM_DELETE_WINDOW). False when there is no such window.
    bool CloseWindowTitled(const std::string& title) {
        xcb_window_t target = 0;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr);
        if (!tree) return false;
        const xcb_window_t* w = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !target; ++i)
            if (Text(w[i], Atom("_NET_WM_NAME")) == title || Text(w[i], XCB_ATOM_WM_NAME) == title)
                target = w[i];
        std::free(tree);
        if (!target) return false;
        Close(target);
        return true;
    }
    // Asks the window to close, as a window manager does when its close button, Alt+F4 or a
    // taskbar's close asks it (WM_DELETE_WINDOW).
    void Close(xcb_window_t target) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = target;
        ev.type = Atom("WM_PROTOCOLS");
        ev.data.data32[0] = Atom("WM_DELETE_WINDOW");
        ev.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        Sync();
    }

    xcb_window_t Root() const { return screen_->root; }
    // The window has the property, of any type.
    bool HasProperty(xcb_window_t w, xcb_atom_t property) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, XCB_ATOM_ANY, 0, 1), nullptr);
        const bool has = p && p->type != XCB_ATOM_NONE;
        std::free(p);
        return has;
    }

    // Waits until the server has handled every request sent.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  private:
    std::string Text(xcb_window_t w, xcb_atom_t property) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, XCB_ATOM_ANY, 0, 1024), nullptr);
        std::string t;
        if (p && p->format == 8)
            t.assign(static_cast<const char*>(xcb_get_property_value(p)),
                     static_cast<std::size_t>(xcb_get_property_value_length(p)));
        std::free(p);
        return t;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

// A window manager (openbox) on the display, as a user's desktop has one. Ok() once it manages
// the screen (it has marked the root window as supported by it); false when it is missing or did
// not start within the limit.
class WindowManager {
  public:
    explicit WindowManager(const std::string& display,
                           std::chrono::seconds limit = std::chrono::seconds(60)) {
        const char* wm = "/usr/bin/openbox";
        if (::access(wm, X_OK) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::setenv("DISPLAY", display.c_str(), 1);
            ::execl(wm, "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ < 0) return;
        XClient x(display);
        const xcb_atom_t check = x.Atom("_NET_SUPPORTING_WM_CHECK");
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!ok_ && std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            ok_ = x.HasProperty(x.Root(), check);
            if (!ok_) ::usleep(10000);
        }
    }
    ~WindowManager() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Ok() const { return ok_; }

  private:
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace qz::test
