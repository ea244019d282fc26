/*
 * Loads a "|"-delimited text file of account amounts into the working trial-balance table and
 * lists the refused lines in an error file. Transferencia reads the file twice through one reader:
 * first a check of its shape that writes nothing, then the load, where Val_Transf_CVS judges a
 * line field by field and ValoresFila supplies the parameters for the UPDATE built by
 * SentenciaFila. The constant tables drive the messages and the column mapping. The checks pass
 * results through sCodError and sTipoCuenta, so field 0 must be checked before the amounts.
 * Corrida keeps the window responsive meanwhile, and cancelling is a flag read after each yield.
 */
#include "trialbalance/frmTransferencia.h"

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>

#include "common/Tablas.h"
#include "platform/data/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/KrmControls.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"
#include "trialbalance/SembrarBalance.h"

namespace qz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTransferidosInicial = "0          Registros Transferidos";
constexpr std::string_view kRechazadosInicial = "0          Registros Rechazados";
constexpr std::string_view kCamposIncorrectos =
    "El archivo de importación no tiene el número de campos correctos";
constexpr std::string_view kSinSeparadorFinal = "Cada línea del archivo debe terminar con el separador |";
constexpr std::string_view kSatisfactoria = "La importación fue satisfactoria.";
constexpr std::string_view kSinInformacion = "0981";
// An account code and six amounts, each closed by its own separator. It also sizes Campos and
// bounds the field loop, so a change here needs matching positions in Val_Transf_CVS and
// ValoresFila.
constexpr int kSeparadores = 7;
constexpr int kDigitosImporte = 13;
// No line of a trial balance comes near it; the import keeps one line in memory.
constexpr std::size_t kLineaMaxima = std::size_t{16} << 20;

struct CodigoError {
    std::string_view codigo, mensaje;
};
// The codes Val_Transf_CVS leaves in sCodError are looked up here when a line goes to the error
// file; a code without an entry gives an empty message.
constexpr CodigoError kCodigos[] = {
    {"0876", "El codigo de cuenta no es válido"},
    {"0881", "No se ingresa sumas del mayor para esta cuenta"},
    {"0885", "Los valores ingresados deben ser numéricos"},
    {"0980", "Se debe ingresar números enteros sin decimales"},
    {kSinInformacion, "Solo considere las cuentas con información"},
    {"0983", "Los valores ingresados deben ser positivos"},
    {"0984", "El ingreso de los valores deben tener como máximo doce(12) números enteros"},
};

// Failures of an import with a message of their own; any other shows its number and text.
struct Falla {
    // Unused places hold -1, so one entry can serve up to three numbers.
    std::array<int, 3> numeros;
    std::string_view mensaje;  // none: no message
    int icono;
    std::string_view titulo;
    bool sigue;  // the line in hand counts as rejected and the import goes on
};
// The import itself raises 5 and 53; the other numbers reach this table through DbError. 75 and 76
// have no entry, so they are shown with their number and description.
constexpr Falla kFallas[] = {
    {{5, -1, -1},
     "Seleccionar directorio donde se encuentran\nlos archivos a transferir",
     vbInformation,
     "Mensaje",
     false},
    {{53, 3011, 3024},
     "En la ruta indicada, no se encuentra el archivo a transferir, verifique la ruta",
     vbCritical,
     "Error",
     false},
    {{3022, -1, -1}, "", 0, "", true},
    {{3051, -1, -1},
     "El archivo se encuentra abierto!!\nIntente nuevamente por favor.",
     vbCritical,
     "Error",
     false},
};
constexpr int kSinCarpeta = 5, kSinArchivo = 53, kErrorAcceso = 75, kRutaInexistente = 76;

