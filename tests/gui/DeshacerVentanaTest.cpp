// Leaving a saved return without saving, in its real window on a virtual display of 1366 x 768:
// box 317's fixed-asset annex, opened by a digit typed into the box, stores Terrenos 5000 at once;
// Salir clicked and the question answered by its No button close the return, and every row of
// the saved tables (its header's state included) is as before it was opened. Pictures of the
// annex and of the return with box 317 filled stay in the test's working folder. The real verimon
// and repluma refuse a return held so until it is put back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Tablas.h"
#include "declarations/ModDeclaraciones.h"
#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/frmAdicDeduc.h"
#include "details/fixedassets/FrmAnexo317A.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "shell/Main.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kOtroRuc;
using test::kRuc;
constexpr const char* kRucSinDeclaracion = "20700002111";  // a taxpayer of the list without a return

class DeshacerEnVentana : public test::RegistroEnVentana {
  protected:
    // A click into the taxpayer combo and its text typed over with the display's keys (`tras`
    // pressed after the number, if given).
    void TeclearRuc(Frm937& f, const std::string& ruc, const std::string& tras = {}) {
        MostrarPestanas(f.CmbRuc);
        QWidget* combo = W(f.CmbRuc);
        ASSERT_NE(combo, nullptr);
        DeclaracionEnVentana::Clic(combo, QPoint(10, combo->height() / 2));
        ASSERT_TRUE(EventsUntil([&] { return f.CmbRuc.HasFocus(); }));
        if (HayXdotool()) {
            std::string teclas = "ctrl+a";
            for (char c : ruc) teclas += std::string(" ") + c;
            if (!tras.empty()) teclas += " " + tras;
            ASSERT_TRUE(TeclasReales(teclas));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(ruc));
            if (tras == "Tab") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
    // One run of the real verimon or repluma, as its caller runs it without a display, on the
    // saved return of kRuc: its exit status and standard error.
    std::pair<int, std::string> Satelite(const std::string& programa) {
        namespace fs = std::filesystem;
        const fs::path carpeta = inst.Carpeta();
        fs::create_directories(carpeta / "run");
        fs::permissions(carpeta / "run", fs::perms::owner_all);
        const fs::path err = carpeta / (programa + ".err");
        const std::string orden = "env -u DISPLAY -u WAYLAND_DISPLAY QZ900_INI_DIR='" + carpeta.string() +
                                  "' XDG_RUNTIME_DIR='" + (carpeta / "run").string() + "' '" + QZ_BIN_DIR +
                                  "/" + programa + "' '06" + kRuc +
                                  "    09512010000ETIQUETA' >/dev/null 2>'" + err.string() + "'";
        const int estado = std::system(orden.c_str());
        std::ifstream f(err, std::ios::binary);
        return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1,
                std::string(std::istreambuf_iterator<char>(f), {})};
    }
    // Both refuse the return, after their message, with no report, marker or SPOOL row.
    void SatelitesRechazan() {
        const std::string tmp = inst.Carpeta().string() + "/TMP/062050112233609512010000";
        for (const char* programa : {"verimon", "repluma"}) {
            SCOPED_TRACE(programa);
            const auto [estado, error] = Satelite(programa);
            EXPECT_EQ(estado, 1);
            EXPECT_TRUE(
                error.starts_with("Error de Ejecución: La declaración del RUC 20501122336, período 2010 "
                                  "tiene cambios no grabados en la Aplicación"))
                << error;
        }
        EXPECT_FALSE(std::filesystem::exists(tmp + ".ERR"));
        EXPECT_FALSE(std::filesystem::exists(tmp + ".TXT"));
        // Read apart: the program's own connection may be gone.
        EXPECT_EQ(Database::Open(inst.base.Ruta()).Scalar("SELECT count(*) FROM SPOOL").ToLong(), 0);
    }

    // The taxpayer's rows in the saved tables and in the working lines of box 103.
    long FilasDelContribuyente(const std::string& ruc) {
        long n = Filas("SELECT count(*) FROM TMPF945ADICDEDUC WHERE DOC_ID_D = ?", {ruc});
        for (std::string_view t : kTablasDeclaracion)
            n += Filas("SELECT count(*) FROM " + std::string(t) + " WHERE DOC_ID_D = ?", {ruc});
        return n;
    }
};

