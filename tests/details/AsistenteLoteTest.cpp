// The additions and deductions assistants of a lot or concession: captions and lines, the pages,
// the row loaded and stored (or deleted), the "Otros" line through the list of other lines,
// Cancelar bringing "Otros" and the total up to date, a sent return and a refused write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "details/annexes/AsistenteLote.h"
#include "details/assistants/frmLstDetalleCredReinvers.h"
#include "tests/details/AsistentePrueba.h"
#include "tests/shell/ComprobarDespacho.h"

namespace qz {
namespace {

using test::kRuc;

// What differs between the twins, for the tests that run over both.
struct Gemelo {
    // The key the assistant is registered and opened under. The desk's modal script hangs on the
    // same text, so one value ties factory, opening and script together.
    const char* clave;
    const char* tabla;
    const char* columnaTotal;
    // The box count, then the zero-based TxtMonto indexes of "Otros" and of the transfer pricing
    // line. The count also tells the twins apart in the tests: 28 means additions, which have two
    // pages and a scroll bar.
    int lineas, otros, ajuste;
    const char* lista;  // the list's box argument
};
// "Otros" is not the last box in either twin: additions keep it at 26 with transfer pricing at 27,
// deductions at 7 and 8.
const Gemelo kAdiciones{"DetAdicionesMH", "TMPF943ADMINH", "mto_adicion_tot", 28, 26, 27, "1"};
const Gemelo kDeducciones{"DetDeduccionesMH", "TMPF943DEMINH", "mto_deduc_tot", 9, 7, 8, "2"};
const Gemelo kGemelos[] = {kAdiciones, kDeducciones};

// Boxes count from 0 and columns from 1, so additions box 26 gives mto_adicion_27 and deductions
// box 7 gives mto_deduc_8. The prefix hangs on the line count, so a changed number of additions
// lines must be changed here too.
std::string Columna(const Gemelo& g, int caja) {
    return std::string(g.lineas == 28 ? "mto_adicion_" : "mto_deduc_") + std::to_string(caja + 1);
}

class Lotes : public test::AsistentePrueba {
  protected:
    // Opens the assistant of `g` for annex 1, lot "LOTE-8", as the annex opens it; `script` runs
    // while it is shown. Returns the text handed back.
    std::string Abrir(const Gemelo& g, std::function<void(AsistenteLote&)> script, bool historico = false,
                      const std::string& lote = "LOTE-8", const std::string& tipo = "H") {
        // Set only when the script runs. Without it an assistant that never opened would skip the
        // expectations inside the script and the test would pass unnoticed.
        bool abierto = false;
        // The script captures locals by reference, which holds because the modal is shown and
        // closed before AbrirDetalle returns.
        inst.desk.OnModal(g.clave, [&](Form& f) {
            abierto = true;
            // The cast to a reference throws std::bad_cast when the key creates a form of another
            // class, so a wrong registration cannot go by silently.
            script(dynamic_cast<AsistenteLote&>(f));
        });
        // Lot and kind travel by position in the last argument, so their order matters. A sent
        // return also passes "002" where an open one passes the empty text.
        const Value v = AbrirDetalle(run, kRuc, 1, g.clave, "", "", historico, historico ? "002" : "",
                                     {Value("1"), Value(lote), Value(tipo)});
        EXPECT_TRUE(abierto) << g.clave;
        return v.Text();
    }
    // The stored row of `g` for the lot: every column as text, "<Null>" for a Null; none when
    // there is no row.
    std::vector<test::FilaTexto> Filas(const Gemelo& g) { return Filas_(g.tabla, "num_conc_lote"); }
    void Guardada(const Gemelo& g, std::map<std::string, Value> columnas, const std::string& lote = "LOTE-8",
                  int anexo = 1) {
        // The key columns are set after the caller's map and so win over entries of the same name;
        // annex and lot are changed through the parameters. The map is taken by value, so the
        // caller's copy stays as it was.
        columnas["nro_anexo"] = Value(anexo);
        columnas["num_conc_lote"] = Value(lote);
        columnas["cnumero"] = Value("000000");
        Fila(g.tabla, kRuc, std::move(columnas));
    }
    // An other addition ("1") or deduction ("2") of the lot, as the list stores it.
    void Otra(const std::string& tipo, const std::string& norma, const std::string& monto,
              const std::string& lote = "LOTE-8") {
        // The annex is fixed at 1, so a line added here belongs to the lot as Abrir opens it. The
        // kind goes through std::stoi, so it must be numeric text such as "1" or "2".
        db().Execute(
            "INSERT INTO TMPF943OTRAS (tip_doc_d, doc_id_d, periodo, formulario, nro_anexo, num_conc_lote, "
            "tip_adi_ded, tip_norma, num_norma, mto_credito) VALUES (6, ?, '2010', '0951', 1, ?, ?, 1, ?, ?)",
            {Value(kRuc), Value(lote), Value(std::stoi(tipo)), Value(norma), Value(monto)});
    }
    // The list of other lines answers with Salir; its members as it received them.
    struct Recibido {
        bool abierta = false;
        std::string casilla, anexo, lote, tipo;
        bool historico = false;
    };
    void ListaSale() {
        // Each call starts a fresh record, so an opening seen in an earlier pass cannot satisfy
        // abierta in the next. The script holds its own share of it, so the record outlives a
        // later replacement of recibido_.
        auto r = std::make_shared<Recibido>();
        recibido_ = r;
        // The members are copied while the list is shown, because the test reads them once the
        // list has closed.
        inst.desk.OnModal<frmLstDetalleCredReinvers>([r](frmLstDetalleCredReinvers& l) {
            r->abierta = true;
            r->casilla = l.sCasilla;
            r->anexo = l.sNumAnexo;
            r->lote = l.sNumLote_Con;
            r->tipo = l.sTipo;
            r->historico = l.bHistorico;
            // Leaves without editing, so the total that reaches "Otros" comes from the stored
            // lines alone.
            l.cmdAccion(3).UserClick();
        });
    }
    // ListaSale must have been called before, since recibido_ is null until then.
    const Recibido& Lista() const { return *recibido_; }
    std::shared_ptr<Recibido> recibido_;
};

TEST_F(Lotes, BothFormsAreRegisteredAndPublishTheMembersOfTheirRows) {
    for (const Gemelo& g : kGemelos) EXPECT_TRUE(run.formFactories.contains(g.clave)) << g.clave;
    // The comparison covers the whole dispatcher, so differences of other forms are passed over.
    // The colon in the prefix keeps a longer key with the same beginning from matching.
    for (const std::string& d : test::DiferenciasDeDespacho(run))
        EXPECT_FALSE(d.starts_with("DetAdicionesMH:") || d.starts_with("DetDeduccionesMH:")) << d;
}

// ---- captions, lines and pages -----------------------------------------------------------------

TEST_F(Lotes, TheCaptionNamesTheKindAndTheAnnex) {
    struct Caso {
        const Gemelo* g;
        const char* tipo;
        const char* caption;
    };
    // The kind "x" is neither of the two known letters and shows that an unknown kind gets the
    // Hidrocarburos caption.
    const Caso casos[] = {
        {&kAdiciones, "H", "Hidrocarburos - Asistente de Cálculo de Adiciones - Anexo 1"},
        {&kAdiciones, "M", "Mineras - Asistente de Cálculo de Adiciones - Anexo 1"},
        {&kDeducciones, "M", "Mineras - Asistente de Cálculo de Deducciones - Anexo 1"},
        {&kDeducciones, "x", "Hidrocarburos - Asistente de Cálculo de Deducciones - Anexo 1"},
    };
    for (const Caso& c : casos) {
        // Every case opens the same lot, and Cancelar adds a row when the lot has none, so the
        // second additions case already finds one. The captions must not depend on that.
        Abrir(
            *c.g,
            [&](AsistenteLote& f) {
                EXPECT_EQ(f.Caption.get(), c.caption);
                EXPECT_EQ(f.HelpContextID.get(), 1045);
                f.cmdCancelar.UserClick();
            },
            false, "LOTE-8", c.tipo);
    }
}

TEST_F(Lotes, TheLinesCarryTheirConceptAndLegalBasisInTheirFrame) {
    struct Caso {
        const Gemelo* g;
        int caja;
        const char* marco;
        const char* caption;
    };
    // Captions are compared character by character, uneven spacing and line breaks included, so a
    // text tidied in the form must be changed here as well. Adjacent literals join into one
    // string; where they are split means nothing.
    const Caso casos[] = {
        {&kAdiciones, 0, "fraAdicion01",
         "Mayor depreciación como consecuencia de revaluaciones voluntarias.\nBase legal: inciso l) del "
         "Articulo "
         "44 del TUO de la Ley del impuesto a la Renta"},
        {&kAdiciones, 12, "fraAdicion01",
         "Parte que exceda el porcentaje usual de comisiones mercantiles originadas en el exterior.\nBase "
         "Legal "
         ": Inc. h) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
        {&kAdiciones, 20, "fraAdicion02",
         "Exceso de gastos de Representación (0.5  %  ingresos  brutos,  límite 40 UIT) .\nBase Legal : Inc. "
         "q) del Artículo 37 del TUO de la Ley del Impuesto a la Renta  e Inc. m)  del Artículo 21 del "
         "Reglamento"},
        {&kAdiciones, 25, "fraAdicion02",
         "Costos y/o Gastos pagados sin utilizar Medios de Pago. Base Legal: artículo 8° de la Ley 28194"},
        {&kAdiciones, 26, "fraAdicion02", "Otros"},
        {&kAdiciones, 27, "fraAdicion02",
         "Ajustes por aplicación de las normas de precios de transferencia\nBase legal: Artículo 32 A del "
         "TUO "
         "de la Ley del Impuesto a la Renta"},
        {&kDeducciones, 2, "fraDeduccion",
         "La amortización de llaves, marcas,patentes,procedimientos de fabricación,juanillos y otros activos "
         "intangibles similares.\nBase Legal :  Inc. g) del Artículo 44 del TUO de la Ley del Impuesto a la "
         "Renta  e Inc. a) del Artículo 25 del Reglamento"},
        {&kDeducciones, 4, "fraDeduccion",
         "Dividendos Percibidos.\nArtículo 24-B del TUO de la Ley del Impuesto a la Renta"},
        {&kDeducciones, 7, "fraDeduccion", "Otros"},
        {&kDeducciones, 8, "fraDeduccion",
         "Ajustes por aplicación de las normas de precios de transferencia\nBase legal: Artículo 32 A del "
         "TUO "
         "de la Ley del Impuesto a la Renta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.g->clave) + " " + std::to_string(c.caja));
        Abrir(*c.g, [&](AsistenteLote& f) {
            EXPECT_EQ(f.TxtMonto.Count(), c.g->lineas);
            EXPECT_EQ(f.lblLinea(c.caja).Caption.get(), c.caption);
            // The frame decides the page a line is seen on: box 12 is still in fraAdicion01, while
            // box 20 is in fraAdicion02.
            EXPECT_EQ(f.TxtMonto(c.caja).Container()->Name(), c.marco);
            // The background marks "Otros" as the box filled through the list; the other sampled
            // lines stay white.
            EXPECT_EQ(f.TxtMonto(c.caja).BackColor.get(), c.caja == c.g->otros ? 0xFFFF00 : vbWhite);
            f.cmdCancelar.UserClick();
        });
    }
    Abrir(kAdiciones, [&](AsistenteLote& f) {
        EXPECT_EQ(f.lblTipo.Caption.get(), "Tipo de Adición");
        EXPECT_EQ(f.lblTotal.Caption.get(), "Total Adiciones :");
        f.cmdCancelar.UserClick();
    });
    Abrir(kDeducciones, [&](AsistenteLote& f) {
        EXPECT_EQ(f.lblTipo.Caption.get(), "Tipo de Deducción");
        EXPECT_EQ(f.lblTotal.Caption.get(), "Total Deducciones :");
        // Nine lines fit on one page, so deductions have no scroll bar. That is why the tests that
        // run over both twins touch VScroll1 only when there are 28 lines.
        EXPECT_EQ(f.FindControl("VScroll1"), nullptr);
        f.cmdCancelar.UserClick();
    });
}

TEST_F(Lotes, TheTabOrderPutsOtrosAfterTheTransferPricingLine) {
    for (const Gemelo& g : kGemelos) {
        Abrir(g, [&](AsistenteLote& f) {
            std::vector<std::string> esperado;
            // Index order with "Otros" taken out and put back at the end: additions run 0 to 25,
            // 27, 26 and deductions 0 to 6, 8, 7, each followed by the two buttons.
            for (int i = 0; i < g.lineas; ++i)
                if (i != g.otros) esperado.push_back("TxtMonto(" + std::to_string(i) + ")");
            esperado.push_back("TxtMonto(" + std::to_string(g.otros) + ")");
            esperado.push_back("CmdGrabar");
            esperado.push_back("cmdCancelar");
            std::vector<std::string> orden;
            // Visibility is left out of the filter on purpose of the expected list: the lines of
            // page 2 are hidden when the form opens, yet they have their place in the order.
            for (Control* c : f.TabOrder())
                if (c->Enabled.get() && c->TabStop.get()) orden.push_back(c->FullName());
            EXPECT_EQ(orden, esperado) << g.clave;
            f.cmdCancelar.UserClick();
        });
    }
}

TEST_F(Lotes, EnterOnTheLastLineOfPageOneTurnsThePageAndTheScrollBarTurnsItBothWays) {
    Abrir(kAdiciones, [&](AsistenteLote& f) {
        EXPECT_TRUE(f.fraPagina1.Visible.get());
        EXPECT_FALSE(f.fraPagina2.Visible.get());
        // Starts one line before the end of the page, so a plain step from 11 to 12 is seen before
        // the step from 12 that turns the page.
        ASSERT_TRUE(f.TxtMonto(11).UserFocus());
        f.TxtMonto(11).UserKey(vbKeyReturn);
        EXPECT_EQ(test::Foco(f), "TxtMonto(12)");
        f.TxtMonto(12).UserKey(vbKeyReturn);
        // The scroll bar's value is the page number, and it follows a page turned from the
        // keyboard.
        EXPECT_EQ(f.VScroll1.Value.get(), 2);
        EXPECT_FALSE(f.fraPagina1.Visible.get());
        EXPECT_TRUE(f.fraPagina2.Visible.get());
        EXPECT_EQ(test::Foco(f), "TxtMonto(13)");
        // Scrolling puts the focus on the first line of the page reached, so going back lands on 0
        // and not on 12, where the user left page 1.
        EXPECT_TRUE(f.VScroll1.UserScroll(1));
        EXPECT_TRUE(f.fraPagina1.Visible.get());
        EXPECT_EQ(test::Foco(f), "TxtMonto(0)");
        EXPECT_TRUE(f.VScroll1.UserScroll(2));
        EXPECT_EQ(test::Foco(f), "TxtMonto(13)");
        f.cmdCancelar.UserClick();
    });
    Abrir(kDeducciones, [&](AsistenteLote& f) {
        // Enter follows the tab order rather than the index: from 6 it passes over "Otros" at 7
        // and goes to 8.
        ASSERT_TRUE(f.TxtMonto(6).UserFocus());
        f.TxtMonto(6).UserKey(vbKeyReturn);
        EXPECT_EQ(test::Foco(f), "TxtMonto(8)");
        f.cmdCancelar.UserClick();
    });
}

// Tab from the last line of page 1 turns the page to its first line, as Enter does; Shift+Tab comes
// back; the last line of page 2 ("Otros") goes on to Aceptar.
TEST_F(Lotes, TabAndShiftTabTurnThePageBetweenItsLastAndFirstLines) {
    Abrir(kAdiciones, [&](AsistenteLote& f) {
        ASSERT_TRUE(f.TxtMonto(12).UserFocus());
        EXPECT_TRUE(f.TxtMonto(12).UserPressKey(vbKeyTab));
        EXPECT_EQ(test::Foco(f), "TxtMonto(13)");
        EXPECT_EQ(f.VScroll1.Value.get(), 2);
        EXPECT_TRUE(f.fraPagina2.Visible.get());
        // Going back with Shift+Tab lands on the last line of page 1, unlike the scroll bar, which
        // goes to its first.
        EXPECT_TRUE(f.TxtMonto(13).UserPressKey(vbKeyTab, vbShiftMask));
        EXPECT_EQ(test::Foco(f), "TxtMonto(12)");
        EXPECT_EQ(f.VScroll1.Value.get(), 1);
        EXPECT_TRUE(f.fraPagina1.Visible.get());
        f.VScroll1.Value = 2;
        ASSERT_TRUE(f.TxtMonto(27).UserFocus());
        EXPECT_TRUE(f.TxtMonto(27).UserPressKey(vbKeyTab));
        EXPECT_EQ(test::Foco(f), "TxtMonto(26)");
        EXPECT_TRUE(f.TxtMonto(26).UserPressKey(vbKeyTab));
        EXPECT_EQ(test::Foco(f), "CmdGrabar");
        f.cmdCancelar.UserClick();
    });
}

// ---- load and store -----------------------------------------------------------------------------

TEST_F(Lotes, TypedAmountsAreSummedStoredAsPlainDigitsAndHandedBack) {
    for (const Gemelo& g : kGemelos) {
        SCOPED_TRACE(g.clave);
        const std::string total = Abrir(g, [&](AsistenteLote& f) {
            ASSERT_TRUE(f.TxtMonto(0).UserFocus());
            f.TxtMonto(0).UserType("1000");
            // The transfer pricing line of the additions is on page 2; that of the deductions
            // needs no turn.
            if (g.lineas == 28) f.VScroll1.Value = 2;
            ASSERT_TRUE(f.TxtMonto(g.ajuste).UserFocus());
            // Read only after the focus has gone to another box: the typed 1000 is then shown
            // grouped.
            EXPECT_EQ(f.TxtMonto(0).Text.get(), "1,000");
            // The letter is refused while the digits around it are kept, so "25a0" leaves 250.
            f.TxtMonto(g.ajuste).UserType("25a0");
            EXPECT_EQ(f.TxtMonto(g.ajuste).Text.get(), "250");
            EXPECT_EQ(f.TxtTotal.Text.get(), "1,250");
            f.CmdGrabar.UserClick();
            // The unloaded form can still be asked here, because its object lives on while the
            // script runs.
            EXPECT_FALSE(f.IsLoaded());
        });
        // The screen shows 1,250 but the text handed back carries no separators, in the same form
        // as the stored total.
        EXPECT_EQ(total, "1250");
        const auto filas = Filas(g);
        ASSERT_EQ(filas.size(), 1u);
        const test::FilaTexto& r = filas[0];
        // Aceptar writes every line, the empty ones as empty text. A Null would read "<Null>" here
        // and fail.
        for (int i = 0; i < g.lineas; ++i)
            EXPECT_EQ(r.at(Columna(g, i)), i == 0 ? "1000" : i == g.ajuste ? "250" : "") << i;
        EXPECT_EQ(r.at(g.columnaTotal), "1250");
        EXPECT_EQ(r.at("cnumero"), "000000");
        EXPECT_EQ(r.at("nro_anexo"), "1");
        EXPECT_EQ(r.at("num_conc_lote"), "LOTE-8");
        EXPECT_EQ(r.at("doc_id_d"), kRuc);
        Abrir(g, [&](AsistenteLote& f) {
            EXPECT_EQ(f.TxtMonto(g.ajuste).Text.get(), "250");
            EXPECT_EQ(f.TxtTotal.Text.get(), "1,250");
            f.cmdCancelar.UserClick();
        });
    }
}

TEST_F(Lotes, AStoredRowLoadsAsMagnitudesGroupedAndReopensAsSaved) {
    struct Caso {
        Value guardado;
        const char* mostrado;
    };
    // Null and the empty text both show an empty box, while a stored zero stays a visible 0. The
    // sign is dropped on loading, and the 15-digit amount is past the 32-bit range, so it shows
    // that no digits are lost.
    const Caso casos[] = {
        {Value::Null(), ""},
        {Value(""), ""},
        {Value("0"), "0"},
        {Value("-1500"), "1,500"},
        {Value("123456789012345"), "123,456,789,012,345"},
    };
    for (const Gemelo& g : kGemelos) {
        SCOPED_TRACE(g.clave);
        db().Execute("DELETE FROM " + std::string(g.tabla));
        std::map<std::string, Value> columnas;
        // Case i goes into box i + 1, so the five cases fill boxes 1 to 5 and box 0 has no stored
        // value.
        for (int i = 0; i < 5; ++i) columnas[Columna(g, i + 1)] = casos[i].guardado;
        // Deliberately not the sum of the lines: if the total were worked out again on loading,
        // the 99 expected below would not appear.
        columnas[g.columnaTotal] = Value("-99");
        Guardada(g, columnas, "LOTE-8", 4);  // an annex number apart from the caller's
        Abrir(g, [&](AsistenteLote& f) {
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(f.TxtMonto(i + 1).Text.get(), casos[i].mostrado) << i;
                // A box loaded with an amount gets a limit of 17, an empty one keeps 0, which
                // means no limit. The limit holds back typing, not text set by code: the longest
                // amount shows 19 characters, separators included.
                EXPECT_EQ(f.TxtMonto(i + 1).MaxLength.get(), casos[i].mostrado[0] ? 17 : 0) << i;
            }
            EXPECT_EQ(f.TxtTotal.Text.get(), "99");  // the stored total, as loaded
            EXPECT_TRUE(f.HayMonto());
            // Accepted with nothing changed, so what is stored next shows what a load followed by
            // a save does to each value.
            f.CmdGrabar.UserClick();
        });
        const auto filas = Filas(g);
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].at("nro_anexo"), "4");  // an edited row keeps its key
        // Box 1 was stored as Null and comes back as empty text, and box 4 loses its sign for
        // good: -1500 is saved as 1500.
        EXPECT_EQ(filas[0].at(Columna(g, 1)), "");
        EXPECT_EQ(filas[0].at(Columna(g, 2)), "");
        EXPECT_EQ(filas[0].at(Columna(g, 3)), "0");
        EXPECT_EQ(filas[0].at(Columna(g, 4)), "1500");
        EXPECT_EQ(filas[0].at(Columna(g, 5)), "123456789012345");
        EXPECT_EQ(filas[0].at(g.columnaTotal), "99");  // the total as loaded, nothing typed
    }
}

TEST_F(Lotes, EveryLineEmptiedDeletesTheRowAndHandsBackTheEmptyText) {
    for (const Gemelo& g : kGemelos) {
        SCOPED_TRACE(g.clave);
        Guardada(g, {{Columna(g, 1), Value("700")}, {g.columnaTotal, Value("700")}});
        // A row of another lot, which must outlive the deletion and so shows that the delete is
        // limited to the lot opened.
        Guardada(g, {{Columna(g, 1), Value("5")}}, "OTRO");
        const std::string total = Abrir(g, [&](AsistenteLote& f) {
            EXPECT_EQ(f.TxtTotal.Text.get(), "700");
            // Text set by code recalculates the form as typing does. With the last amount gone the
            // total turns empty, not "0", and HayMonto turns false, which makes Aceptar delete
            // instead of store.
            f.TxtMonto(1).Text = "";
            EXPECT_FALSE(f.HayMonto());
            EXPECT_EQ(f.TxtTotal.Text.get(), "");
            f.CmdGrabar.UserClick();
        });
        EXPECT_EQ(total, "");
        const auto filas = Filas(g);
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].at("num_conc_lote"), "OTRO");
        // Nothing typed on a lot without a row: nothing stored.
        EXPECT_EQ(Abrir(
                      g, [&](AsistenteLote& f) { f.CmdGrabar.UserClick(); }, false, "NUEVO"),
                  "");
        // Still only the row of "OTRO": accepting an empty lot neither added a row nor removed
        // one.
        EXPECT_EQ(Filas(g).size(), 1u);
    }
}

