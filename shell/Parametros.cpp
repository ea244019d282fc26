/*
 * Looks up codes in the PARAM table and fills combos and grid columns from it. Numero selects a
 * catalogue, Argumento is the code, and Funcion is a fixed-width text from which names and flags
 * are cut by 1-based position and length. The single lookups return an empty text or false when no
 * row matches. A combo is loaded first and then positioned by code; the positioning functions cut
 * the code out of the item's text, so they depend on the item layouts built here.
 */
#include "shell/Parametros.h"

#include <cmath>
#include <string>

#include "platform/forms/DataGrid.h"
#include "platform/forms/ListControls.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

// Widths of the combo items.
constexpr int kItemBlanco = 75;
constexpr int kItemNombreTipoDoc = 60;
// With the description first, the code starts at character 171 of the item. With the code first,
// it fills 15 characters, five spaces follow, and the description starts at 21.
constexpr int kItemDescripcion = 170;
constexpr int kItemCodigo = 15;
constexpr int kColaCodigo = 10;  // the tail where UbicaComboCodigoFinal looks for the code

constexpr std::string_view kCatalogoUIT = "404";

// The location catalogues: catalogue, digits of the code that form its Argumento, name width.
struct NivelUbigeo {
    std::string_view catalogo;
    int digitos;  // 0: the whole code
    int ancho;
};
constexpr NivelUbigeo kDepartamento{"030", 2, 25};
// Province rows hold the name in 1-25 and flags from 27: reading 30 characters would take
// the first flags into the name.
constexpr NivelUbigeo kProvincia{"031", 4, 25};
constexpr NivelUbigeo kDistrito{"001", 0, 30};

std::string NombreUbigeo(Database& db, const NivelUbigeo& nivel, std::string_view ubigeo) {
    // For the code "150122" the department is looked up as "15", the province as "1501" and the
    // district as the whole "150122".
    const std::string argumento = nivel.digitos > 0 ? Left(ubigeo, nivel.digitos) : std::string(ubigeo);
    auto rs = db.OpenRecordset("SELECT * FROM PARAM WHERE Numero = ? AND Argumento = ?",
                               {Value(nivel.catalogo), Value(argumento)});
    if (rs.Eof()) return {};
    return Trim(Left(rs.Fields("Funcion").Text(), nivel.ancho));
}

void CargaComboTipoDocumento(Database& db, ComboBox& combo, std::int16_t posicion, bool blanco,
                             int inicioNombre, int largoNombre) {
    combo.Clear();
    // The blank item also serves as the match for an empty code, because its trimmed text is
    // empty.
    if (blanco) combo.AddItem(Space(kItemBlanco));
    // The values are bound in the order of the question marks: start and length of the name, then
    // the position of the flag that must be "1". format pads the code to two digits, so a stored
    // "1" is listed as "01".
    auto rs = db.OpenRecordset(
        "SELECT format(trim(Argumento),'00') AS Codigo, mid(Funcion,?,?) AS TipoDoc,"
        " mid(Funcion,46,2) AS LenDoc, mid(Funcion,128,1) AS TipoDato, mid(Funcion,130,1) AS TipoLongitud"
        " FROM PARAM WHERE Numero = '044' AND mid(Funcion,?,1) = '1'"
        " ORDER BY mid(Funcion,56,2), Argumento",
        {inicioNombre, largoNombre, posicion});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string codigo = rs.Fields("Codigo").Text();
        if (codigo == "02" || codigo == "03") continue;  // police and armed forces cards
        // The two-digit code, the five-character dash and the 60-character name take 67
        // characters, so the length and type data start at character 68.
        combo.AddItem(codigo + "  -  " + PadRight(rs.Fields("TipoDoc").Text(), kItemNombreTipoDoc) +
                      Trim(rs.Fields("LenDoc").Text()) + " " + Trim(rs.Fields("TipoDato").Text()) + " " +
                      Trim(rs.Fields("TipoLongitud").Text()));
    }
}

// Selects the items one by one (each selection raises the combo's Click) until `coincide`
// accepts one; the last item stays selected when none does.
template <class Coincide>
void UbicaCombo(ComboBox& combo, Coincide coincide) {
    combo.ListIndex = 0;
    // Counted once, before the selections raise Click: a handler must not add or remove items
    // while the search runs.
    const int cuenta = combo.ListCount();
    for (int i = 0; i < cuenta; ++i) {
        combo.ListIndex = i;
        if (coincide(combo.List(i))) return;
    }
}

// The numeric value of a code as a whole number when it is one ("01" -> 1).
Value ValorNumerico(const std::string& codigo) {
    const double v = Val(codigo);
    // Below 1e15 a double holds every whole number exactly and the cast fits in 64 bits. Anything
    // else, such as 1.5, stays a double.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return Value(static_cast<std::int64_t>(v));
    return Value(v);
}

