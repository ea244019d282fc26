// Test helpers of the registers keyed by an identity document: the type items, the focus, the
// stored rows of a table as texts, and the messages of a stretch of a script.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/details/RegistroPrueba.h"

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

// A stored row as its columns' texts by lower-case name; dates as a date box shows them.
using FilaTexto = std::map<std::string, std::string>;

class RegistroDocumentoPrueba : public RegistroPrueba {
  protected:
    void SetUp() override {
        RegistroPrueba::SetUp();
        desde_ = inst.desk.Messages().size();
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
    // The return key columns and cNumero of a row the register wrote.
    static FilaTexto ConClave(FilaTexto fila) {
        fila.insert({{"tip_doc_d", "6"},
                     {"doc_id_d", kRuc},
                     {"periodo", "2010"},
                     {"formulario", "0951"},
                     {"cnumero", "000000"}});
        return fila;
    }
    std::vector<std::string> TextosDesde(std::size_t desde) const {
        std::vector<std::string> r;
        for (std::size_t i = desde; i < inst.desk.Messages().size(); ++i)
            r.push_back(inst.desk.Messages()[i].text);
        return r;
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

    // Leaves a dialog still open, answering No when it asks.
    void Cerrar(RegistroDetalle& f, CommandButton& salir) {
        if (!f.IsLoaded()) return;
        if (f.bCambio) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        salir.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    }
};

}  // namespace qz::test
