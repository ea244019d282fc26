/*
 * Imports monthly payments from a zip archive into the working table, for two dialogs that differ
 * only in their row of kFilas. The dialog works out the one archive name it accepts and lists it
 * in the chosen folder. Aceptar then runs Importar, Transferencia and TraDatos in turn: find and
 * extract the member, check every line, replace the rows. The Resultado coming back decides what
 * happens to giImportado, which the calling form reads to know whether to reload.
 */
#include "details/fixedassets/ImportacionPagos.h"

#include <array>
#include <set>
#include <stdexcept>

#include "common/Tablas.h"
#include "details/ImportacionTexto.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/system/SingleInstance.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "platform/util/Util.h"
#include "platform/zip/Zip.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Class, title, archive suffix, row kind and fields of each dialog. The fields set both the number
// of values a line must have and the columns of the insert, with the month first. Kind "4" is the
// one the box 128 grid reads.
const std::array<FilaPagos, 2> kFilas{{
    {"FrmImportar",
     "Importar Pagos a Cuenta",
     "_PC.ZIP",
     "4",
     {"per_pag", "saluti", "compen", "pago_iean", "pago_iean_r", "otrcre", "pago_r"}},
    {"frmImportAnticipo", "Importar Pagos del ITAN", "_ITAN.ZIP", "9", {"per_pag", "saluti"}},
}};

// The message of a failed change of drive by its error number; "{L}" stands for the drive.
struct MensajeUnidadFila {
    // Compared with the number carried by the PathError.
    int numero;
    std::string_view texto;
};
constexpr std::array<MensajeUnidadFila, 8> kMensajesUnidad{{
    {5,
     "Llamada a función equivocada.\nSiga correctamente los pasos que se le indica.\nIntente nuevamente por "
     "favor."},
    {53, "Archivo no existente.\nIntente nuevamente por favor."},
    {57,
     "Driver esta protegido contra escritura.\nRetire el disquete , desprotéjalo y coloquelo en el driver "
     ".\nIntente nuevamente por favor."},
    {61,
     "El disquete del Driver {L} esta lleno.\nRetire el disquete y cámbielo por otro disquete en "
     "blanco.\nIntente nuevamente por favor."},
    {68,
     "Driver {L} seleccionado no esta disponible.\nEsta seleccionando un driver que no existe.\nIntente "
     "nuevamente por favor."},
    {70,
     "El disquete {L} esta protegido contra escritura. \nVerifique la correcta disposición del "
     "disquete.\nIntente nuevamente por favor."},
    {71, "El disquete no esta listo. Verifique."},
    {76,
     "Ruta de Directorio no encontrado en Driver:{L}\nVerifique el correcto colocado del disquete.\nIntente "
     "nuevamente por favor."},
}};

// Longest amount accepted, in characters, sign and decimal point included.
constexpr std::size_t kAnchoMonto = 15;
// Lines between two repaints of a long load.
constexpr std::size_t kLineasPorPintado = 256;

// Checks the form only: exactly six digits, as in "201001".
bool EsMes(std::string_view t) {
    return t.size() == 6 && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// An empty amount is valid and ends up as an unset column; otherwise the length is checked before
// the number itself.
bool EsMonto(std::string_view t) {
    return t.empty() || (t.size() <= kAnchoMonto && Util().ValidaNumero(t, true, true));
}

// A member name that stands for the expected one: the same name at the top level, any case.
bool EsMiembroEsperado(std::string_view nombre, std::string_view esperado) {
    // A name with a folder, a drive or ".." in it never matches, even if its last part is the
    // expected one.
    if (nombre.find_first_of("/\\:") != std::string_view::npos || nombre.find("..") != std::string_view::npos)
        return false;
    return UCase(nombre) == UCase(esperado);
}

}  // namespace

