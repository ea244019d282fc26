// Test fixture of the box detail lists and their entry forms: the register fixture with rows of
// the three working tables put in directly, the lists opened as the return form's boxes open
// them, and valid taxpayer numbers of either kind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "details/boxlists/ListaCasilla.h"
#include "platform/util/Util.h"
#include "tests/details/RegistroPrueba.h"

namespace qz::test {

inline constexpr const char* kTablaDonac = "TMPF951DONAC";
inline constexpr const char* kTablaReorg = "TMPF943REOEMP";
inline constexpr const char* kTablaFuente = "TMPF935RTAFTEEXT";

// `prefijo` (ten digits) completed with the check digit the utility component accepts.
inline std::string RucValido(const std::string& prefijo) {
    for (char d = '0'; d <= '9'; ++d)
        if (Util().ValidaRUC(prefijo + d)) return prefijo + d;
    return prefijo + "?";
}

class CasillaPrueba : public RegistroPrueba {
  protected:
    void Donacion(const std::string& ruc, const std::string& fecha, int tipo, const std::string& monto,
                  const std::string& nombre = "ENTIDAD") {
        Fila(kTablaDonac, kRuc,
             {{"tip_donacion", Value(tipo)},
              {"tip_documento", Value(6)},
              {"num_documento", Value(ruc)},
              {"des_nom_razon", Value(nombre)},
              {"fec_donacion", ComoFecha(fecha)},
              {"mto_donacion", Value(monto)},
              {"cnumero", Value("000000")}});
    }
    void Empresa(const std::string& ruc, const std::string& razon, const std::string& casilla = "278") {
        Fila(kTablaReorg, kRuc,
             {{"casilla", Value(casilla)},
              {"nro_ruc", Value(ruc)},
              {"des_razon", Value(razon)},
              {"cnumero", Value("000000")}});
    }
    void Credito(const std::string& pais, const std::string& monto, int casilla = 123) {
        Fila(kTablaFuente, kRuc,
             {{"casilla", Value(casilla)},
              {"cod_pais", Value(pais)},
              {"mto_impuesto", Value(monto)},
              {"cnumero", Value("000000")}});
    }

    // Opens the list of the dispatcher key `clave` (class `clase`) as the box opens it; `script`
    // runs while it is shown. The value handed back.
    std::string Lista(const std::string& clave, const std::string& clase,
                      std::function<void(ListaCasilla&)> script, bool historico = false) {
        bool abierta = false;
        inst.desk.OnModal(clase, [&](Form& f) {
            abierta = true;
            script(dynamic_cast<ListaCasilla&>(f));
        });
        const Value v = AbrirDetalle(run, kRuc, 1, clave, "", "", historico, historico ? "1" : "", {});
        EXPECT_TRUE(abierta) << clave;
        return v.Text();
    }

    long Cuenta(const std::string& tabla) { return Filas("SELECT count(*) FROM " + tabla); }
};

}  // namespace qz::test
