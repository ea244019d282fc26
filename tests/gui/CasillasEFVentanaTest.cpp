// The box 301 document list in its real window on a virtual display of 1366 x 768, opened by a
// digit typed into box 301 of a saved return: Importar shows the import, whose folder list is
// opened by a double click on the folder of the box file; Aceptar imports it, the counters show
// the result and the error report opens in the preview; Salir closes the import, the list shows
// the documents and Salir hands their total to the box; over reports left in RPT from before, the
// import's own takes the next free name. Pictures of the import and of the report's first sheet
// stay in the test's working folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "details/assistants/frmImportarCasEF.h"
#include "gui/Accessible.h"
#include "platform/system/SingleInstance.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "platform/util/Util.h"
#include "printout/frmPreview.h"
#include "returnform/Frm937.h"
#include "tests/details/ReportesDejados.h"
#include "tests/gui/RegistroAtspi.h"
#include "tests/gui/TeclasVistas.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::EventsUntil;
using test::kRuc;

class CasillasEFEnVentana : public test::RegistroAtspi {
  protected:
    void SetUp() override {
        RegistroAtspi::SetUp();
        if (!qt_) return;
        RegistrarForma<frmPreview>(run, "frmPreview");
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        fs::create_directories(run.gsRutaRpt);
    }
    void TearDown() override {
        std::error_code ec;
        if (!carpeta.empty()) fs::remove_all(carpeta, ec);
        RegistroAtspi::TearDown();
    }

    // A folder beside the program holding the box 301 file of these lines.
    void ArchivoDeCasilla(const std::vector<std::string>& lineas) {
        const std::string nombre = "casilla-" + std::to_string(::getpid());
        carpeta = fs::canonical(ProgramFolder()) / nombre;
        fs::create_directories(carpeta);
        WriteLines(carpeta / ("0951" + std::string(kRuc) + "301.TXT"), lineas);
    }
    // Walks the import's folder list from the drive's root, where it starts, down to `carpeta`.
    void HastaLaCarpeta(frmImportarCasEF& d) {
        for (const fs::path& parte : carpeta.lexically_relative(d.DirDirectorio.Path.get())) {
            AbrirCarpeta(d.DirDirectorio, QString::fromStdString(parte.string()));
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(EventsUntil([&] { return d.flFiles.ListCount() == 1; }));
    }
    // The user clicks into box 301 and types a digit, which opens its list; waits until the
    // `dialogos` dialogs opened have closed.
    void AbrirCasilla301(Frm937& f, std::size_t dialogos) {
        AbrirConDigito(f, 301);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(abiertos_.size(), dialogos);
    }
    // Box 301's list opened by a digit typed into the box, "Nuevo" clicked: `pasos` on the entry,
    // which closes it with its Salir, unchanged; then the list closed by its Salir.
    void EntradaNueva(Frm937& f, const std::function<void(frmAsisCasillasEFIng&)>& pasos) {
        AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
            NuevaEntradaEF(l, pasos);
            if (HasFatalFailure()) return;
            Clic(l.cmdAccion(3));
            EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
        });
        AbrirCasilla301(f, 2);
        EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmAsisCasillasEFIng"}));
    }
    std::vector<std::string> Documentos() {
        return FilasDe("SELECT tipo_doc, nro_doc, saldo FROM " + TablaTrabajo(kTablaF935Casef) +
                           " WHERE casilla = ? ORDER BY tipo_doc",
                       {Value("301")});
    }

    fs::path carpeta;  // beside the program, where the folder list starts
};

