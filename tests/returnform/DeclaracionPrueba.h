// Test helper: an installation with the installer run (detail tables and catalogues), a run
// state with the database open, and writers of stored returns: header, boxes, assistant rows
// and detail rows, saved or sent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "installer/Inskel.h"
#include "platform/data/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/ScriptedDesktop.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
#include "tests/shell/MainPrueba.h"

namespace qz::test {

inline constexpr const char* kRuc = "20501122336";
inline constexpr const char* kRazon = "COMERCIAL LOS ANDES S.A.C.";
inline constexpr const char* kOtroRuc = "20604455660";

// Sets a box as the loaded form shows it: without its change handling, which would work out
// the boxes that depend on it.
inline void Poner(Frm937& f, int casilla, const std::string& texto) {
    TextBox& caja = f.txtValor(casilla);
    const Event<> cambio = std::move(caja.OnChange);
    caja.OnChange = nullptr;
    caja.Text = texto;
    caja.OnChange = cambio;
}

// The tab pages that hold the control made current and its frames shown, so that the user can
// reach it.
inline void MostrarControl(Control& c) {
    for (Control* p = c.Container(); p; p = p->Container()) {
        if (auto* pagina = dynamic_cast<TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
        if (dynamic_cast<Frame*>(p)) p->Visible = true;
    }
}

// The user enters the box by Tab, which selects its text, types over it key by key, and leaves it
// for Validar.
inline void Teclear(Frm937& f, int casilla, const std::string& texto) {
    TextBox& caja = f.txtValor(casilla);
    MostrarControl(caja);
    ASSERT_TRUE(caja.UserFocus(FocusBy::TabKey)) << casilla;
    for (char k : texto) ASSERT_TRUE(caja.UserKey(k)) << casilla;
    ASSERT_TRUE(f.CmdValidar.UserFocus());
}

// Gives a question an answer without its click handling, for tests of what reads the answers.
// Clearing an option never runs a handler.
inline void Marcar(ControlArray<OptionButton>& grupo, int indice) {
    OptionButton& o = grupo(indice);
    const Event<> clic = std::move(o.OnClick);
    o.OnClick = nullptr;
    o.Value = true;
    o.OnClick = clic;
}

// Chooses by code the entry of a list whose code (its last characters) is `codigo`.
inline void ElegirCodigo(ComboBox& lista, const std::string& codigo) {
    for (int i = 0; i < lista.ListCount(); ++i)
        if (Trim(Right(lista.List(i), 10)) == codigo) {
            lista.ListIndex = i;
            return;
        }
    ADD_FAILURE() << lista.FullName() << " has no entry " << codigo;
}

// Answers the rectification "Si" by code as a user does, acknowledging its reminder.
inline void Rectificar(Frm937& f) {
    if (!f.OptRectifica(1).Value.get())
        dynamic_cast<ScriptedDesktop&>(*f.Run().desktop).ExpectMsgBox("Recuerde que debe consignar", vbOK);
    f.OptRectifica(1).Value = true;
}

// Chooses a chart by code as a user does: a new return asks to confirm it, answered No (nothing
// is locked, the accounts are seeded all the same).
inline void ElegirPlan(Frm937& f, int plan) {
    if (f.iAccion == 0 && !f.OptPlan(plan).Value.get())
        dynamic_cast<ScriptedDesktop&>(*f.Run().desktop).ExpectMsgBox("El Plan Contable seleccionado", vbNo);
    f.OptPlan(plan).Value = true;
}

// Every identification answer a return of the income tax needs, "No" and chart 1, in the order
// a user must give them: the stability answer reopens the benefits unanswered.
inline void ResponderNo(Frm937& f) {
    for (ControlArray<OptionButton>* o :
         {&f.OptRectifica, &f.OptITF, &f.OptActEco, &f.OptTipoCont, &f.OptInafectacion, &f.OptConvEstab,
          &f.OptBeneficiosTrib, &f.OptDonaciones, &f.OptReorganizacion, &f.OptItan, &f.OptItanAnexo,
          &f.OptUbicAmazonia, &f.OptLeyAmazonia})
        (*o)(0).Value = true;
    ElegirPlan(f, 1);
}

// The ways a user gives a new return's taxpayer: its entry chosen from the list, its number typed
// or pasted over the number shown, or the whole number written as a screen reader sets the text.
struct DarContribuyente {
    const char* como;
    std::function<void(Frm937&, const std::string&)> dar;
};
inline const std::vector<DarContribuyente>& FormasDeDarContribuyente() {
    static const std::vector<DarContribuyente> formas = {
        {"chosen from the list",
         [](Frm937& d, const std::string& ruc) {
             for (int i = 0; i < d.CmbRuc.ListCount(); ++i)
                 if (d.CmbRuc.List(i).starts_with(ruc)) d.CmbRuc.ListIndex = i;
         }},
        {"typed over the number",
         [](Frm937& d, const std::string& ruc) {
             d.CmbRuc.SetFocus();
             d.CmbRuc.SelectAll();
             ASSERT_TRUE(d.CmbRuc.UserType(ruc));
         }},
        {"written whole, as a screen reader sets the text",
         [](Frm937& d, const std::string& ruc) { d.CmbRuc.Text = ruc; }},
        {"pasted over the number",
         [](Frm937& d, const std::string& ruc) {
             d.CmbRuc.SetFocus();
             d.CmbRuc.SelectAll();
             d.GetDesktop()->ClipboardSetText(ruc);
             ASSERT_TRUE(d.CmbRuc.UserPaste(PasteVia::CtrlV));
         }},
    };
    return formas;
}

class DeclaracionPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.desk.AllowUnqueuedOkOnly();
        ASSERT_EQ(Inskel(inst.desk).Main(), 0);
        inst.desk.AllowUnqueuedOkOnly(false);
        run.gdbBase = std::make_unique<Database>(Database::Open(inst.base.Ruta()));
        run.gsBaseDatos = inst.base.Ruta();
        run.gsFormulario = "0951";
        run.gsPeriodo = "2010";
        run.gsSysUser = "ADMIN";
        run.gsSysPath = inst.Carpeta().string() + "/";
    }

