// A return made through the form's own handlers, saved, reopened and saved again untouched: the
// reopened form shows every stored box and answer as the form that saved them showed them, asks
// nothing when left, and its save stores the same rows. The load is the save's inverse.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Casillas.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Containers.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/TextControls.h"
#include "platform/text/Fixed.h"
#include "returnform/FormatosCasilla.h"
#include "tests/returnform/DeclaracionPrueba.h"
#include "trialbalance/frmDetalleBalance.h"

namespace qz {
namespace {

using test::kRuc;

// What a control shows: the text of the boxes as displayed, options, check boxes and lists, and
// whether each box, option and list is open; the tabs shown and open, but the values in `fuera`.
// `todo`: every property, for comparing two loads of the same rows.
std::vector<std::string> Vista(Frm937& f, bool todo, const std::vector<std::string>& fuera = {}) {
    static const std::vector<std::string> kMostradas = {"Text", "Value", "ListIndex", "Enabled"};
    // What differs by construction between a new return and a saved one opened.
    static const std::vector<std::string> kPropias = {"CmbRuc",    "TxtNumRuc", "TxtRazon",   "Label1(15)",
                                                      "Label1(9)", "FraPlan",   "OptPlan(1)", "OptPlan(2)"};
    std::vector<std::string> r;
    for (Control* c : f.Controls()) {
        const std::string nombre = c->FullName();
        if (!todo && std::find(kPropias.begin(), kPropias.end(), nombre) != kPropias.end()) continue;
        const bool caja = dynamic_cast<TextBox*>(c) || dynamic_cast<MaskedEdit*>(c);
        const bool eleccion =
            dynamic_cast<OptionButton*>(c) || dynamic_cast<CheckBox*>(c) || dynamic_cast<ComboBox*>(c);
        if (!todo && !caja && !eleccion) continue;
        for (PropertyBase* p : c->Properties()) {
            const std::string prop = p->Name();
            if (prop == "SelStart" || prop == "SelLength" || prop == "SelText") continue;
            if (!todo && std::find(kMostradas.begin(), kMostradas.end(), prop) == kMostradas.end()) continue;
            if (std::find(fuera.begin(), fuera.end(), nombre + "." + prop) != fuera.end()) continue;
            r.push_back(nombre + "." + prop + " = " + PropValueText(p->Get()));
        }
    }
    for (TabSet* t : {&f.SSTab1, &f.SSTab2, &f.SSTab3, &f.SSTab4})
        for (int i = 0; i < t->Tabs.get(); ++i)
            r.push_back(t->FullName() + " tab " + std::to_string(i) + " " + std::to_string(t->TabVisible(i)) +
                        std::to_string(t->TabEnabled(i)));
    return r;
}

// Every stored box of the return shows a value.
std::string SinMostrar(Frm937& f, Database& db) {
    std::string r;
    Recordset rs = db.OpenRecordset("SELECT CASILLA, i_valor FROM DET");
    for (; !rs.Eof(); rs.MoveNext()) {
        const int n = static_cast<int>(Val(rs[0].Text()));
        const bool caja =
            std::find(f.ListaCasillas.begin(), f.ListaCasillas.end(), n) != f.ListaCasillas.end();
        if (caja && !Trim(rs[1].Text()).empty() && Trim(f.txtValor(n).Text.get()).empty())
            r += " " + std::to_string(n) + "=" + rs[1].Text();
    }
    return r;
}

// The rows of two dumps that differ.
std::string Cambiadas(const std::map<std::string, std::vector<std::string>>& a,
                      const std::map<std::string, std::vector<std::string>>& b) {
    std::string r;
    for (const auto& [t, filas] : a) {
        const std::vector<std::string> otras = b.contains(t) ? b.at(t) : std::vector<std::string>{};
        for (const std::string& x : filas)
            if (std::find(otras.begin(), otras.end(), x) == otras.end())
                r += "  before: " + t + " " + x + "\n";
        for (const std::string& x : otras)
            if (std::find(filas.begin(), filas.end(), x) == filas.end())
                r += "  after:  " + t + " " + x + "\n";
    }
    return r;
}

// The lines of `a` not in `b`, each marked, for a readable failure.
std::string Diferentes(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::string r;
    for (const std::string& x : a)
        if (std::find(b.begin(), b.end(), x) == b.end()) r += "  saved:    " + x + "\n";
    for (const std::string& x : b)
        if (std::find(a.begin(), a.end(), x) == a.end()) r += "  reopened: " + x + "\n";
    return r;
}

class Vuelta : public test::DeclaracionPrueba {
  protected:
    // A new return of kRuc with the rectification, the ITF and the chart answered.
    std::unique_ptr<Frm937> Empezada() {
        auto f = Nueva();
        SinPestanas(*f);
        f->CmbRuc.ListIndex = 0;
        f->OptRectifica(0).Value = true;
        f->OptITF(0).Value = true;
        test::ElegirPlan(*f, 1);
        return f;
    }
    // The return's rows as stored.
    std::map<std::string, std::vector<std::string>> Grabadas() { return VolcadoGrabado(); }
    void Grabar(Frm937& f) {
        inst.desk.AllowUnqueuedOkOnly();
        EXPECT_TRUE(f.CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
    }
    // A new run of the program on the same database, as after a fresh start.
    std::unique_ptr<RunState> Fresca() {
        auto r = std::make_unique<RunState>();
        r->desktop = &inst.desk;
        r->gdbBase = std::make_unique<Database>(Database::Open(inst.base.Ruta()));
        for (auto m : {&RunState::gsBaseDatos, &RunState::gsFormulario, &RunState::gsPeriodo,
                       &RunState::gsSysUser, &RunState::gsSysPath})
            (*r).*m = run.*m;
        r->giOpcion = 1;
        return r;
    }
    // The saved return opened with Modificar, in `en` (the run that made it when none).
    std::unique_ptr<Frm937> Reabierta(RunState* en = nullptr) {
        run.giOpcion = 1;
        auto g = en ? std::make_unique<Frm937>(*en) : Forma();
        if (en) {
            g->iAccion = 1;
            g->sRuc = kRuc;
            g->sRazon = test::kRazon;
            g->AttachDesktop(&inst.desk);
        }
        inst.desk.AllowUnqueuedOkOnly();
        g->Load();
        inst.desk.AllowUnqueuedOkOnly(false);
        EXPECT_TRUE(g->IsLoaded());
        return g;
    }
};

// Every question "No", save for the ones a row answers otherwise.
void TodoNo(Frm937& f) {
    for (ControlArray<OptionButton>* o :
         {&f.OptActEco,         &f.OptTipoCont,     &f.OptInafectacion,    &f.OptConvEstab,
          &f.OptBeneficiosTrib, &f.OptDonaciones,   &f.OptReorganizacion,  &f.OptItan,
          &f.OptUbicAmazonia,   &f.OptLeyAmazonia,  &f.OptMermas,          &f.OptDesmedros,
          &f.OptRegalias,       &f.optDesuso,       &f.OptPerdidaExtraord, &f.OptAlquileres,
          &f.OptOperAdminFin,   &f.OptOperFinAdmin, &f.optAutos,           &f.optIns})
        (*o)(0).Value = true;
}

// The user clicks a tab of the main tab set after the first: its focus works out the balance.
void PestanaPrincipal(Frm937& f, int tab) {
    f.bPrimerFoco = false;
    f.SSTab1.Tab = tab;
    f.SSTab1_GotFocus();
}

// The trial balance answered "Si" and its result boxes typed, as a user does on its tab.
void ResultadoTecleado(Frm937& f) {
    TodoNo(f);
    f.OptActEco(1).Value = true;
    test::Teclear(f, 240, "3000");
    test::Teclear(f, 241, "2500");
    test::Teclear(f, 242, "100");
    test::Teclear(f, 243, "600");
}

TEST_F(Vuelta, AReturnSavedReopenedAndSavedUntouchedShowsAndStoresTheSame) {
    using Paso = std::function<void(Frm937&)>;
    struct Fila {
        std::string nombre;
        Paso responder;
        Paso cambiar;  // after a first save, then saved again
        // What the form that saved showed of values the save does not store, which come back
        // unanswered or empty.
        std::vector<std::string> sinGrabar = {};
    };
    std::vector<Fila> filas = {
        {"every question left unanswered", [](Frm937&) {}, nullptr},
        {"benefit Otros with its text and a typed tax 0",
         [](Frm937& f) {
             TodoNo(f);
             f.OptBeneficiosTrib(1).Value = true;
             test::ElegirCodigo(f.cboBeneficiosTrib, "9");
             f.txtValor(201).Text = "OTRO RUBRO";
             test::Teclear(f, 461, "1000");
             test::Teclear(f, 113, "0");
         },
         nullptr},
        {"benefit Sector Agrario and a reorganisation, then Otros",
         [](Frm937& f) {
             TodoNo(f);
             f.OptBeneficiosTrib(1).Value = true;
             test::ElegirCodigo(f.cboBeneficiosTrib, "1");
             f.OptReorganizacion(1).Value = true;
             test::ElegirCodigo(f.cboTipoReorganizacion, "2");
             f.mkeFechaReorganiza.Text = "15/03/2010";
         },
         [](Frm937& f) {
             test::ElegirCodigo(f.cboBeneficiosTrib, "9");
             f.txtValor(201).Text = "CAMBIADO R5";
         }},
        {"benefit Otros in the Amazon, fiscal domicile, zone 2, typed tax not 0",
         [](Frm937& f) {
             TodoNo(f);
             f.OptBeneficiosTrib(1).Value = true;
             test::ElegirCodigo(f.cboBeneficiosTrib, "9");
             f.txtValor(201).Text = "OTRO RUBRO 9";
             f.OptLeyAmazonia(1).Value = true;
             f.OptDomFiscal(1).Value = true;
             f.OptZona(1).Value = true;
             f.TxtOfReg.Text = "IQUITOS";
             f.TxtActFijAmazonia.Text = "777";
             test::Teclear(f, 461, "5000");
             test::Teclear(f, 113, "1500");
         },
         nullptr},
        {"exoneration Otros, then No",
         [](Frm937& f) {
             TodoNo(f);
             f.OptTipoCont(1).Value = true;
             test::ElegirCodigo(f.cboBaseLegalExonera, "5");
             f.txtValor(216).Text = "NORMA R6";
         },
         [](Frm937& f) { f.OptTipoCont(0).Value = true; }},
        {"stability agreement, foreign currency, hydrocarbons",
         [](Frm937& f) {
             TodoNo(f);
             f.OptConvEstab(1).Value = true;
             test::Teclear(f, 224, "7654321");
             f.OptContMonExt(1).Value = true;
             f.OptDecPagMonExt(2).Value = true;
             f.OptHidrocarburos(1).Value = true;
             test::Teclear(f, 275, "2");
             test::Teclear(f, 276, "1");
             test::Teclear(f, 277, "3");
         },
         nullptr},
        {"stability agreement, mining, donations, ITAN, Amazon location zone 1",
         [](Frm937& f) {
             TodoNo(f);
             f.OptConvEstab(1).Value = true;
             test::Teclear(f, 224, "1234567");
             f.OptMineria(1).Value = true;
             f.OptDonaciones(1).Value = true;
             f.OptItan(1).Value = true;
             f.OptItanAnexo(1).Value = true;
         },
         nullptr},
        {"Amazon location, fiscal domicile, zone 1",
         [](Frm937& f) {
             TodoNo(f);
             f.OptUbicAmazonia(1).Value = true;
             f.OptDomFiscal(1).Value = true;
             f.OptZona(0).Value = true;
             test::Teclear(f, 461, "3000");
         },
         nullptr},
    };
    // The result of the year typed under the trial balance, its grid left empty and filled: the
    // account's entry works the result out, the typed one replaces it.
    filas.push_back({"trial balance results typed, the grid empty", ResultadoTecleado, nullptr});
    filas.push_back({"trial balance results typed, the grid filled", [this](Frm937& f) {
                         TodoNo(f);
                         f.OptActEco(1).Value = true;
                         f.dtaBalanceAPP.Refresh();
                         f.grdBalanceAPP.SetRow(0);
                         inst.desk.OnModal<frmDetalleBalance>([](frmDetalleBalance& d) {
                             d.txtSaldoIni(0).Text = "1500";
                             d.CmdGrabar.UserClick();
                             d.cmdCerrar.UserClick();
                         });
                         f.cmdDetalleBalance_Click();
                         EXPECT_EQ(f.txtValor(241).Text.get(), "1500");
                         ResultadoTecleado(f);
                     },
                     nullptr});
    // A rectification of the ITF alone, its tab clicked: the income tax's debt stays empty. Its
    // save stores the ITF's boxes and answers alone: a new return's "No" to the non-liability
    // and the Amazon questions come back unanswered.
    filas.push_back({"ITF-only rectification", [](Frm937& f) {
                         f.OptITF(1).Value = true;
                         test::Rectificar(f);
                         f.ChkITF.Value = vbChecked;
                         PestanaPrincipal(f, 6);
                         test::Teclear(f, 155, "40000");
                         test::Teclear(f, 156, "1000");
                         PestanaPrincipal(f, 6);
                     },
                     nullptr,
                     {"OptInafectacion(0).Value", "OptLeyAmazonia(0).Value", "OptUbicAmazonia(0).Value"}});
    filas.push_back({"a loss with box 120 typed", [](Frm937& f) {
                         TodoNo(f);
                         test::Teclear(f, 461, "30000");
                         test::Teclear(f, 464, "45000");
                         test::Teclear(f, 120, "1200");
                     },
                     nullptr});
    // A profit with the income tax's tab closed: the save stores none of its boxes.
    for (auto regimen : {&Frm937::OptHidrocarburos, &Frm937::OptMineria})
        filas.push_back({std::string("a profit with the income tab closed, ") +
                             (regimen == &Frm937::OptMineria ? "mining" : "hydrocarbons"),
                         [regimen](Frm937& f) {
                             TodoNo(f);
                             f.OptConvEstab(1).Value = true;
                             (f.*regimen)(1).Value = true;
                             test::Teclear(f, 461, "5000");
                         },
                         nullptr});
    // Every entry of the lists, with their "Otros" texts.
    for (const char* codigo : {"1", "2", "3", "5", "6", "7", "9"})
        filas.push_back({std::string("benefit ") + codigo + " and reorganisation",
                         [codigo](Frm937& f) {
                             TodoNo(f);
                             f.OptBeneficiosTrib(1).Value = true;
                             test::ElegirCodigo(f.cboBeneficiosTrib, codigo);
                             if (std::string(codigo) == "9")
                                 f.txtValor(201).Text = "RUBRO " + std::string(codigo);
                             f.OptReorganizacion(1).Value = true;
                             test::ElegirCodigo(f.cboTipoReorganizacion,
                                                std::string(1, "12345"[(codigo[0] - '1') % 5]));
                         },
                         nullptr});
    for (const char* codigo : {"1", "2", "3", "4", "5"})
        filas.push_back({std::string("exoneration ") + codigo,
                         [codigo](Frm937& f) {
                             TodoNo(f);
                             f.OptTipoCont(1).Value = true;
                             test::ElegirCodigo(f.cboBaseLegalExonera, codigo);
                             if (std::string(codigo) == "5")
                                 f.txtValor(216).Text = "NORMA " + std::string(codigo);
                         },
                         nullptr});
    for (const char* codigo : {"1", "2", "3", "4", "5", "6"})
        filas.push_back({std::string("non-liability ") + codigo,
                         [codigo](Frm937& f) {
                             TodoNo(f);
                             f.OptInafectacion(1).Value = true;
                             test::ElegirCodigo(f.cboBaseLegalInafecta, codigo);
                             if (std::string(codigo) == "6")
                                 f.txtValor(222).Text = "LEY " + std::string(codigo);
                         },
                         nullptr});

    for (const Fila& fila : filas) {
        SCOPED_TRACE(fila.nombre);
        for (const auto& t : Grabadas()) db().Execute("DELETE FROM \"" + t.first + "\"");
        auto f = Empezada();
        inst.desk.AllowUnqueuedOkOnly();  // what the answers' own handlers say
        fila.responder(*f);
        inst.desk.AllowUnqueuedOkOnly(false);
        Grabar(*f);
        if (fila.cambiar) {
            inst.desk.AllowUnqueuedOkOnly();
            fila.cambiar(*f);
            inst.desk.AllowUnqueuedOkOnly(false);
            Grabar(*f);
        }
        const auto grabadas = Grabadas();
        const auto vista = Vista(*f, false, fila.sinGrabar);
        f->AlgunCambio = false;
        f->Unload();

        // Reopened after a fresh start, the same as in the run that made it.
        {
            auto otraCorrida = Fresca();
            auto fresca = Reabierta(otraCorrida.get());
            const auto vista2 = Vista(*fresca, true);
            EXPECT_FALSE(fresca->HayCambios());
            fresca->AlgunCambio = false;
            fresca->Unload();
            auto g = Reabierta();
            const auto misma = Vista(*g, true);
            EXPECT_TRUE(misma == vista2) << Diferentes(vista2, misma);
            g->AlgunCambio = false;
            g->Unload();
        }

        // Reopened: every control as the saving form showed it, nothing to ask when left.
        auto g = Reabierta();
        const auto vuelta = Vista(*g, false, fila.sinGrabar);
        EXPECT_TRUE(vuelta == vista) << Diferentes(vista, vuelta);
        EXPECT_EQ(SinMostrar(*g, db()), "");
        EXPECT_FALSE(g->HayCambios());
        EXPECT_TRUE(Grabadas() == grabadas) << Cambiadas(grabadas, Grabadas());

        // Saved untouched: the same rows; opened again, the same form.
        Grabar(*g);
        EXPECT_TRUE(Grabadas() == grabadas) << Cambiadas(grabadas, Grabadas());
        const auto todo = Vista(*g, true);
        g->AlgunCambio = false;
        g->Unload();
        auto h = Reabierta();
        const auto otra = Vista(*h, true);
        EXPECT_TRUE(otra == todo) << Diferentes(todo, otra);
        EXPECT_FALSE(h->HayCambios());
        h->AlgunCambio = false;
        h->Unload();
    }
}

}  // namespace
}  // namespace qz