TEST_F(DeshacerEnVentana, SalirAndNoAfterTheFixedAssetAnnexLeaveTheSavedReturnAsItWas) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    const auto antes = VolcadoGrabado();
    const std::vector<std::string> estado = FilasDe("SELECT estado FROM CAB WHERE DOC_ID_D = ?", {kRuc});
    ResponderMensajes(vbNo);

    AlAbrir<FrmAnexo317A>("FrmAnexo317A", [&](FrmAnexo317A& a) {
        Escribir(a.TxtSaldoIni(1), "5000");
        QTest::keyClick(W(a.TxtSaldoIni(1)), Qt::Key_Tab);
        ASSERT_TRUE(EventsUntil([&] { return a.TxtTotalCas.Text.get() == "5,000"; }))
            << a.TxtTotalCas.Text.get();
        Foto("Deshacer_FrmAnexo317A", qt_->WindowOf(a));
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 317);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"FrmAnexo317A"});
    ASSERT_TRUE(EventsUntil([&] {
        return Val(FormatText(f.txtValor(317).Text.get(), "##########0")) == 5000;
    })) << f.txtValor(317).Text.get();
    Foto("Deshacer_Frm937_317", qt_->WindowOf(f));
    // The annex wrote straight into the saved tables.
    EXPECT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '318'", {kRuc}),
              std::vector<std::string>{"5000|"});
    EXPECT_EQ(
        FilasDe("SELECT ClaseAct FROM F935MOV_IME WHERE DOC_ID_D = ? AND CASILLA = '317'", {kRuc}).size(),
        9u);

    MostrarPestanas(f.CmdCancelar);
    Clic(f.CmdCancelar);
    ASSERT_TRUE(EventsUntil([&] { return !f.IsLoaded(); }));
    EXPECT_EQ(mensajes_,
              std::vector<std::string>{"¿La declaración ha sido modificada, desea guardar los cambios?"});
    EXPECT_EQ(VolcadoGrabado(), antes) << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
    EXPECT_EQ(FilasDe("SELECT estado FROM CAB WHERE DOC_ID_D = ?", {kRuc}), estado);
}

// Box 317's annex stores Terrenos 5000 in the real window of a saved return, which is not saved:
// the real verimon and repluma refuse the return beside the open window, and after the program
// ends without leaving it (killed). The next start puts the return back, and both read it again:
// verimon gives its verdict and repluma its summary.
TEST_F(DeshacerEnVentana, VerimonAndReplumaRefuseTheReturnUntilTheNextStartPutsItBack) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    const auto antes = VolcadoGrabado();
    ResponderMensajes();
    AlAbrir<FrmAnexo317A>("FrmAnexo317A", [&](FrmAnexo317A& a) {
        Escribir(a.TxtSaldoIni(1), "5000");
        QTest::keyClick(W(a.TxtSaldoIni(1)), Qt::Key_Tab);
        ASSERT_TRUE(EventsUntil([&] { return a.TxtTotalCas.Text.get() == "5,000"; }))
            << a.TxtTotalCas.Text.get();
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 317);
    ASSERT_TRUE(EventsUntil([&] {
        return Val(FormatText(f.txtValor(317).Text.get(), "##########0")) == 5000;
    })) << f.txtValor(317).Text.get();
    Foto("Retenida_Frm937_317", qt_->WindowOf(f));
    ASSERT_NE(VolcadoGrabado(), antes);
    SatelitesRechazan();

    // The end: the connection goes as a killed process's would, nothing of the leave runs.
    run.gdbBase->Close();
    run.gdbBase.reset();
    run.bloqueoBase.reset();
    SatelitesRechazan();

    mensajes_.clear();
    fotoMensajes_ = "Retenida_mensaje";
    ASSERT_TRUE(AbrirBaseDatos(run));
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    fotoMensajes_.clear();
    EXPECT_EQ(VolcadoGrabado(), antes) << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
    for (const char* programa : {"verimon", "repluma"}) {
        SCOPED_TRACE(programa);
        const auto [estado, error] = Satelite(programa);
        EXPECT_EQ(estado, 0) << error;
        EXPECT_EQ(error.find("cambios no grabados"), std::string::npos) << error;
    }
    EXPECT_EQ(FilasDe("SELECT count(*) FROM SPOOL", {}), std::vector<std::string>{"1|"});
}

