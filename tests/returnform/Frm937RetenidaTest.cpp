// The life of a return that the return form holds: taken when it is opened or when a new return's
// taxpayer is chosen, saved, released when the form goes, put back by No or by the next start.
// Each step does its whole work or is refused and told, the form and the stored rows as before
// it; the watch ends with the form whatever the release meets; and what the next start finds is
// the return as last saved, never one deleted since.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Casillas.h"
#include "common/CopiaGrabada.h"
#include "common/Tablas.h"
#include "declarations/ModDeclaraciones.h"
#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/AsistenteMensual.h"
#include "details/assistants/frmAdicDeduc.h"
#include "details/assistants/frmAsisCasillasEF.h"
#include "details/boxlists/frmNoDomic.h"
#include "details/fixedassets/FrmAnexo128.h"
#include "details/fixedassets/FrmAnexo317A.h"
#include "platform/data/Database.h"
#include "shell/Main.h"
#include "tests/details/AnexoActivoPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;
constexpr const char* kRucB = "20700002111";  // a taxpayer of the list without a return
constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";
constexpr const char* kError = "Error Número : ";
constexpr const char* kYaExiste =
    "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
    "contribuyente.";

// What the database meets at a step: another program holding its write lock past the wait, or
// the next write into its file failing as a failing disk does.
enum class Falla { Bloqueo, Disco };

class Averia {
  public:
    Averia(const std::string& ruta, Falla falla) {
        if (falla == Falla::Disco) {
            FailDatabaseWriteForTests(1);
            return;
        }
        otra_ = Database::Open(ruta);
        tr_.emplace(otra_);
    }
    ~Averia() { Fin(); }
    Averia(const Averia&) = delete;
    Averia& operator=(const Averia&) = delete;
    void Fin() {
        tr_.reset();
        if (otra_.IsOpen()) otra_.Close();
        FailDatabaseWriteForTests(0);
    }

  private:
    Database otra_;
    std::optional<Transaction> tr_;
};

class Retenida : public test::AnexoActivoPrueba {
  protected:
    using Grabadas = std::map<std::string, std::vector<std::string>>;

    void SetUp() override {
        FailDatabaseWriteForTests(0);  // before the run's connection opens: its writes can fail
        test::AnexoActivoPrueba::SetUp();
    }
    void TearDown() override {
        FailDatabaseWriteForTests(0);
        test::AnexoActivoPrueba::TearDown();
    }

    // Whether verimon and repluma refuse the return, from a connection of their own.
    bool Held(const std::string& ruc = kRuc) {
        Database otra = Database::Open(inst.base.Ruta());
        return CopiaGrabada::Retenida(otra, {ruc, "2010", "0951"});
    }
    long Copias() {
        return db().TableExists("COPIA_TABLAS") ? Filas("SELECT count(*) FROM COPIA_TABLAS") : 0;
    }
    long FilasDe(const std::string& ruc) {
        long n = 0;
        for (std::string_view t : kTablasDeclaracion)
            n += Filas("SELECT count(*) FROM " + std::string(t) + " WHERE DOC_ID_D = ?", {ruc});
        return n;
    }
    std::string CasillaDe(const std::string& ruc, const std::string& casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = ?", {ruc, casilla})
            .Text();
    }

