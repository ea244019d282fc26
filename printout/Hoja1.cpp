/*
 * Draws the first sheet of the printed return: the heading, the block of a sent return, then the
 * assets and liabilities of the balance sheet. Fixed blocks are tables of Comando that Escribe
 * draws in order, with TextoDe filling in the texts that come from the run. Box rows are tables of
 * labels and box numbers handed to ImprimeLineas, which prints the amounts. The boxes must already
 * be loaded, because box 870 picks the chart and the telephone comes from box 28.
 */
#include <array>
#include <string>

#include "platform/text/Fixed.h"
#include "platform/util/Util.h"
#include "printout/Casillas.h"
#include "printout/Contadores.h"
#include "printout/Hojas.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kHoja = 0;
constexpr int kTamano = 8;
// Must equal the row step of ImprimeLineas, or the liabilities heading would no longer join the
// rows above and below it.
constexpr int kFila = 270;

// A text or a frame of a block at fixed positions; `dato` names a text taken from the run.
enum class Dato { Fijo, Formulario, Ejercicio, Ruc, Razon, Telefono, Control, Orden };
// One struct serves both kinds of drawing: a frame uses the four coordinates, a text only x1 and
// y1 plus the fields after them. texto is a view, so it must point to storage that outlives the
// table, such as a literal.
struct Comando {
    bool cuadro;
    int x1, y1, x2, y2;
    std::string_view texto;
    bool negrita = false;
    int tamano = kTamano;
    Dato dato = Dato::Fijo;
};
constexpr Comando T(int x, int y, std::string_view texto, bool negrita = false, int tamano = kTamano,
                    Dato dato = Dato::Fijo) {
    return {false, x, y, 0, 0, texto, negrita, tamano, dato};
}
constexpr Comando C(int x1, int y1, int x2, int y2) {
    return {true, x1, y1, x2, y2, {}};
}

// Coordinates are absolute, so moving a cell means changing its text and its frame together. The
// last frame, 1100 to 1370, lies inside the one from 1100 to 1640 and splits it into a title row
// and a telephone row.
constexpr Comando kCabecera[] = {
    T(300, 350, "ZEVORA", true, 16),
    T(300, 750, "DECLARACION"),
    T(550, 1100, "PAGO"),
    T(550, 1330, "", true, 12, Dato::Formulario),
    C(150, 300, 1700, 1640),
    T(3000, 400, "DECLARACION PAGO ANUAL IMPUESTO A LA RENTA", true, 9),
    T(4100, 600, "TERCERA CATEGORIA", true, 11),
    T(4300, 850, "", false, 7, Dato::Ejercicio),
    C(1700, 300, 8500, 1100),
    T(1750, 1170, "RUC"),
    T(3500, 1170, "", true, kTamano, Dato::Ruc),
    C(1700, 1100, 3400, 1370),
    C(3400, 1100, 8500, 1370),
    T(1750, 1450, "RAZON SOCIAL"),
    T(3500, 1450, "", true, kTamano, Dato::Razon),
    C(1700, 1370, 3400, 1640),
    C(3400, 1370, 8500, 1640),
    T(9000, 400, "Copia para el"),
    T(9000, 700, "Contribuyente", false, 9),
    C(8500, 300, 11000, 1100),
    C(8500, 1100, 11000, 1640),
    T(8700, 1170, " N° DE TELEFONO"),
    T(9000, 1450, "", false, kTamano, Dato::Telefono),
    C(8500, 1100, 11000, 1370),
};

// Only for a sent return.
constexpr Comando kEnviada[] = {
    T(8600, 2000, "Nro.Control:"),
    C(8500, 2220, 11000, 2490),
    T(9900, 2000, "", false, kTamano, Dato::Control),
    T(8600, 2270, "Nro. Orden:"),
    T(9900, 2270, "", false, kTamano, Dato::Orden),
    C(8500, 1950, 11000, 2220),
};

// The column heading frames end at 2760, which ImprimeHoja1 uses as the top of the first asset
// row; the two must change together.
constexpr Comando kTitulos[] = {
    T(300, 1730, "1.-  ESTADOS FINANCIEROS", true, 9),
    C(150, 1680, 8500, 1950),
    T(300, 2000, "I.-Balance General "),
    C(150, 1950, 8500, 2220),
    T(2600, 2270, "ACTIVO"),
    C(150, 2220, 6000, 2760),
    T(6400, 2270, "Valor Histórico"),
    C(6000, 2220, 8500, 2760),
    T(6500, 2540, "Al 31 Dic. de 2010"),
};

