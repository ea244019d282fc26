// Command buttons, check boxes and option buttons.
#pragma once

#include "platform/forms/Control.h"

namespace qz {

class CommandButton : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::CommandButton; }
    bool IsFocusable() const override { return true; }

    Property<std::string> Caption{this, "Caption"};
    Property<bool> Default{this, "Default", false};  // Enter anywhere on the form clicks it
    Property<bool> Cancel{this, "Cancel", false};    // Escape anywhere on the form clicks it
    Property<std::string> Picture{this, "Picture"};
    // Setting Value to True in code clicks the button; it reads False again afterwards.
    Property<bool> Value{this, "Value", false,
                         [](Control& c, const bool& v) { static_cast<CommandButton&>(c).SetValue(v); }};

    // Enter or Escape on the form reached this default / cancel button: Click, no focus move.
    void PressByKey();

  protected:
    void ApplyKey(int keyAscii) override;
    void CopyDesignFrom(const Control& other) override;

  private:
    void SetValue(bool v);
};

class CheckBox : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::CheckBox; }
    bool IsFocusable() const override { return true; }

    Property<std::string> Caption{this, "Caption"};
    Property<int> Alignment{this, "Alignment", vbLeftJustify};
    // 0 unchecked, 1 checked, 2 grayed. Setting it raises Click when it changes, also in code.
    Property<int> Value{this, "Value", vbUnchecked,
                        [](Control& c, const int& v) { static_cast<CheckBox&>(c).SetValue(v); }};

  protected:
    bool ApplyClick() override;            // the user's click toggles (grayed becomes unchecked)
    void ApplyKey(int keyAscii) override;  // the space bar toggles
    void CopyDesignFrom(const Control& other) override;

  private:
    void SetValue(int v);
};

// Option buttons form one group per container: choosing one clears the others of the group,
// whose Click is not raised. A group may have none chosen.
class OptionButton : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::OptionButton; }
    bool IsFocusable() const override { return true; }

    Property<std::string> Caption{this, "Caption"};
    Property<int> Alignment{this, "Alignment", vbLeftJustify};
    // Setting True (in code too) clears the group and raises Click, only when it was False.
    // Setting False just clears this button, without Click.
    Property<bool> Value{this, "Value", false,
                         [](Control& c, const bool& v) { static_cast<OptionButton&>(c).SetValue(v); }};

    // The other option buttons of the group (same container).
    std::vector<OptionButton*> Group() const;

  protected:
    bool ApplyClick() override;
    void ApplyKeyDown(int keyCode, int shift) override;  // arrows choose the next of the group
    void ApplyKey(int keyAscii) override;                // the space bar chooses it, as a click
    void CopyDesignFrom(const Control& other) override;

  private:
    void SetValue(bool v);
};

}  // namespace qz
