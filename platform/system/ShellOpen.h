// The shell's "Open": a file or a web address handed to the user's preferred application, and
// the help viewer built on it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qz {

// Starts `opener` (by default xdg-open, found on PATH) with `target` as its one argument,
// without a shell in between, and does not wait for it. True when the opener started; false
// when it is not installed or could not be started. A target beginning with "-" is passed as
// "./-...", so that it is never read as an option.
bool ShellOpen(std::string_view target, std::string_view opener = "xdg-open");

enum class HelpResult { Shown, Missing, NoViewer };

// Shows a help file with the user's viewer: Missing when the file does not exist (nothing is
// started), NoViewer when no viewer could be started.
HelpResult OpenHelpFile(const std::filesystem::path& file, std::string_view opener = "xdg-open");

// Whether `address` is an http or https address (what the programs let the shell open).
bool IsWebAddress(std::string_view address);

}  // namespace qz
