/*
 * Draws sheet 2 of the printed return from tables of rows, and looks up whether the tax is paid by
 * cheque. ImprimeHoja3 runs top to bottom: Filas writes the tax and credit rows, kSaldo paints the
 * balance block at fixed positions, kDeuda gives the debt rows, then come the payment form and the
 * ITF rows. Filas moves y and t through references, so each block starts where the former one
 * ended, except around kSaldo, whose coordinates are absolute. LeeDatosCheque fills the cheque
 * fields in RunState that the payment form prints, so it has to run before they are read.
 */
#include <string>

#include "common/Bancos.h"
#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/util/Util.h"
#include "printout/Casillas.h"
#include "printout/Hojas.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kHoja = 2;
constexpr int kTamano = 8;
constexpr int kTamanoTitulo = 9;
constexpr int kFila = 270;

// Decides what Filas draws for a row. Titulo and Leyenda are a text in a full-width frame, Casilla
// adds the box number and its amount, SoloCuadro is a frame without text, Salto leaves the row
// blank, and Coeficiente prints its box as text instead of as an amount.
enum class Tipo { Titulo, Leyenda, Casilla, SoloCuadro, Salto, Coeficiente };
// The defaults allow rows such as {Tipo::Salto}; the box number 0 they get is not looked up, since
// only Casilla and Coeficiente read casilla.
struct Fila {
    Tipo tipo;
    std::string_view texto = {};
    std::int16_t casilla = 0;
};

// Sections 2 and 3, from y 350; then row 34, skipped.
constexpr Fila kDeterminacion[] = {
    {Tipo::Titulo, "2.-  DETERMINACION DEL IMPUESTO A LA RENTA"},
    {Tipo::Casilla, "Utilidad antes de adiciones y deducciones", 100},
    {Tipo::Casilla, "Pérdida antes de adiciones y deducciones", 101},
    {Tipo::Casilla, "(+) Adiciones para determinar la renta imponible", 103},
    {Tipo::Casilla, "(-) Deducciones para determinar la renta imponible", 105},
    {Tipo::Casilla, "Renta neta del ejercicio", 106},
    {Tipo::Casilla, "Pérdida del ejercicio", 107},
    {Tipo::Casilla, "Ingresos Exonerados", 120},
    {Tipo::Casilla, "Pérdidas netas compensables de ejercicios anteriores", 108},
    {Tipo::SoloCuadro},
    {Tipo::Casilla, "Renta Neta Imponible", 110},
    {Tipo::Casilla, "Total Impuesto a la Renta", 113},
    {Tipo::Casilla, "Saldo de pérdidas no compensadas", 111},
    {Tipo::Salto},
    {Tipo::Coeficiente, "Cálculo coeficiente ó porcentaje-Pagos a cuenta mensual del Impto. a la Renta", 610},
    {Tipo::Salto},
    {Tipo::Titulo, "3.-  DETERMINACION DE LA DEUDA TRIBUTARIA-CREDITOS CONTRA EL IMPUESTO A LA RENTA"},
    {Tipo::Leyenda, "Créditos sin Devolución"},
    {Tipo::Casilla, "(-) Crédito por impuesto a la Renta de fuente extranjera", 123},
    {Tipo::Casilla, "(-) Crédito por reinversiones", 136},
    {Tipo::Casilla, "(-) Crédito por Inversión y/o Reinversión - Ley del Libro", 134},
    {Tipo::Casilla, "(-) Pago a cuenta del impuesto a la Renta acreditados contra el ITAN", 126},
    {Tipo::Casilla, "(-) Otros créditos sin derecho a devolución", 125},
    {Tipo::Casilla, "SUBTOTAL (Cas. 113 - (123+136+134+126+125))", 504},
    {Tipo::Leyenda, "Créditos con devolución"},
    {Tipo::Casilla, "(-) Saldo a favor no aplicado del ejercicio anterior", 127},
    {Tipo::Casilla, "(-) Pagos a cuenta mensuales del ejercicio", 128},
    {Tipo::Casilla, "Retenciones renta de tercera categoría", 130},
    {Tipo::Casilla, "Ley 28843 (No incluir monto compensado contra pagos a cta. de Rta.)", 124},
    {Tipo::Casilla, "(-) Otros créditos con derecho a devolución", 129},
    {Tipo::Casilla, "SUBTOTAL ( Cas 504 - Cas (127+128+130+124+129)", 506},
    {Tipo::Casilla, "Pagos del ITAN (No incluir monto compensado contra pagos a cta. de Rta.)", 131},
    {Tipo::Leyenda, "Otros"},
    {Tipo::Casilla, "Saldo del ITAN no aplicado como crédito", 279},
    {Tipo::Salto},
};

