// The addition and deduction assistants of boxes 103 and 105 opened from the return form: their
// lines as data, the keys that open the line assistant or the list of credits, what they store
// on either button and hand back, a sent return and a refused write; and the line assistant:
// the Temporal / Permanente amount, its rules, the row written or deleted and the hand-back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/frmAdicDeduc.h"
#include "details/assistants/frmLstDetalleCredReinvers.h"
#include "tests/details/AsistentePrueba.h"
#include "tests/shell/ComprobarDespacho.h"

namespace qz {
namespace {

using test::kRuc;

constexpr const char* kTablaLineas = "TMPF945ADICDEDUC";

// Drives the two assistants and the line form through a scripted desktop: a helper queues what to
// do in the form, opens it and returns the text handed back. Lines of the line form live in the
// table named above, the amounts of the boxes in DET.
class Adiciones : public test::AsistentePrueba {
  protected:
    // Opens the assistant of box `casilla` (103 or 105) from the saved return by a digit.
    std::string Abrir(int casilla, std::function<void(AsistenteAdiciones&)> script) {
        // The return is opened on the first call and reused, so a test that loops over cases works
        // on one open return. Rows left by one case therefore have to be cleared by the test
        // itself.
        if (!declaracion_) declaracion_ = &DeclaracionAbierta();
        Frm937& d = *declaracion_;
        // `DesdeCasilla` needs the concrete form class, so the choice is made here and the script
        // sees the common base. Any number other than 103 is taken as 105.
        if (casilla == 103) return DesdeCasilla<FrmAnexo103>(d, 103, [&](FrmAnexo103& f) { script(f); });
        return DesdeCasilla<FrmAnexo105>(d, 105, [&](FrmAnexo105& f) { script(f); });
    }
    // Opens the line assistant of box `casilla` of annex `anexo`, the line's text `inicial`.
    std::string Linea(const std::string& anexo, const std::string& casilla, const std::string& inicial,
                      std::function<void(frmAdicDeduc&)> script) {
        // Tells a form that never appeared from one that handed back an empty text, which is a
        // valid result.
        bool abierto = false;
        inst.desk.OnModal<frmAdicDeduc>([&](frmAdicDeduc& f) {
            abierto = true;
            script(f);
        });
        // False and the empty text mean a return not sent, without correlative. The two values
        // after them are the annex and the description, which the form shows in `lblBienes`.
        const Value v = AbrirDetalle(run, kRuc, 1, "frmAdicDeduc", inicial, casilla, false, "",
                                     {Value(anexo), Value("Descripción de la línea")});
        EXPECT_TRUE(abierto);
        return v.Text();
    }
    Frm937* declaracion_ = nullptr;
    void LineaGuardada(const std::string& anexo, const std::string& casilla, const std::string& tipo,
                       const std::string& cont, const std::string& trib, const std::string& monto) {
        Fila(kTablaLineas, kRuc,
             {{"anexo", Value(anexo)},
              {"casilla", Value(casilla)},
              {"tipo", Value(tipo)},
              {"mto_base_cont", Value(cont)},
              {"mto_base_trib", Value(trib)},
              {"mto_adic_deduc", Value(monto)},
              {"cnumero", Value("0")}});
    }
    // The stored lines: "anexo|casilla|tipo|cont|trib|monto|cnumero".
    std::vector<std::string> Lineas() {
        std::vector<std::string> r;
        for (const test::FilaTexto& f : Filas_(kTablaLineas, "anexo, casilla"))
            r.push_back(f.at("anexo") + "|" + f.at("casilla") + "|" + f.at("tipo") + "|" +
                        f.at("mto_base_cont") + "|" + f.at("mto_base_trib") + "|" + f.at("mto_adic_deduc") +
                        "|" + f.at("cnumero"));
        return r;
    }
};

TEST_F(Adiciones, TheRegisteredFormsPublishTheMembersOfTheirDispatcherRows) {
    for (const char* clase : {"FrmAnexo103", "FrmAnexo105", "frmAdicDeduc", "frmLstDetalleCredReinvers",
                              "frmDetalleCredReinversIng"})
        EXPECT_TRUE(run.formFactories.contains(clase)) << clase;
    // A difference begins with its class name and a colon, and the inner loop looks for these five
    // classes, so differences of other forms do not fail this test.
    for (const std::string& d : test::DiferenciasDeDespacho(run))
        for (const char* clase : {"FrmAnexo103", "FrmAnexo105", "frmAdicDeduc", "frmLstDetalleCredReinvers",
                                  "frmDetalleCredReinversIng"})
            EXPECT_FALSE(d.starts_with(std::string(clase) + ":")) << d;
}

// ---- the lines as data -------------------------------------------------------------------------

struct LineaEsperada {
    int casilla;  // the assistant's box
    // Index in the control arrays, from 0; not the box number.
    int linea;
    int cajaDeLinea;
    const char* marco;
    const char* tag;
    const char* caption;
};
const LineaEsperada kLineas[] = {
    {103, 0, 520, "fraAdicion01", "Mayor depreciación como consecuencia de revaluaciones voluntarias",
     "Mayor depreciación como consecuencia de revaluaciones voluntarias.\nBase legal: inciso l) del Articulo "
     "44 "
     "del TUO de la Ley del impuesto a la Renta"},
    {103, 12, 532, "fraAdicion01",
     "Parte que exceda el porcentaje usual de comisiones mercantiles originadas en el exterior",
     "Parte que exceda el porcentaje usual de comisiones mercantiles originadas en el exterior.\nBase Legal "
     ": Inc. "
     "h) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {103, 20, 540, "fraAdicion02",
     "Exceso de gastos de Representación (0.5  %  ingresos  brutos,  límite 40 UIT)",
     "Exceso de gastos de Representación (0.5  %  ingresos  brutos,  límite 40 UIT) .\nBase Legal : Inc. q) "
     "del "
     "Artículo 37 del TUO de la Ley del Impuesto a la Renta  e Inc. m)  del Artículo 21 del Reglamento"},
    {103, 25, 545, "fraAdicion02", "Costos y/o Gastos pagados sin utilizar Medios de Pago",
     "Costos y/o Gastos pagados sin utilizar Medios de Pago. Base Legal: artículo 8° de la Ley 28194"},
    {103, 26, 546, "fraAdicion02", "", "Otros"},
    {103, 27, 590, "fraAdicion02", "Ajustes por aplicación de las normas de Precios de Transferencia",
     "Ajustes por aplicación de las normas de Precios de Transferencia\nBase Legal: Artículo 32 A del TUO de "
     "la "
     "Ley del Impuesto a la Renta."},
    {105, 2, 549, "fraDeduccion",
     "La amortización de llaves, marcas, patentes, procedimientos de fabricación, juanillos y otros activos "
     "intangibles similares",
     "La amortización de llaves, marcas,patentes,procedimientos de fabricación,juanillos y otros activos "
     "intangibles similares.\nBase Legal :  Inc. g) del Artículo 44 del TUO de la Ley del Impuesto a la "
     "Renta  e "
     "Inc. a) del Artículo 25 del Reglamento"},
    {105, 7, 554, "fraDeduccion", "", "Otros"},
    {105, 8, 600, "fraDeduccion", "Ajustes por aplicación de las normas de precios de transferencia",
     "Ajustes por aplicación de las normas de precios de transferencia\nBase legal: Artículo 32 A del TUO de "
     "la "
     "Ley del Impuesto a la Renta"},
};

TEST_F(Adiciones, LinesBoxesTagsCaptionsAndPagesAreTheTablesOfEachAssistant) {
    for (int casilla : {103, 105}) {
        Abrir(casilla, [&](AsistenteAdiciones& f) {
            EXPECT_EQ(f.Caption.get(), "Asistente de Cálculo de Casilla " + std::to_string(casilla));
            EXPECT_FALSE(f.ControlBox.get());
            EXPECT_EQ(f.HelpContextID.get(), 1045);
            EXPECT_EQ(f.TxtMonto.Count(), casilla == 103 ? 28 : 9);
            EXPECT_EQ(f.txtTotal.Name(), casilla == 103 ? "txtTotal" : "TxtTotal");
            for (const LineaEsperada& l : kLineas) {
                if (l.casilla != casilla) continue;
                SCOPED_TRACE(l.linea);
                EXPECT_EQ(f.Fila().lineas[static_cast<std::size_t>(l.linea)].casilla, l.cajaDeLinea);
                EXPECT_EQ(f.lbl117(l.linea).Tag.get(), l.tag);
                EXPECT_EQ(f.lbl117(l.linea).Caption.get(), l.caption);
                EXPECT_EQ(f.TxtMonto(l.linea).Container()->Name(), l.marco);
                EXPECT_TRUE(f.TxtMonto(l.linea).Locked.get());
                EXPECT_EQ(f.TxtMonto(l.linea).FullName(), "TxtMonto(" + std::to_string(l.linea) + ")");
            }
            // The lines of 103 are split over two pages, 0 to 12 and 13 to 27, and the first must
            // show on opening.
            if (casilla == 103) {
                EXPECT_TRUE(f.fraPagina1.Visible.get());
                EXPECT_FALSE(f.fraPagina2.Visible.get());
                EXPECT_EQ(f.VScroll1.Value.get(), 1);
            }
            f.CmdGrabar.UserClick();
        });
    }
}

// ---- the keys on a line -------------------------------------------------------------------------

enum class Tecla { Enter, Digito, Retroceso, DobleClic };

struct CasoTecla {
    int casilla;
    int linea;
    Tecla tecla;
    const char* forma;        // the class opened
    const char* cajaAbierta;  // the box argument it received
    int pagina;               // the page shown after (103)
    // A value of -1 leaves the focus unchecked.
    int foco;                 // the line focused after
};
const CasoTecla kTeclas[] = {
    {103, 0, Tecla::Enter, "frmAdicDeduc", "520", 1, 1},
    {103, 0, Tecla::Digito, "frmAdicDeduc", "520", 1, 0},
    {103, 5, Tecla::Retroceso, "frmAdicDeduc", "525", 1, 5},
    {103, 3, Tecla::DobleClic, "frmAdicDeduc", "523", 1, 4},
    {103, 12, Tecla::Enter, "frmAdicDeduc", "532", 2, 13},
    {103, 12, Tecla::Digito, "frmAdicDeduc", "532", 1, 12},
    {103, 27, Tecla::Enter, "frmAdicDeduc", "590", 2, 26},
    {103, 26, Tecla::Enter, "frmLstDetalleCredReinvers", "546", 2, -1},
    {103, 26, Tecla::Digito, "frmLstDetalleCredReinvers", "546", 2, 26},
    {105, 0, Tecla::Enter, "frmAdicDeduc", "547", 1, 1},
    {105, 0, Tecla::Digito, "frmAdicDeduc", "547", 1, 1},
    {105, 6, Tecla::Digito, "frmAdicDeduc", "553", 1, 8},
    {105, 8, Tecla::Enter, "frmAdicDeduc", "600", 1, 7},
    {105, 7, Tecla::Enter, "frmLstDetalleCredReinvers", "554", 1, -1},
    {105, 7, Tecla::Retroceso, "frmLstDetalleCredReinvers", "554", 1, 7},
};

TEST_F(Adiciones, EachKeyOpensTheLinesFormWithItsArgumentsAndLeavesThePageAndFocusAsTheTableSays) {
    for (const CasoTecla& c : kTeclas) {
        SCOPED_TRACE(std::to_string(c.casilla) + " line " + std::to_string(c.linea) + " key " +
                     std::to_string(static_cast<int>(c.tecla)));
        std::string abierta, cajaAbierta, anexo, tipo, inicial;
        // Returns "-" when the form does not publish the name, to keep that apart from a published
        // member that is empty. It fits text members alone, as std::get throws on a member of
        // another type.
        auto leer = [&](Form& g, const char* miembro) {
            const auto* m = dynamic_cast<FormaPublica&>(g).BuscarMiembro(miembro);
            return m ? *std::get<std::string*>(*m) : std::string("-");
        };
        // Queued before the assistant is opened, since the key pressed in its script shows this
        // second form within it. It is registered by class name because the case decides which
        // form to expect.
        inst.desk.OnModal(c.forma, [&](Form& g) {
            abierta = g.Name();
            cajaAbierta = leer(g, "sCasilla");
            anexo = leer(g, "sNumAnexo");
            tipo = leer(g, "sTipoAdicDeduc");
            inicial = leer(g, "TotIni");
            if (auto* linea = dynamic_cast<frmAdicDeduc*>(&g)) {
                // Kind 1 takes the tax base alone as its amount, so 2500 here comes back as 2500.
                linea->TxtMonto(1).Text = "2500";
                linea->ChkElegir(1).Value = vbChecked;
                linea->CmdGrabar.UserClick();
            } else {
                // The list is left by its button 3 without any credits, so the line and the total
                // stay empty.
                g.FindControl("cmdAccion", 3)->UserClick();
            }
        });
        // Closing the assistant stores its lines, even with Cancel, so both tables are emptied or
        // the 2500 of one case would show in the next.
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM TMPF945ADICDEDUC");
        Abrir(c.casilla, [&](AsistenteAdiciones& f) {
            // Lines from 13 on are on the second page, which has to be showing before the box can
            // take the focus.
            if (c.linea >= 13 && c.casilla == 103) f.VScroll1.Value = 2;
            TextBox& caja = f.TxtMonto(c.linea);
            ASSERT_TRUE(caja.UserFocus());
            switch (c.tecla) {
                case Tecla::Enter:
                    caja.UserKey(vbKeyReturn);
                    break;
                case Tecla::Digito:
                    // The digit opens the form and is not passed on: the initial value checked
                    // below is empty.
                    caja.UserKey('7');
                    break;
                case Tecla::Retroceso:
                    caja.UserKey(vbKeyBack);
                    break;
                case Tecla::DobleClic:
                    caja.UserDblClick();
                    break;
            }
            EXPECT_EQ(abierta, c.forma);
            EXPECT_EQ(cajaAbierta, c.cajaAbierta);
            // The list of credits publishes `sNumAnexo`, left empty here, but neither
            // `sTipoAdicDeduc` nor `TotIni`, so those two read as "-".
            const bool otros = abierta == "frmLstDetalleCredReinvers";
            EXPECT_EQ(anexo, otros ? "" : std::to_string(c.casilla));
            EXPECT_EQ(tipo, otros ? "-" : f.lbl117(c.linea).Tag.get());
            EXPECT_EQ(inicial, otros ? "-" : "");
            if (c.casilla == 103) {
                EXPECT_EQ(f.VScroll1.Value.get(), c.pagina);
                EXPECT_EQ(f.fraPagina1.Visible.get(), c.pagina == 1);
                EXPECT_EQ(f.fraPagina2.Visible.get(), c.pagina == 2);
            }
            if (c.foco >= 0) {
                EXPECT_EQ(test::Foco(f), "TxtMonto(" + std::to_string(c.foco) + ")");
            }
            // A box with the focus shows the bare 2500; once the focus has moved on it reads
            // 2,500. The total is a box apart and has the separator.
            EXPECT_EQ(f.TxtMonto(c.linea).Text.get(), otros ? "" : c.foco == c.linea ? "2500" : "2,500");
            EXPECT_EQ(f.txtTotal.Text.get(), otros ? "" : "2,500");
            f.cmdCancelar.UserClick();
        });
    }
}

TEST_F(Adiciones, TheScrollBarShowsOnePageAndFocusesItsFirstLine) {
    Abrir(103, [&](AsistenteAdiciones& f) {
        // Scrolling moves the focus as well, which would otherwise stay on a box of the hidden
        // page.
        EXPECT_TRUE(f.VScroll1.UserScroll(2));
        EXPECT_FALSE(f.fraPagina1.Visible.get());
        EXPECT_EQ(test::Foco(f), "TxtMonto(13)");
        EXPECT_TRUE(f.VScroll1.UserScroll(1));
        EXPECT_TRUE(f.fraPagina1.Visible.get());
        EXPECT_EQ(test::Foco(f), "TxtMonto(0)");
        f.cmdCancelar.UserClick();
    });
}

// Tab from the last line of page 1 turns the page to its first line as Enter does, without opening
// the line's form; Shift+Tab comes back to the last line of page 1; from the last line of page 2 Tab
// goes on to the scroll bar.
TEST_F(Adiciones, TabAndShiftTabTurnThePageBetweenItsLastAndFirstLines) {
    Abrir(103, [&](AsistenteAdiciones& f) {
        // Compared at the end, to prove that Tab opened no line form on the way.
        const std::size_t abiertas = inst.desk.ModalLog().size();
        ASSERT_TRUE(f.TxtMonto(12).UserFocus());
        EXPECT_TRUE(f.TxtMonto(12).UserPressKey(vbKeyTab));
        EXPECT_EQ(test::Foco(f), "TxtMonto(13)");
        EXPECT_EQ(f.VScroll1.Value.get(), 2);
        EXPECT_FALSE(f.fraPagina1.Visible.get());
        EXPECT_TRUE(f.fraPagina2.Visible.get());
        EXPECT_TRUE(f.TxtMonto(13).UserPressKey(vbKeyTab, vbShiftMask));
        EXPECT_EQ(test::Foco(f), "TxtMonto(12)");
        EXPECT_EQ(f.VScroll1.Value.get(), 1);
        EXPECT_TRUE(f.fraPagina1.Visible.get());
        EXPECT_FALSE(f.fraPagina2.Visible.get());
        EXPECT_TRUE(f.TxtMonto(12).UserPressKey(vbKeyTab, vbShiftMask));
        EXPECT_EQ(test::Foco(f), "TxtMonto(11)");
        f.VScroll1.Value = 2;
        ASSERT_TRUE(f.TxtMonto(26).UserFocus());
        EXPECT_TRUE(f.TxtMonto(26).UserPressKey(vbKeyTab));
        EXPECT_EQ(test::Foco(f), "VScroll1");
        EXPECT_EQ(f.VScroll1.Value.get(), 2);
        EXPECT_EQ(inst.desk.ModalLog().size(), abiertas);
        f.cmdCancelar.UserClick();
    });
    Abrir(105, [&](AsistenteAdiciones& f) {
        ASSERT_TRUE(f.TxtMonto(7).UserFocus());
        EXPECT_TRUE(f.TxtMonto(7).UserPressKey(vbKeyTab));
        EXPECT_EQ(test::Foco(f), "CmdGrabar");
        f.cmdCancelar.UserClick();
    });
}

// ---- the store -------------------------------------------------------------------------------------

TEST_F(Adiciones, BothButtonsStoreOnlyTheirRangeAndHandBackThePlainTotal) {
    struct Caso {
        int casilla;
        bool aceptar;
    };
    for (Caso c : {Caso{103, true}, Caso{103, false}, Caso{105, true}, Caso{105, false}}) {
        SCOPED_TRACE(std::to_string(c.casilla) + (c.aceptar ? " Aceptar" : " Cancelar"));
        db().Execute("DELETE FROM DET");
        // Boxes of both assistants plus 108, which belongs to neither. Each run may change the
        // boxes of its own assistant and must leave the others as they are.
        for (auto [casilla, valor] : {std::pair{"520", "100"},
                                      {"546", "10"},
                                      {"590", "50"},
                                      {"547", "200"},
                                      {"554", "20"},
                                      {"600", "60"},
                                      {"108", "9"}})
            Casilla(kRuc, casilla, valor);
        const bool de103 = c.casilla == 103;
        const std::string caja = Abrir(c.casilla, [&](AsistenteAdiciones& f) {
            const int ajuste = de103 ? 27 : 8, otros = de103 ? 26 : 7;
            EXPECT_EQ(f.TxtMonto(0).Text.get(), de103 ? "100" : "200");
            EXPECT_EQ(f.TxtMonto(ajuste).Text.get(), de103 ? "50" : "60");
            EXPECT_EQ(f.TxtMonto(otros).Text.get(), de103 ? "10" : "20");
            // 100 + 10 + 50 for 103, 200 + 20 + 60 for 105: "Otros" counts in the total too.
            EXPECT_EQ(f.txtTotal.Text.get(), de103 ? "160" : "280");
            f.TxtMonto(0).Text = "";            // deleted
            f.TxtMonto(3).Text = "1,500";       // added
            f.TxtMonto(ajuste).Text = "2,500";  // changed
            // 1500 + 2500 plus the untouched 10 or 20; the emptied line no longer counts.
            // Assigning the text is enough to bring the total up to date.
            EXPECT_EQ(f.txtTotal.Text.get(), de103 ? "4,010" : "4,020");
            (c.aceptar ? f.CmdGrabar : f.cmdCancelar).UserClick();
            EXPECT_FALSE(f.IsLoaded());
            // The total handed back has no thousands separator, unlike the box. It is read after
            // the form has unloaded, which the object survives while the script runs.
            auto& a = dynamic_cast<AsistenteAdiciones&>(f);
            EXPECT_EQ(a.sTotal, de103 ? "4010" : "4020");
        });
        std::map<std::string, std::string> esperadas =
            de103 ? std::map<std::string, std::string>{{"523", "1500"}, {"546", "10"}, {"590", "2500"},
                                                       {"547", "200"},  {"554", "20"}, {"600", "60"},
                                                       {"108", "9"}}
                  : std::map<std::string, std::string>{{"520", "100"},  {"546", "10"}, {"590", "50"},
                                                       {"550", "1500"}, {"554", "20"}, {"600", "2500"},
                                                       {"108", "9"}};
        EXPECT_EQ(Casillas(), esperadas);
        // The added box gets a single row, with '01' as its `idcasilla`.
        EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE CASILLA = ? AND idcasilla = '01'",
                        {Value(de103 ? "523" : "550")}),
                  1);
        EXPECT_EQ(Casillas().count(de103 ? "520" : "547"), 0u);
        EXPECT_NE(caja, "");
    }
}

