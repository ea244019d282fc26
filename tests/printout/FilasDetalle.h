// Test and benchmark helper: rows of a return in a detail table, every column filled so that no
// two rows share a key.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Database.h"
#include "platform/text/Fixed.h"

namespace qz::test {

// `n` rows of the return of `ruc` in `tabla` (its sent copy when `correl` is given), in one
// transaction: the given columns as given, texts numbered by the row, dates over the year,
// whole numbers counting from 1.
inline void LlenarFilas(Database& db, const std::string& tabla, int n,
                        const std::map<std::string, Value>& fijas, const std::string& ruc,
                        const std::string& correl = {}) {
    const std::string nombre = correl.empty() ? tabla : "H" + tabla;
    const auto campos = db.Fields(nombre);
    std::string cols, marcas;
    for (const auto& f : campos) {
        cols += (cols.empty() ? "" : ", ") + f.name;
        marcas += marcas.empty() ? "?" : ", ?";
    }
    const std::string sql = "INSERT INTO " + nombre + " (" + cols + ") VALUES (" + marcas + ")";
    Transaction tr(db);
    for (int i = 0; i < n; ++i) {
        Params p;
        for (const auto& f : campos) {
            const std::string c = UCase(f.name);
            auto fija =
                std::find_if(fijas.begin(), fijas.end(), [&](auto& e) { return UCase(e.first) == c; });
            if (fija != fijas.end())
                p.push_back(fija->second);
            else if (c == "TIP_DOC_D")
                p.emplace_back(6);
            else if (c == "DOC_ID_D")
                p.emplace_back(ruc);
            else if (c == "PERIODO")
                p.emplace_back("2010");
            else if (c == "FORMULARIO")
                p.emplace_back("0951");
            else if (c == "CORREL")
                p.emplace_back(correl);
            else if (f.type == FieldType::Text)
                p.emplace_back(Right(std::to_string(100000 + i), f.size));
            else if (f.type == FieldType::Date)
                p.emplace_back(Date{2010, 1 + i % 12, 1 + i % 28});
            else if (f.type == FieldType::Byte)
                p.emplace_back(i % 200);
            else
                p.emplace_back(i + 1);
        }
        db.Execute(sql, p);
    }
    tr.Commit();
}

using RegistrosImpresos = std::vector<std::pair<std::string, std::map<std::string, Value>>>;

// The detail registers printed as a list of 50 rows a sheet (the financial operations by their
// kind), with the columns their rows need.
inline const RegistrosImpresos kListasImpresas = {
    {"F943DESUSO", {}},
    {"F935PEREXTRA", {}},
    {"F935SOCIOS", {}},
    {"F935MERMAS", {}},
    {"F935DESMEDROS", {}},
    {"F935REGALIAS", {}},
    {"F943OPERFIN", {{"ind_tipo_oper", 1}}},
    {"F943OPERFIN", {{"ind_tipo_oper", 2}}},
    {"F935ALQUILER", {}},
    {"F943REOEMP", {{"casilla", "278"}}},
};

// Every register the printout lists: the non-domiciled, the lists and the vehicles.
inline const RegistrosImpresos kRegistrosImpresos = [] {
    RegistrosImpresos r{{"F935NODOMIC", {}}};
    r.insert(r.end(), kListasImpresas.begin(), kListasImpresas.end());
    r.push_back({"F935VEHIC", {}});
    return r;
}();

// Every kind of annex with rows of its own: the per-box lists, two kinds of hydrocarbon and
// mining sheets with their additions, deductions, distribution and other adjustments.
inline const RegistrosImpresos kAnexosImpresos = {{"F935CASEF", {{"Casilla", "301"}}},
                                                  {"F935CASEF", {{"Casilla", "335"}}},
                                                  {"F951CREDITOS", {{"casilla", "125"}}},
                                                  {"F935RTAFTEEXT", {{"casilla", 123}}},
                                                  {"F941HIDROCAR", {}},
                                                  {"F941MINERIA", {}},
                                                  {"F943ADMINH", {}},
                                                  {"F943DEMINH", {}},
                                                  {"F941DISLEG", {}},
                                                  {"F943OTRAS", {}}};

}  // namespace qz::test
