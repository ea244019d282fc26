// Test fixture of the mining concession annex: the annex opened through the dispatcher with the
// keys the return form's list passes, the assistants' stand-ins of the lot annex's fixture, a
// valid concession typed in, and the stored concessions read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/annexes/frmDetalleMineras.h"
#include "tests/details/HidrocarburosPrueba.h"

namespace qz::test {

inline constexpr const char* kTituloMineras = "Mineras - Anexo";
inline constexpr const char* kTablaMineras = "TMPF941MINERIA";

class MinerasPrueba : public HidrocarburosPrueba {
  protected:
    using GuionMinas = std::function<void(frmDetalleMineras&)>;

    // Opened as the list opens it: Nuevo with the highest annex in use (or the annex without
    // agreement), Modificar on a concession.
    void Nueva(const GuionMinas& script, const std::string& anexo = "0", bool sinConvenio = false,
               const std::string& rei = "1") {
        Abrir<frmDetalleMineras>("frmDetalleMineras", 1, {anexo, "", rei, Value(sinConvenio)},
                                 [&](frmDetalleMineras& f) {
                                     script(f);
                                     Cerrar(f);
                                 });
    }
    void Modificar(const std::string& codigo, const GuionMinas& script, const std::string& anexo = "1",
                   const std::string& rei = "1") {
        Abrir<frmDetalleMineras>("frmDetalleMineras", 2, {anexo, codigo, rei, Value(anexo == "0")},
                                 [&](frmDetalleMineras& f) {
                                     script(f);
                                     Cerrar(f);
                                 });
    }
    // Leaves a dialog still open, answering No when it asks.
    void Cerrar(frmDetalleMineras& f) {
        if (!f.IsLoaded()) return;
        if (f.HayCambios()) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        f.CmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    }

    // Keys typed into an input, then Tab out of it: the input ends in its display form.
    static void Teclear(frmDetalleMineras& f, int entrada, const std::string& teclas) {
        ASSERT_TRUE(f.txtValor(entrada).UserType(teclas)) << entrada;
        f.txtValor(entrada).UserPressKey(vbKeyTab);
    }

    // A concession that passes every rule: code `codigo`, a recent agreement, balance
    // 1,000 = 400 + 600, net sales 100,000 at 30 % (tax 30,000).
    static void ConcesionValida(frmDetalleMineras& f, const std::string& codigo = "C88") {
        f.txtValor(0).Text = codigo;
        f.txtValor(1).Text = "MINA DEL SUR";
        if (f.ConConvenio()) {
            f.mkeFecFirma.Text = "15/03/2005";
            f.mkeFecVigencia.Text = "15/06/2005";
            f.txtValor(4).Text = "10";
        }
        f.txtValor(5).Text = "1,000";
        f.txtValor(6).Text = "400";
        f.txtValor(7).Text = "600";
        f.txtValor(8).Text = "100,000";
        f.txtValor(24).Text = "30.00";
    }

    // A stored concession of kRuc under `anexo`, with the given columns.
    void ConcesionGuardada(const std::string& codigo, int anexo, std::map<std::string, Value> columnas = {}) {
        columnas["nro_concesion"] = codigo;
        columnas["nro_anexo"] = anexo;
        if (!columnas.contains("des_activ_rel")) columnas["des_activ_rel"] = "MINA " + codigo;
        columnas["cnumero"] = "000000";
        Fila(kTablaMineras, kRuc, columnas);
    }

    std::vector<FilaTexto> Concesiones() { return Filas_(kTablaMineras, "nro_anexo, nro_concesion"); }
    long CuantasConcesiones() { return Filas(std::string("SELECT count(*) FROM ") + kTablaMineras); }
};

}  // namespace qz::test
