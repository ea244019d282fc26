// The detail lists of the complementary information: their buttons through stand-in entry forms
// registered under the dispatcher's keys, and the Yes/No question of each list.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Legacy.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"
#include "shell/frmUbigeo.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// An entry form of the dispatcher's table: publishes every member of its row and keeps them.
class Entrada : public FormaPublica {
  public:
    // Builds its interface from the dispatcher's row for clase, which has to exist because the
    // pointer is used unchecked. Indexing a map creates the entry with an empty or zero value, and
    // std::map elements keep their address while others are added, so a member published by
    // reference stays valid through the loop.
    Entrada(RunState&, std::string clase) : FormaPublica(clase) {
        const FilaDespacho* fila = BuscarFilaDespacho(clase);
        for (int i = 0; i < fila->CantidadAsignaciones(); ++i) {
            const std::string m(fila->asignaciones[i].miembro);
            switch (fila->asignaciones[i].tipo) {
                case TipoMiembro::String:
                    Publicar(m, textos[m]);
                    break;
                case TipoMiembro::Integer:
                    Publicar(m, enteros[m]);
                    break;
                case TipoMiembro::Byte:
                    Publicar(m, bytes[m]);
                    break;
                case TipoMiembro::Boolean:
                    Publicar(m, logicos[m]);
                    break;
                case TipoMiembro::Double:
                    Publicar(m, dobles[m]);
                    break;
            }
        }
    }
    // The rows publish iAccion either as Integer or as Byte. The integer map holds the key only if
    // the constructor published it there, so count picks the right map without creating an entry
    // in enteros.
    int Accion() { return enteros.count("iAccion") ? enteros["iAccion"] : bytes["iAccion"]; }
    std::map<std::string, std::string> textos;
    std::map<std::string, std::int16_t> enteros;
    std::map<std::string, std::uint8_t> bytes;
    std::map<std::string, bool> logicos;
    std::map<std::string, double> dobles;
};

// One call of an entry form as it saw it.
struct Apertura {
    std::string forma;
    // The tests expect 1 from Nuevo and 2 from Modificar.
    int accion;
    std::string ruc;
    std::vector<std::string> claves;  // the key members in the order of the row
};

// One list of the table.
struct Caso {
    // Equals the test parameter and the position in Casos(). The tests also branch on it where
    // lists differ, chiefly for 6 and 7, which share one table.
    int lista;
    const char* tabla;
    const char* forma;
    // Index 0 is Nuevo, 1 Modificar and 2 Eliminar. The accessors are functions so that one static
    // table serves whichever form the running test has opened.
    std::function<ControlArray<CommandButton>&(Frm937&)> botones;
    // Index 0 is the answer "No" and 1 is "Si".
    std::function<ControlArray<OptionButton>&(Frm937&)> pregunta;
    std::function<DataControl&(Frm937&)> dta;
    std::function<Grid&(Frm937&)> grd;
    // Two rows sharing part of the key; the first is the one deleted.
    std::map<std::string, Value> fila1, fila2;
    std::vector<std::string> clavesModificar;  // what Modificar on fila1 hands over
    // What Nuevo hands over: blank keys, except that lists 6 and 7 already carry their operation
    // kind, "1" or "2", as the first one. The royalties entry is not compared.
    std::vector<std::string> clavesNuevo;
    const char* vacioModificar;  // message of Modificar on an empty list, nullptr: none
    // Unlike vacioModificar, nullptr here does not mean silence: EmptyListGuards then expects one
    // of the "Tiene que seleccionar" messages.
    const char* vacioEliminar;
    const char* confirmacion;
    int icono, defecto;
    // Only the beginning of the question, since the test checks that the text starts with it.
    const char* preguntaNo;
};

// Expands to the four accessors in the order of the fields botones, pregunta, dta and grd. The
// reference return types are spelled out because a lambda would otherwise deduce a value and try
// to copy the control.
#define LISTA(b, o, d, g)                                             \
    [](Frm937& f) -> ControlArray<CommandButton>& { return f.b; },    \
        [](Frm937& f) -> ControlArray<OptionButton>& { return f.o; }, \
        [](Frm937& f) -> DataControl& { return f.d; }, [](Frm937& f) -> Grid& { return f.g; }

// Day and month are both valid as either, so swapping them gives another real date: 5 March
// becomes 3 May, which is exactly the contract date of the second royalties row. The key is
// expected day first, as "05/03/2010".
const Date kFecha{2010, 3, 5};

