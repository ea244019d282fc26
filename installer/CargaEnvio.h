// The sent-table list: the file env951.txt in the TMP folder of the installation, written
// outside the system, copied line by line into envio_t under form "0951".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

class Inskel;

// One line of the list: 13 fields, each ended by "|". The first (the form) is not read.
struct LineaEnvio {
    std::string tablaO;    // field 2, blanks around it removed: the row's key
    std::string tablaD;    // field 3 whole, blanks kept; one blank when empty
    std::string tablaExt;  // field 4, blanks around it removed
    int indice = 0;        // fields 5 to 7: whole numbers 0 to 255
    int obliga = 0;
    int cTipDocD = 0;
    double cDocIdD = 0;  // fields 8 to 13: numbers
    double cFormulario = 0;
    double cPeriodo = 0;
    double cEstado = 0;
    double cEnvio = 0;
    double cSemana = 0;
};

// The lines read, and what made the list unusable.
struct ListaEnvio {
    std::vector<LineaEnvio> lineas;
    // Empty when the file was read to its end; otherwise the message naming the file and, for
    // a bad line, its number. No line is kept then.
    std::string error;
};

// The list file of the installation whose program folder is `sysPath` (as read from the
// settings, ending in a separator): sysPath followed by "tmp/env951.txt", the folder and file
// names matched without regard to letter case.
std::filesystem::path ArchivoListaEnvio(std::string_view sysPath);

// Reads the file (Windows-1252) to its end. Lines end in CR LF, LF or CR; empty and blank
// lines are skipped. A missing file, a file without any line to load, a line with fewer than
// 13 fields, an empty table name or a number that is missing, not a number or (fields 5 to 7)
// outside 0 to 255 fill `error`.
ListaEnvio LeerListaEnvio(const std::filesystem::path& archivo);

// One line of the list into envio_t: updates the row of form "0951" and that table when
// there is one, adds it otherwise. A lookup that cannot run raises DbError.
void GrabarEnvio(Inskel& inskel, const LineaEnvio& linea);

}  // namespace qz
