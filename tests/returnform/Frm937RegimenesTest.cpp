// The regime questions of the identification tab: what each answer opens, closes and answers,
// the tabs it shows and hides, the tax it blanks, and the rows a "No" deletes; the same answers
// replayed by the load of a saved or sent return.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;
using test::Rectificar;

bool Abierta(Frm937& f, int c) {
    return f.txtValor(c).Enabled.get() && f.txtValor(c).BackColor.get() == vbWhite;
}
bool Asistente(Frm937& f, int c) {
    return f.txtValor(c).Enabled.get() && f.txtValor(c).BackColor.get() == kColorCian;
}
bool Cerrada(Frm937& f, int c) {
    return !f.txtValor(c).Enabled.get() && f.txtValor(c).BackColor.get() == vbButtonFace;
}
bool SinRespuesta(const ControlArray<OptionButton>& o) {
    return !o(0).Value.get() && !o(1).Value.get();
}
bool Bloqueada(const ControlArray<OptionButton>& o) {
    return !o(0).Enabled.get() && !o(1).Enabled.get();
}

class Regimenes : public test::DeclaracionPrueba {
  protected:
    // A new return of kRuc with every regime question answered "No".
    std::unique_ptr<Frm937> Respondida() {
        auto f = Nueva();
        SinPestanas(*f);
        f->CmbRuc.ListIndex = 0;
        for (auto* o : {&f->OptRectifica, &f->OptITF, &f->OptTipoCont, &f->OptInafectacion, &f->OptDonaciones,
                        &f->OptConvEstab, &f->OptBeneficiosTrib, &f->OptReorganizacion, &f->OptItan})
            (*o)(0).Value = true;
        return f;
    }
};

TEST_F(Regimenes, InafectacionSiCierraLaRentaYNoLaReabre) {
    auto f = Respondida();
    f->OptITF(1).Value = true, f->OptITF_Click(1);
    for (int c : {137, 138, 139, 505, 146, 180, 144}) test::Poner(*f, c, "500");
    f->AlgunCambio = false;

    f->OptInafectacion(1).Value = true, f->OptInafectacion_Click(1);

    EXPECT_EQ(f->sGrab217, "1");
    EXPECT_TRUE(f->AlgunCambio);
    EXPECT_TRUE(f->cboBaseLegalInafecta.Enabled.get());
    EXPECT_TRUE(f->OptITF(0).Value.get());
    EXPECT_TRUE(Bloqueada(f->OptITF));
    EXPECT_TRUE(f->OptReorganizacion(0).Value.get());
    for (auto* o : {&f->OptTipoCont, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib}) {
        EXPECT_TRUE(SinRespuesta(*o));
        EXPECT_TRUE(Bloqueada(*o));
    }
    for (int c : {137, 138, 139, 505, 146, 180, 144}) EXPECT_EQ(f->txtValor(c).Text.get(), "") << c;
    EXPECT_TRUE(Cerrada(*f, 144));
    for (int t : {2, 3, 4, 6}) EXPECT_FALSE(f->SSTab1.TabEnabled(t)) << t;
    for (int t : {1, 2, 3, 4, 7, 8, 9}) EXPECT_FALSE(f->SSTab4.TabEnabled(t)) << t;
    EXPECT_FALSE(f->SSTab2.TabVisible(3));
    EXPECT_FALSE(f->SSTab2.TabEnabled(4));
    EXPECT_FALSE(f->Frame5.Enabled.get());

    f->OptInafectacion(0).Value = true, f->OptInafectacion_Click(0);

    EXPECT_EQ(f->sGrab217, "0");
    EXPECT_FALSE(f->cboBaseLegalInafecta.Enabled.get());
    EXPECT_EQ(f->cboBaseLegalInafecta.ListIndex.get(), -1);
    EXPECT_TRUE(Cerrada(*f, 222));
    EXPECT_TRUE(Abierta(*f, 144));
    for (int t : {2, 3, 4}) EXPECT_TRUE(f->SSTab1.TabEnabled(t)) << t;
    for (int t : {1, 2, 3, 4, 7, 8, 9}) EXPECT_TRUE(f->SSTab4.TabEnabled(t)) << t;
    EXPECT_TRUE(f->SSTab2.TabEnabled(4));
    for (auto* o : {&f->OptTipoCont, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib, &f->OptITF})
        EXPECT_FALSE(Bloqueada(*o));
    EXPECT_TRUE(SinRespuesta(f->OptConvEstab));  // to be answered again
}