// The order must follow lista, because C() indexes this vector with the test parameter and Abrir
// indexes its tabs the same way. In lists with several key columns the two rows differ in a single
// one: shrinkage in the document number, 77 against 78, and impairment in id_juzg_paz, "jp"
// against "JQ". A delete that left out that column would take both rows.
const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        {0,
         "TMPF935ALQUILER",
         "frmDetalleAlquileres",
         LISTA(cmdAlquileres, OptAlquileres, dtaAlquileres, grdAlquileres),
         {{"tipo_doc", 1}, {"nro_doc", "40112233"}, {"des_nom_razon", "UNO"}},
         {{"tipo_doc", 6}, {"nro_doc", "40112233"}, {"des_nom_razon", "DOS"}},
         {"1", "40112233"},
         {"", ""},
         "No existen datos para modificar.",
         "No existen registros para eliminar.",
         "Desea eliminar los datos del alquiler ?",
         vbQuestion,
         2,
         "Usted tiene registrado detalle de gastos por alquileres."},
        {1,
         "TMPF935MERMAS",
         "frmDetalleMermas",
         LISTA(cmdMermas, OptMermas, dtaMermas, grdMermas),
         {{"ind_inf_tecnico", 1}, {"num_inf_tecnico", "A1"}, {"tip_documento", 1}, {"num_documento", "77"}},
         {{"ind_inf_tecnico", 1}, {"num_inf_tecnico", "A1"}, {"tip_documento", 1}, {"num_documento", "78"}},
         {"1", "A1", "1", "77"},
         {"", "", "", ""},
         nullptr,
         nullptr,
         "Desea eliminar los datos de la merma ?",
         vbQuestion,
         2,
         "Usted tiene registrado detalle de Mermas."},
        {2,
         "TMPF935DESMEDROS",
         "frmDetalleDesmedros",
         LISTA(cmdDesmedros, OptDesmedros, dtaDesmedros, grdDesmedros),
         {{"num_corr_desm", 1},
          {"ind_destruccion", 2},
          {"tip_documento", 1},
          {"num_documento", "77"},
          {"id_juzg_paz", "jp"}},
         {{"num_corr_desm", 1},
          {"ind_destruccion", 2},
          {"tip_documento", 1},
          {"num_documento", "77"},
          {"id_juzg_paz", "JQ"}},
         {"2", "1", "77", "jp", "1"},
         {"", "", "", "", ""},
         nullptr,
         nullptr,
         "Desea eliminar los datos del desmedro ?",
         vbQuestion,
         2,
         "Usted tiene registrado detalle de Desmedros."},
        {3,
         "TMPF935REGALIAS",
         "frmDetalleRegalias",
         LISTA(cmdRegalias, OptRegalias, dtaRegalias, grdRegalias),
         {{"tip_documento", 6}, {"num_documento", "20100070970"}, {"fec_contrato", kFecha}},
         {{"tip_documento", 6}, {"num_documento", "20100070970"}, {"fec_contrato", Date{2010, 5, 3}}},
         {"6", "20100070970", "05/03/2010"},
         {"", "", ""},
         nullptr,
         nullptr,
         "Desea eliminar los datos de la regalía ?",
         vbQuestion,
         2,
         "Usted tiene registrado detalle de Regalías."},
        {4,
         "TMPF935PEREXTRA",
         "frmPerdidasExtraord",
         LISTA(cmdPerdidasExtraord, OptPerdidaExtraord, dtaPerdidasExtraord, grdPerdidasExtraord),
         {{"num_corr_perd", 1}},
         {{"num_corr_perd", 2}},
         {"1"},
         {""},
         nullptr,
         nullptr,
         "Desea eliminar los datos de la pérdida extraordinaria ?",
         vbQuestion,
         2,
         "Usted tiene registrado detalle de Pérdidas Extraordinarias."},
        {5,
         "TMPF943DESUSO",
         "frmDetalleDesuso",
         LISTA(cmdDistribucion, optDesuso, dtaDesuso, grdDesuso),
         {{"cod_activo", "01"}, {"num_inf_tecnico", "I9"}, {"tip_documento", 1}, {"num_documento", "77"}},
         {{"cod_activo", "02"}, {"num_inf_tecnico", "I9"}, {"tip_documento", 1}, {"num_documento", "77"}},
         {"01", "I9", "1", "77"},
         {"", "", "", ""},
         "No existen datos para modificar.",
         "No existen datos para eliminar.",
         "¿Esta seguro de eliminar el registro?",
         vbInformation,
         1,
         "Usted tiene registrado detalle de deducciones por desuso"},
        {6,
         "TMPF943OPERFIN",
         "frmOperacFinancieras",
         LISTA(cmdOperAdminis, OptOperFinAdmin, dtaOperAdministradas, grdOperAdministradas),
         {{"ind_tipo_oper", 1}, {"correl_cont", 3}, {"tip_documento", 1}, {"num_documento", "77"}},
         {{"ind_tipo_oper", 2}, {"correl_cont", 3}, {"tip_documento", 1}, {"num_documento", "77"}},
         {"1", "3", "1", "77"},
         {"1", "", "", ""},
         nullptr,
         nullptr,
         "Desea eliminar los datos de la operacion ?",
         vbQuestion,
         2,
         "Usted tiene registrado detalle de operaciones."},
        {7,
         "TMPF943OPERFIN",
         "frmOperacFinancieras",
         LISTA(cmdAdministradorOper, OptOperAdminFin, dtaAdministradorOper, grdAdmistOperaciones),
         {{"ind_tipo_oper", 2}, {"correl_cont", 3}, {"tip_documento", 1}, {"num_documento", "77"}},
         {{"ind_tipo_oper", 1}, {"correl_cont", 3}, {"tip_documento", 1}, {"num_documento", "77"}},
         {"2", "3", "1", "77"},
         {"2", "", "", ""},
         nullptr,
         nullptr,
         "Desea eliminar los datos de la operacion ?",
         vbQuestion,
         2,
         "Usted tiene registrado detalle de operaciones administradas."},
    };
    return casos;
}

