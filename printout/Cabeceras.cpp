// Heading blocks of the register lists and the per-box annex lists, as data, with one writer;
// the code lookups of the annexes.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "printout/Anexos.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Row step of every heading here. A band of 540 holds two rows of 270, which is why a frame
// encloses both lines of a column title; change the two together.
constexpr int kFila = 270;
constexpr int kAltoBanda = 540;
constexpr int kTamanoTituloBanda = 9;

// Horizontal extent of one frame; its top comes from the caller and its height is kAltoBanda. Most
// tables start their frames at the same left edge and let the right edges draw the column rules:
// {200, 3450} and {200, 4800} leave a column between 3450 and 4800.
struct Marco {
    int x1, x2;
};
// One printed line of a column title, so a title of two lines takes two entries with their own x.
// Any linea other than 1 prints on the lower row.
struct Columna {
    int x;
    int linea;  // 1 or 2
    std::string_view texto;
};
// Views only: the spans own nothing, so a Bloque must refer to arrays that outlive it, as the
// namespace-level tables below do.
struct Bloque {
    std::string_view titulo;
    std::span<const Marco> marcos;
    std::span<const Columna> columnas;
};

// The title bold at (250, yTexto - 270), the frames, then the column titles.
void EscribeBloque(EscritorReporte& e, std::string_view titulo, std::span<const Marco> marcos,
                   std::span<const Columna> columnas, int yCuadro, int yTexto, int tamano, int hoja) {
    // The title goes one row above yTexto, so the caller must keep that row free. With yTexto 1000
    // the title lands at 730, the first title line at 1000 and the second at 1270.
    e.ImprimePos(250, yTexto - kFila, titulo, true, tamano, hoja);
    for (const Marco& m : marcos) e.ImprimeCuadro(m.x1, yCuadro, m.x2, yCuadro + kAltoBanda, hoja);
    for (const Columna& c : columnas)
        e.ImprimePos(c.x, c.linea == 1 ? yTexto : yTexto + kFila, c.texto, false, tamano, hoja);
}

// A framed title row of size 9 at (300, yTexto); both positions one row lower after it.
void EscribeTituloBanda(EscritorReporte& e, std::string_view titulo, int& yCuadro, int& yTexto, int hoja) {
    // Here the title is printed at yTexto itself, not above it, and takes its own size instead of
    // the caller's tamano.
    e.ImprimePos(300, yTexto, titulo, true, kTamanoTituloBanda, hoja);
    e.ImprimeCuadro(200, yCuadro, 11200, yCuadro + kFila, hoja);
    // The positions are references, so the shift reaches the caller. From yCuadro 1000 the title
    // frame spans 1000 to 1270 and the column band then starts at 1270, directly under it.
    yCuadro += kFila;
    yTexto += kFila;
}

void Escribe(EscritorReporte& e, const Bloque& b, int yCuadro, int yTexto, int tamano, int hoja) {
    EscribeBloque(e, b.titulo, b.marcos, b.columnas, yCuadro, yTexto, tamano, hoja);
}

// ---- Register lists

constexpr Marco kMarcosDesuso[] = {{200, 12200}, {200, 3450},  {200, 4800},  {200, 6350}, {200, 7500},
                                   {200, 9200},  {200, 13800}, {200, 15400}, {200, 16600}};
// Each x sits a little to the right of the rule that opens its column, as 3500 after the rule at
// 3450. When a rule moves in the frame table, the titles of that column must move with it.
constexpr Columna kColumnasDesuso[] = {
    {1600, 1, "Tipo"},
    {1550, 2, "Activo"},
    {3500, 1, "Nro. Informe"},
    {3800, 2, "Técnico"},
    {4900, 1, "Fecha Informe"},
    {5000, 2, "Técnico"},
    {6400, 1, "Tipo"},
    {6400, 2, "Documento"},
    {8000, 1, "Número"},
    {8000, 2, "Documento"},
    {9500, 1, "Apellidos y Nombres "},
    {9500, 2, " o Razón Social "},
    {12500, 1, "Número de"},
    {12500, 2, "Colegiatura"},
    {14200, 1, "Valor del"},
    {14300, 2, " Bien"},
    {15500, 1, "Fecha de"},
    {15700, 2, "Desuso"},
};
constexpr Bloque kDesuso{"DESUSO U OBSCELECENCIA", kMarcosDesuso, kColumnasDesuso};