void CargaValores(Database& db, Grid& grid, std::string_view columna, std::string_view numero, int inicio,
                  int longitud, bool numerico, int marca = 0) {
    std::string sql = "SELECT Funcion, Argumento FROM PARAM WHERE Numero = ?";
    Params params{Value(numero)};
    if (marca > 0) {  // as TipoDocPermitido: only the rows flagged "1" there
        sql += " AND mid(Funcion,?,1) = '1'";
        params.emplace_back(marca);
    }
    // Ordered by numeric value, so that "10" comes after "9" and not after "1".
    auto rs = db.OpenRecordset(sql + " ORDER BY val(Argumento)", params);
    if (rs.Eof()) return;  // the column stays as it was
    GridColumn& col = grid.Columns(columna);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string argumento = rs.Fields("Argumento").Text();
        // `numerico` decides whether the key is the number 1 or the text "01". Nothing here
        // removes items the column already has.
        col.AddValueItem(numerico ? ValorNumerico(argumento) : Value(argumento),
                         Mid(rs.Fields("Funcion").Text(), inicio, longitud));
    }
    // Switched on only once there are items to translate to.
    col.Translate = true;
}

}  // namespace

std::string NombreDepartamento(Database& db, std::string_view ubigeo) {
    return NombreUbigeo(db, kDepartamento, ubigeo);
}

std::string NombreProvincia(Database& db, std::string_view ubigeo) {
    return NombreUbigeo(db, kProvincia, ubigeo);
}

std::string NombreDistrito(Database& db, std::string_view ubigeo) {
    return NombreUbigeo(db, kDistrito, ubigeo);
}

// The length comes before the start in this signature, while the statement binds the start first;
// CargaComboParametro has the same order, CargaValoresParametro the opposite one. The code is
// compared untrimmed and the text is returned with its padding.
std::string LeeParametro(Database& db, std::string_view numero, std::string_view codigo,
                         std::int16_t longitud, std::int16_t inicio) {
    auto rs = db.OpenRecordset(
        "SELECT Argumento, mid(Funcion,?,?) AS Func FROM PARAM WHERE Numero = ? AND Argumento = ?",
        {inicio, longitud, Value(numero), Value(codigo)});
    if (rs.Eof()) return {};
    std::string func = rs.Fields("Func").Text();
    if (numero == tipodoc::kCatalogo && Trim(func) == "OTROS") return {};  // other documents print blank
    return func;
}

bool ExisteParam(Database& db, std::string_view numero, std::string_view codigo) {
    auto rs = db.OpenRecordset("SELECT Argumento FROM PARAM WHERE Numero = ? AND Argumento = ?",
                               {Value(numero), Value(Trim(codigo))});
    return !rs.Eof();
}

std::string DescripcionTipoDoc(Database& db, std::string_view codigo, std::uint8_t tamano) {
    // Only 1 asks for the long name; any other value gives the short one.
    const bool largo = tamano == 1;
    auto rs = db.OpenRecordset(
        "SELECT mid(Funcion,?,?) AS DescDoc FROM PARAM WHERE Numero = '044' AND Argumento = ?",
        {largo ? tipodoc::kNombreLargo : tipodoc::kNombreCorto,
         largo ? tipodoc::kLargoNombreLargo : tipodoc::kLargoNombreCorto, Value(Trim(codigo))});
    return rs.Eof() ? std::string() : rs.Fields("DescDoc").Text();
}

bool TipoDocPermitido(Database& db, std::string_view tipo, std::int16_t posicion) {
    const std::string t = Trim(tipo);
    // Compared without padding, unlike the "02" and "03" in the combo loader, which come out of
    // format.
    if (t == "2" || t == "3") return false;
    std::string sql = "SELECT Funcion FROM PARAM WHERE Numero = '044' AND Argumento = ?";
    Params params{Value(t)};
    // A position of 0 or less asks only whether the type exists in the catalogue.
    if (posicion > 0) {
        sql += " AND mid(Funcion,?,1) = '1'";
        params.emplace_back(posicion);
    }
    return !db.OpenRecordset(sql, params).Eof();
}

// Counts characters, not bytes: the inner loop takes in the UTF-8 continuation bytes (10xxxxxx).
// In "año/1" the "/" is at 4, although it is the fifth byte. The result is 1-based, 0 when not
// found, and `caracter` must be a single character.
int PosicionUltima(std::string_view texto, std::string_view caracter) {
    int posicion = 0, encontrada = 0;
    for (std::size_t i = 0; i < texto.size();) {
        std::size_t fin = i + 1;
        while (fin < texto.size() && (static_cast<unsigned char>(texto[fin]) & 0xC0) == 0x80) ++fin;
        ++posicion;
        if (texto.substr(i, fin - i) == caracter) encontrada = posicion;
        i = fin;
    }
    return encontrada;
}