// The stand-in entry forms, each call recorded.
class ConEntradas : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        test::DeclaracionPrueba::SetUp();
        ConectarMensajesUtil(run);
        for (const char* clase :
             {"frmDetalleAlquileres", "frmDetalleMermas", "frmDetalleDesmedros", "frmDetalleRegalias",
              "frmPerdidasExtraord", "frmDetalleDesuso", "frmOperacFinancieras", "frmDetalleSocios",
              "frmDetVehiculos", "frmImportarSocios", "frmDetalleMineras", "frmDetalleHidrocarburos",
              "frmNoDomic"}) {
            const std::string c = clase;
            // The name is captured by value: the factory runs when a button opens the form, long
            // after this loop variable is gone.
            RegistrarForma(run, c, [c](RunState& r) { return std::make_unique<Entrada>(r, c); });
            inst.desk.OnEveryModal(c, [this, c](Form& forma) {
                auto& e = dynamic_cast<Entrada&>(forma);
                Apertura a{c, e.Accion(), e.textos["sRuc"], {}};
                // Goes through the row again and keeps the members whose origin is Clave, so the
                // recorded keys follow the order of the row and not the alphabetical order of the
                // maps.
                const FilaDespacho* fila = BuscarFilaDespacho(c);
                for (int i = 0; i < fila->CantidadAsignaciones(); ++i)
                    if (fila->asignaciones[i].origen == Origen::Clave) {
                        const std::string m(fila->asignaciones[i].miembro);
                        // Text keys are kept as they are and the others are read as bytes;
                        // to_string gives the number, so a document type of 1 is recorded as "1".
                        a.claves.push_back(e.textos.count(m) ? e.textos[m] : std::to_string(e.bytes[m]));
                    }
                // Recorded before alAbrir runs, because CambioDeContribuyente::Nuevo reads the RUC
                // of this very call from aperturas.back().
                aperturas.push_back(a);
                // Stands for what the user would save in the entry form. It has to write before
                // the form unloads, so that the row is there when the button's code goes on and
                // refreshes its list. Calling an empty std::function would throw, hence the test.
                if (alAbrir) alAbrir();
                forma.Unload();
            });
        }
    }
    // Grows through the whole test and is not cleared between clicks, so the second opening is
    // found at index 1.
    std::vector<Apertura> aperturas;
    // Optional action of the next openings. The tests give it lambdas that capture by reference,
    // so it is set back to nullptr when later openings must write nothing.
    std::function<void()> alAbrir;
};

// Runs each test once per list; the parameter is the index into Casos().
class Listas : public ConEntradas, public ::testing::WithParamInterface<int> {
  protected:
    // Leaves the return loaded with the list's question on "Si", its buttons reachable, no pending
    // change and the message count taken. The tests call it before adding rows, since Filas
    // refreshes a control of the open form.
    void Abrir() {
        Cabecera(kRuc);
        f = Forma();
        inst.desk.ShowModeless(*f);
        ASSERT_TRUE(f->IsLoaded());
        SinPestanas(*f);
        // The tab of the list, so that its buttons can be reached.
        constexpr int kPestana[] = {6, 7, 7, 9, 2, 1, 8, 8};
        f->SSTab1.Tab = 5;
        // Three levels of tabs: the list's page inside page 5, then an inner tab where two lists
        // share a page. Shrinkage and impairment are both on 7, so SSTab6 chooses between them;
        // the two operation lists are both on 8, so SSTab7 does.
        f->SSTab4.Tab = kPestana[GetParam()];
        f->SSTab6.Tab = GetParam() == 2 ? 1 : 0;
        f->SSTab7.Tab = GetParam() == 7 ? 1 : 0;
        // Must be read before the next line selects "Si". QuestionNoAsksBeforeDeletingTheRows
        // needs the loaded answer to know whether going back to "No" counts as a change.
        abiertaConNo = C().pregunta (*f)(0).Value.get();
        C().pregunta (*f)(1).Value = true;
        // Selecting "Si" marks the return as changed, so the flag is cleared for the tests to see
        // only what their own clicks do.
        f->AlgunCambio = false;
        // Taken last, so that boxes shown while loading or while answering the question stay out
        // of Mensajes().
        base = inst.desk.Messages().size();
    }
    // The message boxes shown since the list was opened.
    std::vector<MessageBoxRecord> Mensajes() const {
        return {inst.desk.Messages().begin() + static_cast<long>(base), inst.desk.Messages().end()};
    }
    const Caso& C() const { return Casos()[GetParam()]; }
    bool abiertaConNo = false;  // the list's question answered "No" as the return was opened
    // Writes both rows straight into the working table, behind the form's back, so the data
    // control has to be refreshed before the grid shows them. This overload hides the base's
    // Filas, which is why Cuenta names the base class.
    void Filas(const Caso& c) {
        Fila(c.tabla, kRuc, c.fila1);
        Fila(c.tabla, kRuc, c.fila2);
        c.dta(*f).Refresh();
    }
    // Counts the whole table with no filter on the operation kind. For lists 6 and 7 it therefore
    // also counts the row that their grid does not show.
    long Cuenta(const char* tabla) {
        return test::DeclaracionPrueba::Filas(std::string("SELECT count(*) FROM ") + tabla);
    }
    // Makes current the row of the list that carries fila1.
    void Elegir(const Caso& c) {
        Grid& g = c.grd(*f);
        DataControl& d = c.dta(*f);
        // Moving the grid's row also moves the recordset, whose fields are then compared as text
        // with every column of fila1. The search returns at the match and so leaves that row
        // current for the button under test.
        for (int r = 0; r < g.RowCount(); ++r) {
            g.SetRow(r);
            bool igual = true;
            for (const auto& [campo, v] : c.fila1)
                igual = igual && d.Recordset().Fields(campo).Text() == v.Text();
            if (igual) return;
        }
        // Without this a test would go on with the last row current and modify or delete the wrong
        // one.
        FAIL() << "fila1 not listed";
    }

