// The spool registry SPOOL: one row per report file that a program writes, named by eight
// digits and ".PRN". File numbers count over the whole table, sequences per report code.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/data/Database.h"

namespace qz {

// Report codes registered in SPOOL.
inline constexpr std::string_view kRepDeclaracion = "RPJ043";        // a return without annexes
inline constexpr std::string_view kRepDeclaracionAnexos = "RPJ045";  // a return with annexes
inline constexpr std::string_view kRepErroresCasillasEF = "RPJ046";  // financial-statement import errors
inline constexpr std::string_view kRepErroresSocios = "RPJ047";      // partners import errors
inline constexpr std::string_view kRepResumen = "RPJ044";            // Repluma's summary

// Adds one SPOOL row for a new report file and returns its name ("00000042.PRN"): Secuencia
// is one more than the largest of that report code ("000001" for the first), Archivo one
// more than the largest file number of any code. The two maxima are read and the row added
// in one immediate transaction, so two programs registering at once never get the same
// name. Values that do not begin with the full width of digits are left out of the maxima.
// Creates no file; DbError when the table cannot be read or the row stored (3163 once the
// sequence outgrows its width).
//
// With `publicar`, the report file is complete before its row exists: it is called with the new
// name inside the transaction to give a finished file that name. When a file already holds the
// name it answers false, and the next file number is tried (at most kIntentosSpool names); what
// it throws leaves no row. With `carpeta`, the folder the file is named in,
// the first name tried (and the next after a refusal) is also past the largest number that an
// entry of the folder holds (MayorNumeroEnCarpeta, one read of the folder): however many files
// are left there, the name is found at once and none of them is touched.
//
// Past the last number (kUltimoNumeroSpool), the name is the largest free number below it: none
// that SPOOL holds and, with `carpeta`, none that begins an entry of the folder. When no name is
// left, or every one tried was refused, TextFileError naming the folder.
using PublicarSpool = std::function<bool(const std::string& archivo)>;
inline constexpr int kIntentosSpool = 10000;
inline constexpr long kUltimoNumeroSpool = 99999999;
std::string RegistrarSpool(Database& db, std::string_view usuario, std::string_view codRep,
                           const Value& tipDoc, std::string_view docId, const PublicarSpool& publicar = {},
                           const std::filesystem::path& carpeta = {});

// The largest number that begins the name of an entry of the folder (a file, a folder, a link,
// anything): eight digits not followed by a digit, as in "00000042.PRN" or "00000042.pdf". 0
// when none does or the folder cannot be read.
long MayorNumeroEnCarpeta(const std::filesystem::path& carpeta);

// Removes the row of a report file that could not be written, so that no row names a file
// that does not exist. DbError when the table cannot be written.
void BorrarSpool(Database& db, std::string_view archivo);

}  // namespace qz