// ---- "Otros" -----------------------------------------------------------------------------------

TEST_F(Lotes, EveryWayIntoOtrosOpensTheListOfTheLotAndItsTotalLandsInTheLineAndTheSum) {
    enum class Via { Enter, Digito, Retroceso, DobleClic };
    for (const Gemelo& g : kGemelos) {
        for (Via via : {Via::Enter, Via::Digito, Via::Retroceso, Via::DobleClic}) {
            SCOPED_TRACE(std::string(g.clave) + " " + std::to_string(static_cast<int>(via)));
            // The lines would pile up from pass to pass otherwise, and the second way in would
            // bring 7,000 instead of 3,500.
            db().Execute("DELETE FROM TMPF943OTRAS");
            Otra(g.lista, "N-1", "3000");
            Otra(g.lista, "N-2", "500");
            // Either of these two rows would show in the sum, as 3,509 or 3,508, if the total
            // missed the kind or the lot. The comparison goes through std::string so that it
            // compares text and not pointers.
            Otra(g.lista == std::string("1") ? "2" : "1", "N-3", "9");  // the other kind
            Otra(g.lista, "N-4", "8", "OTRO");                          // another lot
            // Has to be set before the event that opens the list, and anew for each pass.
            ListaSale();
            Abrir(g, [&](AsistenteLote& f) {
                if (g.lineas == 28) f.VScroll1.Value = 2;
                // Box 0 is on the hidden page of the additions by now, yet its amount still counts
                // in the total.
                f.TxtMonto(0).Text = "100";
                TextBox& otros = f.TxtMonto(g.otros);
                ASSERT_TRUE(otros.UserFocus());
                switch (via) {
                    case Via::Enter:
                        otros.UserKey(vbKeyReturn);
                        break;
                    case Via::Digito:
                        otros.UserKey('7');
                        break;
                    case Via::Retroceso:
                        otros.UserKey(vbKeyBack);
                        break;
                    case Via::DobleClic:
                        otros.UserDblClick();
                        break;
                }
                EXPECT_TRUE(Lista().abierta);
                EXPECT_EQ(Lista().casilla, g.lista);
                EXPECT_EQ(Lista().anexo, "1");
                EXPECT_EQ(Lista().lote, "LOTE-8");
                EXPECT_EQ(Lista().tipo, "H");
                // Enter moves on; a key keeps the focus on "Otros" and is not typed.
                EXPECT_EQ(test::Foco(f), via == Via::Enter || via == Via::DobleClic
                                             ? "CmdGrabar"
                                             : "TxtMonto(" + std::to_string(g.otros) + ")");
                // 3000 and 500 from the list, with no trace of the digit 7 that opened it; the 100
                // in box 0 makes the total 3,600.
                EXPECT_EQ(otros.Text.get(), "3,500");
                EXPECT_EQ(f.TxtTotal.Text.get(), "3,600");
                f.CmdGrabar.UserClick();
            });
            EXPECT_EQ(Filas(g)[0].at(Columna(g, g.otros)), "3500");
            EXPECT_EQ(Filas(g)[0].at(g.columnaTotal), "3600");
            // The next pass must begin without a row. Otherwise it would load 100 and 3,500 and
            // could not show that the list brought them.
            db().Execute("DELETE FROM " + std::string(g.tabla));
        }
    }
}

