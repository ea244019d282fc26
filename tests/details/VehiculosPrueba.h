// Test fixture of the vehicles register: the saved return open in the return form, stored
// vehicles, the register opened from the list with a script of the test's, and its messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "details/registers/frmDetVehiculos.h"
#include "tests/details/RegistroPrueba.h"

namespace qz::test {

inline constexpr const char* kTituloVehiculos = "Detalle de Vehículos";

class VehiculosPrueba : public RegistroPrueba {
  protected:
    void SetUp() override {
        RegistroPrueba::SetUp();
        declaracion_ = &DeclaracionAbierta();
    }

    // A stored vehicle of the return; a cNumero other than the one the form writes shows a write.
    void Vehiculo(const std::string& categoria, const std::string& placa, const std::string& marca,
                  const std::string& cnumero = "999999", const Value& anho = "2005",
                  const Value& porcentaje = "40.00") {
        Fila("TMPF935VEHIC", kRuc,
             {{"semana", 0},
              {"cod_categ", categoria},
              {"des_placa", placa},
              {"des_marca", marca},
              {"anho_adquisic", anho},
              {"por_deprec", porcentaje},
              {"cNumero", cnumero}});
    }
    // Every stored vehicle as "category|plate|make|cNumero", in key order.
    std::vector<std::string> Vehiculos() {
        std::vector<std::string> r;
        Recordset rs = db().OpenRecordset(
            "SELECT cod_categ, des_placa, des_marca, cNumero FROM TMPF935VEHIC ORDER BY cod_categ, "
            "des_placa");
        for (; !rs.Eof(); rs.MoveNext())
            r.push_back(rs.Field(0).Text() + "|" + rs.Field(1).Text() + "|" + rs.Field(2).Text() + "|" +
                        rs.Field(3).Text());
        return r;
    }

    // Queues the answers of the messages expected in this order: the leaving question gets
    // `respuesta`, every other message OK.
    void Esperar(const std::vector<std::string>& textos, int respuesta = vbNo) {
        for (const std::string& t : textos) inst.desk.ExpectMsgBox(t, t == kPreguntaSalir ? respuesta : vbOK);
    }
    // Every message since `desde_` has the caption as title.
    void TitulosDelRegistro() {
        for (std::size_t i = desde_; i < inst.desk.Messages().size(); ++i)
            EXPECT_EQ(inst.desk.Messages()[i].title, kTituloVehiculos) << inst.desk.Messages()[i].text;
    }

    // Leaves a dialog still open, answering No when it asks.
    void Cerrar(frmDetVehiculos& f) {
        if (!f.IsLoaded()) return;
        if (f.HayCambios()) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    }

    // The register opened as the list opens it (accion 2 on the row of `categoria` and `placa`);
    // a dialog the script leaves open is closed.
    void Registro(int accion, const std::function<void(frmDetVehiculos&)>& script,
                  const std::string& categoria = "A3", const std::string& placa = "ABC-123") {
        const std::vector<Value> claves =
            accion == 1 ? std::vector<Value>{"", ""} : std::vector<Value>{categoria, placa};
        Abrir<frmDetVehiculos>("frmDetVehiculos", accion, claves, [&](frmDetVehiculos& f) {
            script(f);
            Cerrar(f);
        });
    }

    // A new vehicle typed as a user types it, under A3 (an empty plate is left untouched).
    static void Teclear(frmDetVehiculos& f, const std::string& placa, const std::string& marca) {
        f.optCategVeh(1).UserClick();
        if (!placa.empty()) f.txtPlaca.UserType(placa);
        f.txtMarca.UserType(marca);
    }
    // The loaded make replaced by the user.
    static void CambiarMarca(frmDetVehiculos& f, const std::string& marca) {
        f.txtMarca.UserSelectText(0, static_cast<int>(f.txtMarca.Text.get().size()));
        f.txtMarca.UserType(marca);
    }

    Frm937* declaracion_ = nullptr;
};

}  // namespace qz::test
