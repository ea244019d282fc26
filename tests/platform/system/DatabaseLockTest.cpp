#include "platform/system/DatabaseLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "tests/platform/TestFolder.h"

namespace qz {
namespace {
namespace fs = std::filesystem;

// The two ways of locking this machine's programs out: the file's own lock (a local file
// system), and a lock named after the file in the shared folder (as on a network one).
struct Modo {
    const char* que;
    bool fileItself;
};
constexpr Modo kModos[] = {{"the file's own lock", true}, {"the machine's folder", false}};

class DatabaseLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_.Path() / "datos");
        fs::create_directories(root_.Path() / "otra");
        fs::create_directories(root_.Path() / "enlaces");
        std::ofstream(Base()) << "base";
        std::ofstream(root_.Path() / "otra" / "QZ900.db") << "otra";
        // Other names of the one file.
        fs::create_symlink(Base(), root_.Path() / "enlace.db");
        fs::create_directory_symlink(root_.Path() / "datos", root_.Path() / "carpeta");
        fs::create_hard_link(Base(), root_.Path() / "enlaces" / "QZ900.db");
    }

    fs::path Base() const { return root_.Path() / "datos" / "QZ900.db"; }
    fs::path Machine() const { return root_.Path() / "maquina"; }
    fs::path Locks(const std::string& sesion = "run") const { return root_.Path() / ("locks-" + sesion); }
    DatabaseLockPlaces Places(bool fileItself, const std::string& sesion = "run") const {
        return {Machine(), Locks(sesion), fileItself};
    }
    std::unique_ptr<DatabaseLock> Lock(const fs::path& base, bool fileItself = true,
                                       const std::string& sesion = "run") {
        return std::make_unique<DatabaseLock>(base, Places(fileItself, sesion));
    }
    // The lock file of the database in the machine's folder.
    fs::path MachineFile() const {
        struct stat st {};
        ::stat(Base().c_str(), &st);
        char name[64];
        std::snprintf(name, sizeof name, "base-%llx-%llx.lock", static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        return Machine() / name;
    }
    fs::path Beside() const { return fs::path(Base()) += ".lock"; }

    // Runs `f` in a child process as the user nobody; its exit status.
    static int AsAnotherUser(const std::function<int()>& f) {
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
            ::_exit(f());
        }
        int estado = 0;
        ::waitpid(hijo, &estado, 0);
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

    test::TempFolder root_{"qz-dblock"};
};

TEST_F(DatabaseLockTest, EveryNameOfOneFileIsOneLockAndOtherFilesAreOthers) {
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
        {"a hard link in another folder", root_.Path() / "enlaces" / "QZ900.db", true},
        {"another database", root_.Path() / "otra" / "QZ900.db", false},
    };
    for (const Modo& m : kModos) {
        SCOPED_TRACE(m.que);
        auto primera = Lock(Base(), m.fileItself);
        ASSERT_TRUE(primera->Held());
        EXPECT_FALSE(primera->Busy());
        const fs::path propio = m.fileItself ? fs::canonical(Base()) : MachineFile();
        EXPECT_EQ(primera->Files(), (std::vector<fs::path>{propio, Beside()}));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.que);
            // Another session of the user: another lock folder.
            auto otra = Lock(c.ruta, m.fileItself, "otra-sesion");
            EXPECT_EQ(otra->Busy(), c.ocupada);
            EXPECT_EQ(otra->Held(), !c.ocupada);
        }
        // Once the first goes, the file is free again.
        primera.reset();
        EXPECT_TRUE(Lock(root_.Path() / "enlaces" / "QZ900.db", m.fileItself)->Held());
    }
}

// A folder that takes no lock file beside the database (here something else has that name):
// the lock of this machine still reaches every name and session.
TEST_F(DatabaseLockTest, WithNoLockFileBesideTheDatabaseEveryNameAndSessionIsStillRefused) {
    fs::create_directory(Beside());
    for (const Modo& m : kModos) {
        SCOPED_TRACE(m.que);
        auto primera = Lock(Base(), m.fileItself);
        ASSERT_TRUE(primera->Held());
        EXPECT_EQ(primera->Files(),
                  (std::vector<fs::path>{m.fileItself ? fs::canonical(Base()) : MachineFile()}));
        for (const char* sesion : {"run", "otra-sesion"}) {
            EXPECT_TRUE(Lock(root_.Path() / "enlaces" / "QZ900.db", m.fileItself, sesion)->Busy()) << sesion;
            EXPECT_TRUE(Lock(root_.Path() / "enlace.db", m.fileItself, sesion)->Busy()) << sesion;
        }
        EXPECT_FALSE(Lock(root_.Path() / "otra" / "QZ900.db", m.fileItself)->Busy());
    }
}

