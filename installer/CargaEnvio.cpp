#include "installer/CargaEnvio.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "installer/Inskel.h"
#include "installer/Referencias.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "platform/text/Utf8.h"

namespace qz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCarpetaLista = "tmp";
constexpr std::string_view kArchivoLista = "env951.txt";
constexpr int kCamposLinea = 13;

// The entry of `carpeta` named `nombre` without regard to letter case; `nombre` itself when
// there is no such entry (the caller then reports the missing file under that name).
fs::path Buscar(const fs::path& carpeta, std::string_view nombre) {
    const fs::path exacto = carpeta / nombre;
    std::error_code ec;
    if (fs::exists(exacto, ec)) return exacto;
    for (fs::directory_iterator it(carpeta.empty() ? fs::path(".") : carpeta, ec), fin; !ec && it != fin;
         it.increment(ec)) {
        if (utf8::EqualNoCase(it->path().filename().string(), nombre)) return carpeta / it->path().filename();
    }
    return exacto;
}

// A number as the list writes it: blanks around it, an optional sign, digits with an optional
// fraction. Nothing for anything else (empty, letters, exponents, two points).
std::optional<double> Numero(std::string_view campo) {
    const std::string texto = Trim(campo);
    std::string_view s = texto;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    int digitos = 0;
    int puntos = 0;
    for (const char c : s) {
        if (c >= '0' && c <= '9') {
            ++digitos;
        } else if (c == '.') {
            ++puntos;
        } else {
            return std::nullopt;
        }
    }
    if (digitos == 0 || puntos > 1) return std::nullopt;
    double valor = 0;
    const char* inicio = texto.data() + (texto.front() == '+' ? 1 : 0);
    const auto [fin, ec] = std::from_chars(inicio, texto.data() + texto.size(), valor);
    if (ec != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
    return valor;
}

// Fields 5 to 7 become bytes as the original converted them: a fraction rounds half to the
// even neighbour, and the result must lie in 0 to 255.
std::optional<int> Byte(std::string_view campo) {
    const std::optional<double> n = Numero(campo);
    if (!n) return std::nullopt;
    const double r = std::nearbyint(*n);  // the default rounding mode: half to even
    if (r < 0 || r > 255) return std::nullopt;
    return static_cast<int>(r);
}

// Splits a line into its 13 fields, each ended by "|"; text after the 13th "|" is ignored.
// Nothing when the line has fewer than 13 "|".
std::optional<std::vector<std::string_view>> Campos(std::string_view linea) {
    std::vector<std::string_view> campos;
    std::size_t inicio = 0;
    while (static_cast<int>(campos.size()) < kCamposLinea) {
        const std::size_t fin = linea.find('|', inicio);
        if (fin == std::string_view::npos) return std::nullopt;
        campos.push_back(linea.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    return campos;
}

// The line's values, or the reason it cannot be loaded.
std::string LeerLinea(std::string_view texto, LineaEnvio& l) {
    const auto campos = Campos(texto);
    if (!campos) return "tiene menos de 13 campos terminados en \"|\"";
    const auto& c = *campos;
    l.tablaO = Trim(c[1]);
    if (l.tablaO.empty()) return "falta el nombre de la tabla (campo 2)";
    l.tablaD = c[2].empty() ? std::string(" ") : std::string(c[2]);
    l.tablaExt = Trim(c[3]);
    int* const bytes[] = {&l.indice, &l.obliga, &l.cTipDocD};
    for (int i = 0; i < 3; ++i) {
        const auto n = Byte(c[4 + i]);
        if (!n) return "el campo " + std::to_string(5 + i) + " no es un número entero de 0 a 255";
        *bytes[i] = *n;
    }
    double* const numeros[] = {&l.cDocIdD, &l.cFormulario, &l.cPeriodo, &l.cEstado, &l.cEnvio, &l.cSemana};
    for (int i = 0; i < 6; ++i) {
        const auto n = Numero(c[7 + i]);
        if (!n) return "el campo " + std::to_string(8 + i) + " no es un número";
        *numeros[i] = *n;
    }
    return {};
}

}  // namespace

fs::path ArchivoListaEnvio(std::string_view sysPath) {
    // The program folder is joined to "tmp" as the original joined them: directly.
    const fs::path carpetaTmp = fs::path(std::string(sysPath) + std::string(kCarpetaLista));
    const fs::path tmp = Buscar(carpetaTmp.parent_path(), kCarpetaLista);
    return Buscar(tmp, kArchivoLista);
}

ListaEnvio LeerListaEnvio(const fs::path& archivo) {
    ListaEnvio lista;
    const auto lineas = ReadLines(archivo);
    if (!lineas) {
        lista.error = "No se encontró el archivo de tablas de envío " + archivo.string() + ".";
        return lista;
    }
    int numero = 0;
    for (const std::string& texto : *lineas) {
        ++numero;
        // A doubled line end (CR CR LF) reads as an empty line between two rows.
        if (Trim(texto).empty()) continue;
        LineaEnvio linea;
        const std::string falla = LeerLinea(texto, linea);
        if (!falla.empty()) {
            lista.lineas.clear();
            lista.error =
                "Archivo " + archivo.string() + ", línea " + std::to_string(numero) + ": " + falla + ".";
            return lista;
        }
        lista.lineas.push_back(std::move(linea));
    }
    if (lista.lineas.empty()) lista.error = "Archivo " + archivo.string() + ": no tiene ninguna tabla.";
    return lista;
}

void GrabarEnvio(Inskel& inskel, const LineaEnvio& l) {
    const std::string formulario(kFormularioInskel);
    if (ExisteEnvio(inskel, l.tablaO)) {
        inskel.EjecutarSQL(
            "UPDATE envio_t SET tabla_d=?, tabla_ext=?, indice=?, obliga=?, c_tip_doc_d=?, c_doc_id_d=?, "
            "c_Formulario=?, c_periodo=?, c_estado=?, c_envio=?, c_semana=? WHERE formulario=? AND tabla_o=?",
            {Value(l.tablaD), Value(l.tablaExt), Value(l.indice), Value(l.obliga), Value(l.cTipDocD),
             Value(l.cDocIdD), Value(l.cFormulario), Value(l.cPeriodo), Value(l.cEstado), Value(l.cEnvio),
             Value(l.cSemana), Value(formulario), Value(l.tablaO)});
    } else {
        inskel.EjecutarSQL(
            "INSERT INTO envio_t VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {Value(formulario), Value(l.tablaO), Value(l.tablaD), Value(l.tablaExt), Value(l.indice),
             Value(l.obliga), Value(l.cTipDocD), Value(l.cDocIdD), Value(l.cFormulario), Value(l.cPeriodo),
             Value(l.cEstado), Value(l.cEnvio), Value(l.cSemana)});
    }
}

}  // namespace qz