// The inner frames here lie side by side, each starting where the one before ends. The last
// column, from 9600, has no frame of its own and is closed by the outer one at 11200.
constexpr Marco kMarcosPerdidas[] = {{200, 11200}, {200, 1250},  {1250, 2200}, {2200, 3200},
                                     {3200, 4300}, {4300, 5700}, {5700, 7400}, {7400, 9600}};
constexpr Columna kColumnasPerdidas[] = {
    {500, 1, "Fecha"},
    {250, 2, "Perd. Ext."},
    {1350, 1, "Perd."},
    {1350, 2, "Indem.S."},
    {2300, 1, "H. Inut."},
    {2300, 2, "Acción J."},
    {3400, 1, "Hecho"},
    {3400, 2, "Prob. J."},
    {4400, 1, "Fecha"},
    {4400, 2, "Res. Jud."},
    {5800, 1, "Identif."},
    {5800, 2, "Juzgado"},
    {7600, 1, "Perdida Caso"},
    {7600, 2, "Fortuito, Fuerza"},
    {9700, 1, "Perdida delitos"},
    {9700, 2, "Depend. o Terc."},
};
constexpr Bloque kPerdidas{"DETALLE DE PERDIDAS EXTRAORDINARIAS", kMarcosPerdidas, kColumnasPerdidas};

constexpr Marco kMarcosSocios[] = {{200, 11200}, {200, 1250}, {200, 2500}, {200, 4150},
                                   {200, 6700},  {200, 7800}, {200, 9550}, {200, 10100}};
constexpr Columna kColumnasSocios[] = {
    {250, 1, "Tipo de"},     {250, 2, "Socio"},           {1350, 1, "Tipo"},
    {1350, 2, "Documento"},  {2600, 1, "Nro. Documento"}, {4200, 1, "Nombre o Razon Social"},
    {6800, 1, "Fecha Nac."}, {7900, 1, "Pais Resid."},    {9650, 1, "Porc."},
    {9650, 2, "Part."},      {10200, 1, "Fecha"},         {10200, 2, "Socio"},
};
constexpr Bloque kSocios{"REGISTRO DE PRINCIPALES SOCIOS", kMarcosSocios, kColumnasSocios};

constexpr Marco kMarcosMermas[] = {{200, 11200}, {200, 800},  {200, 2000}, {200, 3000},
                                   {200, 4250},  {200, 5750}, {200, 8000}, {200, 9600}};
constexpr Columna kColumnasMermas[] = {
    {250, 1, "Inf."},
    {250, 2, "Elab."},
    {900, 1, "Nro. Inf."},
    {2100, 1, "Fecha"},
    {2100, 2, "Informe"},
    {3100, 1, "Tipo"},
    {3100, 2, "Documento"},
    {4350, 1, "Nro. Documento"},
    {5850, 1, "Nombre o Razon Social"},
    {8100, 1, "Nro. Colegiatura"},
    {9700, 1, "Monto Merma"},
};
constexpr Bloque kMermas{"DETALLE DE MERMAS", kMarcosMermas, kColumnasMermas};

constexpr Marco kMarcosDesmedros[] = {{200, 11200}, {200, 800},  {200, 2000}, {200, 3500},
                                      {200, 5700},  {200, 7350}, {200, 8500}, {200, 9600}};