// What an accepted line writes into its account's row, by the account's kind: the fields as
// read, or the derived amounts.
enum class Origen : std::uint8_t {
    // F2 must stay first and F2 to F7 consecutive: ValoresFila uses 1 + the enumerator's value as
    // an index into Campos, so F2 (value 0) reads f[1] and F7 (value 5) reads f[6].
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    Debe,
    Haber,
    Deudor,
    Acreedor,
    Positivo,
    Negativo
};
struct Asignacion {
    std::string_view columna;
    Origen origen;
};
// The order of the entries is the order of the "?" marks in the UPDATE and of the parameters,
// because SentenciaFila and ValoresFila walk the same table.
constexpr Asignacion kCuentaBalance[] = {
    {"saldos_ini_d", Origen::F2},       {"saldos_ini_h", Origen::F3},
    {"mov_ejerci_d", Origen::F4},       {"mov_ejerci_h", Origen::F5},
    {"tran_cance_d", Origen::F6},       {"tran_cance_h", Origen::F7},
    {"suma_mayor_d", Origen::Debe},     {"suma_mayor_h", Origen::Haber},
    {"saldo_deudor", Origen::Deudor},   {"saldo_acreed", Origen::Acreedor},
    {"cuenta_bal_a", Origen::Positivo}, {"cuenta_bal_p", Origen::Negativo},
};
// The ledger sums take the movements as read, since this kind carries no opening balances; an
// empty movement is therefore stored as null here, where the other kind stores a computed 0.
constexpr Asignacion kCuentaResultados[] = {
    {"mov_ejerci_d", Origen::F4},       {"mov_ejerci_h", Origen::F5},
    {"tran_cance_d", Origen::F6},       {"tran_cance_h", Origen::F7},
    {"suma_mayor_d", Origen::F4},       {"suma_mayor_h", Origen::F5},
    {"saldo_deudor", Origen::Deudor},   {"saldo_acreed", Origen::Acreedor},
    {"result_nat_p", Origen::Positivo}, {"result_nat_g", Origen::Negativo},
};
struct Actualizacion {
    // Compared with sTipoCuenta, the kind found in the chart for the line's code.
    std::string_view tipo;
    bool conIniciales;  // the opening balances count in the ledger sums
    std::span<const Asignacion> columnas;
};
// Transferencia keeps one prepared sentence per entry under the same index, so a new kind needs
// just a new entry here.
constexpr Actualizacion kActualizaciones[] = {
    {"1", true, kCuentaBalance},
    {"2", false, kCuentaResultados},
};

using Campos = std::array<std::string, kSeparadores>;

// The number of an accepted amount field (at most 13 digits; empty is 0).
std::int64_t Numero(const std::string& campo) {
    // Thirteen digits stay far below the 64-bit limit, even after ValoresFila adds several such
    // amounts together. The digits must have been checked beforehand, as nothing is tested here.
    std::int64_t n = 0;
    for (char c : campo) n = n * 10 + (c - '0');
    return n;
}

// Builds the parameters in the order of a.columnas, with the account code last. It expects fields
// that Val_Transf_CVS has accepted.
Params ValoresFila(const Actualizacion& a, const Campos& f) {
    // Example for kind "1" with amounts 100, 0, 50, 30, 0, 20: debe = 100 + 50 = 150 and haber = 0
    // + 30 = 30, so the debit balance is 120 and the credit balance 0.
    const std::int64_t debe = (a.conIniciales ? Numero(f[1]) : 0) + Numero(f[3]);
    const std::int64_t haber = (a.conIniciales ? Numero(f[2]) : 0) + Numero(f[4]);
    // The transfers move the balance before it is placed: in the same example 150 - 30 + 0 - 20 =
    // 100, which goes to the positive column and leaves 0 in the negative one.
    const std::int64_t neto = debe - haber + Numero(f[5]) - Numero(f[6]);
    // An empty field is stored as null, keeping "not given" apart from a typed 0; the computed
    // amounts below have no such case and store "0".
    auto leido = [&f](int k) { return f[k].empty() ? Value::Null() : Value(f[k]); };
    auto calculado = [](std::int64_t n) { return Value(std::to_string(n)); };
    Params p;
    for (const Asignacion& c : a.columnas) {
        switch (c.origen) {
            case Origen::F2:
            case Origen::F3:
            case Origen::F4:
            case Origen::F5:
            case Origen::F6:
            case Origen::F7:
                p.emplace_back(leido(1 + static_cast<int>(c.origen)));
                break;
            case Origen::Debe:
                p.emplace_back(calculado(debe));
                break;
            case Origen::Haber:
                p.emplace_back(calculado(haber));
                break;
            case Origen::Deudor:
                p.emplace_back(calculado(debe > haber ? debe - haber : 0));
                break;
            case Origen::Acreedor:
                // Equal sums land here too and give 0, so at most one of the two balance columns
                // is above zero.
                p.emplace_back(calculado(debe > haber ? 0 : haber - debe));
                break;
            case Origen::Positivo:
                p.emplace_back(calculado(neto > 0 ? neto : 0));
                break;
            case Origen::Negativo:
                p.emplace_back(calculado(neto > 0 ? 0 : -neto));
                break;
        }
    }
    // Bound to the "codigo = ?" that closes the sentence, hence after all the columns.
    p.emplace_back(f[0]);
    return p;
}