// Number 68 with drive "D:" gives the text "Driver D: seleccionado no esta disponible". A number
// without a row falls through to a general message that shows the number and the description.
std::string MensajeUnidad(int numero, std::string_view unidad, std::string_view descripcion) {
    for (const MensajeUnidadFila& m : kMensajesUnidad)
        if (m.numero == numero) return Replace(m.texto, "{L}", unidad);
    return "Error tecnico:  " + std::to_string(numero) + "\n" + std::string(descripcion) +
           "\nIntente nuevamente por favor.";
}

// An unknown class is a programming error and throws. The reference stays valid for the whole run
// because the table is static.
const FilaPagos& FilaImportarPagos(std::string_view clase) {
    for (const FilaPagos& f : kFilas)
        if (f.clase == clase) return f;
    throw std::logic_error("No payments import " + std::string(clase));
}

// The row is looked up when the factory is made, so a wrong class fails here and not when the
// dialog is opened. The lambda can hold a reference because the row outlives it.
std::function<std::unique_ptr<Form>(RunState&)> FabricaImportarPagos(std::string_view clase) {
    const FilaPagos& fila = FilaImportarPagos(clase);
    return [&fila](RunState& run) -> std::unique_ptr<Form> {
        return std::make_unique<ImportacionPagos>(run, fila);
    };
}

// Builds the name as a check character, the last three characters of the form code, the
// transformed ruc and the suffix. Anything but an 11-character ruc gives an empty name.
std::string KeyNombreArchivo(std::string_view ruc, std::string_view formulario, std::string_view sufijo) {
    if (ruc.size() != 11) return {};
    const Util util;
    const std::string partes =
        std::string(formulario.substr(formulario.size() >= 3 ? formulario.size() - 3 : 0)) +
        util.SustituyeDigitos(ruc);
    // The check character is computed over the joined parts, without the suffix, and goes in front
    // of them.
    return util.CalculaVerificador(partes).back() + partes + std::string(sufijo);
}

// All or nothing: one bad line rejects the whole text with nullopt, while an empty vector means
// that there were no lines. With three fields expected, "201001|100||" is split into "201001",
// "100" and an empty amount.
std::optional<std::vector<LineaPagos>> RevisarLineas(const std::vector<std::string>& lineas,
                                                     std::size_t campos) {
    std::vector<LineaPagos> filas;
    for (const std::string& linea : lineas) {
        const std::string t = Trim(linea);
        // The first blank line ends the data; what follows it is not looked at.
        if (t.empty()) break;
        // Each field is closed by a bar, the last one included. Without this test, text after the
        // last bar would be dropped unnoticed by the loop below.
        if (t.back() != '|') return std::nullopt;
        LineaPagos f;
        std::size_t desde = 0;
        for (std::size_t fin = t.find('|'); fin != std::string::npos; fin = t.find('|', desde)) {
            f.push_back(UCase(Trim(std::string_view(t).substr(desde, fin - desde))));
            desde = fin + 1;
        }
        // The count is tested first, so f[0] is read only when the line has the expected fields.
        if (f.size() != campos || !EsMes(f[0])) return std::nullopt;
        for (std::size_t i = 1; i < f.size(); ++i)
            if (!EsMonto(f[i])) return std::nullopt;
        filas.push_back(std::move(f));
    }
    return filas;
}

// ---- the dialog ----------------------------------------------------------------------------

