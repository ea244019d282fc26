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

    // Setting it raises Change when it changes; a drive that does not exist or cannot be read
    // raises PathError.
    Property<std::string> Drive{
        this, "Drive", "/", [](Control& c, const std::string& v) { static_cast<DriveList&>(c).SetDrive(v); }};
    Event<> OnChange;

    const std::vector<std::string>& List() const { return drives_; }
    int ListCount() const { return static_cast<int>(drives_.size()); }
    bool UserSelectDrive(const std::string& drive);

  private:
    void SetDrive(const std::string& v);
    std::vector<std::string> drives_;
};

// The folder list: the subfolders of Path, sorted without regard to case.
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

    std::string List(int index) const;  // full path of subfolder `index`
    int ListCount() const { return static_cast<int>(folders_.size()); }
    void Refresh();
    // The user opens a subfolder (double click): Path becomes it.
    bool UserOpen(int index);
    // The user goes up one level.
    bool UserOpenParent();

  private:
    void SetPath(const std::string& v);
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
