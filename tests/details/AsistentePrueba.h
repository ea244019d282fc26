// Test fixture of the box assistants: the register fixture's installation and saved return of
// kRuc open in the return form, the assistants opened from a box as the return form opens them
// (a digit typed into the box), and the stored boxes and monthly rows read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "returnform/Frm937.h"
#include "tests/details/RegistroPrueba.h"

namespace qz::test {

class AsistentePrueba : public RegistroPrueba {
  protected:
    // Types a digit into box `casilla` of the open return form: the assistant of class F opens and
    // `script` runs while it is shown. Fails the test when it did not open. Returns the box's text
    // afterwards.
    template <class F>
    std::string DesdeCasilla(Frm937& d, int casilla, std::function<void(F&)> script) {
        bool abierto = false;
        inst.desk.OnModal<F>([&](F& f) {
            abierto = true;
            script(f);
        });
        int tecla = '1';
        d.TxtValor_KeyPress(casilla, tecla);
        EXPECT_TRUE(abierto) << casilla;
        return d.txtValor(casilla).Text.get();
    }

    // Opens the assistant of dispatcher key `clave` for a sent return of kRuc, correlative "002".
    template <class F>
    Value Enviada(const std::string& clave, const std::string& casillaIn, const std::vector<Value>& claves,
                  std::function<void(F&)> script) {
        bool abierto = false;
        inst.desk.OnModal<F>([&](F& f) {
            abierto = true;
            script(f);
        });
        const Value v = AbrirDetalle(run, kRuc, 1, clave, "", casillaIn, true, "002", claves);
        EXPECT_TRUE(abierto) << clave;
        return v;
    }

    // The DET rows of a return: box -> i_valor.
    std::map<std::string, std::string> Casillas(const std::string& ruc = kRuc) {
        std::map<std::string, std::string> r;
        Recordset rs = db().OpenRecordset("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ?", {ruc});
        for (; !rs.Eof(); rs.MoveNext()) r[rs.Field(0).Text()] = rs.Field(1).Text();
        return r;
    }
    // The TMPACTA rows: "per_pag|saluti|tipo_asist|factor", ordered.
    std::vector<std::string> Meses() {
        std::vector<std::string> r;
        Recordset rs = db().OpenRecordset(
            "SELECT per_pag, saluti, tipo_asist, factor FROM TMPACTA ORDER BY tipo_asist, per_pag");
        for (; !rs.Eof(); rs.MoveNext())
            r.push_back(rs.Field(0).Text() + "|" + rs.Field(1).Text() + "|" + rs.Field(2).Text() + "|" +
                        rs.Field(3).Text());
        return r;
    }
    void Mes(const std::string& perPag, const std::string& saluti, const std::string& tipo) {
        db().Execute("INSERT INTO TMPACTA (per_pag, saluti, tipo_asist, factor) VALUES (?, ?, ?, 1)", perPag,
                     saluti, tipo);
    }

    // A refused write: the error as EjecutarSQL shows it, the form kept open.
    void ComprobarRechazo(const Form& f, const std::function<void()>& aceptar) {
        inst.desk.ExpectMsgBox("Error Número : ", vbOK);
        aceptar();
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(inst.desk.Messages().back().title, "Error al Ejecutar Sentencia SQL");
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }
    // Makes `tabla` refuse every insert (its deletes still run).
    void SinAltas(const std::string& tabla) {
        db().Execute("CREATE TRIGGER sin_altas BEFORE INSERT ON " + tabla +
                     " BEGIN SELECT RAISE(ABORT, 'sin altas'); END");
    }
};

}  // namespace qz::test
