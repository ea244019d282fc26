// Test fixture of the registers backed by a technical report (shrinkage and obsolescence): what
// differs between the two forms for the tests, inputs entered as a user does or put in by code,
// stored rows, the rows as text, and the one routine that runs a register's table of rule cases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "details/registers/frmDetalleDesuso.h"
#include "details/registers/frmDetalleMermas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/details/RegistroPrueba.h"

namespace qz::test {

// Today as the rules of these tests read it.
inline constexpr Date kHoy{2010, 6, 15};

// What the tests need to know of each form.
template <class F>
struct Informe;

template <>
struct Informe<frmDetalleMermas> {
    static constexpr const char* kClase = "frmDetalleMermas";
    static constexpr const char* kTitulo = "Registro de Detalle de Mermas";
    static constexpr const char* kTabla = "TMPF935MERMAS";
    static constexpr const char* kCodigo = "ind_inf_tecnico";
    static constexpr const char* kImporte = "mto_merma";
    static TextBox& Importe(frmDetalleMermas& f) { return f.txtMontoMerma; }
    static MaskedEdit* Desuso(frmDetalleMermas&) { return nullptr; }
};

template <>
struct Informe<frmDetalleDesuso> {
    static constexpr const char* kClase = "frmDetalleDesuso";
    static constexpr const char* kTitulo = "Registro de Detalle de Desuso u Obsolescencia ";
    static constexpr const char* kTabla = "TMPF943DESUSO";
    static constexpr const char* kCodigo = "cod_activo";
    static constexpr const char* kImporte = "mto_bien";
    static TextBox& Importe(frmDetalleDesuso& f) { return f.txtBien; }
    static MaskedEdit* Desuso(frmDetalleDesuso& f) { return &f.mkeFecDesuso; }
};

// One row as the user enters it; empty fields are left alone. `desuso` is obsolescence's.
struct Entrada {
    std::string codigo = {}, informe = {}, fecha = {}, tipo = {}, numero = {}, nombre = {}, colegiatura = {},
                importe = {}, desuso = {};
};

// The item of a catalogue code (at the item's end) and of a document type (its first two
// characters); -1 when there is none.
inline int ItemCodigo(const ComboBox& c, std::string_view codigo) {
    for (int i = 0; i < c.ListCount(); ++i)
        if (Trim(Right(c.List(i), 10)) == codigo) return i;
    return -1;
}

// Chooses and types as a user does (dates typed as their digits). With `porCodigo` the texts
// are put in by code and the dates without their change check.
template <class F>
void Ingresar(F& f, const Entrada& e, bool porCodigo = false) {
    auto elegir = [](ComboBox& c, int item, const std::string& codigo) {
        ASSERT_GE(item, 0) << codigo;
        ASSERT_TRUE(c.UserSelectItem(item)) << codigo;
    };
    auto texto = [porCodigo](TextBox& caja, const std::string& t) {
        if (t.empty()) return;
        if (porCodigo)
            caja.Text = t;
        else
            ASSERT_TRUE(caja.UserType(t)) << caja.FullName();
    };
    if (!e.codigo.empty()) elegir(f.cboInformeElabPor, ItemCodigo(f.cboInformeElabPor, e.codigo), e.codigo);
    texto(f.txtNumInforme, e.informe);
    PonerFecha(f.mkeFecInfTecnico, e.fecha, porCodigo);
    if (!e.tipo.empty()) elegir(f.cboTipoDoc, ItemTipo(f.cboTipoDoc, e.tipo), e.tipo);
    texto(f.txtNumDoc, e.numero);
    texto(f.txtDesNomRazon, e.nombre);
    texto(f.txtNumColegiatura, e.colegiatura);
    texto(Informe<F>::Importe(f), e.importe);
    if (MaskedEdit* desuso = Informe<F>::Desuso(f)) PonerFecha(*desuso, e.desuso, porCodigo);
}

template <class F>
class InformePrueba : public RegistroPrueba {
  protected:
    using I = Informe<F>;

