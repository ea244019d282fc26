// Test fixture of the fixed-asset annexes: the box assistants' fixture with the annexes opened
// from their boxes as the return form opens them (gsCasillaAnexo set, a digit typed), and their
// movement rows written and read back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/fixedassets/AnexoActivoFijo.h"
#include "tests/details/AsistentePrueba.h"

namespace qz::test {

class AnexoActivoPrueba : public AsistentePrueba {
  protected:
    static constexpr const char* kTabla317 = "F935MOV_IME";
    static constexpr const char* kTabla328 = "F935MOVDA_IME";

    static const char* TablaDe(int casilla) {
        return casilla == 328 || casilla == 383 ? kTabla328 : kTabla317;
    }
    static const char* ClaseDe(int casilla) {
        return casilla == 328 || casilla == 383 ? "FrmAnexo328B" : "FrmAnexo317A";
    }

    // Types a digit into box `casilla` of the open return form: its annex opens and `script`
    // runs while it is shown. Returns the box's text afterwards.
    std::string Abrir(Frm937& d, int casilla, std::function<void(AnexoActivoFijo&)> script) {
        bool abierto = false;
        inst.desk.OnModal(ClaseDe(casilla), [&](Form& f) {
            abierto = true;
            script(dynamic_cast<AnexoActivoFijo&>(f));
        });
        int tecla = '1';
        d.TxtValor_KeyPress(casilla, tecla);
        EXPECT_TRUE(abierto) << casilla;
        return d.txtValor(casilla).Text.get();
    }

    // One stored movement row of a class; `correl` given: of the sent copy.
    void Movimiento(const std::string& tabla, const std::string& ruc, const std::string& casilla, int clase,
                    const std::map<std::string, Value>& columnas, const std::string& correl = {}) {
        std::string cols = "TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, Semana, CASILLA, ClaseAct, cNumero";
        std::string marcas = "6, ?, '2010', '0951', 0, ?, ?, '000000'";
        Params p{ruc, casilla, std::to_string(clase)};
        if (!correl.empty()) {
            cols += ", CORREL";
            marcas += ", ?";
            p.push_back(correl);
        }
        for (const auto& [c, v] : columnas) {
            cols += ", " + c;
            marcas += ", ?";
            p.push_back(v);
        }
        db().Execute("INSERT INTO " + std::string(correl.empty() ? "" : "H") + tabla + " (" + cols +
                         ") VALUES (" + marcas + ")",
                     p);
    }

    // The stored rows of a box by class: "class|value columns...|SaldoFin", Null as "<null>".
    std::vector<std::string> Movimientos(int casilla, const std::string& ruc = kRuc) {
        const bool deprec = TablaDe(casilla) == kTabla328;
        const std::string columnas =
            deprec ? "SaldoIni, Deprec, CarDPSaldoIni, CarDPCompMej, CarDPCosto, CarDPIncMayorVal, "
                     "CarDPIncRevVol, CarDPOtras, CarDPTotCarPer, RetVentas, SaldoFin"
                   : "SaldoIni, AdiCompMej, AdiAportes, AdiCosto, AdiIncMayorVal, AdiIncRevVol, AdiOtras, "
                     "RetVentas, RetOtros, SaldoFin";
        Recordset rs = db().OpenRecordset("SELECT ClaseAct, " + columnas + " FROM " + TablaDe(casilla) +
                                              " WHERE DOC_ID_D = ? AND CASILLA = ? ORDER BY ClaseAct",
                                          {ruc, std::to_string(casilla)});
        std::vector<std::string> r;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila = rs.Field(0).Text();
            for (int i = 1; i < rs.FieldCount(); ++i)
                fila += "|" + (rs.Field(i).IsNull() ? std::string("<null>") : rs.Field(i).Text());
            r.push_back(fila);
        }
        return r;
    }

    // cNumero of the return's header, "<none>" without one.
    std::string CNumeroCabecera(const std::string& ruc = kRuc) {
        const Value v = db().Scalar("SELECT cNumero FROM CAB WHERE DOC_ID_D = ? AND PERIODO = '2010'", {ruc});
        return v.IsNull() || v.IsEmpty() ? "<none>" : v.Text();
    }
};

}  // namespace qz::test