TEST_F(CasillasEFEnVentana, TheBoxFileOfAFolderChosenInTheListIsImportedAndTotalledIntoTheBox) {
    ArchivoDeCasilla({"7|P1|1|Pérez|Rojas|Ana||20000|", "7|P2|1|Díaz||Luis||100|", "99||0|||||900|"});

    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        QWidget* lista = qt_->WindowOf(l);
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("Asistente de la Casilla 301"));
        Cabe(l);
        AlAbrir<frmImportarCasEF>("frmImportarCasEF", [&](frmImportarCasEF& d) {
            QWidget* ventana = qt_->WindowOf(d);
            EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Importar Detalle de Casilla 301"));
            Cabe(d);
            HastaLaCarpeta(d);
            ASSERT_FALSE(HasFatalFailure());
            AlAbrir<frmPreview>("frmPreview", [&](frmPreview& v) {
                QWidget* hoja = W(v.picPrevia(0));
                ASSERT_NE(hoja, nullptr);
                ASSERT_TRUE(EventsUntil([&] { return hoja->isVisible(); }));
                EXPECT_TRUE(hoja->grab().toImage().save(
                    QString::fromStdString((carpeta_ / "frmImportarCasEF_reporte.png").string())));
                Boton(v.tlbPrevia, "Salir");
                EXPECT_TRUE(EventsUntil([&] { return !v.IsLoaded(); }));
            });
            Clic(d.cmdTransferir);
            ASSERT_TRUE(
                EventsUntil([&] { return abiertos_.size() == 3 && !QApplication::overrideCursor(); }));
            EXPECT_EQ(d.lblTransferidos.Caption.get(), "2  Registros Adicionados.");
            EXPECT_EQ(d.lblRechazados.Caption.get(), "1  Registros Rechazados.");
            EXPECT_EQ(d.lblModificados.Caption.get(), "0  Registros Modificados.");
            Foto("frmImportarCasEF", ventana);
            Clic(d.cmCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        Clic(l.cmdAccion(4));
        ASSERT_TRUE(
            EventsUntil([&] { return abiertos_.size() == 3 && QApplication::activeModalWidget() == lista; }));
        EXPECT_TRUE(EventsUntil([&] { return l.grdDetalleCasilla.RowCount() == 2; }));
        EXPECT_EQ(l.txtTotal.Text.get(), "20,900");
        Foto("frmAsisCasillasEF", lista);
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirCasilla301(f, 3);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmImportarCasEF", "frmPreview"}));
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(301).Text.get() == "20,900"; }));
}

// The import's "Carga satisfactoria." open over the import and the list: the Press actions on the
// import's Aceptar and Salir behind it are refused as a click would be (no second import, the
// import still open), and its own Aceptar, pressed the same way, answers it; Salir then closes the
// import and the list totals the documents, stored once.
TEST_F(CasillasEFEnVentana, PressesOnTheImportBehindItsMessageAreRefusedAndItsOwnAceptarAnswersIt) {
    ArchivoDeCasilla({"7|P1|1|Pérez|Rojas|Ana||20000|", "99||0|||||900|"});
    const std::vector<std::string> importados = {"7|P1|20000|", "99|000000000000|900|"};
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        QWidget* lista = qt_->WindowOf(l);
        AlAbrir<frmImportarCasEF>("frmImportarCasEF", [&](frmImportarCasEF& d) {
            HastaLaCarpeta(d);
            ASSERT_FALSE(HasFatalFailure());
            AlMensajePulsarAceptar("frmImportarCasEF_mensaje", [&] {
                EXPECT_FALSE(Pulsar("frmImportarCasEF", "description=cmdTransferir", W(d.cmdTransferir)));
                EXPECT_FALSE(Pulsar("frmImportarCasEF", "description=cmCancelar", W(d.cmCancelar)));
                EXPECT_TRUE(d.IsLoaded());
                EXPECT_EQ(Documentos(), importados);
            });
            Clic(d.cmdTransferir);
            ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty() && MensajeAbierto() == nullptr; }));
            EXPECT_EQ(mensajes_, std::vector<std::string>{std::string(kCargaSatisfactoria)});
            ASSERT_TRUE(d.IsLoaded());
            ASSERT_TRUE(EventsUntil([&] { return QApplication::activeModalWidget() == qt_->WindowOf(d); }));
            EXPECT_EQ(d.lblTransferidos.Caption.get(), "2  Registros Adicionados.");
            EXPECT_EQ(d.lblModificados.Caption.get(), "0  Registros Modificados.");
            Clic(d.cmCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        Clic(l.cmdAccion(4));
        ASSERT_TRUE(
            EventsUntil([&] { return abiertos_.size() == 2 && QApplication::activeModalWidget() == lista; }));
        EXPECT_TRUE(EventsUntil([&] { return l.grdDetalleCasilla.RowCount() == 2; }));
        EXPECT_EQ(l.txtTotal.Text.get(), "20,900");
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirCasilla301(f, 2);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmImportarCasEF"}));  // no report
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(301).Text.get() == "20,900"; }));
    EXPECT_EQ(Documentos(), importados);
}