TEST_F(Lotes, OnlyOtrosOpensTheList) {
    Abrir(kAdiciones, [&](AsistenteLote& f) {
        ASSERT_TRUE(f.TxtMonto(3).UserFocus());
        // No script for the list is set up here. An ordinary line takes the digit 4 as text, where
        // "Otros" would swallow it and open the list.
        f.TxtMonto(3).UserDblClick();
        f.TxtMonto(3).UserKey('4');
        EXPECT_EQ(f.TxtMonto(3).Text.get(), "4");
        f.cmdCancelar.UserClick();
    });
}

// ---- Cancelar ----------------------------------------------------------------------------------

TEST_F(Lotes, CancelarDropsTheOtherLinesAndBringsOtrosAndTheTotalUpToDate) {
    for (const Gemelo& g : kGemelos) {
        SCOPED_TRACE(g.clave);
        db().Execute("DELETE FROM TMPF943OTRAS");
        // The stored "Otros" of 1 is out of date against the 2000 in the list. Null and empty
        // lines stand side by side to show that both count as nothing in the sum.
        Guardada(g, {{Columna(g, 0), Value("400")},
                     {Columna(g, 1), Value::Null()},
                     {Columna(g, 2), Value("")},
                     {Columna(g, g.otros), Value("1")},
                     {g.columnaTotal, Value("401")}});
        Otra(g.lista, "N-1", "2000");
        ListaSale();
        const std::string total = Abrir(g, [&](AsistenteLote& f) {
            f.TxtMonto(0).Text = "999";  // dropped
            if (g.lineas == 28) f.VScroll1.Value = 2;
            ASSERT_TRUE(f.TxtMonto(g.otros).UserFocus());
            // Backspace opens the list, whose total replaces the old 1.
            f.TxtMonto(g.otros).UserKey(vbKeyBack);
            f.cmdCancelar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
            // 400 as stored plus 2000 from the list; the 999 typed into box 0 has no part in it.
            // The text is the plain one handed back, without a separator.
            EXPECT_EQ(f.TxtTotal.Text.get(), "2400");
        });
        EXPECT_EQ(total, "2400");
        const auto r = Filas(g).at(0);
        EXPECT_EQ(r.at(Columna(g, 0)), "400");
        // Cancelar writes only "Otros" and the total, so the Null is still there. Aceptar would
        // have turned it into empty text.
        EXPECT_EQ(r.at(Columna(g, 1)), "<Null>");
        EXPECT_EQ(r.at(Columna(g, g.otros)), "2000");
        EXPECT_EQ(r.at(g.columnaTotal), "2400");
        db().Execute("DELETE FROM " + std::string(g.tabla));
    }
}

