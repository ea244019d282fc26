// Test fixture of the financial-statement box details: documents of a box put into
// TMPF935CASEF directly, the box list opened as the return form's boxes open it, and the entry
// opened as the list opens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "tests/details/CasillaPrueba.h"

namespace qz::test {

inline constexpr const char* kTablaCasef = "TMPF935CASEF";

class CasillasEFPrueba : public CasillaPrueba {
  protected:
    // A document of the box: a business name with tipo_des "0", else a person.
    void Documento(const std::string& casilla, int tipo, const std::string& numero, const std::string& saldo,
                   const std::string& nombre = "EMPRESA", const std::string& tipoDes = "0",
                   const std::string& ruc = kRuc) {
        Fila(kTablaCasef, ruc,
             {{"semana", Value(0)},
              {"casilla", Value(casilla)},
              {"tipo_doc", Value(tipo)},
              {"nro_doc", Value(numero)},
              {"tipo_des", Value(tipoDes)},
              {"des_nom_razon", Value(nombre)},
              {"des_razon", tipoDes == "0" ? Value(nombre) : Value::Null()},
              {"saldo", Value(saldo)},
              {"cnumero", Value("000000")}});
    }

    // The box list of `casilla` opened through the dispatcher; the text handed back.
    std::string ListaEF(const std::string& casilla, std::function<void(frmAsisCasillasEF&)> script,
                        bool historico = false) {
        bool abierta = false;
        inst.desk.OnModal<frmAsisCasillasEF>([&](frmAsisCasillasEF& f) {
            abierta = true;
            script(f);
        });
        const Value v = AbrirDetalle(run, kRuc, 1, "frasiscasillasef", "", "", historico,
                                     historico ? "1" : "", {Value(casilla), Value("Ingrese el Detalle : ")});
        EXPECT_TRUE(abierta) << casilla;
        return v.Text();
    }

    // The entry of `casilla`: a new document (no type), or the document of that type and number.
    void Entrada(const std::string& casilla, std::function<void(frmAsisCasillasEFIng&)> script,
                 const std::string& tipo = {}, const std::string& numero = {}) {
        Abrir<frmAsisCasillasEFIng>("frasiscasillasefing", tipo.empty() ? 1 : 2,
                                    {Value(casilla), Value(tipo), Value(numero)}, script);
    }

    // Leaves the entry by its Salir, answering No when it asks.
    void Dejar(frmAsisCasillasEFIng& f) {
        if (f.HayCambios()) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        f.cmdAccion(1).UserClick();
        inst.desk.VerifyAllUsed();
    }

    // The stored document's columns joined by ";", Null as "<Null>"; "(none)" when missing.
    std::string Guardado(const std::string& casilla, int tipo, const std::string& numero,
                         const std::vector<std::string>& columnas) {
        Recordset rs = db().OpenRecordset(std::string("SELECT * FROM ") + kTablaCasef +
                                              " WHERE casilla = ? AND tipo_doc = ? AND nro_doc = ?",
                                          {Value(casilla), Value(tipo), Value(numero)});
        if (rs.Eof()) return "(none)";
        std::string r;
        for (const std::string& c : columnas) {
            const Value v = rs.Fields(c);
            if (!r.empty()) r += ";";
            r += v.IsNull() ? "<Null>" : v.Text();
        }
        return r;
    }
};

}  // namespace qz::test
