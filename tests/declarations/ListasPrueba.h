// Test helper: a demo installation (base database, installer run, settings) with Dorvane's
// main window on a scripted desktop, the lists and the print chooser registered, and writers of
// stored returns in every table of a return, saved, working or sent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "declarations/FrmContAbrir.h"
#include "declarations/FrmContAbrirEnv.h"
#include "declarations/FrmTipPrnR.h"
#include "installer/Inskel.h"
#include "platform/data/Database.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "shell/Despachador.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "tests/shell/MainPrueba.h"

namespace qz::test {

// Taxpayers of the demo installation: the first is the user ADMIN's, the others CONTADOR's.
inline constexpr const char* kRucA = "20501122336";
inline constexpr const char* kRazonA = "COMERCIAL LOS ANDES S.A.C.";
inline constexpr const char* kRucB = "20604455660";
inline constexpr const char* kRazonB = "MINERA LA CAÑADA S.A.";
inline constexpr const char* kRucC = "20700002111";

// Stands for the return form: keeps what the opener set.
class Frm937Simulado : public FormaPublica {
  public:
    Frm937Simulado() : FormaPublica("Frm937") {
        Publicar("iAccion", iAccion);
        Publicar("sRuc", sRuc);
        Publicar("sRazon", sRazon);
        Publicar("bHistorico", bHistorico);
        Publicar("sCorrel", sCorrel);
        Publicar("sNumControl", sNumControl);
    }
    std::int16_t iAccion = -1;
    std::string sRuc, sRazon, sCorrel, sNumControl;
    bool bHistorico = false;
};

// What the return form was opened with.
struct Apertura {
    std::int16_t iAccion = -1;
    std::string sRuc, sRazon, sCorrel, sNumControl;
    bool bHistorico = false;
};
inline Apertura AperturaDe(const Frm937Simulado& d) {
    return {d.iAccion, d.sRuc, d.sRazon, d.sCorrel, d.sNumControl, d.bHistorico};
}

class ListasPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.desk.AllowUnqueuedOkOnly();
        ASSERT_EQ(Inskel(inst.desk).Main(), 0);
        inst.desk.AllowUnqueuedOkOnly(false);
        principal = Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
        ASSERT_NE(principal, nullptr);
        RegistrarForma<FrmContAbrir>(run(), kFrmContAbrir);
        RegistrarForma<FrmContAbrirEnv>(run(), kFrmContAbrirEnv);
        RegistrarForma<FrmTipPrnR>(run(), "FrmTipPrnR");
    }
    void TearDown() override {
        inst.run.gfrmDeclaracion.reset();
        principal.reset();
    }

    RunState& run() { return inst.run; }
    Database& db() { return *inst.run.gdbBase; }
    ScriptedDesktop& desk() { return inst.desk; }
    BarradeEstadoKRM& barra() { return principal->BarradeEstadoKRM1; }

    // The return form's stand-in, registered: `script` runs while it is shown, then it closes.
    void SimularDeclaracion(std::function<void(Frm937Simulado&)> script) {
        RegistrarForma(run(), "Frm937",
                       [](RunState&) -> std::unique_ptr<Form> { return std::make_unique<Frm937Simulado>(); });
        desk().OnModal<Frm937Simulado>([script](Frm937Simulado& f) {
            script(f);
            f.Unload();
        });
    }

    // The saved header, or the sent one when `correl` is given.
    void Cabecera(const std::string& ruc, int estado = 0, const std::string& correl = {},
                  const std::string& periodo = "2010", const std::string& formulario = "0951",
                  const std::string& fecEnv = "2011-03-30 10:00:00", const Value& norden = Value::Null(),
                  const std::string& control = "A1B2C3") {
        if (correl.empty())
            db().Execute(
                "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) VALUES (6, ?, "
                "?, ?, ?, "
                "'123456')",
                ruc, periodo, formulario, estado);
        else
            db().Execute(
                "INSERT INTO HCAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, estado, NORDEN, "
                "FEC_ENV, "
                "CONTROL, cNumero) VALUES (6, ?, ?, ?, ?, ?, ?, ?, ?, '654321')",
                Params{ruc, periodo, formulario, correl, estado, norden, fecEnv, control});
    }

    // One row of `tabla` for the return, every column filled: the key, then `marca` in each
    // text (cut to its width) and number; `correl` for a sent table.
    void Fila(const std::string& tabla, const std::string& ruc, const std::string& marca,
              const std::string& correl = {}, const std::string& periodo = "2010") {
        std::string cols, marcas;
        Params p;
        for (const FieldInfo& f : db().Fields(tabla)) {
            const std::string n = UCase(f.name);
            Value v;
            if (n == "TIP_DOC_D")
                v = 6;
            else if (n == "DOC_ID_D")
                v = ruc;
            else if (n == "PERIODO")
                v = periodo;
            else if (n == "FORMULARIO")
                v = "0951";
            else if (n == "CORREL")
                v = correl;
            else if (n == "ESTADO")
                v = 0;
            else if (f.type == FieldType::Text || f.type == FieldType::Memo)
                v = marca.substr(0, std::min<std::size_t>(marca.size(), f.size > 0 ? f.size : marca.size()));
            else if (f.type == FieldType::Date)
                v = Value(Date{2011, 3, 1});
            else if (f.type == FieldType::Boolean)
                v = true;
            else
                v = static_cast<int>(Val(marca)) % 200;
            cols += (cols.empty() ? "" : ", ") + std::string("\"") + f.name + "\"";
            marcas += marcas.empty() ? "?" : ", ?";
            p.push_back(v);
        }
        db().Execute("INSERT INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")", p);
    }
    // A return with one row in each of its 30 tables: saved, or the sent copy of `correl`.
    void Declaracion(const std::string& ruc, const std::string& marca, const std::string& correl = {},
                     const std::string& periodo = "2010") {
        for (std::string_view t : kTablasDeclaracion)
            Fila(correl.empty() ? std::string(t) : TablaEnviada(t), ruc, marca, correl, periodo);
    }
    // The working copies of a return, one row each.
    void CopiaTrabajo(const std::string& ruc, const std::string& marca) {
        for (std::string_view t : kTablasDeclaracion)
            if (db().TableExists(TablaTrabajo(t))) Fila(TablaTrabajo(t), ruc, marca);
    }
    // The rows of a whole table.
    long Total(const std::string& tabla) { return db().Scalar("SELECT COUNT(*) FROM " + tabla).ToLong(); }

    long Contar(const std::string& tabla, const std::string& ruc, const std::string& correl = {},
                const std::string& periodo = "2010") {
        std::string sql = "SELECT COUNT(*) FROM " + tabla + " WHERE DOC_ID_D=? AND PERIODO=?";
        Params p{ruc, periodo};
        if (!correl.empty()) {
            sql += " AND CORREL=?";
            p.push_back(correl);
        }
        return db().Scalar(sql, p).ToLong();
    }
    // Every row of every table of the database but SPOOL, as sorted lines: to compare states.
    std::string Volcado() {
        std::vector<std::string> lineas;
        for (const std::string& t : db().TableNames()) {
            if (utf8::EqualNoCase(t, "SPOOL")) continue;
            Recordset rs = db().OpenRecordset("SELECT * FROM \"" + t + "\"");
            for (; !rs.Eof(); rs.MoveNext()) {
                std::string l = t + ":";
                for (int i = 0; i < rs.FieldCount(); ++i) l += rs.Field(i).Text() + "|";
                lineas.push_back(std::move(l));
            }
        }
        std::sort(lineas.begin(), lineas.end());
        std::string s;
        for (const std::string& l : lineas) s += l + "\n";
        return s;
    }

    InstalacionDorvane inst;
    std::unique_ptr<MDIFrm> principal;
};

}  // namespace qz::test