constexpr Columna kColumnasDesmedros[] = {
    {250, 1, "Dest."},          {250, 2, "Ante"},      {900, 1, "Tipo"},          {900, 2, "Documento"},
    {2050, 1, "Nro.Documento"}, {3600, 1, "Nombre o"}, {3600, 2, "Razon social"}, {5800, 1, "Juzgado Paz"},
    {7450, 1, "Fecha"},         {7450, 2, "ZEVORA"},   {8600, 1, "Fecha"},        {8600, 2, "Destruc."},
    {9700, 1, "Imp.Desmedro"},
};
constexpr Bloque kDesmedros{"DETALLE DE DESMEDROS", kMarcosDesmedros, kColumnasDesmedros};

constexpr Marco kMarcosRegalias[] = {{200, 11200}, {200, 1800}, {200, 3200}, {200, 5700}, {200, 9000}};
constexpr Columna kColumnasRegalias[] = {
    {250, 1, "Fecha"},        {250, 2, "Contrato"},         {1900, 1, "Tipo"},
    {1900, 2, "Documento"},   {3300, 1, "Nro.Documento"},   {5800, 1, "Nombre Beneficiario"},
    {5800, 2, "Domiciliado"}, {9100, 1, "Monto Devengado"},
};
constexpr Bloque kRegalias{"REGALIAS A BENEFICIARIOS DOMICILIADOS", kMarcosRegalias, kColumnasRegalias};

// No separate outer frame: the widest entry, up to 14500, closes the table on the right.
constexpr Marco kMarcosOperFin[] = {{200, 1250}, {200, 3000},  {200, 6050},
                                    {200, 9050}, {200, 11500}, {200, 14500}};
// The leading spaces are part of the placement. The last title starts at 11450, left of the rule
// at 11500, and its spaces push the visible text to the right.
constexpr Columna kColumnasOperFin[] = {
    {500, 1, "Tipo"},
    {250, 2, "Documento"},
    {1350, 1, "Nro. Documento"},
    {3100, 1, "Nombre o Razon Social"},
    {6050, 1, "     ¿Plazo de "},
    {6050, 2, "    duración indefinido ?"},
    {9050, 1, " Fecha Inicial del"},
    {9200, 2, "  Contrato"},
    {11650, 1, " Fecha Final del "},
    {11450, 2, "     Contrato"},
};
// The two titles stand apart from any Bloque because the same frames and columns serve both;
// CabeceraOperFinancieras picks one at run time.
constexpr std::string_view kTituloOperFinAdministradas = "OPERACIONES FINANCIERAS QUE LE HAN ADMINISTRADO";
constexpr std::string_view kTituloOperFinTerceros = "OPERACIONES FINANCIERAS ADMINISTRADAS A TERCEROS";

constexpr Marco kMarcosAlquileres[] = {{200, 11200}, {200, 5250}, {5250, 7200}, {7200, 9000}, {9000, 11200}};
constexpr Columna kColumnasAlquileres[] = {
    {250, 1, "Apellidos y nombres,denominación o razón social "},
    {250, 2, "del que le alquila o sub-alquila los bienes"},
    {5350, 1, "Tipo Documento"},
    {7300, 1, "Número Documento"},
    {9000, 1, "Monto anual alquiler"},
    {9800, 2, "(S/.)"},
};
constexpr Bloque kAlquileres{"ALQUILERES PAGADOS", kMarcosAlquileres, kColumnasAlquileres};

constexpr Marco kMarcosReorganizacion[] = {{200, 10500}, {200, 1600}, {1600, 10500}};
constexpr Columna kColumnasReorganizacion[] = {
    {250, 1, "Número de RUC"},
    {5350, 1, "Apellidos y Nombres / Razón social"},
};
constexpr Bloque kReorganizacion{"REORGANIZACIÓN DE SOCIEDADES", kMarcosReorganizacion,
                                 kColumnasReorganizacion};

// ---- Per-box annex lists