TEST_F(Lotes, CancelarOnALotWithoutARowAddsOneAndHandsBackZero) {
    for (const Gemelo& g : kGemelos) {
        SCOPED_TRACE(g.clave);
        const std::string total = Abrir(g, [&](AsistenteLote& f) {
            f.TxtMonto(0).Text = "5";
            f.cmdCancelar.UserClick();
        });
        // Cancelar hands back "0" for a lot with no amounts, where Aceptar hands back the empty
        // text.
        EXPECT_EQ(total, "0");
        const auto filas = Filas(g);
        ASSERT_EQ(filas.size(), 1u);
        // The added row leaves its lines Null except "Otros", which gets empty text. That sets it
        // apart from a row stored by Aceptar.
        for (int i = 0; i < g.lineas; ++i)
            EXPECT_EQ(filas[0].at(Columna(g, i)), i == g.otros ? "" : "<Null>") << i;
        EXPECT_EQ(filas[0].at(g.columnaTotal), "0");
        EXPECT_EQ(filas[0].at("cnumero"), "000000");
        EXPECT_EQ(filas[0].at("nro_anexo"), "1");
    }
}

// ---- a sent return, a refused write -------------------------------------------------------------

TEST_F(Lotes, OnASentReturnTheBoxesAreLockedAcceptHiddenAndOtrosStillOpensTheList) {
    for (const Gemelo& g : kGemelos) {
        SCOPED_TRACE(g.clave);
        Guardada(g, {{Columna(g, 0), Value("10")}, {g.columnaTotal, Value("10")}});
        ListaSale();
        const std::string total = Abrir(
            g,
            [&](AsistenteLote& f) {
                for (TextBox* caja : f.TxtMonto.Elements()) {
                    EXPECT_TRUE(caja->Locked.get()) << caja->FullName();
                    EXPECT_EQ(caja->BackColor.get(), vbButtonFace);
                }
                EXPECT_FALSE(f.CmdGrabar.Visible.get());
                f.TxtMonto(0).UserType("7");
                EXPECT_EQ(f.TxtMonto(0).Text.get(), "10");
                if (g.lineas == 28) f.VScroll1.Value = 2;
                ASSERT_TRUE(f.TxtMonto(g.otros).UserFocus());
                // Locking stops the typing but not the key handler, so a digit still opens the
                // list for viewing.
                f.TxtMonto(g.otros).UserKey('1');
                EXPECT_TRUE(Lista().abierta);
                // The list is told that the return is sent, as the assistant was.
                EXPECT_TRUE(Lista().historico);
                f.cmdCancelar.UserClick();
            },
            true);
        EXPECT_EQ(total, "10");
        // The list holds no lines for this lot, so "Otros" ends as empty text and the total stays
        // at 10.
        EXPECT_EQ(Filas(g).at(0).at(Columna(g, g.otros)), "");
        db().Execute("DELETE FROM " + std::string(g.tabla));
    }
}