// The program ends in the middle of the session (killed, a crash): box 103's assistant has stored
// 7777 in the real window, and the return is never left. The next start puts the return back as
// last saved and says so in its message box; nothing else of the database changes.
TEST_F(DeshacerEnVentana, TheNextStartPutsBackWhatASessionThatDidNotEndStored) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    const auto antes = VolcadoGrabado();
    ResponderMensajes();

    AlAbrir<FrmAnexo103>("FrmAnexo103", [&](FrmAnexo103& a) {
        AlAbrir<frmAdicDeduc>("frmAdicDeduc", [&](frmAdicDeduc& l) {
            Clic(l.ChkElegir(0));
            ASSERT_TRUE(EventsUntil([&] { return l.ChkElegir(0).Value.get() == vbChecked; }));
            Escribir(l.TxtMonto(0), "7777");
            Escribir(l.TxtMonto(1), "0");
            ASSERT_TRUE(EventsUntil([&] { return l.TxtMonto(2).Text.get() == "7,777"; }))
                << l.TxtMonto(2).Text.get();
            Clic(l.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
        });
        QWidget* linea = W(a.TxtMonto(0));
        DeclaracionEnVentana::Clic(linea);
        ASSERT_TRUE(EventsUntil([&] { return linea->hasFocus(); }));
        QTest::keyClick(linea, Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] {
            return Dialogo("frmAdicDeduc") == nullptr && Val(a.txtTotal.Text.get()) > 0;
        })) << a.txtTotal.Text.get();
        Foto("Interrumpida_FrmAnexo103", qt_->WindowOf(a));
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 103, Qt::Key_Return);
    ASSERT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '520'", {kRuc}),
              std::vector<std::string>{"7777|"});
    Foto("Interrumpida_Frm937_103", qt_->WindowOf(f));

    // The end: the connection goes as a killed process's would, nothing of the leave runs.
    run.gdbBase->Close();
    run.gdbBase.reset();
    run.bloqueoBase.reset();

    // The next start, its message in a real box.
    mensajes_.clear();
    fotoMensajes_ = "Interrumpida_mensaje";
    ASSERT_TRUE(AbrirBaseDatos(run));
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    fotoMensajes_.clear();
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_TRUE(mensajes_[0].starts_with("Una sesión anterior terminó sin salir de la declaración."))
        << mensajes_[0];
    EXPECT_NE(mensajes_[0].find("RUC " + std::string(kRuc) + ", período 2010"), std::string::npos)
        << mensajes_[0];
    EXPECT_EQ(VolcadoGrabado(), antes) << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
    EXPECT_EQ(FilasDe("SELECT count(*) FROM COPIA_TABLAS", {}), std::vector<std::string>{"0|"});
}

// A new return of kRuc with a line of box 103's assistant; the taxpayer number then typed over
// with the real keys to kOtroRuc (no return either): at once nothing of kRuc's return is left
// and box 103 is empty; the assistant again, Salir and Yes store kOtroRuc's return with box 103
// and its line. Pictures of the return after the change and after the second line.
TEST_F(DeshacerEnVentana, ANewReturnsTaxpayerTypedOverLeavesNothingOfTheFirstAndYesStoresTheSecondWhole) {
    Frm937& f = NuevaEnVentana();
    run.gfrmDeclaracion = std::move(f_);
    ASSERT_EQ(f.sRuc, kRuc);
    ResponderMensajes(vbYes);

    Linea103(f, "1500", "1200", "300");
    EXPECT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '520'", {kRuc}),
              std::vector<std::string>{"300|"});
    EXPECT_EQ(FilasDe("SELECT cNumero FROM CAB WHERE DOC_ID_D = ?", {kRuc}), std::vector<std::string>{"0|"});
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945ADICDEDUC WHERE DOC_ID_D = ?", {kRuc}), 1);

    const std::string ruc = kOtroRuc;
    TeclearRuc(f, ruc);
    ASSERT_TRUE(EventsUntil([&] { return f.sRuc == ruc; })) << f.CmbRuc.Text.get();
    EXPECT_EQ(f.sDeclaracionNueva, "S");
    EXPECT_EQ(FilasDelContribuyente(kRuc), 0);
    EXPECT_EQ(f.txtValor(103).Text.get(), "");
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    Foto("Deshacer_Frm937_otro_contribuyente", qt_->WindowOf(f));

    Linea103(f, "800", "600", "200");
    Foto("Deshacer_Frm937_otro_contribuyente_103", qt_->WindowOf(f));
    MostrarPestanas(f.CmdCancelar);
    Clic(f.CmdCancelar);
    ASSERT_TRUE(EventsUntil([&] { return !f.IsLoaded(); }));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), "¿La declaración ha sido modificada, desea guardar los cambios?");

    EXPECT_EQ(FilasDelContribuyente(kRuc), 0);
    EXPECT_EQ(FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA IN ('103', '520') "
                      "ORDER BY val(CASILLA)",
                      {ruc}),
              (std::vector<std::string>{"103|200|", "520|200|"}));
    EXPECT_EQ(FilasDe("SELECT casilla, mto_adic_deduc FROM F945ADICDEDUC WHERE DOC_ID_D = ?", {ruc}),
              std::vector<std::string>{"520|200|"});
    const std::vector<std::string> cnumero = FilasDe("SELECT cNumero FROM CAB WHERE DOC_ID_D = ?", {ruc});
    ASSERT_EQ(cnumero.size(), 1u);
    EXPECT_NE(cnumero.front(), "0|");
}