// The sentence updates and never inserts, so the account's row must have been seeded before it
// runs. Column names come from the constant tables; the values travel as parameters.
std::string SentenciaFila(const Actualizacion& a) {
    std::string sql = "UPDATE " + TablaTrabajo(kTablaF945Balance) + " SET ";
    for (const Asignacion& c : a.columnas) {
        // The address comparison picks out the first entry, which takes no comma before it.
        if (&c != a.columnas.data()) sql += ", ";
        sql.append(c.columna).append(" = ?");
    }
    return sql + " WHERE codigo = ?";
}

// Sets a refused character to 0 in the caller's variable, in the manner of a key filter;
// Val_Transf_CVS needs just the returned answer.
bool SoloNumero(int& iCaracter) {
    if ((iCaracter >= '0' && iCaracter <= '9') || iCaracter == 8 || iCaracter == 13) return true;
    iCaracter = 0;
    return false;
}

// The taxpayer of the main window's status bar into gsRuc and gsRazonSocial; without a main
// window they stay as they are.
void LeerBarraEstado(RunState& run) {
    // Looked up again on each call, so the names built from gsRuc follow the taxpayer shown at
    // that moment.
    Form* principal = VentanaPrincipal(run.desktop);
    auto* barra =
        principal ? dynamic_cast<BarradeEstadoKRM*>(principal->FindControl("BarradeEstadoKRM1")) : nullptr;
    // Covers a missing main window, a missing control and a control of another type alike.
    if (!barra) return;
    run.gsRuc = barra->numdoc;
    run.gsRazonSocial = barra->razonsocial;
}

// A failure of the import with the number of its kind.
struct FallaImportacion {
    // Matched against kFallas by Errores_Transferencia; the description is shown just for numbers
    // that have no entry there.
    int numero;
    std::string descripcion;
};

// Where the path cannot be opened: a missing folder or file, or one that may not be used.
FallaImportacion FallaDeRuta(const fs::path& ruta, bool leer) {
    // The overloads taking an error_code do not throw, so looking into the failure cannot replace
    // it with another exception.
    std::error_code ec;
    if (!fs::is_directory(ruta.parent_path(), ec))
        return {leer ? kSinArchivo : kRutaInexistente,
                "No se encontró la ruta de acceso " + ruta.parent_path().string()};
    // A missing file is a failure just for reading; when writing, the file need not exist yet, and
    // the case falls through to the access error.
    if (leer && !fs::exists(ruta, ec)) return {kSinArchivo, "No se encontró el archivo " + ruta.string()};
    return {kErrorAcceso, "Error de acceso a la ruta o al archivo " + ruta.string()};
}

// A file that could not be written: the path's failure and its cause.
FallaImportacion FallaEscritura(const fs::path& ruta, const TextFileError& causa) {
    FallaImportacion f = FallaDeRuta(ruta, false);
    f.descripcion += "\n" + std::string(causa.what());
    return f;
}

}  // namespace

std::string_view MensajeTransferencia(std::string_view codigo) {
    for (const CodigoError& c : kCodigos)
        if (c.codigo == codigo) return c.mensaje;
    return {};
}

// ---- the dialog ----------------------------------------------------------------------------

frmTransferencia::frmTransferencia(RunState& run) : Form("frmTransferencia"), run_(run) {
    Caption = "Importar";
    DialogoFijo(*this);
    Width = 5280;
    Height = 5145;

    Add(Frame2, "Frame2");
    Frame2.Add(Label1, 1).Caption =
        "Seleccione el directorio donde se encuentra el archivo de datos a importar:";
    Label1(1).WordWrap = true;
    Add(Frame1, "Frame1").Caption = "Directorio :";
    Frame1.Add(Drive1, "Drive1");
    // Disabled because it serves as a display: the import takes its first match without a choice
    // by the user.
    Frame1.Add(flFiles, "flFiles").Enabled = false;
    Frame1.Add(DirDirectorio, "DirDirectorio");
    Add(Frame3, "Frame3").Caption = "Resultados de la importación";
    Frame3.Add(lblTransferidos, "lblTransferidos");
    Frame3.Add(lblRechazados, "lblRechazados");
    EtiquetasIniciales();
    Add(cmdTransferir, "cmdTransferir").Caption = "&Aceptar";
    Add(cmCancelar, "cmCancelar").Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    Drive1.OnChange = [this] { Drive1_Change(); };
    DirDirectorio.OnChange = [this] { DirDirectorio_Change(); };
    cmdTransferir.OnClick = [this] { cmdTransferir_Click(); };
    cmCancelar.OnClick = [this] { cmCancelar_Click(); };
}

