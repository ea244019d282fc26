/*
 * Turns the constant tables below into rows of Param, in one of three runs. Most tables hold the
 * values of a record apart, and a function beside them lays these out at fixed positions through
 * Campo; the literal tables are taken as they stand. OperacionesParam picks the tables of a run
 * and returns one flat list of operations, and CargarParametros walks that list in order, sending
 * each operation to the statement its type calls for. The whole list exists before the first
 * statement runs, so a value too wide for its field stops the run with nothing executed.
 */
#include "installer/CargaParametros.h"

#include <stdexcept>
#include <string_view>

#include "installer/Inskel.h"
#include "installer/Referencias.h"
#include "platform/text/Fixed.h"

namespace qz {

namespace {

// ---- Builders of the fixed-position records ---------------------------------------------------

// The text padded with blanks to exactly `ancho` characters. A longer text is a fault of the
// tables below, never cut.
std::string Campo(std::string_view texto, int ancho) {
    // One character too many would shift each field after it in the record, hence a check and no
    // cut. Campo("DNI", 12) gives the three letters and nine blanks; a text of 13 characters for
    // that width throws. A text of exactly the width passes with no blank added.
    if (Len(texto) > ancho) {
        // As a std::exception this ends the step in Paso (CargaDatos.cpp), which shows the message
        // and commits nothing. The quoted text tells which table entry is too long.
        throw std::logic_error("campo más largo que su ancho: \"" + std::string(texto) + "\"");
    }
    return PadRight(texto, ancho);
}

// ---- "996": detail tables and their sent copies ----

struct TablaDetalle {
    // One entry makes two rows of "996": the first three fields describe the table, the last three
    // its copy. In each entry the copy's code is the table's plus one (370 and 371), and a new
    // pair needs two codes that are still free.
    int codigo;
    std::string_view tabla;
    int numero;
    int codigoCopia;
    std::string_view copia;
    // Given on its own because it is not always the table's number: F935CASEF has 6 and 6,
    // F935NODOMIC has 7 and 8.
    int numeroCopia;
};

// 1-15 table, 16 "R", 18-21 "1000", 22-25 the number right-aligned.
std::string RegistroTablaDetalle(std::string_view tabla, int numero) {
    // F935CASEF with number 6 gives nine letters and six blanks (1-15), "R 1000" (16-21) and three
    // blanks with the 6 (22-25): 25 characters. Only the name passes the width check of Campo; the
    // number has to fit four digits by itself.
    return Campo(tabla, 15) + "R 1000" + PadLeft(std::to_string(numero), 4);
}

// clang-format off
constexpr TablaDetalle kTablasCatalogo996[] = {
    {370, "F935CASEF", 6, 371, "HF935CASEF", 6},
    {374, "F935GNDOMRRTA", 6, 375, "HF935GNDOMRRTA", 6},
    {376, "F935VEHIC", 6, 377, "HF935VEHIC", 6},
    {378, "F935NODOMIC", 7, 379, "HF935NODOMIC", 8},
    {380, "F935MOVDA_IME", 6, 381, "HF935MOVDA_IME", 6},
    {382, "F935MOV_IME", 6, 383, "HF935MOV_IME", 6},
    {545, "F945BALANCE", 5, 546, "HF945BALANCE", 6},
    {547, "F945ADICDEDUC", 6, 548, "HF945ADICDEDUC", 7},
    {552, "F951CREDITOS", 5, 553, "HF951CREDITOS", 6},
    {386, "F935ALQUILER", 6, 387, "HF935ALQUILER", 6},
    {388, "F935DETVAR", 6, 389, "HF935DETVAR", 6},
    {392, "F935HIDROCAR", 5, 393, "HF935HIDROCAR", 6},
    {394, "F935RTAFTEEXT", 5, 395, "HF935RTAFTEEXT", 6},
    {398, "F935SOCIOS", 5, 399, "HF935SOCIOS", 6},
    {400, "F935MERMAS", 5, 401, "HF935MERMAS", 6},
    {402, "F935DESMEDROS", 5, 403, "HF935DESMEDROS", 6},
    {404, "F935REGALIAS", 5, 405, "HF935REGALIAS", 6},
    {406, "F935PEREXTRA", 5, 407, "HF935PEREXTRA", 6},
    {470, "F937MINERIA", 5, 471, "HF937MINERIA", 6},
    {472, "F937HIDROCAR", 5, 473, "HF947HIDROCAR", 6},
    {478, "F937REDUIT", 6, 479, "HF937REDUIT", 6},
    {554, "F951DONAC", 8, 555, "HF951DONAC", 9},
    {515, "F941MINERIA", 5, 516, "HF941MINERIA", 6},
    {517, "F941HIDROCAR", 5, 518, "HF941HIDROCAR", 6},
    {519, "F941DISLEG", 7, 520, "HF941DISLEG", 8},
    {530, "F943ADMINH", 6, 531, "HF943ADMINH", 7},
    {532, "F943DEMINH", 6, 533, "HF943DEMINH", 7},
    {534, "F943DESUSO", 8, 535, "HF943DESUSO", 9},
    {536, "F943OTRAS", 9, 537, "HF943OTRAS", 10},
    {538, "F943REOEMP", 6, 539, "HF943REOEMP", 7},
    {523, "F943OPERFIN", 6, 524, "HF943OPERFIN", 7},
};
// clang-format on

// ---- Rows written exactly as they stand ----

struct FilaLiteral {
    // Together with argumento this identifies the row: "845" appears twice in kFormulario, told
    // apart by the argument alone.
    std::string_view numero;
    std::string_view argumento;
    // Stored without padding or a width check, so blanks inside the text count as positions. In
    // the "856" row, five blanks after the date fill 15-19 and bring 790 to position 20; dropping
    // one would move the box number.
    std::string_view funcion;
    std::string_view correlativo;
};

// "992", "845" and "880" (run A).
constexpr FilaLiteral kFormulario[] = {
    {"992", "0951", "1", ""},
    {"845", "0951 146 CO", "0- +505-141-144+145", ""},
    {"845", "0951 505 CO", "0- +139+142", ""},
    {"880", "0951", "1 20070601 20991231 20070301", "000"},
};

// "404": tax unit from a date on, oldest first.
constexpr FilaLiteral kUit[] = {
    {"404", "20040101", "00003200.00", "011"}, {"404", "20050101", "00003300.00", "012"},
    {"404", "20060101", "00003400.00", "013"}, {"404", "20070101", "00003450.00", "014"},
    {"404", "20080101", "00003500.00", "000"}, {"404", "20090101", "00003550.00", "000"},
    {"404", "20100101", "00003600.00", "000"},
};

// "856": version of the form's programs; 1-3 version, 5-14 date, 20-22 the box that holds it.
constexpr FilaLiteral kVersion[] = {
    {"856", "0951", "1.0 07/04/2011     790", ""},
};

// Lists of free text, one text a row, unpadded.
// clang-format off
constexpr FilaLiteral kTextos[] = {
    {"861", "1", "Sociedades e Instituciones religiosas (inc. a) del art. 19° del TUO de la Ley del Impuesto a la Renta)", ""},
    {"861", "2", "Fundaciones afectas y  asociaciones sin fines de lucro (inc. b) del art. 19° del TUO de la Ley del Impuesto a la Renta)", ""},
    {"861", "3", "Univ. Privadas constituidas bajo la forma jurídica-art.6° Ley 23733(inciso m) del art.19° del TUO de la Ley del Impto. a la Renta)", ""},
    {"861", "4", "Ley 29482 Prom. Desarrollo Act. Productivas Zonas Altoandinas", ""},
    {"861", "5", "Otros - Especifique", ""},
    {"832", "1", "Sector Público Nacional (inc. a) del art. 18° del TUO de la Ley del Impuesto a la Renta)", ""},
    {"832", "2", "Fundac. establec.para fines de cultura,investig.superior,benefic.,Asist.social y hospit.y Benef.social.(inc.c)art.18°TUO Ley Impto.a la Rta.", ""},
    {"832", "3", "Entidades de auxilio mutuo (inc. d) del art. 18° del TUO de la Ley de Impuesto a la Renta", ""},
    {"832", "4", "Comunidades campesinas (inc. e) del art. 18° del TUO de la Ley del Impuesto a la Renta)", ""},
    {"832", "5", "Comunidades nativas (inc. f) del art. 18° del TUO de la Ley de Impuesto a la Renta)", ""},
    {"832", "6", "Otros - Especifique", ""},
    {"833", "1", "Ley", ""},
    {"833", "2", "Decreto Ley ", ""},
    {"833", "3", "Decreto Supremo", ""},
    {"833", "4", "Decreto Legislativo", ""},
    {"833", "5", "Decreto de Urgencia", ""},
    {"833", "9", "Otros", ""},
    {"835", "1", "Fusión por Constitución", ""},
    {"835", "2", "Fusión por Absorción", ""},
    {"835", "3", "Escisión por División", ""},
    {"835", "4", "Escisión por Segregación", ""},
    {"835", "5", "Otras formas de Reorg. De Sociedades", ""},
    {"836", "1", "Juzgado Civil", ""},
    {"836", "2", "Juzgado Penal", ""},
    {"836", "3", "Corte superior", ""},
    {"836", "4", "Corte Suprema", ""},
    {"838", "1", "Profesional Independiente competente y colegiado", ""},
    {"838", "2", "Organismo Técnico Competente", ""},
    {"839", "1", "Notario Publico", ""},
    {"839", "2", "Juez de Paz", ""},
    {"841", "01", "Persona Natural Domiciliado", ""},
    {"841", "02", "Persona Juridica Domiciliado", ""},
    {"841", "03", "Persona Natural No Domiciliado", ""},
    {"841", "04", "Persona Juridica No Domiciliado", ""},
    {"841", "05", "Consolidado", ""},
    {"860", "1", "En Efectivo", ""},
    {"860", "2", "En Títulos Valores", ""},
    {"860", "3", "En Bienes Muebles (distintos a Títulos Valores)", ""},
    {"860", "4", "En Bienes Inmuebles", ""},
    {"860", "9", "Otros (Especificar)", ""},
    {"847", "1", "Sector Agrario - Ley 27360", ""},
    {"847", "2", "Acuicultura Ley N° 27460 Ley de Promoción y Desarrollo de la Acuicultura", ""},
    {"847", "3", "Empresa industrial ubicada en Zona de Frontera – Ley N° 27158", ""},
    {"847", "5", "Construcción - Determinación de la Renta segun Inc a) art°63° del TUO del Impuesto a la Renta", ""},
    {"847", "6", "Construcción - Determinación de la Renta segun Inc b) art°63° del TUO del Impuesto a la Renta", ""},
    {"847", "7", "Construcción - Determinación de la Renta segun Inc c) art°63° del TUO del Impuesto a la Renta", ""},
    {"847", "9", "Otros - Especifique", ""},
    {"848", "1", "1. Ganado de trabajo y reproducción; redes de pesca.", ""},
    {"848", "2", "2. Vehículos de Transporte terrestre (excepto ferrocarriles); hornos en general.", ""},
    {"848", "3", "3. Maquinaria y equipo utilizados por las actividades minera, petrolera y de construcción; excepto muebles, enseres y equipo de oficina.", ""},
    {"848", "4", "4. Equipos de procesamiento de datos.", ""},
    {"848", "5", "5. Maquinaria y Equipo adquirido a partir de 01.01.91.", ""},
    {"848", "6", "6. Otros bienes del Activo Fijo.", ""},
};
// clang-format on

// The free-text catalogues of each run, in the order they are written.
constexpr std::string_view kTextosCorridaB[] = {"861", "832", "833", "835", "836",
                                                "838", "839", "841", "860"};
// A catalogue of kTextos is written only if its number stands in one of these two lists, so a new
// one has to be added here or above as well. A number in both lists would be written by both runs.
constexpr std::string_view kTextosCorridaC[] = {"847", "848"};

// ---- "001" districts and "031" provinces ----

struct Ubicacion {
    // Entries of type B carry only number and argument. Their other fields are empty and are never
    // laid out.
    TipoOperacion tipo;
    std::string_view numero;  // "001" district, "031" province
    // Six digits for a district, four for a province. The districts added under province "1607"
    // start with its four digits: "160701" to "160706".
    std::string_view argumento;
    // The limit depends on the kind of row: 30 characters in a district, 25 in a province.
    std::string_view nombre;
    std::string_view cuatro;  // district positions 32-35
    std::string_view dos1;    // 37-38
    std::string_view dos2;    // 40-41
    std::string_view dos3;    // 43-44
    std::string_view puntos;  // 46-51
    std::string_view codigo;  // 53-58, left-aligned
    // Ten flags, as in marcas2. Both groups are used by the two layouts but at other positions:
    // this one is at 60-69 in a district and at 27-36 in a province.
    std::string_view marcas1;
    std::string_view marcas2;
};

// District (80): 1-30 name, 32-35, 37-38, 40-41, 43-44, 46-51, 53-58, 60-69, 71-80.
// Province (47): 1-25 name, 27-36 and 38-47 flags.
std::string RegistroUbicacion(const Ubicacion& u) {
    // A province takes only the name and the two flag groups; what the fields between them hold is
    // ignored. "DATEM DEL MARAÑON" has 17 characters, gets eight blanks to reach 25, and the
    // record ends at 47. Any number other than "031" gets the district layout.
    if (u.numero == "031")
        return Campo(u.nombre, 25) + " " + Campo(u.marcas1, 10) + " " + Campo(u.marcas2, 10);
    // The widths add up to 72, and the single blanks at 31, 36, 39, 42, 45, 52, 59 and 70 make 80.
    // An empty field still takes its full width, which is what keeps the flags of "170204" at
    // 60-69 although the fields before them are blank.
    return Campo(u.nombre, 30) + " " + Campo(u.cuatro, 4) + " " + Campo(u.dos1, 2) + " " + Campo(u.dos2, 2) +
           " " + Campo(u.dos3, 2) + " " + Campo(u.puntos, 6) + " " + Campo(u.codigo, 6) + " " +
           Campo(u.marcas1, 10) + " " + Campo(u.marcas2, 10);
}

constexpr auto G = TipoOperacion::Grabar;
constexpr auto B = TipoOperacion::Borrar;
// Here the letter is an operation type. The run with the same letter is always written
// CorridaParam::A.
constexpr auto A = TipoOperacion::Actualizar;

// First group (run B), Correl_param "000".
// clang-format off
constexpr Ubicacion kUbicacionesB[] = {
    {G, "001", "080910", "PICHARI", "0103", "03", "03", "05", "......", "0101", "1000000000", "0000000000"},
    {G, "001", "211210", "SAN PEDRO DE PUTINA PUNCO", "0213", "03", "03", "05", "......", "021101", "1000000000", "0000000000"},
    {G, "001", "240203", "CANOAS DE PUNTA SAL", "0083", "03", "03", "05", "......", "0081", "0000000000", "1000000000"},
    {G, "001", "160114", "TENIENTE MANUEL CLAVERO", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
    {G, "031", "1607", "DATEM DEL MARAÑON", "", "", "", "", "", "", "0100000000", "0000000000"},
    {B, "001", "160203", "", "", "", "", "", "", "", "", ""},
    {B, "001", "160204", "", "", "", "", "", "", "", "", ""},
    {B, "001", "160207", "", "", "", "", "", "", "", "", ""},
    {B, "001", "160208", "", "", "", "", "", "", "", "", ""},
    {B, "001", "160209", "", "", "", "", "", "", "", "", ""},
    {G, "001", "160701", "BARRANCA", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
    {G, "001", "160702", "CAHUAPANAS", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
    {G, "001", "160703", "MANSERICHE", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
    {G, "001", "160704", "MORONA", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
    {G, "001", "160705", "PASTAZA", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
    {G, "001", "160706", "ANDOAS", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
};
// clang-format on

// Second group (run C), Correl_param empty. "170204" leaves positions 31-59 blank.
// clang-format off
constexpr Ubicacion kUbicacionesC[] = {
    {G, "001", "100111", "PILLCO MARCA", "0193", "03", "03", "05", "......", "0191", "1000000000", "0000000000"},
    {G, "001", "250107", "MANANTAY", "0153", "02", "03", "05", "......", "0151", "1000000000", "0000000000"},
    {B, "001", "160111", "", "", "", "", "", "", "", "", ""},
    {G, "001", "160511", "YAQUERANA", "0123", "03", "03", "05", "......", "0121", "0100000000", "0000000000"},
    {G, "001", "230402", "HEROES ALBARRACIN", "0113", "03", "03", "05", "......", "0111", "1000000000", "1000000000"},
    {G, "001", "170204", "HUEPETUHE", "", "", "", "", "", "", "0100000000", "0000000000"},
};
// clang-format on

// ---- "004" banks ----

struct Banco {
    // Goes into the row's argument, not into the record that RegistroBanco builds.
    std::string_view codigo;
    std::string_view nombre;
    std::string_view corto;
};

// 1-36 name, 38-49 short name, 50-61 a tail that every row carries.
std::string RegistroBanco(const Banco& b) {
    // 36 + 1 + 12 + 12 = 61 characters. No blank is set between the short name and the tail: after
    // "BNP PARIBAS", with 11 characters, the one blank seen is padding, and a short name of 12
    // would touch the "15".
    return Campo(b.nombre, 36) + " " + Campo(b.corto, 12) + "15 1 2 3 110";
}

constexpr Banco kBancos[] = {
    {"09", "SCOTIABANK PERU", "SCOTIABANK"},
    {"53", "HSBC BANK PERU S.A.", "HSBC"},
    {"54", "BANCO FALABELLA PERU", "FALABELLA"},
    {"50", "BNP PARIBAS", "BNP PARIBAS"},
};

// ---- "842", "918", "919", "926", "927": foreign parties, investments, trusts ----

struct ServicioNoDomiciliado {
    std::string_view codigo;
    std::string_view texto;
    // Both numbers are kept as text so that their leading zeros and two decimals reach the record
    // exactly as written; each fills its six positions.
    std::string_view tasa1;  // ddd.dd, or empty
    std::string_view tasa2;
};

// 83: 1-70 text, 71-76 and 78-83 two numbers.
std::string RegistroServicio(const ServicioNoDomiciliado& s) {
    // For code "16" the text has 27 characters and gets 43 blanks, then come 100.00 at 71-76, a
    // blank at 77 and 004.99 at 78-83. Code "99" has no numbers, yet its record is 83 long too,
    // with blanks in their place.
    return Campo(s.texto, 70) + Campo(s.tasa1, 6) + " " + Campo(s.tasa2, 6);
}

// clang-format off
constexpr ServicioNoDomiciliado kServicios[] = {
    {"01", "ACTIVIDADES DE SEGUROS", "007.00", "030.00"},
    {"02", "ALQUILER DE AERONAVES", "060.00", "010.00"},
    {"03", "ALQUILER DE NAVES", "080.00", "010.00"},
    {"04", "SERVICIO DE TELECOMUNICACIONES ENTRE LA REPUBLICA Y EL EXTRANJERO", "005.00", "030.00"},
    {"05", "TRANSPORTES AEREO", "001.00", "030.00"},
    {"06", "FLETAMIENTO O TRANSPORTE MARITIMO", "002.00", "030.00"},
    {"07", "SUMINISTRO DE NOTICIAS Y MATERIAL GRAFICO", "010.00", "030.00"},
    {"08", "DISTRIBUCION PELICULAS DE CINE Y SIMILARES", "020.00", "030.00"},
    {"11", "SUMINISTRO DE CONTENEDORES DE TRANSPORTE", "015.00", "030.00"},
    {"12", "SOBRESTADIA CONTENEDORES", "080.00", "030.00"},
    {"13", "CESION DE DERECHOS DE RETRANSMISION TELEVISIVA", "020.00", "030.00"},
    {"15", "REGALIAS", "100.00", "030.00"},
    {"16", "INTERESES CREDITOS EXTERNOS", "100.00", "004.99"},
    {"17", "INTERESES EMPRESAS BANCARIAS Y FINANCIERAS", "100.00", "001.00"},
    {"18", "SERVICIOS DIGITALES PRESTADOS A TRAVES DE INTERNET", "100.00", "030.00"},
    {"19", "ASISTENCIA TECNICA SIN CERTIFICADO", "100.00", "030.00"},
    {"20", "ASISTENCIA TECNICA CON CERTIFICADO", "100.00", "015.00"},
    {"30", "PERSONA NATURAL - RENTA DE PRIMERA CATEGORIA", "080.00", "030.00"},
    {"31", "PERSONA NATURAL - RENTA DE SEGUNDA CATEGORIA", "100.00", "030.00"},
    {"32", "PERSONA NATURAL - RENTA DE CUARTA CATEGORIA", "080.00", "030.00"},
    {"33", "PERSONA NATURAL - RENTA DE QUINTA CATEGORIA", "100.00", "030.00"},
    {"34", "RECUPER.CAPITAL INV. LIT. G) ART.76 TUO DE LA LEY DEL IMP.A LA RENTA", "999.99", "030.00"},
    {"35", "RETENC.SOCIEDAD GESTIÓN COLECTIVA INC.B)ART.77-A TUO LEY IMP.A LA RTA", "100.00", "030.00"},
    {"99", "OTROS", "", ""},
};
// clang-format on

struct Vinculacion {
    std::string_view codigo;
    std::string_view texto;
    // "1" only for code "02", the participation through shares; "0" in the other entries.
    std::string_view digito;
};

// 106: 1-105 text, 106 a digit.
std::string RegistroVinculacion(const Vinculacion& v) {
    // Padding the text to 105 is what puts the digit at 106 whatever the text's length. The digit
    // also passes through Campo, so two characters there would throw instead of lengthening the
    // record.
    return Campo(v.texto, 105) + Campo(v.digito, 1);
}

constexpr Vinculacion kVinculaciones[] = {
    {"01", "SUCURSALES, AGENCIAS O ESTABLECIMIENTOS PERMANENTES U OFICINAS DE REPRESENTACION", "0"},
    {"02", "PARTICIPACION EN LA EMPRESA DEL EXTERIOR - ACCIONES", "1"},
    {"03", "PARTICIPACION EN LA EMPRESA DEL EXTERIOR - TITULAR", "0"},
    {"04", "PARTICIPACION EN LA EMPRESA DEL EXTERIOR - DIRECTOR", "0"},
    {"05", "PARTICIPACION EN LA EMPRESA DEL EXTERIOR - BENEFICIARIO", "0"},
    {"06", "PARTICIPACION EN LA EMPRESA DEL EXTERIOR - PRESTAMISTA", "0"},
    {"07", "NINGUNA VINCULACION", "0"},
    {"99", "OTRO TIPO DE VINCULACION", "0"},
};

// A coded text that names its own catalogue, so one array can mix several. The code alone is not
// unique: "01" exists in "919", "926" and "927", and only number and code together identify a row.
struct TextoCodigo {
    std::string_view numero;
    std::string_view codigo;
    std::string_view texto;
};

// "919" and "926" (71): 1-69 text, 70-71 "11".
std::string RegistroInversion(const TextoCodigo& t) {
    // "PRESTAMOS" gets 60 blanks after its nine letters, so the closing "11" starts at 70. Both
    // catalogues of kInversionesFideicomisos share this layout; "927" uses the same struct but is
    // only padded.
    return Campo(t.texto, 69) + "11";
}

constexpr TextoCodigo kInversionesFideicomisos[] = {
    {"919", "01", "COMPRA DE BONOS"},
    {"919", "02", "COMPRA DE CERTIFICADOS"},
    {"919", "03", "INVERSION EN BOLSA DE VALORES"},
    {"919", "04", "PRESTAMOS"},
    {"919", "05", "COMPRA DE ACCIONES"},
    {"919", "06", "COMPRA DE INMUEBLES"},
    {"919", "07", "COMPRA DE VEHICULOS, AERONAVES O EMBARCACIONES"},
    {"919", "99", "OTROS"},
    {"926", "01", "BIENES MUEBLES"},
    {"926", "02", "BIENES INMUEBLES"},
    {"926", "03", "ACTIVOS MOBILIARIOS(CERTIFICADOS,ACCIONES O BONOS DE TITULIZACION)"},
    {"926", "04", "HIPOTECAS"},
    {"926", "05", "PRENDAS"},
    {"926", "06", "CREDITOS (CUENTAS POR COBRAR)"},
    {"926", "99", "OTROS"},
};

// "927" (41): the text padded.
constexpr TextoCodigo kFiduciarias[] = {
    {"927", "01", "EMPRESA EMISORA O SOCIEDAD TITULIZADORA"},
    {"927", "02", "SOCIEDADES DE PROPOSITO ESPECIAL - S.A.C."},
};

// ---- "044" document types ----

struct TipoDocumento {
    // Text, not a number: "-" is a valid code, and the entries stand in text order, with "10"
    // before "2".
    std::string_view codigo;
    // G for all entries except "97" and "98", which are A and so take the other branch in
    // CargarParametros.
    TipoOperacion tipo;
    std::string_view largo;     // 1-30
    std::string_view corto;     // 32-43
    // Follows the short name with no blank between them. With "AUTOGENERADO", which fills its 12
    // positions, the record reads "AUTOGENERADO1" at 32-44.
    std::string_view p44;       // 44
    std::string_view longitud;  // 46-47
    std::string_view marcas;    // 49-54
    // Not unique: "1", "97" and "98" share "03", and "13", "14" and "15" share "13".
    std::string_view orden;     // 56-57
    // A flag is known by its place alone: flag n stands at position 58 + n, from 59 for the first
    // to 103 for the 45th.
    std::string_view usos;      // 59-103, one flag per use
    std::string_view p126;
    std::string_view p128;  // kind of characters
    std::string_view p130;  // length rule
    // Stored beside the record, not inside it. "000" is shared by several types, so it cannot
    // serve as a key.
    std::string_view correlativo;
};

// 130 characters; every position not named above is a blank.
std::string RegistroTipoDocumento(const TipoDocumento& t) {
    // The blanks at 31, 45, 48, 55, 58, 127 and 129 separate fields, and Space(22) covers 104-125,
    // so that p126 lands on 126. A change of any width here moves all that follows it, and the
    // numbers in the names of the p fields would no longer hold.
    return Campo(t.largo, 30) + " " + Campo(t.corto, 12) + Campo(t.p44, 1) + " " + Campo(t.longitud, 2) +
           " " + Campo(t.marcas, 6) + " " + Campo(t.orden, 2) + " " + Campo(t.usos, 45) + Space(22) +
           Campo(t.p126, 1) + " " + Campo(t.p128, 1) + " " + Campo(t.p130, 1);
}

// clang-format off
constexpr TipoDocumento kTiposDocumento[] = {
    {"-", G, "SIN DOCUMENTO", "", "", "15", "000000", "00", "000000000000100000000000000000000000000000000", "0", "0", "1", "001"},
    {"0", G, "OTROS TIPOS DE DOCUMENTOS", "OTROS", "", "15", "000000", "15", "000000000000000000000000001011101111001000011", "1", "0", "0", "015"},
    {"1", G, "DOC. NACIONAL DE IDENTIDAD", "DNI", "2", "08", "111110", "03", "111111111111111111111111110111110111111111011", "1", "5", "1", "002"},
    {"10", G, "AUTOGENERADO", "AUTOGENERADO", "1", "15", "001001", "09", "010000011001000000100000000000000000000000000", "1", "0", "1", "003"},
    {"11", G, "PART. DE NACIMIENTO-IDENTIDAD", "P. NAC.", "1", "15", "001001", "10", "010000011001000000100000000000010111000011011", "1", "0", "0", "014"},
    {"12", G, "DOC. EDUCACION SUPERIOR", "ED. SUP", "", "15", "000001", "14", "000000001010000000100000000000000000000000000", "1", "0", "0", "013"},
    {"13", G, "TRAB. MENOR DE EDAD/INTERDICT", "MENOR/INTER.", "1", "15", "010001", "13", "100111000110000000100000000000000000000000000", "1", "0", "1", "005"},
    {"14", G, "TRABAJADOR MENOR DE EDAD", "MENOR EDAD", "1", "15", "010001", "13", "100111000110000000100000000000000000000000000", "1", "0", "1", "017"},
    {"15", G, "INTERDICTO", "INTERDICTO", "1", "15", "010001", "13", "100111000110000000100000000000000000000000000", "1", "0", "1", "018"},
    {"2", G, "CARNET DE FUERZAS POLICIALES", "CARNET FFPP", "3", "12", "111111", "05", "111111111111111111111111110111110111001000000", "1", "0", "0", "006"},
    {"3", G, "CARNET DE FUERZAS ARMADAS", "CARNET FFAA", "4", "12", "111111", "06", "111111111111111111111111110111110111001000000", "1", "0", "0", "007"},
    {"4", G, "CARNET DE EXTRANJERIA", "CARNET EXT.", "5", "12", "111111", "07", "111111111111111111111111111111111111111111011", "1", "0", "0", "008"},
    {"5", G, "LIBRETA-CEDULA TRIBUTARIA", "L.T./C.T.", "", "10", "100000", "11", "000000000000000000000100000000000000000000000", "0", "0", "0", "009"},
    {"6", G, "REG. UNICO DE CONTRIBUYENTES", "RUC", "", "11", "000110", "01", "000001000001100111011111010111110111111100111", "0", "5", "1", "010"},
    {"7", G, "PASAPORTE", "PASAPORTE", "6", "12", "111111", "08", "111111111111111111111111111111111111111111011", "1", "0", "0", "011"},
    {"8", G, "DOC. PROVISIONAL DE IDENTIDAD", "DPI", "2", "08", "111010", "04", "111111111111000000100000000100010111000000000", "1", "5", "1", "012"},
    {"80", G, "SIN RUC", "SIN RUC", "", "15", "000000", "00", "000000000000000000000000000000000000000000100", "0", "0", "1", "000"},
    {"97", A, "TRABAJADOR ESPECIAL ONP S.VAL.", "TRAB. ONP(S)", "2", "08", "111110", "03", "1111111111111111111111101101100101111001110", "1", "5", "1", "000"},
    {"98", A, "TRABAJADOR ESPECIAL ONP", "TRAB. ONP", "2", "08", "111110", "03", "1111111111111111111111101101100101111001110", "1", "5", "1", "000"},
    {"99", G, "CONSOLIDADO", "CONSOLIDADO", "9", "16", "000000", "16", "000000000000000000000000000001000000101000100", "1", "0", "0", "016"},
};
// clang-format on

// ---- Assembling the runs ----------------------------------------------------------------------

void Agregar(std::vector<OperacionParam>& ops, TipoOperacion tipo, std::string_view numero,
             std::string_view argumento, std::string funcion, std::string_view correlativo) {
    // The views are copied into strings here, before the call returns. That matters because an
    // argument may view a temporary, as the result of std::to_string does for the "996" rows. The
    // record itself is moved, having been built just for this row.
    ops.push_back(
        {tipo, std::string(numero), std::string(argumento), std::move(funcion), std::string(correlativo)});
}

void AgregarLiterales(std::vector<OperacionParam>& ops, const auto& filas) {
    // The array arrives by reference to its own type, so tables of different lengths fit one
    // function. Each row is queued as G, with its text unchanged.
    for (const FilaLiteral& f : filas)
        Agregar(ops, G, f.numero, f.argumento, std::string(f.funcion), f.correlativo);
}

void AgregarTextos(std::vector<OperacionParam>& ops, const auto& catalogos) {
    // The outer loop goes over the catalogue numbers, so the order of the catalogues comes from
    // the list passed in, and within one catalogue the order of kTextos is kept. A number without
    // texts in kTextos adds nothing and raises no error.
    for (const std::string_view numero : catalogos) {
        for (const FilaLiteral& f : kTextos) {
            if (f.numero == numero)
                Agregar(ops, G, f.numero, f.argumento, std::string(f.funcion), f.correlativo);
        }
    }
}

void AgregarUbicaciones(std::vector<OperacionParam>& ops, const auto& filas, std::string_view correlativo) {
    for (const Ubicacion& u : filas) {
        // A delete needs only the key. Laying out its empty fields would give a record of blanks
        // that nobody uses, and the group's correlativo is left out for the same reason.
        if (u.tipo == B) {
            Agregar(ops, B, u.numero, u.argumento, {}, {});
        } else {
            // The entry's own type is passed on, not a fixed G, so an entry marked A would stay an
            // update.
            Agregar(ops, u.tipo, u.numero, u.argumento, RegistroUbicacion(u), correlativo);
        }
    }
}

}  // namespace

// Builds the list without touching the database, so the same run gives the same operations each
// time. Pasos in CargaDatos.cpp asks for the runs in the order A, B, C, with the report codes
// written after the first and the chart of accounts after the second.
std::vector<OperacionParam> OperacionesParam(CorridaParam corrida) {
    std::vector<OperacionParam> ops;
    // There is no default branch: a value outside the three runs would give an empty list, and
    // CargarParametros would then do nothing.
    switch (corrida) {
        case CorridaParam::A:
            for (const TablaDetalle& t : kTablasCatalogo996) {
                // The row of the table comes first and that of its copy right after it: 370, 371,
                // then 374, 375.
                Agregar(ops, G, "996", std::to_string(t.codigo), RegistroTablaDetalle(t.tabla, t.numero), "");
                Agregar(ops, G, "996", std::to_string(t.codigoCopia),
                        RegistroTablaDetalle(t.copia, t.numeroCopia), "");
            }
            AgregarLiterales(ops, kFormulario);
            break;
        case CorridaParam::B:
            AgregarUbicaciones(ops, kUbicacionesB, "000");
            for (const Banco& b : kBancos) Agregar(ops, G, "004", b.codigo, RegistroBanco(b), "");
            AgregarLiterales(ops, kUit);
            for (const auto& s : kServicios) Agregar(ops, G, "842", s.codigo, RegistroServicio(s), "");
            for (const auto& v : kVinculaciones) Agregar(ops, G, "918", v.codigo, RegistroVinculacion(v), "");
            // The catalogue number is taken from the entry because this array mixes "919" and
            // "926".
            for (const auto& t : kInversionesFideicomisos)
                Agregar(ops, G, t.numero, t.codigo, RegistroInversion(t), "");
            // The second text has exactly 41 characters and gets no blank; the first has 39 and
            // gets two. A longer one would throw in Campo.
            for (const auto& t : kFiduciarias) Agregar(ops, G, t.numero, t.codigo, Campo(t.texto, 41), "");
            AgregarTextos(ops, kTextosCorridaB);
            for (const auto& t : kTiposDocumento) {
                // The type comes from the entry here, unlike the fixed G of the other catalogues
                // in this run, because the document types mix writes and updates.
                Agregar(ops, t.tipo, "044", t.codigo, RegistroTipoDocumento(t), t.correlativo);
            }
            break;
        case CorridaParam::C:
            AgregarTextos(ops, kTextosCorridaC);
            AgregarLiterales(ops, kVersion);
            AgregarUbicaciones(ops, kUbicacionesC, "");
            break;
    }
    return ops;
}

// Opens no transaction itself: that a run is written whole or not at all comes from Paso, which
// calls it inside one. The loop's list is complete before its first pass, so an error while laying
// out a record shows up before any statement is sent.
void CargarParametros(Inskel& inskel, CorridaParam corrida) {
    for (const OperacionParam& op : OperacionesParam(corrida)) {
        switch (op.tipo) {
            case TipoOperacion::Grabar:
                GrabarParam(inskel, op.numero, op.argumento, op.funcion, op.correlativo);
                break;
            case TipoOperacion::Actualizar:
                // With the present tables only document types "97" and "98" come this way.
                ActualizarParam(inskel, op.numero, op.argumento, op.funcion, op.correlativo);
                break;
            case TipoOperacion::Borrar:
                // Both columns are needed in the condition: Numero alone would empty the whole
                // catalogue, for "001" every district. Deleting a row that does not exist affects
                // nothing and is no error in SQL, so this can be repeated.
                inskel.EjecutarSQL("DELETE FROM Param WHERE Numero=? AND Argumento=?",
                                   {Value(op.numero), Value(op.argumento)});
                break;
        }
    }
}

}  // namespace qz
