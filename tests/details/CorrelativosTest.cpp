// The correlative a new row takes in the registers numbered by one (impairment, extraordinary
// losses, financial operations of each kind): the highest of the open return's working rows + 1,
// gaps kept, repeated contents accepted, on saving and on leaving with Yes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/registers/frmDetalleDesmedros.h"
#include "details/registers/frmOperacFinancieras.h"
#include "details/registers/frmPerdidasExtraord.h"
#include "tests/details/RegistroDocumentoPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;

class Correlativos : public test::RegistroDocumentoPrueba {
  public:
    // Opens the register of `F` for new rows and enters the same valid row `veces` times; the
    // last is saved by leaving with Yes when `saliendo`.
    template <class F>
    void Nuevas(const char* clase, const std::vector<Value>& claves, int veces, bool saliendo,
                const std::function<void(F&)>& llenar) {
        Abrir<F>(clase, 1, claves, [&](F& f) {
            for (int i = 0; i < veces; ++i) {
                llenar(f);
                if (saliendo && i == veces - 1) {
                    inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
                    f.CmdCancelar.UserClick();
                    EXPECT_FALSE(f.IsLoaded());
                    return;
                }
                f.CmdGrabar.UserClick();
            }
            f.CmdCancelar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
    }
};

// One register numbered by a correlative: its table and column, the kind of operation (0:
// none) and how a stored row and a new one are made.
struct Registro {
    const char* nombre;
    const char* tabla;
    const char* columna;
    int tipo = 0;
    std::function<void(Correlativos&, int veces, bool saliendo)> nuevas;
};

const Registro kRegistros[] = {
    {"impairment", "TMPF935DESMEDROS", "num_corr_desm", 0,
     [](Correlativos& p, int veces, bool saliendo) {
         p.Nuevas<frmDetalleDesmedros>("frmDetalleDesmedros", {"", "", "", "", ""}, veces, saliendo,
                                       [](frmDetalleDesmedros& f) {
                                           f.cboDestruccionEfectuada.UserSelectItem(1);
                                           f.txtJuzgado.UserType("jp");
                                           f.mkeFecComZevora.UserType("01122010");
                                           f.mkeFecDestrucc.UserType("09122010");
                                           f.txtImporteDesmedro.UserType("10");
                                       });
     }},
    {"extraordinary losses", "TMPF935PEREXTRA", "num_corr_perd", 0,
     [](Correlativos& p, int veces, bool saliendo) {
         p.Nuevas<frmPerdidasExtraord>("frmPerdidasExtraord", {""}, veces, saliendo,
                                       [](frmPerdidasExtraord& f) {
                                           f.mkePerdidaExtraord.UserType("15032010");
                                           f.OptPerdidaExtraorIndem(0).UserClick();
                                           f.OptPerdExtraorHInutil(1).UserClick();
                                           f.txtvalor(0).UserType("10");
                                       });
     }},
};

// The financial operations of `tipo`: a counterpart with an indefinite term.
Registro Operaciones(int tipo) {
    return {"financial operations", "TMPF943OPERFIN", "correl_cont", tipo,
            [tipo](Correlativos& p, int veces, bool saliendo) {
                p.Nuevas<frmOperacFinancieras>(
                    "frmOperacFinancieras", {Value(tipo), "", "", ""}, veces, saliendo,
                    [](frmOperacFinancieras& f) {
                        f.cboTipoDoc.UserSelectItem(test::ItemTipo(f.cboTipoDoc, "01"));
                        f.txtNumDoc.UserType("40112233");
                        f.txtDesNomRazon.UserType("perez");
                        f.mkeFecContrato.UserType("01012005");
                        f.optPlazoDuracion(1).UserClick();
                    });
            }};
}

struct Caso {
    const char* nombre;
    std::vector<int> guardadas;  // correlatives stored in the open return
    std::vector<int> borradas;   // then deleted, as the list's Eliminar does
    int veces;
    bool saliendo;
    std::vector<int> esperadas;  // every correlative afterwards
};

TEST_F(Correlativos, ANewRowTakesTheHighestCorrelativePlusOne) {
    const Caso casos[] = {
        {"the first row", {}, {}, 1, false, {1}},
        {"the same contents twice", {}, {}, 2, false, {1, 2}},
        {"with a gap", {1, 2, 5}, {}, 1, false, {1, 2, 5, 6}},
        {"the highest deleted", {1, 2, 3}, {3}, 1, false, {1, 2, 3}},
        {"a middle one deleted", {1, 2, 3}, {2}, 1, false, {1, 3, 4}},
        {"leaving with Yes", {1, 2}, {}, 1, true, {1, 2, 3}},
        {"saved, then leaving with Yes", {}, {}, 2, true, {1, 2}},
    };
    std::vector<Registro> registros(std::begin(kRegistros), std::end(kRegistros));
    registros.push_back(Operaciones(1));
    registros.push_back(Operaciones(2));
    for (const Registro& r : registros)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(r.nombre) + " " + std::to_string(r.tipo) + ": " + c.nombre);
            db().Execute(std::string("DELETE FROM ") + r.tabla);
            const auto fila = [&](const std::string& ruc, int correlativo) {
                std::map<std::string, Value> columnas{{r.columna, correlativo}};
                if (r.tipo) columnas["ind_tipo_oper"] = r.tipo;
                Fila(r.tabla, ruc, columnas);
            };
            for (int n : c.guardadas) fila(kRuc, n);
            for (int n : c.borradas)
                db().Execute(std::string("DELETE FROM ") + r.tabla + " WHERE " + r.columna + " = ?", n);
            // Rows of another return, and for operations of the other kind, do not count.
            fila(kOtroRuc, 50);
            if (r.tipo) {
                std::map<std::string, Value> otra{{r.columna, 40}, {"ind_tipo_oper", 3 - r.tipo}};
                Fila(r.tabla, kRuc, otra);
            }
            desde_ = inst.desk.Messages().size();
            r.nuevas(*this, c.veces, c.saliendo);
            const std::vector<std::string> preguntas(c.saliendo ? 1 : 0, std::string(kPreguntaSalir));
            EXPECT_EQ(Mensajes(), preguntas);
            std::vector<int> correlativos;
            const std::string deTipo = r.tipo ? " AND ind_tipo_oper = ?" : "";
            Params p{kRuc};
            if (r.tipo) p.emplace_back(r.tipo);
            Recordset rs = db().OpenRecordset(std::string("SELECT ") + r.columna + " FROM " + r.tabla +
                                                  " WHERE DOC_ID_D = ?" + deTipo + " ORDER BY " + r.columna,
                                              p);
            for (; !rs.Eof(); rs.MoveNext()) correlativos.push_back(static_cast<int>(rs.Field(0).ToLong()));
            EXPECT_EQ(correlativos, c.esperadas);
        }
}

}  // namespace
}  // namespace qz
