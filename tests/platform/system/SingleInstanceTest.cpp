/*
 * Exercises a lock that tells a starting program whether another copy from the same folder is
 * already running, using real lock files and real child processes. The fixture builds a fresh
 * folder tree, and Start creates instances over one shared lock folder, so two of them compete
 * when program name and program folder match. An instance holds its lock for as long as the object
 * lives, so the tests keep the holder in a variable and probe with short-lived temporaries.
 */
#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/platform/TestFolder.h"

namespace qz {
namespace {
namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test::FreshTestFolder("qz-instance");
        fs::create_directories(root_ / "prog");
        fs::create_directories(root_ / "otra");
        // The lock folder is named but not created, so most tests also cover SingleInstance making
        // it.
        locks_ = root_ / "locks";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::unique_ptr<SingleInstance> Start(const std::string& program = "dorvane",
                                          const char* folder = "prog") {
        return std::make_unique<SingleInstance>(program, root_ / folder, locks_);
    }

    // A child process that takes the lock and waits until it is killed; returns its pid once
    // it holds the lock.
    pid_t HolderProcess() {
        // The child sends one byte through the pipe after trying the lock. The parent's read
        // blocks until then, so the caller needs no sleep.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child stays in the pause loop, so this object's destructor does not run and only
            // the death of the process can free the lock.
            SingleInstance held("dorvane", root_ / "prog", locks_);
            const char c = held.Held() ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            while (true) ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(c, 'y');
        return pid;
    }

    fs::path root_, locks_;
};

TEST_F(SingleInstanceTest, TheFirstCopyHoldsTheLockAndASecondSeesIt) {
    auto first = Start();
    EXPECT_TRUE(first->Held());
    EXPECT_FALSE(first->PrevInstance());
    auto second = Start();
    EXPECT_TRUE(second->PrevInstance());
    EXPECT_FALSE(second->Held());
    // The second start leaves the first copy's lock in place.
    EXPECT_TRUE(Start()->PrevInstance());
    // Destroying the holder frees the lock, so the next start finds no previous copy.
    first.reset();
    EXPECT_FALSE(Start()->PrevInstance());
}

TEST_F(SingleInstanceTest, OtherProgramsAndOtherFoldersAreOtherInstances) {
    auto first = Start();
    EXPECT_FALSE(Start("verimon")->PrevInstance());
    EXPECT_FALSE(Start("dorvane", "otra")->PrevInstance());
    // The same folder written another way is the same folder.
    EXPECT_TRUE(
        std::make_unique<SingleInstance>("dorvane", root_ / "otra" / ".." / "prog", locks_)->PrevInstance());
}

TEST_F(SingleInstanceTest, TheSystemReleasesTheLockWhenTheProcessDies) {
    const pid_t holder = HolderProcess();
    EXPECT_TRUE(Start()->PrevInstance());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The wait above returns once the killed child is gone, so this start does not race with its
    // exit.
    auto next = Start();
    EXPECT_FALSE(next->PrevInstance());
    EXPECT_TRUE(next->Held());
}

TEST_F(SingleInstanceTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
    auto first = Start();
    int execd[2];
    // Close-on-exec closes the child's write end when the exec succeeds, and the parent then reads
    // end of file (0 bytes).
    ASSERT_EQ(::pipe2(execd, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The pipe closes when the child has started the program.
    ::close(execd[1]);
    char c;
    EXPECT_EQ(::read(execd[0], &c, 1), 0);
    ::close(execd[0]);
    first.reset();
    // The started program still runs, and the lock is free.
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0);
    EXPECT_FALSE(Start()->PrevInstance());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(SingleInstanceTest, ALockFolderOthersMayWriteIsNotUsed) {
    // The mode is set with chmod because the umask can remove bits from a folder's mode at
    // creation.
    fs::create_directories(locks_);
    ::chmod(locks_.c_str(), 0777);
    auto first = Start();
    // Both answers are false: a refused folder gives neither a lock nor a report of another copy.
    EXPECT_FALSE(first->Held());
    EXPECT_FALSE(first->PrevInstance());
    EXPECT_FALSE(fs::exists(first->LockFile()));
}

TEST_F(SingleInstanceTest, ALockFolderMadeHereIsForThisUserAlone) {
    auto first = Start();
    ASSERT_TRUE(first->Held());
    struct stat st {};
    ASSERT_EQ(::stat(locks_.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(first->LockFile().parent_path(), locks_);
}

TEST(SingleInstanceFolders, TheProgramFolderIsTheFolderOfTheExecutable) {
    EXPECT_TRUE(fs::exists(ProgramFolder() / fs::path(::program_invocation_short_name)));
    EXPECT_FALSE(InstanceLockFolder().empty());
}

}  // namespace
}  // namespace qz