TEST_F(Adiciones, ANewReturnGetsItsHeaderOnCancelToo) {
    auto d = Nueva();
    const std::string caja = DesdeCasilla<FrmAnexo105>(*d, 105, [&](FrmAnexo105& f) {
        f.TxtMonto(4).Text = "700";
        f.cmdCancelar.UserClick();
        EXPECT_EQ(f.sTotal, "700");
    });
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB WHERE cNumero = '0'"), 1);
    EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE CASILLA = '551' AND i_valor = '700'"), 1);
}

TEST_F(Adiciones, ASentReturnReadsItsCorrelativeOnlyAndCancelWritesNothing) {
    Cabecera(kRuc, "123456", "002");
    Casilla(kRuc, "521", "300", "002");
    Casilla(kRuc, "590", "40", "002");
    Casilla(kRuc, "522", "999", "001");
    Casilla(kRuc, "523", "888");
    const auto antes = Volcado();
    const Value v = Enviada<FrmAnexo103>("frmAnexo103", "", {}, [&](FrmAnexo103& f) {
        EXPECT_EQ(f.TxtMonto(1).Text.get(), "300");
        EXPECT_EQ(f.TxtMonto(27).Text.get(), "40");
        EXPECT_EQ(f.TxtMonto(2).Text.get(), "");
        EXPECT_EQ(f.TxtMonto(3).Text.get(), "");
        EXPECT_EQ(f.TxtMonto(1).BackColor.get(), vbButtonFace);
        EXPECT_FALSE(f.CmdGrabar.Visible.get());
        f.cmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // 300 + 40. Closing a sent return hands back its total though nothing is stored.
    EXPECT_EQ(v.Text(), "340");
    EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
}

TEST_F(Adiciones, ARefusedLineWriteLeavesEveryLineBoxAsItWasAndKeepsTheAssistantOpen) {
    Casilla(kRuc, "520", "100");
    Casilla(kRuc, "590", "50");
    Abrir(103, [&](AsistenteAdiciones& f) {
        f.TxtMonto(4).Text = "900";
        // The delete runs, then the first line's insert is refused.
        db().Execute(
            "CREATE TRIGGER sin_det BEFORE INSERT ON DET BEGIN SELECT RAISE(ABORT, 'sin altas'); END");
        ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
        // No total may be handed out for amounts that were not stored.
        EXPECT_EQ(f.sTotal, "");
        // Both boxes are back although the delete had already run, so delete and inserts have to
        // share one transaction.
        EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{{"520", "100"}, {"590", "50"}}));
        // Cancel stores as well, so with the trigger still there the click below would be refused
        // too and the assistant would stay open.
        db().Execute("DROP TRIGGER sin_det");
        f.TxtMonto(4).Text = "";
        f.cmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
}

// ---- the line assistant --------------------------------------------------------------------------

enum class Eleccion { Ninguna, Temporal, Permanente };

struct CasoLinea {
    const char* anexo;
    Eleccion eleccion;
    const char* contable;
    const char* tributaria;
    // A difference reads with separators (300,000), a lone base as it was typed (1500).
    const char* monto;    // the amount shown
    const char* mensaje;  // empty: stored and closed
    const char* fila;     // the row after, "" when none
    // Empty also when the line was refused and then cancelled, since the initial value was empty.
    const char* devuelto;
};
// With Temporal the amount is the difference of the bases without sign: 1500000 and 1200000 give
// 300,000 in either order. If one base is missing the box shows the other, but saving is refused.
// With Permanente it is the tax base. Equal bases of 700 are accepted, stored as a null amount and
// handed back as 0, while two zeros are refused.
const CasoLinea kCasosLinea[] = {
    {"103", Eleccion::Temporal, "1500000", "1200000", "300,000", "", "103|521|T|1500000|1200000|300000|0",
     "300,000"},
    {"103", Eleccion::Temporal, "1200000", "1500000", "300,000", "", "103|521|T|1200000|1500000|300000|0",
     "300,000"},
    {"103", Eleccion::Temporal, "1500", "", "1500", "Debe ingresar Base Tributaria", "", ""},
    {"103", Eleccion::Temporal, "", "1200", "1200", "Debe ingresar Base Contable", "", ""},
    {"103", Eleccion::Temporal, "0", "0", "0", "Monto Adición debe ser mayor a Cero", "", ""},
    {"103", Eleccion::Temporal, "700", "700", "0", "", "103|521|T|700|700|<Null>|0", "0"},
    {"105", Eleccion::Permanente, "", "2500", "2500", "", "105|521|P||2500|2500|0", "2500"},
    {"105", Eleccion::Permanente, "", "0", "0", "Monto Deducción debe ser mayor a 0", "", ""},
    {"105", Eleccion::Permanente, "", "", "", "Debe ingresar Base Tributaria", "", ""},
    {"103", Eleccion::Ninguna, "5", "", "",
     "Si ha ingresado algun monto debe elegir entre Temporal o Permanente", "", ""},
    {"103", Eleccion::Ninguna, "", "", "", "", "", ""},
};

TEST_F(Adiciones, TheLineAssistantComputesChecksStoresOrDeletesAndHandsBackItsAmount) {
    for (const CasoLinea& c : kCasosLinea) {
        SCOPED_TRACE(std::string(c.anexo) + " " + c.contable + "/" + c.tributaria);
        db().Execute("DELETE FROM TMPF945ADICDEDUC");
        // A stored line that an empty, unchosen line deletes.
        if (c.eleccion == Eleccion::Ninguna && *c.contable == 0)
            LineaGuardada(c.anexo, "521", "T", "9", "4", "5");
        const std::size_t desde = inst.desk.Messages().size();
        const std::string devuelto = Linea(c.anexo, "521", "", [&](frmAdicDeduc& f) {
            // The stored line comes up with its kind ticked and its amounts filled, so the form
            // has to be emptied by hand to become the blank, unchosen line that means delete.
            if (c.eleccion == Eleccion::Ninguna && *c.contable == 0) {
                f.ChkElegir(0).Value = vbUnchecked;
                for (int i : {0, 1, 2}) f.TxtMonto(i).Text = "";
            }
            // The kind is ticked before the bases are typed, as it decides which boxes count and
            // how the amount is worked out.
            if (c.eleccion != Eleccion::Ninguna)
                f.ChkElegir(c.eleccion == Eleccion::Temporal ? 0 : 1).UserClick();
            f.TxtMonto(0).Text = c.contable;
            f.TxtMonto(1).Text = c.tributaria;
            EXPECT_EQ(f.TxtMonto(2).Text.get(), c.monto);
            // Queued just before the click that must raise it, and checked as used right after.
            if (*c.mensaje) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
            f.CmdGrabar.UserClick();
            inst.desk.VerifyAllUsed();
            // A message keeps the form open and the absence of one means it closed, so Cancel is
            // needed in the first case to end the modal call.
            EXPECT_EQ(f.IsLoaded(), *c.mensaje != 0);
            if (f.IsLoaded()) f.cmdCancelar.UserClick();
        });
        const auto mensajes = TextosDesde(desde);
        if (*c.mensaje) {
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(inst.desk.Messages().back().icon, vbExclamation);
            EXPECT_EQ(inst.desk.Messages().back().title, std::string(c.anexo) == "103"
                                                             ? "Adiciones - Asistente Casilla 103"
                                                             : "Deducciones - Asistente Casilla 105");
        } else {
            EXPECT_TRUE(mensajes.empty());
        }
        EXPECT_EQ(Lineas(), *c.fila ? std::vector<std::string>{c.fila} : std::vector<std::string>{});
        EXPECT_EQ(devuelto, c.devuelto);
    }
}

TEST_F(Adiciones, AStoredLineLoadsTheKindSwitchesAndCancelHandsBackTheInitialValueUnsigned) {
    LineaGuardada("105", "548", "T", "1500", "1200", "300");
    LineaGuardada("103", "548", "P", "", "77", "77");  // another annex: not this line
    // Cancel must turn the initial (1,234) into 1234, dropping both the parentheses and the
    // separator.
    const std::string devuelto = Linea("105", "548", "(1,234)", [&](frmAdicDeduc& f) {
        EXPECT_EQ(f.Caption.get(), "Deducciones - Asistente Casilla 105");
        EXPECT_EQ(f.Label1(2).Caption.get(), "MONTO DEDUCCION");
        EXPECT_EQ(f.lblBienes.Caption.get(), "Descripción de la línea");
        EXPECT_FALSE(f.ControlBox.get());
        EXPECT_EQ(f.ChkElegir(0).Value.get(), vbChecked);
        EXPECT_EQ(f.TxtMonto(2).Text.get(), "300");
        // Choosing Permanente clears and disables the accounting base and makes the amount the tax
        // base, 1200 instead of 1500 - 1200 = 300.
        f.ChkElegir(1).UserClick();
        EXPECT_EQ(f.ChkElegir(0).Value.get(), vbUnchecked);
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "");
        EXPECT_FALSE(f.TxtMonto(0).Enabled.get());
        EXPECT_EQ(f.TxtMonto(0).BackColor.get(), vbButtonFace);
        EXPECT_EQ(f.TxtMonto(2).Text.get(), "1200");
        f.ChkElegir(0).UserClick();
        EXPECT_TRUE(f.TxtMonto(0).Enabled.get());
        EXPECT_EQ(f.ChkElegir(1).Value.get(), vbUnchecked);
        f.ChkElegir(0).UserClick();  // unticked: neither, nothing else
        EXPECT_EQ(f.ChkElegir(1).Value.get(), vbUnchecked);
        EXPECT_EQ(f.TxtMonto(2).Text.get(), "1200");
        ASSERT_TRUE(f.TxtMonto(1).UserFocus());
        f.TxtMonto(1).Text = "";
        // The letter and the quote are dropped as they are typed, and the digits around them are
        // kept.
        f.TxtMonto(1).UserType("12a'05");
        EXPECT_EQ(f.TxtMonto(1).Text.get(), "1205");
        f.cmdCancelar.UserClick();
    });
    EXPECT_EQ(devuelto, "1234");
    // Cancel writes nothing here, unlike in the assistants of 103 and 105: both rows keep their
    // first values in spite of the changes on screen.
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"103|548|P||77|77|0", "105|548|T|1500|1200|300|0"}));
    EXPECT_EQ(Linea("103", "521", "", [](frmAdicDeduc& f) { f.cmdCancelar.UserClick(); }), "");
}