constexpr std::string_view kTituloAnexoCasilla = "Anexo Casilla ";
constexpr Marco kMarcosAnexoCasilla[] = {{200, 11200}, {200, 2300}, {200, 4700}, {200, 8800}};
constexpr Columna kColumnasAnexoCasilla[] = {
    {250, 1, "Tipo de documento"},
    {2500, 1, "Número de documento"},
    {4800, 1, "Nombre o Razón Social"},
    {9100, 1, "Saldo al 31/12/2010"},
};
// Shared by the lists of boxes 103 and 105 and by every other box CabeceraListaCasilla handles
// except 123, so a change here shows in all of them.
constexpr Marco kMarcosNormas[] = {{200, 11200}, {200, 2300}, {200, 4700}, {200, 6000}, {200, 8800}};
constexpr Columna kColumnasNormas[] = {
    {250, 1, "Tipo de norma"}, {2400, 1, "Número"}, {4800, 1, "Año"},
    {6100, 1, "Articulo"},     {9100, 1, "Monto"},
};
constexpr Marco kMarcosRentaExterior[] = {{200, 11200}, {200, 8800}};
constexpr Columna kColumnasRentaExterior[] = {
    {250, 1, "Nombre del país"},
    {9100, 1, "Monto del impuesto"},
};
// The adjacent literals join into one text; the space that ends the first piece keeps the words
// apart.
constexpr std::string_view kTituloLista103 =
    "III.-  DETALLE DEL RUBRO OTROS DEL ASISTENTE DE LA CASILLA 103 (Adiciones para determinar la Renta "
    "Imponible)";
constexpr std::string_view kTituloLista105 =
    "IV.-  DETALLE DEL RUBRO OTROS DEL ASISTENTE DE LA CASILLA 105 (Deducciones para determinar la Renta "
    "Imponible)";
constexpr std::string_view kTituloOtrasAdicDeduc = "OTRAS ADICIONES Y DEDUCCIONES DE MINERIA E HIDROCARBUROS";
constexpr Marco kMarcosOtrasAdicDeduc[] = {{200, 11200}, {200, 2300}, {200, 3900}, {200, 6700}, {200, 9400}};
constexpr Columna kColumnasOtrasAdicDeduc[] = {
    {250, 1, "Concesión"}, {2400, 1, "Tipo Adi/Ded"}, {4000, 1, "Tipo de norma"},
    {6800, 1, "Número"},   {9500, 1, "Monto"},
};

// The column frames and titles of a block without its title.
void EscribeColumnas(EscritorReporte& e, std::span<const Marco> marcos, std::span<const Columna> columnas,
                     int yCuadro, int yTexto, int tamano, int hoja) {
    // Meant to follow EscribeTituloBanda, which has already moved both positions down a row.
    // EscribeBloque would print its title in the row that band occupies.
    for (const Marco& m : marcos) e.ImprimeCuadro(m.x1, yCuadro, m.x2, yCuadro + kAltoBanda, hoja);
    for (const Columna& c : columnas)
        e.ImprimePos(c.x, c.linea == 1 ? yTexto : yTexto + kFila, c.texto, false, tamano, hoja);
}

// Codes of the annexes compared as two digits.
std::string CodigoDosDigitos(std::string_view codigo) {
    return FormatText(Trim(codigo), "00");
}

// The second parameter is a character position inside Funcion, counted from 1: only rows with a
// '1' there are kept. The name is the 11 characters from position 32. No order is requested, so
// the row order is whatever the database gives.
constexpr std::string_view kSqlTiposDoc =
    "SELECT Argumento, mid(Funcion,32,11) AS Nombre FROM PARAM WHERE Numero=? AND mid(Funcion,?,1)='1'";
constexpr std::string_view kSqlTiposActivo =
    "SELECT Argumento, mid(Funcion,1,30) AS Nombre FROM PARAM WHERE Numero=?";