ImportacionPagos::ImportacionPagos(RunState& run, const FilaPagos& fila)
    : FormaPublica(std::string(fila.clase)), run_(run), fila_(fila) {
    Caption = std::string(fila.titulo);
    DialogoFijo(*this);

    Add(fraArchivo, "fraArchivo").Caption = "Archivo";
    fraArchivo.Add(lblInstruccion, "lblInstruccion").Caption =
        "Seleccione la unidad y el directorio desde el que desea importar la información";
    lblInstruccion.WordWrap = true;
    fraArchivo.Add(lblUnidades, "lblUnidades").Caption = "Unidades de Disco :";
    fraArchivo.Add(DrvLst, "DrvLst");
    fraArchivo.Add(lblDirectorios, "lblDirectorios").Caption = "Directorios :";
    fraArchivo.Add(DirList, "DirList");
    fraArchivo.Add(lblArchivos, "lblArchivos").Caption = "Archivos a Importar :";
    // Shown for information only: the user picks the folder and CmdGrabar_Click takes the first
    // file listed.
    fraArchivo.Add(flListaFiles, "flListaFiles").Enabled = false;
    Add(fraProgreso, "fraProgreso").Caption = "Espere un momento...";
    fraProgreso.Add(pbar1, "pbar1");
    fraProgreso.Add(lblbar1, "lblbar1");
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    DrvLst.OnChange = [this] { DrvLst_Change(); };
    DirList.OnChange = [this] { DirList_Change(); };
    // Enter moves to the next control, as Tab does; the same holds for the folder list.
    DrvLst.OnKeyPress = [this](int& k) {
        if (k == vbKeyReturn) EnviarTab(run_, "TAB");
    };
    DirList.OnKeyPress = [this](int& k) {
        if (k == vbKeyReturn) EnviarTab(run_, "TAB");
    };
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
}

// Puts the normal pointer back first, since messages also appear in the middle of an import. With
// tituloPropio false the box gets an empty title instead of the dialog's caption.
void ImportacionPagos::Mensaje(std::string_view texto, int icono, bool tituloPropio) {
    run_.desktop->SetMousePointer(vbDefault);
    run_.desktop->MsgBox(texto, icono + vbOKOnly, tituloPropio ? Caption.get() : std::string());
}

void ImportacionPagos::Form_Load() {
    BusyPointer espera(run_.desktop);
    nombre_ = KeyNombreArchivo(run_.gsRuc, run_.gsFormulario, fila_.sufijo);
    flListaFiles.Pattern = nombre_;  // an empty name lists nothing
    try {
        const std::string carpeta = ProgramFolder().generic_string();
        // The drive goes before the folder: its change handler points the folder list at the
        // drive, and the next line then moves it to the program's folder.
        DrvLst.Drive = DrvLst.DriveOf(carpeta);
        DirList.Path = carpeta;
        flListaFiles.Path = DirList.Path.get();
    } catch (const PathError& e) {
        // The busy pointer is given up before the message waits for an answer.
        espera.Release();
        Mensaje(e.what(), vbCritical);
    }
    fraProgreso.Visible = false;
    HelpContextID = 1032;
}

// The folder list follows the drive. If the drive cannot be read, the message is chosen by error
// number and the drive list returns to the folder still shown, so both lists agree again.
void ImportacionPagos::DrvLst_Change() {
    try {
        DirList.Path = DrvLst.Drive.get();
    } catch (const PathError& e) {
        Mensaje(MensajeUnidad(e.Number(), DrvLst.Drive.get(), e.what()), vbCritical);
        // Back to the drive of the folder still shown.
        try {
            DrvLst.Drive = DrvLst.DriveOf(DirList.Path);
        } catch (const PathError&) {
            // That drive is gone too: the list stays where it is.
        }
    }
}

void ImportacionPagos::DirList_Change() {
    try {
        flListaFiles.Path = DirList.Path.get();
    } catch (const PathError& e) {
        Mensaje(e.what(), vbCritical);
    }
}

void ImportacionPagos::CmdCancelar_Click() {
    Unload();
}

// DoEvents lets the bar be painted during the work, but it also lets waiting clicks through; that
// is why CmdGrabar_Click disables Salir before the first step.
void ImportacionPagos::Paso(int valor, std::string_view texto) {
    pbar1.Value = valor;
    lblbar1.Caption = std::string(texto);
    fraProgreso.Refresh();
    run_.desktop->DoEvents();
}