    // The duplicate's message, and the date boxes' warning of a complete text that is no date.
    static inline const std::string kDup{kMensajeDuplicado};
    static constexpr const char* kFechaViva = "La Fecha no es Válida.";

    // The register opened as its list opens it: new with empty keys, or changing the row of
    // `claves` (code, report, type, number); the clock fixed at kHoy; a dialog the script
    // leaves open is closed, answering No when it asks.
    void Registro(const std::function<void(F&)>& script, std::optional<std::vector<Value>> claves = {}) {
        Abrir<F>(I::kClase, claves ? 2 : 1, claves.value_or(std::vector<Value>{"", "", "", ""}), [&](F& f) {
            f.hoy = [] { return kHoy; };
            script(f);
            if (!f.IsLoaded()) return;
            if (f.HayCambios()) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
            f.CmdCancelar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
    }
    void Nuevo(const std::function<void(F&)>& script) { Registro(script); }
    void Cambiar(const Entrada& e, const std::function<void(F&)>& script) {
        Registro(script,
                 std::vector<Value>{e.codigo, e.informe, Value(static_cast<int>(Val(e.tipo))), e.numero});
    }

    // A stored row of the return's working copy; cNumero "999999" shows whether the form
    // wrote it.
    void Guardado(const Entrada& e) {
        auto fecha = [](const std::string& t) {
            const std::optional<Date> d = ParseDateDMY(t);
            return d ? Value(*d) : Value::Null();
        };
        std::map<std::string, Value> columnas{
            {I::kCodigo,
             std::is_same_v<F, frmDetalleMermas> ? Value(static_cast<int>(Val(e.codigo))) : Value(e.codigo)},
            {"num_inf_tecnico", e.informe},
            {"fec_inf_tecnico", fecha(e.fecha)},
            {"tip_documento", static_cast<int>(Val(e.tipo))},
            {"num_documento", e.numero},
            {"des_nom_razon", e.nombre},
            {"num_colegiatura", e.colegiatura},
            {I::kImporte, e.importe},
            {"cnumero", "999999"}};
        if (std::is_same_v<F, frmDetalleDesuso>) columnas["fec_desuso"] = fecha(e.desuso);
        Fila(I::kTabla, kRuc, columnas);
    }

    // Every row of the register's table, as "code|report|date|type|number|name|licence|amount
    // [|disuse]|cNumero", in key order; dates as dd/mm/yyyy, Null as "<Null>".
    std::vector<std::string> Filas_() {
        const bool desuso = std::is_same_v<F, frmDetalleDesuso>;
        Recordset rs =
            db().OpenRecordset(std::string("SELECT ") + I::kCodigo +
                                   ", num_inf_tecnico, fec_inf_tecnico, tip_documento, num_documento, "
                                   "des_nom_razon, num_colegiatura, " +
                                   I::kImporte + (desuso ? ", fec_desuso" : "") + ", cNumero FROM " +
                                   I::kTabla + " WHERE TIP_DOC_D = 6 AND DOC_ID_D = ? ORDER BY " +
                                   I::kCodigo + ", num_inf_tecnico, tip_documento, num_documento",
                               {kRuc});
        std::vector<std::string> r;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const Value v = rs.Field(i);
                const std::string nombre = LCase(rs.FieldName(i));
                fila += (i ? "|" : "") + (v.IsNull()                   ? std::string("<Null>")
                                          : nombre.starts_with("fec_") ? CajaDeFecha(v)
                                                                       : v.Text());
            }
            r.push_back(fila);
        }
        return r;
    }

    // Every message since `desde` has the caption as title.
    void Titulos(std::size_t desde) {
        for (std::size_t i = desde; i < inst.desk.Messages().size(); ++i)
            EXPECT_EQ(inst.desk.Messages()[i].title, I::kTitulo) << inst.desk.Messages()[i].text;
    }

