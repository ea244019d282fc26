// Test fixture of the register dialogs: the return tests' installation with the registers
// registered, the saved return of kRuc open in the return form as AbrirDeclaracion leaves it
// (run.gfrmDeclaracion), and the registers opened through the dispatcher as its lists open them,
// a script of the test's own run while the dialog is shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "details/RegistrarDetalles.h"
#include "platform/forms/Constants.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz::test {

class RegistroPrueba : public DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        RegistrarDetalles(run);
        ConectarMensajesUtil(run);
    }

    // The saved return of kRuc shown (modeless) and kept where AbrirDeclaracion keeps it.
    Frm937& DeclaracionAbierta() {
        Cabecera(kRuc);
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        Frm937& r = *f;
        run.gfrmDeclaracion = std::move(f);
        desde_ = inst.desk.Messages().size();
        return r;
    }

    // Opens the register of key `clave` as the lists do; `script` runs while it is shown. Fails
    // the test when the dialog did not open.
    template <class F>
    void Abrir(const std::string& clave, int accion, const std::vector<Value>& claves,
               std::function<void(F&)> script) {
        bool abierto = false;
        inst.desk.OnModal<F>([&](F& f) {
            abierto = true;
            script(f);
        });
        AbrirDetalle(run, kRuc, static_cast<std::int16_t>(accion), clave, "", "", false, "", claves);
        EXPECT_TRUE(abierto) << clave;
    }

    // The texts of the message boxes shown since the return form was opened.
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> r;
        for (std::size_t i = desde_; i < inst.desk.Messages().size(); ++i) r.push_back(inst.desk.Messages()[i].text);
        return r;
    }
    std::size_t desde_ = 0;
};

}  // namespace qz::test
