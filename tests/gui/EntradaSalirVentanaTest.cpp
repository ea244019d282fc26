// The reported trial of a reorganised company's entry form on a laptop's screen (1366 x 768) under
// a window manager (openbox): a saved return with reorganisation answered Sí and a person under
// box 278 (QUISPE / MAMANI / JOSE), opened again; Identificación, Enter on box 278, the row,
// Modificar; the mother's surname typed over with the real keys. Alt+F4 leaves the dialog as it
// is (it has no close box); Salir asks, No keeps the working row, Sí stores the name typed, and
// the name left as stored asks nothing. The working table is read after each answer; pictures of
// the dialog and of the question stay in the test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <string>
#include <vector>

#include "details/boxlists/ListaCasilla.h"
#include "details/boxlists/frmDetEmpresasReorg.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class EntradaBajoGestor : public test::RegistroEnVentana {
  protected:
    EntradaBajoGestor() { conGestor_ = true; }

    // Enter on box 278 opens its list; the row's Modificar opens its entry, where `pasos` run (the
    // entry active); the list is left by its Salir. Waits until both have closed.
    void Modificar(Frm937& f, const std::function<void(frmDetEmpresasReorg&)>& pasos) {
        MostrarPestanas(f.txtValor(278));
        QWidget* caja = W(f.txtValor(278));
        ASSERT_NE(caja, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return caja->isVisible() && caja->isEnabled(); }));
        Clic(f.txtValor(278));
        ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); }));
        AlAbrir<ListaCasilla>("frmListaDetEmpReorg", [&](ListaCasilla& l) {
            Activa(qt_->WindowOf(l));
            auto* tabla = qobject_cast<QTableView*>(W(l.grdDetalleCasilla));
            ASSERT_NE(tabla, nullptr);
            ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
            DeclaracionEnVentana::Clic(tabla->viewport(),
                                       tabla->visualRect(tabla->model()->index(0, 0)).center());
            AlAbrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", [&](frmDetEmpresasReorg& d) {
                Activa(qt_->WindowOf(d));
                EXPECT_EQ(d.txtNombre(1).Text.get(), "MAMANI");
                pasos(d);
                EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
            });
            const std::size_t antes = abiertos_.size();
            Clic(l.cmdAccion(1));
            ASSERT_TRUE(
                EventsUntil([&] { return abiertos_.size() > antes && !Dialogo("frmDetEmpresasReorg"); }));
            Clic(l.cmdAccion(3));
            EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
        });
        const std::size_t antes = abiertos_.size();
        ASSERT_TRUE(TeclasReales("Return"));
        ASSERT_TRUE(EventsUntil(
            [&] { return QApplication::activeModalWidget() == nullptr && abiertos_.size() >= antes + 2; }));
    }
    // The mother's surname typed over with the real keys: clicked, its text ended and rubbed out.
    void Materno(frmDetEmpresasReorg& d, const std::string& teclas, const std::string& queda) {
        Clic(d.txtNombre(1));
        ASSERT_TRUE(EventsUntil([&] { return W(d.txtNombre(1))->hasFocus(); }));
        ASSERT_TRUE(
            TeclasReales("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace " + teclas));
        ASSERT_TRUE(EventsUntil([&] { return d.txtNombre(1).Text.get() == queda; }))
            << d.txtNombre(1).Text.get();
    }
    std::string Guardada() {
        const std::vector<std::string> filas = FilasDe(
            "SELECT des_ape_pat, des_ape_mat, des_nombres FROM TMPF943REOEMP WHERE DOC_ID_D = ? AND casilla "
            "= "
            "'278'",
            {kRuc});
        return filas.size() == 1 ? filas.front() : std::to_string(filas.size()) + " rows";
    }
};

TEST_F(EntradaBajoGestor, ALoadedPersonsMotherSurnameTypedOverIsAskedAboutOnSalir) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string ruc = RucValido("1045678901");
    Frm937& f = DeclaracionAbierta([&](Frm937& n) {
        n.OptReorganizacion(1).Value = true;
        n.mkeFechaReorganiza.Text = "15/03/2010";
        Fila("TMPF943REOEMP", kRuc,
             {{"casilla", "278"},
              {"nro_ruc", ruc},
              {"des_ape_pat", "QUISPE"},
              {"des_ape_mat", "MAMANI"},
              {"des_nombres", "JOSE"},
              {"des_razon", ""},
              {"cnumero", "000000"}});
        n.txtValor(278).Text = "1";
    });
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_EQ(Guardada(), "QUISPE|MAMANI|JOSE|");
    Activa(qt_->WindowOf(f));

    // No: the working row keeps MAMANI. Alt+F4 first does nothing: the "x" typed after it lands.
    Responder(vbNo);
    fotoMensajes_ = "Reorg_materno_no";
    Modificar(f, [&](frmDetEmpresasReorg& d) {
        Materno(d, "h u a m a n", "HUAMAN");
        ASSERT_TRUE(TeclasReales("alt+F4 x"));
        ASSERT_TRUE(EventsUntil([&] { return d.txtNombre(1).Text.get() == "HUAMANX"; }));
        EXPECT_TRUE(d.IsLoaded());
        EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
        ASSERT_TRUE(TeclasReales("BackSpace"));
        ASSERT_TRUE(EventsUntil([&] { return d.txtNombre(1).Text.get() == "HUAMAN"; }));
        Foto("Reorg_materno_tecleado", qt_->WindowOf(d));
        Clic(d.cmdAccion(1));
    });
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_.front(), kPreguntaSalir);
    EXPECT_EQ(Guardada(), "QUISPE|MAMANI|JOSE|");

    // Typed back as stored: nothing to ask.
    Responder(vbYes);
    Modificar(f, [&](frmDetEmpresasReorg& d) {
        Materno(d, "m a m a n i", "MAMANI");
        Clic(d.cmdAccion(1));
    });
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(Guardada(), "QUISPE|MAMANI|JOSE|");

    // Sí: the working row holds HUAMAN.
    Responder(vbYes);
    fotoMensajes_ = "Reorg_materno_si";
    Modificar(f, [&](frmDetEmpresasReorg& d) {
        Materno(d, "h u a m a n", "HUAMAN");
        Clic(d.cmdAccion(1));
    });
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_.front(), kPreguntaSalir);
    EXPECT_EQ(Guardada(), "QUISPE|HUAMAN|JOSE|");
}

}  // namespace
}  // namespace qz