// Runs one import and turns its result into the state of the dialog. Importado raises giImportado,
// Rechazado lowers it and Conservado leaves it as it was. The dialog stays open in every case,
// until Salir.
void ImportacionPagos::CmdGrabar_Click() {
    if (flListaFiles.ListCount() == 0) {
        Mensaje(kSinArchivoPagos, vbExclamation);
        lblbar1.Caption = "";
        return;
    }
    BusyPointer espera(run_.desktop);
    fraProgreso.Visible = true;
    fraProgreso.Caption = "Espere un momento...";
    pbar1.Min = 0;
    pbar1.Max = 8;
    CmdCancelar.Enabled = false;
    Paso(1, "Verificando y descomprimiendo archivo zip");
    const Resultado r = Importar();
    espera.Release();
    CmdCancelar.Enabled = true;
    // Leaves the flag and the progress frame as they are. CmdGrabar needs no enabling here,
    // because only TraDatos disables it and TraDatos does not return Ilegible.
    if (r == Resultado::Ilegible) return;
    if (r == Resultado::Importado) {
        Mensaje(kImportacionTerminada, vbInformation);
        run_.giImportado = true;
    } else if (r == Resultado::Rechazado) {
        run_.giImportado = false;
    }
    CmdGrabar.Enabled = true;
    pbar1.Value = 0;
    lblbar1.Caption = "";
    fraProgreso.Caption = "";
    run_.desktop->SetMousePointer(vbDefault);
}

// Finds the expected member in the archive and extracts it to a temporary folder. The different
// failures return different results, since the caller treats the flag differently for each.
ImportacionPagos::Resultado ImportacionPagos::Importar() {
    const std::string archivo = flListaFiles.List(0);
    const std::filesystem::path ruta = std::filesystem::path(DirList.Path.get()) / archivo;
    // The member has the archive's name with ".001" in place of the last four characters: a name
    // ending in "_PC.ZIP" expects one ending in "_PC.001".
    const std::string esperado = archivo.substr(0, archivo.size() >= 4 ? archivo.size() - 4 : 0) + ".001";

    const std::optional<std::vector<std::string>> miembros = ListZipMembers(ruta);
    if (!miembros) {
        Mensaje(kErrorDescomprimir, vbCritical);
        return Resultado::Ilegible;
    }
    std::optional<std::size_t> indice;
    // Goes through all members without stopping at the first match, because a second match makes
    // the archive ambiguous and is refused.
    for (std::size_t i = 0; i < miembros->size(); ++i) {
        if (!EsMiembroEsperado((*miembros)[i], esperado)) continue;
        if (indice) {  // two of them
            Mensaje(kArchivoDanado, vbCritical, false);
            return Resultado::Rechazado;
        }
        indice = i;
    }
    if (!indice) {
        Mensaje(kArchivoDanado, vbCritical, false);
        return Resultado::Conservado;
    }

    // The member lives in a folder of our own for this attempt only.
    std::unique_ptr<ScratchFolder> carpeta;
    try {
        carpeta = std::make_unique<ScratchFolder>();
    } catch (const std::filesystem::filesystem_error&) {
        Mensaje(kErrorDescomprimir, vbCritical);
        return Resultado::Ilegible;
    }
    const std::filesystem::path miembro = carpeta->Path() / "pagos.txt";
    ZipResult extraido;
    try {
        // Extracted by index, under a fixed file name, so the name inside the archive never
        // decides where it is written. kTopeMiembro limits the size.
        extraido = ExtractZipMember(ruta, *indice, (*miembros)[*indice], miembro, kTopeMiembro);
    } catch (const TextFileError& e) {
        Mensaje(std::string(kErrorDescomprimir) + "\n" + e.what(), vbCritical);
        return Resultado::Ilegible;
    }
    // Only Done goes on to the data. An oversized member clears the import flag, while one that is
    // no longer found leaves it alone.
    switch (extraido) {
        case ZipResult::Done:
            break;
        case ZipResult::TooLarge:
            Mensaje(kArchivoDanado, vbCritical, false);
            return Resultado::Rechazado;
        case ZipResult::NoSuchMember:
            Mensaje(kArchivoDanado, vbCritical, false);
            return Resultado::Conservado;
        case ZipResult::Unreadable:
            Mensaje(kErrorDescomprimir, vbCritical);
            return Resultado::Ilegible;
    }
    Paso(2, "Verificando archivos descomprimidos");
    // Called while carpeta is still in scope, so the extracted file exists for as long as it is
    // being read.
    return Transferencia(miembro);
}

