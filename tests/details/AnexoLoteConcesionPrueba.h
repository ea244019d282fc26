// Test fixture over both annexes, the hydrocarbon lot's and the mining concession's: one test
// body runs on each, through what tells them apart (their openers, a valid annex, a stored one,
// their table, texts and boxes).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "details/annexes/frmDetalleHidrocarburos.h"
#include "details/annexes/frmDetalleMineras.h"
#include "tests/details/MinerasPrueba.h"

namespace qz::test {

template <class F>
class AnexoPrueba : public MinerasPrueba {
  protected:
    using HidrocarburosPrueba::Modificar;
    using HidrocarburosPrueba::Teclear;
    using MinerasPrueba::Modificar;
    using MinerasPrueba::Teclear;
    static constexpr bool kHidro = std::is_same_v<F, frmDetalleHidrocarburos>;
    using GuionAnexo = std::function<void(F&)>;

    // The code of the annex the tests type, another one, its name as a valid annex gives it.
    static constexpr const char* kCodigo = kHidro ? "L88" : "C88";
    static constexpr const char* kOtro = kHidro ? "L99" : "C99";
    static constexpr const char* kNombre = kHidro ? "LOTE DEL NORTE" : "MINA DEL SUR";
    static constexpr const char* kTabla = kHidro ? kTablaHidro : kTablaMineras;
    static constexpr const char* kTitulo = kHidro ? kTituloHidro : kTituloMineras;
    static constexpr const char* kDuplicado =
        kHidro ? "Ya se registró este lote." : "Ya se registró esta concesión.";
    // The boxes of the additions and the deductions, and of the rate.
    static constexpr int kAdiciones = kHidro ? 18 : 17;
    static constexpr int kDeducciones = kAdiciones + 1;
    static constexpr int kTasa = kHidro ? 25 : 24;
    static constexpr const char* kYaRegistrado =
        kHidro ? "Ya se registró este Número de Lote en Exploración y/o Explotación o Actividad"
               : "Ya se registró este Número de Concesión ";
    // The message of an assistant's box while the code is empty.
    static std::string SinCodigo(int caja) {
        if constexpr (kHidro) {
            const std::string que = caja == 14   ? "la Distribución Legal de la Renta"
                                    : caja == 18 ? "las Adiciones"
                                                 : "las Deducciones";
            return "Para ingresar a registrar " + que +
                   " debe primero ingresar el Número de Lote en Exploración y/o Explotación o Actividad";
        } else {
            return std::string("Para ingresar a registrar ") +
                   (caja == 17 ? "las Adiciones" : "las Deducciones") +
                   " debe primero ingresar el Número de Concesión ";
        }
    }
    // The full name of box i, as the focus is read.
    static std::string NombreCaja(int i) {
        return std::string(kHidro ? "txtvalor(" : "txtValor(") + std::to_string(i) + ")";
    }

    void NuevoAnexo(const GuionAnexo& script, const std::string& anexo = "0") {
        if constexpr (kHidro)
            Nuevo(script, anexo);
        else
            Nueva(script, anexo);
    }
    void ModificarAnexo(const std::string& codigo, const GuionAnexo& script) {
        if constexpr (kHidro)
            HidrocarburosPrueba::Modificar(codigo, script);
        else
            MinerasPrueba::Modificar(codigo, script);
    }
    static void Valido(F& f, const std::string& codigo = kCodigo) {
        if constexpr (kHidro)
            LoteValido(f, codigo);
        else
            ConcesionValida(f, codigo);
    }
    void Guardado(const std::string& codigo, int anexo) {
        if constexpr (kHidro)
            LoteGuardado(codigo, anexo);
        else
            ConcesionGuardada(codigo, anexo);
    }
    std::vector<FilaTexto> Guardados() { return kHidro ? Lotes() : Concesiones(); }
    long Cuantos() { return kHidro ? CuantosLotes() : CuantasConcesiones(); }
    struct CasoRegla {
        const char* nombre;
        std::function<void(F&)> cambio;
        const char* mensaje;  // nullptr: saved
        const char* foco;     // where the focus ends; "CmdGrabar" when the rule moves none
    };
    // Each case changes a valid new annex and saves it: refused with its message (the annex's
    // title, the critical icon), nothing written and the inputs kept; or saved without a word.
    void ComprobarReglas(std::span<const CasoRegla> casos) {
        for (const CasoRegla& c : casos) {
            SCOPED_TRACE(c.nombre);
            const long antes = Cuantos();
            NuevoAnexo([&](F& f) {
                Valido(f);
                c.cambio(f);
                const std::size_t desde = inst.desk.Messages().size();
                if (c.mensaje) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
                f.CmdGrabar.SetFocus();
                f.CmdGrabar.UserClick();
                inst.desk.VerifyAllUsed();
                EXPECT_EQ(Foco(f), c.foco);
                if (!c.mensaje) {
                    EXPECT_EQ(inst.desk.Messages().size(), desde);
                    EXPECT_EQ(Cuantos(), antes + 1);
                    return;
                }
                EXPECT_EQ(inst.desk.Messages().back().title, kTitulo);
                EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
                EXPECT_EQ(Cuantos(), antes);
                EXPECT_EQ(Cajas(f)(0).Text.get(), kCodigo);  // the inputs stay
            });
            db().Execute(std::string("DELETE FROM ") + kTabla);
        }
    }

    static Frame& MarcoSistema(F& f) {
        if constexpr (kHidro)
            return f.fraSistema;
        else
            return f.Frasistema;
    }
    static ControlArray<TextBox>& Cajas(F& f) {
        if constexpr (kHidro)
            return f.txtvalor;
        else
            return f.txtValor;
    }
};

using Anexos = ::testing::Types<frmDetalleHidrocarburos, frmDetalleMineras>;

}  // namespace qz::test
