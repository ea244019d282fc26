// The printout after the identification: the complementary-information sheet, the expenses with
// non-domiciled parties, the lists of the detail registers and the landscape vehicles annex; the
// heading blocks of the register lists and of the per-box annex lists; the code lookups of
// the annexes.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Value.h"
#include "printout/Reporte.h"

namespace qz {

// The complementary-information sheet on the sheet after giHoja, then the non-domiciled list,
// the register lists that have rows and the vehicles annex, each from a sheet of its own.
// Leaves giHoja at the last sheet it wrote.
void ImprimeInformacionComplementaria(Reporte& r);

// The vehicles of the printed return (`tabla`, or its sent copy of gsCorrel) as landscape
// sheets from sheet `hoja`, 23 a sheet under the title and the column headings. `hoja` and
// giHoja end at the last sheet written.
void ImprimeAnexoVehiculos(Reporte& r, std::string_view tabla, std::string_view titulo, int& hoja);
void CabeceraAnexoVehiculos(EscritorReporte& e, int hoja, int y, int tamano);
// "A2 : 1051 a 1500 cc" and the like; empty for any other code (compared as given).
std::string NombreCategoriaVehiculo(std::string_view codigo);

// Heading blocks of the register lists: the title bold at (250, yTexto - 270), the column
// frames from yCuadro to yCuadro + 540 and the column titles at yTexto and yTexto + 270.
void CabeceraDesuso(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);
void CabeceraPerdidasExtraord(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);
void CabeceraSocios(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);
void CabeceraMermas(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);
void CabeceraDesmedros(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);
void CabeceraRegalias(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);
// The title of operations administered for the taxpayer for indTipoOper 1, else for third
// parties.
void CabeceraOperFinancieras(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja,
                             std::uint8_t indTipoOper);
void CabeceraAlquileres(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);
void CabeceraReorganizacion(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja);

// Heading blocks of the per-box annex lists. CabeceraAnexoCasilla and CabeceraListaCasilla for
// 123, 125 and 136 leave the positions as they are; CabeceraListaCasilla for 103 and 105 and
// CabeceraOtrasAdicDeduc write a framed title row (size 9) first and leave both positions one
// row (270) lower.
void CabeceraAnexoCasilla(EscritorReporte& e, int& yCuadro, int& yTexto, int tamano, int hoja,
                          std::int16_t casilla);
void CabeceraListaCasilla(EscritorReporte& e, int& yCuadro, int& yTexto, int tamano, int hoja,
                          std::int16_t casilla);
void CabeceraOtrasAdicDeduc(EscritorReporte& e, int& yCuadro, int& yTexto, int tamano, int hoja);

// The short name of a document type admitted to the annexes (catalogue "044", flag "1" at
// position 82), trimmed; codes compared as two digits after trimming ("6" and " 06" alike).
// "OTROS" for exactly "0" and "CONSOLIDADO" for exactly "99"; empty when not found.
std::string NombreTipoDocAnexo(RunState& run, std::string_view tipoDoc);
// The name of an asset kind (catalogue "848"), trimmed; empty when not found.
std::string NombreTipoActivo(RunState& run, std::string_view codigo);

// Catalogue names read once per printout part: each code is looked up at its first row only.
class NombresCatalogo {
  public:
    explicit NombresCatalogo(RunState& run) : run_(run) {}
    // LeeParametro of `largo` characters from the first.
    const std::string& Parametro(std::string_view numero, const std::string& codigo, std::int16_t largo);
    const std::string& TipoDoc(const std::string& codigo);     // NombreTipoDocAnexo
    const std::string& TipoActivo(const std::string& codigo);  // NombreTipoActivo

    // A catalogue's codes read as two digits, with their trimmed names, in the order read.
    using Catalogo = std::vector<std::pair<std::string, std::string>>;

  private:
    struct Clave {
        std::string numero;
        std::int16_t largo;
        std::string codigo;
        auto operator<=>(const Clave&) const = default;
    };
    template <class F>
    const std::string& Busca(Clave clave, F lee);

    RunState& run_;
    std::map<Clave, std::string> nombres_;
    std::optional<Catalogo> tiposDoc_, tiposActivo_;  // read at the first code looked up
};

// A date cell of a printed list, "dd/mm/yyyy"; empty for a missing or blank value.
std::string TextoFechaReporte(const Value& v);

}  // namespace qz
