// Test helpers of the registers keyed by an identity document: the rows they write, the checks
// their save, duplicates, leaving and number box share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/details/RegistroPrueba.h"

namespace qz::test {

// How each document type limits and filters the number: the type, the keys typed, the text
// that stays and the box's length.
struct CasoNumero {
    const char* tipo;
    const char* tecleado;
    const char* texto;
    int largo;
};
inline constexpr CasoNumero kCasosNumero[] = {
    {"01", "40ab1122339", "40112233", 8}, {"06", "2060-44556601", "20604455660", 11},
    {"04", "ab-12.cd3", "AB12CD3", 12},   {"07", "p1234567890123", "P12345678901", 12},
    {"00", "x1 y2ñ", "X1Y2", 15},
};

class RegistroDocumentoPrueba : public RegistroPrueba {
  protected:
    void SetUp() override {
        RegistroPrueba::SetUp();
        desde_ = inst.desk.Messages().size();
    }

    // The return key columns and cNumero of a row the register wrote.
    static FilaTexto ConClave(FilaTexto fila) {
        fila.insert({{"tip_doc_d", "6"},
                     {"doc_id_d", kRuc},
                     {"periodo", "2010"},
                     {"formulario", "0951"},
                     {"cnumero", "000000"}});
        return fila;
    }
    // The return form open on the tab of a list (SSTab4's `pestana`) whose question is answered
    // Yes, so that its buttons can be clicked.
    Frm937& ListaAlcanzable(int pestana, ControlArray<OptionButton> Frm937::*pregunta) {
        Frm937& d = DeclaracionAbierta();
        SinPestanas(d);
        d.SSTab1.Tab = 5;
        d.SSTab4.Tab = pestana;
        (d.*pregunta)(1).Value = true;
        desde_ = inst.desk.Messages().size();
        return d;
    }

    // Saves a case of the rules on an empty `tabla`: `mensaje` the one message, critical with
    // `titulo` (nullptr: the row stored, the edit flag cleared), the focus on `foco`, the
    // dialog still open.
    template <class F>
    void GrabarRegla(F& f, const char* mensaje, const char* foco, const std::string& tabla,
                     const std::string& titulo) {
        const std::size_t desde = inst.desk.Messages().size();
        if (mensaje) inst.desk.ExpectMsgBox(mensaje, vbOK);
        ASSERT_TRUE(f.CmdGrabar.UserClick());
        if (!mensaje) {
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
            EXPECT_EQ(Filas("SELECT count(*) FROM " + tabla), 1);
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(Foco(f), foco);
            EXPECT_FALSE(f.bCambio);
            return;
        }
        ASSERT_EQ(TextosDesde(desde), std::vector<std::string>{mensaje});
        const MessageBoxRecord& m = inst.desk.Messages().back();
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.title, titulo);
        EXPECT_EQ(Foco(f), foco);
        EXPECT_TRUE(f.IsLoaded());
    }