// "No" blanks the tax typed under a stability agreement, except while the form loads.
TEST_F(Regimenes, InafectacionNoConConvenioVaciaElImpuesto) {
    for (bool carga : {false, true}) {
        auto f = Respondida();
        f->OptInafectacion(1).Value = true, f->OptInafectacion_Click(1);
        f->sGrab804 = "1";
        test::Poner(*f, 113, "9,000");
        f->bEnCarga = carga;
        f->OptInafectacion(0).Value = true, f->OptInafectacion_Click(0);
        EXPECT_EQ(f->txtValor(113).Text.get().empty(), !carga) << carga;
    }
}

TEST_F(Regimenes, NoDomiciliadoDejaLasPreguntasSinResponderYCerradas) {
    for (bool carga : {false, true}) {
        auto f = Respondida();
        f->OptContMonExt(1).Value = true;
        test::Poner(*f, 113, "4,000");
        f->bEnCarga = carga;
        f->OptDomiciliado(0).Value = true, f->OptDomiciliado_Click(0);

        EXPECT_EQ(f->sGrab807, "0");
        for (auto* o : {&f->OptTipoCont, &f->OptConvEstab, &f->OptBeneficiosTrib, &f->OptReorganizacion}) {
            EXPECT_TRUE(SinRespuesta(*o));
            EXPECT_TRUE(Bloqueada(*o));
        }
        EXPECT_TRUE(f->OptInafectacion(0).Value.get());
        EXPECT_TRUE(Bloqueada(f->OptInafectacion));
        EXPECT_TRUE(SinRespuesta(f->OptContMonExt));
        EXPECT_FALSE(f->SSTab2.TabVisible(3));
        EXPECT_FALSE(f->Frame40.Enabled.get());
        if (carga) EXPECT_EQ(f->txtValor(113).Text.get(), "4,000");
    }
}

TEST_F(Regimenes, DomicilioFiscalAmazonico) {
    auto f = Respondida();
    f->OptDomFiscal(1).Value = true, f->OptDomFiscal_Click(1);
    EXPECT_EQ(f->sGrab860, "1");
    EXPECT_TRUE(f->Frame22.Enabled.get());
    EXPECT_TRUE(f->OptZona(0).Enabled.get() && f->OptZona(1).Enabled.get());
    EXPECT_TRUE(SinRespuesta(f->OptZona));
    EXPECT_FALSE(f->CmdZona1.Enabled.get());
    for (TextBox* t : {&f->TxtOfReg, &f->TxtFicha, &f->TxtFolio, &f->TxtAsiento, &f->TxtActFijAmazonia})
        EXPECT_TRUE(t->Enabled.get() && t->BackColor.get() == vbWhite);
    f->OptZona(0).Value = true, f->OptZona_Click(0);
    f->TxtOfReg.Text = "LIMA";
    f->TxtActFijAmazonia.Text = "1000";
    run.gsUbigeo = "150101";
    f->TxtUbigeo.Text = "150101";

    f->OptDomFiscal(0).Value = true, f->OptDomFiscal_Click(0);
    EXPECT_EQ(f->sGrab860, "0");
    EXPECT_EQ(run.gsUbigeo, "");
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "");
    EXPECT_EQ(f->TxtOfReg.Text.get(), "");
    EXPECT_EQ(f->TxtActFijAmazonia.Text.get(), "");
    EXPECT_FALSE(f->TxtOfReg.Enabled.get());
    EXPECT_TRUE(SinRespuesta(f->OptZona));
    EXPECT_TRUE(Bloqueada(f->OptZona));
}

TEST_F(Regimenes, MonedaExtranjeraEInstrumentosDerivados) {
    auto f = Respondida();
    f->OptContMonExt(1).Value = true;
    EXPECT_TRUE(f->OptDecPagMonExt(1).Enabled.get() && f->OptDecPagMonExt(2).Enabled.get());
    f->OptDecPagMonExt(2).Value = true;
    f->OptContMonExt(0).Value = true;
    EXPECT_FALSE(f->OptDecPagMonExt(1).Enabled.get() || f->OptDecPagMonExt(2).Enabled.get());
    EXPECT_FALSE(f->OptDecPagMonExt(2).Value.get());

    f->optIns(1).Value = true;
    EXPECT_TRUE(f->fraArrPer.Enabled.get());
    f->optSistema(1).Value = true;
    f->optIns(0).Value = true;
    EXPECT_FALSE(f->fraArrPer.Enabled.get());
    EXPECT_TRUE(SinRespuesta(f->optSistema));
}