// Where neither the file's own lock nor the machine's folder serves, the user's lock folder
// does: it keeps apart the programs of one session.
TEST_F(DatabaseLockTest, WhereNothingElseServesTheUsersLockFolderDoes) {
    fs::create_directory(Beside());
    std::ofstream(Machine()) << "no es carpeta";
    auto primera = Lock(Base(), false);
    ASSERT_TRUE(primera->Held());
    ASSERT_EQ(primera->Files().size(), 1u);
    EXPECT_EQ(primera->Files()[0].parent_path(), Locks());
    EXPECT_TRUE(Lock(root_.Path() / "enlace.db", false)->Busy());
    EXPECT_FALSE(Lock(root_.Path() / "otra" / "QZ900.db", false)->Busy());
}

TEST_F(DatabaseLockTest, TheSystemReleasesTheLockWhenTheHolderIsKilledAndItsFilesServeAgain) {
    for (const Modo& m : kModos) {
        SCOPED_TRACE(m.que);
        int listo[2];
        ASSERT_EQ(::pipe(listo), 0);
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            DatabaseLock tomada(Base(), Places(m.fileItself));
            const char c = tomada.Held() ? 'y' : 'n';
            (void)!::write(listo[1], &c, 1);
            while (true) ::pause();
        }
        ::close(listo[1]);
        char c = 0;
        EXPECT_EQ(::read(listo[0], &c, 1), 1);
        ::close(listo[0]);
        EXPECT_EQ(c, 'y');
        EXPECT_TRUE(Lock(root_.Path() / "enlaces" / "QZ900.db", m.fileItself, "otra-sesion")->Busy());
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, nullptr, 0);
        // The files the killed program left are taken again as they are.
        EXPECT_TRUE(fs::exists(Beside()));
        EXPECT_EQ(fs::exists(MachineFile()), !m.fileItself);
        auto nueva = Lock(Base(), m.fileItself);
        EXPECT_TRUE(nueva->Held());
        EXPECT_EQ(nueva->Files().size(), 2u);
    }
}

// The machine's folder is shared with every user: what another put there, or in its place, is
// never followed nor written, and never stops a start; the user's own lock folder serves then.
TEST_F(DatabaseLockTest, WhatIsPlantedInTheMachinesFolderIsNotFollowedAndTheProgramRuns) {
    const fs::path victima = root_.Path() / "victima";
    struct Caso {
        const char* que;
        std::function<void()> plantar;
    };
    const Caso casos[] = {
        {"a link to another file under the lock's name",
         [&] {
             fs::create_directory(Machine());
             fs::permissions(Machine(), fs::perms::all | fs::perms::sticky_bit);
             std::ofstream(victima) << "ajeno";
             fs::create_symlink(victima, MachineFile());
         }},
        {"a link to a missing file under the lock's name",
         [&] {
             fs::create_directory(Machine());
             fs::create_symlink(victima, MachineFile());
         }},
        {"a pipe under the lock's name",
         [&] {
             fs::create_directory(Machine());
             ASSERT_EQ(::mkfifo(MachineFile().c_str(), 0666), 0);
         }},
        {"a link in the folder's place",
         [&] {
             fs::create_directory(victima);
             fs::create_directory_symlink(victima, Machine());
         }},
        {"a folder all may empty",
         [&] {
             fs::create_directory(Machine());
             fs::permissions(Machine(), fs::perms::all);
         }},
    };
    fs::create_directory(Beside());  // only this machine's lock counts
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        fs::remove_all(Machine());
        fs::remove_all(victima);
        fs::remove_all(Locks());
        c.plantar();
        const bool habia = fs::exists(fs::symlink_status(victima)) && fs::exists(victima);
        auto primera = Lock(Base(), false);
        ASSERT_TRUE(primera->Held());
        ASSERT_EQ(primera->Files().size(), 1u);
        EXPECT_EQ(primera->Files()[0].parent_path(), Locks());
        EXPECT_TRUE(Lock(Base(), false)->Busy());
        // Nothing was made or written through what was planted.
        if (fs::is_regular_file(victima)) {
            std::ifstream f(victima);
            std::string texto;
            std::getline(f, texto);
            EXPECT_EQ(texto, "ajeno");
        }
        EXPECT_TRUE(!fs::is_directory(victima) || fs::is_empty(victima));
        EXPECT_TRUE(habia || !fs::exists(victima));
    }
}