// As a restored database leaves them: SPOOL empty, RPT holding another taxpayer's report that
// cannot be replaced (immutable) and a link that points nowhere at the next name. A one-line
// import says "Carga satisfactoria." and its report takes the name after them, with its row;
// the leftovers stay as they were.
TEST_F(CasillasEFEnVentana, AnImportOverReportsLeftFromBeforeNamesItsOwnAfterThem) {
    ArchivoDeCasilla({"7|P1|1|Pérez|Rojas|Ana||20000|"});
    test::ReportesDejados dejados(db(), run.gsRutaRpt,
                                  {test::Dejado::Inmutable, test::Dejado::EnlacePerdido});
    if (!dejados.Ok()) GTEST_SKIP() << "no immutable files here";
    const auto antes = dejados.Entradas();
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        QWidget* lista = qt_->WindowOf(l);
        AlAbrir<frmImportarCasEF>("frmImportarCasEF", [&](frmImportarCasEF& d) {
            HastaLaCarpeta(d);
            ASSERT_FALSE(HasFatalFailure());
            Clic(d.cmdTransferir);
            ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty() && !QApplication::overrideCursor(); }));
            EXPECT_EQ(mensajes_, std::vector<std::string>{std::string(kCargaSatisfactoria)});
            ASSERT_TRUE(EventsUntil([&] { return QApplication::activeModalWidget() == qt_->WindowOf(d); }));
            EXPECT_EQ(d.lblTransferidos.Caption.get(), "1  Registros Adicionados.");
            Foto("frmImportarCasEF_sobre_dejados", qt_->WindowOf(d));
            Clic(d.cmCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        Clic(l.cmdAccion(4));
        ASSERT_TRUE(
            EventsUntil([&] { return abiertos_.size() == 2 && QApplication::activeModalWidget() == lista; }));
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirCasilla301(f, 2);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmImportarCasEF"}));  // no report
    EXPECT_EQ(Documentos(), std::vector<std::string>{"7|P1|20000|"});
    EXPECT_EQ(test::FilasSpool(db()), std::vector<std::string>{"RPJ046 00000003.PRN " + std::string(kRuc)});
    auto despues = dejados.Entradas();
    const auto reporte = despues.find("00000003.PRN");
    ASSERT_NE(reporte, despues.end());
    EXPECT_NE(reporte->second.find("RUC :" + std::string(kRuc)), std::string::npos);
    despues.erase(reporte);
    EXPECT_EQ(despues, antes);
}

// The entry of one document, opened by "Nuevo" of the list: the type's name has room for every
// type from the opening on.
TEST_F(CasillasEFEnVentana, TheEntryShowsTheNameOfEveryDocumentTypeWhole) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    EntradaNueva(f, [&](frmAsisCasillasEFIng& d) {
        Cabe(d);
        EXPECT_EQ(NombresEnteros(d.cboDocumento, d.txtDescDoc), "");
        Foto("frmAsisCasillasEFIng", qt_->WindowOf(d));
    });
}

