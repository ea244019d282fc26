// Test helpers of the satellite programs: a demo installation (install/make-installation) with
// the installer run, writers of the rows of a saved return, and the bytes of a result file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/CopiaGrabada.h"
#include "platform/data/Database.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Fixed.h"
#include "tests/installer/InstalacionPrueba.h"

namespace qz::test {

inline constexpr const char* kRucSatelite = "20501122336";
// The command line of the saved return of kRucSatelite: type, taxpayer in 15 columns, form,
// period of six characters, week flag and tag.
inline constexpr const char* kLineaSatelite =
    "0620501122336    0951201000"
    "0ETIQUETA";

// An installation ready for the programs: base database, detail tables and catalogues.
class InstalacionSatelite {
  public:
    InstalacionSatelite() {
        DesktopGrabador desktop;
        if (inst.Ejecutar(desktop) != 0) throw std::runtime_error("inskel failed");
        db = inst.Abrir();
    }

    // One box of the saved return; Null stores a Null i_valor.
    void Casilla(const std::string& casilla, const Value& valor, const std::string& ruc = kRucSatelite) {
        db.Execute(
            "INSERT OR REPLACE INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, "
            "idcasilla, "
            "cNumero) VALUES (6, ?, '2010', '0951', ?, ?, '01', '000000')",
            {Value(ruc), Value(casilla), valor});
    }

    // The header of the saved return: the payment columns, the bank, the cheque number and
    // the rectification flag (Null where Value() is Null).
    void Cabecera(const Value& efectivo, const Value& cheque, const Value& banco, const Value& nroCheque,
                  const Value& rectifica, const std::string& periodo = "2010",
                  const std::string& ruc = kRucSatelite) {
        db.Execute(
            "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, fec_pro, estado, rectifica, "
            "Efectivo, "
            "cheque, bcolibrad, nrocheque, cNumero) VALUES (6, ?, ?, '0951', '31/03/2011', 0, ?, ?, ?, ?, ?, "
            "'123456')",
            {Value(ruc), Value(periodo), rectifica, efectivo, cheque, banco, nroCheque});
    }
    // One box of a return of another period.
    void CasillaPeriodo(const std::string& periodo, const std::string& casilla, const Value& valor) {
        db.Execute(
            "INSERT OR REPLACE INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, "
            "idcasilla, "
            "cNumero) VALUES (6, ?, ?, '0951', ?, ?, '01', '000000')",
            {Value(kRucSatelite), Value(periodo), Value(casilla), valor});
    }

    // One row of a table of the return: the key, the given columns, and a value of its own in
    // each other required column so that keys do not repeat.
    void Fila(const std::string& tabla, std::map<std::string, Value> columnas,
              const std::string& ruc = kRucSatelite, const std::string& periodo = "2010") {
        static int siguiente = 1;
        std::map<std::string, Value> fila;  // by the column's name in capitals
        for (auto& [c, v] : columnas) fila[UCase(c)] = v;
        for (const FieldInfo& f : db.Fields(tabla)) {
            const std::string n = UCase(f.name);
            if (fila.count(n)) continue;
            if (n == "TIP_DOC_D")
                fila[n] = 6;
            else if (n == "DOC_ID_D")
                fila[n] = ruc;
            else if (n == "PERIODO")
                fila[n] = periodo;
            else if (n == "FORMULARIO")
                fila[n] = "0951";
            else if (f.required)
                fila[n] = f.type == FieldType::Text ? Value(Right(std::to_string(siguiente++), f.size))
                                                    : Value(siguiente++ % 250);
        }
        std::string cols, marcas;
        Params p;
        for (auto& [c, v] : fila) {
            cols += (cols.empty() ? "" : ", ") + c;
            marcas += marcas.empty() ? "?" : ", ?";
            p.push_back(v);
        }
        db.Execute("INSERT INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")", p);
    }

    // Every row of the taxpayer in the tables that Verimon reads.
    void Limpiar(const std::string& ruc = kRucSatelite) {
        for (const char* t : {"CAB", "DET", "ACTA", "F935VEHIC", "F941MINERIA", "F941HIDROCAR", "F943REOEMP",
                              "F935RTAFTEEXT", "F951CREDITOS", "F945ADICDEDUC", "F935CASEF", "F935MOV_IME",
                              "F935MOVDA_IME", "F951DONAC", "F943ADMINH", "F943DEMINH"})
            db.Execute("DELETE FROM " + std::string(t) + " WHERE DOC_ID_D = ?", {Value(ruc)});
    }

    // Every row of every table but `salvo`, as text: what a run must leave as it found.
    std::string Volcado(const std::string& salvo = {}) {
        std::string r;
        for (const auto& t : db.TableNames()) {
            if (UCase(t) == UCase(salvo)) continue;
            r += "[" + t + "]\n";
            for (auto rs = db.OpenRecordset("SELECT * FROM \"" + t + "\" ORDER BY rowid"); !rs.Eof();
                 rs.MoveNext()) {
                for (int i = 0; i < rs.FieldCount(); ++i) r += rs.Field(i).Text() + "|";
                r += "\n";
            }
        }
        return r;
    }

    Instalacion inst;
    Database db;
};

// A session of dorvane on the saved return of kRucSatelite, by dorvane's own code: the copy of the
// return as last saved (as never saved when `nueva`) is taken at the first write through the
// session's connection, and kept in the database until the session saves or dorvane's next start.
class SesionDorvane {
  public:
    explicit SesionDorvane(InstalacionSatelite& inst, bool nueva = false)
        : inst_(inst), db_(Database::Open(inst.db.Path())) {
        nueva ? copia_.Descartar(db_, clave_) : copia_.Conservar(db_, clave_);
    }
    // `escribir` writes through the session's connection, the installation's writers included.
    void Escribir(const std::function<void()>& escribir) {
        std::swap(inst_.db, db_);
        try {
            escribir();
        } catch (...) {
            std::swap(inst_.db, db_);
            throw;
        }
        std::swap(inst_.db, db_);
    }
    // A save: what is stored now is the return as last saved.
    void Grabar() {
        Transaction tr(db_);
        copia_.Suspender(db_);
        copia_.Conservar(db_, clave_);
        tr.Commit();
    }
    // The end of a killed program: the connection goes, and nothing of the leave runs.
    void Matar() { db_.Close(); }
    // dorvane's next start after a killed session: what it kept is put back.
    static void Reiniciar(InstalacionSatelite& inst) { CopiaGrabada::RestaurarInterrumpidas(inst.db); }

  private:
    InstalacionSatelite& inst_;
    Database db_;
    CopiaGrabada copia_;
    const ClaveCopia clave_{kRucSatelite, "2010", "0951"};
};

// The bytes of a file; empty when it is missing.
inline std::string Bytes(const std::filesystem::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Lines in UTF-8 as the programs write them: Windows-1252, each ending in CR LF.
inline std::string Disco(const std::vector<std::string>& lineas) {
    std::string r;
    for (const auto& l : lineas) r += Utf8ToCp1252(l) + "\r\n";
    return r;
}

}  // namespace qz::test
