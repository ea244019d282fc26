#include "platform/system/DatabaseLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/platform/TestFolder.h"

namespace qz {
namespace {
namespace fs = std::filesystem;

class DatabaseLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_.Path() / "datos");
        fs::create_directories(root_.Path() / "otra");
        std::ofstream(Base()) << "base";
        std::ofstream(root_.Path() / "otra" / "QZ900.db") << "otra";
        // Other spellings of the one file.
        fs::create_symlink(Base(), root_.Path() / "enlace.db");
        fs::create_directory_symlink(root_.Path() / "datos", root_.Path() / "carpeta");
    }

    fs::path Base() const { return root_.Path() / "datos" / "QZ900.db"; }
    fs::path Locks() const { return root_.Path() / "locks"; }
    std::unique_ptr<DatabaseLock> Lock(const fs::path& base) {
        return std::make_unique<DatabaseLock>(base, Locks());
    }

    test::TempFolder root_{"qz-dblock"};
};

TEST_F(DatabaseLockTest, EveryPathOfOneFileIsOneLockAndOtherFilesAreOthers) {
    struct Caso {
        const char* que;
        fs::path ruta;
        bool ocupada;
    };
    const Caso casos[] = {
        {"the same path", Base(), true},
        {"a link to the file", root_.Path() / "enlace.db", true},
        {"a link to its folder", root_.Path() / "carpeta" / "QZ900.db", true},
        {"a path through ..", root_.Path() / "otra" / ".." / "datos" / "QZ900.db", true},
        {"another database", root_.Path() / "otra" / "QZ900.db", false},
    };
    auto primera = Lock(Base());
    ASSERT_TRUE(primera->Held());
    EXPECT_FALSE(primera->Busy());
    EXPECT_EQ(primera->LockFile(), fs::canonical(Base()).string() + ".lock");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto otra = Lock(c.ruta);
        EXPECT_EQ(otra->Busy(), c.ocupada);
        EXPECT_EQ(otra->Held(), !c.ocupada);
    }
    // Once the first goes, the file is free again.
    primera.reset();
    EXPECT_TRUE(Lock(root_.Path() / "enlace.db")->Held());
}

TEST_F(DatabaseLockTest, TheSystemReleasesTheLockWhenTheHolderIsKilled) {
    int listo[2];
    ASSERT_EQ(::pipe(listo), 0);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        DatabaseLock tomada(Base(), Locks());
        const char c = tomada.Held() ? 'y' : 'n';
        (void)!::write(listo[1], &c, 1);
        while (true) ::pause();
    }
    ::close(listo[1]);
    char c = 0;
    EXPECT_EQ(::read(listo[0], &c, 1), 1);
    ::close(listo[0]);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(Lock(Base())->Busy());
    ::kill(hijo, SIGKILL);
    ::waitpid(hijo, nullptr, 0);
    EXPECT_TRUE(Lock(Base())->Held());
}

TEST_F(DatabaseLockTest, WithNoLockFileBesideTheDatabaseTheUsersLockFolderServes) {
    // Something that is no lock file under its name, as a folder nobody may write leaves none.
    fs::create_directory(fs::path(Base()) += ".lock");
    auto primera = Lock(Base());
    ASSERT_TRUE(primera->Held());
    EXPECT_EQ(primera->LockFile().parent_path(), Locks());
    EXPECT_TRUE(Lock(root_.Path() / "enlace.db")->Busy());
    EXPECT_FALSE(Lock(root_.Path() / "otra" / "QZ900.db")->Busy());
}

TEST_F(DatabaseLockTest, APathThatNamesNoFileTakesNoLockAndMakesNoFile) {
    // A missing file, and a folder (a settings file without DBName).
    for (const fs::path& ruta : {root_.Path() / "datos" / "NOEXISTE.db", root_.Path() / "datos" / ""}) {
        SCOPED_TRACE(ruta.string());
        auto ninguna = Lock(ruta);
        EXPECT_FALSE(ninguna->Held());
        EXPECT_FALSE(ninguna->Busy());
    }
    EXPECT_FALSE(fs::exists(root_.Path() / "datos" / "NOEXISTE.db.lock"));
    EXPECT_FALSE(fs::exists(root_.Path() / "datos.lock"));
    EXPECT_FALSE(fs::exists(Locks()));
}

}  // namespace
}  // namespace qz
