// Benchmark data: a saved return with every box stored and many rows in each detail table, and
// the run state that opens it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/data/Database.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937Controles.h"
#include "shell/RunState.h"
#include "tests/installer/InstalacionPrueba.h"

namespace qz::test {

inline constexpr const char* kRucGrabada = "20501122336";

inline const char* const kTablasDetalle[] = {
    "F935CASEF",     "F951DONAC",    "F935ALQUILER", "F935SOCIOS",    "F935MERMAS", "F935DESMEDROS",
    "F935REGALIAS",  "F935PEREXTRA", "F941DISLEG",   "F945ADICDEDUC", "F943OTRAS",  "F943DESUSO",
    "F943REOEMP",    "F941MINERIA",  "F941HIDROCAR", "F943ADMINH",    "F943DEMINH", "F935DETVAR",
    "F935RTAFTEEXT", "F943OPERFIN",  "F951CREDITOS", "F935GNDOMRRTA", "F935VEHIC"};

// `filas` rows of the return in a detail table: every column filled (as the table `modelo`
// takes it, when named: a sent copy filled like its saved table), texts made unique by the row's
// number so that the keys do not repeat. A sent copy's rows are of correlative "1".
inline void LlenarTablaDetalle(Database& db, const std::string& tabla, int filas,
                               const std::string& modelo = {}) {
    auto campos = db.Fields(tabla);
    if (!modelo.empty())
        for (auto& f : campos)
            for (const auto& m : db.Fields(modelo))
                if (UCase(m.name) == UCase(f.name)) {
                    f.type = m.type;
                    f.size = m.size;
                }
    std::string cols, marcas;
    for (const auto& f : campos) {
        cols += (cols.empty() ? "" : ", ") + f.name;
        marcas += marcas.empty() ? "?" : ", ?";
    }
    const std::string sql = "INSERT OR IGNORE INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")";
    Transaction tr(db);
    for (int i = 0; i < filas; ++i) {
        Params p;
        for (const auto& f : campos) {
            const std::string n = UCase(f.name);
            if (n == "TIP_DOC_D")
                p.emplace_back(6);
            else if (n == "DOC_ID_D")
                p.emplace_back(kRucGrabada);
            else if (n == "PERIODO")
                p.emplace_back("2010");
            else if (n == "FORMULARIO")
                p.emplace_back("0951");
            else if (n == "CORREL")
                p.emplace_back("1");
            else if (f.type == FieldType::Text)
                p.emplace_back(Right(std::to_string(100000 + i), f.size));
            else if (f.type == FieldType::Date)
                p.emplace_back();  // Empty
            else
                p.emplace_back(i % 200);
        }
        db.Execute(sql, p);
    }
    tr.Commit();
}

// The header and every box of the saved return of kRucGrabada, and `filas` rows in each detail
// table. Returns the rows of the detail tables.
inline long SembrarDeclaracionGrabada(Database& db, int filas) {
    db.Execute(
        "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) "
        "VALUES (6, ?, '2010', '0951', 0, '123456')",
        {std::string(kRucGrabada)});
    for (int c : Frm937Controles::kCasillasFormulario)
        db.Execute(
            "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, idcasilla, "
            "cNumero) "
            "VALUES (6, ?, '2010', '0951', ?, '1000', '01', '000000')",
            {std::string(kRucGrabada), FormatNumber(c, "000")});
    // Chart 1, and every identification question answered "No" (no rectification), so that
    // moving to another tab finds the answers complete.
    constexpr std::pair<const char*, const char*> kRespuestas[] = {
        {"870", "1"}, {"871", "0"}, {"878", "0"}, {"821", "0"}, {"802", "0"}, {"803", "0"}, {"804", "0"},
        {"217", "0"}, {"819", "0"}, {"823", "0"}, {"824", "0"}, {"825", "0"}, {"809", "0"}, {"810", "0"}};
    for (auto [casilla, valor] : kRespuestas)
        db.Execute(
            "INSERT OR REPLACE INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) "
            "VALUES (6, ?, '2010', '0951', ?, ?)",
            {std::string(kRucGrabada), std::string(casilla), std::string(valor)});
    for (const char* t : kTablasDetalle) LlenarTablaDetalle(db, t, filas);
    long total = 0;
    for (const char* t : kTablasDetalle)
        total += db.Scalar("SELECT count(*) FROM " + std::string(t)).ToLong();
    return total;
}

// The run state of Dorvane on `inst`, with its database open.
inline void PrepararCorrida(RunState& run, const Instalacion& inst, Desktop& desk) {
    run.desktop = &desk;
    run.gdbBase = std::make_unique<Database>(inst.Abrir());
    run.gsBaseDatos = inst.BaseDatos().string();
    run.gsFormulario = "0951";
    run.gsPeriodo = "2010";
    run.gsSysUser = "ADMIN";
}

}  // namespace qz::test
