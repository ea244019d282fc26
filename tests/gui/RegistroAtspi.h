// Test fixture: the register dialogs in their real windows (RegistroEnVentana) on the test
// program's accessibility bus when it is installed, with a script that drives a dialog over
// AT-SPI as a screen reader does.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/AtspiBus.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz::test {

class RegistroAtspi : public RegistroEnVentana {
  protected:
    // The bus is up, and this process's environment names it, before the fixture starts its Qt
    // application.
    void SetUp() override {
        if (BusDeAccesibilidadInstalado()) {
            bus_ = ProgramBus();
            ASSERT_NE(bus_, nullptr) << "the session bus or the accessibility bus did not start";
            env_ = std::make_unique<ProcessEnv>(bus_->QtEnv());
        }
        RegistroEnVentana::SetUp();
    }
    void TearDown() override {
        RegistroEnVentana::TearDown();
        env_.reset();
    }

    // Over AT-SPI, on the window of description `ventana`: the script's queries and actions; what
    // it printed.
    std::string Automatizar(const std::string& ventana, std::vector<std::string> args) {
        args.insert(args.begin(), {"120", ventana});
        AtspiScript script(*bus_, args);
        EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        EXPECT_TRUE(script.Succeeded()) << script.Said();
        return script.Said();
    }

    // The Press action of the object `consulta` ("description=CmdGrabar", "name=Aceptar") of the
    // window `ventana` run as a screen reader runs it, over AT-SPI (without the bus, in this
    // process on `w`, the object's widget): true when the window offered it and it ran.
    bool Pulsar(const std::string& ventana, const std::string& consulta, QWidget* w) {
        return Accion("--press", "pressed ", ventana, consulta, w, QAccessibleActionInterface::pressAction());
    }
    // The same asking that the object take the focus.
    bool Enfocar(const std::string& ventana, const std::string& consulta, QWidget* w) {
        return Accion("--focus", "focused ", ventana, consulta, w,
                      QAccessibleActionInterface::setFocusAction());
    }

    // The same through the widget's accessible interface in this process, as the bus's bridge
    // calls it (for a window too large to walk over the bus in time).
    static bool PulsarEnProceso(QWidget* w) {
        return AccionEnProceso(w, QAccessibleActionInterface::pressAction());
    }
    static bool AccionEnProceso(QWidget* w, const QString& nombre) {
        QAccessibleInterface* acc = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        QAccessibleActionInterface* accion = acc ? acc->actionInterface() : nullptr;
        if (!accion || !accion->actionNames().contains(nombre)) return false;
        accion->doAction(nombre);
        return true;
    }

    // The program's message box shown as the modal window, or nullptr.
    static QMessageBox* MensajeAbierto() { return test::MensajeAbierto(); }
    // The program's message box open whose text holds `texto`, or nullptr.
    static QMessageBox* MensajeAbiertoCon(const QString& texto) {
        QMessageBox* box = MensajeAbierto();
        return box && box->text().contains(texto) ? box : nullptr;
    }
    // When the program's next message box opens: its text is kept, `detras` runs while it is open
    // (it must still be the box open afterwards), the picture `foto` is taken, and its own
    // Aceptar is pressed over AT-SPI, which answers it.
    void AlMensajePulsarAceptar(const std::string& foto, const std::function<void()>& detras) {
        testing::When([&]() -> bool { return MensajeAbierto() != nullptr; },
                      [this, foto, detras] {
                          QMessageBox* box = MensajeAbierto();
                          mensajes_.push_back(box->text().toStdString());
                          detras();
                          EXPECT_EQ(MensajeAbierto(), box);
                          Foto(foto, box);
                          EXPECT_TRUE(Pulsar("role=alert", "name=Aceptar",
                                             box->findChild<QPushButton*>(QStringLiteral("answer1"))));
                      });
    }

    static bool Dijo(const std::string& dicho, const std::string& linea) {
        return dicho.find(linea) != std::string::npos;
    }

    // The script's `opcion` on `consulta` (see Pulsar); in this process the action `nombre`.
    bool Accion(const char* opcion, const std::string& hecho, const std::string& ventana,
                const std::string& consulta, QWidget* w, const QString& nombre) {
        if (!bus_) return AccionEnProceso(w, nombre);
        AtspiScript script(*bus_, {"120", ventana, opcion, consulta});
        EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        EXPECT_TRUE(Dijo(script.Said(), "found " + consulta)) << script.Said();
        return script.Succeeded() && Dijo(script.Said(), hecho + consulta);
    }

    AccessibilityBus* bus_ = nullptr;
    std::unique_ptr<ProcessEnv> env_;
};

}  // namespace qz::test
