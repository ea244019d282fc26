// Drive, folder and file lists (the import forms pick a file with them). File names match
// the Pattern without regard to letter case, as on the original file system. Paths use "/".
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/Control.h"

namespace qz {

// True when the name matches one of the patterns ("*.txt;*.zip"), "*" and "?" as wildcards,
// letters compared without regard to case.
bool MatchesPattern(std::string_view name, std::string_view patterns);

// A drive or folder that cannot be used, with the original's run-time error number: 68 a drive
// that is not there, 76 a folder that is not there, 75 a folder that cannot be read. Setting
// Drive or Path in code raises it and changes nothing; the user's own choices show its text in a
// message box instead (OK, the form's caption as title).
class PathError : public std::runtime_error {
  public:
    PathError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
    int Number() const noexcept { return number_; }

  private:
    int number_;
};

// The drive list. This system's file system has one root; the list holds "/" and the user's
// home folder.
class DriveList : public Control {
  public:
    DriveList();
    ControlKind Kind() const override { return ControlKind::DriveList; }
    bool IsFocusable() const override { return true; }

    // Setting it in code raises Change when it changes; a drive that does not exist or cannot be
    // read raises PathError.
    Property<std::string> Drive{
        this, "Drive", "/", [](Control& c, const std::string& v) { static_cast<DriveList&>(c).SetDrive(v); }};
    // The entry of Drive; -1 leaves no entry chosen (Drive stays), another index sets Drive.
    Property<int> ListIndex{this, "ListIndex", 0,
                            [](Control& c, const int& v) { static_cast<DriveList&>(c).SetListIndex(v); }};
    Event<> OnChange;

    const std::vector<std::string>& List() const { return drives_; }
    int ListCount() const { return static_cast<int>(drives_.size()); }
    // The entry that holds the folder: the longest one it lies in.
    std::string DriveOf(const std::string& folder) const;
    // The user chooses an entry of the list: Drive becomes it and Change follows, whether or not
    // the drive can be read (the folder list's move tells); Up and Down choose the entry beside.
    bool UserSelectDrive(const std::string& drive);

  protected:
    void ApplyKeyDown(int keyCode, int shift) override;

  private:
    void SetDrive(const std::string& v);
    void SetListIndex(int v);
    void Choose(const std::string& v);
    void Take(const std::string& d);  // Drive and its entry become d; Change when it changed
    int IndexOf(const std::string& drive) const;
    std::vector<std::string> drives_;
};

// The folder list: the subfolders of Path, sorted without regard to case. ListIndex is the
// entry highlighted: a subfolder (0 ..), the folder itself (-1) or the folder above it (-2).
class DirList : public Control {
  public:
    DirList();  // at the current folder
    ControlKind Kind() const override { return ControlKind::DirList; }
    bool IsFocusable() const override { return true; }

    // Setting it reads the folder and raises Change when it changes; a path that is not a
    // folder, or a folder that cannot be read, raises PathError.
    Property<std::string> Path{
        this, "Path", {}, [](Control& c, const std::string& v) { static_cast<DirList&>(c).SetPath(v); }};
    Property<int> ListIndex{this, "ListIndex", -1};
    Event<> OnChange;

    // Full path of subfolder `index`; -1 the folder itself, -2 the folder above it.
    std::string List(int index) const;
    int ListCount() const { return static_cast<int>(folders_.size()); }
    bool HasParent() const;
    void Refresh();
    // The user opens an entry (double click): Path becomes it; -2 goes up one level.
    bool UserOpen(int index);
    bool UserOpenParent();
    // The user highlights an entry (a click): Click when it changes.
    bool UserSelectItem(int index);

  protected:
    // Up and Down move the highlight, a letter to the next subfolder that begins with it, Enter
    // opens the highlighted entry as a double click does.
    void ApplyKeyDown(int keyCode, int shift) override;
    void ApplyKey(int keyAscii) override;

  private:
    void SetPath(const std::string& v);
    void Highlight(int index);
    std::vector<std::string> folders_;
};

// The file list: the files of Path that match Pattern, sorted without regard to case.
class FileList : public Control {
  public:
    FileList();  // at the current folder
    ControlKind Kind() const override { return ControlKind::FileList; }
    bool IsFocusable() const override { return true; }

    Property<std::string> Path{
        this, "Path", {}, [](Control& c, const std::string& v) { static_cast<FileList&>(c).SetPath(v); }};
    Property<std::string> Pattern{this, "Pattern", "*.*", [](Control& c, const std::string& v) {
                                      static_cast<FileList&>(c).SetPattern(v);
                                  }};
    // The chosen file's name (without folder); setting it chooses the listed file of that name
    // without regard to case.
    Property<std::string> FileName{this, "FileName", {}, [](Control& c, const std::string& v) {
                                       static_cast<FileList&>(c).SetFileName(v);
                                   }};
    Property<int> ListIndex{this, "ListIndex", -1,
                            [](Control& c, const int& v) { static_cast<FileList&>(c).SetListIndex(v); }};
    Event<> OnPathChange;
    Event<> OnPatternChange;

    std::string List(int index) const;
    int ListCount() const { return static_cast<int>(files_.size()); }
    void Refresh();
    // The user clicks a file (Click) or double-clicks it (Click, DblClick).
    bool UserSelectItem(int index);
    bool UserDblClickItem(int index);

  private:
    void SetPath(const std::string& v);
    void SetPattern(const std::string& v);
    void SetFileName(const std::string& v);
    void SetListIndex(int v);
    std::vector<std::string> files_;
};

}  // namespace qz
