// Menus, toolbars, status bars, image lists, progress bars and scroll bars.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Control.h"

namespace qz {

// A menu item. Items declared on the form make the menu bar; items declared inside an item
// make its drop-down. A Caption of "-" is a separator line.
//     Add(mnuDeclara, "mnuDeclara").Caption = "&Declaraciones";
//     mnuDeclara.Add(mnuNueva, "mnuNueva").Caption = "&Nueva";
//     mnuNueva.OnClick = [this] { mnuNueva_Click(); };
class Menu : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::Menu; }
    bool IsContainer() const override { return true; }

    Property<std::string> Caption{this, "Caption"};
    Property<bool> Checked{this, "Checked", false};
    Property<std::string> Shortcut{this, "Shortcut"};  // "Ctrl+N", "F1"
    bool IsSeparator() const { return Caption.get() == "-"; }

  protected:
    bool ApplyClick() override { return !IsSeparator(); }
    void CopyDesignFrom(const Control& other) override;
};

class ImageList : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::ImageList; }
    Property<int> ImageWidth{this, "ImageWidth", 16};
    Property<int> ImageHeight{this, "ImageHeight", 16};

    // ListImages.Add: returns the 1-based index of the image.
    int AddImage(std::string path, std::string key = {});
    std::string ImagePath(int index) const;
    std::string ImagePath(std::string_view key) const;
    int ImageCount() const { return static_cast<int>(images_.size()); }

  private:
    std::vector<std::pair<std::string, std::string>> images_;  // key, path
};

class Toolbar;

// A toolbar button; Index counts from 1 as in the original's Buttons collection.
class ToolbarButton : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::ToolbarButton; }

    Property<std::string> Caption{this, "Caption"};
    Property<std::string> Key{this, "Key"};
    Property<int> Style{this, "Style", 0};  // 0 default, 1 check, 2 group, 3 separator, 4 placeholder
    Property<int> Image{this, "Image", 0};  // 1-based index into the toolbar's image list, 0 none
    Property<int> Value{this, "Value", 0};  // 1 pressed (check style)
    Toolbar& Owner() const;
    // The keyboard's focus can rest on it: shown, enabled, a button (not a separator or a
    // placeholder) that shows a caption or an image.
    bool TakesFocus() const;

  protected:
    bool ApplyClick() override;
};

// One tab stop: while it has the focus, one of its buttons has it (Left and Right, Home and
// End move it between the buttons that take it; Space or Enter presses it as a click does).
// A click on a button does not move the focus.
class Toolbar : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::Toolbar; }
    bool IsContainer() const override { return true; }
    // While one of its buttons takes the focus.
    bool IsFocusable() const override { return FocusButton() > 0; }

    Property<int> Align{this, "Align", 1};  // 1 top
    Property<std::string> ImageListName{this, "ImageList"};
    Property<bool> ShowTips{this, "ShowTips", true};

    Event<ToolbarButton&> OnButtonClick;  // (Button)

    ToolbarButton& AddButton(std::string caption = {}, std::string key = {}, int style = 0, int image = 0);
    ToolbarButton& Buttons(int index) const;  // 1-based
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }

    // The user clicks button `index` (1-based): refused when it or the bar is disabled or hidden.
    bool UserClickButton(int index);
    // The button that has the focus while the bar has it (1-based): the one the keys last moved
    // to while it takes the focus, else the first that does; 0 when none does. Observers hear
    // "FocusButton" when the keys move it.
    int FocusButton() const;

  protected:
    void ApplyKey(int keyAscii) override;
    void ApplyKeyDown(int keyCode, int shift) override;

  private:
    // The next button after `from` (before it, `step` -1) that takes the focus, round the bar.
    int NextFocusButton(int from, int step) const;

    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
    int focusButton_ = 0;
};

// A panel of a status bar; Index counts from 1.
class Panel : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::Panel; }
    Property<std::string> Text{this, "Text"};
    Property<std::string> Key{this, "Key"};
    Property<int> Style{this, "Style", 0};
    Property<int> AutoSize{this, "AutoSize", 0};
    Property<int> Alignment{this, "Alignment", 0};
    Property<int> MinWidth{this, "MinWidth", 0};
};

class StatusBar : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::StatusBar; }
    bool IsContainer() const override { return true; }

    Property<int> Align{this, "Align", 2};  // 2 bottom
    Property<int> Style{this, "Style", 0};  // 0 panels, 1 simple text
    Property<std::string> SimpleText{this, "SimpleText"};

    Panel& AddPanel(std::string text = {}, int width = kNotSet, std::string key = {});
    Panel& Panels(int index) const;  // 1-based
    int PanelCount() const { return static_cast<int>(panels_.size()); }

  private:
    std::vector<std::unique_ptr<Panel>> panels_;
};

class ProgressBar : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::ProgressBar; }
    Property<int> Min{this, "Min", 0};
    Property<int> Max{this, "Max", 100};
    // Clamped to Min .. Max (the original raised error 380 outside).
    Property<int> Value{this, "Value", 0, [](Control& c, const int& v) {
                            auto& p = static_cast<ProgressBar&>(c);
                            p.Value.Assign(v < p.Min ? p.Min.get() : v > p.Max ? p.Max.get() : v);
                        }};
};

// Horizontal or vertical scroll bar. Setting Value raises Change when it changes, in code too.
class ScrollBar : public Control {
  public:
    explicit ScrollBar(bool vertical = false) { Vertical.Assign(vertical); }
    ControlKind Kind() const override { return ControlKind::ScrollBar; }
    bool IsFocusable() const override { return true; }

    Property<bool> Vertical{this, "Vertical", false};
    Property<int> Min{this, "Min", 0};
    Property<int> Max{this, "Max", 32767};
    Property<int> SmallChange{this, "SmallChange", 1};
    Property<int> LargeChange{this, "LargeChange", 1};
    Property<int> Value{this, "Value", 0,
                        [](Control& c, const int& v) { static_cast<ScrollBar&>(c).SetValue(v); }};
    Event<> OnChange;
    Event<> OnScroll;

    // The user moves the thumb to a value (Change).
    bool UserScroll(int value);
    // The user scrolls as the bar's own key would (arrows, PageUp/PageDown, Home/End), or by
    // `lines` small changes (the wheel; negative up or left). False for another key or when
    // the bar is out of reach.
    bool UserScrollKey(int keyCode);
    bool UserScrollLines(int lines);

  protected:
    void ApplyKeyDown(int keyCode, int shift) override;
    void CopyDesignFrom(const Control& other) override;

  private:
    void SetValue(int v);
    // Where the bar's key takes its value; nothing for a key it does not take.
    std::optional<int> KeyValue(int keyCode) const;
};

}  // namespace qz