void CargaComboTipoDocCorto(Database& db, ComboBox& combo, std::int16_t posicion, bool blanco) {
    CargaComboTipoDocumento(db, combo, posicion, blanco, tipodoc::kNombreCorto, tipodoc::kLargoNombreCorto);
}

void CargaComboTipoDoc(Database& db, ComboBox& combo, std::int16_t posicion, bool blanco) {
    CargaComboTipoDocumento(db, combo, posicion, blanco, tipodoc::kNombreLargo, tipodoc::kLargoNombreLargo);
}

std::string ValorUIT(Database& db, std::string_view anio) {
    // Years are compared as text, which works for four digits. With rows for 2008 and 2010, the
    // year 2009 gives the value of 2008; a year before the first row gives an empty text.
    Recordset rs = db.OpenRecordset(
        "SELECT MID(ARGUMENTO,1,4) AS PER, trim(FUNCION) AS UIT FROM PARAM WHERE numero = ? AND "
        "MID(ARGUMENTO,1,4) <= ? ORDER BY MID(ARGUMENTO,1,4), ARGUMENTO",
        {Value(kCatalogoUIT), Value(anio)});
    // The last row read wins: the latest year, and of several rows of that year the latest date.
    std::string uit;
    for (; !rs.Eof(); rs.MoveNext()) uit = FormatNumber(Val(rs["UIT"].Text()), "");
    return uit;
}

void CargaComboParametro(Database& db, ComboBox& combo, std::string_view numero, std::string_view filtro,
                         std::int16_t longitud, std::int16_t inicio, bool descripcionPrimero, bool blanco,
                         std::uint8_t orden, const Params& parametros) {
    combo.Clear();
    if (blanco) combo.AddItem(Space(kItemBlanco));
    Params params{inicio, longitud, Value(numero)};
    // `filtro` becomes part of the statement itself, after the WHERE condition, so it must be SQL
    // text beginning with its own AND. Values belong in `parametros`, in the order of its question
    // marks, which follow the three bound above.
    params.insert(params.end(), parametros.begin(), parametros.end());
    const std::string sql =
        "SELECT Argumento, mid(Funcion,?,?) AS Func FROM PARAM WHERE Numero = ? " + std::string(filtro) +
        (orden == kOrdenDescripcion ? " ORDER BY Func COLLATE NOCASE, Argumento" : " ORDER BY Argumento");
    auto rs = db.OpenRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string descripcion = rs.Fields("Func").Text();
        // Blanks in the first 15 characters drop the whole description, even if text follows
        // further on.
        if (Trim(Left(descripcion, 15)).empty()) descripcion.clear();
        const std::string codigo = rs.Fields("Argumento").Text();
        if (descripcionPrimero) {
            combo.AddItem(PadRight(descripcion, kItemDescripcion) + codigo);
        } else {
            combo.AddItem(PadRight(codigo, kItemCodigo) + Space(5) + descripcion);
        }
    }
}

void UbicaComboCodigo(ComboBox& combo, std::string_view codigo, std::int16_t longitud) {
    const std::string buscado = Trim(codigo);
    // `longitud` must stay within the code's part of the item: for a document type item "01  -
    // ..." a length of 2 gives "01", but 5 would give "01  -" and match nothing.
    UbicaCombo(combo, [&](const std::string& item) { return Trim(Left(item, longitud)) == buscado; });
}

void UbicaComboCodigoFinal(ComboBox& combo, std::string_view codigo, std::int16_t longitud) {
    const std::string buscado = Trim(codigo);
    UbicaCombo(combo, [&](const std::string& item) {
        // For items with the description first: the last ten characters hold the code behind
        // padding, eight spaces and "01" for instance. The length cuts only the item's code, so a
        // sought code longer than `longitud` is never found.
        return Left(Trim(Right(item, kColaCodigo)), longitud) == buscado;
    });
}

void CargaValoresTipoDoc(Database& db, Grid& grid, std::string_view columna) {
    // Numeric keys: the document type stored as "01" or "1" is entered as the number 1. No flag
    // position is passed, so the whole catalogue is loaded.
    CargaValores(db, grid, columna, tipodoc::kCatalogo, tipodoc::kNombreCorto, tipodoc::kLargoNombreCorto,
                 true);
}

void CargaValoresParametro(Database& db, Grid& grid, std::string_view columna, std::string_view numero,
                           std::int16_t inicio, std::int16_t longitud, bool numerico, std::int16_t marca) {
    CargaValores(db, grid, columna, numero, inicio, longitud, numerico, marca);
}

}  // namespace qz
