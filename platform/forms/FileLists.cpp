/*
 * Reads the file system into lists of drives, folders and files, and turns choices in them into
 * property changes and events. Incoming drive and path text goes through Normal first, so what is
 * stored uses forward slashes and has no trailing one except the root itself. Setters store with
 * Assign and use its result to decide whether a change event follows, after the list is up to
 * date. Code and user share the setters, but the user's route wraps them in ShowingPathErrors,
 * which turns a PathError into a message box. The three classes never call each other, so keeping
 * them in step is left to event handlers.
 */
#include "platform/forms/FileLists.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "platform/text/Utf8.h"

namespace fs = std::filesystem;

namespace qz {

namespace {

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing.
bool IsFolder(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// Glob match of one pattern, without regard to case.
bool Match(const std::u32string& n, std::size_t i, const std::u32string& p, std::size_t j) {
    while (j < p.size()) {
        if (p[j] == U'*') {
            // The star tries each possible length, the empty one included. For "ab.txt" and
            // "a*.txt", k = 1 compares "b.txt" with ".txt" and fails, then k = 2 succeeds.
            for (std::size_t k = i; k <= n.size(); ++k)
                if (Match(n, k, p, j + 1)) return true;
            return false;
        }
        if (i >= n.size()) return false;
        if (p[j] != U'?' && utf8::Upper(p[j]) != utf8::Upper(n[i])) return false;
        ++i;
        ++j;
    }
    // The pattern is used up, so the name must be too: "a?" does not match "abc".
    return i == n.size();
}

void SortNoCase(std::vector<std::string>& v) {
    std::sort(v.begin(), v.end(),
              [](const std::string& a, const std::string& b) { return utf8::CompareNoCase(a, b) < 0; });
}

// Throws PathError unless the folder exists and can be read.
void CheckFolder(const std::string& p, int missing, const char* missingText) {
    if (!IsFolder(p)) throw PathError(missing, missingText);
    std::error_code ec;
    // Opening the folder is the test for read access, since is_directory can succeed on a folder
    // whose entries may not be listed.
    fs::directory_iterator it(p, ec);
    if (ec) throw PathError(75, "Error de acceso a la ruta o al archivo: " + p);
}

// The effect of the user's action: a path error is shown, not raised.
template <class F>
void ShowingPathErrors(Control& c, F&& f) {
    try {
        f();
    } catch (const PathError& e) {
        Form* form = c.GetForm();
        // Without a desktop there is nowhere to show the box, and the error ends here.
        if (Desktop* d = form->GetDesktop()) d->MsgBox(e.what(), vbOKOnly, form->Caption.get());
    }
}

// A choice of the user, made with the focus on the list.
template <class F>
void UserChoice(Control& c, F&& f) {
    c.GetForm()->Dispatch([&] { ShowingPathErrors(c, f); });
}

// The entry beside `current` that Up or Down reaches, within lowest .. highest; `current`
// itself for other keys or at the ends.
int Beside(int current, int keyCode, int lowest, int highest) {
    if (keyCode == vbKeyDown) return std::min(current + 1, highest);
    // From -1 with lowest 0, Up gives max(-2, 0) = 0, so a list with nothing chosen lands on its
    // first entry.
    if (keyCode == vbKeyUp) return std::max(current - 1, lowest);
    return current;
}

// "\data\in\" becomes "/data/in". The size test keeps "/" from shrinking to an empty path.
std::string Normal(std::string p) {
    std::replace(p.begin(), p.end(), '\\', '/');
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view patterns) {
    std::u32string n = utf8::Decode(name);
    std::size_t start = 0;
    // The bound includes patterns.size(), so the last piece is handled like the others. A trailing
    // ";" only yields an empty piece, which is skipped, and an empty pattern list matches nothing.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view one = patterns.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty()) {
            // "*.*" matches every name, with or without a dot, as in the original.
            if (one == "*.*" || Match(n, 0, utf8::Decode(one), 0)) return true;
        }
        start = end + 1;
    }
    return false;
}

// --- DriveList -----------------------------------------------------------------------------

DriveList::DriveList() {
    // The root is always the first entry. It agrees with the starting values of Drive and
    // ListIndex, and lets DriveOf call front() without testing for an empty list.
    drives_.push_back("/");
    if (const char* home = std::getenv("HOME"); home && IsFolder(home) && std::string(home) != "/")
        drives_.push_back(Normal(home));
}

int DriveList::IndexOf(const std::string& drive) const {
    for (int i = 0; i < ListCount(); ++i)
        if (drives_[i] == drive) return i;
    return -1;
}

std::string DriveList::DriveOf(const std::string& folder) const {
    const std::string ruta = Normal(folder);
    std::string best = drives_.front();
    for (const std::string& d : drives_) {
        // The added slash keeps whole names apart: with an entry "/home/u", the folder
        // "/home/u/docs" lies inside it, while "/home/u2" falls back to "/".
        const bool inside = d == "/" || ruta == d || ruta.rfind(d + "/", 0) == 0;
        if (inside && d.size() > best.size()) best = d;
    }
    return best;
}

void DriveList::SetDrive(const std::string& v) {
    std::string d = Normal(v);
    // The check must come before Take, so that a PathError leaves Drive and ListIndex untouched.
    CheckFolder(d, 68, "El dispositivo no está disponible.");
    Take(d);
}

void DriveList::Take(const std::string& d) {
    // The entry is set even when Drive stays the same, so choosing the current drive after
    // ListIndex was -1 marks it again without a Change. A drive outside the list gives -1.
    ListIndex.Assign(IndexOf(d));
    if (!Drive.Assign(d)) return;
    InEvent(*this, [&] { Raise(OnChange); });
}

void DriveList::SetListIndex(int v) {
    if (v < -1 || v >= ListCount()) return;
    if (v == -1)
        ListIndex.Assign(-1);
    else
        SetDrive(drives_[v]);
}

void DriveList::Choose(const std::string& v) {
    const std::string d = Normal(v);
    if (IndexOf(d) < 0)
        SetDrive(d);  // not an entry of the list: checked as code's drives are
    else
        Take(d);
}

// True means that the choice was dispatched, not that Drive changed: the focus may be refused or
// an error shown.
bool DriveList::UserSelectDrive(const std::string& drive) {
    if (!Reachable()) return false;
    UserChoice(*this, [&] {
        if (TakeFocusForInput()) Choose(drive);
    });
    return true;
}

void DriveList::ApplyKeyDown(int keyCode, int) {
    const int i = Beside(ListIndex, keyCode, 0, ListCount() - 1);
    if (i != ListIndex && i >= 0) ShowingPathErrors(*this, [&] { Choose(drives_[i]); });
}

// --- DirList -------------------------------------------------------------------------------

static std::string CurrentFolder() {
    // On failure current_path gives an empty path, and the list using it starts without entries.
    std::error_code ec;
    return Normal(fs::current_path(ec).string());
}

DirList::DirList() {
    // Assign instead of SetPath: construction neither raises Change nor throws PathError.
    Path.Assign(CurrentFolder());
    Refresh();
}

void DirList::SetPath(const std::string& v) {
    std::string p = Normal(v);
    CheckFolder(p, 76, "No se encontró la ruta de acceso.");
    bool changed = Path.Assign(p);
    // The folder is read before Change is raised, so a handler sees the new subfolders. Setting
    // the same path again rereads them without a Change.
    Refresh();
    if (changed) InEvent(*this, [&] { Raise(OnChange); });
}

void DirList::Refresh() {
    folders_.clear();
    std::error_code ec;
    for (auto it = fs::directory_iterator(Path.get(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // A separate error code, so that one entry that cannot be examined is skipped without
        // ending the loop, which stops when ec is set.
        std::error_code e2;
        if (it->is_directory(e2)) folders_.push_back(it->path().string());
    }
    SortNoCase(folders_);
    ListIndex.Assign(-1);
    NotifyChanged("List");
}

std::string DirList::List(int index) const {
    if (index == -1) return Path;
    // At the root the text is empty, which makes UserOpen and UserSelectItem refuse -2.
    if (index == -2) return HasParent() ? fs::path(Path.get()).parent_path().string() : std::string();
    if (index < 0 || index >= ListCount()) return {};
    return folders_[index];
}

bool DirList::HasParent() const {
    return !Path->empty() && fs::path(Path.get()).has_relative_path();
}

bool DirList::UserOpen(int index) {
    // The folder itself (-1) cannot be opened. The target is read before the focus moves, so a
    // handler that refreshes the list cannot change which folder is meant.
    const std::string target = index == -1 ? std::string() : List(index);
    if (!Reachable() || target.empty()) return false;
    UserChoice(*this, [&] {
        if (TakeFocusForInput()) SetPath(target);
    });
    return true;
}

bool DirList::UserOpenParent() {
    return UserOpen(-2);
}

// The index is not checked here; callers pass one that List or Beside has already limited.
void DirList::Highlight(int index) {
    if (index == ListIndex) return;
    ListIndex.Assign(index);
    InEvent(*this, [&] { Raise(OnClick); });
}

bool DirList::UserSelectItem(int index) {
    if (!Reachable() || List(index).empty()) return false;
    GetForm()->Dispatch([&] {
        if (TakeFocusForInput()) Highlight(index);
    });
    return true;
}

void DirList::ApplyKeyDown(int keyCode, int) {
    // With a parent, Up goes from 0 to -1 and then -2; at the root it stops at -1.
    Highlight(Beside(ListIndex, keyCode, HasParent() ? -2 : -1, ListCount() - 1));
}

void DirList::ApplyKey(int keyAscii) {
    if (keyAscii == vbKeyReturn && ListIndex != -1) {
        const std::string target = List(ListIndex);
        ShowingPathErrors(*this, [&] { SetPath(target); });
        return;
    }
    if (keyAscii > vbKeySpace) {
        // The entries are full paths, so the initial is taken from the last part. A key that finds
        // nothing is still used up here.
        const int i = NextByInitial(ListCount(), ListIndex, keyAscii,
                                    [this](int k) { return fs::path(folders_[k]).filename().string(); });
        if (i >= 0) Highlight(i);
        return;
    }
    Control::ApplyKey(keyAscii);
}

// --- FileList ------------------------------------------------------------------------------

FileList::FileList() {
    Path.Assign(CurrentFolder());
    Refresh();
}

void FileList::SetPath(const std::string& v) {
    std::string p = Normal(v);
    if (!IsFolder(p)) return;
    bool changed = Path.Assign(p);
    Refresh();
    if (changed) InEvent(*this, [&] { Raise(OnPathChange); });
}

void FileList::SetPattern(const std::string& v) {
    bool changed = Pattern.Assign(v);
    Refresh();
    if (changed) InEvent(*this, [&] { Raise(OnPatternChange); });
}

void FileList::Refresh() {
    files_.clear();
    std::error_code ec;
    if (!Path->empty())
        for (auto it = fs::directory_iterator(Path.get(), ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code e2;
            std::string name = it->path().filename().string();
            if (it->is_regular_file(e2) && MatchesPattern(name, Pattern.get())) files_.push_back(name);
        }
    SortNoCase(files_);
    ListIndex.Assign(-1);
    // The index and name belonged to the old list, so both are cleared even when the same folder
    // is reread.
    FileName.Assign({});
    NotifyChanged("List");
}

std::string FileList::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return files_[index];
}

void FileList::SetListIndex(int v) {
    if (v < -1 || v >= ListCount() || v == ListIndex) return;
    ListIndex.Assign(v);
    FileName.Assign(v >= 0 ? files_[v] : std::string());
    InEvent(*this, [&] { Raise(OnClick); });
}

void FileList::SetFileName(const std::string& v) {
    for (int i = 0; i < ListCount(); ++i)
        if (utf8::EqualNoCase(files_[i], v)) {
            // Going through the index gives FileName the listed spelling and raises Click if the
            // entry was not already chosen.
            SetListIndex(i);
            return;
        }
    FileName.Assign(v);
}

bool FileList::UserSelectItem(int index) {
    if (!Reachable() || index < 0 || index >= ListCount()) return false;
    GetForm()->Dispatch([&] {
        if (TakeFocusForInput()) SetListIndex(index);
    });
    return true;
}

bool FileList::UserDblClickItem(int index) {
    if (!UserSelectItem(index)) return false;
    // DblClick gets its own Dispatch after the one for the selection, which has already checked
    // the index.
    GetForm()->Dispatch([&] { Raise(OnDblClick); });
    return true;
}

}  // namespace qz
