// Writing many rows: the data layer's AddNew/Update and Execute beside a raw prepared SQLite
// insert, 100,000 rows of ten text columns in one transaction each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/Database.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

// Built on the first call and kept for the whole process, so the benchmarks share the same rows.
// They call it before their timing loop, which keeps the building out of the time.
const std::vector<std::vector<std::string>>& Rows() {
    static const auto rows = [] {
        std::vector<std::vector<std::string>> r(kRows);
        for (int i = 0; i < kRows; ++i) {
            for (int c = 0; c < kColumns; ++c) {
                std::string v = "v";
                v += std::to_string(c);
                v += '-';
                // 100003 is prime and larger than kRows, so the numbers of a column never repeat,
                // which the primary key c0 needs. They also come out of order: row 12 gives 95028
                // and row 13 gives 2944. The largest product, 99999 * 7919, still fits a 32-bit
                // int.
                v += std::to_string(i * 7919 % 100003);
                r[i].push_back(std::move(v));
            }
        }
        return r;
    }();
    return rows;
}

const std::vector<std::string>& Names() {
    static const auto names = [] {
        std::vector<std::string> n;
        for (int c = 0; c < kColumns; ++c) {
            std::string name = "c";
            name += std::to_string(c);
            n.push_back(std::move(name));
        }
        return n;
    }();
    return names;
}

std::string BenchPath() {
    return (std::filesystem::temp_directory_path() / "qz_bench_data.db").string();
}

void RemoveDatabase() {
    // SQLite in WAL mode keeps these two files beside the database, and a leftover one must not
    // meet a new database of the same name. Removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(BenchPath() + suffix);
}

// A new database holding the empty table; returns its path.
std::string FreshDatabase() {
    const std::string path = BenchPath();
    RemoveDatabase();
    qz::Database::CreateEmptyDatabase(path);
    auto db = qz::Database::Open(path);
    std::vector<qz::FieldInfo> fields;
    for (const auto& n : Names()) fields.push_back(qz::TextField(n, 20, false, true));
    db.CreateTable("BENCH", fields, {"PK_BENCH", {"c0"}});
    return path;
}

// Times `insertar(db, rows)` in one transaction of the data layer, each iteration on a fresh
// database; making and opening the database are not timed.
template <class Insertar>
void InsertarConLaCapaDeDatos(benchmark::State& state, Insertar insertar) {
    const auto& rows = Rows();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh table is needed on each pass, since the same keys inserted twice would break the
        // primary key.
        const std::string path = FreshDatabase();
        auto db = qz::Database::Open(path);
        state.ResumeTiming();
        // Declared after db, so it is destroyed before the connection it works on.
        qz::Transaction tx(db);
        insertar(db, rows);
        tx.Commit();
    }
    // Lets the library report rows per second, which compares the three ways directly.
    state.SetItemsProcessed(state.iterations() * kRows);
    RemoveDatabase();
}

void BM_RecordsetAddNew(benchmark::State& state) {
    InsertarConLaCapaDeDatos(state, [](qz::Database& db, const auto& rows) {
        // The table is still empty, so opening the recordset reads no rows.
        qz::Recordset rs = db.OpenRecordset("SELECT * FROM BENCH", qz::RecordsetType::Dynaset);
        for (const auto& row : rows) {
            rs.AddNew();
            // The field is looked up by name for each value, and that lookup is part of what is
            // measured.
            for (int c = 0; c < kColumns; ++c) rs[Names()[c]] = row[c];
            rs.Update();
        }
        rs.Close();
    });
}

void BM_DatabaseExecute(benchmark::State& state) {
    InsertarConLaCapaDeDatos(state, [](qz::Database& db, const auto& rows) {
        for (const auto& row : rows) {
            // The statement text and a new parameter list are handed over for each row, where the
            // raw version prepares once.
            db.Execute("INSERT INTO BENCH VALUES (?,?,?,?,?,?,?,?,?,?)", qz::Params(row.begin(), row.end()));
        }
    });
}

// The same rows through SQLite alone, with the same journal settings.
void BM_RawSqliteInsert(benchmark::State& state) {
    const auto& rows = Rows();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = FreshDatabase();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The synchronous setting belongs to the connection and is not stored in the file, so it
        // has to be set on this one.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BENCH VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &stmt, nullptr);
        for (const auto& row : rows) {
            for (int c = 0; c < kColumns; ++c) {
                // Parameters count from 1, hence c + 1. SQLITE_STATIC makes SQLite use the text
                // without copying it, which holds because the rows live until the process ends.
                sqlite3_bind_text(stmt, c + 1, row[c].data(), static_cast<int>(row[c].size()), SQLITE_STATIC);
            }
            if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(stmt);
        }
        // sqlite3_close refuses to close a connection that still has an open statement.
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    RemoveDatabase();
}

BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RecordsetAddNew)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DatabaseExecute)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