// Copies the whole result into memory. The query must yield the columns Argumento and Nombre; with
// no rows the catalogue is empty and later lookups find no name.
NombresCatalogo::Catalogo LeeCatalogo(RunState& run, std::string_view sql, const Params& p) {
    NombresCatalogo::Catalogo catalogo;
    Recordset rs = BaseAbierta(run).OpenRecordset(sql, p, RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext())
        catalogo.emplace_back(CodigoDosDigitos(rs.Fields("Argumento").Text()),
                              Trim(rs.Fields("Nombre").Text()));
    rs.Close();
    return catalogo;
}
// Binds table "044" and flag position 82, in the order of the question marks in the query.
NombresCatalogo::Catalogo TiposDoc(RunState& run) {
    return LeeCatalogo(run, kSqlTiposDoc, {Value("044"), Value(82)});
}
NombresCatalogo::Catalogo TiposActivo(RunState& run) {
    return LeeCatalogo(run, kSqlTiposActivo, {Value("848")});
}

// The name of the first code of the catalogue that reads as `codigo`.
std::string NombrePorCodigo(const NombresCatalogo::Catalogo& catalogo, std::string_view codigo) {
    const std::string buscado = CodigoDosDigitos(codigo);
    for (const auto& [codigoLeido, nombre] : catalogo)
        if (codigoLeido == buscado) return nombre;
    return {};
}

// The fixed names replace whatever the catalogue holds. They compare the code exactly as passed,
// before any padding: "0" gives "OTROS", while "00" keeps the catalogue's name.
std::string NombreTipoDoc(const NombresCatalogo::Catalogo& tipos, std::string_view tipoDoc) {
    std::string nombre = NombrePorCodigo(tipos, tipoDoc);
    if (tipoDoc == "99") nombre = "CONSOLIDADO";
    if (tipoDoc == "0") nombre = "OTROS";
    return nombre;
}

}  // namespace

// Positions come by value in this and the other register headings, so the caller advances past the
// band on its own.
void CabeceraDesuso(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kDesuso, yCuadro, yTexto, tamano, hoja);
}
void CabeceraPerdidasExtraord(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kPerdidas, yCuadro, yTexto, tamano, hoja);
}
void CabeceraSocios(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kSocios, yCuadro, yTexto, tamano, hoja);
}
void CabeceraMermas(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kMermas, yCuadro, yTexto, tamano, hoja);
}
void CabeceraDesmedros(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kDesmedros, yCuadro, yTexto, tamano, hoja);
}
void CabeceraRegalias(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kRegalias, yCuadro, yTexto, tamano, hoja);
}
// Only indTipoOper 1 selects the "LE HAN ADMINISTRADO" title; every other value, 0 included,
// prints the one for third parties.
void CabeceraOperFinancieras(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja,
                             std::uint8_t indTipoOper) {
    EscribeBloque(e, indTipoOper == 1 ? kTituloOperFinAdministradas : kTituloOperFinTerceros, kMarcosOperFin,
                  kColumnasOperFin, yCuadro, yTexto, tamano, hoja);
}
void CabeceraAlquileres(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kAlquileres, yCuadro, yTexto, tamano, hoja);
}
void CabeceraReorganizacion(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    Escribe(e, kReorganizacion, yCuadro, yTexto, tamano, hoja);
}

// Takes the positions by reference like CabeceraListaCasilla but leaves them unchanged, since its
// title goes above yTexto and needs no band.
void CabeceraAnexoCasilla(EscritorReporte& e, int& yCuadro, int& yTexto, int tamano, int hoja,
                          std::int16_t casilla) {
    EscribeBloque(e, std::string(kTituloAnexoCasilla) + std::to_string(casilla), kMarcosAnexoCasilla,
                  kColumnasAnexoCasilla, yCuadro, yTexto, tamano, hoja);
}