    Database& db() { return *run.gdbBase; }

    // A new form for an existing return (iAccion 1), not loaded yet.
    std::unique_ptr<Frm937> Forma(const std::string& ruc = kRuc, bool historico = false,
                                  const std::string& correl = {}) {
        auto f = std::make_unique<Frm937>(run);
        f->iAccion = 1;
        f->sRuc = ruc;
        f->sRazon = kRazon;
        f->bHistorico = historico;
        f->sCorrel = correl;
        f->AttachDesktop(&inst.desk);
        return f;
    }
    // A new return (iAccion 0), loaded.
    std::unique_ptr<Frm937> Nueva() {
        auto f = std::make_unique<Frm937>(run);
        f->AttachDesktop(&inst.desk);
        f->Load();
        return f;
    }

    // Stored rows. `correl` empty: the saved return; otherwise the sent copy of that correlative.
    void Cabecera(const std::string& ruc, const std::string& cnumero = "123456",
                  const std::string& correl = {}, int estado = 0) {
        if (correl.empty())
            db().Execute(
                "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, bcolibrad, nrocheque, "
                "cNumero) "
                "VALUES (6, ?, '2010', '0951', ?, '03', ' 778899 ', ?)",
                ruc, estado, cnumero);
        else
            db().Execute(
                "INSERT INTO HCAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, estado, cNumero) "
                "VALUES (6, ?, '2010', '0951', ?, 0, ?)",
                ruc, correl, cnumero);
    }
    void Casilla(const std::string& ruc, const std::string& casilla, const std::string& valor,
                 const std::string& correl = {}) {
        if (correl.empty())
            db().Execute(
                "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, idcasilla, "
                "cNumero) VALUES (6, ?, '2010', '0951', ?, ?, '01', '000000')",
                ruc, casilla, valor);
        else
            db().Execute(
                "INSERT INTO HDET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, CASILLA, i_valor, "
                "idcasilla, estado, cNumero) VALUES (6, ?, '2010', '0951', ?, ?, ?, '01', 0, '000000')",
                ruc, correl, casilla, valor);
    }
    // One row of a detail table: the return key plus the given columns; required columns not
    // given get a value of their own ("1", or the next number, so that keys do not repeat).
    void Fila(const std::string& tabla, const std::string& ruc, std::map<std::string, Value> columnas,
              const std::string& correl = {}) {
        static int siguiente = 1;
        for (const FieldInfo& f : db().Fields(tabla)) {
            if (!f.required) continue;
            bool dado = false;
            for (auto& [c, v] : columnas) dado = dado || UCase(c) == UCase(f.name);
            for (const char* clave : {"TIP_DOC_D", "DOC_ID_D", "PERIODO", "FORMULARIO", "CORREL"})
                dado = dado || UCase(f.name) == clave;
            if (!dado)
                columnas[f.name] = f.type == FieldType::Text ? Value(std::to_string(siguiente++ % 9 + 1))
                                                             : Value(siguiente++ % 200 + 1);
        }
        std::string cols = "TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO", marcas = "6, ?, '2010', '0951'";
        Params p{ruc};
        if (!correl.empty()) {
            cols += ", CORREL";
            marcas += ", ?";
            p.push_back(correl);
        }
        for (auto& [c, v] : columnas) {
            cols += ", " + c;
            marcas += ", ?";
            p.push_back(v);
        }
        db().Execute("INSERT INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")", p);
    }
    long Filas(const std::string& sql, const Params& p = {}) { return db().Scalar(sql, p).ToLong(); }
    // Every row of every table, for comparing the database before and after.
    std::map<std::string, std::vector<std::string>> Volcado() {
        std::map<std::string, std::vector<std::string>> r;
        for (const std::string& t : db().TableNames()) {
            Recordset rs = db().OpenRecordset("SELECT * FROM \"" + t + "\"");
            std::vector<std::string> filas;
            for (; !rs.Eof(); rs.MoveNext()) {
                std::string fila;
                for (int i = 0; i < rs.FieldCount(); ++i) fila += rs.Field(i).Text() + "|";
                filas.push_back(fila);
            }
            std::sort(filas.begin(), filas.end());
            r[t] = filas;
        }
        return r;
    }
    // The rows of the saved tables of the returns (CAB, DET, ACTA and the detail tables) only.
    std::map<std::string, std::vector<std::string>> VolcadoGrabado() {
        std::map<std::string, std::vector<std::string>> r = Volcado();
        std::erase_if(r, [](const auto& t) { return TablaDeDeclaracion(t.first).empty(); });
        return r;
    }
    // The differing tables of two dumps, by name.
    static std::vector<std::string> Diferencias(const std::map<std::string, std::vector<std::string>>& a,
                                                const std::map<std::string, std::vector<std::string>>& b) {
        std::vector<std::string> r;
        for (const auto& [t, filas] : a)
            if (!b.contains(t) || b.at(t) != filas) r.push_back(t);
        for (const auto& [t, filas] : b)
            if (!a.contains(t)) r.push_back(t);
        return r;
    }

