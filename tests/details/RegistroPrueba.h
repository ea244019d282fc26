// Test fixture of the register dialogs: the return tests' installation with the registers
// registered, the saved return of kRuc open in the return form as AbrirDeclaracion leaves it
// (run.gfrmDeclaracion), and the registers opened through the dispatcher as its lists open them,
// a script of the test's own run while the dialog is shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "details/RegistrarDetalles.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz::test {

// The item of a document type (code first); -1 when there is none.
inline int ItemTipo(const ComboBox& c, std::string_view codigo) {
    for (int i = 0; i < c.ListCount(); ++i)
        if (Trim(Left(c.List(i), 2)) == codigo) return i;
    return -1;
}

// The control holding the focus by its full name, "(none)" when none.
inline std::string Foco(const Form& f) {
    return f.ActiveControl() ? f.ActiveControl()->FullName() : std::string("(none)");
}

// "dd/mm/yyyy" as the digits a user types into a date box.
inline std::string Digitos(std::string fecha) {
    std::erase(fecha, '/');
    return fecha;
}

// A text put into a box without its change handling.
inline void Poner(TextEditControl& caja, const std::string& texto) {
    const Event<> cambio = std::move(caja.OnChange);
    caja.OnChange = nullptr;
    caja.Text = texto;
    caja.OnChange = cambio;
}

// A date typed as its digits, or with `enSilencio` put in without its change check; an empty
// text is left alone.
inline void PonerFecha(MaskedEdit& caja, const std::string& fecha, bool enSilencio) {
    if (fecha.empty()) return;
    if (enSilencio) return Poner(caja, fecha);
    ASSERT_TRUE(caja.UserType(Digitos(fecha))) << caja.FullName();
}

// `base` changed by `cambio`.
template <class E, class C>
E Cambiada(E base, const C& cambio) {
    cambio(base);
    return base;
}

// Key inputs of a loaded row: disabled and grey.
inline void ComprobarBloqueadas(std::initializer_list<Control*> claves) {
    for (Control* k : claves) {
        EXPECT_FALSE(k->Enabled.get()) << k->FullName();
        EXPECT_EQ(k->BackColor.get(), vbButtonFace) << k->FullName();
    }
}
inline void ComprobarHabilitadas(std::initializer_list<Control*> cajas) {
    for (Control* k : cajas) EXPECT_TRUE(k->Enabled.get()) << k->FullName();
}

// A list in order, to compare rows whatever order they are read in.
template <class T>
std::vector<T> Ordenadas(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A stored row as its columns' texts by lower-case name; dates as a date box shows them.
using FilaTexto = std::map<std::string, std::string>;

class RegistroPrueba : public DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        RegistrarDetalles(run);
        ConectarMensajesUtil(run);
    }

    // The saved return of kRuc shown (modeless) and kept where AbrirDeclaracion keeps it.
    Frm937& DeclaracionAbierta() {
        Cabecera(kRuc);
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        Frm937& r = *f;
        run.gfrmDeclaracion = std::move(f);
        desde_ = inst.desk.Messages().size();
        return r;
    }

    // Opens the register of key `clave` as the lists do; `script` runs while it is shown. Fails
    // the test when the dialog did not open.
    template <class F>
    void Abrir(const std::string& clave, int accion, const std::vector<Value>& claves,
               std::function<void(F&)> script) {
        bool abierto = false;
        inst.desk.OnModal<F>([&](F& f) {
            abierto = true;
            script(f);
        });
        AbrirDetalle(run, kRuc, static_cast<std::int16_t>(accion), clave, "", "", false, "", claves);
        EXPECT_TRUE(abierto) << clave;
    }

    // Every row of `tabla`, ordered by `orden`.
    std::vector<FilaTexto> Filas_(const std::string& tabla, const std::string& orden) {
        std::vector<FilaTexto> r;
        Recordset rs = db().OpenRecordset("SELECT * FROM " + tabla + " ORDER BY " + orden);
        for (; !rs.Eof(); rs.MoveNext()) {
            FilaTexto fila;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const Value v = rs.Field(i);
                const std::string nombre = LCase(rs.FieldName(i));
                fila[nombre] = v.IsNull() ? "<Null>" : nombre.starts_with("fec_") ? CajaDeFecha(v) : v.Text();
            }
            r.push_back(fila);
        }
        return r;
    }

    // The texts of the message boxes shown since `desde`.
    std::vector<std::string> TextosDesde(std::size_t desde) const {
        std::vector<std::string> r;
        for (std::size_t i = desde; i < inst.desk.Messages().size(); ++i)
            r.push_back(inst.desk.Messages()[i].text);
        return r;
    }

    // Each box refuses a paste by every way in, and leaves the clipboard empty.
    void ComprobarSinPegar(std::initializer_list<TextEditControl*> cajas) {
        for (TextEditControl* caja : cajas)
            for (PasteVia via : {PasteVia::ShiftInsert, PasteVia::ContextMenuKey, PasteVia::RightClickMenu}) {
                SCOPED_TRACE(caja->Name() + " " + std::to_string(static_cast<int>(via)));
                caja->Text = "";
                inst.desk.ClipboardSetText("123");
                EXPECT_TRUE(caja->UserPaste(via));
                EXPECT_EQ(caja->Text.get(), "");
                EXPECT_EQ(inst.desk.ClipboardGetText(), "");
            }
    }

    // Makes `tabla` refuse every insert and update.
    void SinEscritura(const std::string& tabla) {
        for (const char* evento : {"INSERT", "UPDATE"})
            db().Execute(std::string("CREATE TRIGGER sin_") + evento + " BEFORE " + evento + " ON " + tabla +
                         " BEGIN SELECT RAISE(ABORT, 'sin escritura'); END");
    }

    // Saves, or leaves answering Yes (`salir`), into a table that refuses writes: the error
    // with the critical icon and `titulo`, the dialog kept open, the pointer back to normal.
    void GrabarSinEscritura(CommandButton& grabar, CommandButton& salir, bool saliendo, const Form& f,
                            const std::string& titulo) {
        if (saliendo) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
        inst.desk.ExpectMsgBox("Error Número : ", vbOK);
        (saliendo ? salir : grabar).UserClick();
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(inst.desk.Messages().back().title, titulo);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }

    // The texts of the message boxes shown since the return form was opened.
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> r;
        for (std::size_t i = desde_; i < inst.desk.Messages().size(); ++i)
            r.push_back(inst.desk.Messages()[i].text);
        return r;
    }
    std::size_t desde_ = 0;
};

}  // namespace qz::test
