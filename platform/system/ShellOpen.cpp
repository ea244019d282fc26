#include "platform/system/ShellOpen.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

extern char** environ;

namespace qz {
namespace fs = std::filesystem;
namespace {

// The opener's full path: itself when it names a folder, else the first executable of that
// name on PATH. Looked up before forking, so the child only calls execve.
std::string FindProgram(std::string_view name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string_view::npos) return std::string(name);
    const char* path = std::getenv("PATH");
    std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

bool StartDetached(const std::string& program, const std::string& argument) {
    // Everything the children need is ready before fork: between fork and exec they call
    // only async-signal-safe functions.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;

    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // The middle child starts the opener and ends at once: the opener is then nobody's
        // child to wait for, and this process leaves no zombie behind.
        ::close(report[0]);
        const pid_t opener = ::fork();
        if (opener == 0) {
            ::execve(argv[0], argv.data(), environ);
            const int err = errno;
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word when execve succeeded; a failed execve writes its errno.
    int err = 0;
    ssize_t got;
    while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    auto starts = [&](std::string_view p) {
        if (address.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            char c = address[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != p[i]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

bool ShellOpen(std::string_view target, std::string_view opener) {
    if (target.empty()) return false;
    if (target.find('\0') != std::string_view::npos) return false;
    const std::string program = FindProgram(opener);
    if (program.empty()) return false;
    std::string argument(target);
    if (argument.front() == '-') argument = "./" + argument;
    return StartDetached(program, argument);
}

HelpResult OpenHelpFile(const fs::path& file, std::string_view opener) {
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) return HelpResult::Missing;
    return ShellOpen(file.string(), opener) ? HelpResult::Shown : HelpResult::NoViewer;
}

}  // namespace qz