    // The tab sets without their handlers, for tests that only move through the tabs to reach a
    // control (entering a tab checks the identification answers and moves the focus).
    static void SinPestanas(Frm937& f) {
        for (TabSet* t : {&f.SSTab1, &f.SSTab2, &f.SSTab3, &f.SSTab4, &f.SSTab6, &f.SSTab7}) {
            t->OnClick = nullptr;
            t->OnGotFocus = nullptr;
        }
    }
    // The boxes without their change handling, for tests that run each procedure on its own.
    static void SinRecalculo(Frm937& f) {
        f.txtValor.Wire(&TextBox::OnChange, [](int) {});
    }

    // A new return of kRuc that passes every rule.
    std::unique_ptr<Frm937> Aprobada() {
        auto f = Nueva();
        f->CmbRuc.ListIndex = 0;
        f->sDeclaracionNueva = "S";
        f->TxtTelefono.Text = "4445566";
        f->txtmail.Text = "juan.perez@andes.com.pe";
        // In the order a user must answer them: an answer reopens the questions it depends on
        // unanswered (the stability "No" clears the benefits).
        for (auto* o : {&f->OptRectifica,       &f->OptITF,        &f->OptActEco,         &f->OptTipoCont,
                        &f->OptInafectacion,    &f->OptConvEstab,  &f->OptBeneficiosTrib, &f->OptDonaciones,
                        &f->OptReorganizacion,  &f->OptItan,       &f->OptUbicAmazonia,   &f->OptLeyAmazonia,
                        &f->OptMermas,          &f->OptDesmedros,  &f->OptRegalias,       &f->optDesuso,
                        &f->OptPerdidaExtraord, &f->OptAlquileres, &f->OptOperAdminFin,   &f->OptOperFinAdmin,
                        &f->optAutos,           &f->optIns})
            (*o)(0).Value = true;
        ElegirPlan(*f, 1);
        f->OptDomiciliado(1).Value = true;
        // Plan 1 statements that balance, and a statement of profit and loss.
        Poner(*f, 300, "1,000");
        Poner(*f, 330, "1,000");
        Poner(*f, 331, "600");
        Poner(*f, 344, "400");
        Poner(*f, 358, "1,000");
        Poner(*f, 461, "0");
        // The debt and the signatories.
        f->FormaDePagoKRM1.tipopago = "E";
        Poner(*f, 180, "0");
        Poner(*f, 181, "0");
        Poner(*f, 225, "01");
        Poner(*f, 226, "40112233");
        Socio(*f, "100");
        return f;
    }

    // A principal partner of the return, shown in its list.
    void Socio(Frm937& f, const std::string& porcentaje) {
        static int n = 0;
        Fila("TMPF935SOCIOS", kRuc,
             {{"tipo_socio", "01"},
              {"tipo_doc_socio", 1},
              {"nro_doc_socio", "4011" + std::to_string(++n)},
              {"porcentaje", porcentaje}});
        Lista(f.dtaSocios);
    }
    // A list reads its rows again, keyed by the chosen taxpayer where its statement asks for it.
    static void Lista(DataControl& d) {
        if (InStr(d.RecordSource.get(), "?") > 0) d.SetParameters({kRuc, "2010", "0951"});
        d.Refresh();
    }
    InstalacionDorvane inst;
    RunState& run = inst.run;
};

}  // namespace qz::test