// A DNI of seven digits is refused when the document is saved: the focus back in the number with
// all of it selected, so that the number typed again replaces it, and that one is stored.
TEST_F(CasillasEFEnVentana, ARefusedDniIsTypedOverAndTheNumberTypedAgainIsStored) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    EntradaNueva(f, [&](frmAsisCasillasEFIng& d) {
        int dni = -1;
        for (int i = 0; i < d.cboDocumento.ListCount(); ++i)
            if (Trim(qz::Left(d.cboDocumento.List(i), 2)) == "01") dni = i;
        ASSERT_GE(dni, 0);
        ASSERT_TRUE(d.cboDocumento.UserSelectItem(dni));
        Escribir(d.TxtApePat, "PEREZ");
        Escribir(d.txtNombre1, "ANA");
        Escribir(d.txtSaldo, "20000");
        Escribir(d.TxtNumDoc, "1234567");
        ASSERT_EQ(d.TxtNumDoc.Text.get(), "1234567");
        Clic(d.cmdAccion(0));
        auto* numero = qobject_cast<QLineEdit*>(W(d.TxtNumDoc));
        ASSERT_NE(numero, nullptr);
        ASSERT_TRUE(EventsUntil([&] {
            return !mensajes_.empty() && QApplication::activeModalWidget() == qt_->WindowOf(d) &&
                   d.TxtNumDoc.HasFocus() && numero->hasFocus();
        })) << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
        EXPECT_EQ(mensajes_.front(), "Número de Documento Inválido");
        EXPECT_TRUE(EventsUntil([&] { return numero->selectedText() == QStringLiteral("1234567"); }))
            << numero->selectedText().toStdString();
        Foto("frmAsisCasillasEFIng_dni_rechazado", qt_->WindowOf(d));
        QTest::keyClicks(QApplication::focusWidget(), "41234567");
        test::Events();
        EXPECT_EQ(d.TxtNumDoc.Text.get(), "41234567");
        Clic(d.cmdAccion(0));
        EXPECT_TRUE(EventsUntil([&] { return d.TxtNumDoc.Text.get().empty(); }));  // saved, cleared
        EXPECT_EQ(mensajes_.size(), 1u);
    });
    EXPECT_EQ(Documentos(), std::vector<std::string>{"1|41234567|20000|"});
}

// The same windows with no window manager and under openbox.
class CasillasEFConTeclas : public CasillasEFEnVentana, public ::testing::WithParamInterface<bool> {
  protected:
    CasillasEFConTeclas() { conGestor_ = GetParam(); }

    // Text typed with the real keys (xdotool), to the window that has the keyboard.
    bool Teclear(const std::string& texto) {
        return test::Xdotool(display_->Name(), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                QStringLiteral("40"), QString::fromStdString(texto)});
    }
    // A real click into the box, then `texto` typed with the real keys: the box holds it.
    void TeclearEn(const TextBox& caja, const std::string& texto) {
        QWidget* w = W(caja);
        ASSERT_NE(w, nullptr) << caja.Name();
        ASSERT_TRUE(ClicReal(w, QPoint(w->width() - 4, w->height() / 2))) << caja.Name();
        ASSERT_TRUE(EventsUntil([&] { return caja.HasFocus() && w->hasFocus(); })) << caja.Name();
        ASSERT_TRUE(Teclear(texto));
        ASSERT_TRUE(EventsUntil([&] { return caja.Text.get() == texto; }, std::chrono::seconds(60)))
            << caja.Name() << " " << caja.Text.get();
    }
    // In the entry: document type 06 chosen, then the RUC and the business name typed with the real
    // keys.
    void TeclearDocumento(frmAsisCasillasEFIng& d, const std::string& ruc) {
        int ruc06 = -1;
        for (int i = 0; i < d.cboDocumento.ListCount(); ++i)
            if (Trim(qz::Left(d.cboDocumento.List(i), 2)) == "06") ruc06 = i;
        ASSERT_GE(ruc06, 0);
        ASSERT_TRUE(d.cboDocumento.UserSelectItem(ruc06));
        TeclearEn(d.TxtNumDoc, ruc);
        ASSERT_FALSE(HasFatalFailure());
        TeclearEn(d.TxtRazon, "BETA SA");
    }
    // In the list: Nuevo, which opens the entry (the steps set for it run there), then, once the
    // entry has closed, the list's Salir.
    void NuevoYSalir(frmAsisCasillasEF& l) {
        Clic(l.cmdAccion(0));
        ASSERT_TRUE(EventsUntil([&] { return abiertos_.size() == 2 && !Dialogo("frmAsisCasillasEFIng"); }));
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    }
};