    // Saves (`grabar`), or leaves answering Yes, a new row with one row stored (`antes`):
    // a duplicate is refused with the critical message and the dialog kept open, else the row
    // is stored as a second one. The messages in order.
    template <class F>
    void GrabarDuplicado(F& f, CommandButton& salir, bool grabar, bool duplicado, const std::string& tabla,
                         const std::string& orden, const std::vector<FilaTexto>& antes) {
        const std::string pregunta(kPreguntaSalir);
        const std::size_t desde = inst.desk.Messages().size();
        std::vector<std::string> esperados;
        if (!grabar) esperados.push_back(pregunta);
        if (duplicado) esperados.push_back(std::string(kMensajeDuplicado));
        for (const std::string& m : esperados) inst.desk.ExpectMsgBox(m, m == pregunta ? vbYes : vbOK);
        (grabar ? f.CmdGrabar : salir).UserClick();
        EXPECT_EQ(TextosDesde(desde), esperados);
        if (!duplicado) {
            EXPECT_EQ(Filas_(tabla, orden).size(), 2u);
            EXPECT_EQ(f.IsLoaded(), grabar);
            return;
        }
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Filas_(tabla, orden), antes);
    }

    // A case of a register's rules: the message of the first failing rule (nullptr: every rule
    // passes and the row is stored), where the focus ends and what is done after the entry.
    template <class F, class E>
    struct CasoGrabar {
        const char* nombre;
        E entrada;
        const char* mensaje;
        const char* foco;
        std::function<void(F&)> ademas = {};
    };

    // Each case on an empty `tabla`, put in by `ingresar` in the new dialog `nuevo` opens and
    // saved as GrabarRegla checks: a passing case stores its one row, a failing one none.
    template <class F, class E>
    void ComprobarReglas(std::span<const CasoGrabar<F, E>> casos,
                         const std::function<void(const std::function<void(F&)>&)>& nuevo,
                         const std::function<void(F&, const E&)>& ingresar, const std::string& tabla,
                         const std::string& titulo) {
        for (const CasoGrabar<F, E>& c : casos) {
            SCOPED_TRACE(c.nombre);
            db().Execute("DELETE FROM " + tabla);
            nuevo([&](F& f) {
                ingresar(f, c.entrada);
                if (c.ademas) c.ademas(f);
                GrabarRegla(f, c.mensaje, c.foco, tabla, titulo);
            });
            EXPECT_EQ(Filas("SELECT count(*) FROM " + tabla), c.mensaje ? 0 : 1);
        }
    }

    // An action in a new dialog and whether leaving then asks.
    template <class F>
    struct CasoSalir {
        const char* nombre;
        std::function<void(F&)> accion;
        bool pregunta;
    };

    // Each action in the new dialog `nuevo` opens, followed by leaving as SalirTras checks.
    template <class F>
    void ComprobarSalidas(std::span<const CasoSalir<F>> casos,
                          const std::function<void(const std::function<void(F&)>&)>& nuevo) {
        for (const CasoSalir<F>& c : casos) {
            SCOPED_TRACE(c.nombre);
            nuevo([&](F& f) {
                c.accion(f);
                SalirTras(f, f.CmdCancelar, c.pregunta);
            });
        }
    }

    // Leaves after an action: whether leaving asks as `pregunta`; when set, Cancel to the question keeps
    // the dialog and No closes it; else it closes unasked.
    template <class F>
    void SalirTras(F& f, CommandButton& salir, bool pregunta) {
        const std::string texto(kPreguntaSalir);
        EXPECT_EQ(f.HayCambios(), pregunta);
        const std::size_t desde = inst.desk.Messages().size();
        if (pregunta) {
            inst.desk.ExpectMsgBox(texto, vbCancel);
            salir.UserClick();
            EXPECT_TRUE(f.IsLoaded());
            inst.desk.ExpectMsgBox(texto, vbNo);
        }
        salir.UserClick();
        EXPECT_FALSE(f.IsLoaded());
        const std::vector<std::string> esperados =
            pregunta ? std::vector<std::string>{texto, texto} : std::vector<std::string>{};
        EXPECT_EQ(TextosDesde(desde), esperados);
    }

    // Each type of kCasosNumero chosen by `elegir` empties the number, sets its length and
    // names the type (`ancho` characters of its item); the number then keeps what the type allows.
    void ComprobarNumeroPorTipo(ComboBox& tipos, TextBox& numero, TextBox& descripcion, int ancho,
                                const std::function<void(const char*)>& elegir) {
        for (const CasoNumero& c : kCasosNumero) {
            SCOPED_TRACE(c.tipo);
            numero.Text = "999";
            elegir(c.tipo);
            EXPECT_EQ(numero.Text.get(), "");  // another type empties the number
            EXPECT_EQ(numero.MaxLength.get(), c.largo);
            EXPECT_EQ(descripcion.Text.get(), Mid(tipos.List(tipos.ListIndex), 8, ancho));
            ASSERT_TRUE(numero.UserType(c.tecleado));
            EXPECT_EQ(numero.Text.get(), c.texto);
        }
    }

    // `filas` with the one whose `clave` reads `valor` changed to `texto` in `columna` by the
    // form, and `nueva` written by the form.
    static std::vector<FilaTexto> Esperadas(std::vector<FilaTexto> filas, const std::string& clave,
                                            const std::string& valor, const std::string& columna,
                                            const std::string& texto, const FilaTexto& nueva) {
        for (FilaTexto& fila : filas)
            if (fila.at(clave) == valor) {
                fila[columna] = texto;
                fila["cnumero"] = "000000";
            }
        filas.push_back(ConClave(nueva));
        return Ordenadas(std::move(filas));
    }

    // Leaves a dialog still open, answering No when it asks.
    void Cerrar(RegistroDetalle& f, CommandButton& salir) {
        if (!f.IsLoaded()) return;
        if (f.HayCambios()) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        salir.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    }
};

}  // namespace qz::test