// Has no fixed place on the sheet: its first text is at y 13040 after a cash payment and at 13580
// after a cheque, whose details take two more rows.
constexpr Fila kITF[] = {
    {Tipo::Titulo, "5.-  ITF - IMPUESTO A LAS TRANSACCIONES FINANCIERAS"},
    {Tipo::Casilla, "Monto total de pagos realizados en el ejercicio gravable", 155},
    {Tipo::Casilla, "Monto de pagos realiz. en el ejerc. gravable - utiliz. efect. o Medios de Pago", 156},
    {Tipo::Casilla, "Pago efectuados con otros medios de pago", 157},
    {Tipo::Casilla, "15% sobre el total de pagos realizados en el ejercicio gravable", 158},
    {Tipo::Casilla, "Base Imponible - Alícuota del Ejercicio - Exceso del 15% Total de Pagos", 159},
    {Tipo::Casilla, "ITF - Impuesto a Pagar - Base Imponible x  0.05 % x 2", 160},
};

// The balance block: texts and frames at fixed positions; `casilla` names a value of a box
// (137 printed as typed, the others as amounts).
struct Comando {
    bool cuadro;
    int x1, y1, x2, y2;
    std::string_view texto;
    // 0 means that texto is printed; another number makes ImprimeHoja3 print the value of that
    // box, and texto is then ignored.
    std::int16_t casilla = 0;
};
constexpr Comando T(int x, int y, std::string_view texto, std::int16_t casilla = 0) {
    return {false, x, y, 0, 0, texto, casilla};
}
constexpr Comando C(int x1, int y1, int x2, int y2) {
    return {true, x1, y1, x2, y2, {}};
}
// Frames that share an edge leave narrow columns between them: 3200 to 4950 and 3200 to 5350
// together make the cell 4950 to 5350, where "137" stands at 5000. The last two frames do the same
// for the debt rows: they make the column 6000 to 6400, which holds the numbers of the renta
// boxes. Their height, 10830 to 12720, is seven rows of 270, one for each entry of kDeuda, so a
// new entry there needs taller frames here.
constexpr Comando kSaldo[] = {
    T(300, 10070, " SALDO POR"),
    C(150, 10020, 1500, 10830),
    T(1600, 10070, " A FAVOR DEL"),
    T(3300, 10070, "1.- Devolución"),
    C(3200, 10020, 4950, 10560),
    T(5000, 10170, "137"),
    C(3200, 10020, 5350, 10560),
    T(5200, 10170, "", 137),
    C(6400, 10020, 8500, 10560),
    T(6050, 10170, "138"),
    C(5350, 10020, 6000, 10560),
    T(6500, 10170, "", 138),
    C(6000, 10020, 11000, 10560),
    C(8500, 10020, 8900, 10560),
    T(300, 10340, "REGULARIZAR"),
    T(1600, 10340, "CONTRIBUYENTE"),
    T(3300, 10340, "2.- Aplic. F. P."),
    T(1600, 10610, " A FAVOR DEL FISCO"),
    C(1500, 10560, 6000, 10830),
    C(1500, 10560, 6400, 10830),
    T(6050, 10610, "139"),
    C(8500, 10560, 8900, 10830),
    T(6500, 10610, "", 139),
    C(8900, 10560, 11000, 10830),
    T(8550, 10610, "161"),
    T(9000, 10610, "", 161),
    C(150, 10830, 6400, 12720),
    C(150, 10830, 6000, 12720),
};

struct Deuda {
    std::string_view etiqueta;
    std::int16_t renta;
    std::int16_t itf;  // 0: none
};
// Each row has up to two boxes, renta on the left and itf on the right. The order matters for the
// last entry, which ImprimeHoja3 sets apart by its place and not by its label.
constexpr Deuda kDeuda[] = {
    {"Actualización del saldo", 142, 0},
    {"Total Deuda Tributaria", 505, 565},
    {"(-)Saldo a favor del exportador", 141, 143},
    {"(-)Pagos realizados antes de presentar este formulario", 144, 163},
    {"(+)Interés moratorio", 145, 164},
    {"SALDO DE LA DEUDA TRIBUTARIA", 146, 165},
    {"IMPORTE A PAGAR", 180, 181},
};

