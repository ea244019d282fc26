// Test fixture of the hydrocarbon lot annex: the register installation, the annex opened through
// the dispatcher with the keys the return form's list passes, stand-ins for the assistants the
// annex opens (they record the members they were given and hand back a total of the test's),
// a valid lot typed in, and the stored lots read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "details/annexes/frmDetalleHidrocarburos.h"
#include "shell/Despachador.h"
#include "shell/FormaPublica.h"
#include "tests/details/RegistroPrueba.h"

namespace qz::test {

inline constexpr const char* kTituloHidro = "Hidrocarburos - Anexo";
inline constexpr const char* kTablaHidro = "TMPF941HIDROCAR";

// The additions, deductions and legal-distribution forms as the annex sees them.
class LoteSustituto : public FormaPublica {
  public:
    LoteSustituto(std::string clase, bool distribucion) : FormaPublica(std::move(clase)) {
        Publicar("sRuc", sRuc);
        Publicar("bHistorico", bHistorico);
        Publicar("sCorrel", sCorrel);
        Publicar("sNumAnexo", sNumAnexo);
        Publicar("sNumLote_Con", sNumLote_Con);
        Publicar("sTipo", sTipo);
        Publicar("sTotal", sTotal);
        if (!distribucion) return;
        Publicar("iAccion", iAccion);
        Publicar("nCas", nCas);
        Publicar("TotIni", TotIni);
    }
    std::string sRuc, sCorrel, sNumAnexo, sNumLote_Con, sTipo, sTotal, TotIni;
    bool bHistorico = false;
    std::int16_t iAccion = 0, nCas = -1;
};

// What a stand-in was given, in one line: "form anexo lote tipo [TotIni nCas iAccion]".
struct Apertura {
    std::string forma, anexo, lote, tipo, totIni;
    int nCas = -1, iAccion = -1;
    friend bool operator==(const Apertura&, const Apertura&) = default;
};
inline std::ostream& operator<<(std::ostream& o, const Apertura& a) {
    return o << a.forma << " " << a.anexo << " " << a.lote << " " << a.tipo << " [" << a.totIni << " "
             << a.nCas << " " << a.iAccion << "]";
}

class HidrocarburosPrueba : public RegistroPrueba {
  protected:
    using Guion = std::function<void(frmDetalleHidrocarburos&)>;

    void SetUp() override {
        RegistroPrueba::SetUp();
        for (const char* clase : {"DetAdicionesMH", "DetDeduccionesMH", "frmPerGan"}) {
            const bool distribucion = std::string(clase) == "frmPerGan";
            RegistrarForma(run, clase, [clase, distribucion](RunState&) -> std::unique_ptr<Form> {
                return std::make_unique<LoteSustituto>(clase, distribucion);
            });
            inst.desk.OnEveryModal(clase, [this, clase](Form& f) {
                auto& s = static_cast<LoteSustituto&>(f);
                aperturas.push_back({clase, s.sNumAnexo, s.sNumLote_Con, s.sTipo, s.TotIni, s.nCas,
                                     std::string(clase) == "frmPerGan" ? s.iAccion : -1});
                s.sTotal = totales[clase];
                s.Unload();
            });
        }
    }

    // Opened as the list opens it: Nuevo with the highest annex in use, Modificar on a lot.
    void Nuevo(const Guion& script, const std::string& anexo = "0", const std::string& rei = "1",
               const std::string& otros = "1") {
        Abrir<frmDetalleHidrocarburos>("frmDetalleHidrocarburos", 1, {anexo, "", rei, otros},
                                       [&](frmDetalleHidrocarburos& f) {
                                           script(f);
                                           Cerrar(f);
                                       });
    }
    void Modificar(const std::string& lote, const Guion& script, const std::string& anexo = "1",
                   const std::string& rei = "1", const std::string& otros = "1") {
        Abrir<frmDetalleHidrocarburos>("frmDetalleHidrocarburos", 2, {anexo, lote, rei, otros},
                                       [&](frmDetalleHidrocarburos& f) {
                                           script(f);
                                           Cerrar(f);
                                       });
    }
    // Leaves a dialog still open, answering No when it asks.
    void Cerrar(frmDetalleHidrocarburos& f) {
        if (!f.IsLoaded()) return;
        if (f.HayCambios()) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        f.CmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    }

    // Keys typed into a box, then Tab out of it: the box ends in its display form.
    static void Teclear(frmDetalleHidrocarburos& f, int casilla, const std::string& teclas) {
        ASSERT_TRUE(f.txtvalor(casilla).UserType(teclas)) << casilla;
        f.txtvalor(casilla).UserPressKey(vbKeyTab);
    }

    // A lot that passes every rule: lot `lote`, a recent agreement, balance 1,000 = 400 + 600,
    // net sales 100,000 at 30 % (tax 30,000).
    static void LoteValido(frmDetalleHidrocarburos& f, const std::string& lote = "L88") {
        f.txtvalor(0).Text = lote;
        f.txtvalor(1).Text = "LOTE DEL NORTE";
        f.mkeFecFirma.Text = "15/03/2005";
        f.mkeFecVigencia.Text = "15/06/2005";
        f.txtvalor(4).Text = "10";
        f.txtvalor(5).Text = "1,000";
        f.txtvalor(6).Text = "400";
        f.txtvalor(7).Text = "600";
        f.txtvalor(8).Text = "100,000";
        f.txtvalor(25).Text = "30.00";
    }

    // A stored lot of kRuc under `anexo`, with the given columns.
    void LoteGuardado(const std::string& lote, int anexo, std::map<std::string, Value> columnas = {}) {
        columnas["nro_lote"] = lote;
        columnas["nro_anexo"] = anexo;
        if (!columnas.contains("des_activ_rel")) columnas["des_activ_rel"] = "LOTE " + lote;
        columnas["cnumero"] = "000000";
        Fila(kTablaHidro, kRuc, columnas);
    }

    std::vector<FilaTexto> Lotes() { return Filas_(kTablaHidro, "nro_anexo, nro_lote"); }
    long CuantosLotes() { return Filas(std::string("SELECT count(*) FROM ") + kTablaHidro); }

    // The box texts from 0 to 27 (2 and 3 are the dates) as a map, for comparing a whole form.
    static std::map<int, std::string> Textos(const frmDetalleHidrocarburos& f) {
        std::map<int, std::string> r;
        for (int i : f.txtvalor.Indexes()) r[i] = f.txtvalor(i).Text;
        return r;
    }

    std::map<std::string, std::string> totales;  // by form: what the stand-in hands back
    std::vector<Apertura> aperturas;
};

}  // namespace qz::test