// Box 301's list opened by a digit; its Nuevo pressed over AT-SPI opens the entry, where type 06 is
// chosen and the RUC, the business name and a balance of 10800 are typed with the real keys.
// Grabar pressed over AT-SPI says "El Saldo debe ser Mayor a 3 UIT", whose Aceptar is pressed over
// AT-SPI. With the pointer over the balance, which takes the focus over AT-SPI, End, 48 BackSpace,
// "10801" and Tab typed with the real keys reach the balance; Grabar pressed over AT-SPI stores it.
TEST_P(CasillasEFConTeclas, KeysAfterAPressAndTheMessageItOpenedReachTheEntry) {
    if (!bus_) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string ruc = "20100000033";
    ASSERT_TRUE(Util().ValidaRUC(ruc));
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        AlAbrir<frmAsisCasillasEFIng>("frmAsisCasillasEFIng", [&](frmAsisCasillasEFIng& d) {
            QWidget* entrada = qt_->WindowOf(d);
            TeclearDocumento(d, ruc);
            ASSERT_FALSE(HasFatalFailure());
            TeclearEn(d.txtSaldo, "10800");
            ASSERT_FALSE(HasFatalFailure());

            AlMensajePulsarAceptar("frmAsisCasillasEFIng_3_uit", [] {});
            ASSERT_TRUE(Pulsar("frmAsisCasillasEFIng", "description=cmdAccion(0)", W(d.cmdAccion(0))));
            QWidget* saldo = W(d.txtSaldo);
            ASSERT_TRUE(EventsUntil([&] {
                return !mensajes_.empty() && MensajeAbierto() == nullptr && gui::ActionsWaiting() == 0 &&
                       QApplication::activeModalWidget() == entrada;
            }));
            EXPECT_EQ(mensajes_, std::vector<std::string>{"El Saldo debe ser Mayor a 3 UIT"});

            ASSERT_TRUE(test::Xdotool(display_->Name(), test::PunteroEn(saldo, saldo->rect().center())));
            ASSERT_TRUE(Enfocar("frmAsisCasillasEFIng", "description=txtSaldo", saldo));
            ASSERT_TRUE(EventsUntil([&] { return d.txtSaldo.HasFocus() && saldo->hasFocus(); }));
            std::string borrar = "End";
            for (int i = 0; i < 48; ++i) borrar += " BackSpace";
            ASSERT_TRUE(TeclasReales(borrar));
            ASSERT_TRUE(Teclear("10801"));
            ASSERT_TRUE(TeclasReales("Tab"));
            EXPECT_TRUE(
                EventsUntil([&] { return !d.txtSaldo.HasFocus() && d.txtSaldo.Text.get() == "10801"; },
                            std::chrono::seconds(60)))
                << d.txtSaldo.Text.get();
            Foto(std::string("frmAsisCasillasEFIng_tras_el_mensaje_") + (GetParam() ? "openbox" : "solo"),
                 entrada);

            ResponderMensajes();  // none is expected: one would be kept and answered
            ASSERT_TRUE(Pulsar("frmAsisCasillasEFIng", "description=cmdAccion(0)", W(d.cmdAccion(0))));
            EXPECT_TRUE(EventsUntil([&] {
                return gui::ActionsWaiting() == 0 && d.TxtNumDoc.Text.get().empty();
            })) << d.TxtNumDoc.Text.get();  // saved, cleared for the next document
            EXPECT_EQ(mensajes_.size(), 1u);
            d.bCambio = false;
            Clic(d.cmdAccion(1));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        EXPECT_TRUE(Pulsar("frmAsisCasillasEF", "description=cmdAccion(0)", W(l.cmdAccion(0))));
        ASSERT_TRUE(EventsUntil([&] { return abiertos_.size() == 2 && !Dialogo("frmAsisCasillasEFIng"); }));
        ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirCasilla301(f, 2);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmAsisCasillasEFIng"}));
    EXPECT_EQ(Documentos(), std::vector<std::string>{"6|" + ruc + "|10801|"});
}

// Box 301's list opened by a digit, its Nuevo clicked; in the entry, type 06, the RUC and the business
// name typed with the real keys, then "5" typed into the balance and Grabar pressed over AT-SPI at
// once: "El Saldo debe ser Mayor a 3 UIT". The keys typed at it at once, less than a second after the 5
// (a Return; a Return and "20000" typed 120 ms apart), go nowhere, and do not start the second again:
// the first Return typed more than a second after the 5 answers it. No key acts on the entry
// afterwards: the balance keeps its 5, selected, with the focus; "20000" typed then replaces it, and
// Grabar pressed over AT-SPI stores it.
TEST_P(CasillasEFConTeclas, KeysTypedAtOnceAtAMessageThatAPressOpenedGoNowhere) {
    if (!bus_) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        const char* que;
        QStringList alMomento;  // xdotool's commands, run as soon as the message shows
        std::string ruc;
    };
    const std::vector<Caso> casos = {
        {"a Return at once", {"key", "Return"}, RucValido("2010000003")},
        {"a Return and 20000 typed 120 ms apart at once",
         {"key", "--delay", "120", "Return", "2", "0", "0", "0", "0"},
         RucValido("2010000004")},
    };
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    std::vector<std::string> guardados;
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        AlAbrir<frmAsisCasillasEFIng>("frmAsisCasillasEFIng", [&](frmAsisCasillasEFIng& d) {
            QWidget* entrada = qt_->WindowOf(d);
            auto* saldo = qobject_cast<QLineEdit*>(W(d.txtSaldo));
            ASSERT_NE(saldo, nullptr);
            for (std::size_t n = 0; n < casos.size(); ++n) {
                const Caso& c = casos[n];
                SCOPED_TRACE(c.que);
                ASSERT_TRUE(Util().ValidaRUC(c.ruc));
                TeclearDocumento(d, c.ruc);
                ASSERT_FALSE(HasFatalFailure());

                const auto marca = carpeta_ / ("grabar_" + std::to_string(n));
                std::filesystem::remove(marca);
                test::AtspiScript guion(*bus_, {"120", "frmAsisCasillasEFIng", "--when", marca.string(),
                                                "--press", "description=cmdAccion(0)"});
                ASSERT_TRUE(EventsUntil([&] {
                    return guion.Ended() || guion.Said("found description=cmdAccion(0)");
                })) << guion.Said();
                ASSERT_FALSE(guion.Ended()) << guion.Said();

                mensajes_.clear();
                test::TeclasVistas teclas;
                test::RespuestaConTeclas respuesta;
                testing::When([] { return MensajeAbierto() != nullptr; },
                              [&] {
                                  QPointer<QMessageBox> m = MensajeAbierto();
                                  mensajes_.push_back(m->text().toStdString());
                                  respuesta = test::ResponderConTeclas(
                                      teclas, display_->Name(), m, c.alMomento,
                                      [&] { Foto("frmAsisCasillasEFIng_3_uit_" + std::to_string(n), m); });
                                  if (m && m->isVisible()) m->buttons().value(0)->click();
                                  ResponderMensajes();  // none is expected: one would be kept and answered
                              });
                TeclearEn(d.txtSaldo, "5");
                ASSERT_FALSE(HasFatalFailure());
                std::ofstream{marca};
                ASSERT_TRUE(EventsUntil([&] {
                    return guion.Ended() && !mensajes_.empty() && MensajeAbierto() == nullptr &&
                           gui::ActionsWaiting() == 0 && QApplication::activeModalWidget() == entrada;
                })) << guion.Said();
                EXPECT_TRUE(guion.Said("pressed description=cmdAccion(0)")) << guion.Said();
                EXPECT_EQ(respuesta.PrimeraTrasUnSegundo(), "");
                EXPECT_EQ(mensajes_, std::vector<std::string>{"El Saldo debe ser Mayor a 3 UIT"});
                test::Events();
                EXPECT_EQ(d.txtSaldo.Text.get(), "5");
                EXPECT_TRUE(EventsUntil([&] { return d.txtSaldo.HasFocus() && saldo->hasFocus(); }))
                    << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
                EXPECT_EQ(saldo->selectedText(), QStringLiteral("5"));
                Foto(std::string("frmAsisCasillasEFIng_tras_3_uit_") + std::to_string(n) +
                         (GetParam() ? "_openbox" : "_solo"),
                     entrada);

                ASSERT_TRUE(Teclear("20000"));
                EXPECT_TRUE(
                    EventsUntil([&] { return d.txtSaldo.Text.get() == "20000"; }, std::chrono::seconds(60)))
                    << d.txtSaldo.Text.get();
                ASSERT_TRUE(Pulsar("frmAsisCasillasEFIng", "description=cmdAccion(0)", W(d.cmdAccion(0))));
                EXPECT_TRUE(EventsUntil([&] {
                    return gui::ActionsWaiting() == 0 && d.TxtNumDoc.Text.get().empty();
                })) << d.TxtNumDoc.Text.get();  // saved, cleared for the next document
                if (respondedor_) respondedor_->stop();
                EXPECT_EQ(mensajes_.size(), 1u);
                guardados.push_back("6|" + c.ruc + "|20000|");
                std::filesystem::remove(marca);
            }
            d.bCambio = false;
            Clic(d.cmdAccion(1));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        NuevoYSalir(l);
    });
    AbrirCasilla301(f, 2);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmAsisCasillasEFIng"}));
    EXPECT_EQ(Documentos(), guardados);
}

// Box 301's list opened by a digit, its Nuevo clicked; in the entry, type 06, the RUC and the business
// name typed with the real keys, then "5" typed into the balance, Grabar pressed over AT-SPI and "0"
// typed after the press, before its message shows: "El Saldo debe ser Mayor a 3 UIT" once, and the
// "0" lands in the balance after the 5, where the user typed it (not over the 5 that the message's
// focus selected, nor on Grabar): 50.
TEST_P(CasillasEFConTeclas, ADigitTypedAfterAPressBeforeItsMessageLandsInTheBalance) {
    if (!bus_) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string ruc = RucValido("2010000005");
    ASSERT_TRUE(Util().ValidaRUC(ruc));
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    std::string saldo;
    bool conFoco = false;
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        AlAbrir<frmAsisCasillasEFIng>("frmAsisCasillasEFIng", [&](frmAsisCasillasEFIng& d) {
            QWidget* entrada = qt_->WindowOf(d);
            TeclearDocumento(d, ruc);
            ASSERT_FALSE(HasFatalFailure());
            TeclearEn(d.txtSaldo, "5");
            ASSERT_FALSE(HasFatalFailure());

            const auto marca = carpeta_ / "grabar_cero";
            std::filesystem::remove(marca);
            test::AtspiScript guion(*bus_, {"120", "frmAsisCasillasEFIng", "--when", marca.string(),
                                            "--press", "description=cmdAccion(0)"});
            ASSERT_TRUE(EventsUntil([&] {
                return guion.Ended() || guion.Said("found description=cmdAccion(0)");
            })) << guion.Said();
            ASSERT_FALSE(guion.Ended()) << guion.Said();
            mensajes_.clear();
            ResponderMensajes();
            test::TeclasAlMostrarse cero(display_->Name(), {QStringLiteral("key"), QStringLiteral("0")});
            std::ofstream{marca};
            ASSERT_TRUE(EventsUntil([&] { return guion.Ended(); })) << guion.Said();
            EXPECT_TRUE(guion.Said("pressed description=cmdAccion(0)")) << guion.Said();
            bool corrio = false;  // an action queued after the press: the press is over
            gui::Later(W(d.txtSaldo), [&corrio] { corrio = true; });
            ASSERT_TRUE(EventsUntil([&] {
                return corrio && gui::ActionsWaiting() == 0 && QApplication::activeModalWidget() == entrada;
            }));
            test::Events();
            if (respondedor_) respondedor_->stop();
            EXPECT_TRUE(cero.tecleadas);
            EXPECT_EQ(mensajes_, std::vector<std::string>{"El Saldo debe ser Mayor a 3 UIT"});
            saldo = d.txtSaldo.Text.get();
            conFoco = d.txtSaldo.HasFocus();
            Foto(std::string("frmAsisCasillasEFIng_cero_tras_pulsar_") + (GetParam() ? "openbox" : "solo"),
                 entrada);
            Responder(vbNo);  // Salir asks about the document typed: not kept
            Clic(d.cmdAccion(1));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
            if (respondedor_) respondedor_->stop();
        });
        NuevoYSalir(l);
    });
    AbrirCasilla301(f, 2);
    EXPECT_EQ(saldo, "50");
    EXPECT_TRUE(conFoco);
}

