// A row of a detail list of a saved return, opened again through its entry form (Modificar) and
// saved there with nothing changed, leaves the return as saved: leaving it asks nothing and writes
// nothing. One real change of the row is asked about, and Sí stores it. The entry form's own Salir
// asks only about a change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "details/assistants/frmAdicDeduc.h"
#include "details/boxlists/frmDetEmpresasReorg.h"
#include "details/boxlists/frmDetalleDonaciones.h"
#include "details/boxlists/frmDetalleFuenteExt.h"
#include "details/registers/frmDetalleDesmedros.h"
#include "details/registers/frmDetalleDesuso.h"
#include "details/registers/frmDetalleMermas.h"
#include "details/registers/frmDetalleRegalias.h"
#include "details/registers/frmDetalleSocios.h"
#include "details/registers/frmOperacFinancieras.h"
#include "details/registers/frmPerdidasExtraord.h"
#include "tests/details/InformeTecnicoPrueba.h"
#include "tests/details/RegistroPrueba.h"

namespace qz {
namespace {

using test::ItemTipo;
using test::kOtroRuc;
using test::kRuc;

// Asked on leaving the return itself. The entry forms ask `kPreguntaSalir` instead, and the tests
// queue the two separately, so a question from the wrong form does not match.
constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";

// The save and exit buttons of an entry form, whichever generation it is of.
CommandButton& Boton(Form& f, bool grabar) {
    // The named buttons are tried first, then the control array `cmdAccion`, where 0 saves and 1
    // leaves. One of the two must exist on the form, and the cast to a reference throws
    // `std::bad_cast` if the control found is not a command button.
    Control* c = f.FindControl(grabar ? "CmdGrabar" : "CmdCancelar");
    if (!c) c = f.FindControl("cmdAccion", grabar ? 0 : 1);
    return dynamic_cast<CommandButton&>(*c);
}

// Lets a step written for one form class sit in the common table, which knows only `Form&`. `F`
// has to be named at the call, because it cannot be deduced from a lambda. A form of another class
// makes the cast throw instead of running the step on the wrong controls.
template <class F>
std::function<void(Form&)> En(std::function<void(F&)> paso) {
    return [paso](Form& f) { paso(dynamic_cast<F&>(f)); };
}

// One list: its entry form, its working table and the row of the test in it, the keys Modificar
// hands over (the row's columns; "" an empty key), a new row as the user types it, and one real
// change with the stored column it changes.
struct Caso {
    const char* nombre;
    const char* clase;
    const char* tabla;  // the saved table
    // A piece of SQL placed after the taxpayer's condition. It must contain exactly one question
    // mark, for `valor`, and pick a single row, which the first test checks before it uses the
    // list.
    const char* donde;  // the test's row among the return's, one value bound
    Value valor;
    // Column names, in the order in which the entry form takes its keys. An empty name hands over
    // an empty key at that position, so the later keys keep their places.
    std::vector<std::string> claves;
    std::vector<Value> nuevas;  // the keys of a new row
    std::function<void(Form&)> llenar;
    std::function<void(Form&)> cambiar;
    // Must not be the column used in `donde`: after the change the row is looked up with the same
    // condition, and would no longer be found.
    const char* columna;
    const char* cambiado;
};

void Fecha(MaskedEdit& caja, const std::string& digitos) {
    // The digits go in without separators, as in "15031970". Being fatal, the check needs a
    // function that returns nothing, and it leaves only this helper, not the test.
    ASSERT_TRUE(caja.UserType(digitos)) << caja.FullName();
}

std::vector<Caso> Listas() {
    // Both kinds of operation share table, form and document number, so `ind_tipo_oper` is what
    // tells their rows apart. It is therefore the condition of the lookup and the one key already
    // filled in for a new row.
    auto operacion = [](int tipo) {
        return Caso{
            tipo == 1 ? "financial operations administered" : "financial operations administering",
            "frmOperacFinancieras",
            "F943OPERFIN",
            "ind_tipo_oper = ?",
            Value(tipo),
            {"ind_tipo_oper", "correl_cont", "tip_documento", "num_documento"},
            {Value(tipo), "", "", ""},
            En<frmOperacFinancieras>([](frmOperacFinancieras& f) {
                f.cboTipoDoc.UserSelectItem(ItemTipo(f.cboTipoDoc, "01"));
                f.txtNumDoc.UserType("40112233");
                f.txtDesNomRazon.UserType("perez");
                Fecha(f.mkeFecContrato, "01012005");
                f.optPlazoDuracion(1).UserClick();
            }),
            En<frmOperacFinancieras>([](frmOperacFinancieras& f) { f.txtDesNomRazon.Text = "PEREZ ROJAS"; }),
            "des_nom_razon",
            "PEREZ ROJAS"};
    };
    // The steps that type this entry capture it by value, because they run long after `Listas` has
    // returned and its locals are gone.
    const test::Entrada merma = {.codigo = "1",
                                 .informe = "INF-1",
                                 .fecha = "10/05/2010",
                                 .tipo = "06",
                                 .numero = kOtroRuc,
                                 .nombre = "PERITOS S.A.",
                                 .colegiatura = "CIP-1",
                                 .importe = "100"};
    // Starts from the shrinkage entry, so the report number INF-1 is the same in both. The rows do
    // not collide, as they are in different tables.
    test::Entrada desuso = merma;
    desuso.codigo = "2";
    desuso.importe = "1500";
    desuso.desuso = "01/06/2010";
    return {
        {"partners",
         "frmDetalleSocios",
         "F935SOCIOS",
         "nro_doc_socio = ?",
         Value("40112233"),
         {"tipo_socio", "tipo_doc_socio", "nro_doc_socio"},
         {"", "", ""},
         En<frmDetalleSocios>([](frmDetalleSocios& f) {
             f.cboTipoSocio240.UserSelectItem(0);  // "01"
             f.CmbTipDoc245.UserSelectItem(ItemTipo(f.CmbTipDoc245, "01"));
             f.txtNumDoc.UserType("40112233");
             f.TxtAccion(10).UserType("perez rojas juan");
             Fecha(f.MaskEdBox1, "15031970");
             f.TxtValor(265).UserType("12.50");
             Fecha(f.MaskEdBox2, "01022001");
         }),
         En<frmDetalleSocios>([](frmDetalleSocios& f) { f.TxtValor(265).Text = "20"; }),
         "porcentaje",
         "20"},
        {"shrinkage",
         "frmDetalleMermas",
         "F935MERMAS",
         "num_inf_tecnico = ?",
         Value("INF-1"),
         {"ind_inf_tecnico", "num_inf_tecnico", "tip_documento", "num_documento"},
         {"", "", "", ""},
         En<frmDetalleMermas>([merma](frmDetalleMermas& f) { test::Ingresar(f, merma); }),
         En<frmDetalleMermas>([](frmDetalleMermas& f) { f.txtDesNomRazon.Text = "PERITOS"; }),
         "des_nom_razon",
         "PERITOS"},
        {"impairment",
         "frmDetalleDesmedros",
         "F935DESMEDROS",
         "num_corr_desm = ?",
         Value(1),
         {"ind_destruccion", "tip_documento", "num_documento", "id_juzg_paz", "num_corr_desm"},
         {"", "", "", "", ""},
         En<frmDetalleDesmedros>([](frmDetalleDesmedros& f) {
             f.cboDestruccionEfectuada.UserSelectItem(1);
             f.txtJuzgado.UserType("jp");
             Fecha(f.mkeFecComZevora, "01122010");
             Fecha(f.mkeFecDestrucc, "09122010");
             f.txtImporteDesmedro.UserType("10");
         }),
         En<frmDetalleDesmedros>([](frmDetalleDesmedros& f) { f.txtImporteDesmedro.Text = "25"; }),
         "mto_desmedro",
         "25"},
        {"royalties",
         "frmDetalleRegalias",
         "F935REGALIAS",
         "num_documento = ?",
         Value("40112233"),
         {"tip_documento", "num_documento", "fec_contrato"},
         {"", "", ""},
         En<frmDetalleRegalias>([](frmDetalleRegalias& f) {
             Fecha(f.mkeFecContrato, "15032005");
             f.cboTipoDoc.UserSelectItem(ItemTipo(f.cboTipoDoc, "01"));
             f.txtNumDoc.UserType("40112233");
             f.txtNomBeneficiario.UserType("perez rojas juan");
             f.txtMontoDevengado.UserType("1500");
         }),
         En<frmDetalleRegalias>([](frmDetalleRegalias& f) { f.txtMontoDevengado.Text = "1600"; }),
         "mto_regalia",
         "1600"},
        {"extraordinary losses",
         "frmPerdidasExtraord",
         "F935PEREXTRA",
         "num_corr_perd = ?",
         Value(1),
         {"num_corr_perd"},
         {""},
         En<frmPerdidasExtraord>([](frmPerdidasExtraord& f) {
             // Here the change is a click on the other option and not a new text: index 0 is
             // chosen when the row is typed, index 1 afterwards, and the stored column becomes
             // "1".
             Fecha(f.mkePerdidaExtraord, "15032010");
             f.OptPerdidaExtraorIndem(0).UserClick();
             f.OptPerdExtraorHInutil(1).UserClick();
             f.txtvalor(0).UserType("10");
         }),
         En<frmPerdidasExtraord>([](frmPerdidasExtraord& f) { f.OptPerdidaExtraorIndem(1).UserClick(); }),
         "ind_perd_cub",
         "1"},
        {"obsolescence",
         "frmDetalleDesuso",
         "F943DESUSO",
         "num_inf_tecnico = ?",
         Value("INF-1"),
         {"cod_activo", "num_inf_tecnico", "tip_documento", "num_documento"},
         {"", "", "", ""},
         En<frmDetalleDesuso>([desuso](frmDetalleDesuso& f) { test::Ingresar(f, desuso); }),
         En<frmDetalleDesuso>([](frmDetalleDesuso& f) { f.txtBien.Text = "1700"; }),
         "mto_bien",
         "1700"},
        operacion(1),
        operacion(2),
        {"donations (227)",
         "frmDetalleDonaciones",
         "F951DONAC",
         "num_documento = ?",
         Value(kOtroRuc),
         {"num_documento", "fec_donacion", "tip_donacion"},
         {"", "", ""},
         En<frmDetalleDonaciones>([](frmDetalleDonaciones& f) {
             f.cboDonacion.UserSelectItem(0);
             f.txtNumRUC.UserType(kOtroRuc);
             f.txtNombres.UserType("cruz roja");
             Fecha(f.mkeFecDonacion, "15032010");
             f.txtMontoDonacion.UserType("1500");
         }),
         En<frmDetalleDonaciones>([](frmDetalleDonaciones& f) { f.txtNombres.Text = "CRUZ ROJA PERU"; }),
         "des_nom_razon",
         "CRUZ ROJA PERU"},
        {"reorganised companies (278)",
         "frmDetEmpresasReorg",
         "F943REOEMP",
         "nro_ruc = ?",
         Value(kOtroRuc),
         {"", "nro_ruc"},
         {"", ""},
         En<frmDetEmpresasReorg>([](frmDetEmpresasReorg& f) {
             f.txtNumDoc.UserType(kOtroRuc);
             f.TxtRazon.UserType("andes sac");
         }),
         En<frmDetEmpresasReorg>([](frmDetEmpresasReorg& f) {
             // Emptied first so that the new name is typed into a clear box. Typing "andes saa"
             // and expecting "ANDES SAA" also shows that the name is stored in capitals.
             f.TxtRazon.Text = "";
             f.TxtRazon.UserType("andes saa");
         }),
         "des_razon",
         "ANDES SAA"},
        {"foreign tax credits (123)",
         "frmDetalleFuenteExt",
         "F935RTAFTEEXT",
         "cod_pais = ?",
         Value("9249"),
         {"", "cod_pais"},
         {"", ""},
         En<frmDetalleFuenteExt>([](frmDetalleFuenteExt& f) {
             // The country is found by its code, which stands in the last ten characters of the
             // list text, so the step does not depend on the position of the entry in the list.
             for (int i = 0; i < f.cboPais.ListCount(); ++i)
                 if (Trim(Right(f.cboPais.List(i), 10)) == "9249") f.cboPais.UserSelectItem(i);
             f.TxtMtoImpuesto.UserType("500");
         }),
         En<frmDetalleFuenteExt>([](frmDetalleFuenteExt& f) {
             f.TxtMtoImpuesto.Text = "";
             f.TxtMtoImpuesto.UserType("600");
         }),
         "mto_impuesto",
         "600"},
    };
}

class FilaDeLista : public test::RegistroPrueba {
  protected:
    // Opens the entry form of `l` as its list does; `script` runs while it is shown.
    void Abrir(const Caso& l, int accion, const std::vector<Value>& claves,
               std::function<void(Form&)> script) {
        // The script is registered before the form is opened and runs inside `AbrirDetalle`, so by
        // the next line its work is done. If the form were never shown, the checks in the script
        // would silently not run; `abierto` turns that into a failure.
        bool abierto = false;
        inst.desk.OnModal(l.clase, [&](Form& f) {
            abierto = true;
            script(f);
        });
        AbrirDetalle(run, kRuc, static_cast<std::int16_t>(accion), l.clase, "", "", false, "", claves);
        EXPECT_TRUE(abierto) << l.clase;
    }
    // The keys of the test's row as Modificar hands them.
    std::vector<Value> Claves(const Caso& l) {
        // Reads the working table, not the saved one, so the return has to be open when this is
        // called. The tests call `Abierta` first for that reason.
        Recordset rs = db().OpenRecordset(
            "SELECT * FROM " + TablaTrabajo(l.tabla) + " WHERE DOC_ID_D = ? AND " + l.donde,
            {Value(kRuc), l.valor});
        EXPECT_FALSE(rs.Eof()) << l.nombre;
        std::vector<Value> r;
        // The check above is not fatal, so a missing row still gets here. It yields empty keys of
        // the right number instead of a read past the end.
        for (const std::string& c : l.claves) r.push_back(c.empty() || rs.Eof() ? Value("") : rs.Fields(c));
        return r;
    }
    std::string Guardado(const Caso& l) {
        return db()
            .Scalar(std::string("SELECT ") + l.columna + " FROM " + l.tabla + " WHERE DOC_ID_D = ? AND " +
                        l.donde,
                    {Value(kRuc), l.valor})
            .Text();
    }
    // A saved return of kRuc with one row of each list typed through its entry form (donations
    // and reorganisation answered Sí, boxes 227 and 278 given), and a line of box 103.
    void Grabada() {
        // The form stays open in `n` while the rows are typed, and is saved once at the end with
        // all of them.
        auto n = Aprobada();
        n->OptDonaciones(1).Value = true;
        n->OptReorganizacion(1).Value = true;
        n->mkeFechaReorganiza.Text = "15/03/2010";
        for (const Caso& l : Listas())
            Abrir(l, 1, l.nuevas, [&](Form& f) {
                // Counted before typing, so any message raised by filling in or saving the row
                // fails the check below. That check prints the last message only on failure, so
                // the list is not read while it is empty.
                const std::size_t mensajes = inst.desk.Messages().size();
                l.llenar(f);
                Boton(f, true).UserClick();
                EXPECT_EQ(inst.desk.Messages().size(), mensajes)
                    << l.nombre << ": " << inst.desk.Messages().back().text;
                // An entry form may stay open after a save. It is closed here, as the modal call
                // would otherwise not have ended with the form unloaded.
                if (f.IsLoaded()) Boton(f, false).UserClick();
                EXPECT_FALSE(f.IsLoaded()) << l.nombre;
            });
        Linea([](frmAdicDeduc& f) {
            f.ChkElegir(1).UserClick();
            f.TxtMonto(1).UserType("80");
            // The second amount is typed only when the form has not already filled it.
            if (f.TxtMonto(2).Text.get().empty()) f.TxtMonto(2).UserType("80");
            f.CmdGrabar.UserClick();
        });
        // The same amount as the 1500 typed in the one donation row.
        n->txtValor(227).Text = "1,500";
        n->txtValor(278).Text = "1";
        // Lifted just for this save, whose messages are not the subject here, and restored
        // afterwards so that an unexpected message in the tests still counts.
        inst.desk.AllowUnqueuedOkOnly();
        // Fatal, but it ends only this helper. The tests therefore check `HasFatalFailure` after
        // the call, before they build on the saved return.
        ASSERT_TRUE(n->CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        // Cleared so that unloading finds no pending change to ask about.
        n->AlgunCambio = false;
        n->Unload();
    }
    // Box 103's assistant line of box 520, opened as its assistant opens it.
    void Linea(std::function<void(frmAdicDeduc&)> script) {
        bool abierto = false;
        inst.desk.OnModal<frmAdicDeduc>([&](frmAdicDeduc& f) {
            abierto = true;
            script(f);
        });
        AbrirDetalle(run, kRuc, 1, "frmAdicDeduc", "", "520", false, "", {Value("103"), Value("Gastos")});
        EXPECT_TRUE(abierto);
    }
    std::string Linea103() {
        return db()
            .Scalar(
                "SELECT mto_base_trib FROM F945ADICDEDUC WHERE DOC_ID_D = ? AND anexo = '103' AND casilla = "
                "?",
                {Value(kRuc), Value("520")})
            .Text();
    }
    // The saved return opened as from the list, where the entry forms find it.
    Frm937& Abierta() {
        run.giOpcion = 1;
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        // The reference is taken before the pointer is handed over. It refers to the form itself
        // and stays good after the move, until the next call replaces `gfrmDeclaracion`; callers
        // must not keep it beyond that.
        Frm937& r = *f;
        run.gfrmDeclaracion = std::move(f);
        return r;
    }
};

TEST_F(FilaDeLista, ARowSavedUnchangedAsksNothingAndARealChangeIsAskedAboutAndStored) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    // The lists share one saved return, and each round leaves its change stored in it. The order
    // does not matter, because a round looks only at its own row and takes a new dump to compare
    // with.
    for (const Caso& l : Listas()) {
        SCOPED_TRACE(l.nombre);
        ASSERT_EQ(Filas(std::string("SELECT count(*) FROM ") + l.tabla + " WHERE DOC_ID_D = ? AND " + l.donde,
                        {Value(kRuc), l.valor}),
                  1);
        // Modificar, then Salir, then Modificar and Grabar: no question anywhere, the return as saved.
        {
            Frm937& d = Abierta();
            // Taken once the return is open, so the comparison covers what the entry form and the
            // exit do, not the opening.
            const auto antes = VolcadoGrabado();
            const std::size_t mensajes = inst.desk.Messages().size();
            Abrir(l, 2, Claves(l), [&](Form& f) {
                Boton(f, false).UserClick();
                EXPECT_FALSE(f.IsLoaded());
            });
            // The keys are read again rather than reused, so the second visit starts from the
            // working row as the first one left it.
            Abrir(l, 2, Claves(l), [&](Form& f) {
                Boton(f, true).UserClick();
                EXPECT_FALSE(f.IsLoaded());
            });
            d.CmdCancelar_Click();
            EXPECT_FALSE(d.IsLoaded());
            // An equal count means that neither the entry form nor the return showed anything. The
            // dump is compared as well, because a silent write would leave the count as it was.
            EXPECT_EQ(inst.desk.Messages().size(), mensajes) << inst.desk.Messages().back().text;
            EXPECT_EQ(VolcadoGrabado(), antes)
                << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
            inst.desk.VerifyAllUsed();
        }
        // One real change: the entry form's Salir asks and Sí writes it; leaving the return asks,
        // and Sí stores it.
        {
            Frm937& d = Abierta();
            // Guards the last check of the block: if the saved value were already the changed one,
            // that check would pass without anything being stored.
            ASSERT_NE(Guardado(l), l.cambiado);
            Abrir(l, 2, Claves(l), [&](Form& f) {
                l.cambiar(f);
                // The answer is queued before the click, because the question comes up during it.
                // The row is left through the exit button, not the save button, so it is the Sí
                // that writes the change to the working table.
                inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
                Boton(f, false).UserClick();
                EXPECT_FALSE(f.IsLoaded());
            });
            inst.desk.ExpectMsgBox(kPregunta, vbYes);
            inst.desk.AllowUnqueuedOkOnly();  // the save's own messages
            d.CmdCancelar_Click();
            inst.desk.AllowUnqueuedOkOnly(false);
            // Both answers must have been used. If either form left without asking, its queued
            // answer would remain and fail here.
            inst.desk.VerifyAllUsed();
            EXPECT_FALSE(d.IsLoaded());
            // The end of the whole path: from the entry form to the working table, and from there
            // to the saved table. For the partners, 12.50 has become 20.
            EXPECT_EQ(Guardado(l), l.cambiado);
        }
    }
}

// Box 103's line after the return is reopened: Aceptar with nothing changed asks nothing on
// leaving; another base is asked about and Sí stores it.
TEST_F(FilaDeLista, Box103sLineAcceptedUnchangedAsksNothingAndAChangeIsStored) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    // The starting amount both halves rely on. The first must leave it alone and the second turns
    // it into 90.
    ASSERT_EQ(Linea103(), "80");
    {
        Frm937& d = Abierta();
        const auto antes = VolcadoGrabado();
        const std::size_t mensajes = inst.desk.Messages().size();
        Linea([](frmAdicDeduc& f) {
            // Shows that the reopened line carries the stored amount, so accepting it really is a
            // save without changes and not the entry of a new line.
            EXPECT_EQ(f.TxtMonto(1).Text.get(), "80");
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        d.CmdCancelar_Click();
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(inst.desk.Messages().size(), mensajes) << inst.desk.Messages().back().text;
        EXPECT_EQ(VolcadoGrabado(), antes) << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
    }
    // Opens the return a second time, which replaces the form of the block above; that is why its
    // reference was confined to the block.
    Frm937& d = Abierta();
    Linea([](frmAdicDeduc& f) {
        f.TxtMonto(1).Text = "90";
        // The second amount follows the first when it held the same 80, so the line stays
        // consistent in both boxes. If the form had put another value there, it is left as it is.
        if (f.TxtMonto(2).Text.get() == "80") f.TxtMonto(2).Text = "90";
        f.CmdGrabar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // Unlike the lists, the line is accepted with its own button, so the one question to queue is
    // that of the return.
    inst.desk.ExpectMsgBox(kPregunta, vbYes);
    inst.desk.AllowUnqueuedOkOnly();
    d.CmdCancelar_Click();
    inst.desk.AllowUnqueuedOkOnly(false);
    inst.desk.VerifyAllUsed();
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Linea103(), "90");
}

}  // namespace
}  // namespace qz
