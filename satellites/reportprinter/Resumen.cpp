// The summary of a stored return: the markup file and the plain report of GenerarResumen, with
// its lookups, amounts and trace.
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>

#include "common/Bancos.h"
#include "common/Spool.h"
#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "printout/EscritorReporte.h"
#include "satellites/reportprinter/Repluma.h"

namespace qz {

namespace {

constexpr std::string_view kFormatoMonto = "###,###,###,##0";
constexpr int kRellenoMaximo = 80;

// What each line of the summary shows.
enum class Dato {
    Documento,
    RazonSocial,
    Formulario,
    Periodo,
    Efectivo,  // cash column filled
    Cheque,    // cheque column filled: the three cheque lines
    Banco,
    NumeroCheque,
    SinPago,  // both columns empty
    Rectificatoria,
    Vacia,
    Tributo,
    Renta,
    Itf,
    Total,
    Pie,
};

struct LineaResumen {
    int y;  // in the markup file
    Dato dato;
    std::string_view rotulo;
};

// The markup file's lines, all at x 300; y 3500 and 4750 stay free.
constexpr LineaResumen kLineasMarcas[] = {
    {1500, Dato::Documento, "DOCUMENTO       : "},
    {1750, Dato::RazonSocial, "RAZON SOCIAL    : "},
    {2000, Dato::Formulario, "FORMULARIO      : "},
    {2250, Dato::Periodo, "PERIODO         : "},
    {2500, Dato::Efectivo, "FORMA DE PAGO   : EFECTIVO"},
    {2500, Dato::Cheque, "FORMA DE PAGO   : CHEQUE"},
    {2750, Dato::Banco, "BANCO           : "},
    {3000, Dato::NumeroCheque, "NUMERO CHEQUE   : "},
    {2500, Dato::SinPago, "FORMA DE PAGO   : EFECTIVO"},
    {3250, Dato::Rectificatoria, "RECTIFICATORIA  : "},
    {3750, Dato::Tributo, "TRIBUTO          IMP.RESULT.     MONTO PAGO"},
    {4000, Dato::Renta, "Renta "},
    {4250, Dato::Itf, "ITF   "},
    {4500, Dato::Total, "TOTAL "},
    {5000, Dato::Pie, "NC "},
};

// The plain report's lines: one blank less before each colon.
constexpr LineaResumen kLineasPlanas[] = {
    {0, Dato::Documento, "DOCUMENTO      : "},
    {0, Dato::RazonSocial, "RAZON SOCIAL   : "},
    {0, Dato::Formulario, "FORMULARIO     : "},
    {0, Dato::Periodo, "PERIODO        : "},
    {0, Dato::Efectivo, "FORMA DE PAGO  : EFECTIVO"},
    {0, Dato::Cheque, "FORMA DE PAGO  : CHEQUE"},
    {0, Dato::Banco, "BANCO          : "},
    {0, Dato::NumeroCheque, "NUMERO CHEQUE  : "},
    {0, Dato::SinPago, "FORMA DE PAGO  : EFECTIVO"},
    {0, Dato::Rectificatoria, "RECTIFICATORIA : "},
    {0, Dato::Vacia, ""},
    {0, Dato::Tributo, "TRIBUTO    IMP.RESULT.     MONTO PAGO"},
    {0, Dato::Renta, "Renta "},
    {0, Dato::Itf, "ITF   "},
    {0, Dato::Total, "TOTAL "},
    {0, Dato::Vacia, ""},
    {0, Dato::Pie, "NC "},
};

struct FormatoResumen {
    std::span<const LineaResumen> lineas;
    std::string_view sufijoFormulario;
    int anchoImpuesto;  // the tax column
    int anchoPago;      // the payment column
};
constexpr FormatoResumen kMarcas = {kLineasMarcas, "-KRM Renta Anual 2010", 21, 18};
constexpr FormatoResumen kPlano = {kLineasPlanas, "-KRM Renta Anual", 17, 16};

// "pPos|x|y|text|bold|10|0|": not bold, size 10, the first sheet; the text cleaned.
std::string Pos(int x, int y, std::string_view texto, std::string_view negrita = "False") {
    return "pPos|" + std::to_string(x) + "|" + std::to_string(y) + "|" + TextoReporte(texto) + "|" +
           std::string(negrita) + "|10|0|";
}

// A value of a line that cannot be read is left empty, so no line repeats the one before; a
// database that cannot be read ends the summary.
std::string Parte(const std::function<std::string()>& leer) {
    try {
        return leer();
    } catch (const DbError&) {
        throw;
    } catch (const std::exception&) {
        return {};
    }
}

std::string Monto(double valor) {
    return FormatNumber(valor, kFormatoMonto);
}

// A text column that holds a value other than blanks; Null is neither filled nor empty.
bool Lleno(const Value& v) {
    return !v.IsNull() && !Trim(v.Text()).empty();
}
bool Vacio(const Value& v) {
    return !v.IsNull() && Trim(v.Text()).empty();
}

}  // namespace

struct Repluma::Resumen {
    std::string tipDoc;     // the two characters of the command line
    std::int64_t tipo = 0;  // its numeric reading
    std::string ruc15;      // all 15 columns
    std::string ruc;        // trimmed
    std::string formulario, periodo, periodoConsulta, etiqueta, semana;
    // The header row.
    Value efectivo, cheque, banco, nroCheque, rectifica;
    // Boxes 146 and 165 (tax resulting for Renta and ITF), 180 and 181 (amount paid).
    double c146 = 0, c165 = 0, c180 = 0, c181 = 0;
};

std::string Repluma::FormatoSuma(double a, double b) {
    return Monto(a + b);
}

std::string Repluma::RellenarDerecha(std::string_view texto, int ancho) {
    const int largo = Len(texto);
    if (largo >= ancho) return std::string(texto);
    return Space(std::min(ancho - largo, kRellenoMaximo)) + std::string(texto);
}

std::string Repluma::PeriodoConsulta(std::string_view periodo) {
    return Right(periodo, 2) == "00" ? Left(periodo, 4) : std::string(periodo);
}

std::string Repluma::PeriodoMostrado(std::string_view periodo) {
    return Right(periodo, 2) == "00" ? Left(periodo, 4) : Right(periodo, 2) + "/" + Left(periodo, 4);
}

std::string Repluma::TextoConsultaCabecera(std::string_view tipDoc, std::string_view ruc,
                                           std::string_view periodoConsulta, std::string_view formulario) {
    // A line for a person to read: the statement with its values written in (the fields were
    // checked before, and what runs binds them). The document type is written as a number with
    // the blank that stands for its sign.
    constexpr std::string_view kTraza =
        "SELECT * FROM CAB WHERE Tip_doc_d={tipo} AND Doc_id_d='{ruc}'  AND PERIODO='{periodo}' "
        "AND Formulario='{formulario}'";
    const auto tipo = static_cast<long long>(Val(tipDoc));
    std::string linea(kTraza);
    for (const auto& [marca, valor] :
         {std::pair<std::string_view, std::string>{"{tipo}", (tipo < 0 ? "" : " ") + std::to_string(tipo)},
          {"{ruc}", Trim(ruc)},
          {"{periodo}", std::string(periodoConsulta)},
          {"{formulario}", std::string(formulario)}})
        linea.replace(linea.find(marca), marca.size(), valor);
    return linea;
}

void Repluma::EscribirTraza(std::string_view texto) {
    TextFileWriter traza(std::string(kArchivoTraza), TextFileWriter::Mode::Append);
    traza.WriteLine(texto);
    traza.Close();
}

std::string Repluma::NombreContribuyente(std::int64_t tipDoc, std::string_view ruc) {
    Recordset rs = sat_.gdbBase.OpenRecordset("SELECT Nombre FROM CONT WHERE Tip_doc_d = ? AND Doc_id_d = ?",
                                              {Value(tipDoc), Value(Trim(ruc))});
    return rs.Eof() ? std::string() : Trim(rs.Fields("Nombre").Text());
}

std::string Repluma::NombreTipoDocumento(std::int64_t tipDoc) {
    Recordset rs = sat_.gdbBase.OpenRecordset(
        "SELECT Funcion FROM PARAM WHERE Numero = '044' AND Argumento = ?", {Value(std::to_string(tipDoc))});
    if (rs.Eof()) return "RUC";
    const Value funcion = rs.Fields("Funcion");
    if (funcion.IsNull()) throw std::runtime_error("Invalid use of Null");
    return Trim(Mid(funcion.Text(), 32, 12));
}

void Repluma::CabeceraResumen() {
    const std::string lineas[] = {
        std::string(kEtiquetaFuente),
        EtiquetaHojas(1),
        std::string(kEtiquetaVertical),
        std::string(kEtiquetaColorVentana),
        Pos(300, 350, FormatDate(ahora_, "dd/mm/yyyy")),
        Pos(5500, 350, "Pag. 01/01"),
        Pos(300, 600, FormatDate(ahora_, "hh:nn:ss"), "false"),
        Pos(1300, 1100, "Resumen de declaración generada - Formulario 0951", "false"),
    };
    for (const auto& l : lineas) sat_.ImprimirLinea(l);
}

void Repluma::EscribirResumen(Resumen& r, bool marcas) {
    const FormatoResumen& formato = marcas ? kMarcas : kPlano;
    for (const LineaResumen& linea : formato.lineas) {
        const std::string rotulo(linea.rotulo);
        std::optional<std::string> texto;
        switch (linea.dato) {
            case Dato::Documento:
                texto = rotulo + Parte([&] { return NombreTipoDocumento(r.tipo); }) + "  " + r.ruc;
                break;
            case Dato::RazonSocial:
                texto = rotulo + Parte([&] { return NombreContribuyente(r.tipo, r.ruc15); });
                break;
            case Dato::Formulario:
                texto = rotulo + r.formulario + std::string(formato.sufijoFormulario);
                break;
            case Dato::Periodo:
                texto = rotulo + PeriodoMostrado(r.periodo);
                break;
            case Dato::Efectivo:
                if (Lleno(r.efectivo)) texto = rotulo;
                break;
            case Dato::Cheque:
                if (Lleno(r.cheque)) texto = rotulo;
                break;
            case Dato::Banco:
                if (Lleno(r.cheque)) {
                    // A bank code that holds no value gives neither code nor name.
                    const std::string codigo = Trim(r.banco.Text());
                    texto = rotulo + codigo + " - " + (r.banco.IsNull() ? std::string() : Parte([&] {
                                return NombreBanco(sat_.gdbBase, codigo);
                            }));
                }
                break;
            case Dato::NumeroCheque:
                if (Lleno(r.cheque)) texto = rotulo + Trim(r.nroCheque.Text());
                break;
            case Dato::SinPago:
                if (Vacio(r.efectivo) && Vacio(r.cheque)) texto = rotulo;
                break;
            case Dato::Rectificatoria:
                texto =
                    rotulo + (Parte([&] { return std::string(Val(r.rectifica.Text()) != 0 ? "SI" : "NO"); }));
                break;
            case Dato::Vacia:
            case Dato::Tributo:
                texto = rotulo;
                break;
            case Dato::Renta:
                texto = rotulo + RellenarDerecha(Monto(r.c146), formato.anchoImpuesto) +
                        RellenarDerecha(Monto(r.c180), formato.anchoPago);
                break;
            case Dato::Itf:
                texto = rotulo + RellenarDerecha(Monto(r.c165), formato.anchoImpuesto) +
                        RellenarDerecha(Monto(r.c181), formato.anchoPago);
                break;
            case Dato::Total:
                texto = rotulo + RellenarDerecha(FormatoSuma(r.c146, r.c165), formato.anchoImpuesto) +
                        RellenarDerecha(FormatoSuma(r.c180, r.c181), formato.anchoPago);
                break;
            case Dato::Pie:
                texto = rotulo + r.etiqueta + "  Fec.Generación: " + FormatDate(ahora_, "dd/mm/yyyy");
                break;
        }
        if (!texto) continue;
        sat_.ImprimirLinea(marcas ? Pos(300, linea.y, *texto) : TextoReporte(*texto));
    }
}

std::string Repluma::GenerarResumen(std::string_view tipDoc, std::string_view ruc,
                                    std::string_view formulario, std::string_view periodo,
                                    std::string_view etiqueta, std::string_view semana) {
    ahora_ = Now();
    Resumen r;
    r.tipDoc = tipDoc;
    r.tipo = static_cast<std::int64_t>(Val(tipDoc));
    r.ruc15 = ruc;
    r.ruc = Trim(ruc);
    r.formulario = formulario;
    r.periodo = periodo;
    r.periodoConsulta = PeriodoConsulta(periodo);
    r.etiqueta = etiqueta;
    r.semana = semana;
    const std::string traza = TextoConsultaCabecera(tipDoc, ruc, r.periodoConsulta, formulario);
    // The header of the return by document type, taxpayer, period and form.
    const ClaveSql clave = ClaveDeclaracion(r.ruc, r.periodoConsulta, r.formulario, {.tipDoc = r.tipo});
    const std::string consulta = "SELECT * FROM " + std::string(kTablaCab) + clave.donde;
    const auto leerCabecera = [&](const Recordset& rs) {
        r.efectivo = rs.Fields("Efectivo");
        r.cheque = rs.Fields("Cheque");
        r.banco = rs.Fields("BCOLIBRAD");
        r.nroCheque = rs.Fields("nrocheque");
        r.rectifica = rs.Fields("Rectifica");
    };

    // Pass 1: the markup file, written aside in RPT; it is named and registered once the run's
    // other files are written.
    marcas_.reset();
    sat_.AbrirReporteNuevo(sat_.gsRutaReportes);
    EscribirTraza(traza);
    for (Recordset rs = sat_.gdbBase.OpenRecordset(consulta, clave.valores); !rs.Eof(); rs.MoveNext()) {
        CabeceraResumen();
        leerCabecera(rs);
        Recordset det = sat_.gdbBase.OpenRecordset(
            "SELECT CASILLA, I_VALOR FROM " + std::string(kTablaDet) + clave.donde +
                " AND (CASILLA = '146' OR CASILLA = '180' OR CASILLA = '165' OR CASILLA = '181')",
            clave.valores);
        for (; !det.Eof(); det.MoveNext()) {
            const std::optional<double> monto = ParseNumericText(det.Fields("I_VALOR").Text());
            if (!monto) continue;
            switch (static_cast<int>(Val(det.Fields("CASILLA").Text()))) {
                case 146:
                    r.c146 = *monto;
                    break;
                case 165:
                    r.c165 = *monto;
                    break;
                case 180:
                    r.c180 = *monto;
                    break;
                case 181:
                    r.c181 = *monto;
                    break;
                default:
                    break;
            }
        }
        EscribirResumen(r, true);
    }
    marcas_ = sat_.ApartarReporte();
    tipDocMarcas_ = r.tipDoc;
    rucMarcas_ = r.ruc15;

    // Pass 2: the plain report, with the amounts of pass 1.
    const std::string base = r.formulario + r.periodo + r.semana + r.etiqueta;
    const std::string plano = sat_.gsRutaReportes + base + ".PRN";
    if (!Satelite::DentroDeCarpeta(plano, sat_.gsRutaReportes))
        throw TextFileError("Nombre de archivo no válido: " + plano);
    sat_.AbrirReporte(plano);
    EscribirTraza(traza);
    Recordset rs = sat_.gdbBase.OpenRecordset(consulta, clave.valores);
    if (!rs.Eof()) {
        leerCabecera(rs);
        EscribirResumen(r, false);
    }
    sat_.CerrarReporte();
    return base;
}

std::string Repluma::RegistrarResumen() {
    if (!marcas_) throw TextFileError("No hay un reporte por registrar en " + sat_.gsRutaReportes);
    const auto marcas = std::move(marcas_);
    std::filesystem::path nombrado;  // the markup file once named, until its row is stored
    try {
        return RegistrarSpool(
            sat_.gdbBase, sat_.gsSysUser, kRepResumen, Value(tipDocMarcas_), rucMarcas_,
            [&](const std::string& archivo) {
                const std::string ruta = sat_.gsRutaReportes + archivo;
                if (!Satelite::DentroDeCarpeta(ruta, sat_.gsRutaReportes))
                    throw TextFileError("Nombre de archivo no válido: " + ruta);
                if (!marcas->CloseAsNew(ruta)) return false;
                nombrado = ruta;
                return true;
            },
            std::filesystem::path(sat_.gsRutaReportes));
    } catch (...) {
        // A row not stored after the file was named: no file stands without its row.
        std::error_code ec;
        if (!nombrado.empty()) std::filesystem::remove(nombrado, ec);
        throw;
    }
}

}  // namespace qz