// Keyboard only: box 301's list opened by a digit, its Nuevo clicked; in the entry, type 06, the RUC,
// the business name and a balance of 5 typed with the real keys, then Alt+G, and Return typed after
// it, before its message shows (xdotool's key reaches the display as the message is about to show):
// the Return the user typed at their own action's window answers "El Saldo debe ser Mayor a 3 UIT"
// once it shows, and the balance keeps its 5 with the focus.
TEST_P(CasillasEFConTeclas, AReturnTypedAfterAltGBeforeItsMessageShowsAnswersIt) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string ruc = RucValido("2010000006");
    ASSERT_TRUE(Util().ValidaRUC(ruc));
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    std::vector<std::string> vistos;
    bool porTecla = false, tecleada = false, conFoco = false;
    std::string saldo;
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        AlAbrir<frmAsisCasillasEFIng>("frmAsisCasillasEFIng", [&](frmAsisCasillasEFIng& d) {
            QWidget* entrada = qt_->WindowOf(d);
            TeclearDocumento(d, ruc);
            ASSERT_FALSE(HasFatalFailure());
            TeclearEn(d.txtSaldo, "5");
            ASSERT_FALSE(HasFatalFailure());

            // The message answered by the user's Return as it shows; one still up a while later is
            // answered by a click, for the test to go on.
            bool sinTecla = false;
            testing::When([] { return MensajeAbierto() != nullptr; },
                          [&] {
                              QPointer<QMessageBox> m = MensajeAbierto();
                              sinTecla = !EventsUntil([&] { return !m || !m->isVisible(); },
                                                      std::chrono::seconds(20));
                              if (m && m->isVisible()) m->buttons().value(0)->click();
                          });
            {
                test::TeclasAlMostrarse enter(display_->Name(),
                                              {QStringLiteral("key"), QStringLiteral("Return")});
                ASSERT_TRUE(TeclasReales("alt+g"));
                ASSERT_TRUE(EventsUntil([&] {
                    return enter.tecleadas && MensajeAbierto() == nullptr &&
                           QApplication::activeModalWidget() == entrada;
                }));
                tecleada = enter.tecleadas;
                vistos.push_back(enter.texto);
            }
            porTecla = !sinTecla;
            test::Events();
            saldo = d.txtSaldo.Text.get();
            conFoco = EventsUntil([&] { return d.txtSaldo.HasFocus(); }, std::chrono::seconds(20));
            Foto(std::string("frmAsisCasillasEFIng_alt_g_return_") + (GetParam() ? "openbox" : "solo"),
                 entrada);
            Responder(vbNo);  // Salir asks about the document typed: not kept
            Clic(d.cmdAccion(1));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
            if (respondedor_) respondedor_->stop();
        });
        NuevoYSalir(l);
    });
    AbrirCasilla301(f, 2);
    EXPECT_TRUE(tecleada);
    EXPECT_EQ(vistos, std::vector<std::string>{"El Saldo debe ser Mayor a 3 UIT"});
    EXPECT_TRUE(porTecla);
    EXPECT_EQ(saldo, "5");
    EXPECT_TRUE(conFoco);
}

INSTANTIATE_TEST_SUITE_P(Gestores, CasillasEFConTeclas, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "UnderOpenbox" : "WithoutWindowManager");
                         });

}  // namespace
}  // namespace qz