// Reads and checks the whole file before the database is touched, so a bad line on the last row
// still leaves the stored payments as they were.
ImportacionPagos::Resultado ImportacionPagos::Transferencia(const std::filesystem::path& miembro) {
    std::optional<std::vector<std::string>> texto;
    try {
        texto = ReadLines(miembro, Encoding::Cp1252OrUtf8);
    } catch (const UnstorableTextError& e) {
        Mensaje(e.what(), vbCritical);
        return Resultado::Rechazado;
    }
    // Text that could not be read and text with a malformed line share one message; a file with no
    // lines gets its own below.
    const std::optional<std::vector<LineaPagos>> lineas =
        texto ? RevisarLineas(*texto, fila_.campos.size()) : std::nullopt;
    if (!lineas) {
        Mensaje(kArchivoDanado, vbCritical, false);
        return Resultado::Rechazado;
    }
    if (lineas->empty()) {
        Mensaje(kArchivoVacio, vbCritical);
        return Resultado::Rechazado;
    }
    pbar1.Value = 8;
    return TraDatos(*lineas);
}

// Replaces the rows of this dialog's kind with the given lines. The lines must come from
// RevisarLineas, which ensures one value per field of the insert.
ImportacionPagos::Resultado ImportacionPagos::TraDatos(const std::vector<LineaPagos>& lineas) {
    // Stays disabled while DoEvents runs inside the loop; CmdGrabar_Click enables it again
    // afterwards.
    CmdGrabar.Enabled = false;
    const std::string tabla = TablaTrabajo(kTablaActa);
    // For the two-field dialog this gives the columns per_pag, saluti, tipo_asist and three
    // placeholders.
    std::string sql = "INSERT INTO " + tabla + " (";
    for (std::string_view c : fila_.campos) sql += std::string(c) + ", ";
    sql += "tipo_asist) VALUES (";
    for (std::size_t i = 0; i < fila_.campos.size(); ++i) sql += "?, ";
    sql += "?)";
    Database& db = BaseAbierta(run_);
    try {
        // The delete and all the inserts share one transaction, so the old rows are given up only
        // together with the arrival of the new ones.
        Transaction tr(db);
        db.Execute("DELETE FROM " + tabla + " WHERE tipo_asist = ?", {std::string(fila_.tipo)});
        std::set<std::string> meses;  // of two lines of a month the first stays
        std::size_t n = 0;
        for (const LineaPagos& linea : lineas) {
            if (++n % kLineasPorPintado == 0) {
                fraProgreso.Refresh();
                run_.desktop->DoEvents();
            }
            if (!meses.insert(linea[0]).second) continue;
            Params p;
            for (const std::string& campo : linea) {  // an empty field leaves its column unset
                if (campo.empty())
                    p.emplace_back();
                else
                    p.emplace_back(campo);
            }
            // The kind is bound last, matching tipo_asist at the end of the column list.
            p.emplace_back(std::string(fila_.tipo));
            db.Execute(sql, p);
        }
        // A DbError thrown earlier skips this line and ends in the handler, which reports it and
        // returns Rechazado.
        tr.Commit();
    } catch (const DbError& e) {
        run_.desktop->SetMousePointer(vbDefault);
        MostrarErrorSQL(run_, e);
        return Resultado::Rechazado;
    }
    return Resultado::Importado;
}

}  // namespace qz