// A new return of kRuc with a line of box 103's assistant, the numbers typed with the display's
// keys: kOtroRuc (its return saved) typed and refused, then kRuc typed again: box 103, box 113 and
// the working line stay, nothing is asked, and Grabar stores them. Then another taxpayer typed and
// kRuc again: refused as any taxpayer with a saved return; Grabar is refused and kRuc's return
// stays as saved. Pictures after each retyping.
TEST_F(DeshacerEnVentana, TheTaxpayerHeldTypedAgainKeepsItsBoxesAndOneSavedAndLeftIsRefused) {
    const std::string yaExiste =
        "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
        "contribuyente.";
    Cabecera(kOtroRuc);
    Frm937& f = NuevaEnVentana();
    run.gfrmDeclaracion = std::move(f_);
    ASSERT_EQ(f.sRuc, kRuc);
    ResponderMensajes(vbOK);
    Linea103(f, "1500", "1200", "300");
    const std::string c113 = f.txtValor(113).Text.get();
    ASSERT_NE(Val(FormatText(c113, "##########0")), 0);
    ASSERT_EQ(Filas("SELECT count(*) FROM TMPF945ADICDEDUC WHERE DOC_ID_D = ?", {kRuc}), 1);
    auto sinModal = [] { return QApplication::activeModalWidget() == nullptr; };

    TeclearRuc(f, kOtroRuc, "Tab");
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() == 1 && sinModal(); }));
    EXPECT_EQ(mensajes_.front(), yaExiste);
    EXPECT_EQ(f.sDeclaracionNueva, "N");
    TeclearRuc(f, kRuc, "Tab");
    ASSERT_TRUE(EventsUntil([&] { return f.sRuc == kRuc && f.sDeclaracionNueva == "S"; }))
        << f.CmbRuc.Text.get();
    EXPECT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(f.txtValor(103).Text.get(), "300");
    EXPECT_EQ(f.txtValor(113).Text.get(), c113);
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945ADICDEDUC WHERE DOC_ID_D = ?", {kRuc}), 1);
    MostrarPestanas(f.txtValor(103));
    Foto("Deshacer_Frm937_mismo_contribuyente", qt_->WindowOf(f));

    MostrarPestanas(f.CmdGrabar);
    Clic(f.CmdGrabar);
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() >= 2 && sinModal() && !f.AlgunCambio; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_EQ(FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA IN ('103', '113') "
                      "ORDER BY val(CASILLA)",
                      {kRuc}),
              (std::vector<std::string>{"103|300|", "113|" + FormatText(c113, "##########0") + "|"}));
    EXPECT_EQ(FilasDe("SELECT casilla, mto_adic_deduc FROM F945ADICDEDUC WHERE DOC_ID_D = ?", {kRuc}),
              std::vector<std::string>{"520|300|"});
    const auto grabadas = VolcadoGrabado();

    const std::size_t mensajes = mensajes_.size();
    TeclearRuc(f, kRucSinDeclaracion, "Tab");
    ASSERT_TRUE(EventsUntil([&] { return f.sRuc == kRucSinDeclaracion; })) << f.CmbRuc.Text.get();
    EXPECT_EQ(f.txtValor(103).Text.get(), "");
    TeclearRuc(f, kRuc, "Tab");
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() == mensajes + 1 && sinModal(); }));
    EXPECT_EQ(mensajes_.back(), yaExiste);
    EXPECT_EQ(f.sDeclaracionNueva, "N");
    Foto("Deshacer_Frm937_grabado_y_dejado", qt_->WindowOf(f));
    MostrarPestanas(f.CmdGrabar);
    Clic(f.CmdGrabar);
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() == mensajes + 2 && sinModal(); }));
    EXPECT_EQ(mensajes_.back(), yaExiste);
    EXPECT_EQ(VolcadoGrabado(), grabadas)
        << ::testing::PrintToString(Diferencias(grabadas, VolcadoGrabado()));
}

