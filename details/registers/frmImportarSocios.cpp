/*
 * Checks lines of eight text fields and writes the accepted ones as partner rows. ValidaLinea
 * reports what is wrong with a line and, when nothing is, tells whether its partner is new;
 * Admitir uses that answer to hold the import to its limit, and GrabarLinea adds or updates the
 * row. Existe and GrabarLinea both search through BuscarSocio, so they agree on what makes a
 * partner the same one. The counts in sRegActuales and modificados_ carry over from line to line.
 */
#include "details/registers/frmImportarSocios.h"

#include <algorithm>

#include "common/Spool.h"
#include "details/registers/RegistroDetalle.h"
#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "platform/util/Util.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"
#include "shell/Validaciones.h"

namespace qz {

namespace {

constexpr FilaImportacion kFila{.clase = "frmImportarSocios",
                                .titulo = "Importar Detalle de Socios",
                                .codRep = kRepErroresSocios,
                                .ayuda = 1048,
                                .etiquetaHojas = true};

constexpr long kMaxSocios = 100;
constexpr int kLargoNumero = 15;  // nro_doc_socio
constexpr int kLargoNombre = 40;  // des_nom_razon
constexpr std::string_view kTipoDocInvalido = "El tipo de documento no es válido.";
constexpr std::string_view kNombreRequerido = " Debe registrar Razón Social o Apellidos y Nombres.";

bool SoloDigitos(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at most one point and an optional leading sign.
bool NumeroSimple(std::string_view t) {
    // A sign is let through so that "-5" reaches the test for negatives in ValidaLinea and gets
    // its message, not the one for a missing percentage.
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    if (std::count(t.begin(), t.end(), '.') > 1) return false;
    // At least one digit is needed, or a lone "." would count as a number.
    return std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Year, month and day of a dd/mm/yyyy text, to compare as text.
std::string ClaveFecha(std::string_view t) {
    if (t.empty()) return {};
    // 31/12/1999 becomes 19991231 and 01/01/2000 becomes 20000101, so text order is date order.
    // The parts are cut by position, so day and month need their leading zeros.
    return Right(t, 4) + Mid(t, 4, 2) + Mid(t, 1, 2);
}

// The numeric value of a code as a whole number ("06" is 6).
long Codigo(std::string_view t) {
    return static_cast<long>(Val(t));
}

}  // namespace

frmImportarSocios::frmImportarSocios(RunState& run) : ImportacionTexto(run, kFila) {
    Publicar("sRegActuales", sRegActuales);
}

std::string frmImportarSocios::NombreArchivo() const {
    return run_.gsFormulario + sRuc + "SOCIOS.TXT";
}

std::string frmImportarSocios::TituloReporte() const {
    return Space(30) + "ERRORES AL IMPORTAR DETALLE DE SOCIOS";
}

bool frmImportarSocios::ValidaLinea(const CamposLinea& c, bool& nuevo) {
    Database& db = BaseAbierta(run_);
    const Util& util = UtilDe(run_);
    const std::string &f1 = c[0], &f2 = c[1], &f3 = c[2], &f4 = c[3], &f5 = c[4], &f6 = c[5], &f7 = c[6], &f8 = c[7];
    const long t = Codigo(f1), d = Codigo(f2);
    const std::string tipoDoc = std::to_string(d);
    const std::string prefijo = util.AlineaIzquierda(DescripcionTipoDoc(db, tipoDoc, 2), 15) + util.AlineaIzquierda(f3, 20);
    bool valida = true;
    // A failure writes its report line and clears valida but does not stop the checks, so one line
    // can bring out several messages.
    auto falla = [&](std::string_view mensaje) {
        InsertaLineaRep(prefijo + std::string(mensaje));
        valida = false;
    };
    auto fechaValida = [&](std::string_view f, std::string_view desde, std::string_view hasta) {
        return ParseDateDMY(f).has_value() && util.ValidaFechaRango(f, desde, hasta);
    };

    if (f1.empty()) falla("El tipo de socio está en blanco");
    if (!f1.empty() && (t < 1 || t > 4)) falla("El tipo de socio no es válido.");
    if (t == 4 && !f2.empty()) falla("No debe Registrar Tipo de documento.");
    bool tipoValido = true;
    if (t != 4) {
        // A type must be digits, and the persons and domiciled companies must give one.
        tipoValido = (f2.empty() ? !(t >= 1 && t <= 3) : SoloDigitos(f2)) && TipoDocPermitido(db, tipoDoc, 97);
        if (!tipoValido) falla(kTipoDocInvalido);
    }
    if (t != 4 && tipoValido && t == 2 && d != 6)
        falla("El tipo de documento no es válido. Para Persona Juridica Domiciliado solo se debe registrar RUC");
    if (f3.empty()) falla("El número de documento está en blanco");
    bool numeroValido = true;
    if (!f3.empty()) {
        // A number over 15 characters is refused here, as GrabarLinea stores it uncut. The result
        // also guards the RUC and DNI tests below, which would add a second message for the same
        // number.
        numeroValido = ValidaNumeroDoc(run_, tipoDoc, f3) && utf8::Length(f3) <= kLargoNumero;
        if (!numeroValido) falla("El número de documento es inválido");
    }
    if (!f3.empty() && numeroValido && d == 6 && !util.ValidaRUC(f3)) falla("El número de RUC es inválido");
    if (!f3.empty() && numeroValido && d == 1 && utf8::Length(f3) != 8) falla("El Número de DNI debe ser de 8 dígitos");
    if (f4.empty() && t != 5) falla(kNombreRequerido);
    if (!f4.empty() && !util.ValidaTexto(f4, true)) falla(kNombreRequerido);
    if (d == 1 && f5.empty()) falla("Debe registar la fecha de Nacimiento.");
    // A birth date given is checked whatever the type: the table takes only real dates.
    if (!f5.empty() && !fechaValida(f5, "01/01/1850", "01/01/2500")) falla("La fecha de nacimiento no es válida.");
    // GrabarLinea keeps the country for kinds 3 and 4; for 1 and 2 it stores an empty text, so a
    // country in their lines is not checked.
    if ((t == 3 || t == 4) && f6.empty()) falla("Debe registrar el país de Residencia.");
    if ((t == 3 || t == 4) && !f6.empty() && !ExisteParam(db, "976", f6)) falla("El código de país es inválido.");
    if (!NumeroSimple(f7)) {
        falla("Debe registrar el Porcentaje de participación.");
    } else {
        const double v = Val(f7);
        if (v > 100) falla("El Porcentaje no puede ser mayor a 100%.");
        if (v < 0) falla("El Porcentaje no puede ser negativo.");
        if (v == 0) falla("El Porcentaje no puede ser 0.");
        // Without a point InStr gives 0 and the whole length counts: "50" gives 2 and passes,
        // while "12.345" gives 6 - 3 = 3 and fails. At 100 the test is left out, since "100" would
        // give 3; the length limit below still stops "100.000" with its 7 characters.
        if (v < 100 && utf8::Length(f7) - InStr(f7, ".") > 2) falla("El Porcentaje debe tener máximo 2 decimales.");
        if (utf8::Length(f7) > 6) falla("El Porcentaje ingresado debe tener memos de 6 caracteres.");
    }
    if (f8.empty()) falla("Debe registar la fecha en que se constituye como socio.");
    if (!f8.empty() && !fechaValida(f8, "01/01/1900", "31/12/" + run_.gsPeriodo))
        falla("La fecha en que se constituye como socio no es válida.");
    if (!f5.empty() && ClaveFecha(f5) > ClaveFecha(f8))
        falla(
            "La Fecha en que se constituye como socio, asociado, participacionista u otro no puede ser menor que la "
            "fecha de nacimiento.");
    if (!valida) return false;

    // Only lines without failures get here, so nuevo is not set for a refused one. A partner
    // already stored gets a report line too, yet the line stays valid and goes on as an update.
    nuevo = !Existe(c);
    if (!nuevo) {
        ++modificados_;
        InsertaLineaRep(prefijo + std::string(kYaExiste));
    }
    return true;
}

namespace {

// The lookup of a line's partner: its kind, its type (left out for a foreign company without
// one) and its number.
struct Busqueda {
    std::string sql;
    Params valores;
};

Busqueda BuscarSocio(const RunState& run, const std::string& ruc, const CamposLinea& c) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run.gsPeriodo, run.gsFormulario);
    Busqueda b{"SELECT * FROM " + TablaTrabajo(kTablaF935Socios) + clave.donde + " AND tipo_socio = ?",
               clave.valores};
    // The kind is stored as two digits, so "1" in the line must become "01" to match.
    b.valores.emplace_back(FormatNumber(Val(c[0]), "00"));
    // For kind 4 without a type the search goes by kind and number alone and matches whatever type
    // the row holds; with the condition it would look for type 0.
    if (!(c[1].empty() && Codigo(c[0]) == 4)) {
        b.sql += " AND tipo_doc_socio = ?";
        b.valores.emplace_back(Codigo(c[1]));
    }
    b.sql += " AND nro_doc_socio = ?";
    b.valores.emplace_back(c[2]);
    return b;
}

}  // namespace

bool frmImportarSocios::Existe(const CamposLinea& campos) {
    const Busqueda b = BuscarSocio(run_, sRuc, campos);
    return BaseAbierta(run_).OpenRecordset(b.sql, b.valores, RecordsetType::Snapshot).RecordCount() > 0;
}

void frmImportarSocios::GrabarLinea(const CamposLinea& c) {
    const Busqueda b = BuscarSocio(run_, sRuc, c);
    Recordset rs = BaseAbierta(run_).OpenRecordset(b.sql, b.valores, RecordsetType::Dynaset);
    // The key columns are written only for a new row; an existing one was found by them and keeps
    // its own.
    if (rs.Eof()) {
        rs.AddNew();
        EscribirClaveDeclaracion(rs, sRuc, run_);
        rs["tipo_socio"] = Value(FormatNumber(Val(c[0]), "00"));
        rs["tipo_doc_socio"] = Value(c[1].empty() && Codigo(c[0]) == 4 ? 0L : Codigo(c[1]));
        rs["nro_doc_socio"] = Value(c[2]);
    } else {
        rs.Edit();
    }
    const std::string tipoSocio = rs.Fields("tipo_socio").Text();
    auto fecha = [](const std::string& f) {
        const std::optional<Date> d = ParseDateDMY(f);
        return f.empty() || !d ? Value::Null() : Value(*d);
    };
    rs["des_nom_razon"] = Value(qz::Left(utf8::UpperText(c[3]), kLargoNombre));
    rs["fec_nac_socio"] = fecha(c[4]);
    rs["cod_pais"] = Value(tipoSocio == "01" || tipoSocio == "02" || tipoSocio == "05" ? std::string() : c[5]);
    rs["Porcentaje"] = Value(c[6]);
    rs["fec_cosnt_socio"] = fecha(c[7]);
    rs["cNumero"] = Value("000000");
    rs.Update();
    rs.Close();
}

bool frmImportarSocios::Admitir(bool nuevo) {
    bool dentro;
    if (nuevo) {
        // The count goes up before the test and stays up on a refusal: from "99" it becomes 100
        // and the partner enters, from "100" it becomes 101 and is refused. Deshacer puts back the
        // count that Empezar kept.
        const long regs = static_cast<long>(Val(sRegActuales)) + 1;
        sRegActuales = std::to_string(regs);
        dentro = regs <= kMaxSocios;
    } else {
        // Updates leave sRegActuales alone and have their own limit, on the count that ValidaLinea
        // raises.
        dentro = modificados_ <= kMaxSocios;
    }
    if (!dentro) Mensaje("Solo deben registrarse los 100 principales socios", vbExclamation);
    return dentro;
}

}  // namespace qz