// The lock files are shared by every user of the file, whatever the umask of the first, and
// one user's lock refuses another's program. A folder of the database that the user may not
// write makes no file there and refuses nothing by itself.
TEST_F(DatabaseLockTest, AnotherUserIsRefusedAndAReadOnlyDatabaseFolderStillLocks) {
    fs::permissions(root_.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const fs::path sesiones = root_.Path() / "sesiones";
    fs::create_directory(sesiones);
    fs::permissions(sesiones, fs::perms::all | fs::perms::sticky_bit);
    const auto otraPlaces = [&](bool fileItself) {
        return DatabaseLockPlaces{Machine(), sesiones / "nobody", fileItself};
    };
    fs::permissions(root_.Path() / "datos",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(Base(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_directory(Machine());
    fs::permissions(Machine(), fs::perms::all | fs::perms::sticky_bit);

    for (const Modo& m : kModos) {
        SCOPED_TRACE(m.que);
        const mode_t antes = ::umask(077);
        auto primera = Lock(Base(), m.fileItself);
        ::umask(antes);
        ASSERT_TRUE(primera->Held());
        for (const fs::path& f : primera->Files()) {
            if (f == fs::canonical(Base())) continue;
            EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read)
                << f;
        }
        // 1: refused, as it should be.
        EXPECT_EQ(AsAnotherUser([&] {
                      DatabaseLock otra(root_.Path() / "enlaces" / "QZ900.db", otraPlaces(m.fileItself));
                      return otra.Busy() ? 1 : otra.Held() ? 2 : 3;
                  }),
                  1);
        primera.reset();
    }

    // The other user, who may not write the database's folder, locks the file alone.
    std::filesystem::remove(Beside());
    std::filesystem::remove(MachineFile());
    for (const Modo& m : kModos) {
        SCOPED_TRACE(m.que);
        EXPECT_EQ(AsAnotherUser([&] {
                      DatabaseLock otra(Base(), otraPlaces(m.fileItself));
                      if (!otra.Held() || otra.Files().size() != 1) return 2;
                      // Held: this user's program is refused meanwhile.
                      DatabaseLock mia(root_.Path() / "enlace.db", otraPlaces(m.fileItself));
                      return mia.Busy() ? 1 : 3;
                  }),
                  1);
        EXPECT_FALSE(fs::exists(Beside()));
        EXPECT_TRUE(Lock(Base(), m.fileItself)->Held());
        std::filesystem::remove(Beside());
    }
}

// flock on the database file meets none of SQLite's locks: while a program holds it, another
// process reads and writes the file, and so does the holder.
TEST_F(DatabaseLockTest, SQLiteWorksBesideTheFilesOwnLock) {
    fs::remove(Base());
    fs::remove(root_.Path() / "enlaces" / "QZ900.db");
    Database::CreateEmptyDatabase(Base().string());
    Database::Open(Base().string()).Execute("CREATE TABLE T (v INTEGER)");
    int listo[2], sigue[2];
    ASSERT_EQ(::pipe(listo), 0);
    ASSERT_EQ(::pipe(sigue), 0);
    // The holder: the lock first, then its connection, as the programs do.
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        try {
            DatabaseLock tomada(Base(), Places(true));
            Database mia = Database::Open(Base().string());
            mia.Execute("INSERT INTO T VALUES (1)");
            const char c = tomada.Files().front() == fs::canonical(Base()) ? 'y' : 'n';
            (void)!::write(listo[1], &c, 1);
            char d = 0;
            (void)!::read(sigue[0], &d, 1);
            mia.Execute("INSERT INTO T VALUES (3)");
            ::_exit(mia.OpenRecordset("SELECT sum(v) FROM T").Field(0).Text() == "6" ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    ::close(listo[1]);
    ::close(sigue[0]);
    char c = 0;
    ASSERT_EQ(::read(listo[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(Lock(Base())->Busy());
    {
        // Another program, as the satellites do, reads and writes meanwhile.
        Database otra = Database::Open(Base().string());
        otra.Execute("INSERT INTO T VALUES (2)");
        Database lectora = Database::Open(Base().string(), Database::OpenMode::ReadOnly);
        EXPECT_EQ(lectora.OpenRecordset("SELECT sum(v) FROM T").Field(0).Text(), "3");
        (void)!::write(sigue[1], &c, 1);
        int estado = -1;
        ::waitpid(hijo, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
        EXPECT_EQ(lectora.OpenRecordset("SELECT sum(v) FROM T").Field(0).Text(), "6");
    }
    ::close(listo[0]);
    ::close(sigue[1]);
    EXPECT_TRUE(Lock(Base())->Held());
}

TEST_F(DatabaseLockTest, APathThatNamesNoFileTakesNoLockAndMakesNoFile) {
    // A missing file, and a folder (a settings file without DBName).
    for (const fs::path& ruta : {root_.Path() / "datos" / "NOEXISTE.db", root_.Path() / "datos" / ""}) {
        SCOPED_TRACE(ruta.string());
        auto ninguna = Lock(ruta, false);
        EXPECT_FALSE(ninguna->Held());
        EXPECT_FALSE(ninguna->Busy());
    }
    EXPECT_FALSE(fs::exists(root_.Path() / "datos" / "NOEXISTE.db.lock"));
    EXPECT_FALSE(fs::exists(root_.Path() / "datos.lock"));
    EXPECT_FALSE(fs::exists(Locks()));
    EXPECT_FALSE(fs::exists(Machine()));
}

}  // namespace
}  // namespace qz