TEST_F(Lotes, ARefusedWriteLeavesTheRowAndKeepsTheFormOpen) {
    for (const Gemelo& g : kGemelos) {
        SCOPED_TRACE(g.clave);
        Guardada(g, {{Columna(g, 0), Value("10")}, {g.columnaTotal, Value("10")}});
        SinEscritura(g.tabla);
        // Aceptar deletes when every line is empty, so the delete needs a trigger of its own
        // beside the writes already blocked. RAISE(ABORT) makes SQLite fail the statement and undo
        // what it had changed.
        db().Execute(std::string("CREATE TRIGGER sin_DELETE BEFORE DELETE ON ") + g.tabla +
                     " BEGIN SELECT RAISE(ABORT, 'sin escritura'); END");
        const std::string total = Abrir(g, [&](AsistenteLote& f) {
            f.TxtMonto(0).Text = "20";
            ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
            // Emptying the only amount sends Aceptar down the path that deletes, after the 20
            // above has tried the one that stores.
            f.TxtMonto(0).Text = "";
            ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });  // the delete refused
            // Cancelar reports its refused write and closes all the same.
            inst.desk.ExpectMsgBox("Error Número : ", vbOK);
            f.cmdCancelar.UserClick();
            // Fails if the message expected above never appeared, so a refused write that went
            // unreported would be noticed.
            inst.desk.VerifyAllUsed();
            EXPECT_FALSE(f.IsLoaded());
        });
        // The stored total, not the 20 typed nor the empty text left in the box.
        EXPECT_EQ(total, "10");
        const auto filas = Filas(g);
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].at(Columna(g, 0)), "10");
        EXPECT_EQ(filas[0].at(g.columnaTotal), "10");
        // The triggers go first: sin_DELETE would abort the clean-up that follows, and the next
        // twin creates triggers of the same names.
        for (const char* t : {"sin_INSERT", "sin_UPDATE", "sin_DELETE"})
            db().Execute(std::string("DROP TRIGGER ") + t);
        db().Execute("DELETE FROM " + std::string(g.tabla));
    }
}

TEST_F(Lotes, PasteGesturesEmptyTheClipboard) {
    Abrir(kDeducciones, [&](AsistenteLote& f) {
        // Both boxes are on the single page of the deductions, so they can be reached without
        // turning a page.
        ComprobarSinPegar({&f.TxtMonto(0), &f.TxtMonto(8)});
        f.cmdCancelar.UserClick();
    });
}

// Whether any amount is typed, which Aceptar reads, goes back with the amounts when a screen
// reader's write into one of them is put back (a snapshot of the form restored).
TEST_F(Lotes, WhetherAnAmountIsTypedGoesBackWithTheAmounts) {
    Abrir(kAdiciones, [&](AsistenteLote& f) {
        ASSERT_FALSE(f.HayMonto());
        const FormSnapshot antes(f);
        f.TxtMonto(0).Text = "500";
        EXPECT_TRUE(f.HayMonto());
        // The snapshot has to carry the flag as well as the texts. A flag left true over empty
        // boxes would make Aceptar store an empty row instead of deleting it.
        antes.Restore();
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "");
        EXPECT_FALSE(f.HayMonto());
        f.cmdCancelar.UserClick();
    });
}

}  // namespace
}  // namespace qz