// Draws the rows in table order and leaves y and t on the first free row, which is how the caller
// knows where to go on. The caller must pass y 50 below t, as the steps keep that distance. Box
// numbers index gaCasillas directly, so the boxes must be loaded beforehand.
void Filas(Reporte& r, std::span<const Fila> filas, int& y, int& t) {
    EscritorReporte& e = r.escritor;
    RunState& run = r.run;
    for (const Fila& f : filas) {
        switch (f.tipo) {
            case Tipo::Titulo:
                e.ImprimePos(300, y, f.texto, true, kTamanoTitulo, kHoja);
                e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);
                break;
            case Tipo::Leyenda:
                e.ImprimePos(300, y, f.texto, false, kTamano, kHoja);
                e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);
                break;
            case Tipo::Casilla:
                e.ImprimePos(300, y, f.texto, false, kTamano, kHoja);
                e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);
                e.ImprimePos(8550, y, std::to_string(f.casilla), false, kTamano, kHoja);
                e.ImprimeCuadro(8500, t, 8900, t + kFila, kHoja);
                e.ImprimePos(9000, y, TextoMonto(run, run.gaCasillas[f.casilla]), false, kTamano, kHoja);
                e.ImprimeCuadro(8900, t, 11000, t + kFila, kHoja);
                break;
            case Tipo::SoloCuadro:
                e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);
                break;
            // Draws nothing, but the steps after the switch still apply, so the row's height stays
            // empty.
            case Tipo::Salto:
                break;
            case Tipo::Coeficiente: {
                const std::string& valor = run.gaCasillas[f.casilla];
                e.ImprimePos(8550, y, std::to_string(f.casilla), false, kTamano, kHoja);
                e.ImprimeCuadro(8500, t, 8900, t + kFila, kHoja);
                e.ImprimePos(300, y, f.texto, false, kTamano, kHoja);
                e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);
                // A blank box prints no text, though its frame is still drawn below. The value
                // goes out as stored, aligned to 16, without passing through TextoMonto.
                if (!Trim(valor).empty())
                    e.ImprimePos(9000, y, UtilDe(run).AlineaDerecha(valor, 16), false, kTamano, kHoja);
                e.ImprimeCuadro(8900, t, 11000, t + kFila, kHoja);
                break;
            }
        }
        y += kFila;
        t += kFila;
    }
}

// Box 137 stands next to the choices "1.- Devolución" and "2.- Aplic. F. P.", so it is written as
// a short text of width 5; 138, 139 and 161 go through TextoMonto.
std::string ValorSaldo(RunState& run, std::int16_t casilla) {
    if (casilla == 137) return UtilDe(run).AlineaDerecha(run.gaCasillas[137], 5);
    return TextoMonto(run, run.gaCasillas[casilla]);
}

}  // namespace