    std::unique_ptr<Frm937> f;
    std::size_t base = 0;
};

TEST_P(Listas, NuevoAndModificarHandTheirKeysAndRefreshTheList) {
    const Caso& c = C();
    Abrir();
    Filas(c);
    // Nuevo: the entry form writes a row, the list shows it.
    alAbrir = [&] { Fila(c.tabla, kRuc, {{"tip_documento", 4}}); };
    // The default row above suits the lists that have tip_documento; the following lines replace
    // it where the columns or the visible rows differ.
    if (c.lista == 0) alAbrir = [&] { Fila(c.tabla, kRuc, {{"tipo_doc", 4}, {"nro_doc", "X"}}); };
    if (c.lista == 4) alAbrir = [&] { Fila(c.tabla, kRuc, {{"num_corr_perd", 9}}); };
    // lista - 5 gives the list's own operation kind: 1 for list 6 and 2 for list 7. A row of the
    // other kind would not show up in the list.
    if (c.lista >= 6)
        alAbrir = [&] { Fila(c.tabla, kRuc, {{"ind_tipo_oper", c.lista - 5}, {"correl_cont", 8}}); };
    if (c.lista == 5) alAbrir = [&] { Fila(c.tabla, kRuc, {{"cod_activo", "09"}}); };
    c.botones (*f)(0).UserClick();
    ASSERT_EQ(aperturas.size(), 1u);
    EXPECT_EQ(aperturas[0].forma, c.forma);
    EXPECT_EQ(aperturas[0].accion, 1);
    EXPECT_EQ(aperturas[0].ruc, kRuc);
    if (c.lista != 3) {
        EXPECT_EQ(aperturas[0].claves, c.clavesNuevo);
    }
    // The two rows of Filas plus the one just written make 3. In lists 6 and 7 the second row
    // belongs to the other kind, so 1 + 1 = 2 are listed.
    const long filas = c.lista >= 6 ? 2 : 3;
    EXPECT_EQ(Frm937::FilasLista(c.dta(*f)), filas);
    alAbrir = nullptr;

    // Modificar on fila1: its keys, and for rentals and disuse the same row current again.
    Elegir(c);
    const int fila = c.grd(*f).Row();
    c.botones (*f)(1).UserClick();
    ASSERT_EQ(aperturas.size(), 2u);
    EXPECT_EQ(aperturas[1].accion, 2);
    EXPECT_EQ(aperturas[1].claves, c.clavesModificar);
    // A message for Modificar on an empty list also marks the two lists, 0 and 5, that are
    // expected to come back to the same row.
    if (c.vacioModificar != nullptr) {
        EXPECT_EQ(c.grd(*f).Row(), fila);
    }
    EXPECT_TRUE(Mensajes().empty());
    // Opening the entry forms, even when one writes a row, does not mark the return itself as
    // changed.
    EXPECT_FALSE(f->AlgunCambio);
}

TEST_P(Listas, EliminarDeletesExactlyTheCurrentRowAfterItsConfirmation) {
    const Caso& c = C();
    Abrir();
    Filas(c);
    Elegir(c);
    // Declines first: the row must survive a "No" before the same click is repeated with "Yes".
    inst.desk.ExpectMsgBox(vbNo);
    c.botones (*f)(2).UserClick();
    EXPECT_EQ(Cuenta(c.tabla), 2);
    // Selected again so that the second click does not depend on where the declined one left the
    // grid.
    Elegir(c);
    inst.desk.ExpectMsgBox(vbYes);
    c.botones (*f)(2).UserClick();
    ASSERT_EQ(Mensajes().size(), 2u);
    // The first box is the declined one; the second is the confirmation that led to the deletion.
    const MessageBoxRecord m = Mensajes()[1];
    EXPECT_EQ(m.text, c.confirmacion);
    EXPECT_EQ(m.icon, c.icono);
    EXPECT_EQ(m.defaultButton, c.defecto);
    EXPECT_EQ(m.buttons, vbYesNo);
    EXPECT_EQ(m.title, f->Caption.get());
    // The row sharing part of the key (or the other operation kind) stays.
    EXPECT_EQ(Cuenta(c.tabla), 1);
    // The surviving row is fila2. In lists 6 and 7 it is of the other kind, so the table keeps 1
    // row while the grid shows 0.
    const long visibles = c.lista >= 6 ? 0 : 1;
    EXPECT_EQ(Frm937::FilasLista(c.dta(*f)), visibles);
    EXPECT_FALSE(f->AlgunCambio);
}

TEST_P(Listas, EmptyListGuards) {
    const Caso& c = C();
    Abrir();
    // These warnings have only an OK button and their number varies by list, so they are let
    // through here and compared afterwards.
    inst.desk.AllowUnqueuedOkOnly();
    c.botones (*f)(1).UserClick();
    c.botones (*f)(2).UserClick();
    EXPECT_TRUE(aperturas.empty());
    // Makes sure that the button really could be clicked, so that an unreachable control is not
    // mistaken for a guard.
    ASSERT_TRUE(c.botones(*f)(2).Reachable());
    std::vector<std::string> esperados;
    if (c.vacioModificar) esperados.push_back(c.vacioModificar);
    // The messages are expected in click order. Rentals give two, one for Modificar and one for
    // Eliminar; shrinkage gives one, the general wording, which in list 7 alone has "el registro".
    esperados.push_back(c.vacioEliminar ? c.vacioEliminar
                        : c.lista == 7  ? "Tiene que seleccionar el registro a eliminar."
                                        : "Tiene que seleccionar registro a eliminar.");
    std::vector<std::string> vistos;
    for (const MessageBoxRecord& m : Mensajes()) {
        vistos.push_back(m.text);
        EXPECT_EQ(m.title, "Error");
    }
    EXPECT_EQ(vistos, esperados);
}

