/*
 * Checks the lines of a text file of documents for one box and stores the good ones, adding or
 * updating a row for each. ValidaLinea reports each problem it finds in a line and tells new
 * documents from stored ones; GrabarLinea writes the row. Both reach the table through
 * BuscarDocumento, so they agree on what counts as the same document. Form_Load must run first,
 * because it trims the taxpayer number used in the search and loads the tax unit behind the
 * minimum balance.
 */
#include "details/assistants/frmImportarCasEF.h"

#include <algorithm>
#include <initializer_list>

#include "common/Spool.h"
#include "common/Tablas.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "platform/util/Util.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"
#include "shell/Validaciones.h"

namespace qz {

namespace {

constexpr FilaImportacion kFila{.clase = "frmImportarCasEF",
                                .titulo = "Importar Detalle de Casilla",
                                .codRep = kRepErroresCasillasEF,
                                .ayuda = 1038,
                                .avisoCarga = true,
                                .repintoLimitado = true};

// Types 6 and 0 are the two that may carry either a company name or a person's names; 99 is the
// consolidated line, which carries neither.
constexpr int kTipoRuc = 6, kTipoOtros = 0, kTipoConsolidado = 99;
constexpr int kLargoNombre = 20, kLargoRazon = 40, kLargoNombreCompleto = 60, kLargoSaldo = 12;

// Counts characters and not bytes, so an Ñ counts once. Twenty characters pass; one field with 21
// is enough for true.
bool Largo(std::initializer_list<const std::string*> campos) {
    return std::any_of(campos.begin(), campos.end(),
                       [](const std::string* c) { return utf8::Length(*c) > kLargoNombre; });
}

// The line's row: the box, its type and its number (the fixed one of a consolidated line). Every
// writer stores week 0; naming it lets the lookup use the table's key instead of reading the return.
struct Busqueda {
    std::string sql;
    Params valores;
};

// The values follow the order of the question marks: the return's key first, then box, type and
// number. The number must stay last, because GrabarLinea takes it from the end of the list.
Busqueda BuscarDocumento(const RunState& run, const std::string& ruc, const std::string& casilla, int tipo,
                         const std::string& numero) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run.gsPeriodo, run.gsFormulario);
    Busqueda b{"SELECT * FROM " + TablaTrabajo(kTablaF935Casef) + clave.donde +
                   " AND semana = 0 AND casilla = ? AND tipo_doc = ? AND nro_doc = ?",
               clave.valores};
    b.valores.emplace_back(casilla);
    b.valores.emplace_back(static_cast<std::int64_t>(tipo));
    // A consolidated line's second field is ignored in favour of the fixed number, so a box has
    // one such document and a later import finds it again.
    b.valores.emplace_back(tipo == kTipoConsolidado ? std::string(kNumeroConsolidado) : numero);
    return b;
}

}  // namespace

