// Containers: frames, tab sets with their pages, picture boxes; and images.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/print/RecordingCanvas.h"

namespace qz {

class ScrollBar;

class Frame : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::Frame; }
    bool IsContainer() const override { return true; }

    Property<std::string> Caption{this, "Caption"};
    Property<int> BorderStyle{this, "BorderStyle", 1};

  protected:
    void CopyDesignFrom(const Control& other) override;
};

class TabSet;

// One page of a tab set: the container of the controls shown under its tab. Its controls count
// as visible only while it is the current tab and its tab is visible, as enabled only while its
// tab is enabled.
class TabPage : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::TabPage; }
    bool IsContainer() const override { return true; }
    TabSet& Owner() const { return *owner_; }
    int PageIndex() const { return pageIndex_; }

  protected:
    bool ChildrenShown() const override;
    bool ChildrenEnabled() const override;

  private:
    friend class TabSet;
    TabSet* owner_ = nullptr;
    int pageIndex_ = 0;
};

// The tab control (SSTab): tabs numbered from 0, each with a caption and a page.
//     SSTab1.AddTab("Identificación");       // or Tabs = 7 and SetTabCaption(i, ...)
//     SSTab1.Page(0).Add(fraDatos, "fraDatos");
//     SSTab1.Tab = 4;                        // raises Click(PreviousTab) when it changes
//     SSTab1.SetTabVisible(3, false);        // TabVisible(3) = False
class TabSet : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::TabSet; }
    bool IsFocusable() const override { return true; }
    bool IsContainer() const override { return true; }

    // The current tab. Setting it (in code too) raises Click(PreviousTab) when it changes; an
    // index outside the tabs is ignored.
    Property<int> Tab{this, "Tab", 0, [](Control& c, const int& v) { static_cast<TabSet&>(c).SetTab(v); }};
    Property<int> Tabs{this, "Tabs", 0, [](Control& c, const int& v) { static_cast<TabSet&>(c).SetTabs(v); }};
    Property<int> TabsPerRow{this, "TabsPerRow", 0};
    Property<std::string> Caption{this, "Caption"};  // the current tab's caption

    Event<int> OnClick;  // (PreviousTab)

    TabPage& AddTab(std::string caption);
    TabPage& Page(int index) const;
    std::string TabCaption(int index) const;
    void SetTabCaption(int index, std::string caption);
    bool TabVisible(int index) const;
    // Hiding the current tab makes the next visible tab (else the previous one) current.
    void SetTabVisible(int index, bool visible);
    bool TabEnabled(int index) const;
    void SetTabEnabled(int index, bool enabled);

    // The user clicks a tab: refused for a hidden or disabled tab. The tab set takes the focus
    // after the Click; when it had it already, its GotFocus runs again (see ChooseTab). A Click
    // that brings another tab back refuses the tab: the focus stays where it was.
    bool UserSelectTab(int index);
    // Ctrl+Tab or Ctrl+PageDown (step 1), Ctrl+Shift+Tab or Ctrl+PageUp (step -1): the next
    // visible, enabled tab that way, round the end, chosen as by a click.
    bool UserStepTab(int step);
    // The desktop's keys between tabs: Ctrl+Tab and Ctrl+PageDown to the next tab (1),
    // Ctrl+Shift+Tab and Ctrl+PageUp to the one before (-1); 0 for any other key.
    static int KeyStep(int keyCode, int shift);
    // Each tab's caption, visibility and state as they are now (FormSnapshot).
    std::function<void()> KeepState() override;

  protected:
    void ApplyKeyDown(int keyCode, int shift) override;  // Left/Right choose a tab as a click

  private:
    struct TabInfo {
        std::string caption;
        bool visible = true;
        bool enabled = true;
        std::unique_ptr<TabPage> page;
    };
    void SetTab(int v);
    void SetTabs(int n);
    // A tab chosen by the user: its Click; on a strip that has the focus and keeps it through
    // the Click, then its GotFocus for the tab shown (a refusal may have brought another), the
    // strip held as when Tab reaches it.
    void ChooseTab(int index);
    // The next visible, enabled tab from the current one by `step`, round the end when `wrap`;
    // -1 when there is none.
    int NextTab(int step, bool wrap) const;
    std::vector<TabInfo> tabs_;
};

// A picture box: a container and a drawing surface. What code draws on it (Print, Line,
// through Canvas()) is kept, as the original's persistent drawing, until Cls.
class PictureBox : public Control {
  public:
    PictureBox();
    ControlKind Kind() const override { return ControlKind::PictureBox; }
    bool IsContainer() const override { return true; }
    bool IsFocusable() const override { return true; }

    Property<bool> AutoRedraw{this, "AutoRedraw", false};
    Property<std::string> Picture{this, "Picture"};
    Property<int> BorderStyle{this, "BorderStyle", 1};
    Property<int> Align{this, "Align", 0};  // 0 none, 1 top, 2 bottom, 3 left, 4 right
    Property<bool> AutoSize{this, "AutoSize", false};

    Event<> OnResize;

    // What is drawn on the box; observers hear "Drawing" after each drawing call.
    RecordingCanvas& Canvas() { return canvas_; }
    const RecordingCanvas& Canvas() const { return canvas_; }
    void Cls() { canvas_.Clear(); }

    // The room inside the box, in twips: its Width and Height until the desktop shows it at
    // another size.
    int ScaleWidth() const { return scaleWidth_ == kNotSet ? Width.get() : scaleWidth_; }
    int ScaleHeight() const { return scaleHeight_ == kNotSet ? Height.get() : scaleHeight_; }
    // The desktop shows the box with that room inside it: Resize when it changed.
    bool UserResize(int scaleWidth, int scaleHeight);

    // The bars that move what the box shows (a larger sheet inside it, placed by the bars'
    // Change): the keys on the box or on a box inside it (arrows, PageUp/PageDown, Home/End,
    // with Ctrl too) and the wheel over them move the bars as the bars' own keys do, but
    // PageDown/PageUp, which move by the box's height less the vertical bar's small change.
    void ScrolledBy(ScrollBar* vertical, ScrollBar* horizontal);
    bool Scrolls() const { return Scrolled() != nullptr; }
    // This box or the nearest picture box around it that the bars scroll; nullptr for none.
    const PictureBox* Scrolled() const;
    // The user turns the wheel over the box by `lines` (negative up or left): the vertical
    // bar moves, or the horizontal one. False when no bar scrolls the box or it is out of reach.
    bool UserWheel(int lines, bool horizontal = false);

  protected:
    void ApplyKeyDown(int keyCode, int shift) override;
    void CopyDesignFrom(const Control& other) override;

  private:
    RecordingCanvas canvas_;
    ScrollBar* vertical_ = nullptr;
    ScrollBar* horizontal_ = nullptr;
    int scaleWidth_ = kNotSet;
    int scaleHeight_ = kNotSet;
};

class Image : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::Image; }

    Property<std::string> Picture{this, "Picture"};
    Property<bool> Stretch{this, "Stretch", false};

  protected:
    void CopyDesignFrom(const Control& other) override;
};

}  // namespace qz
