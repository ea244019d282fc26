// Leaving a saved return asks about every change of a value that the save stores, made after the
// return was opened or after a save: the payment control's kind, bank and cheque number, the
// option pairs and check boxes, the reorganisation date, a box, the lists, a row of a list and
// the text boxes, each through the user's own action. Yes stores the change, No keeps the stored
// value; after a save with nothing changed since, keys that changed nothing, or a value that the
// save stores as before (trimmed, cut to its width, left out), no question comes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "details/annexes/frmPerGan.h"
#include "details/assistants/frmSaldoFavorEjercAnt.h"
#include "platform/forms/Forms.h"
#include "tests/details/AsistentePrueba.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";

class SalirConCambios : public test::DeclaracionPrueba {
  protected:
    // A saved return of kRuc that passes the entry checks, paid by cheque 555666 of the second
    // bank, with a reorganisation on 15/03/2010, ITAN and its annex answered "Sí" and "Gasto" ticked.
    void Grabada() {
        auto f = Aprobada();
        f->OptReorganizacion(1).Value = true;
        f->mkeFechaReorganiza.Text = "15/03/2010";
        f->OptItan(1).Value = true;
        f->OptItanAnexo(1).Value = true;
        f->chkItanPagos(0).Value = vbChecked;
        f->TxtNombreA.Text = "JUAN CONTADOR";
        test::Poner(*f, 180, "1,000");
        f->FormaDePagoKRM1.tipopago = "C";
        ASSERT_GE(f->FormaDePagoKRM1.Bancos().size(), 2u);
        f->FormaDePagoKRM1.codbanco = f->FormaDePagoKRM1.Bancos()[1].code;
        f->FormaDePagoKRM1.nrocheque = "555666";
        inst.desk.AllowUnqueuedOkOnly();
        ASSERT_TRUE(f->CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        f->AlgunCambio = false;
        f->Unload();
    }
    // The saved return opened as from the list, shown; saved again first with `grabar`.
    std::unique_ptr<Frm937> Abierta(bool grabar) {
        run.giOpcion = 1;
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        SinPestanas(*f);
        if (grabar) {
            inst.desk.AllowUnqueuedOkOnly();
            EXPECT_TRUE(f->CmdGrabar_Click());
            inst.desk.AllowUnqueuedOkOnly(false);
            EXPECT_FALSE(f->AlgunCambio);
        }
        return f;
    }
    // The tabs that hold `c` shown, so that the user can reach it.
    static void Alcanzar(Control& c) {
        std::vector<const TabPage*> paginas;
        for (const Control* p = c.Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<const TabPage*>(p)) paginas.insert(paginas.begin(), pagina);
        for (const TabPage* pagina : paginas) pagina->Owner().Tab = pagina->PageIndex();
        EXPECT_TRUE(c.Reachable()) << c.FullName();
    }
    // Types `texto` over the text of a box reached with Tab (which selects it).
    static bool Teclear(TextEditControl& c, const std::string& texto) {
        Alcanzar(c);
        return c.UserFocus(FocusBy::TabKey) && c.UserType(texto);
    }
    std::string Det(const std::string& casilla) {
        const Value v = db().Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = ?",
                                    {std::string(kRuc), casilla});
        return v.IsNull() ? std::string("(none)") : Trim(v.Text());
    }
    // Leaves by the close box or Salir: no question nor message, the form gone, the stored rows
    // as `antes`.
    void SinPregunta(Frm937& f, bool cierre, const std::map<std::string, std::vector<std::string>>& antes) {
        const std::size_t mensajes = inst.desk.Messages().size();
        if (cierre)
            EXPECT_TRUE(f.UserClose());
        else
            f.CmdCancelar_Click();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(inst.desk.Messages().size(), mensajes)
            << (inst.desk.Messages().empty() ? std::string() : inst.desk.Messages().back().text);
        EXPECT_EQ(VolcadoGrabado(), antes) << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
    }
    struct Mirada {
        const char* que;
        std::function<bool(Frm937&)> mirar;    // changes nothing the save stores
        std::function<bool(Frm937&)> cambiar;  // the real change beside it
    };
    // Each case on the saved return opened again and left by Salir, then by the close box.
    void MirarYCambiar(const std::vector<Mirada>& casos) {
        for (const Mirada& c : casos)
            for (bool cierre : {false, true}) {
                SCOPED_TRACE(std::string(c.que) + (cierre ? ", close box" : ", Salir"));
                // Looked at: no question, the stored return (its header's date, state and number
                // too) as saved.
                {
                    auto f = Abierta(false);
                    const auto antes = VolcadoGrabado();
                    ASSERT_TRUE(c.mirar(*f));
                    inst.desk.VerifyAllUsed();
                    SinPregunta(*f, cierre, antes);
                    if (f->IsLoaded()) {
                        f->AlgunCambio = false;
                        f->Unload();
                    }
                }
                // Changed: asked, No keeps the stored return.
                auto f = Abierta(false);
                const auto antes = VolcadoGrabado();
                inst.desk.AllowUnqueuedOkOnly();
                ASSERT_TRUE(c.cambiar(*f));
                inst.desk.AllowUnqueuedOkOnly(false);
                inst.desk.ExpectMsgBox(kPregunta, vbNo);
                if (cierre)
                    EXPECT_TRUE(f->UserClose());
                else
                    f->CmdCancelar_Click();
                inst.desk.VerifyAllUsed();
                EXPECT_FALSE(f->IsLoaded());
                EXPECT_EQ(VolcadoGrabado(), antes)
                    << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
            }
    }
    std::string Cab(const std::string& columna) {
        return Trim(
            db().Scalar("SELECT " + columna + " FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)}).Text());
    }
};

struct Caso {
    const char* que;
    std::function<bool(Frm937&)> cambiar;  // the user's change; false when refused
    std::function<std::string()> leer;     // the stored value
    std::string grabado, cambiado;         // before and after
};

// One table over every kind of input the save stores: open the saved return (saved again first,
// or not), change one input, Salir. The question comes; No keeps the stored value and Yes
// stores the change.
TEST_F(SalirConCambios, EveryChangeOfAStoredInputAsksOnLeavingBeforeAndAfterASave) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    const std::string banco1 = [&] {
        auto f = Forma();
        f->FormaDePagoKRM1.CargarBancos(db());
        return f->FormaDePagoKRM1.Bancos()[0].code;
    }();
    const std::string banco2 = Cab("bcolibrad");
    const std::vector<Caso> casos = {
        {"cheque number typed",
         [](Frm937& f) {
             Alcanzar(f.FormaDePagoKRM1);
             return f.FormaDePagoKRM1.UserTypeCheque("777888");
         },
         [&] { return Cab("nrocheque") + "/" + Det("012"); }, "555666/555666", "777888/777888"},
        {"payment kind Cheque to Efectivo",
         [](Frm937& f) {
             Alcanzar(f.FormaDePagoKRM1);
             return f.FormaDePagoKRM1.UserChooseKind("E");
         },
         [&] { return Det("599"); }, "C", "E"},
        {"bank list",
         [&](Frm937& f) {
             Alcanzar(f.FormaDePagoKRM1);
             return f.FormaDePagoKRM1.UserChooseBank(banco1);
         },
         [&] { return Cab("bcolibrad"); }, banco2, banco1},
        {"OptITF",
         [](Frm937& f) {
             Alcanzar(f.OptITF(1));
             return f.OptITF(1).UserClick();
         },
         [&] { return Det("878"); }, "0", "1"},
        {"optIns",
         [](Frm937& f) {
             Alcanzar(f.optIns(1));
             return f.optIns(1).UserClick();
         },
         [&] { return Det("661"); }, "0", "1"},
        {"chkItanPagos(1)",
         [](Frm937& f) {
             Alcanzar(f.chkItanPagos(1));
             return f.chkItanPagos(1).UserClick();
         },
         [&] { return Det("828"); }, "0", "1"},
        {"mkeFechaReorganiza", [](Frm937& f) { return Teclear(f.mkeFechaReorganiza, "20042010"); },
         [&] { return Det("239"); }, "20100315", "20100420"},
        {"txtValor(461)", [](Frm937& f) { return Teclear(f.txtValor(461), "5000"); },
         [&] { return Det("461"); }, "0", "5000"},
        {"CmbZona",
         [](Frm937& f) {
             f.CmbZona.ListIndex = f.CmbZona.ListCount() - 1;
             return f.CmbZona.ListIndex.get() > 0;
         },
         [&] { return Det("209"); }, "(none)", "25"},
        {"cboTipDocRepLegal",
         [](Frm937& f) {
             const std::string antes = f.cboTipDocRepLegal.Text.get();
             f.cboTipDocRepLegal.ListIndex = f.cboTipDocRepLegal.ListCount() - 1;
             return f.cboTipDocRepLegal.Text.get() != antes;
         },
         [&] { return Det("225"); }, "01", "07"},
        {"TxtTelefono", [](Frm937& f) { return Teclear(f.TxtTelefono, "7778899"); },
         [&] { return Det("028"); }, "4445566", "7778899"},
        // What the partners' form writes into the list's working copy, shown in the list.
        {"a partner added to its list",
         [&](Frm937& f) {
             Socio(f, "40");
             return true;
         },
         [&] { return std::to_string(Filas("SELECT count(*) FROM F935SOCIOS WHERE DOC_ID_D = ?", {kRuc})); },
         "1", "2"},
        {"TxtNombreA", [](Frm937& f) { return Teclear(f.TxtNombreA, "ANA"); }, [&] { return Det("815"); },
         "JUAN CONTADOR", "ANA"},
    };
    struct Salida {
        bool grabar;
        int respuesta;
    };
    for (const Caso& c : casos)
        for (const Salida& s : {Salida{true, vbNo}, Salida{true, vbYes}, Salida{false, vbYes}}) {
            SCOPED_TRACE(std::string(c.que) + (s.grabar ? ", after Grabar" : ", without Grabar") +
                         (s.respuesta == vbYes ? ", Sí" : ", No"));
            ASSERT_EQ(c.leer(), c.grabado);
            auto f = Abierta(s.grabar);
            inst.desk.AllowUnqueuedOkOnly();
            ASSERT_TRUE(c.cambiar(*f));
            inst.desk.AllowUnqueuedOkOnly(false);
            inst.desk.ExpectMsgBox(kPregunta, s.respuesta);
            inst.desk.AllowUnqueuedOkOnly();  // the save's own messages
            f->CmdCancelar_Click();
            inst.desk.AllowUnqueuedOkOnly(false);
            inst.desk.VerifyAllUsed();
            EXPECT_FALSE(f->IsLoaded());
            EXPECT_EQ(c.leer(), s.respuesta == vbYes ? c.cambiado : c.grabado);
            if (s.respuesta == vbYes) {  // the return as first saved, for the next run
                db().Execute("DELETE FROM CAB");
                db().Execute("DELETE FROM DET");
                Grabada();
                ASSERT_FALSE(HasFatalFailure());
            }
        }
}

// Opened, or saved, with nothing changed since: Salir and the close box ask nothing and leave
// the stored rows as saved. The load works box 113 out again from "" to "0", which changes no
// amount.
TEST_F(SalirConCambios, AfterASaveWithNothingChangedLeavingAsksNothing) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    for (bool grabar : {true, false})
        for (bool cierre : {false, true}) {
            SCOPED_TRACE(std::string(grabar ? "after Grabar" : "just opened") +
                         (cierre ? ", close box" : ", Salir"));
            auto f = Abierta(grabar);
            SinPregunta(*f, cierre, VolcadoGrabado());
        }
}