    // The row a dialog shows, as Filas_ gives it, cNumero "000000".
    static std::string FilaMostrada(F& f) {
        std::vector<std::string> campos = {f.Codigo(),
                                           f.txtNumInforme.Text.get(),
                                           f.mkeFecInfTecnico.Text.get(),
                                           std::to_string(static_cast<int>(Val(f.TipoDocumento()))),
                                           f.txtNumDoc.Text.get(),
                                           f.txtDesNomRazon.Text.get(),
                                           f.txtNumColegiatura.Text.get(),
                                           I::Importe(f).Text.get()};
        if (MaskedEdit* desuso = I::Desuso(f)) campos.push_back(desuso->Text.get());
        campos.push_back("000000");
        std::string fila;
        for (const std::string& c : campos) fila += (fila.empty() ? "" : "|") + c;
        return fila;
    }

    // On an empty table: `tecleada` typed into a new row (after `preparar`) and saved, the
    // dialog still open and `grabada` checked; the one row is `fila`. Reopened from the list it
    // shows `fila` with the key locked, `reabierta` checked; saved unchanged, it writes the row
    // again and closes.
    void GrabarYReabrir(const Entrada& tecleada, const std::string& fila,
                        const std::function<void(F&)>& preparar, const std::function<void(F&)>& grabada,
                        const std::function<void(F&)>& reabierta) {
        db().Execute(std::string("DELETE FROM ") + I::kTabla);
        const std::size_t desde = inst.desk.Messages().size();
        Nuevo([&](F& f) {
            preparar(f);
            Ingresar(f, tecleada);
            f.CmdGrabar.UserClick();
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_FALSE(f.bCambio);
            grabada(f);
        });
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        ASSERT_EQ(Filas_(), std::vector<std::string>{fila});

        Recordset rs = db().OpenRecordset(std::string("SELECT * FROM ") + I::kTabla);
        const std::vector<Value> claves{rs.Fields(I::kCodigo).Text(), rs.Fields("num_inf_tecnico").Text(),
                                        rs.Fields("tip_documento").Text(), rs.Fields("num_documento").Text()};
        rs.Close();
        Registro(
            [&](F& f) {
                preparar(f);
                EXPECT_EQ(FilaMostrada(f), fila);
                ComprobarBloqueadas({&f.cboInformeElabPor, &f.txtNumInforme, &f.cboTipoDoc, &f.txtNumDoc});
                reabierta(f);
                f.CmdGrabar.UserClick();
                EXPECT_FALSE(f.IsLoaded());
            },
            claves);
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        EXPECT_EQ(Filas_(), std::vector<std::string>{fila});
    }

    // A report number with quotes and a document number of SQL text.
    static constexpr const char* kComilla = "X' OR '1'='1";
    static constexpr const char* kSql = "Z';DELETE A;--";

