// The original dialect's functions and its case-insensitive text comparison, registered on
// every connection.
#include <cstring>

#include "platform/data/Internal.h"
#include "platform/text/Utf8.h"

namespace qz::detail {

namespace {

// ---- letter case of the collation ---------------------------------------------------------

// Decodes one code point at s[i]; a byte that starts no valid sequence stands for itself,
// moved above the Unicode range so it never equals a real letter.
char32_t Decode(const unsigned char* s, int n, int& i) {
    const unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > n) {
        ++i;
        return 0x110000u + c;
    }
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
            ++i;
            return 0x110000u + c;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    i += len;
    return cp;
}

// NOCASE: SQLite's own folds ASCII only; this one also folds the accented letters, so that
// "ÑANDÚ" equals "ñandú". Pure ASCII texts order exactly as with SQLite's NOCASE. An index over
// a NOCASE column written by another program (the sqlite3 shell building the base database)
// orders accented values its own way; the keys of the schema hold codes, so none differ, and a
// REINDEX through this layer puts any such index in this order. LIKE stays SQLite's (ASCII).
int NoCaseCollate(void*, int n1, const void* v1, int n2, const void* v2) {
    auto a = static_cast<const unsigned char*>(v1);
    auto b = static_cast<const unsigned char*>(v2);
    const int n = n1 < n2 ? n1 : n2;
    int i = 0;
    // Equal bytes are equal letters, whatever the encoding; ASCII letters fold here too.
    for (; i < n; ++i) {
        unsigned x = a[i], y = b[i];
        if (x == y) continue;
        if ((x | y) >= 0x80) break;
        if (x - 'A' < 26u) x += 32;
        if (y - 'A' < 26u) y += 32;
        if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    }
    if (i == n) return n1 - n2;
    // A difference inside a multi-byte letter: compare whole code points from its start
    // (the bytes before are equal, so both strings are at the same character boundary).
    while (i > 0 && (a[i] & 0xC0) == 0x80) --i;
    int j = i;
    while (i < n1 && j < n2) {
        const char32_t x = utf8::Lower(Decode(a, n1, i));
        const char32_t y = utf8::Lower(Decode(b, n2, j));
        if (x != y) return x < y ? -1 : 1;
    }
    return (n1 - i) - (n2 - j);
}

// ---- arguments ----------------------------------------------------------------------------

std::string_view ArgText(sqlite3_value* v) {
    auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

// The original's rendering of a value as text (`x & ""`).
std::string Render(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return DoubleToText(sqlite3_value_double(v));
        default:
            return std::string(ArgText(v));
    }
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// ---- the functions ------------------------------------------------------------------------

void FnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            sqlite3_result_double(ctx, 0);
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
            break;
        default:
            sqlite3_result_double(ctx, Val(ArgText(argv[0])));
    }
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1]) || (argc > 2 && IsNull(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::int64_t start = sqlite3_value_int64(argv[1]);
    const std::int64_t count = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
    if (start < 1 || (argc > 2 && count < 0)) {
        sqlite3_result_error(ctx, "mid: invalid procedure call", -1);
        return;
    }
    const std::string s = Render(argv[0]);
    // Byte offsets of character positions (start - 1) and (start - 1 + count).
    std::size_t from = s.size(), to = s.size();
    std::int64_t ch = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (ch == start - 1) from = i;
        if (count >= 0 && ch == start - 1 + count) {
            to = i;
            break;
        }
        ++ch;
    }
    if (from > to) from = to;
    ResultText(ctx, s.substr(from, to - from));
}

void FnUcase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, utf8::UpperText(Render(argv[0])));
}

void FnLcase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, utf8::LowerText(Render(argv[0])));
}

void FnIif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    bool cond = false;
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            cond = sqlite3_value_double(argv[0]) != 0;
            break;
        default:
            try {
                cond = Value(std::string(ArgText(argv[0]))).ToBool();
            } catch (const TypeMismatchError&) {
                sqlite3_result_error(ctx, "iif: type mismatch", -1);
                return;
            }
    }
    sqlite3_result_value(ctx, argv[cond ? 1 : 2]);
}

void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (!IsNull(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);  // in a statement Nz gives the empty text
}

void FnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    const std::string picture = argc > 1 ? Render(argv[1]) : std::string();
    try {
        if (picture.empty()) return ResultText(ctx, Render(argv[0]));
        switch (sqlite3_value_type(argv[0])) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                return ResultText(ctx, FormatNumber(sqlite3_value_double(argv[0]), picture));
            default: {
                const std::string_view text = ArgText(argv[0]);
                if (auto d = DateFromIso(text)) return ResultText(ctx, FormatDate(*d, picture));
                return ResultText(ctx, FormatText(text, picture));
            }
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void FnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out;
    for (int i = 0; i < argc; ++i) out += Render(argv[i]);
    ResultText(ctx, out);
}

void FnCstr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, Render(argv[0]));
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(utf8::Length(Render(argv[0]))));
}

}  // namespace

void RegisterFunctions(sqlite3* db) {
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Fn kFunctions[] = {
        {"val", 1, FnVal},       {"mid", 2, FnMid},       {"mid", 3, FnMid},        {"ucase", 1, FnUcase},
        {"lcase", 1, FnLcase},   {"iif", 3, FnIif},       {"nz", 1, FnNz},          {"nz", 2, FnNz},
        {"format", 1, FnFormat}, {"format", 2, FnFormat}, {"concat", -1, FnConcat}, {"cstr", 1, FnCstr},
        {"len", 1, FnLen},
    };
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const auto& f : kFunctions) {
        Check(db, sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr,
                                             nullptr));
    }
    Check(db, sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, NoCaseCollate, nullptr));
}

}  // namespace qz::detail