void ImprimeHoja3(Reporte& r) {
    EscritorReporte& e = r.escritor;
    RunState& run = r.run;
    const Util& util = UtilDe(run);
    e.NuevaHoja();
    int y = 350, t = 300;
    // The 35 rows take 35 x 270 = 9450, which brings y from 350 to 9800 and t from 300 to 9750.
    // The title of section 4 then fills 9750 to 10020, exactly where kSaldo begins. Adding or
    // removing a row in kDeterminacion therefore means moving the coordinates of kSaldo and the
    // restart at 10880 as well.
    Filas(r, kDeterminacion, y, t);

    // The runs of blanks place the two column headings over the renta and ITF amounts, so they
    // depend on the size of the title font.
    e.ImprimePos(300, y, "4.- DEUDA TRIBUTARIA" + Space(40) + "Imp. Renta 3ra." + Space(15) + "ITF", true,
                 kTamanoTitulo, kHoja);
    e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);

    for (const Comando& c : kSaldo) {
        if (c.cuadro)
            e.ImprimeCuadro(c.x1, c.y1, c.x2, c.y2, kHoja);
        else
            e.ImprimePos(c.x1, c.y1, c.casilla ? ValorSaldo(run, c.casilla) : std::string(c.texto), false,
                         kTamano, kHoja);
    }

    // Set outright because the kSaldo loop doesn't touch y and t; 10830 is the bottom of the
    // balance block.
    y = 10880;
    t = 10830;
    for (const Deuda& d : kDeuda) {
        // Compares addresses, which works only because d is a reference into kDeuda; with a copy
        // it would be false for each row. The last row, "IMPORTE A PAGAR", is moved right to 3300
        // and gets the flag that the titles pass as true.
        const bool ultima = &d == &kDeuda[std::size(kDeuda) - 1];
        e.ImprimePos(ultima ? 3300 : 300, y, d.etiqueta, ultima, kTamano, kHoja);
        e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);
        e.ImprimePos(6050, y, std::to_string(d.renta), false, kTamano, kHoja);
        e.ImprimeCuadro(8500, t, 8900, t + kFila, kHoja);
        e.ImprimePos(6500, y, TextoMonto(run, run.gaCasillas[d.renta]), false, kTamano, kHoja);
        e.ImprimeCuadro(8900, t, 11000, t + kFila, kHoja);
        // A row without an ITF box, such as "Actualización del saldo", keeps its empty frames on
        // the right.
        if (d.itf) {
            e.ImprimePos(8550, y, std::to_string(d.itf), false, kTamano, kHoja);
            e.ImprimePos(9000, y, TextoMonto(run, run.gaCasillas[d.itf]), false, kTamano, kHoja);
        }
        y += kFila;
        t += kFila;
    }

    // The payment form, y 12770.
    e.ImprimePos(300, y, "Forma de Pago", false, kTamano, kHoja);
    // The two narrow cells, 6000 to 6400 and 8500 to 8900, take the mark: the first belongs to
    // "EFECTIVO" and the second to "CHEQUE", each standing left of its word.
    e.ImprimeCuadro(150, t, 6000, t + kFila, kHoja);
    e.ImprimeCuadro(6000, t, 6400, t + kFila, kHoja);
    e.ImprimePos(6500, y, "EFECTIVO", false, kTamano, kHoja);
    e.ImprimeCuadro(6400, t, 8500, t + kFila, kHoja);
    e.ImprimeCuadro(8500, t, 8900, t + kFila, kHoja);
    e.ImprimePos(9000, y, "CHEQUE", false, kTamano, kHoja);
    e.ImprimeCuadro(8900, t, 11000, t + kFila, kHoja);
    if (LeeDatosCheque(run)) {
        // Printed before y moves on, so that the mark lands in the "Forma de Pago" row and not
        // beside the cheque number.
        e.ImprimePos(8550, y, " X ", false, kTamano, kHoja);
        y += kFila;
        t += kFila;
        e.ImprimePos(300, y, "Número de Cheque", false, kTamano, kHoja);
        e.ImprimeCuadro(150, t, 6000, t + kFila, kHoja);
        e.ImprimePos(8550, y, "012", false, kTamano, kHoja);
        e.ImprimeCuadro(8500, t, 8900, t + kFila, kHoja);
        e.ImprimePos(9000, y, util.AlineaDerecha(run.gsNumeroCheque, 16), false, kTamano, kHoja);
        e.ImprimeCuadro(8900, t, 11000, t + kFila, kHoja);
        y += kFila;
        t += kFila;
        e.ImprimePos(300, y, "Banco", false, kTamano, kHoja);
        e.ImprimeCuadro(150, t, 6000, t + kFila, kHoja);
        e.ImprimePos(6050, y, "015", false, kTamano, kHoja);
        e.ImprimeCuadro(6000, t, 6400, t + kFila, kHoja);
        e.ImprimePos(6500, y, util.AlineaDerecha(run.gsBancoCheque, 16), false, kTamano, kHoja);
        e.ImprimeCuadro(6400, t, 8500, t + kFila, kHoja);
        // The bank's name is looked up from the code printed to its left. Its frame starts at 8500
        // instead of 8900, as this half of the row has no box number.
        e.ImprimePos(9000, y, util.AlineaDerecha(NombreBanco(BaseAbierta(run), run.gsBancoCheque), 16), false,
                     kTamano, kHoja);
        e.ImprimeCuadro(8500, t, 11000, t + kFila, kHoja);
    } else {
        e.ImprimePos(6050, y, " X ", false, kTamano, kHoja);
    }
    // Both branches end on the last row they drew, so one step serves both: from 12770 to 13040
    // for cash, from 13310 to 13580 for a cheque.
    y += kFila;
    t += kFila;
    Filas(r, kITF, y, t);
}

bool LeeDatosCheque(RunState& run) {
    run.gbHistoricoReporte = run.gbImprimirEnviadas;
    // The same flag picks the key here and the table below, and the two must agree, since a sent
    // return is also told apart by gsCorrel. ImprimeDonaciones reads gbHistoricoReporte too, so
    // the assignment above reaches beyond this query.
    const ClaveSql clave = ClaveDeclaracion(Trim(run.gsRuc), run.gsPeriodo, run.gsFormulario,
                                            {.enviada = run.gbHistoricoReporte, .correl = run.gsCorrel});
    // clave.donde is joined straight to the table name and so must bring its own leading blank.
    // Its values travel separately in clave.valores, and both have to come from the same ClaveSql.
    const std::string sql = "SELECT bcolibrad, nrocheque FROM " +
                            (run.gbHistoricoReporte ? TablaEnviada(kTablaCab) : std::string(kTablaCab)) +
                            clave.donde;
    Recordset rs = BaseAbierta(run).OpenRecordset(sql, clave.valores);
    if (!rs.Eof()) {
        const Value banco = rs.Fields("bcolibrad");
        if (!banco.IsNull() && !Trim(banco.Text()).empty()) {
            // Trim serves only the test above; the code is kept as stored, with any blanks around
            // it, and goes in that form to the printout and to NombreBanco.
            run.gsBancoCheque = banco.Text();
            run.gsNumeroCheque = rs.Fields("nrocheque").Text();
        }
    }
    rs.Close();
    return !run.gsBancoCheque.empty();
}

}  // namespace qz