TEST_P(Listas, QuestionNoAsksBeforeDeletingTheRows) {
    const Caso& c = C();
    Abrir();
    ControlArray<OptionButton>& o = c.pregunta(*f);
    // Abrir left "Si" selected, so the question goes to "No" and back to make the answer really
    // change and its code run.
    o(0).Value = true;
    o(1).Value = true;
    EXPECT_TRUE(c.botones(*f)(2).Enabled.get());
    EXPECT_TRUE(c.grd(*f).Enabled.get());
    EXPECT_TRUE(f->AlgunCambio);  // the answer is stored: every list's question marks the return
    f->AlgunCambio = false;

    // Without rows: nothing asked, the list closes. "No" again is a change unless the return was
    // opened with it.
    o(0).Value = true;
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(c.botones(*f)(0).Enabled.get());
    EXPECT_FALSE(c.grd(*f).Enabled.get());
    EXPECT_EQ(f->AlgunCambio, !abiertaConNo);

    // With rows: declining selects "Si" again and keeps them.
    o(1).Value = true;
    // The rows come after "Si" is selected again; until here the table was empty, which is why the
    // earlier "No" asked nothing.
    Filas(c);
    inst.desk.ExpectMsgBox(vbNo);
    o(0).Value = true;
    ASSERT_EQ(Mensajes().size(), 1u);
    const MessageBoxRecord m = Mensajes()[0];
    // InStr counts from 1, so 1 means that the message begins with the list's sentence; whatever
    // follows it is left open.
    EXPECT_EQ(InStr(m.text, c.preguntaNo), 1) << m.text;
    EXPECT_EQ(m.icon, vbQuestion);
    EXPECT_EQ(m.defaultButton, 1);
    EXPECT_TRUE(o(1).Value.get());
    EXPECT_FALSE(o(0).Value.get());
    EXPECT_TRUE(c.botones(*f)(1).Enabled.get());
    EXPECT_EQ(Cuenta(c.tabla), 2);

    // Accepting deletes the return's rows of that list (not the other operation kind).
    inst.desk.ExpectMsgBox(vbYes);
    o(0).Value = true;
    // In lists 6 and 7 the row of the other kind remains in the shared table, so 1 is left there
    // although the list itself is empty.
    EXPECT_EQ(Cuenta(c.tabla), c.lista >= 6 ? 1 : 0);
    EXPECT_EQ(Frm937::FilasLista(c.dta(*f)), 0);
    EXPECT_FALSE(c.botones(*f)(1).Enabled.get());
}

// The upper end is excluded, so the parameters are 0 to 7. A new list needs an entry in Casos(), a
// tab in Abrir and a higher end here.
INSTANTIATE_TEST_SUITE_P(OchoListas, Listas, ::testing::Range(0, 8));

using SociosYVehiculos = ConEntradas;

TEST_F(SociosYVehiculos, PartnersKeepToAHundredAndDeleteOnlyTheMatchingOne) {
    Cabecera(kRuc);
    auto f = Forma();
    inst.desk.ShowModeless(*f);
    ConectarMensajesUtil(run);
    // Documents "0" to "98" make 99 partners. The hundredth repeats document "0" under another
    // partner type, so it both reaches the limit and shares part of the first one's key.
    for (int i = 0; i < 99; ++i)
        Fila("TMPF935SOCIOS", kRuc,
             {{"tipo_socio", "01"}, {"tipo_doc_socio", 1}, {"nro_doc_socio", std::to_string(i)}});
    Fila("TMPF935SOCIOS", kRuc, {{"tipo_socio", "02"}, {"tipo_doc_socio", 1}, {"nro_doc_socio", "0"}});
    f->dtaSocios.Refresh();
    const std::size_t antes = inst.desk.Messages().size();
    inst.desk.ExpectMsgBox(vbOK);
    f->cmdSocios(0).OnClick();  // 100 partners: nothing opens
    ASSERT_EQ(inst.desk.Messages().size(), antes + 1);
    EXPECT_EQ(inst.desk.Messages().back().text,
              " Solo deben registrarse los 100 principales socios. Estan registrados 100");
    EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
    EXPECT_TRUE(aperturas.empty());
    // The import button is not stopped by the limit: it opens at 100 partners and hands over that
    // count as its key.
    f->cmdSocios(3).OnClick();
    ASSERT_EQ(aperturas.size(), 1u);
    EXPECT_EQ(aperturas[0].forma, "frmImportarSocios");
    EXPECT_EQ(aperturas[0].claves, std::vector<std::string>{"100"});

    // The first row ("01", 1, "0") goes; ("02", 1, "0") stays.
    f->grdPricipalesSocios.SetRow(0);
    // Read before the deletion, while the row is still current, so that the query below looks for
    // the type that was really deleted.
    const std::string tipo = f->dtaSocios.Recordset().Fields("tipo_socio").Text();
    inst.desk.ExpectMsgBox("Desea eliminar los datos del socio ?", vbYes);
    f->cmdSocios(2).OnClick();
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 99);
    EXPECT_EQ(
        Filas("SELECT count(*) FROM TMPF935SOCIOS WHERE tipo_socio = ? AND nro_doc_socio = '0'", {tipo}), 0);
    // Two partners had document "0"; exactly one left shows that the deletion compared the type as
    // well.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS WHERE nro_doc_socio = '0'"), 1);
    f->cmdSocios(0).OnClick();  // 99: the entry form opens
    ASSERT_EQ(aperturas.size(), 2u);
    EXPECT_EQ(aperturas[1].forma, "frmDetalleSocios");
    EXPECT_EQ(aperturas[1].accion, 1);
}