// A look changes nothing that the save stores, so leaving asks nothing and writes nothing: box 461
// (5000, shown "5,000") focused, shown "5000", and left or not; a payee's row and cell of the
// non-domiciled grid clicked; a zone typed, refused and put back; another bank chosen and the
// first again. Beside each, one real change of the same kind still asks.
TEST_F(SalirConCambios, ALookAsksNothingOnLeavingAndARealChangeBesideItStillAsks) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    Fila("F935NODOMIC", kRuc,
         {{"Semana", 0},
          {"tipo_doc", "7"},
          {"nro_doc", "PX-100"},
          {"Beneficiario", "ALFA INC"},
          {"cod_pais", "9249"},
          {"No_retencion", "700"}});
    Fila("F935NODOMIC", kRuc,
         {{"Semana", 0},
          {"tipo_doc", "7"},
          {"nro_doc", "PX-101"},
          {"Beneficiario", "BETA LTD"},
          {"cod_pais", "9249"},
          {"No_retencion", "300"}});
    {
        auto f = Abierta(false);
        for (int i = 0; i < f->CmbZona.ListCount(); ++i)
            if (Right(f->CmbZona.List(i), 2) == "15") f->CmbZona.ListIndex = i;
        ASSERT_TRUE(Teclear(f->txtValor(461), "5000"));
        inst.desk.AllowUnqueuedOkOnly();
        ASSERT_TRUE(f->CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        f->Unload();
    }
    ASSERT_EQ(Det("461"), "5000");
    ASSERT_EQ(Det("209"), "15");
    const std::string banco1 = [&] {
        auto f = Forma();
        f->FormaDePagoKRM1.CargarBancos(db());
        return f->FormaDePagoKRM1.Bancos()[0].code;
    }();
    const std::string banco2 = Cab("bcolibrad");
    ASSERT_NE(banco1, banco2);
    auto grilla = [](Frm937& f) {
        f.SSTab1.Tab = 5;
        f.SSTab4.Tab = 3;
        f.EnlazarNoDomiciliados();  // as the page's focus does
        return f.grdGastos.Reachable() && f.grdGastos.RowCount() == 2;
    };
    auto zona = [](Frm937& f, const std::string& texto) {
        Alcanzar(f.CmbZona);
        if (!f.CmbZona.UserFocus(FocusBy::TabKey) || !f.CmbZona.UserType(texto)) return false;
        f.CmbZona.UserPressKey(vbKeyTab);
        return true;
    };
    const std::vector<Mirada> casos = {
        {"box 461 focused and left",
         [](Frm937& f) {
             Alcanzar(f.txtValor(461));
             return f.txtValor(461).UserFocus(FocusBy::TabKey) && f.txtValor(461).Text.get() == "5000" &&
                    f.txtValor(462).UserFocus(FocusBy::TabKey) && f.txtValor(461).Text.get() == "5,000";
         },
         [](Frm937& f) { return Teclear(f.txtValor(461), "5001"); }},
        {"box 461 focused, the focus left there",
         [](Frm937& f) {
             Alcanzar(f.txtValor(461));
             return f.txtValor(461).UserFocus(FocusBy::TabKey) && f.txtValor(461).Text.get() == "5000";
         },
         [](Frm937& f) { return Teclear(f.txtValor(461), "500"); }},
        {"a row and a cell of the non-domiciled grid clicked",
         [&](Frm937& f) {
             return grilla(f) && f.grdGastos.UserSelectCell(1, 0) && f.grdGastos.UserSelectCell(1, 1) &&
                    f.grdGastos.UserSelectCell(0, 0);
         },
         [&](Frm937& f) {
             // A payee deleted through the list's button.
             if (!grilla(f) || !f.grdGastos.UserSelectCell(1, 0)) return false;
             inst.desk.ExpectMsgBox(vbYes);
             return f.cmdNoDomic(2).UserClick();
         }},
        {"a zone typed, refused and put back",
         [&](Frm937& f) {
             inst.desk.ExpectMsgBox("La zona ingresada no pertenece a la lista.", vbOK);
             return zona(f, "XYZ") && f.txtValor(209).Text.get() == "15";
         },
         [&](Frm937& f) { return zona(f, "PIURA") && f.txtValor(209).Text.get() == "20"; }},
        {"another bank chosen, then the first again",
         [&](Frm937& f) {
             Alcanzar(f.FormaDePagoKRM1);
             return f.FormaDePagoKRM1.UserChooseBank(banco1) && f.FormaDePagoKRM1.UserChooseBank(banco2);
         },
         [&](Frm937& f) {
             Alcanzar(f.FormaDePagoKRM1);
             return f.FormaDePagoKRM1.UserChooseBank(banco1);
         }},
    };
    MirarYCambiar(casos);
}