// Whether the positions move depends on the box, so the caller must go on from the values it gets
// back. From yCuadro 1000, box 103 frames its title at 1000 to 1270 and its columns at 1270 to
// 1810, returning 1270; box 123 frames its columns at 1000 to 1540 and returns 1000.
void CabeceraListaCasilla(EscritorReporte& e, int& yCuadro, int& yTexto, int tamano, int hoja,
                          std::int16_t casilla) {
    if (casilla == 103 || casilla == 105) {
        EscribeTituloBanda(e, casilla == 103 ? kTituloLista103 : kTituloLista105, yCuadro, yTexto, hoja);
        EscribeColumnas(e, kMarcosNormas, kColumnasNormas, yCuadro, yTexto, tamano, hoja);
        return;
    }
    const std::string titulo = std::string(kTituloAnexoCasilla) + std::to_string(casilla);
    // Box 123 lists countries and tax amounts, so it takes the two-column table instead of the one
    // for legal norms.
    if (casilla == 123)
        EscribeBloque(e, titulo, kMarcosRentaExterior, kColumnasRentaExterior, yCuadro, yTexto, tamano, hoja);
    else
        EscribeBloque(e, titulo, kMarcosNormas, kColumnasNormas, yCuadro, yTexto, tamano, hoja);
}

// Always returns both positions one row lower, because the title uses a band of its own.
void CabeceraOtrasAdicDeduc(EscritorReporte& e, int& yCuadro, int& yTexto, int tamano, int hoja) {
    EscribeTituloBanda(e, kTituloOtrasAdicDeduc, yCuadro, yTexto, hoja);
    EscribeColumnas(e, kMarcosOtrasAdicDeduc, kColumnasOtrasAdicDeduc, yCuadro, yTexto, tamano, hoja);
}

// Reads the full catalogue from the database on every call. For many rows,
// NombresCatalogo::TipoDoc gives the same names while reading it once per object.
std::string NombreTipoDocAnexo(RunState& run, std::string_view tipoDoc) {
    return NombreTipoDoc(TiposDoc(run), tipoDoc);
}

// Also queries on every call; NombresCatalogo::TipoActivo is the variant that keeps what it read.
std::string NombreTipoActivo(RunState& run, std::string_view codigo) {
    return NombrePorCodigo(TiposActivo(run), codigo);
}

// lee runs only when the key is not yet stored. Empty names are stored too, so an unknown code is
// not looked up again. The returned reference points into nombres_ and must not outlive this
// object.
template <class F>
const std::string& NombresCatalogo::Busca(Clave clave, F lee) {
    auto it = nombres_.find(clave);
    if (it == nombres_.end()) it = nombres_.emplace(std::move(clave), lee()).first;
    return it->second;
}

// largo is part of the key so that a request with another length does not receive the name read
// for this one.
const std::string& NombresCatalogo::Parametro(std::string_view numero, const std::string& codigo,
                                              std::int16_t largo) {
    return Busca({std::string(numero), largo, codigo},
                 [&] { return LeeParametro(BaseAbierta(run_), numero, codigo, largo, 1); });
}

// The catalogue is loaded at the first name not yet stored and then kept for later codes. The key
// holds the code unpadded because "0" and "00" can give different names; the 0 fills the length,
// which plays no part here.
const std::string& NombresCatalogo::TipoDoc(const std::string& codigo) {
    return Busca({"044", 0, codigo}, [&] {
        if (!tiposDoc_) tiposDoc_ = TiposDoc(run_);
        return NombreTipoDoc(*tiposDoc_, codigo);
    });
}

// Works like TipoDoc with its own catalogue, but without fixed names: what the table lacks comes
// back empty.
const std::string& NombresCatalogo::TipoActivo(const std::string& codigo) {
    return Busca({"848", 0, codigo}, [&] {
        if (!tiposActivo_) tiposActivo_ = TiposActivo(run_);
        return NombrePorCodigo(*tiposActivo_, codigo);
    });
}

std::string TextoFechaReporte(const Value& v) {
    // Must come before ToDate, so that a missing or blank value prints as an empty cell and is
    // never converted. A value of 5 March 2010 gives "05/03/2010".
    if (v.IsMissing() || Trim(v.Text()).empty()) return {};
    return FormatDate(v.ToDate(), "dd/mm/yyyy");
}

}  // namespace qz