    // kRuc's return saved through the form, then opened as from the list.
    Frm937& Guardada() {
        GrabarAprobada();
        return Abierta();
    }
    // Grabar clicked, its own messages answered OK.
    bool Grabar(Frm937& d) {
        inst.desk.AllowUnqueuedOkOnly();
        const bool r = d.CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        return r;
    }
    // kRuc's return saved through the form.
    void GrabarAprobada() {
        auto n = Aprobada();
        inst.desk.AllowUnqueuedOkOnly();
        n->CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        EXPECT_FALSE(n->bErrorGrabacion);
        n->AlgunCambio = false;
        n->Unload();
    }
    Frm937& Abierta() {
        run.giOpcion = 1;
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        Frm937& r = *f;
        run.gfrmDeclaracion = std::move(f);
        return r;
    }
    // Box 317's annex stores its class at once.
    void Terrenos(Frm937& d, const std::string& monto) {
        Abrir(d, 317, [&](AnexoActivoFijo& a) {
            dynamic_cast<FrmAnexo317A&>(a).TxtSaldoIni(1).Text = monto;
            a.CmdGrabar.UserClick();
        });
    }
    // Box 103's assistant: one line of `monto` through its line assistant, Aceptar.
    void Linea103(Frm937& d, const std::string& monto) {
        inst.desk.OnModal<frmAdicDeduc>([&](frmAdicDeduc& l) {
            l.TxtMonto(1).Text = monto;
            l.ChkElegir(1).Value = vbChecked;
            l.CmdGrabar.UserClick();
        });
        DesdeCasilla<FrmAnexo103>(d, 103, [&](FrmAnexo103& a) {
            ASSERT_TRUE(a.TxtMonto(0).UserFocus());
            a.TxtMonto(0).UserKey(vbKeyReturn);
            a.CmdGrabar.UserClick();
        });
    }
    long Lineas103(const std::string& ruc) {
        return Filas("SELECT count(*) FROM TMPF945ADICDEDUC WHERE DOC_ID_D = ?", {ruc});
    }
    // The taxpayer number typed over in the combo, then Tab.
    static void Teclear(Frm937& d, const std::string& ruc) {
        d.CmbRuc.SetFocus();
        d.CmbRuc.SelectAll();
        ASSERT_TRUE(d.CmbRuc.UserType(ruc));
        d.CmbRuc.UserPressKey(vbKeyTab);
    }
    static int Entrada(Frm937& d, const std::string& ruc) {
        for (int i = 0; i < d.CmbRuc.ListCount(); ++i)
            if (d.CmbRuc.List(i).starts_with(ruc)) return i;
        return -1;
    }
    // The session ends as a killed program's does, nothing of the leave run; whether the next
    // start opened the database, and its messages.
    bool Reiniciar() {
        CerrarBaseDatos(run);
        const std::size_t antes = inst.desk.Messages().size();
        inst.desk.AllowUnqueuedOkOnly();
        const bool abierta = AbrirBaseDatos(run);
        inst.desk.AllowUnqueuedOkOnly(false);
        arranque_.clear();
        for (std::size_t i = antes; i < inst.desk.Messages().size(); ++i)
            arranque_ += inst.desk.Messages()[i].text + "\n";
        return abierta;
    }
    // Salir answered No.
    void SalirConNo(Frm937& d) {
        inst.desk.ExpectMsgBox(kPregunta, vbNo);
        d.CmdCancelar_Click();
        inst.desk.VerifyAllUsed();
    }
    // Salir answered No leaves the stored rows as `abierta`, nothing held, also after a restart.
    void SalirConNoHasta(Frm937& d, const Grabadas& abierta) {
        SalirConNo(d);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(VolcadoGrabado(), abierta);
        EXPECT_FALSE(Held());
        ReiniciarSinMensaje(abierta);
    }
    // After a restart that says nothing, the stored rows are `grabadas`.
    void ReiniciarSinMensaje(const Grabadas& grabadas) {
        ASSERT_TRUE(Reiniciar());
        EXPECT_EQ(arranque_, "");
        EXPECT_EQ(VolcadoGrabado(), grabadas);
    }
    // The stored rows are `grabadas`, kRucB's rows aside (it may have been saved meanwhile).
    void ComoGrabadaSalvoB(const Grabadas& grabadas) {
        Grabadas despues = VolcadoGrabado();
        for (auto& [t, filas] : despues)
            std::erase_if(filas, [](const std::string& f) { return f.find(kRucB) != std::string::npos; });
        EXPECT_EQ(despues, grabadas) << ::testing::PrintToString(Diferencias(grabadas, despues));
    }
    std::string arranque_;  // the messages of the last start
};

enum class Paso { Apertura, Contribuyente, Cambio, Grabar, SalirSi, SalirNo, Soltar, Arranque };

struct Caso {
    Paso paso;
    Falla falla;
};

std::string Nombre(const ::testing::TestParamInfo<Caso>& i) {
    static const char* const pasos[] = {"Apertura", "Contribuyente", "Cambio", "Grabar",
                                        "SalirSi",  "SalirNo",       "Soltar", "Arranque"};
    return std::string(pasos[static_cast<int>(i.param.paso)]) +
           (i.param.falla == Falla::Bloqueo ? "_Bloqueo" : "_Disco");
}

class RetenidaPaso : public Retenida, public ::testing::WithParamInterface<Caso> {};

