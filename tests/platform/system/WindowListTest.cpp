/*
 * Checks how the titles of visible windows are collected from an X display and matched. The
 * fixture's tests share one virtual server, where XClient plays the other programs and, by setting
 * properties, the window manager too. VisibleWindowTitles is then asked for the titles over the
 * display's name. Windows vanish with their XClient at the end of a test, but properties set on
 * the root window stay and have to be removed by hand.
 */
#include "platform/system/WindowList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/system/VirtualDisplay.h"

namespace qz {
namespace {

using test::VirtualDisplayTest;
using test::XClient;

bool Listed(const std::vector<std::string>& titles, const std::string& t) {
    return HasWindowTitled(titles, t);
}

TEST(HasWindowTitled, OnlyTheExactTitleCounts) {
    struct Case {
        std::vector<std::string> titles;
        bool found;
    };
    const std::vector<Case> cases = {
        {{"Velkor"}, true},         {{"Otra", "Velkor"}, true}, {{"velkor"}, false},
        {{"VELKOR"}, false},        {{"Velkor "}, false},       {{" Velkor"}, false},
        {{"Velkor - Menú"}, false}, {{"Velko"}, false},         {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasWindowTitled(c.titles, "Velkor"), c.found) << ::testing::PrintToString(c.titles);
    }
}

TEST(VisibleWindowTitles, NoDisplayMeansNoWindows) {
    // The environment belongs to the whole process, so DISPLAY is saved here and put back for the
    // tests that follow.
    std::optional<std::string> saved;
    if (const char* d = std::getenv("DISPLAY")) saved = d;
    ::unsetenv("DISPLAY");
    EXPECT_TRUE(VisibleWindowTitles().empty());
    if (saved) ::setenv("DISPLAY", saved->c_str(), 1);
    // A display that nobody serves.
    EXPECT_TRUE(VisibleWindowTitles(":987").empty());
}

class WindowListOnDisplay : public VirtualDisplayTest {
  protected:
    std::vector<std::string> Titles() { return VisibleWindowTitles(display_->Name().c_str()); }
};

TEST_F(WindowListOnDisplay, WithoutWindowManagerTheMappedTopLevelWindowsCount) {
    XClient x(display_->Name());
    x.Window("Velkor ");
    x.Window("velkor");
    x.Window("Oculta", false);
    x.Window("");  // no title: left out
    // No client list is set on the root here, so being mapped is what makes a top-level window
    // count.
    auto titles = Titles();
    EXPECT_TRUE(Listed(titles, "Velkor "));
    EXPECT_TRUE(Listed(titles, "velkor"));
    EXPECT_FALSE(Listed(titles, "Velkor"));
    EXPECT_FALSE(Listed(titles, "Oculta"));
    for (const auto& t : titles) EXPECT_FALSE(t.empty());

    // Window and Unmap wait for the server to handle their requests, so the query that follows
    // sees the new state.
    const xcb_window_t w = x.Window("Velkor");
    EXPECT_TRUE(Listed(Titles(), "Velkor"));
    // Hidden (withdrawn): no longer counts.
    x.Unmap(w);
    EXPECT_FALSE(Listed(Titles(), "Velkor"));
}

TEST_F(WindowListOnDisplay, WindowsGoAwayWithTheirProgram) {
    {
        // The inner scope closes the connection, and the X server then destroys the windows this
        // client made.
        XClient x(display_->Name());
        x.Window("Velkor");
        EXPECT_TRUE(Listed(Titles(), "Velkor"));
    }
    EXPECT_FALSE(Listed(Titles(), "Velkor"));
}

TEST_F(WindowListOnDisplay, AMinimisedWindowCounts) {
    XClient x(display_->Name());
    const xcb_window_t w = x.Window("Velkor", false);
    // Unmapped and without WM_STATE the window is not listed, which shows that the property set
    // below makes the difference.
    EXPECT_FALSE(Listed(Titles(), "Velkor"));
    // What a window manager leaves on a minimised window: WM_STATE IconicState.
    const std::uint32_t iconic[2] = {3, 0};
    // WM_STATE serves as both the property's name and its type. Its two 32-bit values are the
    // state, 3 for iconic, and the icon window, 0 for none.
    const xcb_atom_t wmState = x.Atom("WM_STATE");
    x.SetProperty(w, wmState, wmState, 32, iconic, 2);
    EXPECT_TRUE(Listed(Titles(), "Velkor"));
}

TEST_F(WindowListOnDisplay, TheWindowManagersClientListNamesTheTopLevelWindows) {
    XClient x(display_->Name());
    // The window starts untitled so that both name properties can be set explicitly below, with
    // different texts.
    const xcb_window_t launcher = x.Window("");
    // _NET_WM_NAME (UTF-8) comes before WM_NAME.
    const std::string utf8 = "Velkor";
    x.SetProperty(launcher, x.Atom("_NET_WM_NAME"), x.Atom("UTF8_STRING"), 8, utf8.data(), utf8.size());
    x.SetProperty(launcher, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, "Otro", 4);
    // WM_NAME as STRING is Latin-1: "Conección" arrives in UTF-8.
    const std::string latin1 = "Error de Conecci\xF3n";
    const xcb_window_t error = x.Window(latin1);
    // Mapped but not a client of the manager (a frame, a panel): left out.
    x.Window("Marco");

    const xcb_atom_t clientList = x.Atom("_NET_CLIENT_LIST");
    const xcb_window_t clients[2] = {launcher, error};
    x.SetProperty(x.Root(), clientList, XCB_ATOM_WINDOW, 32, clients, 2);
    auto titles = Titles();
    // The root window belongs to the server and outlives this client. Left in place, the list
    // would hide the windows of later tests on the shared display, so it goes before any check.
    x.DeleteProperty(x.Root(), clientList);

    EXPECT_TRUE(Listed(titles, "Velkor"));
    EXPECT_FALSE(Listed(titles, "Otro"));
    EXPECT_TRUE(Listed(titles, "Error de Conección"));
    EXPECT_FALSE(Listed(titles, "Marco"));
    // Exactly the two listed clients count: the launcher once, under its preferred name, and the
    // error window.
    EXPECT_EQ(titles.size(), 2u);
}

TEST_F(WindowListOnDisplay, AWindowInsideAFrameWithoutClientListIsFoundByItsState) {
    // A window manager without a client list reparents the window into an untitled frame.
    XClient x(display_->Name());
    const xcb_window_t frame = x.Window("");
    const xcb_window_t client = x.Window("Velkor");
    const xcb_atom_t wmState = x.Atom("WM_STATE");
    const std::uint32_t normal[2] = {1, 0};
    // State 1 is NormalState. It marks the real client window inside the frame, which has no title
    // and no state of its own.
    x.SetProperty(client, wmState, wmState, 32, normal, 2);
    x.Reparent(client, frame);
    EXPECT_TRUE(Listed(Titles(), "Velkor"));
}

}  // namespace
}  // namespace qz