// The saved donation boxes of this return, and only those, go with a user's "No"; never while
// the form loads or on a sent return.
TEST_F(Regimenes, DonacionesNoBorraSusCasillasGuardadas) {
    struct Caso {
        bool carga, enviada;
        long quedan;
    };
    for (const Caso& c : std::vector<Caso>{{false, false, 3}, {true, false, 7}, {false, true, 7}}) {
        auto f = Respondida();
        f->sRuc = kRuc;
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM TMPF951DONAC");
        for (const char* casilla : {"250", "264", "510", "519", "249", "520", "227"})
            Casilla(kRuc, casilla, "10");
        Casilla(kOtroRuc, "250", "10");
        db().Execute("UPDATE DET SET PERIODO = '2009' WHERE DOC_ID_D = ?", {std::string(kOtroRuc)});
        Casilla(kOtroRuc, "255", "10");
        Fila("TMPF951DONAC", kRuc, {{"tip_donacion", 1}, {"num_documento", "111"}, {"mto_donacion", "300"}});
        f->OptDonaciones(1).Value = true, f->OptDonaciones_Click(1);
        EXPECT_TRUE(Asistente(*f, 227));
        f->bEnCarga = c.carga;
        f->bHistorico = c.enviada;
        test::Poner(*f, 227, "300");

        f->OptDonaciones(0).Value = true, f->OptDonaciones_Click(0);

        EXPECT_TRUE(Cerrada(*f, 227));
        EXPECT_EQ(f->txtValor(227).Text.get(), "");
        EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ?", {std::string(kRuc)}), c.quedan);
        EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ?", {std::string(kOtroRuc)}), 2);
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF951DONAC"), 0);
        if (c.quedan == 3)
            EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE CASILLA IN ('249', '520', '227')"), 3);
    }
}

TEST_F(Regimenes, HidrocarburosContraMineria) {
    auto f = Respondida();
    f->OptConvEstab(1).Value = true, f->OptConvEstab_Click(1);  // opens the hydrocarbons question
    test::Poner(*f, 142, "70");
    f->OptHidrocarburos(1).Value = true, f->OptHidrocarburos_Click(1);
    for (int c : {275, 276, 277}) EXPECT_TRUE(Abierta(*f, c)) << c;
    EXPECT_TRUE(SinRespuesta(f->OptMineria));
    EXPECT_TRUE(Bloqueada(f->OptMineria));
    EXPECT_TRUE(f->SSTab3.TabVisible(5));
    EXPECT_FALSE(f->SSTab3.TabVisible(4));
    EXPECT_FALSE(f->SSTab1.TabEnabled(2));
    EXPECT_EQ(f->txtValor(142).Text.get(), "");
    EXPECT_TRUE(Bloqueada(f->OptBeneficiosTrib));

    f->OptHidrocarburos(0).Value = true, f->OptHidrocarburos_Click(0);
    for (int c : {275, 276, 277}) EXPECT_TRUE(Cerrada(*f, c)) << c;
    EXPECT_FALSE(Bloqueada(f->OptMineria));
    EXPECT_TRUE(SinRespuesta(f->OptMineria));
    EXPECT_TRUE(Bloqueada(f->OptBeneficiosTrib));
    EXPECT_TRUE(f->SSTab1.TabEnabled(2));

    run.gbCargando = true;  // an annex carries an adjustment: box 142 stays
    test::Poner(*f, 142, "70");
    f->OptMineria(1).Value = true, f->OptMineria_Click(1);
    EXPECT_EQ(f->txtValor(142).Text.get(), "70");
    EXPECT_TRUE(Abierta(*f, 228) && Abierta(*f, 238));
    EXPECT_TRUE(SinRespuesta(f->OptHidrocarburos));
    EXPECT_TRUE(Bloqueada(f->OptHidrocarburos));
    EXPECT_TRUE(f->SSTab3.TabVisible(4));
    EXPECT_FALSE(f->SSTab3.TabVisible(5));
    EXPECT_FALSE(f->SSTab1.TabEnabled(2) || f->SSTab1.TabEnabled(3));
}

