// The save's later steps: the identification answers as box rows, the assistant rows with box
// 284, and the detail tables replaced by the working rows of the return.
//
// Each detail table is filled through one recordset over the return's (just deleted) rows:
// a new row per working row, its fields set by name, cNumero computed over the table's leading
// columns. Working tables with the return key give only the return's rows; TMPACTA and
// TMPF945BALANCE, without it, take the return's key.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Casillas.h"
#include "common/ControlFila.h"
#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "returnform/Frm937.h"

namespace qz {
namespace {

// ---- identification answers -------------------------------------------------------------------

enum class Cuando : std::uint8_t {
    Siempre,
    Renta,          // the income-tax condition
    RentaArrastre,  // and the loss carry-forward frame shown
    RentaCasilla,   // and the distributed box (`indice`) not blank
    ConCheque,      // the payment kind is "C"
};

// Where a row's value comes from. ValorFila turns the origin into text and EntradasDe names the
// controls behind it, so a new origin needs a case in both; without one, the value comes out empty
// and no input is tied to the row.
enum class Origen : std::uint8_t {
    Ruc,
    Primeros15,  // the first 15 characters of `texto` trimmed
    Recortado,   // `texto` trimmed
    Opcion,      // the text of the chosen element of `grupo`, empty when none is chosen
    // Two digits when OptRectifica(1) is chosen, ChkRenta first and ChkITF second: "10" with just
    // the first ticked. Otherwise a single "0".
    Rectifica871,
    Rectifica005,
    Periodo,
    Correo,  // characters 15 × (`indice` - 1) + 1 to 15 × `indice` of the e-mail address
    Combo,   // the code of the chosen item: its last 10 characters, trimmed
    Fecha239,
    Marca,  // check box `indice` of chkItanPagos
    Casilla137,
    TipoPago,
    NumeroCheque,
    Banco,
    Version721,
    // Carries no text of its own: GrabarIdentificacion sends this row to GrabarCasillaParam
    // instead of GrabarCasilla.
    Version790,
    Distribucion,  // cell (`indice`, box) of gaDistribucion, trimmed
};

using Grupo = ControlArray<OptionButton> Frm937Controles::*;
using CajaTexto = TextBox Frm937Controles::*;
using Lista = ComboBox Frm937Controles::*;

// Pairs an element of an option group with the text stored when that element is chosen.
struct Eleccion {
    int indice;
    std::string_view valor;
};

// One identification box: when it is stored and how its text is found. Just the fields that its
// origin uses are set. ValorFila dereferences `grupo`, `texto` and `combo` without a null test, so
// a row must come from the builder that matches its origin.
struct FilaIdent {
    std::string_view casilla;
    Cuando cuando;
    Origen origen;
    Grupo grupo = nullptr;
    // `a` is tested before `b`. The defaults suit a yes/no group whose element 1 means "1" and
    // element 0 means "0"; other groups give their own pairs.
    Eleccion a{1, "1"}, b{0, "0"};
    CajaTexto texto = nullptr;
    Lista combo = nullptr;
    // Its meaning follows the origin: the 15-character piece of the e-mail address, the check box
    // of chkItanPagos, or the first index into gaDistribucion. With RentaCasilla it is also the
    // txtValor box that must not be blank.
    int indice = 0;
};

using F = Frm937Controles;

// For origins that need no member pointer; `indice` matters just to those that read it.
constexpr FilaIdent Fija(std::string_view casilla, Cuando cuando, Origen origen, int indice = 0) {
    FilaIdent f{casilla, cuando, origen};
    f.indice = indice;
    return f;
}
// For a group other than 0/1 the pairs are passed in: box 816 stores "1" for element 1 and "2" for
// element 2, while box 880 merely tests element 0 first.
constexpr FilaIdent Opcion(std::string_view casilla, Cuando cuando, Grupo grupo, Eleccion a = {1, "1"},
                           Eleccion b = {0, "0"}) {
    FilaIdent f{casilla, cuando, Origen::Opcion};
    f.grupo = grupo;
    f.a = a;
    f.b = b;
    return f;
}
// Meant for Primeros15 and Recortado, the two origins that read `texto`.
constexpr FilaIdent Texto(std::string_view casilla, Cuando cuando, Origen origen, CajaTexto texto) {
    FilaIdent f{casilla, cuando, origen};
    f.texto = texto;
    return f;
}
// The condition is fixed to Renta, so a list that must be stored under another condition cannot
// use this builder.
constexpr FilaIdent Codigo(std::string_view casilla, Lista combo) {
    FilaIdent f{casilla, Cuando::Renta, Origen::Combo};
    f.combo = combo;
    return f;
}

// In the order they are written.
const FilaIdent kIdentificacion[] = {
    Fija("002", Cuando::Siempre, Origen::Ruc),
    Texto("801", Cuando::Siempre, Origen::Primeros15, &F::TxtRazon),
    Opcion("805", Cuando::Siempre, &F::OptRectifica),
    Fija("871", Cuando::Siempre, Origen::Rectifica871),
    Fija("005", Cuando::Siempre, Origen::Rectifica005),
    Texto("028", Cuando::Siempre, Origen::Recortado, &F::TxtTelefono),
    Fija("007", Cuando::Siempre, Origen::Periodo),
    Fija("580", Cuando::Siempre, Origen::Correo, 1),
    Fija("581", Cuando::Siempre, Origen::Correo, 2),
    Fija("582", Cuando::Siempre, Origen::Correo, 3),
    Opcion("802", Cuando::Renta, &F::OptBeneficiosTrib),
    Codigo("199", &F::cboBeneficiosTrib),
    Opcion("803", Cuando::Renta, &F::OptTipoCont),
    Codigo("210", &F::cboBaseLegalExonera),
    Opcion("804", Cuando::Renta, &F::OptConvEstab),
    Opcion("807", Cuando::Renta, &F::OptDomiciliado),
    Opcion("809", Cuando::Renta, &F::OptUbicAmazonia),
    Opcion("810", Cuando::Renta, &F::OptLeyAmazonia),
    Opcion("860", Cuando::Renta, &F::OptDomFiscal),
    Opcion("811", Cuando::Renta, &F::OptZona),
    Texto("812", Cuando::Renta, Origen::Recortado, &F::TxtUbigeo),
    Opcion("821", Cuando::Renta, &F::OptActEco),
    Opcion("217", Cuando::Renta, &F::OptInafectacion),
    Codigo("221", &F::cboBaseLegalInafecta),
    Opcion("819", Cuando::Renta, &F::OptDonaciones),
    Opcion("813", Cuando::Renta, &F::OptContMonExt),
    Opcion("816", Cuando::Renta, &F::OptDecPagMonExt, {1, "1"}, {2, "2"}),
    Opcion("822", Cuando::Renta, &F::OptMineria),
    Opcion("820", Cuando::Renta, &F::OptHidrocarburos),
    Opcion("823", Cuando::Renta, &F::OptReorganizacion),
    Codigo("233", &F::cboTipoReorganizacion),
    Fija("239", Cuando::Renta, Origen::Fecha239),
    Opcion("824", Cuando::Renta, &F::OptItan),
    Opcion("825", Cuando::Renta, &F::OptItanAnexo),
    Fija("826", Cuando::Renta, Origen::Marca, 0),
    Fija("828", Cuando::Renta, Origen::Marca, 1),
    Opcion("874", Cuando::Renta, &F::OptMermas),
    Opcion("873", Cuando::Renta, &F::OptDesmedros),
    Opcion("875", Cuando::Renta, &F::OptRegalias),
    Opcion("218", Cuando::Renta, &F::OptOperFinAdmin),
    Opcion("219", Cuando::Renta, &F::OptOperAdminFin),
    Opcion("827", Cuando::Renta, &F::OptPerdidaExtraord),
    Opcion("830", Cuando::Renta, &F::optDesuso),
    Opcion("829", Cuando::Renta, &F::OptAlquileres),
    Fija("137", Cuando::Siempre, Origen::Casilla137),
    Opcion("878", Cuando::Siempre, &F::OptITF),
    Opcion("870", Cuando::Siempre, &F::OptPlan, {1, "1"}, {2, "2"}),
    Opcion("880", Cuando::RentaArrastre, &F::OptArrastre2005, {0, "0"}, {1, "1"}),
    Texto("280", Cuando::Renta, Origen::Recortado, &F::TxtOfReg),
    Texto("281", Cuando::Renta, Origen::Recortado, &F::TxtFicha),
    Texto("282", Cuando::Renta, Origen::Recortado, &F::TxtFolio),
    Texto("283", Cuando::Renta, Origen::Recortado, &F::TxtAsiento),
    Texto("223", Cuando::Renta, Origen::Recortado, &F::TxtActFijAmazonia),
    Fija("599", Cuando::Siempre, Origen::TipoPago),
    Fija("012", Cuando::ConCheque, Origen::NumeroCheque),  // a cash payment stores no cheque
    Fija("015", Cuando::ConCheque, Origen::Banco),
    Fija("721", Cuando::Siempre, Origen::Version721),
    Fija("790", Cuando::Siempre, Origen::Version790),
    Texto("815", Cuando::Renta, Origen::Primeros15, &F::TxtNombreA),
    Texto("814", Cuando::Renta, Origen::Primeros15, &F::TxtNombreN),
    Texto("817", Cuando::Renta, Origen::Primeros15, &F::txtApellidoRL),
    Texto("818", Cuando::Renta, Origen::Primeros15, &F::txtNombreRL),
    Fija("430", Cuando::RentaCasilla, Origen::Distribucion, 476),
    Fija("431", Cuando::RentaCasilla, Origen::Distribucion, 476),
    Fija("432", Cuando::RentaCasilla, Origen::Distribucion, 477),
    Fija("433", Cuando::RentaCasilla, Origen::Distribucion, 477),
    Fija("434", Cuando::RentaCasilla, Origen::Distribucion, 486),
    Fija("435", Cuando::RentaCasilla, Origen::Distribucion, 486),
    Fija("436", Cuando::RentaCasilla, Origen::Distribucion, 486),
    Fija("437", Cuando::RentaCasilla, Origen::Distribucion, 486),
    Fija("438", Cuando::RentaCasilla, Origen::Distribucion, 486),
    Opcion("895", Cuando::Renta, &F::optAutos),
    Opcion("661", Cuando::Renta, &F::optIns),
    Opcion("662", Cuando::Renta, &F::optSistema, {1, "B"}, {0, "A"}),
};

// ---- detail tables ------------------------------------------------------------------------------

enum class Numeracion : std::uint8_t {
    Ninguna,
    // With working numbers 0, 4, 7 the saved ones are 0, 1, 2; with 4, 7 they are 1, 2. A second 0
    // still uses up a number: 0, 0, 5 gives 0, 0, 2.
    Mineria,  // 0 stays 0; the others take the running number, which starts at 0 after a 0
    Corrida,  // 1, 2, 3 ... in the order read
};

// A detail table whose nro_anexo is worked out again at the save instead of being copied from the
// working rows.
struct Anexo {
    std::string_view tabla;
    Numeracion numeracion;
    // Appended straight after the key's condition, hence the leading blank. It also brings the
    // rows numbered 0 ahead of the positive ones, which the Mineria numbering relies on when it
    // looks at the first row.
    std::string_view orden;        // of the working rows, so that the numbers come out the same
    std::string_view descripcion;  // for the refusal of more annexes than the column holds
};

// CopiarDetalle numbers by this list and ValoresCaben checks its limits by it, so a table added
// here also needs its copying condition considered in ValoresCaben.
constexpr Anexo kAnexos[] = {
    {kTablaF941Mineria, Numeracion::Mineria, " ORDER BY nro_anexo, nro_concesion", "Minería"},
    {kTablaF941Hidrocar, Numeracion::Corrida, " ORDER BY nro_anexo, nro_lote", "Hidrocarburos"},
    {kTablaF943Adminh, Numeracion::Corrida, " ORDER BY nro_anexo, num_conc_lote",
     "Adiciones de Minería e Hidrocarburos"},
    {kTablaF941Disleg, Numeracion::Corrida, " ORDER BY nro_anexo, num_conc_lote",
     "Distribución Legal de la Renta"},
    {kTablaF943Deminh, Numeracion::Corrida, " ORDER BY nro_anexo, num_conc_lote",
     "Deducciones de Minería e Hidrocarburos"},
};
constexpr int kMaximoAnexo = 255;  // nro_anexo is a byte

// Returns null for a table that keeps its own columns as they are; otherwise a pointer into the
// constant list, which the caller does not own.
const Anexo* AnexoDe(std::string_view tabla) {
    for (const Anexo& a : kAnexos)
        if (a.tabla == tabla) return &a;
    return nullptr;
}

// Replaces nothing: adds the working rows of the return to `tabla`, whose rows of the return
// the caller has deleted.
void CopiarDetalle(Database& db, std::string_view tabla, const ClaveSql& clave) {
    const bool balance = tabla == kTablaF945Balance;
    const Anexo* anexo = AnexoDe(tabla);
    // The balance working table is read whole, since it has no return key to filter by; the others
    // are limited to the return and, for annexes, sorted.
    Recordset trabajo = balance ? db.OpenRecordset("SELECT * FROM " + TablaTrabajo(tabla))
                                : db.OpenRecordset("SELECT * FROM " + TablaTrabajo(tabla) + clave.donde +
                                                       std::string(anexo ? anexo->orden : std::string_view()),
                                                   clave.valores);
    // Opened on the return's own rows, so it starts empty after the caller's delete and serves to
    // add the new ones.
    Recordset grabada = db.OpenRecordset("SELECT * FROM " + std::string(tabla) + clave.donde, clave.valores,
                                         RecordsetType::Dynaset);
    const int n = CamposCNumero(tabla).value();

    // Where each saved column comes from: a working column, or -1 (set below or left empty).
    const int campos = grabada.FieldCount();
    // The columns are matched by name once, before the loop, so the two tables may hold them in a
    // different order.
    std::vector<int> origen(static_cast<std::size_t>(campos), -1);
    // The last saved column is left out of the matching and keeps -1, so the copy below does not
    // write it.
    for (int i = 0; i + 1 < campos; ++i) {
        const std::string& nombre = grabada.FieldName(i);
        if (balance && utf8::EqualNoCase(nombre, "indica")) continue;
        // The annex number is worked out row by row below; matching it here would copy the working
        // number first.
        if (anexo && anexo->numeracion != Numeracion::Ninguna && utf8::EqualNoCase(nombre, "nro_anexo"))
            continue;
        origen[static_cast<std::size_t>(i)] = trabajo.FieldIndex(nombre);
    }
    const int iAnexo = grabada.FieldIndex("nro_anexo");
    // Both indexes stay -1 for the other tables, which switches off the step that uses them
    // further down.
    const int iJuzgado = tabla == kTablaF935Desmedros ? grabada.FieldIndex("id_juzg_paz") : -1;
    const int iDestruccion = iJuzgado >= 0 ? trabajo.FieldIndex("ind_destruccion") : -1;

    // The count starts at 1, or at 0 when the first mining row is numbered 0, so that the row
    // after a single 0 gets 1.
    int corrida = 1;
    if (anexo && anexo->numeracion == Numeracion::Mineria && !trabajo.Eof() &&
        trabajo["nro_anexo"].ToDouble() == 0)
        corrida = 0;
    for (; !trabajo.Eof(); trabajo.MoveNext()) {
        grabada.AddNew();
        // The key comes from the clause's values, which must stay in the order taxpayer, period,
        // form. These columns have no counterpart in the working table, so the copy below leaves
        // them alone.
        if (balance) {
            grabada["TIP_DOC_D"] = 6;
            grabada["DOC_ID_D"] = clave.valores[0];
            grabada["PERIODO"] = clave.valores[1];
            grabada["FORMULARIO"] = clave.valores[2];
        }
        for (int i = 0; i < campos; ++i)
            if (const int o = origen[static_cast<std::size_t>(i)]; o >= 0) grabada[i] = trabajo.Field(o);
        // A mining row numbered 0 keeps 0 wherever the count stands; the other rows take the
        // count.
        if (anexo && anexo->numeracion == Numeracion::Mineria)
            grabada[iAnexo] = trabajo["nro_anexo"].ToDouble() == 0 ? 0 : corrida;
        else if (anexo && anexo->numeracion == Numeracion::Corrida)
            grabada[iAnexo] = corrida;
        // Runs after the copy, so the 1 replaces whatever the working row held, unless
        // ind_destruccion is 2, where the copied value stays.
        if (iJuzgado >= 0 && trabajo.Field(iDestruccion).ToDouble() != 2) grabada[iJuzgado] = 1;
        // Worked out from the row being added, so it must come after the fields it is computed
        // over are set, the annex number and key included.
        grabada["cNumero"] = CalcularCNumero(grabada, n);
        grabada.Update();
        // Moves on for rows numbered 0 too; ValoresCaben relies on this when it foresees the
        // highest number.
        ++corrida;
    }
}

// Whether the save stores that identification row now.
bool Cumple(const Frm937& f, const FilaIdent& fila) {
    switch (fila.cuando) {
        case Cuando::Siempre:
            return true;
        case Cuando::Renta:
            return f.CondicionRenta();
        case Cuando::RentaArrastre:
            return f.CondicionRenta() && f.FrameArrastre2005.Visible.get();
        case Cuando::RentaCasilla:
            // Example: boxes 430 and 431 both depend on txtValor(476), and blanks alone count as
            // no value there.
            return f.CondicionRenta() && !Trim(f.txtValor(fila.indice).Text.get()).empty();
        case Cuando::ConCheque:
            return f.FormaDePagoKRM1.tipopago.get() == "C";
    }
    return true;
}

// The row's own box number is the second index: box "430" with `indice` 476 reads
// gaDistribucion(476, 430). Saving and GrabadoEnMemoria share this reading, so both see the same
// text.
std::string Distribucion(const RunState& run, const FilaIdent& fila) {
    return Trim(run.gaDistribucion(fila.indice, static_cast<int>(Val(fila.casilla))));
}

// The value that the save gives the row's box now (Version790 is written by GrabarCasillaParam).
std::string ValorFila(const Frm937& f, const FilaIdent& fila, const std::string& ruc) {
    const RunState& run = f.Run();
    switch (fila.origen) {
        case Origen::Ruc:
            return ruc;
        case Origen::Primeros15:
            // Without leading blanks: the taxpayer list's name comes after three of them.
            return qz::Left(Trim((f.*fila.texto).Text.get()), 15);
        case Origen::Recortado:
            return Trim((f.*fila.texto).Text.get());
        // With neither element chosen the box gets an empty text, which keeps an unanswered
        // question apart from a "0".
        case Origen::Opcion: {
            const ControlArray<OptionButton>& g = f.*fila.grupo;
            if (g(fila.a.indice).Value) return std::string(fila.a.valor);
            if (g(fila.b.indice).Value) return std::string(fila.b.valor);
            return {};
        }
        case Origen::Rectifica871:
            return f.OptRectifica(1).Value ? std::string(f.ChkRenta.Value != vbUnchecked ? "1" : "0") +
                                                 (f.ChkITF.Value != vbUnchecked ? "1" : "0")
                                           : "0";
        case Origen::Rectifica005:
            return f.OptRectifica(1).Value ? "1" : "0";
        case Origen::Periodo:
            return run.gsPeriodo;
        // A 20-character address gives characters 1 to 15 to box 580, 16 to 20 to box 581 and
        // nothing to box 582, whose piece would start at 31. Beyond 45 characters the three boxes
        // are left empty rather than holding a cut address.
        case Origen::Correo: {
            const std::string correo = f.txtmail.Text.get();
            const int largo = Len(correo);
            if (largo >= (fila.indice - 1) * 15 + 1 && largo <= 45)
                return Mid(correo, (fila.indice - 1) * 15 + 1, 15);
            return {};
        }
        case Origen::Combo:
            return Trim(Right((f.*fila.combo).Text.get(), 10));
        // Turns a day-first date round to year, month, day without separators: "15/03/2009" gives
        // "2009" + "03" + "15" = "20090315".
        case Origen::Fecha239: {
            const std::string d = f.mkeFechaReorganiza.Text.get();
            return Trim(Right(d, 4)) + Mid(d, 4, 2) + Trim(qz::Left(d, 2));
        }
        case Origen::Marca:
            return f.chkItanPagos(fila.indice).Value != vbUnchecked ? "1" : "0";
        // Taken as typed, without the trimming that the other text boxes get.
        case Origen::Casilla137:
            return f.txtValor(137).Text.get();
        case Origen::TipoPago:
            return f.FormaDePagoKRM1.tipopago.get();
        case Origen::NumeroCheque:
            return f.FormaDePagoKRM1.nrocheque.get();
        case Origen::Banco:
            return f.FormaDePagoKRM1.codbanco.get();
        case Origen::Version721:
            return "1.0";
        case Origen::Version790:
            return {};
        case Origen::Distribucion:
            return Distribucion(run, fila);
    }
    return {};
}

// The inputs whose values the row reads. Box 137 is watched as a box; the taxpayer is accepted
// by its own procedure, and the name follows it; the distribution's form writes its boxes; the
// rest is no input.
std::vector<Control*> EntradasDe(Frm937& f, const FilaIdent& fila) {
    // Gives pointers to controls that the form owns. The same control can come back for several
    // rows, and an empty list means that the row follows no watched input. The number of entries
    // matters: IdentificacionGrabada gives no answer for a row with more than one.
    std::vector<Control*> r;
    auto grupo = [&](ControlArray<OptionButton>& g) {
        for (OptionButton* o : g.Elements()) r.push_back(o);
    };
    switch (fila.origen) {
        case Origen::Primeros15:
        case Origen::Recortado:
            if (fila.texto != &F::TxtRazon) r.push_back(&(f.*fila.texto));
            break;
        case Origen::Opcion:
            grupo(f.*fila.grupo);
            break;
        // Box 871 is made of both check boxes and the amendment option, so a change in one of them
        // can alter its text.
        case Origen::Rectifica871:
            r.push_back(&f.ChkRenta);
            r.push_back(&f.ChkITF);
            grupo(f.OptRectifica);
            break;
        case Origen::Rectifica005:
            grupo(f.OptRectifica);
            break;
        case Origen::Correo:
            r.push_back(&f.txtmail);
            break;
        case Origen::Combo:
            r.push_back(&(f.*fila.combo));
            break;
        case Origen::Fecha239:
            r.push_back(&f.mkeFechaReorganiza);
            break;
        case Origen::Marca:
            r.push_back(&f.chkItanPagos(fila.indice));
            break;
        case Origen::TipoPago:
        case Origen::NumeroCheque:
        case Origen::Banco:
            // The payment kind, the cheque number and the bank live in one control, so three rows
            // lead back to it.
            r.push_back(&f.FormaDePagoKRM1);
            break;
        case Origen::Casilla137:
        case Origen::Ruc:
        case Origen::Periodo:
        case Origen::Version721:
        case Origen::Version790:
        case Origen::Distribucion:
            break;
    }
    return r;
}

// The row's condition looks at nothing but the inputs that the row reads.
bool CondicionPropia(const FilaIdent& fila) {
    // ConCheque qualifies because the payment kind sits in the same control as the cheque number
    // and the bank. The Renta conditions depend on other parts of the form.
    return fila.cuando == Cuando::Siempre || fila.cuando == Cuando::ConCheque;
}

}  // namespace

// One entry per distribution row, in table order, with no value where the save would skip the row.
// Skipped rows keep their place, so two results can be compared entry by entry. Nothing is written
// to the database.
std::vector<std::optional<std::string>> Frm937::GrabadoEnMemoria() const {
    std::vector<std::optional<std::string>> r;
    for (const FilaIdent& fila : kIdentificacion)
        if (fila.origen == Origen::Distribucion)
            r.push_back(Cumple(*this, fila) ? TextoGrabadoCasilla(fila.casilla, Distribucion(run_, fila))
                                            : std::nullopt);
    return r;
}

// Writes the identification boxes in table order. A row whose condition fails is passed over,
// neither written nor deleted here.
void Frm937::GrabarIdentificacion(const std::string& ruc) {
    // With the page hidden its answers no longer apply. They are cleared on the form itself,
    // before the loop reads them, so the boxes fed by them (810, 809, 860, 811, 812, 280 to 283
    // and 223) are stored from empty inputs instead of leftovers.
    if (CondicionRenta() && !SSTab2.TabVisible(3)) {
        for (ControlArray<OptionButton>* g : {&OptLeyAmazonia, &OptUbicAmazonia, &OptDomFiscal, &OptZona}) {
            (*g)(0).Value = false;
            (*g)(1).Value = false;
        }
        for (TextBox* t : {&TxtUbigeo, &TxtOfReg, &TxtFicha, &TxtFolio, &TxtAsiento, &TxtActFijAmazonia})
            t->Text = "";
    }

    for (const FilaIdent& fila : kIdentificacion) {
        if (!Cumple(*this, fila)) continue;
        if (fila.origen == Origen::Version790)
            GrabarCasillaParam(run_.gsFormulario, ruc, run_.gsPeriodo);
        else
            GrabarCasilla(fila.casilla, ValorFila(*this, fila, ruc), ruc, run_.gsPeriodo);
    }
}

// The text that the save would store from one input, joined over the rows that read it, so that
// two moments can be compared. No value means that no row reads the input or that a row mixes it
// with others, as box 871 and the option groups do; the caller cannot judge such an input alone.
std::optional<std::string> Frm937::IdentificacionGrabada(Control& entrada) {
    std::optional<std::string> r;
    for (const FilaIdent& fila : kIdentificacion) {
        const std::vector<Control*> lee = EntradasDe(*this, fila);
        if (std::ranges::find(lee, &entrada) == lee.end()) continue;
        if (lee.size() > 1) return std::nullopt;
        // From here an empty result is still a result: some row does read this input.
        if (!r) r.emplace();
        // A condition on other inputs is left out: their own changes are watched apart.
        if (CondicionPropia(fila) && !Cumple(*this, fila)) {
            *r += '\x1e';
            // The \x1e mark stands for a row that is not stored, while a stored value ends in
            // \x1f. A cheque number that is no longer saved thus differs from one saved empty.
            continue;
        }
        *r += TextoGrabadoCasilla(fila.casilla, ValorFila(*this, fila, {})).value_or("") + '\x1f';
    }
    // The payment control also feeds the header's cheque pair, so a change seen just there must
    // alter the text too.
    if (r && &entrada == &FormaDePagoKRM1)
        if (const auto cheque = ChequeDeCabecera()) *r += cheque->first + '\x1f' + cheque->second;
    return r;
}

// The controls whose content reaches the saved return, listed once each. The order is that of
// their addresses and has no meaning for the caller.
std::vector<Control*> Frm937::EntradasGrabadas() {
    std::vector<Control*> r;
    for (const FilaIdent& fila : kIdentificacion)
        for (Control* c : EntradasDe(*this, fila)) r.push_back(c);
    // The box rows, the lists whose choice a box stores, and a sent return's order number.
    for (TextBox* t : txtValor.Elements()) r.push_back(t);
    r.push_back(&CmbZona);
    r.push_back(&cboTipDocRepLegal);
    for (TextBox* t : TxtNumOrdenE.Elements()) r.push_back(t);
    // Sorting puts equal pointers side by side, which std::unique needs. Repeats do occur: the
    // e-mail box comes in three times, once for each of its pieces.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// Adds pago_iean_r over the working rows of type '4'; no such rows give 0. On false `total` is
// left untouched, so the caller must test the result before using it.
bool Frm937::TotalCompensacion(std::int32_t& total) {
    Recordset rs = Base().OpenRecordset("SELECT pago_iean_r FROM " + TablaTrabajo(kTablaActa) +
                                        " WHERE tipo_asist = '4'");
    double suma = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The running sum is rounded at each row, not once at the end, so the order of the rows
        // can matter. With the default rounding, half to even, 1.5 and 1.5 give 2 and then 3.5
        // rounded to 4, not 3.
        suma = std::nearbyint(suma + Val(rs["pago_iean_r"].Text()));
        // Tested on the running sum as well: a total that leaves the 32-bit range midway is
        // refused even if later negative rows would bring it back. It also keeps the conversion
        // below defined.
        if (suma < std::numeric_limits<std::int32_t>::min() ||
            suma > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    total = static_cast<std::int32_t>(suma);
    return true;
}

// Replaces the return's assistant rows and stores their compensation total in box 284. The factor
// is set first because the copy carries it along.
void Frm937::GrabarAsistentes(const std::string& ruc) {
    Database& db = Base();
    // Factor 1 on the 16 months: the year's twelve and the first four of the next.
    Params meses;
    std::string marcas;
    const std::string siguiente = DoubleToText(Val(run_.gsPeriodo) + 1);
    // For the period "2009" the list runs from "200901" to "200912" and on to "201001" to
    // "201004". Marks and values grow together, so the IN list has exactly one mark per month.
    for (int m = 1; m <= 16; ++m) {
        meses.emplace_back((m <= 12 ? run_.gsPeriodo : siguiente) + FormatNumber(m <= 12 ? m : m - 12, "00"));
        marcas += marcas.empty() ? "?" : ", ?";
    }
    const std::string trabajoActa = TablaTrabajo(kTablaActa);
    db.Execute("UPDATE " + trabajoActa + " SET factor = 1 WHERE per_pag IN (" + marcas + ")", meses);

    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    // Done before the condition is looked at, so a return without the income tax keeps no old
    // rows; box 284 is not written in that case.
    db.Execute("DELETE FROM " + std::string(kTablaActa) + clave.donde, clave.valores);
    if (!CondicionRenta()) return;

    // The working table has no return key, so its rows are taken whole and the key is set on each
    // new row.
    Recordset trabajo = db.OpenRecordset("SELECT * FROM " + trabajoActa);
    Recordset acta = db.OpenRecordset("SELECT * FROM " + std::string(kTablaActa) + clave.donde, clave.valores,
                                      RecordsetType::Dynaset);
    for (; !trabajo.Eof(); trabajo.MoveNext()) {
        acta.AddNew();
        acta["TIP_DOC_D"] = 6;
        acta["DOC_ID_D"] = ruc;
        acta["PERIODO"] = run_.gsPeriodo;
        acta["FORMULARIO"] = run_.gsFormulario;
        acta["PER_PAG"] = trabajo["per_pag"].Get();
        acta["TIPO_ASIST"] = trabajo["tipo_asist"].Get();
        // An amount or factor without a value stays without one: the working table, which the
        // load fills from these rows, takes no empty text.
        for (const char* c : {"saluti", "compen", "otrcre", "pago_r", "pago_iean", "pago_iean_r", "factor"}) {
            const Value v = trabajo[c];
            acta[c] = v.IsNull() ? Value::Null() : Value(v.Text());
        }
        // Computed once the row's other fields are in place, since it is worked out from them.
        acta["cNumero"] = CalcularCNumero(acta, 5);
        acta.Update();
    }

    std::int32_t total = 0;
    // ValoresCaben makes the same sum and refuses with a message. Here some rows are already
    // written, so the step stops with an exception instead of storing a wrong total.
    if (!TotalCompensacion(total)) throw OverflowError();
    GrabarCasilla("284", std::to_string(total), ruc, run_.gsPeriodo);
}

// Rewrites the detail tables from the working ones. The delete does not depend on the condition: a
// table whose answer was changed to "No" ends up empty instead of keeping the rows of an earlier
// save.
void Frm937::GrabarDetalles(const std::string& ruc) {
    Database& db = Base();
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    auto borrar = [&](std::string_view tabla) {
        db.Execute("DELETE FROM " + std::string(tabla) + clave.donde, clave.valores);
    };
    auto reemplazar = [&](std::string_view tabla, bool copiar) {
        borrar(tabla);
        if (copiar) CopiarDetalle(db, tabla, clave);
    };

    reemplazar(kTablaF935Casef, CondicionRenta());
    // Donations need more than the "Yes": box 227 must also be enabled and hold something, or the
    // table is left empty.
    reemplazar(kTablaF951Donac, CondicionRenta() && OptDonaciones(1).Value &&
                                    !Trim(txtValor(227).Text.get()).empty() && txtValor(227).Enabled);
    reemplazar(kTablaF935Gndomrrta, CondicionRenta());
    const bool balance = CondicionRenta() && OptActEco(1).Value;
    // Must come before the result account below, because it deletes the return's balance rows,
    // that account included.
    reemplazar(kTablaF945Balance, balance);
    // The account of the result of the year, from the result line; only for a chosen chart.
    if (const std::string plan = PlanElegido(); balance && !plan.empty()) {
        // Chart "1" keeps the result of the year under "891"; the other charts use "89".
        const std::string cuenta = plan == "1" ? "891" : "89";
        Recordset rs = db.OpenRecordset(
            "SELECT * FROM " + std::string(kTablaF945Balance) + clave.donde + " AND codigo = ?",
            clave.Mas({cuenta}), RecordsetType::Dynaset);
        // The copied working rows may already hold the account. It is then edited, so that it is
        // not stored twice; otherwise a row is added with the full key.
        if (rs.Eof()) {
            rs.AddNew();
            rs["TIP_DOC_D"] = 6;
            rs["DOC_ID_D"] = ruc;
            rs["PERIODO"] = run_.gsPeriodo;
            rs["FORMULARIO"] = run_.gsFormulario;
            rs["Codigo"] = cuenta;
        } else {
            rs.Edit();
        }
        // The four amounts come from boxes 240 to 243 as shown and replace those copied from the
        // working row; its other columns stay.
        rs["cuenta_bal_a"] = txtValor(240).Text.get();
        rs["cuenta_bal_p"] = txtValor(241).Text.get();
        rs["result_nat_p"] = txtValor(242).Text.get();
        rs["result_nat_g"] = txtValor(243).Text.get();
        rs["cNumero"] = CalcularCNumero(rs, 5);
        rs.Update();
    }
    reemplazar(kTablaF935Vehic, CondicionRenta());
    reemplazar(kTablaF935Alquiler, CondicionRenta());
    reemplazar(kTablaF935Detvar, CondicionRenta());

    // Annexes of mining and hydrocarbons; the addition and deduction lines only without them.
    const bool mineria = OptMineria(1).Value, hidrocarburos = OptHidrocarburos(1).Value;
    reemplazar(kTablaF941Mineria, mineria && CondicionRenta());
    // An answer "Yes" on a disabled option does not count. ValoresCaben repeats this test and must
    // change together with it.
    reemplazar(kTablaF941Hidrocar, hidrocarburos && CondicionRenta() && OptHidrocarburos(1).Enabled);
    // The three are emptied first because just one side is filled again: kTablaF945Adicdeduc
    // without mining or hydrocarbons, the other two with either of them.
    for (std::string_view t : {kTablaF943Adminh, kTablaF941Disleg, kTablaF945Adicdeduc}) borrar(t);
    // Depends on the two answers alone, not on CondicionRenta as the other copies do.
    if (!mineria && !hidrocarburos) CopiarDetalle(db, kTablaF945Adicdeduc, clave);
    borrar(kTablaF943Otras);
    if ((mineria || hidrocarburos) && CondicionRenta())
        for (std::string_view t : {kTablaF943Adminh, kTablaF941Disleg, kTablaF943Otras})
            CopiarDetalle(db, t, clave);
    reemplazar(kTablaF943Deminh, (mineria || hidrocarburos) && CondicionRenta());

    for (std::string_view t :
         {kTablaF943Desuso, kTablaF943Reoemp, kTablaF935Rtafteext, kTablaF951Creditos, kTablaF935Socios,
          kTablaF935Mermas, kTablaF935Desmedros, kTablaF935Regalias, kTablaF935Perextra, kTablaF943Operfin})
        reemplazar(t, CondicionRenta());
}

// Foresees the values that would not fit their columns, reading the working tables without
// changing them. On the first one found it tells the user and returns false.
bool Frm937::ValoresCaben(const std::string& ruc) {
    Database& db = Base();
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    // Restores the normal pointer before the message box opens, and returns false so that a check
    // can end with it directly.
    auto rechazar = [&](const std::string& mensaje) {
        run_.desktop->SetMousePointer(vbDefault);
        run_.desktop->MsgBox("La declaración no puede grabarse: " + mensaje, vbCritical + vbOKOnly,
                             Caption.get());
        return false;
    };

    const bool renta = CondicionRenta();
    const bool mineria = OptMineria(1).Value, hidrocarburos = OptHidrocarburos(1).Value;
    for (const Anexo& a : kAnexos) {
        // The same conditions under which GrabarDetalles copies these tables; if they drift apart,
        // a return is refused for rows that would not be saved, or too many rows get through.
        const bool copia = a.tabla == kTablaF941Mineria ? mineria && renta
                           : a.tabla == kTablaF941Hidrocar
                               ? hidrocarburos && renta && OptHidrocarburos(1).Enabled
                               : (mineria || hidrocarburos) && renta;
        if (!copia) continue;
        // The key's condition already opens the WHERE clause, so the mining count below can add
        // its own with AND.
        const std::string cuenta = "SELECT count(*) FROM " + TablaTrabajo(a.tabla) + clave.donde;
        const long filas = db.Scalar(cuenta, clave.valores).ToLong();
        long mayor = filas;
        // Foresees the highest number that CopiarDetalle will give. 256 rows without a 0 reach 256
        // and are refused; with one 0 among them the count starts at 0 and ends at 255, which
        // fits. With nothing but zeros the highest is 0.
        if (a.numeracion == Numeracion::Mineria) {
            const long ceros = db.Scalar(cuenta + " AND nro_anexo = 0", clave.valores).ToLong();
            mayor = ceros == filas ? 0 : (ceros > 0 ? filas - 1 : filas);
        }
        if (mayor > kMaximoAnexo)
            return rechazar("los anexos de " + std::string(a.descripcion) + " pasan de " +
                            std::to_string(kMaximoAnexo) + ".");
    }

    // The advance-payment rows stay unless the clean-up deletes them.
    std::int32_t total = 0;
    // The total is summed last, after the tests that tell whether the rows will still be there, so
    // an excess in rows about to be deleted does not block the save.
    if (renta && !SinRentaNiCreditos() && !MineriaSinCreditos() && !TotalCompensacion(total))
        return rechazar("el total de la Compensación LEY 28843 (casilla 284) excede el máximo permitido.");
    return true;
}

}  // namespace qz