// Printed in this order, not by box number: 304 comes before 303 and 328 before 325. The 22 rows
// take 22 x 270 = 5940 twips, so t goes from 2760 to 8700.
constexpr LineaCasilla kActivoPlan1[] = {
    {"Caja y Bancos", 300},
    {"Clientes", 301},
    {"Cuentas por cobrar accionistas y personal", 302},
    {"Cuentas por cobrar diversas", 304},
    {"Provision de Cuentas por Cobranza Dudosa", 303},
    {"Mercaderías", 305},
    {"Productos terminados", 306},
    {"Subproductos, desechos y desperdicios", 307},
    {"Productos en proceso", 308},
    {"Materia prima y Auxiliares", 310},
    {"Envases y embalajes", 311},
    {"Suministros diversos", 313},
    {"Existencias por recibir", 314},
    {"Otras cuentas del activo corriente", 315},
    {"Valores", 316},
    {"Inmuebles, Maquinarias y Equipos", 317},
    {"Depreciación de Inmueble Maquinaria y Equipo", 328},
    {"Intangibles", 325},
    {"Amortización de Intangibles", 326},
    {"Cargas Diferidas", 327},
    {"Otras cuentas del activo no corriente", 329},
    {"TOTAL ACTIVO NETO", 330},
};

// Its 32 rows take 8640 twips and leave t at 11400, so the liabilities start 2700 lower than under
// the other chart.
constexpr LineaCasilla kActivoPlan2[] = {
    {"Caja y Bancos", 359},
    {"Inv. valor razonab. y disp. P venta", 360},
    {"Cuentas por cobrar com.- terceros", 361},
    {"Ctas por cobrar com - relacionadas", 362},
    {"Ctas p cob per, acc, soc, dir y ger", 363},
    {"Cuentas por cobrar div. - terceros", 364},
    {"Ctas por cobrar div. - relacionadas", 365},
    {"Serv. y otros contratad. p anticip.", 366},
    {"Estimación de ctas cobranza dudosa", 367},
    {"Mercaderias", 368},
    {"Productos terminados", 369},
    {"Subproductos, desechos y desperdic.", 370},
    {"Productos en proceso", 371},
    {"Materias primas", 372},
    {"Mat. Auxiliar., sumin. y repuestos", 373},
    {"Envases y embalajes", 374},
    {"Existencias por recibir", 375},
    {"Desvalorización de existencias", 376},
    {"Activos no ctes manten. p la venta", 377},
    {"Otros activos corrientes", 378},
    {"Inversiones mobiliarias", 379},
    {"Inversiones inmobiliarias", 380},
    {"Activ. adq. en arrendamiento finan.", 381},
    {"Inmuebles, maquinaria y equipo", 382},
    {"Dep Inm, activ arren fin. e IME acum.", 383},
    {"Intangibles", 384},
    {"Activos biológicos", 385},
    {"Deprec. act. biol. amort y agota acum.", 386},
    {"Desvalorización de activo inmoviliz", 387},
    {"Activo diferido", 388},
    {"Otros activos no corrientes", 389},
    {"TOTAL ACTIVO NETO", 390},
};

// After a two-row heading its 11 rows run from 9240 to 12210.
constexpr LineaCasilla kPasivoPlan1[] = {
    {"Sobregiros bancarios", 331},
    {"Tributos por pagar", 332},
    {"Remuneraciones y participaciones por pagar", 333},
    {"Proveedores", 335},
    {"Dividendos por pagar", 336},
    {"Cuentas por pagar diversas", 337},
    {"Beneficios sociales de los trabajadores", 338},
    {"Provisiones diversas", 339},
    {"Ganancias diferidas", 340},
    {"Otras cuentas del pasivo", 341},
    {"TOTAL PASIVO", 342},
};