TEST_F(Regimenes, ItanBorraSusFilasDeAsistente) {
    auto filas = [&] {
        db().Execute("DELETE FROM TMPACTA");
        for (const char* tipo : {"7", "9", "4"})
            db().Execute("INSERT INTO TMPACTA (per_pag, tipo_asist, saluti) VALUES ('201001', ?, '10')",
                         {std::string(tipo)});
    };
    auto tipos = [&] {
        std::string s;
        for (const char* t : {"4", "7", "9"})
            if (Filas("SELECT count(*) FROM TMPACTA WHERE tipo_asist = ?", {std::string(t)}) > 0) s += t;
        return s;
    };
    auto f = Respondida();
    f->OptItan(1).Value = true;
    EXPECT_TRUE(Asistente(*f, 126) && Asistente(*f, 131));
    EXPECT_FALSE(Bloqueada(f->OptItanAnexo));

    filas();
    f->OptItanAnexo(1).Value = true;
    EXPECT_EQ(tipos(), "47");
    EXPECT_TRUE(Cerrada(*f, 279) && Cerrada(*f, 131));
    EXPECT_TRUE(f->chkItanPagos(0).Enabled.get());

    filas();
    f->chkItanPagos(1).Value = vbChecked;
    f->OptItanAnexo(0).Value = true;
    EXPECT_EQ(tipos(), "49");
    EXPECT_TRUE(Abierta(*f, 279) && Cerrada(*f, 126) && Asistente(*f, 131));
    EXPECT_EQ(f->chkItanPagos(1).Value.get(), vbUnchecked);

    filas();
    f->OptItan(0).Value = true;
    EXPECT_EQ(tipos(), "4");
    for (int c : {126, 131, 279}) EXPECT_TRUE(Cerrada(*f, c)) << c;
    EXPECT_TRUE(SinRespuesta(f->OptItanAnexo));
}

TEST_F(Regimenes, ItfAbreSuPestanaSalvoEnRectificacionSinItf) {
    struct Caso {
        bool rectifica, chkItf, abre;
    };
    for (const Caso& c : std::vector<Caso>{{false, false, true}, {true, true, true}, {true, false, false}}) {
        auto f = Respondida();
        if (c.rectifica) {
            Rectificar(*f);
            f->ChkITF.Value = c.chkItf ? vbChecked : vbUnchecked;
        }
        const bool antes = f->SSTab1.TabEnabled(6);
        f->OptITF(1).Value = true, f->OptITF_Click(1);
        EXPECT_EQ(f->SSTab1.TabEnabled(6), c.abre || antes);
        EXPECT_EQ(Abierta(*f, 155), c.abre);
        test::Poner(*f, 155, "100");
        f->OptITF(0).Value = true, f->OptITF_Click(0);
        EXPECT_FALSE(f->SSTab1.TabEnabled(6));
        EXPECT_TRUE(Cerrada(*f, 155));
        EXPECT_EQ(f->txtValor(155).Text.get(), "");
    }
}

TEST_F(Regimenes, ExoneracionSiYNo) {
    auto f = Respondida();
    f->OptConvEstab(1).Value = true, f->OptConvEstab_Click(1);
    f->OptTipoCont(1).Value = true, f->OptTipoCont_Click(1);
    EXPECT_EQ(f->sGrab803, "1");
    EXPECT_EQ(f->txtValor(610).Text.get(), "0");
    for (auto* o : {&f->OptInafectacion, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib}) {
        EXPECT_TRUE(SinRespuesta(*o));
        EXPECT_TRUE(Bloqueada(*o));
    }
    EXPECT_FALSE(f->SSTab2.TabVisible(3) || f->SSTab2.TabEnabled(3));
    EXPECT_FALSE(f->FrameArrastre2005.Visible.get());

    f->OptTipoCont(0).Value = true, f->OptTipoCont_Click(0);
    EXPECT_EQ(f->sGrab803, "0");
    EXPECT_EQ(f->sGrab804, "0");  // the stability answer ran its "No" under the exoneration
    for (auto* o : {&f->OptInafectacion, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib}) {
        EXPECT_TRUE(SinRespuesta(*o));
        EXPECT_FALSE(Bloqueada(*o));
    }
}

