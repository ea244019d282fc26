/*
 * Builds the table through which the printout's body reaches the code that draws each section. The
 * entries share one signature taking the report and a box number, so printers that need no box go
 * through a small adapter, while those for one box receive its number. The table is filled on
 * first use and then shared by later printouts.
 */
#include <string>

#include "printout/Anexos.h"
#include "printout/AnexosMineriaHidrocarburos.h"
#include "printout/Asistentes.h"
#include "printout/Hojas.h"
#include "printout/ListasCasilla.h"
#include "printout/Reporte.h"

namespace qz {

namespace {

// The printer is a template argument, so each instantiation is a plain function with the table's
// signature; the box number is dropped.
template <void (*Imprime)(Reporte&)>
void Hoja(Reporte& r, std::int16_t) {
    Imprime(r);
}

}  // namespace

const TablaSecciones& SeccionesDeclaracion() {
    // A Reporte keeps only a reference to its table, so this one must outlive the call; being
    // static, it is also filled just once.
    static const TablaSecciones secciones = [] {
        TablaSecciones t{};
        t[static_cast<std::size_t>(Seccion::Hoja1)] = Hoja<ImprimeHoja1>;
        t[static_cast<std::size_t>(Seccion::Hoja2)] = Hoja<ImprimeHoja2>;
        t[static_cast<std::size_t>(Seccion::Hoja3)] = Hoja<ImprimeHoja3>;
        t[static_cast<std::size_t>(Seccion::Identificacion)] = Hoja<ImprimeIdentificacion>;
        t[static_cast<std::size_t>(Seccion::InformacionComplementaria)] =
            Hoja<ImprimeInformacionComplementaria>;
        t[static_cast<std::size_t>(Seccion::AsistentesCasillas)] = Hoja<ImprimeAsistentesCasillas>;
        // The assistant's printer takes the box as text: 103 arrives as "103".
        t[static_cast<std::size_t>(Seccion::Asistente)] = [](Reporte& r, std::int16_t casilla) {
            ImprimeAsistente(r, std::to_string(casilla));
        };
        t[static_cast<std::size_t>(Seccion::AnexoCasilla)] = ImprimeAnexoCasilla;
        t[static_cast<std::size_t>(Seccion::ListaCasilla)] = ImprimeListaCasilla;
        t[static_cast<std::size_t>(Seccion::AnexoHidrocarburos)] = Hoja<ImprimeAnexoHidrocarburos>;
        t[static_cast<std::size_t>(Seccion::AnexoMineria)] = Hoja<ImprimeAnexoMineria>;
        t[static_cast<std::size_t>(Seccion::AdicionesMH)] = Hoja<ImprimeAdicionesMH>;
        t[static_cast<std::size_t>(Seccion::DeduccionesMH)] = Hoja<ImprimeDeduccionesMH>;
        t[static_cast<std::size_t>(Seccion::DistribucionLegal)] = Hoja<ImprimeDistribucionLegal>;
        t[static_cast<std::size_t>(Seccion::OtrasAdicDeduc)] = Hoja<ImprimeOtrasAdicDeduc>;
        return t;
    }();
    return secciones;
}

}  // namespace qz
