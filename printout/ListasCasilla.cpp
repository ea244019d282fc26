// The per-box annex lists and the detail lists behind single boxes.
#include "printout/ListasCasilla.h"

#include <span>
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

constexpr int kTamano = 8;
constexpr int kFila = 270;
constexpr std::string_view kSinCero = "###,###,###,###";

// Where a column's text comes from, and how it is aligned.
enum class Origen { Campo, TipoDoc, Nombre, Norma, Pais };
// monto counts only under Origen::Campo. campo is not read under Origen::Nombre, which builds its
// text from several fields.
struct Columna {
    int x;
    Origen origen;
    std::string_view campo;
    int ancho;
    bool monto = false;  // grouped, blank for zero, right-aligned
};

struct Lista {
    std::string_view tabla;
    std::string_view orden;  // the table's primary key after the return's
    std::span<const Columna> columnas;
    // Takes the frame and text heights by reference, so a heading may move them and Imprime goes
    // on from where it leaves them.
    void (*cabecera)(EscritorReporte&, int&, int&, int, int, std::int16_t);
};

constexpr Columna kDocumentos[] = {
    {250, Origen::TipoDoc, "Tipo_doc", 12},
    {2500, Origen::Campo, "nro_doc", 15},
    {4800, Origen::Nombre, {}, 30},
    {9400, Origen::Campo, "saldo", 15, true},
};
constexpr Columna kCreditos[] = {
    {250, Origen::Norma, "tip_norma", 20},          {2500, Origen::Campo, "num_norma", 15},
    {4800, Origen::Campo, "anho_norma", 15},        {6200, Origen::Campo, "art_norma", 15},
    {9400, Origen::Campo, "mto_credito", 15, true},
};
constexpr Columna kImpuestos[] = {
    {250, Origen::Pais, "cod_pais", 30},
    {9400, Origen::Campo, "mto_impuesto", 15, true},
};

// The query fixes a single box, so casilla does not affect the order inside a list: these rows
// follow semana and then the document, and credits and taxes follow the keys after casilla.
constexpr Lista kListaDocumentos{kTablaF935Casef, "semana, Casilla, tipo_doc, nro_doc", kDocumentos,
                                 CabeceraAnexoCasilla};
constexpr Lista kListaCreditos{kTablaF951Creditos, "casilla, tip_norma, num_norma, anho_norma, art_norma",
                               kCreditos, CabeceraListaCasilla};
constexpr Lista kListaImpuestos{kTablaF935Rtafteext, "casilla, cod_pais", kImpuestos, CabeceraListaCasilla};

// A person's name (tipo_des "1") cut at 30, else the business name whole.
std::string NombreDe(Recordset& rs) {
    // Trimmed so that a padded "1" still counts as a person.
    if (Trim(rs.Fields("tipo_des").Text()) == "1")
        return Left(rs.Fields("des_apellido_p").Text() + " " + rs.Fields("des_apellido_m").Text() + " " +
                        rs.Fields("des_nombres").Text(),
                    30);
    return rs.Fields("des_razon").Text();
}

std::string TextoColumna(const Util& util, NombresCatalogo& nombres, Recordset& rs, const Columna& c) {
    switch (c.origen) {
        case Origen::TipoDoc:
            return util.AlineaIzquierda(nombres.TipoDoc(rs.Fields(c.campo).Text()), c.ancho);
        case Origen::Nombre:
            return util.AlineaIzquierda(NombreDe(rs), c.ancho);
        case Origen::Norma:
            return util.AlineaIzquierda(nombres.Parametro("833", rs.Fields(c.campo).Text(), 20), c.ancho);
        case Origen::Pais:
            return util.AlineaIzquierda(nombres.Parametro("976", rs.Fields(c.campo).Text(), 30), c.ancho);
        case Origen::Campo:
            break;
    }
    const std::string texto = rs.Fields(c.campo).Text();
    // Built once, at the first cell that gets here, and reused, so the picture is not parsed again
    // for each amount.
    static const NumberPicture kMontoSinCero(kSinCero);
    return c.monto ? util.AlineaDerecha(kMontoSinCero.FormatText(texto), c.ancho)
                   : util.AlineaIzquierda(texto, c.ancho);
}

void Imprime(Reporte& r, const Lista& l, std::int16_t casilla) {
    RunState& run = r.run;
    EscritorReporte& e = r.escritor;
    int hoja = 0, y = 0, t = 0;
    // Both heights are reset before the heading is called, because the previous sheet left them at
    // its foot. The step after the heading and the one in the loop put the first row two pitches
    // below the height the heading leaves.
    auto abre = [&] {
        hoja = r.NuevaHoja();
        y = 350;
        t = 300;
        l.cabecera(e, t, y, kTamano, hoja, casilla);
        y += kFila;
        t += kFila;
    };
    // Called before the query, so the list prints its heading even when no row is found.
    abre();
    // The stored box is compared as a number, so "0546" and "546" match alike. For box 103 the
    // search is for 546, while the heading was given 103.
    const FilasDe f = FilasDeReporte(run, l.tabla, "VAL(CASILLA) = ?", {Value(CasillaDeCreditos(casilla))});
    Recordset rs = BaseAbierta(run).OpenRecordset("SELECT *" + f.desde + " ORDER BY " + std::string(l.orden),
                                                  f.valores, RecordsetType::Snapshot);
    const Util& util = UtilDe(run);
    NombresCatalogo nombres(run);
    int filas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Row kFilasLista + 1 opens the next sheet and counts as its first; a list that just fills
        // a sheet opens no other.
        if (++filas > kFilasLista) {
            abre();
            filas = 1;
        }
        y += kFila;
        t += kFila;
        for (const Columna& c : l.columnas)
            e.ImprimePos(c.x, y, TextoColumna(util, nombres, rs, c), false, kTamano, hoja);
    }
    rs.Close();
    run.giHoja = static_cast<std::int16_t>(hoja);
}

}  // namespace

// A box without a storage number of its own maps to itself, which lets Imprime apply this to all
// three lists: 105 gives 554, 123 stays 123.
std::int16_t CasillaDeCreditos(std::int16_t casilla) {
    if (casilla == 103) return 546;
    if (casilla == 105) return 554;
    return casilla;
}

void ImprimeAnexoCasilla(Reporte& r, std::int16_t casilla) {
    Imprime(r, kListaDocumentos, casilla);
}

void ImprimeListaCasilla(Reporte& r, std::int16_t casilla) {
    // Only 123 is singled out; any other box goes to the credits, so the choice of valid boxes
    // rests with the caller.
    Imprime(r, casilla == 123 ? kListaImpuestos : kListaCreditos, casilla);
}

}  // namespace qz
