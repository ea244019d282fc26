// Errors of the data layer. Each carries the number the original database engine gave for the
// same failure (the procedures show it and test some of them) and a short description.
#pragma once

#include <stdexcept>
#include <string>

namespace qz {

namespace dberr {
// The numbers raised by the data layer.
inline constexpr int kInvalidArgument = 3001;    // anything without a more precise number
inline constexpr int kTableExists = 3010;        // CREATE TABLE of an existing table
inline constexpr int kUpdateWithoutEdit = 3020;  // Update or CancelUpdate without AddNew or Edit
inline constexpr int kNoCurrentRecord = 3021;    // BOF or EOF, or an empty recordset
inline constexpr int kDuplicateKey = 3022;       // primary key or unique index
inline constexpr int kFileNotFound = 3024;       // opening a missing database file
inline constexpr int kDiskFull = 3026;
inline constexpr int kReadOnly = 3027;  // snapshot or non-updatable dynaset; read-only file
inline constexpr int kDiskError = 3043;
inline constexpr int kCorrupt = 3049;
inline constexpr int kFileLocked = 3051;          // held exclusively by another, or access denied
inline constexpr int kRequiredPrimaryKey = 3058;  // Null in a primary-key column
inline constexpr int kUnknownColumn = 3061;       // unknown name or too few parameters
inline constexpr int kTableNotFound = 3078;
inline constexpr int kInvalidBookmark = 3159;
inline constexpr int kFieldTooSmall = 3163;  // text longer than its column's width
inline constexpr int kRecordDeleted = 3167;
inline constexpr int kDatabaseExists = 3204;
inline constexpr int kInvalidOperation = 3219;
inline constexpr int kRecordLocked = 3260;  // busy beyond the timeout once open
inline constexpr int kItemNotFound = 3265;  // field name not in the recordset
inline constexpr int kPrimaryKeyExists = 3283;
inline constexpr int kRequiredField = 3314;  // Null in a NOT NULL column
inline constexpr int kZeroLength = 3315;     // "" in a column that does not allow it
inline constexpr int kUnrecognizedFormat = 3343;
inline constexpr int kNumericOverflow = 3349;     // a number outside its column's range
inline constexpr int kConstraintNotFound = 3371;  // dropping a key that is not there
inline constexpr int kIndexExists = 3375;
inline constexpr int kObjectClosed = 3420;    // a closed database or recordset
inline constexpr int kTypeConversion = 3421;  // a value that the column's type cannot take
}  // namespace dberr

class DbError : public std::runtime_error {
  public:
    DbError(int number, const std::string& description, std::string engineMessage = {})
        : std::runtime_error(description), number_(number), engineMessage_(std::move(engineMessage)) {}

    // The original engine's error number.
    int Number() const noexcept { return number_; }
    // Short description in Spanish, as shown to the user.
    std::string Description() const { return what(); }
    // SQLite's own message, when SQLite raised the failure (empty otherwise).
    const std::string& EngineMessage() const noexcept { return engineMessage_; }

  private:
    int number_;
    std::string engineMessage_;
};

}  // namespace qz