// What the save stores trimmed, cut to its width or not at all, looked at in a form that the
// save stores as before, asks nothing on leaving: the zone list's blank entry chosen with one
// Down on a return without a zone (box 209 then holds two blanks), or after AREQUIPA; a blank
// after a name; a name written past its 15 stored characters; blanks around the telephone; a
// cheque chosen and typed on a return paid in cash, then cash again. Beside each, a real change
// still asks: the zone below the blank entry, AREQUIPA alone, the name in other letter case or
// past its 15th character, another telephone, the cheque kept.
TEST_F(SalirConCambios, AnInputStoredAsBeforeAsksNothingAndARealChangeBesideItStillAsks) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    const std::string banco = [&] {
        auto f = Forma();
        f->FormaDePagoKRM1.CargarBancos(db());
        return f->FormaDePagoKRM1.Bancos()[0].code;
    }();
    {
        auto f = Abierta(false);
        Alcanzar(f->FormaDePagoKRM1);
        ASSERT_TRUE(f->FormaDePagoKRM1.UserChooseKind("E"));
        f->txtApellidoRL.Text = "GUTIERREZ PALACIOS";
        inst.desk.AllowUnqueuedOkOnly();
        ASSERT_TRUE(f->CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        f->Unload();
    }
    ASSERT_EQ(Det("209"), "(none)");
    ASSERT_EQ(Det("815"), "JUAN CONTADOR");
    ASSERT_EQ(Det("817"), "GUTIERREZ PALAC");
    ASSERT_EQ(Det("028"), "4445566");
    ASSERT_EQ(Det("599"), "E");
    ASSERT_EQ(Det("012"), "(none)");
    ASSERT_EQ(Cab("bcolibrad"), "");

    // The zone list reached with Tab, `abajo` times Down; then `entrada` chosen, when given.
    auto zona = [](Frm937& f, int abajo, int entrada = -2) {
        Alcanzar(f.CmbZona);
        if (!f.CmbZona.UserFocus(FocusBy::TabKey)) return false;
        for (int i = 0; i < abajo; ++i)
            if (!f.CmbZona.UserPressKey(vbKeyDown)) return false;
        return entrada < -1 || f.CmbZona.UserSelectItem(entrada);
    };
    auto arequipa = [](const Frm937& f) {
        for (int i = 0; i < f.CmbZona.ListCount(); ++i)
            if (VisibleText(f.CmbZona.List(i)) == "AREQUIPA") return i;
        return -1;
    };
    auto cheque = [&](Frm937& f) {
        Alcanzar(f.FormaDePagoKRM1);
        return f.FormaDePagoKRM1.UserChooseKind("C") && f.FormaDePagoKRM1.UserChooseBank(banco) &&
               f.FormaDePagoKRM1.UserTypeCheque("123456");
    };
    const std::vector<Mirada> casos = {
        {"the zone's blank entry",
         [&](Frm937& f) {
             return zona(f, 1) && f.CmbZona.ListIndex.get() == 0 && f.txtValor(209).Text.get() == "  ";
         },
         [&](Frm937& f) {
             return zona(f, 2) && f.CmbZona.ListIndex.get() == 1 && !Trim(f.txtValor(209).Text.get()).empty();
         }},
        {"AREQUIPA, then the zone's blank entry",
         [&](Frm937& f) {
             return arequipa(f) > 0 && zona(f, 0, arequipa(f)) && zona(f, 0, 0) &&
                    f.txtValor(209).Text.get() == "  ";
         },
         [&](Frm937& f) { return arequipa(f) > 0 && zona(f, 0, arequipa(f)); }},
        {"a blank after the accountant's name",
         [](Frm937& f) {
             return Teclear(f.TxtNombreA, "JUAN CONTADOR ") && f.TxtNombreA.Text.get() == "JUAN CONTADOR ";
         },
         [](Frm937& f) {
             f.TxtNombreA.Text = "Juan Contador";  // as a screen reader writes it
             return true;
         }},
        {"the surname written past its 15 stored characters",
         [](Frm937& f) {
             f.txtApellidoRL.Text = "GUTIERREZ PALACIOS";
             return true;
         },
         [](Frm937& f) {
             f.txtApellidoRL.Text = "GUTIERREZ PALOMINO";
             return true;
         }},
        {"blanks around the telephone",
         [](Frm937& f) {
             f.TxtTelefono.Text = " 4445566 ";
             return true;
         },
         [](Frm937& f) { return Teclear(f.TxtTelefono, "4445567"); }},
        {"a cheque chosen and typed, then cash again",
         [&](Frm937& f) { return cheque(f) && f.FormaDePagoKRM1.UserChooseKind("E"); }, cheque},
    };
    MirarYCambiar(casos);
}

