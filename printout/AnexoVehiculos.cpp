// The vehicles annex: landscape sheets of 23 vehicles under the title and the column headings.
#include <string>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "printout/Anexos.h"
#include "printout/Contadores.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Prints the vehicles of one return, a line each, on landscape sheets. ImprimeAnexoVehiculos opens
// a sheet with its title, reads the rows as a sorted snapshot and gives each a height from a
// running y until the sheet is full. Two Marco constants hold the heights, since a further sheet
// starts lower than the first. The sheet number is counted here, apart from the writer's
// NuevaHoja, and goes back through hoja and giHoja, so each sheet opened after the first needs one
// step of that count.
constexpr int kTamano = 7;
constexpr int kTamanoTitulo = kTamano + 6;
constexpr int kFila = 270;

// Where the title, the headings and the first row stand on the first and on a further sheet.
struct Marco {
    int yTitulo;       // top of the title frame
    int yCabecera;     // top of the headings frame (bottom of the title's)
    int yFinCabecera;  // bottom of the headings frame
    int yTexto;        // the title's text
    int yAntesFila;    // the y before the first row
};
// The loop adds a row before printing, so the first vehicle stands at 1280 + 270 = 1550 here and
// at 2560 + 270 = 2830 on a further sheet.
constexpr Marco kPrimera{840, 1210, 1480, 940, 1280};
constexpr Marco kSiguiente{2160, 2560, 2830, 2260, 2560};

struct Encabezado {
    int x;
    std::string_view texto;
};
// ImprimeFilaVehiculo repeats these x values as plain numbers, so a column has to be moved in both
// places.
constexpr Encabezado kEncabezados[] = {
    {300, "Categoría"},           {4400, "Placa"}, {7300, "Marca"}, {10100, "Año Adquisición"},
    {13200, "% de Depreciación"},
};

struct Categoria {
    std::string_view codigo, rango;
};
constexpr Categoria kCategorias[] = {
    {"A2", "1051 a 1500 cc"},
    {"A3", "1501 a 2000 cc"},
    {"A4", "más de 2000 cc"},
};

void AbreHoja(EscritorReporte& e) {
    e.NuevaHoja();
    e.AgregaEtiqueta(kEtiquetaHorizontal);
}

void Titulo(EscritorReporte& e, const Marco& m, std::string_view titulo, int hoja) {
    e.ImprimeCuadro(290, m.yTitulo, 15200, m.yCabecera, hoja);
    e.ImprimePos(4800, m.yTexto, titulo, true, kTamanoTitulo, hoja);
}

void Cabecera(EscritorReporte& e, const Marco& m, int hoja) {
    e.ImprimeCuadro(290, m.yCabecera, 15200, m.yFinCabecera, hoja);
    CabeceraAnexoVehiculos(e, hoja, m.yCabecera, kTamano);
}

void ImprimeFilaVehiculo(EscritorReporte& e, const Util& util, int hoja, int y, Recordset& rs) {
    const std::string porcentaje = FormatText(rs.Fields("por_deprec").Text(), "###,##0.00");
    e.ImprimePos(300, y,
                 util.RellenaCaracter(NombreCategoriaVehiculo(rs.Fields("cod_categ").Text()), 17, " "), false,
                 kTamano, hoja);
    e.ImprimePos(4400, y, util.RellenaCaracter(rs.Fields("des_placa").Text(), 20, " "), false, kTamano, hoja);
    e.ImprimePos(7300, y, util.RellenaCaracter(rs.Fields("des_marca").Text(), 40, " "), false, kTamano, hoja);
    e.ImprimePos(10100, y, util.RellenaCaracter(rs.Fields("anho_adquisic").Text(), 4, " "), false, kTamano,
                 hoja);
    e.ImprimePos(13200, y, util.AlineaDerecha(porcentaje, 15), false, kTamano, hoja);
}

}  // namespace

std::string NombreCategoriaVehiculo(std::string_view codigo) {
    for (const Categoria& c : kCategorias)
        if (c.codigo == codigo) return std::string(c.codigo) + " : " + std::string(c.rango);
    return {};
}

void CabeceraAnexoVehiculos(EscritorReporte& e, int hoja, int y, int tamano) {
    for (const Encabezado& c : kEncabezados) e.ImprimePos(c.x, y, c.texto, true, tamano, hoja);
}

void ImprimeAnexoVehiculos(Reporte& r, std::string_view tabla, std::string_view titulo, int& hoja) {
    RunState& run = r.run;
    EscritorReporte& e = r.escritor;
    const Util& util = UtilDe(run);
    int actual = hoja;
    AbreHoja(e);
    // Printed before the rows are read: a return without vehicles still gets a sheet with the
    // title, but no headings.
    Titulo(e, kPrimera, titulo, actual);

    const FilasDe f = FilasDeReporte(run, tabla);
    Recordset rs = BaseAbierta(run).OpenRecordset(
        "SELECT *" + f.desde + " ORDER BY semana, cod_categ, des_placa", f.valores, RecordsetType::Snapshot);
    if (!rs.Eof()) {
        Cabecera(e, kPrimera, actual);
        int y = kPrimera.yAntesFila;
        int enHoja = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            y += kFila;
            // The count goes up before the test, so the row that no longer fits opens the new
            // sheet and is then printed on it.
            if (++enHoja > kFilasVehiculos) {
                ++actual;
                AbreHoja(e);
                Titulo(e, kSiguiente, titulo, actual);
                Cabecera(e, kSiguiente, actual);
                // This replaces the y computed above and already includes the current row's
                // height. For the same reason enHoja restarts at 1; from 0, the sheet would take
                // one row too many.
                y = kSiguiente.yAntesFila + kFila;
                enHoja = 1;
            }
            ImprimeFilaVehiculo(e, util, actual, y, rs);
        }
    }
    rs.Close();
    hoja = actual;
    run.giHoja = static_cast<std::int16_t>(actual);
}

}  // namespace qz