// The trial in the real window: a saved return opened, its telephone typed over, Salir and
// Sí; while the save's message is shown another program takes the database's write lock and keeps
// it past the wait. Aceptar closes the form without an error, since nothing is left to write, and
// nothing of the session watches the return any more: deleted afterwards, it is held by no one
// and the next start brings nothing of it back. Pictures of the return and of both messages.
TEST_F(DeshacerEnVentana, AReturnSavedOnLeavingIsLetGoWhileAnotherProgramLocksTheDatabase) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    std::optional<Database> otro;
    std::optional<Transaction> bloqueo;
    alVerMensaje_ = [&](const std::string& texto) {
        if (texto.find("grabada") == std::string::npos || bloqueo) return;
        otro.emplace(Database::Open(inst.base.Ruta()));
        bloqueo.emplace(*otro);
    };
    fotoMensajes_ = "Soltar_mensaje";
    ResponderMensajes(vbYes);
    MostrarPestanas(f.TxtTelefono);
    QWidget* telefono = W(f.TxtTelefono);
    ASSERT_NE(telefono, nullptr);
    DeclaracionEnVentana::Clic(telefono);
    ASSERT_TRUE(EventsUntil([&] { return telefono->hasFocus(); }));
    QTest::keyClick(telefono, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(telefono, QStringLiteral("7778899"));
    ASSERT_TRUE(EventsUntil([&] { return f.TxtTelefono.Text.get() == "7778899"; }))
        << f.TxtTelefono.Text.get();
    Foto("Soltar_Frm937_telefono", qt_->WindowOf(f));

    MostrarPestanas(f.CmdCancelar);
    Clic(f.CmdCancelar);
    ASSERT_TRUE(EventsUntil([&] { return !f.IsLoaded(); }));
    fotoMensajes_.clear();
    ASSERT_TRUE(bloqueo.has_value());
    ASSERT_EQ(mensajes_.size(), 2u) << mensajes_.back();
    EXPECT_EQ(mensajes_[0], "¿La declaración ha sido modificada, desea guardar los cambios?");
    EXPECT_NE(mensajes_[1].find("grabada"), std::string::npos) << mensajes_[1];
    bloqueo.reset();
    otro.reset();
    EXPECT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '028'", {kRuc}),
              std::vector<std::string>{"7778899|"});
    EXPECT_EQ(FilasDe("SELECT count(*) FROM COPIA_TABLAS", {}), std::vector<std::string>{"0|"});

    EliminarDeclaracion(*run.gdbBase, kRuc, "2010", "0951");
    auto filas = [&] {
        long n = 0;
        for (std::string_view t : kTablasDeclaracion)
            n += Filas("SELECT count(*) FROM " + std::string(t) + " WHERE DOC_ID_D = ?", {std::string(kRuc)});
        return n;
    };
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(FilasDe("SELECT count(*) FROM COPIA_TABLAS", {}), std::vector<std::string>{"0|"});

    // The next start: nothing to put back, nothing told.
    run.gdbBase->Close();
    run.gdbBase.reset();
    run.bloqueoBase.reset();
    mensajes_.clear();
    ASSERT_TRUE(AbrirBaseDatos(run));
    test::Events();
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(filas(), 0);
}

}  // namespace
}  // namespace qz