// After a one-row heading its 12 rows run from 11670 to 14910, the lowest point of the sheet.
constexpr LineaCasilla kPasivoPlan2[] = {
    {"Sobregiros bancarios", 401},
    {"Trib y apor sis pen y salud p pagar", 402},
    {"Remuneraciones y participaciones por pagar", 403},
    {"Ctas p pagar comercial - terceros", 404},
    {"Ctas p pagar comer - relacionadas", 405},
    {"Ctas p pag acc, directrs y gerentes", 406},
    {"Ctas por pagar diversas - terceros", 407},
    {"Ctas p pagar divers - relacionadas", 408},
    {"Obligaciones financieras", 409},
    {"Provisiones", 410},
    {"Pasivo diferido", 411},
    {"TOTAL PASIVO", 412},
};

std::string TextoDe(Reporte& r, const Comando& c) {
    RunState& run = r.run;
    switch (c.dato) {
        case Dato::Fijo:
            return std::string(c.texto);
        case Dato::Formulario:
            // Keeps the last three characters, so a form stored as "0951" prints as "951".
            return Right(run.gsFormulario, 3);
        case Dato::Ejercicio:
            return "Ejercicio gravable " + run.gsPeriodo;
        case Dato::Ruc:
            return run.gsRuc;
        case Dato::Razon:
            return run.gsRazonSocial;
        case Dato::Telefono:
            return run.gaCasillas[28];
        case Dato::Control:
            return UtilDe(run).AlineaDerecha(run.gsNumControl, 10);
        case Dato::Orden:
            return UtilDe(run).AlineaDerecha(run.gsNordenReporte, 10);
    }
    // The switch names every Dato and has no default, so a compiler can warn when a new value
    // lacks a case.
    return {};
}

template <std::size_t N>
void Escribe(Reporte& r, const Comando (&comandos)[N]) {
    for (const Comando& c : comandos) {
        if (c.cuadro)
            r.escritor.ImprimeCuadro(c.x1, c.y1, c.x2, c.y2, kHoja);
        else
            r.escritor.ImprimePos(c.x1, c.y1, TextoDe(r, c), c.negrita, c.tamano, kHoja);
    }
}

}  // namespace

void ImprimeHoja1(Reporte& r) {
    Escribe(r, kCabecera);
    // CargaCasillas copies this same flag to gbHistoricoReporte, which ties the block to amounts
    // read from the sent copy.
    if (r.run.gbImprimirEnviadas) Escribe(r, kEnviada);
    Escribe(r, kTitulos);
    // t is the top of a row's frame and y the position of the text inside it, 50 lower; both move
    // by the same step and keep that gap.
    int y = 2810, t = 2760;
    if (EsPlanUno(r.run))
        ImprimeLineas(r, kTamano, kHoja, kActivoPlan1, y, t);
    else
        ImprimeLineas(r, kTamano, kHoja, kActivoPlan2, y, t);
    ImprimePasivo(r, y, t);
}

// y and t come by value, so the advance made here stays local. They must be the ones left by the
// asset rows for the heading frame to touch the last of them.
void ImprimePasivo(Reporte& r, int y, int t) {
    EscritorReporte& e = r.escritor;
    const bool planUno = EsPlanUno(r.run);
    e.ImprimePos(2600, y, "PASIVO", false, kTamano, kHoja);
    // This heading takes two rows, 540 twips, for the value title and its date; the other chart
    // puts both on one line and takes 270.
    if (planUno) {
        e.ImprimeCuadro(150, t, 6000, t + 2 * kFila, kHoja);
        e.ImprimePos(6400, y, "Valor Histórico", false, kTamano, kHoja);
        e.ImprimeCuadro(6000, t, 8500, t + 2 * kFila, kHoja);
        e.ImprimePos(6500, y + kFila, "Al 31 Dic. de 2010", false, kTamano, kHoja);
        y += 2 * kFila;
        t += 2 * kFila;
        ImprimeLineas(r, kTamano, kHoja, kPasivoPlan1, y, t);
    } else {
        e.ImprimeCuadro(150, t, 6000, t + kFila, kHoja);
        e.ImprimePos(6100, y, "V.Histórico 31 Dic 2010", false, kTamano, kHoja);
        e.ImprimeCuadro(6000, t, 8500, t + kFila, kHoja);
        y += kFila;
        t += kFila;
        ImprimeLineas(r, kTamano, kHoja, kPasivoPlan2, y, t);
    }
}

}  // namespace qz