// The limit of three digits keeps std::stoi within range. "06" gives 6, while "1234", "-1" and
// empty text give no value; as no negative result is possible, callers can use -1 for "no type".
std::optional<int> TipoDeCampo(std::string_view campo) {
    if (campo.empty() || campo.size() > 3 ||
        !std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(std::string(campo));
}

// OnLoad is assigned after the base is built, so loading enters this class's Form_Load, which
// calls the base's in its turn.
frmImportarCasEF::frmImportarCasEF(RunState& run) : ImportacionTexto(run, kFila) {
    Publicar("sCasilla", sCasilla);
    OnLoad = [this] { Form_Load(); };
}

void frmImportarCasEF::Form_Load() {
    sRuc = Trim(sRuc);
    Caption = "Importar Detalle de Casilla " + sCasilla;
    ImportacionTexto::Form_Load();
    try {
        // A failed read is shown to the user and the form stays open, with uit_ still at its
        // initial "0".
        uit_ = ValorUIT(BaseAbierta(run_), run_.gsPeriodo);
    } catch (const DbError& e) {
        Mensaje("Error Número " + std::to_string(e.Number()) + " - " + e.Description(), vbCritical);
    }
}

std::string frmImportarCasEF::NombreArchivo() const {
    return run_.gsFormulario + sRuc + sCasilla + ".TXT";
}

std::string frmImportarCasEF::TituloReporte() const {
    return Space(10) + "ERRORES AL IMPORTAR DETALLE DE CASILLAS EN ESTADOS FINANCIEROS - CASILLA " + sCasilla;
}

// Expects at least eight fields in the line, since it reads them by index. It does not stop at the
// first problem, so the user can correct a line in one go; nuevo is set just for lines that pass.
bool frmImportarCasEF::ValidaLinea(const CamposLinea& c, bool& nuevo) {
    Database& db = BaseAbierta(run_);
    const Util& util = UtilDe(run_);
    const std::string &f1 = c[0], &f2 = c[1], &f3 = c[2], &f4 = c[3], &f5 = c[4], &f6 = c[5], &f7 = c[6],
                      &f8 = c[7];
    // Under the report's headings once the line writer has put its own blanks in front.
    const std::string prefijo = Space(5) + util.AlineaIzquierda(f1, 12) + util.AlineaIzquierda(f2, 20);
    bool valida = true;
    // Refuses the line but lets the checks go on, writing one report line per problem.
    auto falla = [&](std::string_view mensaje) {
        InsertaLineaRep(prefijo + std::string(mensaje));
        valida = false;
    };

    const std::optional<int> tipo = TipoDeCampo(f1);
    const int t = tipo.value_or(-1);
    if (f1.empty()) {
        falla("El tipo de documento está en blanco");
    } else if (!tipo || !TipoDocPermitido(db, std::to_string(t), tipodoc::kUsoCasillasEF)) {
        falla("El tipo de documento no es válido.");
    }
    if (!tipo) {
        // No type to judge the number and names by: only the balance is checked.
    } else if (t == kTipoConsolidado) {
        if (f3.empty())
            falla("Para CONSOLIDADOS (Tipo 99) registrar 0 en el tercer campo");
        else if (f3 != "0")
            falla("Registrar 0 ya que para CONSOLIDADOS no se registran Nombres y Apellidos");
    } else {
        if (f2.empty()) falla("El número de documento está en blanco");
        // An empty number produces this message as well as the one above. The RUC check is tried
        // once the general one has passed, so a badly formed number is not reported twice.
        if (f2.empty() || !ValidaNumeroDoc(run_, std::to_string(t), f2))
            falla("El número de documento es inválido");
        else if (t == kTipoRuc && !util.ValidaRUC(f2))
            falla("El número de RUC es inválido");
        // For types 6 and 0 the third field decides: "0" asks for a company name, "1" for paternal
        // surname and given names. The other types accept "1" alone.
        if (t == kTipoRuc || t == kTipoOtros) {
            if (f3 != "1" && f3 != "0") {
                falla("Debe registar 1 o 0 según vaya a consignar : 1=Nombres  0=Razón Social");
            } else if (f3 == "0") {
                if (f7.empty()) falla("Si indicó 0 debe registrar Razón Social.");
            } else {
                if (f4.empty() || f6.empty())
                    falla("Si indicó 1 debe registrar por lo menos Apellido Paterno y Nombres.");
                if (Largo({&f4, &f5, &f6})) falla("Apellidos y Nombres no pueden exceder de 20 caracteres");
            }
        } else {
            if (f3 != "1") falla("Debe registar 1 para consignar Nombres");
            if (f4.empty() || f6.empty())
                falla(
                    "Si el tipo de documento es diferente de RUC debe registrar por lo menos Apellido "
                    "Paterno y "
                    "Nombres.");
            if (Largo({&f4, &f5, &f6})) falla("Apellidos y Nombres no pueden exceder de 20 caracteres");
        }
    }

    if (f8.empty()) {
        falla("Debe registar el Saldo. Numérico de hasta 12 posiciones sin Decimales ni comas");
    } else {
        if (!util.ValidaNumero(f8) || utf8::Length(f8) > kLargoSaldo)
            falla("El Saldo debe ser Numérico de hasta 12 posiciones sin Decimales ni comas");
        // The comparison is strict: with a unit of 5000, a balance of 15000 is refused and 15001
        // passes. Consolidated lines have no such minimum and just may not be zero.
        if (t != kTipoConsolidado && !(Val(f8) > 3 * Val(uit_))) falla("El Saldo debe ser Mayor a 3 UIT");
        if (t == kTipoConsolidado && Val(f8) == 0) falla("El Saldo no puede ser 0");
    }
    if (!valida) return false;

    // A stored document is not an error. It is counted and noted in the report without going
    // through falla, so the line still passes and will update the row.
    nuevo = !Existe(c);
    if (!nuevo) {
        ++modificados_;
        InsertaLineaRep(prefijo + std::string(kYaExiste));
    }
    return true;
}

bool frmImportarCasEF::Existe(const CamposLinea& c) {
    const Busqueda b = BuscarDocumento(run_, sRuc, sCasilla, TipoDeCampo(c[0]).value_or(-1), c[1]);
    return BaseAbierta(run_).OpenRecordset(b.sql, b.valores, RecordsetType::Snapshot).RecordCount() > 0;
}

// Looks the document up again to decide between adding and editing. The key columns are written
// for a new row alone, as an edited one was found by them.
void frmImportarCasEF::GrabarLinea(const CamposLinea& c) {
    const int t = TipoDeCampo(c[0]).value_or(-1);
    const Busqueda b = BuscarDocumento(run_, sRuc, sCasilla, t, c[1]);
    Recordset rs = BaseAbierta(run_).OpenRecordset(b.sql, b.valores, RecordsetType::Dynaset);
    if (rs.Eof()) {
        rs.AddNew();
        EscribirClaveDeclaracion(rs, sRuc, run_);
        rs["SEMANA"] = Value(0);
        rs["Casilla"] = Value(sCasilla);
        rs["tipo_doc"] = Value(static_cast<std::int64_t>(t));
        // The number used in the search, which for a consolidated line is the fixed one and not
        // the file's second field.
        rs["nro_doc"] = b.valores.back();
    } else {
        rs.Edit();
    }
    // Upper case comes before the cut, so the limit applies to the text as stored.
    const auto mayuscula = [](const std::string& texto, int largo) {
        return qz::Left(utf8::UpperText(texto), largo);
    };
    const bool empresa = (t == kTipoRuc || t == kTipoOtros) && c[2] == "0";
    if (t == kTipoConsolidado || empresa) {
        const std::string razon =
            t == kTipoConsolidado ? std::string(kRazonConsolidado) : mayuscula(c[6], kLargoRazon);
        rs["tipo_des"] = Value("0");
        rs["des_nom_razon"] = Value(razon);
        rs["des_razon"] = Value(razon);
    } else {
        rs["tipo_des"] = Value("1");
        // The full name reads "A B, C", or "A , C" without a maternal surname. Three names of 20
        // characters plus the separators make 63, so the cut at 60 can drop the last three
        // characters of the given names.
        rs["des_nom_razon"] = Value(mayuscula(c[3] + " " + c[4] + ", " + c[5], kLargoNombreCompleto));
        rs["des_apellido_p"] = Value(mayuscula(c[3], kLargoNombre));
        rs["des_apellido_m"] = Value(mayuscula(c[4], kLargoNombre));
        rs["des_nombres"] = Value(mayuscula(c[5], kLargoNombre));
    }
    rs["saldo"] = Value(c[7]);
    rs["cNumero"] = Value("000000");
    rs.Update();
    rs.Close();
}

}  // namespace qz