    // Three stored rows of `base`: PRIMERO; SEGUNDO with the report kComilla; TERCERO with the
    // other document kSql. A new row of `base` with the report kSql is saved, and the same again
    // refused as its duplicate. The quoted report's row then loads and changes alone (its amount
    // typed as 77), the SQL document's row loads alone and `ninguna`, a key that matches nothing,
    // loads nothing; the rows end as `esperadas`.
    void ComprobarComillas(const Entrada& base, const Entrada& ninguna,
                           const std::vector<std::string>& esperadas) {
        Guardado(Cambiada(base, [](Entrada& e) { e.nombre = "PRIMERO"; }));
        Guardado(Cambiada(base, [](Entrada& e) {
            e.informe = kComilla;
            e.nombre = "SEGUNDO";
        }));
        Guardado(Cambiada(base, [](Entrada& e) {
            e.tipo = "00";
            e.numero = kSql;
            e.nombre = "TERCERO";
        }));
        EXPECT_EQ(Filas_().size(), 3u);
        Nuevo([&](F& f) {
            for (int vez = 0; vez < 2; ++vez) {
                Ingresar(f, Cambiada(base, [](Entrada& e) { e.informe = ""; }));
                f.txtNumInforme.Text = kSql;
                if (vez == 1) inst.desk.ExpectMsgBox(std::string(kMensajeDuplicado), vbOK);
                f.CmdGrabar.UserClick();
            }
        });

        Cambiar(Cambiada(base, [](Entrada& e) { e.informe = kComilla; }), [&](F& f) {
            EXPECT_EQ(f.txtDesNomRazon.Text.get(), "SEGUNDO");
            I::Importe(f).Text = "";
            I::Importe(f).UserType("77");
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        Cambiar(Cambiada(base,
                         [](Entrada& e) {
                             e.tipo = "00";
                             e.numero = kSql;
                         }),
                [&](F& f) { EXPECT_EQ(f.txtDesNomRazon.Text.get(), "TERCERO"); });
        Cambiar(ninguna, [&](F& f) { EXPECT_EQ(f.txtDesNomRazon.Text.get(), ""); });
        EXPECT_EQ(Ordenadas(Filas_()), Ordenadas(esperadas));
    }

  public:
    // A new row entered over the stored `guardada`: `mensaje` is what refuses it (nullptr: it
    // is stored as a further row).
    struct CasoDuplicado {
        const char* nombre;
        Entrada entrada;
        const char* mensaje;
    };

    // Each case saved, and left answering Yes, with `guardada` (read back as `fila`) stored: the
    // messages in order with the caption as title; a refused row keeps the dialog, its inputs
    // and the edit flag. With `primera` the stored row stays the first in key order.
    void ComprobarDuplicados(const Entrada& guardada, const std::string& fila,
                             const std::vector<CasoDuplicado>& casos, bool primera) {
        for (bool salir : {false, true}) {
            for (const CasoDuplicado& c : casos) {
                SCOPED_TRACE(std::string(c.nombre) + (salir ? " leaving with Yes" : " saving"));
                db().Execute(std::string("DELETE FROM ") + I::kTabla);
                Guardado(guardada);
                const std::size_t desde = inst.desk.Messages().size();
                std::vector<std::string> mostrados;
                Nuevo([&](F& f) {
                    Ingresar(f, c.entrada);
                    if (salir) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
                    if (c.mensaje) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
                    (salir ? f.CmdCancelar : f.CmdGrabar).UserClick();
                    inst.desk.VerifyAllUsed();
                    mostrados = TextosDesde(desde);
                    EXPECT_EQ(f.IsLoaded(), c.mensaje || !salir);
                    if (!c.mensaje) return;
                    EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
                    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
                    EXPECT_EQ(f.Codigo(), c.entrada.codigo);
                    EXPECT_EQ(f.txtNumDoc.Text.get(), c.entrada.numero);
                    EXPECT_EQ(f.txtDesNomRazon.Text.get(), c.entrada.nombre);
                    EXPECT_TRUE(f.bCambio);
                });
                std::vector<std::string> esperados;
                if (salir) esperados.push_back(std::string(kPreguntaSalir));
                if (c.mensaje) esperados.push_back(c.mensaje);
                EXPECT_EQ(mostrados, esperados);
                Titulos(desde);
                const std::vector<std::string> filas = Filas_();
                EXPECT_EQ(filas.size(), c.mensaje ? 1u : 2u);
                EXPECT_NE(std::find(filas.begin(), filas.end(), fila), filas.end());
                if (primera && !filas.empty()) {
                    EXPECT_EQ(filas[0], fila);
                }
            }
        }
    }

    // An action in a new dialog, or on the stored row (`cargada`), and whether leaving then asks.
    struct CasoCambio {
        const char* nombre;
        std::function<void(F&)> accion;
        bool pregunta;
        bool cargada = false;
    };

    // Each action followed by leaving, answering No when asked, with `guardada` stored: the one
    // question or none, and the rows unchanged but by "a row saved".
    void ComprobarSalidas(const Entrada& guardada, const std::vector<CasoCambio>& casos) {
        for (const CasoCambio& c : casos) {
            SCOPED_TRACE(c.nombre);
            const std::size_t desde = inst.desk.Messages().size();
            const auto antes = Filas_();
            auto script = [&](F& f) {
                c.accion(f);
                if (c.pregunta) inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
                f.CmdCancelar.UserClick();
                EXPECT_FALSE(f.IsLoaded());
            };
            if (c.cargada)
                Cambiar(guardada, script);
            else
                Nuevo(script);
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(TextosDesde(desde), c.pregunta ? std::vector<std::string>{std::string(kPreguntaSalir)}
                                                     : std::vector<std::string>{});
            if (std::string(c.nombre) != "a row saved") {
                EXPECT_EQ(Filas_(), antes);
            }
        }
    }

    // Keys typed into the box named `caja` of a new dialog, with `base` entered first and the
    // document type `tipo` ("" none): the text that stays.
    struct CasoTecla {
        const char* caja;
        const char* tipo;
        std::string tecleado, texto;
    };
    void ComprobarTeclas(const std::vector<CasoTecla>& casos, const Entrada& base) {
        for (const CasoTecla& c : casos) {
            SCOPED_TRACE(std::string(c.caja) + " " + c.tecleado);
            Nuevo([&](F& f) {
                Entrada e = base;
                e.tipo = c.tipo;
                Ingresar(f, e);
                auto& caja = dynamic_cast<TextBox&>(*f.FindControl(c.caja, -1));
                caja.UserType(c.tecleado);
                EXPECT_EQ(caja.Text.get(), c.texto);
            });
        }
    }

    // How a rule case opens the register: new, with the entrada put in by code; for change on
    // the entrada stored; for change on the entrada's key with no such row.
    enum class Apertura { Nueva, Guardada, Ausente };

    // A case of a register's rules: the message of the first failing rule (nullptr: every rule
    // passes and the row is stored) and where the focus ends (nullptr: it stays on the save
    // button, as when the rule's input is disabled).
    struct CasoRegla {
        const char* nombre = "";
        Entrada entrada = {};
        const char* mensaje = nullptr;
        const char* foco = nullptr;
        Apertura apertura = Apertura::Nueva;
    };

    // Runs each case on an empty table: the one message with the critical icon and the caption
    // as title, the focus, the dialog still open; a passing case stores its row.
    void ComprobarReglas(const std::vector<CasoRegla>& casos) {
        for (const CasoRegla& c : casos) {
            SCOPED_TRACE(c.nombre);
            db().Execute(std::string("DELETE FROM ") + I::kTabla);
            if (c.apertura == Apertura::Guardada) Guardado(c.entrada);
            const std::size_t desde = inst.desk.Messages().size();
            auto script = [&](F& f) {
                if (c.apertura == Apertura::Nueva) Ingresar(f, c.entrada, true);
                if (c.mensaje) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
                f.CmdGrabar.UserClick();
                inst.desk.VerifyAllUsed();
                EXPECT_EQ(TextosDesde(desde),
                          c.mensaje ? std::vector<std::string>{c.mensaje} : std::vector<std::string>{});
                if (c.mensaje) {
                    EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
                    EXPECT_TRUE(f.IsLoaded());
                    EXPECT_EQ(Foco(f), c.foco ? c.foco : "CmdGrabar");
                } else if (c.apertura == Apertura::Nueva) {
                    EXPECT_TRUE(f.IsLoaded());
                    EXPECT_EQ(Foco(f), "cboInformeElabPor");
                }
            };
            if (c.apertura == Apertura::Nueva)
                Nuevo(script);
            else
                Cambiar(c.entrada, script);
            Titulos(desde);
            EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + I::kTabla + " WHERE cNumero = '000000'"),
                      c.mensaje ? 0 : 1);
        }
    }
};

}  // namespace qz::test