// Each step under the fault: refused and told with the form and the stored rows as before it (or,
// for the release, whole as far as the database let it, the watch ended all the same); once the
// fault has gone the step works; and the next start finds every return as last saved.
TEST_P(RetenidaPaso, EachStepDoesItsWholeWorkOrIsRefusedAndToldAndTheNextStartFindsTheLastSave) {
    const Falla falla = GetParam().falla;
    const std::string ruta = inst.base.Ruta();
    switch (GetParam().paso) {
        case Paso::Apertura: {
            auto n = Aprobada();
            inst.desk.AllowUnqueuedOkOnly();
            n->CmdGrabar_Click();
            inst.desk.AllowUnqueuedOkOnly(false);
            n->AlgunCambio = false;
            n->Unload();
            const Grabadas grabadas = VolcadoGrabado();
            {
                Averia averia(ruta, falla);
                inst.desk.ExpectMsgBox(kError, vbOK);
                run.giOpcion = 1;
                auto f = Forma();
                inst.desk.ShowModeless(*f);
                inst.desk.VerifyAllUsed();
                EXPECT_FALSE(f->IsLoaded());
            }
            EXPECT_EQ(VolcadoGrabado(), grabadas);
            EXPECT_FALSE(Held());
            Frm937& d = Abierta();
            ASSERT_TRUE(d.IsLoaded());
            Terrenos(d, "5000");
            EXPECT_TRUE(Held());
            ASSERT_TRUE(Reiniciar());
            EXPECT_NE(arranque_.find("queda como se grabó"), std::string::npos) << arranque_;
            EXPECT_EQ(VolcadoGrabado(), grabadas);
            break;
        }
        case Paso::Contribuyente: {
            // The trial: the choice refused, then a payee added and No.
            const Grabadas antes = VolcadoGrabado();
            auto d = Nueva();
            {
                Averia averia(ruta, falla);
                inst.desk.ExpectMsgBox(kError, vbOK);
                d->CmbRuc.ListIndex = Entrada(*d, kRuc);
                inst.desk.VerifyAllUsed();
            }
            EXPECT_EQ(d->sRuc, "");
            EXPECT_EQ(d->CmbRuc.ListIndex.get(), -1);
            EXPECT_EQ(d->CmbRuc.Text.get(), "");
            EXPECT_EQ(Copias(), 0);
            d->CmbRuc.ListIndex = Entrada(*d, kRuc);
            ASSERT_EQ(d->sRuc, kRuc);
            EXPECT_TRUE(Held());  // never saved
            SinPestanas(*d);
            d->SSTab1.Tab = 5;
            d->SSTab4.Tab = 3;
            d->EnlazarNoDomiciliados();
            inst.desk.OnModal<frmNoDomic>([](frmNoDomic& f) {
                f.txtTipoDoc.Text = "PASAPORTE";
                f.txtNumDoc.Text = "X12345";
                f.TxtBeneficiario.Text = "ACME INC";
                for (int i = 0; i < f.cboPais.ListCount(); ++i)
                    if (f.cboPais.List(i).starts_with("9249")) f.cboPais.ListIndex = i;
                f.txtDireccion.Text = "5TH AVENUE 100";
                f.txtSinRetencion.Text = "10801";
                f.cmdAccion(0).UserClick();
            });
            d->cmdNoDomic(0).UserClick();
            ASSERT_EQ(Filas("SELECT count(*) FROM F935NODOMIC WHERE DOC_ID_D = ?", {std::string(kRuc)}), 1);
            SalirConNo(*d);
            EXPECT_FALSE(d->IsLoaded());
            EXPECT_EQ(FilasDe(kRuc), 0);
            EXPECT_EQ(VolcadoGrabado(), antes);
            EXPECT_FALSE(Held());
            ReiniciarSinMensaje(antes);
            break;
        }
        case Paso::Cambio: {
            // A new return's taxpayer switched after its first save: refused, the first stays
            // taken and held as it was.
            auto d = Aprobada();
            inst.desk.AllowUnqueuedOkOnly();
            d->CmdGrabar_Click();
            inst.desk.AllowUnqueuedOkOnly(false);
            ASSERT_FALSE(d->bErrorGrabacion);
            const Grabadas grabadas = VolcadoGrabado();
            Terrenos(*d, "6000");
            const Grabadas escritas = VolcadoGrabado();
            ASSERT_NE(escritas, grabadas);
            {
                Averia averia(ruta, falla);
                inst.desk.ExpectMsgBox(kError, vbOK);
                d->CmbRuc.ListIndex = Entrada(*d, kRucB);
                inst.desk.VerifyAllUsed();
            }
            EXPECT_EQ(d->sRuc, kRuc);
            EXPECT_EQ(d->sRucTomada, kRuc);
            EXPECT_TRUE(d->CmbRuc.Text.get().starts_with(kRuc)) << d->CmbRuc.Text.get();
            EXPECT_EQ(VolcadoGrabado(), escritas);
            EXPECT_TRUE(Held());
            EXPECT_EQ(FilasDe(kRucB), 0);
            SalirConNo(*d);
            EXPECT_EQ(VolcadoGrabado(), grabadas);
            EXPECT_FALSE(Held());
            ReiniciarSinMensaje(grabadas);
            break;
        }
        case Paso::Grabar: {
            Frm937& d = Guardada();
            const Grabadas abierta = VolcadoGrabado();
            Terrenos(d, "5000");
            d.TxtTelefono.Text = "7778899";
            const Grabadas escritas = VolcadoGrabado();
            {
                Averia averia(ruta, falla);
                inst.desk.ExpectMsgBox(kError, vbOK);
                EXPECT_FALSE(d.CmdGrabar_Click());
                inst.desk.VerifyAllUsed();
            }
            EXPECT_TRUE(d.IsLoaded());
            EXPECT_EQ(d.TxtTelefono.Text.get(), "7778899");
            EXPECT_EQ(VolcadoGrabado(), escritas);
            EXPECT_TRUE(Held());
            // No still goes back to the return as opened.
            SalirConNoHasta(d, abierta);
            break;
        }
        case Paso::SalirSi: {
            // The trial: the fault comes while the save's message is shown, before the
            // release; then the return is deleted.
            Frm937& d = Guardada();
            d.TxtTelefono.Text = "7778899";
            std::optional<Averia> averia;
            inst.desk.ExpectMsgBox(kPregunta, vbYes);
            inst.desk.ExpectMsgBox("grabada", vbOK, [&] { averia.emplace(ruta, falla); });
            d.CmdCancelar_Click();
            inst.desk.VerifyAllUsed();  // nothing left to write: no error
            EXPECT_FALSE(d.IsLoaded());
            averia.reset();
            EXPECT_EQ(CasillaDe(kRuc, "028"), "7778899");
            EXPECT_FALSE(Held());
            EliminarDeclaracion(db(), kRuc, "2010", "0951");
            EXPECT_EQ(FilasDe(kRuc), 0);
            EXPECT_FALSE(Held());
            EXPECT_EQ(Copias(), 0);
            const Grabadas eliminada = VolcadoGrabado();
            ASSERT_TRUE(Reiniciar());
            EXPECT_EQ(arranque_, "");
            EXPECT_EQ(FilasDe(kRuc), 0);
            EXPECT_EQ(VolcadoGrabado(), eliminada);
            break;
        }
        case Paso::SalirNo: {
            Frm937& d = Guardada();
            const Grabadas abierta = VolcadoGrabado();
            Terrenos(d, "5000");
            const Grabadas escritas = VolcadoGrabado();
            {
                Averia averia(ruta, falla);
                inst.desk.ExpectMsgBox(kPregunta, vbNo);
                inst.desk.ExpectMsgBox(kError, vbOK);
                d.CmdCancelar_Click();
                inst.desk.VerifyAllUsed();
            }
            EXPECT_TRUE(d.IsLoaded());
            EXPECT_EQ(VolcadoGrabado(), escritas);
            EXPECT_TRUE(Held());
            SalirConNoHasta(d, abierta);
            break;
        }
        case Paso::Soltar: {
            // The form goes without its Salir (the program closing it) with a write not saved:
            // the release cannot put it back. The watch ends all the same; the next open of the
            // return puts it back; a later delete of it is never undone.
            Frm937& d = Guardada();
            const Grabadas abierta = VolcadoGrabado();
            Terrenos(d, "5000");
            const Grabadas escritas = VolcadoGrabado();
            {
                Averia averia(ruta, falla);
                inst.desk.ExpectMsgBox(kError, vbOK);
                d.Unload();
                inst.desk.VerifyAllUsed();
            }
            EXPECT_FALSE(d.IsLoaded());
            EXPECT_EQ(VolcadoGrabado(), escritas);
            EXPECT_TRUE(Held());  // not as last saved: refused until put back
            // Nothing is watched any more: a later write of the session into a table of the
            // return not copied yet takes no copy.
            const long copias = Copias();
            Fila("F935NODOMIC", kRuc,
                 {{"Semana", 0},
                  {"tipo_doc", "7"},
                  {"nro_doc", "PX-9"},
                  {"Beneficiario", "OTRO"},
                  {"cod_pais", "9249"}});
            EXPECT_EQ(Copias(), copias);
            db().Execute("DELETE FROM F935NODOMIC WHERE DOC_ID_D = ?", {std::string(kRuc)});
            ASSERT_EQ(VolcadoGrabado(), escritas);

            Frm937& otra = Abierta();
            ASSERT_TRUE(otra.IsLoaded());
            EXPECT_EQ(VolcadoGrabado(), abierta);
            EXPECT_EQ(otra.txtValor(317).Text.get(), "");
            EXPECT_FALSE(Held());
            Terrenos(otra, "7000");
            otra.Unload();
            EXPECT_EQ(VolcadoGrabado(), abierta);

            // Left again with the release refused, then deleted: gone for good.
            Frm937& tercera = Abierta();
            Terrenos(tercera, "8000");
            {
                Averia averia(ruta, falla);
                inst.desk.ExpectMsgBox(kError, vbOK);
                tercera.Unload();
                inst.desk.VerifyAllUsed();
            }
            EXPECT_TRUE(Held());
            EliminarDeclaracion(db(), kRuc, "2010", "0951");
            EXPECT_FALSE(Held());
            ASSERT_TRUE(Reiniciar());
            EXPECT_EQ(arranque_, "");
            EXPECT_EQ(FilasDe(kRuc), 0);
            break;
        }
        case Paso::Arranque: {
            Frm937& d = Guardada();
            const Grabadas abierta = VolcadoGrabado();
            Terrenos(d, "5000");
            const Grabadas escritas = VolcadoGrabado();
            {
                Averia averia(ruta, falla);
                EXPECT_FALSE(Reiniciar());
                EXPECT_NE(arranque_.find(std::to_string(falla == Falla::Bloqueo ? 3260 : 3043)),
                          std::string::npos)
                    << arranque_;
            }
            run.gdbBase = std::make_unique<Database>(Database::Open(ruta));  // read only what is stored
            EXPECT_EQ(VolcadoGrabado(), escritas);
            EXPECT_TRUE(Held());
            ASSERT_TRUE(Reiniciar());
            EXPECT_NE(arranque_.find("queda como se grabó"), std::string::npos) << arranque_;
            EXPECT_EQ(VolcadoGrabado(), abierta);
            EXPECT_FALSE(Held());
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pasos, RetenidaPaso,
    ::testing::Values(Caso{Paso::Apertura, Falla::Bloqueo}, Caso{Paso::Apertura, Falla::Disco},
                      Caso{Paso::Contribuyente, Falla::Bloqueo}, Caso{Paso::Contribuyente, Falla::Disco},
                      Caso{Paso::Cambio, Falla::Bloqueo}, Caso{Paso::Cambio, Falla::Disco},
                      Caso{Paso::Grabar, Falla::Bloqueo}, Caso{Paso::Grabar, Falla::Disco},
                      Caso{Paso::SalirSi, Falla::Bloqueo}, Caso{Paso::SalirSi, Falla::Disco},
                      Caso{Paso::SalirNo, Falla::Bloqueo}, Caso{Paso::SalirNo, Falla::Disco},
                      Caso{Paso::Soltar, Falla::Bloqueo}, Caso{Paso::Soltar, Falla::Disco},
                      Caso{Paso::Arranque, Falla::Bloqueo}, Caso{Paso::Arranque, Falla::Disco}),
    Nombre);

// The trial of a new return whose taxpayer is retyped after its first save: box 317's
// annex at 5,000,000, Grabar, the annex at 6,000,000, the number retyped to another taxpayer and
// Tab, Grabar. The second return holds nothing of the first (box 317 empty, no annex or list
// row); the first is exactly its last save and no longer held. The same without the first save.
TEST_F(Retenida, ANewReturnsTaxpayerRetypedAfterItsSaveStartsCleanAndTheFirstStaysAsSaved) {
    for (const bool grabarPrimero : {true, false}) {
        SCOPED_TRACE(grabarPrimero ? "saved first" : "never saved");
        for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
        const Grabadas vacia = VolcadoGrabado();
        auto d = Aprobada();
        Terrenos(*d, "5000000");
        Grabadas grabadas = vacia;
        if (grabarPrimero) {
            ASSERT_TRUE(Grabar(*d));
            ASSERT_EQ(CasillaDe(kRuc, "317"), "5000000");
            grabadas = VolcadoGrabado();
        }
        Terrenos(*d, "6000000");
        ASSERT_EQ(Val(FormatText(d->txtValor(317).Text.get(), "##########0")), 6000000);

        d->CmbRuc.SetFocus();
        d->CmbRuc.SelectAll();
        ASSERT_TRUE(d->CmbRuc.UserType(kRucB));
        d->CmbRuc.UserPressKey(vbKeyTab);
        ASSERT_EQ(d->sRuc, kRucB);
        EXPECT_EQ(d->txtValor(317).Text.get(), "");
        EXPECT_EQ(VolcadoGrabado(), grabadas)
            << ::testing::PrintToString(Diferencias(grabadas, VolcadoGrabado()));
        EXPECT_FALSE(Held(kRuc));

        ASSERT_TRUE(Grabar(*d));
        EXPECT_EQ(Val(CasillaDe(kRucB, "317")), 0);
        for (std::string_view t : kTablasDeclaracion) {
            if (t == kTablaCab || t == kTablaDet) continue;
            EXPECT_EQ(
                Filas("SELECT count(*) FROM " + std::string(t) + " WHERE DOC_ID_D = ?", {std::string(kRucB)}),
                0)
                << t;
        }
        // The first: exactly its last save, checked and printed as it stands.
        if (grabarPrimero) {
            EXPECT_EQ(CasillaDe(kRuc, "317"), "5000000");
        }
        EXPECT_FALSE(Held(kRuc));
        EXPECT_FALSE(Held(kRucB));
        d->AlgunCambio = false;
        d->Unload();
        ComoGrabadaSalvoB(grabadas);
    }
}

// The trial: a new return of kRuc whose box 103 holds a line of its assistant; another
// taxpayer typed and refused (its return saved, or its choice met by a database that refuses the
// write), then kRuc typed again. Nothing of the return is lost: box 103, box 113, the working
// line and the partner's list stay, nothing is asked, and Grabar stores the box, its line and box 113.
TEST_F(Retenida, TheTaxpayerHeldTypedAgainAfterARefusedOneKeepsEveryBoxAndLine) {
    struct Rechazo {
        const char* como;
        const char* otro;
        std::optional<Falla> falla;
        const char* mensaje;
    };
    const Rechazo rechazos[] = {
        {"a saved return", kOtroRuc, std::nullopt, kYaExiste},
        {"a lock past the wait", kRucB, Falla::Bloqueo, kError},
        {"a failing disk", kRucB, Falla::Disco, kError},
    };
    for (const Rechazo& r : rechazos) {
        SCOPED_TRACE(r.como);
        for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
        db().Execute("DELETE FROM TMPF945ADICDEDUC");
        Cabecera(kOtroRuc);
        auto d = Aprobada();
        Linea103(*d, "1234");
        ASSERT_EQ(d->txtValor(103).Text.get(), "1,234");
        ASSERT_EQ(Lineas103(kRuc), 1);
        const std::string c113 = d->txtValor(113).Text.get();
        ASSERT_NE(Val(FormatText(c113, "##########0")), 0);

        {
            std::optional<Averia> averia;
            if (r.falla) averia.emplace(inst.base.Ruta(), *r.falla);
            inst.desk.ExpectMsgBox(r.mensaje, vbOK);
            Teclear(*d, r.otro);
            inst.desk.VerifyAllUsed();
        }
        EXPECT_EQ(d->txtValor(103).Text.get(), "1,234");
        // The partner's list too, with its working row.
        EXPECT_EQ(d->grdPricipalesSocios.RowCount(), 1);
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS WHERE DOC_ID_D = ?", {std::string(kRuc)}), 1);
        const std::size_t mensajes = inst.desk.Messages().size();
        Teclear(*d, kRuc);
        EXPECT_EQ(inst.desk.Messages().size(), mensajes);
        EXPECT_EQ(d->sRuc, kRuc);
        EXPECT_EQ(d->sDeclaracionNueva, "S");
        EXPECT_EQ(d->txtValor(103).Text.get(), "1,234");
        EXPECT_EQ(d->txtValor(113).Text.get(), c113);
        EXPECT_EQ(Lineas103(kRuc), 1);
        // Chosen from the list again: the same.
        d->CmbRuc.ListIndex = -1;
        d->CmbRuc.ListIndex = Entrada(*d, kRuc);
        EXPECT_EQ(inst.desk.Messages().size(), mensajes);
        EXPECT_EQ(d->txtValor(103).Text.get(), "1,234");
        EXPECT_EQ(Lineas103(kRuc), 1);

        ASSERT_TRUE(Grabar(*d));
        EXPECT_EQ(CasillaDe(kRuc, "103"), "1234");
        EXPECT_EQ(CasillaDe(kRuc, "113"), FormatText(c113, "##########0"));
        EXPECT_EQ(Filas("SELECT count(*) FROM F945ADICDEDUC WHERE DOC_ID_D = ? AND mto_adic_deduc = 1234",
                        {std::string(kRuc)}),
                  1);
        d->AlgunCambio = false;
        d->Unload();
    }
}

// A payee's beneficiary retyped through its entry window (typing makes it upper case) and a box's
// text rewritten by the box writer the assistants use, each changed in letter case only (the rows
// as their writers store them, the texts lower-cased since, as an earlier version left them):
// Salir asks, No puts the stored text back byte for byte, and so does the next start after a kill.
TEST_F(Retenida, ATextChangedOnlyInLetterCaseIsAskedAboutAndPutBackExactly) {
    const auto beneficiario = [&] {
        return db()
            .Scalar("SELECT beneficiario FROM F935NODOMIC WHERE DOC_ID_D = ?", {std::string(kRuc)})
            .Text();
    };
    // Modificar on the payee, its beneficiary typed again, Aceptar.
    const auto retipear = [&](Frm937& d) {
        SinPestanas(d);
        d.SSTab1.Tab = 5;
        d.SSTab4.Tab = 3;
        d.EnlazarNoDomiciliados();
        ASSERT_EQ(d.grdGastos.RowCount(), 1);
        d.grdGastos.SetRow(0);
        inst.desk.OnModal<frmNoDomic>([](frmNoDomic& f) {
            ASSERT_TRUE(f.TxtBeneficiario.UserFocus());
            f.TxtBeneficiario.SelectAll();
            ASSERT_TRUE(f.TxtBeneficiario.UserType("juan perez"));
            EXPECT_EQ(f.TxtBeneficiario.Text.get(), "JUAN PEREZ");
            f.cmdAccion(0).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        d.cmdNoDomic(1).UserClick();
    };
    const auto casilla = [&] { GrabarCasilla(db(), "0951", "211", "ABC-12", kRuc, "2010"); };

    // The saved return with its payee and box 211 as their writers store them.
    for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
    ASSERT_NO_FATAL_FAILURE(GrabarAprobada());
    Fila("F935NODOMIC", kRuc,
         {{"Semana", 0},
          {"tipo_doc", "7"},
          {"nro_doc", "PX-1"},
          {"Beneficiario", "X"},
          {"cod_pais", "9249"},
          {"direccion", "5TH AVENUE 100"},
          {"No_retencion", "15000"}});
    {
        Frm937& d = Abierta();
        retipear(d);
        inst.desk.AllowUnqueuedOkOnly();
        ASSERT_TRUE(d.CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        d.AlgunCambio = false;
        d.Unload();
        run.gfrmDeclaracion.reset();
    }
    casilla();
    db().Execute("UPDATE F935NODOMIC SET beneficiario = 'juan perez' WHERE DOC_ID_D = ?", std::string(kRuc));
    db().Execute("UPDATE DET SET i_valor = 'abc-12' WHERE DOC_ID_D = ? AND CASILLA = '211'",
                 std::string(kRuc));
    const Grabadas grabadas = VolcadoGrabado();

    struct Caso {
        const char* que;
        std::function<void(Frm937&)> escribir;
        std::function<std::string()> leer;
        std::string escrito;
    };
    const Caso casos[] = {
        {"the payee's beneficiary retyped", retipear, beneficiario, "JUAN PEREZ"},
        {"a box's text through the box writer", [&](Frm937&) { casilla(); },
         [&] { return CasillaDe(kRuc, "211"); }, "ABC-12"},
    };
    for (const Caso& caso : casos) {
        for (const bool muerte : {false, true}) {
            SCOPED_TRACE(std::string(caso.que) + (muerte ? ", killed" : ", No"));
            ASSERT_EQ(VolcadoGrabado(), grabadas);
            Frm937& d = Abierta();
            caso.escribir(d);
            ASSERT_EQ(caso.leer(), caso.escrito);
            EXPECT_TRUE(Held());
            if (muerte) {
                ASSERT_TRUE(Reiniciar());
                EXPECT_NE(arranque_.find("queda como se grabó"), std::string::npos) << arranque_;
            } else {
                d.AlgunCambio = false;  // the question comes from the stored rows
                SalirConNo(d);
                EXPECT_FALSE(d.IsLoaded());
            }
            EXPECT_EQ(beneficiario(), "juan perez");
            EXPECT_EQ(CasillaDe(kRuc, "211"), "abc-12");
            EXPECT_EQ(VolcadoGrabado(), grabadas)
                << ::testing::PrintToString(Diferencias(grabadas, VolcadoGrabado()));
            EXPECT_EQ(Copias(), 0);
            EXPECT_FALSE(Held());
            run.gfrmDeclaracion.reset();
        }
    }
}

// The second trial: a new return of kRuc with box 317's annex and box 103's line, saved
// twice; the number retyped to another taxpayer, then back to kRuc. kRuc has a saved return, so
// it is refused as any other such taxpayer; Grabar refuses too, and kRuc's return stays exactly
// as last saved, every box with its lines.
TEST_F(Retenida, ATaxpayerThisFormSavedAndLeftIsRefusedAndItsSavedReturnStaysWhole) {
    for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
    auto d = Aprobada();
    Terrenos(*d, "5000000");
    Linea103(*d, "1234");
    inst.desk.AllowUnqueuedOkOnly();
    ASSERT_TRUE(d->CmdGrabar_Click());
    ASSERT_TRUE(d->CmdGrabar_Click());
    inst.desk.AllowUnqueuedOkOnly(false);
    ASSERT_EQ(CasillaDe(kRuc, "317"), "5000000");
    ASSERT_EQ(CasillaDe(kRuc, "103"), "1234");
    const Grabadas grabadas = VolcadoGrabado();

    Teclear(*d, kRucB);
    ASSERT_EQ(d->sRuc, kRucB);
    EXPECT_EQ(d->txtValor(317).Text.get(), "");
    EXPECT_EQ(VolcadoGrabado(), grabadas);

    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    Teclear(*d, kRuc);
    inst.desk.VerifyAllUsed();
    EXPECT_EQ(d->sDeclaracionNueva, "N");
    EXPECT_EQ(d->sRuc, "");
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    EXPECT_FALSE(d->CmdGrabar_Click());
    inst.desk.VerifyAllUsed();
    EXPECT_EQ(VolcadoGrabado(), grabadas)
        << ::testing::PrintToString(Diferencias(grabadas, VolcadoGrabado()));
    EXPECT_FALSE(Held(kRuc));

    // Typed again, refused again; leaving keeps it as saved.
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    Teclear(*d, kRuc);
    inst.desk.VerifyAllUsed();
    d->AlgunCambio = false;
    d->Unload();
    ComoGrabadaSalvoB(grabadas);
}

// The form after a new return's taxpayer is chosen from the list, and what Grabar then stores for
// the second, are the same whether this form saved the first before the change or never did: no
// box of the first's saved return comes back into the form or reaches the second's rows, and the
// first stays exactly as saved, no longer held.
TEST_F(Retenida, ANewReturnsTaxpayerChangedAfterItsSaveShowsAndStoresWhatAChangeBeforeAnySaveDoes) {
    std::map<bool, std::map<int, std::string>> mostradas;
    std::map<bool, std::vector<std::string>> casillasB;
    for (const bool grabarPrimero : {true, false}) {
        SCOPED_TRACE(grabarPrimero ? "saved first" : "never saved");
        for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
        auto d = Aprobada();
        ASSERT_EQ(d->txtValor(300).Text.get(), "1,000");
        Grabadas grabadas = VolcadoGrabado();
        if (grabarPrimero) {
            ASSERT_TRUE(Grabar(*d));
            ASSERT_EQ(CasillaDe(kRuc, "300"), "1000");
            grabadas = VolcadoGrabado();
        }

        d->CmbRuc.ListIndex = Entrada(*d, kRucB);
        ASSERT_EQ(d->sRuc, kRucB);
        for (int c : d->ListaCasillas) mostradas[grabarPrimero][c] = d->txtValor(c).Text.get();
        EXPECT_EQ(d->txtValor(300).Text.get(), "");
        EXPECT_EQ(VolcadoGrabado(), grabadas)
            << ::testing::PrintToString(Diferencias(grabadas, VolcadoGrabado()));
        EXPECT_FALSE(Held(kRuc));

        ASSERT_TRUE(Grabar(*d));
        EXPECT_EQ(CasillaDe(kRucB, "300"), "");
        Grabadas despues = VolcadoGrabado();
        for (const std::string& fila : despues["DET"])
            if (fila.find(kRucB) != std::string::npos) casillasB[grabarPrimero].push_back(fila);
        ComoGrabadaSalvoB(grabadas);
        EXPECT_FALSE(Held(kRuc));
        d->AlgunCambio = false;
        d->Unload();
    }
    EXPECT_EQ(mostradas[true], mostradas[false]);
    EXPECT_EQ(casillasB[true], casillasB[false]);
}

// The assistants whose rows are working rows of the return: the monthly ones of boxes 126, 128,
// 130 and 131 (box 284 the total of one of box 128's columns), in one working table without the
// taxpayer, and the documents behind a financial-statement box of chart 2 (361). A new return's
// taxpayer changed, its first saved or never: the box is empty and its assistant shows no row;
// Grabar stores for the second only the rows entered for it, the first stays as saved, and the
// second reopened shows the box as the form that saved it.
TEST_F(Retenida, TheAssistantsRowsGoWithTheFirstTaxpayerAtAChange) {
    using Tecleo = std::function<std::string(Frm937&, bool ultimo, const std::string& monto, bool& vacio)>;
    struct Asistente {
        int casilla;
        std::function<void(Frm937&)> responder;  // the answers that open the box
        // Opens the box's assistant: `vacio` whether it shows no row, then a row of `monto` entered
        // (into its first or last month) and the assistant left. The box's text afterwards.
        Tecleo teclear;
        const char* tabla;     // its saved rows; "TMP" + it the working ones
        const char* columnas;  // what a row holds
    };
    constexpr const char* kMeses = "per_pag, saluti, pago_iean_r, tipo_asist";
    const auto mensual = [this](int casilla) -> Tecleo {
        return [this, casilla](Frm937& d, bool ultimo, const std::string& monto, bool& vacio) {
            return DesdeCasilla<AsistenteMensual>(d, casilla, [&](AsistenteMensual& f) {
                vacio = true;
                for (TextBox* t : f.TxtUtilSaldo.Elements()) vacio = vacio && t->Text.get().empty();
                f.TxtUtilSaldo(ultimo ? f.TxtUtilSaldo.UBound() : f.TxtUtilSaldo.LBound()).Text = monto;
                f.CmdGrabar.UserClick();
            });
        };
    };
    const Asistente asistentes[] = {
        {128, [](Frm937&) {},
         [this](Frm937& d, bool ultimo, const std::string& monto, bool& vacio) {
             return DesdeCasilla<FrmAnexo128>(d, 128, [&](FrmAnexo128& f) {
                 vacio = true;
                 for (int c = 0; c < 6; ++c)
                     for (TextBox* t : f.Columna(c).Elements()) vacio = vacio && t->Text.get().empty();
                 f.Columna(3)(ultimo ? 16 : 1).Text = monto;  // box 284's column
                 f.CmdGrabar.UserClick();
             });
         },
         "ACTA", kMeses},
        {130, [](Frm937&) {}, mensual(130), "ACTA", kMeses},
        {126,
         [](Frm937& d) {
             d.OptItan(1).Value = true;
             d.OptItanAnexo(1).Value = true;
             d.chkItanPagos(1).Value = vbChecked;
         },
         mensual(126), "ACTA", kMeses},
        {131,
         [](Frm937& d) {
             d.OptItan(1).Value = true;
             d.OptItanAnexo(0).Value = true;
         },
         mensual(131), "ACTA", kMeses},
        {361, [](Frm937& d) { test::ElegirPlan(d, 2); },
         [this](Frm937& d, bool ultimo, const std::string& monto, bool& vacio) {
             return DesdeCasilla<frmAsisCasillasEF>(d, 361, [&](frmAsisCasillasEF& f) {
                 vacio = f.grdDetalleCasilla.RowCount() == 0;
                 // A document as its entry window stores it; Salir totals the box's documents.
                 Fila("TMPF935CASEF", d.sRuc,
                      {{"semana", 0},
                       {"casilla", "361"},
                       {"tipo_doc", 6},
                       {"nro_doc", ultimo ? "20100070970" : "20100130204"},
                       {"tipo_des", "0"},
                       {"des_nom_razon", "CLIENTE SA"},
                       {"des_razon", "CLIENTE SA"},
                       {"saldo", monto},
                       {"cnumero", "000000"}});
                 f.cmdAccion(3).UserClick();
             });
         },
         "F935CASEF", "casilla, nro_doc, saldo"},
    };
    const auto filas = [&](const Asistente& a, const std::string& tabla, const Params& p) {
        std::vector<std::string> r;
        Recordset rs = db().OpenRecordset(
            "SELECT " + std::string(a.columnas) + " FROM " + tabla + " ORDER BY " + a.columnas, p);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs.FieldCount(); ++i) fila += Trim(rs.Field(i).Text()) + "|";
            r.push_back(fila);
        }
        return r;
    };
    const auto trabajo = [&](const Asistente& a) { return filas(a, "TMP" + std::string(a.tabla), {}); };
    const auto grabadasDe = [&](const Asistente& a, const std::string& ruc) {
        return filas(a, std::string(a.tabla) + " WHERE DOC_ID_D = ?", {ruc});
    };
    for (const Asistente& a : asistentes)
        for (const bool grabarPrimero : {false, true}) {
            SCOPED_TRACE(std::to_string(a.casilla) + (grabarPrimero ? ", saved first" : ", never saved"));
            for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
            db().Execute("DELETE FROM TMPACTA");
            Grabadas grabadas = VolcadoGrabado();
            auto d = Aprobada();
            a.responder(*d);
            ASSERT_TRUE(d->txtValor(a.casilla).Enabled.get());
            bool vacio = false;
            EXPECT_NE(a.teclear(*d, false, "700", vacio), "");
            ASSERT_EQ(trabajo(a).size(), 1u);
            if (grabarPrimero) {
                ASSERT_TRUE(Grabar(*d));
                ASSERT_EQ(grabadasDe(a, kRuc).size(), 1u);
                ASSERT_EQ(CasillaDe(kRuc, "284"), a.casilla == 128 ? "700" : "0");
                grabadas = VolcadoGrabado();
            }

            Teclear(*d, kRucB);
            ASSERT_EQ(d->sRuc, kRucB);
            EXPECT_EQ(trabajo(a), std::vector<std::string>{});
            EXPECT_EQ(VolcadoGrabado(), grabadas)
                << ::testing::PrintToString(Diferencias(grabadas, VolcadoGrabado()));
            EXPECT_EQ(d->txtValor(a.casilla).Text.get(), "");
            const std::string mostrada = a.teclear(*d, true, "40", vacio);
            EXPECT_NE(mostrada, "");
            EXPECT_TRUE(vacio);
            const std::vector<std::string> entradas = trabajo(a);
            ASSERT_EQ(entradas.size(), 1u);

            ASSERT_TRUE(Grabar(*d));
            EXPECT_EQ(grabadasDe(a, kRucB), entradas);
            EXPECT_EQ(CasillaDe(kRucB, "284"), a.casilla == 128 ? "40" : "0");
            ComoGrabadaSalvoB(grabadas);
            d->AlgunCambio = false;
            d->Unload();

            auto g = Forma(kRucB);
            inst.desk.ShowModeless(*g);
            ASSERT_TRUE(g->IsLoaded());
            EXPECT_EQ(g->txtValor(a.casilla).Text.get(), mostrada);
            EXPECT_EQ(trabajo(a), entradas);
            g->AlgunCambio = false;
            g->Unload();
        }
}

}  // namespace
}  // namespace qz