TEST_F(SociosYVehiculos, VehiclesQuestionAndModifyKeepTheirRow) {
    Cabecera(kRuc);
    auto f = Forma();
    inst.desk.ShowModeless(*f);
    ConectarMensajesUtil(run);
    f->optAutos(1).Value = true;
    EXPECT_TRUE(f->cmdVehiculos(1).Enabled.get());
    // The three share week and category, so the plate alone tells them apart.
    for (const char* placa : {"AAA-111", "BBB-222", "CCC-333"})
        Fila("TMPF935VEHIC", kRuc, {{"semana", 1}, {"cod_categ", "A2"}, {"des_placa", placa}});
    f->dtaVehiculos.Refresh();
    // Rows count from 0, so this is the third one, CCC-333. Choosing a row other than the first
    // makes it visible if Modificar loses its place.
    f->grdVehiculos.SetRow(2);
    f->AlgunCambio = false;
    f->cmdVehiculos(1).OnClick();
    ASSERT_EQ(aperturas.size(), 1u);
    EXPECT_EQ(aperturas[0].claves, (std::vector<std::string>{"A2", "CCC-333"}));
    EXPECT_EQ(f->grdVehiculos.Row(), 2);

    // Declining keeps the rows and "Si"; accepting deletes them and closes the boxes.
    inst.desk.ExpectMsgBox(vbNo);
    f->optAutos(0).Value = true;
    EXPECT_TRUE(f->optAutos(1).Value.get());
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935VEHIC"), 3);
    // Filled beforehand so that the check after accepting proves the box was emptied and not
    // merely blank all along.
    f->txtValor(877).Text = "3";
    inst.desk.ExpectMsgBox("Usted tiene registrado detalle de Vehiculos.", vbYes);
    f->optAutos(0).Value = true;
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935VEHIC"), 0);
    EXPECT_EQ(f->txtValor(877).Text.get(), "");
    EXPECT_FALSE(f->cmdVehiculos(0).Enabled.get());
    EXPECT_EQ(f->txtValor(877).BackColor.get(), kColorBarraDesplazamiento);
}

TEST_F(SociosYVehiculos, TheLocationButtonHandsTheChosenZone) {
    Cabecera(kRuc);
    auto f = Forma();
    inst.desk.ShowModeless(*f);
    std::string caption;
    // The caption is copied while the modal form is still open; the click then ends it so that
    // OnClick can return.
    inst.desk.OnModal<frmUbigeo>([&](frmUbigeo& u) {
        caption = u.Caption.get();
        u.cmdAccion(1).UserClick();
    });
    // The option's index is one less than the zone: option 1 yields zone "2", both in run and in
    // the caption.
    f->OptZona(1).Value = true;
    f->CmdZona1.OnClick();
    EXPECT_EQ(run.gsZonaUbigeo, "2");
    EXPECT_EQ(caption, "Ubigeo Zona 2");
}

// Every list and register of the return form: the button that opens its entry form, the grid,
// the table its entry form writes (the working copy, or for the payees the saved table) and the
// row it writes there, and which rows of the table are the list's.
struct Rejilla {
    // Only labels the failures, since one test goes through every list in loops.
    const char* nombre;
    // Pointers to members instead of references, so the same entry works on the form being edited
    // and on the one reopened later.
    ControlArray<CommandButton> Frm937Controles::*botones;
    Grid Frm937Controles::*grd;
    const char* tabla;
    std::map<std::string, Value> fila;
    // SQL added after AND when the rows are counted. The default keeps every row; the two
    // financial operation lists share a table and narrow it to their own kind.
    const char* condicion = "1 = 1";
};