TEST_F(Adiciones, ASentReturnsLineIsOnlyShown) {
    LineaGuardada("103", "530", "P", "", "80", "80");
    // Queued by hand because `Linea` opens lines of returns not sent, and this test needs the true
    // flag and correlative 002 below.
    inst.desk.OnModal<frmAdicDeduc>([&](frmAdicDeduc& f) {
        EXPECT_FALSE(f.CmdGrabar.Visible.get());
        EXPECT_FALSE(f.fraDeduccion.Enabled.get());
        EXPECT_EQ(f.TxtMonto(1).Text.get(), "80");
        f.cmdCancelar.UserClick();
    });
    EXPECT_EQ(AbrirDetalle(run, kRuc, 1, "frmAdicDeduc", "80", "530", true, "002", {Value("103"), Value("x")})
                  .Text(),
              "80");
}

TEST_F(Adiciones, AFailedDeleteOfTheLineShowsTheErrorAndKeepsTheFormOpen) {
    LineaGuardada("103", "521", "T", "9", "4", "5");
    // Refuses deletes, the write that an emptied and unchosen line leads to.
    db().Execute(
        "CREATE TRIGGER sin_bajas BEFORE DELETE ON TMPF945ADICDEDUC BEGIN SELECT RAISE(ABORT, 'sin bajas'); "
        "END");
    const std::string devuelto = Linea("103", "521", "5", [&](frmAdicDeduc& f) {
        f.ChkElegir(0).Value = vbUnchecked;
        for (int i : {0, 1, 2}) f.TxtMonto(i).Text = "";
        ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
        f.cmdCancelar.UserClick();
    });
    // Cancel gives the initial 5 back even though the boxes were emptied.
    EXPECT_EQ(devuelto, "5");
    EXPECT_EQ(Lineas().size(), 1u);
}

}  // namespace
}  // namespace qz