void frmTransferencia::EtiquetasIniciales() {
    lblTransferidos.Caption = std::string(kTransferidosInicial);
    lblRechazados.Caption = std::string(kRechazadosInicial);
}

void frmTransferencia::Etiquetas(long transferidos, long rechazados) {
    lblTransferidos.Caption = std::to_string(transferidos) + " Transferidos";
    lblRechazados.Caption = std::to_string(rechazados) + " Rechazados";
}

void frmTransferencia::Form_Load() {
    run_.desktop->SetMousePointer(vbDefault);
    HelpContextID = 1041;
    try {
        Drive1.Drive = "/";
        DirDirectorio.Path = "/";
        flFiles.Path = DirDirectorio.Path.get();
    } catch (const PathError&) {
        // The root cannot be read: the lists stay where they are.
    }
    LeerBarraEstado(run_);
    // The list shows just the file named after the form, taxpayer and period, the same name
    // Transferencia builds for itself.
    flFiles.Pattern = run_.gsFormulario + run_.gsRuc + run_.gsPeriodo + ".TXT";
}

void frmTransferencia::Drive1_Change() {
    try {
        DirDirectorio.Path = Drive1.Drive.get();
    } catch (const PathError&) {
        // A drive that cannot be read: no message, no entry chosen, the folder list keeps its folder.
        Drive1.ListIndex = -1;
    }
}

void frmTransferencia::DirDirectorio_Change() {
    sDirectorio = DirDirectorio.Path;
    try {
        flFiles.Path = sDirectorio;
    } catch (const PathError&) {
        // The file list keeps its folder; the import looks in sDirectorio all the same.
    }
}

void frmTransferencia::cmdTransferir_Click() {
    // Cleared before each run, since a request to stop left over from an earlier one would end the
    // new run at its first yield.
    bCancelado = false;
    EtiquetasIniciales();
    const Resultado r = Transferencia();
    if (r.fin == Fin::Cancelada) {
        // Transferencia has returned, so its Corrida is gone and no import code is still running
        // on the form when it unloads.
        Unload();
        return;
    }
    // Set whatever the counts: a finished run has committed the seeded table even if it rejected
    // all the lines.
    if (r.fin == Fin::Terminada) bTransferido = true;
    // With rejected lines Transferencia has already shown its own message, and a run that stored
    // no line is not announced as satisfactory.
    if (r.fin == Fin::Terminada && r.transferidos > 0 && r.rechazados == 0)
        run_.desktop->MsgBox(kSatisfactoria, vbExclamation + vbOKOnly, Caption.get());
}

void frmTransferencia::cmCancelar_Click() {
    // A running import stops at its next yield; the form unloads once it has returned.
    if (bImportando) {
        bCancelado = true;
        return;
    }
    Unload();
}

// ---- the checks ----------------------------------------------------------------------------

