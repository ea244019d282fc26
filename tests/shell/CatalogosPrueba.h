// Test helper: catalogue rows as the installer writes them (document types "044", version
// "856", a province and districts), added to a test database.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/shell/EntornoPrueba.h"

namespace qz::test {

// Document types: 1-30 long name, 32-43 short name, 46-47 length, 56-57 order, 59-103 usage
// flags, 128 data kind, 130 length kind.
inline const std::vector<std::pair<std::string, std::string>> kTiposDocumento = {
    {"-",
     "SIN DOCUMENTO                                15 000000 00 "
     "000000000000100000000000000000000000000000000                      0 0 1"},
    {"0",
     "OTROS TIPOS DE DOCUMENTOS      OTROS         15 000000 15 "
     "000000000000000000000000001011101111001000011                      1 0 0"},
    {"1",
     "DOC. NACIONAL DE IDENTIDAD     DNI         2 08 111110 03 "
     "111111111111111111111111110111110111111111011                      1 5 1"},
    {"2",
     "CARNET DE FUERZAS POLICIALES   CARNET FFPP 3 12 111111 05 "
     "111111111111111111111111110111110111001000000                      1 0 0"},
    {"3",
     "CARNET DE FUERZAS ARMADAS      CARNET FFAA 4 12 111111 06 "
     "111111111111111111111111110111110111001000000                      1 0 0"},
    {"4",
     "CARNET DE EXTRANJERIA          CARNET EXT. 5 12 111111 07 "
     "111111111111111111111111111111111111111111011                      1 0 0"},
    {"6",
     "REG. UNICO DE CONTRIBUYENTES   RUC           11 000110 01 "
     "000001000001100111011111010111110111111100111                      0 5 1"},
    {"7",
     "PASAPORTE                      PASAPORTE   6 12 111111 08 "
     "111111111111111111111111111111111111111111011                      1 0 0"},
};

// Writes the rows one by one through `e.base.Param`, as catalogue number, argument and fixed-width
// text. The blanks inside each text hold its columns in place, so keep the padding when you edit a
// row.
inline void AgregarCatalogos(EntornoPrueba& e, bool conRuc = true) {
    for (const auto& [codigo, funcion] : kTiposDocumento) {
        // With `conRuc` false only code "6" is left out and the other types are still written,
        // which gives a test a catalogue without the RUC type.
        if (codigo == "6" && !conRuc) continue;
        e.base.Param("044", codigo, funcion);
    }
    // The argument is the form number "0951". The text holds "1.0" in columns 1-3, the date in
    // 5-14 and "790" in 20-22.
    e.base.Param("856", "0951", "1.0 07/04/2011     790");
    // The province code is the start of its district's code: "1607" here and "160701" in the next
    // row.
    e.base.Param("031", "1607", "DATEM DEL MARAÑON         0100000000 0000000000");
    e.base.Param("001", "160701",
                 "BARRANCA                       0123 03 03 05 ...... 0121   0100000000 0000000000");
    // This district leaves the middle columns blank where "160701" fills them, and its prefix
    // "1702" has no province row here.
    e.base.Param("001", "170204",
                 "HUEPETUHE                                                  0100000000 0000000000");
}

}  // namespace qz::test