// The keys need not be unique across lists. Non-domiciled payees are the one entry whose table has
// no TMP prefix, which Grabada relies on.
const std::vector<Rejilla>& Rejillas() {
    using C = Frm937Controles;
    static const std::vector<Rejilla> r = {
        {"rentals",
         &C::cmdAlquileres,
         &C::grdAlquileres,
         "TMPF935ALQUILER",
         {{"tipo_doc", 6}, {"nro_doc", "20100070970"}, {"des_nom_razon", "INMOBILIARIA PROPIA"}}},
        {"partners",
         &C::cmdSocios,
         &C::grdPricipalesSocios,
         "TMPF935SOCIOS",
         {{"tipo_socio", "01"}, {"tipo_doc_socio", 1}, {"nro_doc_socio", "40119988"}, {"porcentaje", "10"}}},
        {"shrinkage",
         &C::cmdMermas,
         &C::grdMermas,
         "TMPF935MERMAS",
         {{"ind_inf_tecnico", 1}, {"num_inf_tecnico", "A1"}, {"tip_documento", 1}, {"num_documento", "77"}}},
        {"impairment",
         &C::cmdDesmedros,
         &C::grdDesmedros,
         "TMPF935DESMEDROS",
         {{"num_corr_desm", 1}, {"ind_destruccion", 2}, {"tip_documento", 1}, {"num_documento", "77"}}},
        {"royalties",
         &C::cmdRegalias,
         &C::grdRegalias,
         "TMPF935REGALIAS",
         {{"tip_documento", 6}, {"num_documento", "20100070970"}, {"fec_contrato", kFecha}}},
        {"extraordinary losses",
         &C::cmdPerdidasExtraord,
         &C::grdPerdidasExtraord,
         "TMPF935PEREXTRA",
         {{"num_corr_perd", 1}}},
        {"obsolescence",
         &C::cmdDistribucion,
         &C::grdDesuso,
         "TMPF943DESUSO",
         {{"cod_activo", "01"}, {"num_inf_tecnico", "I9"}, {"tip_documento", 1}, {"num_documento", "77"}}},
        {"financial operations administered",
         &C::cmdOperAdminis,
         &C::grdOperAdministradas,
         "TMPF943OPERFIN",
         {{"ind_tipo_oper", 1}, {"correl_cont", 3}, {"tip_documento", 1}, {"num_documento", "77"}},
         "ind_tipo_oper = 1"},
        {"financial operations administering",
         &C::cmdAdministradorOper,
         &C::grdAdmistOperaciones,
         "TMPF943OPERFIN",
         {{"ind_tipo_oper", 2}, {"correl_cont", 3}, {"tip_documento", 1}, {"num_documento", "77"}},
         "ind_tipo_oper = 2"},
        {"vehicles",
         &C::cmdVehiculos,
         &C::grdVehiculos,
         "TMPF935VEHIC",
         {{"semana", 1}, {"cod_categ", "A2"}, {"des_placa", "AAA-111"}}},
        {"mining concessions",
         &C::cmdMineria,
         &C::grdMineria,
         "TMPF941MINERIA",
         {{"nro_anexo", 1}, {"nro_concesion", "C-1"}}},
        {"hydrocarbon blocks",
         &C::cmdHidrocarburos,
         &C::grdHidrocarburos,
         "TMPF941HIDROCAR",
         {{"nro_anexo", 1}, {"nro_lote", "L-1"}}},
        {"non-domiciled payees",
         &C::cmdNoDomic,
         &C::grdGastos,
         "F935NODOMIC",
         {{"Semana", 0},
          {"tipo_doc", "7"},
          {"nro_doc", "PX-1"},
          {"Beneficiario", "DE FUERA"},
          {"cod_pais", "9249"},
          {"No_retencion", "15000"}}},
    };
    return r;
}

class CambioDeContribuyente : public ConEntradas {
  protected:
    // The list's Nuevo, whose entry form writes the list's row for the return's taxpayer.
    void Nuevo(Frm937& f, const Rejilla& r) {
        // Uses the RUC that the dispatcher handed to this opening and not one given by the test,
        // so a form still holding the previous taxpayer would write its row under the wrong number
        // and the counts would show it.
        alAbrir = [&] { Fila(r.tabla, aperturas.back().ruc, r.fila); };
        (f.*r.botones)(0).OnClick();
        // The lambda refers to r, which belongs to the caller's loop, so it must not outlive this
        // call.
        alAbrir = nullptr;
    }
    // The list's rows of the taxpayer in `tabla` (the list's own, or its saved copy).
    long DelContribuyente(const Rejilla& r, const std::string& tabla, const std::string& ruc) {
        // The taxpayer is bound as a parameter, while the table and the condition are joined as
        // text because SQL cannot bind those.
        return Filas("SELECT count(*) FROM " + tabla + " WHERE DOC_ID_D = ? AND " + r.condicion, {ruc});
    }
    // Drops the three letters of the prefix: TMPF935SOCIOS is saved as F935SOCIOS, while
    // F935NODOMIC is already the saved table and stays as it is.
    static std::string Grabada(const Rejilla& r) {
        const std::string t = r.tabla;
        return t.starts_with("TMP") ? t.substr(3) : t;
    }
    // The amount of the trial balance's first account as its grid shows it.
    static std::string Importe(Frm937& f) {
        // Finds the column by its bound field, so the order of the columns does not matter. "no
        // row" and "no column" keep a missing grid apart from an empty text, which means an
        // account without amount.
        Grid& g = f.grdBalanceAPP;
        for (int c = 0; c < g.ColumnCount(); ++c)
            if (g.Columns(c).DataField.get() == "mov_ejerci_d")
                return g.RowCount() > 0 ? g.CellValue(0, c).Text() : "no row";
        return "no column";
    }
    // That amount typed into the trial balance's first account.
    void Teclear(Frm937& f, const std::string& importe) {
        // Writes to the lowest account code, which is expected to be the grid's first row, the one
        // Importe reads. The list is refreshed afterwards because the update bypasses the grid.
        db().Execute(
            "UPDATE TMPF945BALANCE SET mov_ejerci_d = ? WHERE codigo = (SELECT min(codigo) FROM "
            "TMPF945BALANCE)",
            {importe});
        f.RefrescarLista(f.dtaBalanceAPP);
    }
};