std::optional<std::string> frmTransferencia::TipoCuenta(const std::string& Dato) {
    // Chart codes are digits only: any other code is not there.
    if (Dato.empty() || Dato.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // ifnull turns an account without a kind into an empty text, so a null result can mean just
    // one thing: the chart has no such code.
    const Value indica = run_.gdbBase->Scalar(
        "SELECT ifnull(indica, '') FROM F945BALCUEN WHERE formulario = ? AND plan = ? AND codigo = ?",
        {run_.gsFormulario, run_.gsPlanCuentas, Dato});
    if (indica.IsNull()) return std::nullopt;
    return indica.Text();
}

bool frmTransferencia::Val_Transf_CVS(std::string& Dato, int Posicion) {
    // Trimmed in the caller's string, because the same text is later stored or written to the
    // error file.
    Dato = Trim(Dato);
    if (Posicion == 0) {
        // Set before the lookup and left in place on success, so sCodError has a meaning just
        // after a refusal.
        sCodError = "0876";
        const std::optional<std::string> tipo = TipoCuenta(Dato);
        if (!tipo) return false;
        // Kept for the rest of the line: it decides whether positions 1 and 2 may carry amounts
        // and which UPDATE is used.
        sTipoCuenta = *tipo;
        return true;
    }
    if (Posicion < 1 || Posicion > 6) return true;
    // Accounts of kind "2" take no opening balances. The field must be empty; even a "0" is
    // refused.
    if (Posicion <= 2 && sTipoCuenta == "2") {
        if (Dato.empty()) return true;
        sCodError = "0881";
        return false;
    }
    if (Dato.empty()) return true;
    bool resultado = true;
    int puntos = 0;
    // The scan runs to the end and the later checks may replace the code, so the last one to apply
    // is reported: "12A" gives 0885, "-5" gives 0885 and then 0983, "-5.0" ends as 0980.
    for (char c : Dato) {
        // A copy, because SoloNumero zeroes what it refuses. The unsigned char step keeps accented
        // bytes from becoming negative numbers.
        int caracter = static_cast<unsigned char>(c);
        if (c == '.') {
            ++puntos;
        } else if (!SoloNumero(caracter)) {
            sCodError = "0885";
            resultado = false;
        }
    }
    if (Val(Dato) < 0) {
        sCodError = "0983";
        resultado = false;
    }
    if (puntos > 0) {
        sCodError = "0980";
        return false;
    }
    if (Len(Dato) > kDigitosImporte) {
        sCodError = "0984";
        return false;
    }
    return resultado;
}

// Shared by failures that end the run and those of a single line; the caller must stop when it
// returns false.
bool frmTransferencia::Errores_Transferencia(int numero, std::string_view descripcion) {
    if (numero == 0) return false;
    const Falla* falla = nullptr;
    for (const Falla& f : kFallas)
        for (int n : f.numeros)
            if (n == numero) falla = &f;
    bool sigue = false;
    if (falla && falla->sigue) {
        // No box is shown for this failure, so a long import is not interrupted line by line.
        sCodError = "0228";
        sigue = true;
    } else if (falla) {
        run_.desktop->MsgBox(falla->mensaje, falla->icono + vbOKOnly, falla->titulo);
    } else {
        run_.desktop->MsgBox("Error Tecnico: " + std::to_string(numero) + " " + std::string(descripcion),
                             vbCritical + vbOKOnly, "Error");
    }
    // Frees the form as soon as the run is known to be over; Corrida's destructor does the same
    // again without harm.
    if (!sigue && bImportando) {
        cmdTransferir.Enabled = true;
        bImportando = false;
    }
    return sigue;
}

// ---- the import ----------------------------------------------------------------------------

// One run of the import: the yields, the files and the transaction, undone on every end but
// the normal one.
class frmTransferencia::Corrida {
  public:
    // Disabling the button prevents a second import from starting while Ceder lets the window
    // handle input.
    explicit Corrida(frmTransferencia& f) : f_(f) {
        f_.bImportando = true;
        f_.cmdTransferir.Enabled = false;
    }
    ~Corrida() {
        reporte_.reset();
        f_.bImportando = false;
        f_.cmdTransferir.Enabled = true;
    }

    // Lets the user's input reach the form every `intervalo`, painting the counts when the
    // load has begun; true when Salir asked the run to stop.
    bool Ceder(const long* cuentas = nullptr) {
        const auto ahora = std::chrono::steady_clock::now();
        // The first call yields at once, having no earlier time to compare with; later ones return
        // false cheaply until the interval has passed.
        if (cedido_ && ahora - ultimo_ < f_.intervalo) return false;
        cedido_ = true;
        ultimo_ = ahora;
        if (cuentas) f_.Etiquetas(cuentas[0], cuentas[1]);
        f_.run_.desktop->DoEventsFor(f_);
        // Read after the events have run, since a click on Salir sets the flag during that call.
        return f_.bCancelado;
    }

    // The error file: it takes the place of the previous one once complete.
    void AbrirReporte(const fs::path& destino) {
        try {
            reporte_ = std::make_unique<TextFileWriter>(destino);
        } catch (const TextFileError& e) {
            throw FallaEscritura(destino, e);
        }
    }
    TextFileWriter& Reporte() { return *reporte_; }
    // The error file takes the place of the previous one, or both go when it stayed empty.
    void CerrarReporte(const fs::path& destino, bool vacio) {
        if (vacio) {
            // Dropped without Close, so the empty report does not replace anything; the previous
            // report is then removed, as it no longer describes the last import.
            reporte_.reset();
            std::error_code ec;
            fs::remove(destino, ec);  // BorroErr: a failure is ignored
            return;
        }
        try {
            reporte_->Close();
        } catch (const TextFileError& e) {
            throw FallaEscritura(destino, e);
        }
    }

  private:
    frmTransferencia& f_;
    std::unique_ptr<TextFileWriter> reporte_;
    bool cedido_ = false;
    std::chrono::steady_clock::time_point ultimo_;
};

frmTransferencia::Resultado frmTransferencia::Transferencia() {
    Resultado r;
    LeerBarraEstado(run_);
    const std::string base = run_.gsFormulario + run_.gsRuc + run_.gsPeriodo;
    // Declared outside the try block, so it outlives the transaction and restores the button and
    // the flag on every return and exception.
    Corrida corrida(*this);
    Database& db = BaseAbierta(run_);
    fs::path archivo;
    try {
        if (sDirectorio.empty()) throw FallaImportacion{kSinCarpeta, {}};
        // The file the list matched, whatever the letter case of its name.
        const bool listado = flFiles.ListCount() > 0 && flFiles.Path.get() == sDirectorio;
        // The list may still show another folder when the chosen one could not be read; then the
        // expected name is tried in sDirectorio.
        archivo = fs::path(sDirectorio) / (listado ? flFiles.List(0) : base + ".TXT");
        const fs::path errores = fs::path(run_.gsRutaRpt) / (base + ".Err");
        sArcErr = errores.string();

        // The whole file first: seven separators on every line, each ending with "|".
        std::unique_ptr<LineReader> lector;
        try {
            lector = std::make_unique<LineReader>(archivo, kLineaMaxima, Encoding::Cp1252OrUtf8);
        } catch (const UnstorableTextError& e) {
            run_.desktop->MsgBox(e.what(), vbCritical + vbOKOnly, Caption.get());
            return r;
        } catch (const TextFileError&) {
            throw FallaDeRuta(archivo, true);
        }
        long lineas = 0;
        bool campos = true, cierre = true;
        try {
            for (std::string linea; lector->Next(linea);) {
                ++lineas;
                if (corrida.Ceder()) return {Fin::Cancelada};
                int separadores = 0;
                // Counting stops at 10, which is already enough to know that the line does not
                // have seven.
                for (std::size_t p = linea.find('|'); p != std::string::npos && separadores < 10;
                     p = linea.find('|', p + 1))
                    ++separadores;
                campos = campos && separadores == kSeparadores;
                // Trailing spaces are tolerated. A blank line passes this test but has no
                // separators, so it fails the count above.
                const std::size_t ultimo = linea.find_last_not_of(' ');
                cierre = cierre && (ultimo == std::string::npos || linea[ultimo] == '|');
            }
        } catch (const LineTooLongError&) {
            campos = false;
        } catch (const TextFileError&) {
            throw FallaDeRuta(archivo, true);
        }
        // An empty file is refused with the same message, and a wrong count is reported before a
        // missing final separator.
        if (lineas == 0 || !campos) {
            run_.desktop->MsgBox(kCamposIncorrectos, vbCritical + vbOKOnly, Caption.get());
            return r;
        }
        if (!cierre) {
            run_.desktop->MsgBox(kSinSeparadorFinal, vbCritical + vbOKOnly, "Error en archivo a cargar");
            return r;
        }

        // Then the load, all of it or none.
        Transaction tx(db);
        // Returning from here on without reaching Commit leaves the working table as it was, the
        // seeded rows included.
        if (!SembrarBalanceImportacion(run_)) return r;
        corrida.AbrirReporte(errores);
        std::array<std::string, std::size(kActualizaciones)> sentencias;
        for (std::size_t i = 0; i < sentencias.size(); ++i)
            sentencias[i] = SentenciaFila(kActualizaciones[i]);
        bool cabecera = false;
        // The same open reader starts again, now for the load.
        lector->Rewind();
        for (std::string linea; lector->Next(linea);) {
            const long cuentas[] = {r.transferidos, r.rechazados};
            if (corrida.Ceder(cuentas)) return {Fin::Cancelada};
            sTipoCuenta.clear();
            bool informacion = true;
            Campos f;
            std::string_view resto = linea;
            int k = 0;
            std::string campo;
            // One field per turn: "1011|100|0|50|30|0|20|" gives "1011" first and leaves
            // "100|0|50|30|0|20|". The first refused field ends the line, so a line yields a
            // single error.
            for (; k < kSeparadores; ++k) {
                // The first pass found seven separators on each line, so one is found in each of
                // the seven turns.
                const std::size_t fin = resto.find('|');
                campo = UCase(resto.substr(0, fin));
                resto.remove_prefix(fin + 1);
                // Six bare separators can remain just after the code has been taken, as in
                // "1011|||||||": an account with no amounts.
                if (resto == "||||||") informacion = false;
                // The check comes first in the condition because it also trims campo, which the
                // error file may need.
                if (!Val_Transf_CVS(campo, k) || !informacion) break;
                f[k] = campo;
            }
            if (k == kSeparadores) {
                // Counted before the write; the handler below takes the count back if the database
                // refuses the row.
                ++r.transferidos;
                for (std::size_t i = 0; i < sentencias.size(); ++i) {
                    if (kActualizaciones[i].tipo != sTipoCuenta) continue;
                    try {
                        // A code repeated in the file updates the same row again, and each of its
                        // accepted lines is counted.
                        db.Execute(sentencias[i], ValoresFila(kActualizaciones[i], f));
                    } catch (const DbError& e) {
                        if (!Errores_Transferencia(e.Number(), e.Description())) return r;
                        --r.transferidos;
                        ++r.rechazados;
                    }
                }
                continue;
            }
            ++r.rechazados;
            // A line without amounts reports kSinInformacion even if its code was refused as well.
            const std::string codigo = informacion ? sCodError : std::string(kSinInformacion);
            TextFileWriter& reporte = corrida.Reporte();
            // The heading waits for the first rejected line, so cabecera also tells CerrarReporte
            // whether the report has content.
            if (!cabecera) {
                cabecera = true;
                const Date ahora = reloj();
                reporte.WriteLine("KRM Renta " + run_.gsPeriodo);
                reporte.WriteLine("ERRORES DE IMPORTACION - BALANCE DE COMPROBACION");
                reporte.WriteLine("Fecha : " + FormatDate(ahora, "dd/mm/yyyy"));
                reporte.WriteLine("Hora  : " + FormatDate(ahora, "hh:mm:ss"));
                reporte.WriteLine("CONTRIBUYENTE:  " + run_.gsRuc + " - " + run_.gsRazonSocial);
                reporte.WriteLine();
                reporte.WriteLine("Cuenta   Descripcion del Error");
                reporte.WriteLine();
            }
            // At k == 0 the loop stopped before filling f[0], so the code is still in campo.
            reporte.WriteLine((k == 0 ? campo : f[0]) + Space(6) + std::string(MensajeTransferencia(codigo)));
        }
        lector->Close();
        // The report is completed before the commit: if it cannot be written, the exception leaves
        // the block and the loaded rows are undone.
        corrida.CerrarReporte(errores, !cabecera);
        tx.Commit();
    } catch (const FallaImportacion& falla) {
        Errores_Transferencia(falla.numero, falla.descripcion);
        // The labels may show counts painted during the run, for rows that are now undone.
        EtiquetasIniciales();
        return r;
    } catch (const DbError& e) {
        Errores_Transferencia(e.Number(), e.Description());
        EtiquetasIniciales();
        return r;
    } catch (const TextFileError& e) {
        Errores_Transferencia(kErrorAcceso, e.what());
        EtiquetasIniciales();
        return r;
    }
    r.fin = Fin::Terminada;
    // Ceder paints at intervals and before the line in hand is counted, so the final figures need
    // this call.
    Etiquetas(r.transferidos, r.rechazados);
    if (r.rechazados > 0)
        run_.desktop->MsgBox(
            "El archivo " + archivo.string() + " tiene errores. Verifique los errores en: " + sArcErr,
            vbCritical + vbOKOnly, "Importar");
    return r;
}

}  // namespace qz
