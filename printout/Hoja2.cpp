/*
 * Draws sheet 1 of the printed return, with the equity lines on top and the profit and loss rows
 * under them. ImprimeHoja2 opens the sheet, frames the heading, picks one of two equity tables
 * with EsPlanUno and hands it to ImprimeLineas together with the running positions y and t. Text
 * is placed at y and frames at t, and a row is kFila high. The tables pair a printed label with a
 * box number, so wording and row order are changed there, not in the drawing code.
 */
#include "printout/Casillas.h"
#include "printout/Contadores.h"
#include "printout/Hojas.h"

namespace qz {

namespace {

constexpr int kHoja = 1;
constexpr int kTamano = 8;
// Height of one row; the heading frame from 300 to 840 is two rows, 540, with its texts at 350 and
// 620.
constexpr int kFila = 270;

// The numbers have gaps (350 is followed by 352), so a box can't be worked out from a row's place
// in the table.
constexpr LineaCasilla kPatrimonioPlan1[] = {
    {"Capital", 344},
    {"Accionariado laboral", 345},
    {"Capital adicional", 346},
    {"Excedente de revaluación", 347},
    {"Utilidades Reinvertidas - Ley 27394", 348},
    {"Reservas", 349},
    {"Otras cuentas del patrimonio neto", 350},
    {"Resultados acumulados positivo", 352},
    {"Resultados acumulados negativo", 353},
    {"Utilidad de ejercicio", 354},
    {"Pérdida del ejercicio", 355},
    {"TOTAL PATRIMONIO", 356},
    {"TOTAL PASIVO Y PATRIMONIO", 358},
};

constexpr LineaCasilla kPatrimonioPlan2[] = {
    {"Capital", 414},
    {"Acciones de Inversión", 415},
    {"Capital adicional", 416},
    {"Resultados no realizados", 418},
    {"Excedente de revaluación", 419},
    {"Reservas", 420},
    {"Resultados acumulados positivo", 421},
    {"Resultados acumulados negativo", 422},
    {"Utilidad de ejercicio", 423},
    {"Pérdida del ejercicio", 424},
    {"TOTAL PATRIMONIO", 425},
    {"TOTAL PASIVO Y PATRIMONIO", 426},
};

// Blanks inside the labels are part of the layout: "Utilidad" and the "Pérdida" below it both
// start after 37 characters, which keeps the pair in one column.
constexpr LineaCasilla kResultados[] = {
    {"Ventas Netas o ingresos por servicios", 461},
    {"(-) Descuentos, rebajas y bonificaciones concedidas", 462},
    {"Ventas Netas", 463},
    {"(-) Costo de Ventas", 464},
    {"Resultado Bruto                      Utilidad", 466},
    {"                                     Pérdida", 467},
    {"(-) Gastos de venta", 468},
    {"(-) Gastos de administración", 469},
    {"Resultado de operación               Utilidad", 470},
    {"                                     Pérdida", 471},
    {"(-) Gastos financieros", 472},
    {"(+) Ingresos financieros gravados", 473},
    {"(+) Otros ingresos gravados", 475},
    {"(+) Otros ingresos no gravados", 476},
    {"(+) Enajenación de valores y bienes del activo fijo", 477},
    {"(-) Costo enajenación de valores y bienes activo fijo", 478},
    {"(-) Gastos diversos", 480},
    {"REI Positivo ", 481},
    {"REI Negativo ", 483},
    {"Resultado antes de participaciones   Utilidad", 484},
    {"                                     Pérdida", 485},
    {"(-) Distribución legal de la renta", 486},
    {"Resultado antes del impuesto         Utilidad", 487},
    {"                                     Pérdida", 489},
    {"(-) Impuesto a la Renta", 490},
    {"Resultado del ejercicio              Utilidad", 492},
    {"                                     Pérdida", 493},
};

}  // namespace

void ImprimeHoja2(Reporte& r) {
    EscritorReporte& e = r.escritor;
    e.NuevaHoja();
    e.ImprimePos(2600, 350, "PATRIMONIO", false, kTamano, kHoja);
    e.ImprimeCuadro(150, 300, 6000, 840, kHoja);
    e.ImprimePos(6400, 350, "Valor Histórico", false, kTamano, kHoja);
    e.ImprimeCuadro(6000, 300, 8500, 840, kHoja);
    e.ImprimePos(6500, 620, "Al 31 Dic. de 2010", false, kTamano, kHoja);

    // t starts at the bottom of the heading frame, 840, and y lies 50 below it so that the text
    // falls inside its frame.
    int y = 890, t = 840;
    if (EsPlanUno(r.run))
        ImprimeLineas(r, kTamano, kHoja, kPatrimonioPlan1, y, t);
    else
        ImprimeLineas(r, kTamano, kHoja, kPatrimonioPlan2, y, t);
    y += kFila;
    t += kFila;

    e.ImprimePos(300, y, "II.-Estado de Pérdidas y Ganancias-Valores Históricos", false, kTamano, kHoja);
    e.ImprimeCuadro(150, t, 8500, t + kFila, kHoja);
    y += kFila;
    t += kFila;
    e.ImprimePos(6900, y, "Importe", false, kTamano, kHoja);
    // Both frames are two rows high, for "Importe" and the date under it. The two steps that
    // follow bring t to their bottom edge: from 5000, say, the frames reach 5540 and t goes to
    // 5270, then 5540.
    e.ImprimeCuadro(150, t, 6000, t + 2 * kFila, kHoja);
    e.ImprimeCuadro(6000, t, 8500, t + 2 * kFila, kHoja);
    y += kFila;
    t += kFila;
    e.ImprimePos(6250, y, "Al 31 Dic. de 2010", false, kTamano, kHoja);
    y += kFila;
    t += kFila;

    ImprimeLineas(r, kTamano, kHoja, kResultados, y, t);
    r.run.giHoja = kHoja;
}

}  // namespace qz
