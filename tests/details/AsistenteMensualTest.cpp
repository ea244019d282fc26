// The monthly assistants of boxes 126, 130 and 131 opened from the return form, one table of
// their configurations: captions, months, kinds, totals, what each button hands back, a sent
// return, and the import of box 131 through a stand-in of the payments import.
#include <gtest/gtest.h>

#include "details/assistants/AsistenteMensual.h"
#include "shell/Despachador.h"
#include "shell/FormaPublica.h"
#include "tests/details/AsistentePrueba.h"

namespace qz {
namespace {

using test::kRuc;

struct Config {
    int casilla;
    std::string tipo;
    // Months count on past December of the return's year: 1 is January 2010, 12 December, 14
    // February 2011 and 16 April 2011. The same numbers index TxtUtilSaldo and lblPeriodo.
    int desde, hasta;
    std::string primerMes, ultimoMes;  // labels of the first and last month shown
    std::string titulo, cabeceraMonto, etiquetaTotal;
    std::string totalVacio;  // the total box when every month is empty
    // The month that has the focus on opening, which need not be the first one shown: box 131
    // starts at 3 but opens on 4.
    int foco;
    bool importa;
};

// The kind keeps the three assistants apart in their common table TMPACTA. An empty assistant
// shows an empty total for box 130 and "0" for the other two.
const std::vector<Config> kConfigs = {
    {130, "8", 1, 16, "01 - 2010", "04 - 2011", "Retenciones de renta de tercera categoría",
     "Monto de la Retención", "Total Casilla 130 :", "", 1, false},
    {131, "9", 3, 16, "03 - 2010", "04 - 2011", "Pagos del ITAN :", "Pago  (No incluye intereses)",
     "Total Casilla 131 :", "0", 4, true},
    {126, "7", 4, 12, "04 - 2010", "12 - 2010",
     "Pagos a cuenta del Impuesto a la Renta acreditados contra el ITAN :", "Pago (No incluye intereses)",
     "Total Casilla 126 :", "0", 4, false},
};

class Mensual : public test::AsistentePrueba {
  protected:
    // Goes through the return form, so the text returned is what its box shows, with amounts in
    // parentheses: a total of 3 reads "(3)".
    std::string Abrir(Frm937& d, int casilla, std::function<void(AsistenteMensual&)> script) {
        return DesdeCasilla<AsistenteMensual>(d, casilla, std::move(script));
    }
};

TEST_F(Mensual, EachBoxShowsItsMonthsHeadingsAndButtons) {
    Frm937& d = DeclaracionAbierta();
    for (const Config& c : kConfigs) {
        SCOPED_TRACE(c.casilla);
        Abrir(d, c.casilla, [&](AsistenteMensual& f) {
            EXPECT_EQ(f.Caption.get(), "Asistente de Cálculo de Casilla " + std::to_string(c.casilla));
            EXPECT_EQ(f.Name(), "FrmAnexo" + std::to_string(c.casilla));
            EXPECT_EQ(f.lblTitulo.Caption.get(), c.titulo);
            EXPECT_EQ(f.lblMonto.Caption.get(), c.cabeceraMonto);
            EXPECT_EQ(f.lblTotal.Caption.get(), c.etiquetaTotal);
            EXPECT_EQ(f.TxtUtilSaldo.LBound(), c.desde);
            EXPECT_EQ(f.TxtUtilSaldo.UBound(), c.hasta);
            // Together with the two bounds this shows that no month is left out: box 131 has 16 -
            // 3 + 1 = 14 boxes.
            EXPECT_EQ(f.TxtUtilSaldo.Count(), c.hasta - c.desde + 1);
            EXPECT_EQ(f.lblPeriodo(c.desde).Caption.get(), c.primerMes);
            EXPECT_EQ(f.lblPeriodo(c.hasta).Caption.get(), c.ultimoMes);
            EXPECT_EQ(f.TxtTotal.Text.get(), c.totalVacio);
            EXPECT_FALSE(f.TxtTotal.Enabled.get());
            EXPECT_EQ(f.ActiveControl(), &f.TxtUtilSaldo(c.foco));
            EXPECT_EQ(f.HelpContextID.get(), 1032);
            EXPECT_EQ(run.gsRuc, kRuc);
            EXPECT_FALSE(f.ControlBox.get());
            // Looked up by name because not every configuration has the button. A null result and
            // a hidden or disabled button both count as no import.
            Control* importar = f.FindControl("CmdImportar");
            EXPECT_EQ(importar && importar->Visible.get() && importar->Enabled.get(), c.importa);
            f.cmdCerrar.UserClick();
        });
    }
}

TEST_F(Mensual, AceptarStoresTheMonthsUnderTheirYearAndKindAndHandsBackTheTotal) {
    Frm937& d = DeclaracionAbierta();
    for (const Config& c : kConfigs) {
        SCOPED_TRACE(c.casilla);
        // The months stored for the previous configuration would otherwise show among the rows
        // expected for this one.
        db().Execute("DELETE FROM TMPACTA");
        // Of kind "4", which none of the three configurations uses, so it must come through every
        // save unchanged.
        Mes("201001", "5", "4");  // another assistant's row
        Mes("201005", "9", c.tipo);
        const std::string caja = Abrir(d, c.casilla, [&](AsistenteMensual& f) {
            EXPECT_EQ(f.TxtUtilSaldo(5).Text.get(), "9");
            // An emptied month must lose its row, so 201005 is missing from the rows expected
            // below.
            f.TxtUtilSaldo(5).Text = "";
            f.TxtUtilSaldo(c.desde).SetFocus();
            f.TxtUtilSaldo(c.desde).UserType("1500000");
            f.TxtUtilSaldo(c.hasta).SetFocus();
            // Read after the focus has moved on to the last month, since a month with the focus
            // shows plain digits.
            EXPECT_EQ(f.TxtUtilSaldo(c.desde).Text.get(), "1,500,000");
            f.TxtUtilSaldo(c.hasta).UserType("25");
            EXPECT_EQ(f.TxtTotal.Text.get(), "1,500,025");
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        // The index becomes year and month: 16 in the return of 2010 gives 201104.
        const std::string primero = PeriodoPago("2010", c.desde), ultimo = PeriodoPago("2010", c.hasta);
        std::vector<std::string> esperadas = {primero + "|1500000|" + c.tipo + "|1",
                                              ultimo + "|25|" + c.tipo + "|1"};
        // The row of the other kind comes first even for box 130, whose own first month is 201001
        // too.
        esperadas.insert(esperadas.begin(), "201001|5|4|1");
        EXPECT_EQ(Meses(), esperadas);
        EXPECT_EQ(caja, "(1,500,025)");
    }
    EXPECT_EQ(PeriodoPago("2010", 14), "201102");
    EXPECT_EQ(PeriodoPago("2010", 3), "201003");
}

// Cancelar hands back the total shown after the load; an emptied month is stored by Aceptar
// only. The return form then shows the box's total of the stored months.
TEST_F(Mensual, EachButtonHandsBackItsTotal) {
    Frm937& d = DeclaracionAbierta();
    for (const Config& c : kConfigs) {
        SCOPED_TRACE(c.casilla);
        Mes("201012", "3", c.tipo);
        const std::string cancelado = Abrir(d, c.casilla, [&](AsistenteMensual& f) {
            f.TxtUtilSaldo(12).Text = "";
            // The total on screen follows the emptied month at once, yet Cancelar still hands back
            // the 3 that was loaded.
            EXPECT_EQ(f.TxtTotal.Text.get(), c.totalVacio);
            f.cmdCerrar.UserClick();
        });
        EXPECT_EQ(cancelado, "(3)");
        const std::string aceptado = Abrir(d, c.casilla, [&](AsistenteMensual& f) {
            f.TxtUtilSaldo(12).Text = "";
            f.CmdGrabar.UserClick();
        });
        // The box in the return form ends empty for all three, even where the assistant itself
        // shows "0".
        EXPECT_EQ(aceptado, "");
        // The emptied month is deleted, not stored as zero. That also leaves the table clear for
        // the next configuration.
        EXPECT_EQ(Meses(), std::vector<std::string>{});
    }
}

// What the dispatcher reads back, before the return form writes it into the box.
TEST_F(Mensual, TheValueHandedBackIsTextForBox130AndANumberForTheOthers) {
    DeclaracionAbierta();
    // Opens the assistant without the return form, so the type of the value can be seen before it
    // is turned into the text of a box.
    auto abrir = [&](const std::string& casilla, bool aceptar) {
        inst.desk.OnModal<AsistenteMensual>(
            [&](AsistenteMensual& f) { (aceptar ? f.CmdGrabar : f.cmdCerrar).UserClick(); });
        return AbrirDetalle(run, kRuc, 1, "frmAnexo" + casilla, "", casilla, false, "");
    };
    // A value of the wrong type gives "<number>" here or -1 below, which match none of the amounts
    // expected, so type and amount are checked in one comparison.
    auto texto = [](const Value& v) { return v.Type() == ValueType::Text ? v.Text() : "<number>"; };
    auto numero = [](const Value& v) { return v.Type() == ValueType::Double ? v.AsDouble() : -1.0; };
    // The same month under two kinds: 300 for box 126 and 200 for box 130, so a load that missed
    // the kind would give a wrong total.
    Mes("201004", "300", "7");
    Mes("201004", "200", "8");
    EXPECT_EQ(numero(abrir("126", false)), 300);
    EXPECT_EQ(numero(abrir("126", true)), 300);
    EXPECT_EQ(texto(abrir("130", false)), "200");
    // For box 130 the parentheses already come with the value from Aceptar, while Cancelar hands
    // back the bare digits.
    EXPECT_EQ(texto(abrir("130", true)), "(200)");
    db().Execute("DELETE FROM TMPACTA");
    // With no months stored the two buttons differ as well: "0" from Cancelar and the empty text
    // from Aceptar.
    EXPECT_EQ(texto(abrir("130", false)), "0");
    EXPECT_EQ(texto(abrir("130", true)), "");
    EXPECT_EQ(numero(abrir("131", false)), 0);
    EXPECT_EQ(numero(abrir("131", true)), 0);
}

TEST_F(Mensual, ASentReturnShowsItsMonthsLockedWithOnlyCancelar) {
    for (const Config& c : kConfigs) {
        SCOPED_TRACE(c.casilla);
        Mes("201010", "40", c.tipo);
        const Value v = Enviada<AsistenteMensual>("frmAnexo" + std::to_string(c.casilla),
                                                  std::to_string(c.casilla), {}, [&](AsistenteMensual& f) {
                                                      EXPECT_EQ(f.TxtUtilSaldo(10).Text.get(), "40");
                                                      for (TextBox* t : f.TxtUtilSaldo.Elements()) {
                                                          EXPECT_TRUE(t->Locked.get());
                                                          EXPECT_EQ(t->BackColor.get(), vbButtonFace);
                                                      }
                                                      EXPECT_EQ(f.ActiveControl(), &f.TxtUtilSaldo(c.foco));
                                                      EXPECT_FALSE(f.CmdGrabar.Visible.get());
                                                      Control* imp = f.FindControl("CmdImportar");
                                                      // The button may be missing altogether or only
                                                      // hidden, depending on the configuration.
                                                      EXPECT_TRUE(!imp || !imp->Visible.get());
                                                      f.cmdCerrar.UserClick();
                                                  });
        EXPECT_EQ(v.Text(), "40");
    }
}

// The payments import as a stand-in: it replaces the kind "9" rows and says whether it did.
class ImportAnticipoPrueba : public FormaPublica {
  public:
    explicit ImportAnticipoPrueba(RunState& run) : FormaPublica("frmImportAnticipo"), run_(run) {
        // All the work is done on loading, so the import is over before the desk's script unloads
        // the form.
        OnLoad = [this] {
            ++abiertos;
            // Leaves the table and giImportado untouched, as an import that was given up would.
            if (!importar) return;
            run_.gdbBase->Execute("DELETE FROM TMPACTA WHERE tipo_asist = '9'");
            // 201104 is month 16, the last box of 131. The 201001 row that follows lies before
            // March, so no box can show it.
            run_.gdbBase->Execute(
                "INSERT INTO TMPACTA (per_pag, saluti, tipo_asist) VALUES ('201104', '70', '9')");
            run_.gdbBase->Execute(
                "INSERT INTO TMPACTA (per_pag, saluti, tipo_asist) VALUES ('201001', '8', '9')");
            run_.giImportado = true;
        };
    }
    // Static because the factory creates the form when the button is pressed, and the test has no
    // instance to set beforehand.
    static inline bool importar = true;
    static inline int abiertos = 0;

  private:
    RunState& run_;
};

TEST_F(Mensual, Box131ReloadsItsMonthsAfterASuccessfulImportOnly) {
    RegistrarForma<ImportAnticipoPrueba>(run, kImportarPagos);
    inst.desk.OnEveryModal<ImportAnticipoPrueba>([](ImportAnticipoPrueba& f) { f.Unload(); });
    Frm937& d = DeclaracionAbierta();
    Mes("201006", "5", "9");
    // The pass without an import comes first and ends with Cancelar, so the June row is still
    // stored when the second pass begins.
    for (bool importa : {false, true}) {
        SCOPED_TRACE(importa);
        ImportAnticipoPrueba::importar = importa;
        const std::string caja = Abrir(d, 131, [&](AsistenteMensual& f) {
            f.TxtUtilSaldo(3).Text = "11";  // typed before the import, absent from the archive
            f.CmdImportar.UserClick();
            EXPECT_EQ(f.TxtUtilSaldo(16).Text.get(), importa ? "70" : "");
            // The import deleted the row of June, but a month it brings nothing for keeps what its
            // box shows.
            EXPECT_EQ(f.TxtUtilSaldo(6).Text.get(), "5") << "kept as shown";
            EXPECT_EQ(f.TxtUtilSaldo(3).Text.get(), "11");
            EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
            // Tells the two passes apart: the flag is true only after the import that went
            // through.
            EXPECT_EQ(run.giImportado, importa);
            if (!importa) {
                f.cmdCerrar.UserClick();
                return;
            }
            f.CmdGrabar.UserClick();
        });
        if (importa) {
            // 11 typed, 5 kept from June and 70 imported make 86. The 8 of January has no box and
            // is not counted.
            EXPECT_EQ(caja, "(86)");
            // Aceptar keeps no kind "9" month outside March to April of the next year.
            EXPECT_EQ(Meses(), (std::vector<std::string>{"201003|11|9|1", "201006|5|9|1", "201104|70|9|1"}));
        }
    }
    // One opening for each pass, so the import was really tried in the pass that brought nothing.
    EXPECT_EQ(ImportAnticipoPrueba::abiertos, 2);
}

TEST_F(Mensual, Box131ImportsNothingWhileTheImportIsNotRegistered) {
    run.formFactories.erase(std::string(kImportarPagos));
    Frm937& d = DeclaracionAbierta();
    Abrir(d, 131, [&](AsistenteMensual& f) {
        // Set beforehand so that the false expected next can only come from the assistant, which
        // clears the flag before it tries the import.
        run.giImportado = true;
        f.CmdImportar.UserClick();
        EXPECT_FALSE(run.giImportado);
        EXPECT_TRUE(f.IsLoaded());
        f.cmdCerrar.UserClick();
    });
    EXPECT_FALSE(MostrarForma(run, kImportarPagos));
}

TEST_F(Mensual, ARefusedWriteLeavesTheMonthsAsTheyWere) {
    Frm937& d = DeclaracionAbierta();
    Mes("201007", "12", "8");
    // Only inserts are blocked. Since the old row is expected at the end, whatever the save had
    // removed before the failing insert must be undone.
    SinAltas("TMPACTA");
    Abrir(d, 130, [&](AsistenteMensual& f) {
        f.TxtUtilSaldo(7).Text = "99";
        ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
        // The typed amount stays in its box, so the user can try again without typing it anew.
        EXPECT_EQ(f.TxtUtilSaldo(7).Text.get(), "99");
        EXPECT_EQ(f.sTotal, "12") << "nothing new handed back";
        f.cmdCerrar.UserClick();
    });
    EXPECT_EQ(Meses(), std::vector<std::string>{"201007|12|8|1"});
}

TEST_F(Mensual, AFocusedMonthShowsPlainDigitsAndNoPasteChangesIt) {
    Frm937& d = DeclaracionAbierta();
    Abrir(d, 126, [&](AsistenteMensual& f) {
        f.TxtUtilSaldo(5).Text = "1,234,567,890";
        f.TxtUtilSaldo(5).SetFocus();
        // Taking the focus strips the separators: the 13 characters shown become 10 digits, which
        // just fit the limit checked next.
        EXPECT_EQ(f.TxtUtilSaldo(5).Text.get(), "1234567890");
        EXPECT_EQ(f.TxtUtilSaldo(5).MaxLength.get(), 10);
        for (PasteVia via : {PasteVia::CtrlV, PasteVia::ShiftInsert, PasteVia::ContextMenuKey,
                             PasteVia::RightClickMenu, PasteVia::MiddleClick, PasteVia::Drop}) {
            // Filled again for every route, so a route that empties the clipboard cannot let the
            // following ones pass with nothing to paste.
            inst.desk.ClipboardSetText("3");
            f.TxtUtilSaldo(6).UserPaste(via, "3");
            EXPECT_EQ(f.TxtUtilSaldo(6).Text.get(), "") << static_cast<int>(via);
        }
        f.cmdCerrar.UserClick();
    });
}

}  // namespace
}  // namespace qz