// Every box that takes the focus entered and left in turn, as Tab does: each shows its edit form,
// then its display form, and keeps its value (box 610's coefficient "0.020" too); leaving then
// asks nothing and writes nothing.
TEST_F(SalirConCambios, EveryBoxEnteredAndLeftAsksNothing) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    auto f = Abierta(false);
    const auto grabado = VolcadoGrabado();
    int entradas = 0;
    inst.desk.AllowUnqueuedOkOnly();  // a box's own check of what it holds
    for (TextBox* t : f->txtValor.Elements()) {
        if (!t->Enabled.get() || t->Locked.get()) continue;
        for (const Control* p = t->Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<const TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
        const std::string antes = t->Text.get();
        if (t->Reachable() && t->UserFocus(FocusBy::TabKey)) ++entradas;
        EXPECT_FALSE(f->AlgunCambio) << "box " << t->Index() << ": \"" << antes << "\" entered as \""
                                     << t->Text.get() << "\"";
    }
    inst.desk.AllowUnqueuedOkOnly(false);
    EXPECT_GT(entradas, 100);
    SinPregunta(*f, false, grabado);
}

// A save that the database refuses takes nothing of the working rows: the partner added before
// it is still asked about, and No leaves the stored list as last saved.
TEST_F(SalirConCambios, ARowAddedBeforeARefusedSaveIsStillAskedAbout) {
    Grabada();
    ASSERT_FALSE(HasFatalFailure());
    auto f = Abierta(true);
    inst.desk.AllowUnqueuedOkOnly();
    Socio(*f, "40");
    inst.desk.AllowUnqueuedOkOnly(false);
    db().Execute(
        "CREATE TRIGGER rechazo BEFORE INSERT ON F935SOCIOS BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    inst.desk.ExpectMsgBox("Error Número : ", vbOK);
    EXPECT_FALSE(f->CmdGrabar_Click());
    inst.desk.VerifyAllUsed();
    db().Execute("DROP TRIGGER rechazo");
    inst.desk.ExpectMsgBox(kPregunta, vbNo);
    f->CmdCancelar_Click();
    inst.desk.VerifyAllUsed();
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(Filas("SELECT count(*) FROM F935SOCIOS WHERE DOC_ID_D = ?", {kRuc}), 1);
}

// A key that changes nothing marks nothing: Enter on a box that opens its assistant, left by its
// Salir, Enter that moves on, a key that a box refuses. Leaving by the close box then asks
// nothing, shows no message and writes nothing, on a sent return (whose save records only its
// order number) as on a saved one.
class TeclaSinCambio : public test::AsistentePrueba {
  protected:
    // kRuc's return saved through the form, then opened as from the list.
    std::unique_ptr<Frm937> Guardada() {
        auto n = Aprobada();
        inst.desk.AllowUnqueuedOkOnly();
        EXPECT_TRUE(n->CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        n->AlgunCambio = false;
        n->Unload();
        run.giOpcion = 1;
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        return f;
    }
    // kRuc's sent return of correlative 001, without an order number, its box 127 from the
    // parts of its assistant; opened as from the sent-returns list.
    std::unique_ptr<Frm937> Enviada() {
        Cabecera(kRuc, "654321", "001");
        Casilla(kRuc, "100", "500", "001");
        Casilla(kRuc, "127", "1000", "001");
        Casilla(kRuc, "202", "1000", "001");
        auto f = Forma(kRuc, true, "001");
        f->sNumControl = "1234567890";
        inst.desk.ShowModeless(*f);
        return f;
    }
    // The tabs that hold `c` shown and `c` focused as by Tab.
    static bool Entrar(Control& c) {
        std::vector<const TabPage*> paginas;
        for (const Control* p = c.Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<const TabPage*>(p)) paginas.insert(paginas.begin(), pagina);
        for (const TabPage* pagina : paginas) pagina->Owner().Tab = pagina->PageIndex();
        return c.Reachable() && c.UserFocus(FocusBy::TabKey);
    }
    static bool Tecla(Control& c, int tecla) { return Entrar(c) && c.UserKey(tecla); }
    // Every row of every table but the working copies (TMP...) and the held copies (COPIA_...).
    std::map<std::string, std::vector<std::string>> Guardado() {
        auto r = Volcado();
        std::erase_if(
            r, [](const auto& t) { return t.first.starts_with("TMP") || t.first.starts_with("COPIA"); });
        return r;
    }
};

TEST_F(TeclaSinCambio, AKeyThatChangesNothingAsksNothingOnLeaving) {
    struct Caso {
        const char* que;
        bool enviada;
        std::function<bool(Frm937&)> teclas;
        bool asistente = false;  // the keys open box 127's assistant, left by its Salir
    };
    const std::vector<Caso> casos = {
        {"sent return, Enter on box 127", true, [](Frm937& f) { return Tecla(f.txtValor(127), vbKeyReturn); },
         true},
        {"sent return, a digit on box 127", true, [](Frm937& f) { return Tecla(f.txtValor(127), '5'); },
         true},
        {"sent return, double click on box 127", true,
         [](Frm937& f) { return Entrar(f.txtValor(127)) && f.txtValor(127).UserDblClick(); }, true},
        {"saved return, Enter on box 127", false,
         [](Frm937& f) { return Tecla(f.txtValor(127), vbKeyReturn); }, true},
        {"saved return, Enter in box 461", false,
         [](Frm937& f) { return Tecla(f.txtValor(461), vbKeyReturn); }},
        {"saved return, a letter in box 461", false, [](Frm937& f) { return Tecla(f.txtValor(461), 'X'); }},
        {"saved return, a letter in the phone", false, [](Frm937& f) { return Tecla(f.TxtTelefono, 'A'); }},
        {"saved return, Enter in the accountant's name", false,
         [](Frm937& f) { return Tecla(f.TxtNombreA, vbKeyReturn); }},
    };
    bool abierto = false;
    inst.desk.OnEveryModal<frmSaldoFavorEjercAnt>([&](frmSaldoFavorEjercAnt& a) {
        abierto = true;
        a.cmdAccion(1).UserClick();
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        abierto = false;
        for (std::string_view tabla : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(tabla));
        for (const char* tabla : {"HCAB", "HDET"}) db().Execute("DELETE FROM " + std::string(tabla));
        auto f = c.enviada ? Enviada() : Guardada();
        ASSERT_TRUE(f->IsLoaded());
        SinPestanas(*f);
        ASSERT_FALSE(f->AlgunCambio);
        const auto antes = Guardado();
        const std::string caja127 = f->txtValor(127).Text.get();
        const std::size_t mensajes = inst.desk.Messages().size();
        EXPECT_TRUE(c.teclas(*f));
        EXPECT_EQ(abierto, c.asistente);
        EXPECT_EQ(f->txtValor(127).Text.get(), caja127);
        EXPECT_FALSE(f->AlgunCambio);
        EXPECT_TRUE(f->UserClose());
        EXPECT_FALSE(f->IsLoaded());
        EXPECT_EQ(inst.desk.Messages().size(), mensajes);
        EXPECT_EQ(Guardado(), antes) << ::testing::PrintToString(Diferencias(antes, Guardado()));
        EXPECT_EQ(Filas("SELECT count(*) FROM HCAB WHERE norden IS NULL"), c.enviada ? 1 : 0);
    }
}

// The legal distribution's window behind boxes 476, 477 and 486 keeps its lines in the run state,
// which the save stores as boxes 430 to 438. Its Aceptar with an amount moved from one line to
// another leaves the box's total as it was; leaving then asks, Sí stores the lines and No leaves
// the return as last saved, opened or saved again, left by Salir or the close box. Lines
// accepted as they were (shown with thousands, "1,500") ask nothing.
class DistribucionAlSalir : public test::AsistentePrueba {
  protected:
    // kRuc's return saved through the form with box `casilla` at `monto`, all of it on the line
    // of box `linea`.
    void Grabada(int casilla, int linea, const std::string& monto) {
        for (std::string_view tabla : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(tabla));
        run.gaDistribucion.Clear();
        auto n = Aprobada();
        n->txtValor(casilla).Text = monto;  // with the boxes that follow it
        run.gaDistribucion(casilla, linea) = monto;
        inst.desk.AllowUnqueuedOkOnly();
        EXPECT_TRUE(n->CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        n->AlgunCambio = false;
        n->Unload();
        run.gaDistribucion.Clear();
    }
    // The saved return opened as from the list, saved again first with `grabar`.
    std::unique_ptr<Frm937> Abierta(bool grabar) {
        run.giOpcion = 1;
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        SinPestanas(*f);
        if (grabar) {
            inst.desk.AllowUnqueuedOkOnly();
            EXPECT_TRUE(f->CmdGrabar_Click());
            inst.desk.AllowUnqueuedOkOnly(false);
        }
        return f;
    }
    // Enter on the box, as reached by Tab; `lineas` runs in the window, then its Aceptar.
    void Distribuir(Frm937& f, int casilla, const std::function<void(frmPerGan&)>& lineas) {
        bool abierta = false;
        inst.desk.OnModal<frmPerGan>([&](frmPerGan& d) {
            abierta = true;
            lineas(d);
            EXPECT_TRUE(d.CmdGrabar.UserClick());
        });
        TextBox& caja = f.txtValor(casilla);
        for (const Control* p = caja.Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<const TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
        ASSERT_TRUE(caja.Reachable() && caja.UserFocus(FocusBy::TabKey));
        ASSERT_TRUE(caja.UserKey(vbKeyReturn));
        EXPECT_TRUE(abierta) << casilla;
    }
    // A line typed over as a user does: focused, emptied, the keys, and left.
    static void Linea(frmPerGan& d, int i, const std::string& texto) {
        TextBox& t = d.TxtMonto(i);
        ASSERT_TRUE(t.UserFocus()) << i;
        t.Text = "";
        if (!texto.empty()) {
            ASSERT_TRUE(t.UserType(texto)) << i;
        }
    }
    // The stored lines of boxes 430 to 438: "box=value", in order.
    std::vector<std::string> Lineas() {
        std::vector<std::string> r;
        for (const auto& [c, v] : Casillas())
            if (const double n = Val(c); n >= 430 && n <= 438) r.push_back(c + "=" + Trim(v));
        return r;
    }
};

TEST_F(DistribucionAlSalir, LinesMovedUnderTheSameTotalAreAskedAboutOnLeaving) {
    struct Caso {
        int casilla, de, a;  // the box; the line of the amount before and after
        std::string monto;
    };
    const Caso casos[] = {{476, 0, 1, "300"}, {477, 1, 0, "300"}, {486, 0, 2, "300"}, {486, 4, 3, "1500"}};
    struct Salida {
        bool grabar, cierre;
        int respuesta;
    };
    const Salida salidas[] = {
        {false, false, vbYes}, {false, false, vbNo}, {true, true, vbYes}, {true, false, vbNo}};
    for (const Caso& c : casos)
        for (const Salida& s : salidas) {
            const int primera = c.casilla == 476 ? 430 : c.casilla == 477 ? 432 : 434;
            const std::string antes = std::to_string(primera + c.de), despues = std::to_string(primera + c.a);
            SCOPED_TRACE(std::to_string(c.casilla) + ": " + antes + " to " + despues +
                         (s.grabar ? ", after Grabar" : ", just opened") +
                         (s.cierre ? ", close box" : ", Salir") + (s.respuesta == vbYes ? ", Sí" : ", No"));
            Grabada(c.casilla, primera + c.de, c.monto);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(Lineas(), std::vector<std::string>{antes + "=" + c.monto});
            auto f = Abierta(s.grabar);
            const auto grabado = VolcadoGrabado();
            const std::string total = f->txtValor(c.casilla).Text.get();
            Distribuir(*f, c.casilla, [&](frmPerGan& d) {
                Linea(d, c.de, "");
                Linea(d, c.a, c.monto);
            });
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(f->txtValor(c.casilla).Text.get(), total);
            inst.desk.ExpectMsgBox(kPregunta, s.respuesta);
            inst.desk.AllowUnqueuedOkOnly();  // the save's own messages
            if (s.cierre)
                EXPECT_TRUE(f->UserClose());
            else
                f->CmdCancelar_Click();
            inst.desk.AllowUnqueuedOkOnly(false);
            inst.desk.VerifyAllUsed();
            EXPECT_FALSE(f->IsLoaded());
            if (s.respuesta == vbYes)
                EXPECT_EQ(Lineas(), std::vector<std::string>{despues + "=" + c.monto});
            else
                EXPECT_EQ(VolcadoGrabado(), grabado)
                    << ::testing::PrintToString(Diferencias(grabado, VolcadoGrabado()));
        }

    // Accepted as they were, every line entered and left: nothing to ask, nothing written.
    for (int casilla : {476, 486}) {
        SCOPED_TRACE(casilla);
        Grabada(casilla, casilla == 476 ? 431 : 438, "1500");
        auto f = Abierta(false);
        const auto grabado = VolcadoGrabado();
        const std::size_t mensajes = inst.desk.Messages().size();
        Distribuir(*f, casilla, [](frmPerGan& d) {
            for (TextBox* t : d.TxtMonto.Elements())
                if (t->Visible.get()) {
                    EXPECT_TRUE(t->UserFocus());
                }
            EXPECT_TRUE(d.CmdGrabar.UserFocus());
        });
        EXPECT_TRUE(f->UserClose());
        EXPECT_FALSE(f->IsLoaded());
        EXPECT_EQ(inst.desk.Messages().size(), mensajes);
        EXPECT_EQ(VolcadoGrabado(), grabado);
    }
}

// The windows of boxes 476 and 486 left by Aceptar or Cancelar with nothing changed in them ask
// nothing, and the box shows its amount as before once the focus has left it; a line changed and
// accepted still asks.
TEST_F(DistribucionAlSalir, TheWindowLeftWithoutAChangeAsksNothing) {
    struct Caso {
        int casilla, linea;
        bool aceptar;
        std::string cambio;  // typed over the line before the button; empty: nothing typed
    };
    const Caso casos[] = {{476, 431, true, ""},  {476, 431, false, ""},    {486, 438, true, ""},
                          {486, 438, false, ""}, {476, 431, true, "1200"}, {486, 438, true, "1200"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.casilla) + (c.aceptar ? ", Aceptar" : ", Cancelar") +
                     (c.cambio.empty() ? "" : ", changed to " + c.cambio));
        Grabada(c.casilla, c.linea, "1000");
        auto f = Abierta(false);
        const auto grabado = VolcadoGrabado();
        const std::string mostrado = f->txtValor(c.casilla).Text.get();
        ASSERT_EQ(mostrado, c.casilla == 476 ? "1,000" : "(1,000)");
        bool abierta = false;
        inst.desk.OnModal<frmPerGan>([&](frmPerGan& d) {
            abierta = true;
            const int i = c.linea - (c.casilla == 476 ? 430 : 434);
            if (!c.cambio.empty()) Linea(d, i, c.cambio);
            EXPECT_TRUE(c.aceptar ? d.CmdGrabar.UserClick() : d.cmdCancelar.UserClick());
        });
        TextBox& caja = f->txtValor(c.casilla);
        for (const Control* p = caja.Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<const TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
        ASSERT_TRUE(caja.UserFocus(FocusBy::TabKey));
        ASSERT_TRUE(caja.UserKey(vbKeyReturn));
        ASSERT_TRUE(abierta);
        if (f->ActiveControl() == &caja) {
            ASSERT_TRUE(f->txtValor(c.casilla + 1).UserFocus(FocusBy::TabKey));
        }
        if (c.cambio.empty()) {
            EXPECT_EQ(caja.Text.get(), mostrado);
        } else {
            inst.desk.ExpectMsgBox(kPregunta, vbNo);
        }
        const std::size_t mensajes = inst.desk.Messages().size();
        EXPECT_TRUE(f->UserClose());
        inst.desk.VerifyAllUsed();
        EXPECT_FALSE(f->IsLoaded());
        EXPECT_EQ(inst.desk.Messages().size(), mensajes + (c.cambio.empty() ? 0 : 1));
        EXPECT_EQ(VolcadoGrabado(), grabado)
            << ::testing::PrintToString(Diferencias(grabado, VolcadoGrabado()));
    }
}

}  // namespace
}  // namespace qz