TEST_F(Regimenes, ConvenioSiYNo) {
    auto f = Respondida();
    test::Poner(*f, 113, "7,000");
    f->OptConvEstab(1).Value = true, f->OptConvEstab_Click(1);
    EXPECT_EQ(f->sGrab804, "1");
    EXPECT_TRUE(Abierta(*f, 224));
    EXPECT_FALSE(Bloqueada(f->OptContMonExt));
    EXPECT_FALSE(Bloqueada(f->OptHidrocarburos));
    EXPECT_TRUE(Bloqueada(f->OptMineria));
    EXPECT_TRUE(f->SSTab2.TabVisible(2));
    EXPECT_FALSE(f->SSTab2.TabVisible(3));
    EXPECT_TRUE(Bloqueada(f->OptBeneficiosTrib));
    EXPECT_EQ(f->txtValor(610).Text.get(), "0");

    f->OptContMonExt(1).Value = true;
    f->OptConvEstab(0).Value = true, f->OptConvEstab_Click(0);
    EXPECT_EQ(f->sGrab804, "0");
    EXPECT_TRUE(Cerrada(*f, 224));
    EXPECT_TRUE(SinRespuesta(f->OptContMonExt));
    EXPECT_TRUE(Bloqueada(f->OptContMonExt));
    // The mining "No" run last opens the hydrocarbons question again, unanswered.
    EXPECT_TRUE(SinRespuesta(f->OptHidrocarburos) && SinRespuesta(f->OptMineria));
    EXPECT_TRUE(Bloqueada(f->OptMineria));
    EXPECT_FALSE(f->SSTab3.TabVisible(4) || f->SSTab3.TabVisible(5));
    EXPECT_FALSE(f->SSTab2.TabVisible(2));
    EXPECT_TRUE(f->SSTab2.TabVisible(3) && f->SSTab2.TabEnabled(3));
    EXPECT_FALSE(Bloqueada(f->OptBeneficiosTrib));
    EXPECT_TRUE(SinRespuesta(f->OptBeneficiosTrib));
    EXPECT_TRUE(Abierta(*f, 201));
}

TEST_F(Regimenes, ReorganizacionNoVaciaSuLista) {
    auto f = Respondida();
    f->OptReorganizacion(1).Value = true;
    EXPECT_TRUE(Asistente(*f, 278));
    EXPECT_TRUE(f->mkeFechaReorganiza.Enabled.get() && f->cboTipoReorganizacion.Enabled.get());
    Fila("TMPF943REOEMP", kRuc, {{"casilla", "278"}, {"nro_ruc", "20100000001"}});
    test::Poner(*f, 278, "1");
    f->mkeFechaReorganiza.Text = "15/03/2010";
    f->cboTipoReorganizacion.ListIndex = f->cboTipoReorganizacion.ListCount() > 1 ? 1 : -1;

    f->OptReorganizacion(0).Value = true;
    EXPECT_TRUE(Cerrada(*f, 278));
    EXPECT_EQ(f->txtValor(278).Text.get(), "");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF943REOEMP"), 0);
    EXPECT_EQ(f->mkeFechaReorganiza.Text.get(), "__/__/____");
    EXPECT_EQ(f->cboTipoReorganizacion.ListIndex.get(), -1);
    EXPECT_FALSE(f->cboTipoReorganizacion.Enabled.get());
}

// A saved return with a stability agreement and non-liability "No": every stored answer is
// selected, no warning, the stored tax survives and box 610 is left alone.
TEST_F(Regimenes, LaCargaRepiteLasRespuestasSinTocarElImpuesto) {
    Cabecera(kRuc);
    for (auto [c, v] : std::vector<std::pair<const char*, const char*>>{{"804", "1"},
                                                                        {"217", "0"},
                                                                        {"803", "0"},
                                                                        {"802", "0"},
                                                                        {"807", "1"},
                                                                        {"819", "0"},
                                                                        {"820", "1"},
                                                                        {"805", "0"},
                                                                        {"113", "8000"},
                                                                        {"610", "3"}})
        Casilla(kRuc, c, v);
    const long antes = Filas("SELECT count(*) FROM DET");
    const std::size_t mensajes = inst.desk.Messages().size();
    auto f = Forma();
    f->Load();
    EXPECT_TRUE(f->OptConvEstab(1).Value.get());
    EXPECT_TRUE(f->OptInafectacion(0).Value.get());
    EXPECT_TRUE(f->OptTipoCont(0).Value.get());
    EXPECT_TRUE(f->OptDonaciones(0).Value.get());
    EXPECT_TRUE(f->OptHidrocarburos(1).Value.get());
    EXPECT_EQ(f->txtValor(113).Text.get(), "8,000");
    EXPECT_EQ(f->txtValor(610).Text.get(), "3");
    EXPECT_EQ(Filas("SELECT count(*) FROM DET"), antes);
    for (std::size_t i = mensajes; i < inst.desk.Messages().size(); ++i)
        ADD_FAILURE() << inst.desk.Messages()[i].text;
}

}  // namespace
}  // namespace qz