// A new return of 20501122336 with a row in every list and register and an amount in its trial
// balance. A taxpayer with a saved return is refused and changes nothing: every list shows its
// row. Another taxpayer taken, however it is given, starts with every list empty and the trial
// balance without amounts, as its boxes start; a row added to each list then shows alone. Grabar
// stores exactly what each list shows, and the return reopened shows it again.
TEST_F(CambioDeContribuyente, EveryListShowsWhatTheSaveStoresForTheTaxpayerTaken) {
    // Three taxpayers: a has the new return being filled in, guardada already has one and must be
    // refused, and b has none and must be accepted.
    const std::string a = kRuc, guardada = test::kOtroRuc, b = "20700002111";
    for (const test::DarContribuyente& forma : test::FormasDeDarContribuyente()) {
        SCOPED_TRACE(forma.como);
        // Each way of giving the taxpayer starts from empty tables; otherwise the return saved for
        // b in one round would make b refused in the next.
        for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
        Cabecera(guardada);
        auto d = Aprobada();  // a partner already listed
        ASSERT_EQ(d->sRuc, a);
        d->EnlazarNoDomiciliados();  // as its tab binds it
        // These lists depend on their question, so "Si" is selected before their Nuevo is clicked.
        for (auto* o : {&d->OptActEco, &d->OptMineria, &d->OptHidrocarburos}) test::Marcar(*o, 1);
        for (const Rejilla& r : Rejillas()) {
            Nuevo(*d, r);
            EXPECT_GE((*d.*r.grd).RowCount(), 1) << r.nombre;
            // Compared with the table and not with 1, because the approved return already lists a
            // partner and so that list holds more than the row added here.
            EXPECT_EQ((*d.*r.grd).RowCount(), DelContribuyente(r, r.tabla, a)) << r.nombre;
        }
        Teclear(*d, "500");
        ASSERT_EQ(Importe(*d), "500");

        inst.desk.ExpectMsgBox(kDeclaracionYaExiste, vbOK);
        forma.dar(*d, guardada);
        EXPECT_EQ(d->sDeclaracionNueva, "N");
        for (const Rejilla& r : Rejillas())
            EXPECT_EQ((*d.*r.grd).RowCount(), DelContribuyente(r, r.tabla, a)) << r.nombre << ", refused";
        EXPECT_EQ(Importe(*d), "500");

        forma.dar(*d, b);
        ASSERT_EQ(d->sRuc, b);
        for (const Rejilla& r : Rejillas()) {
            EXPECT_EQ((*d.*r.grd).RowCount(), 0) << r.nombre;
            // An empty grid alone could be a mere filter; the rows of a must also be gone from the
            // table, which for the payees is the saved one.
            EXPECT_EQ(DelContribuyente(r, r.tabla, a), 0) << r.nombre;
            Nuevo(*d, r);
            EXPECT_EQ((*d.*r.grd).RowCount(), 1) << r.nombre;
        }
        EXPECT_EQ(Importe(*d), "");
        Teclear(*d, "700");

        // The save may show OK boxes that do not matter here; the allowance is withdrawn right
        // after it.
        inst.desk.AllowUnqueuedOkOnly();
        d->CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        ASSERT_FALSE(d->bErrorGrabacion) << inst.desk.Messages().back().text;
        for (const Rejilla& r : Rejillas())
            EXPECT_EQ(DelContribuyente(r, Grabada(r), b), (*d.*r.grd).RowCount()) << r.nombre << ", saved";
        EXPECT_EQ(Filas("SELECT count(*) FROM F945BALANCE WHERE DOC_ID_D = ? AND mov_ejerci_d = '700'", {b}),
                  1);
        // The amount typed for the first taxpayer must not have reached the saved balance under
        // any number.
        EXPECT_EQ(Filas("SELECT count(*) FROM F945BALANCE WHERE mov_ejerci_d = '500'"), 0);
        d->AlgunCambio = false;
        d->Unload();

        // A fresh form for b reads what was saved, so a list that was right on screen but stored
        // wrongly fails here.
        auto g = Forma(b);
        inst.desk.ShowModeless(*g);
        ASSERT_TRUE(g->IsLoaded());
        g->EnlazarNoDomiciliados();  // as its tab binds it
        for (const Rejilla& r : Rejillas()) EXPECT_EQ((*g.*r.grd).RowCount(), 1) << r.nombre << ", reopened";
        EXPECT_EQ(Importe(*g), "700");
        g->AlgunCambio = false;
        g->Unload();
    }
}

class CargaListas : public test::DeclaracionPrueba {};

TEST_F(CargaListas, StoredNoReplayedByTheLoadAsksNothingAndKeepsTheRows) {
    Cabecera(kRuc);
    // The stored answer is "No" while a rental row is saved as well. Loading sets the option by
    // code, which could run the same question as a click and delete the row.
    Casilla(kRuc, "829", "0");
    Fila("F935ALQUILER", kRuc, {{"tipo_doc", 1}, {"nro_doc", "1"}});
    auto f = Forma();
    inst.desk.ShowModeless(*f);
    ASSERT_TRUE(f->IsLoaded());
    EXPECT_TRUE(f->OptAlquileres(0).Value.get());
    for (const MessageBoxRecord& m : inst.desk.Messages())
        EXPECT_EQ(InStr(m.text, "Usted tiene"), 0) << m.text;
    // The row was put in F935ALQUILER and is counted in the working table, so this also shows that
    // the load copied it.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER"), 1);
    EXPECT_FALSE(f->cmdAlquileres(0).Enabled.get());
}

}  // namespace
}  // namespace qz
