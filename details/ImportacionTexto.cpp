/*
 * Turns the lines of a text file into detail rows, leaving the rules and the writing of a row to
 * the derived form. The drive, folder and file lists feed one another until flFiles shows the
 * expected file, and cmdTransferir_Click then runs ImportarArchivo. That method checks the shape
 * of the whole file, then passes each line through ValidaLinea and, when valid, through Admitir
 * and GrabarLinea, while ReporteImportacion collects what the form reports. `reporte_` exists just
 * during this second pass, so the form's InsertaLineaRep must not be called outside it.
 */
#include "details/ImportacionTexto.h"

#include <system_error>
#include <utility>
#include <vector>

#include "common/Spool.h"
#include "platform/data/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/system/SingleInstance.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "shell/Despachador.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kLineasPorHoja = 50;
constexpr int kTipoDocRuc = 6;

}  // namespace

// Each field ends at its own "|", so "1|2|3|4|5|6|7|8|" gives eight fields, while the same line
// without the last bar gives nothing. Two bars together give an empty field, and text after the
// eighth bar is ignored.
std::optional<CamposLinea> SepararCampos(std::string_view linea) {
    CamposLinea campos;
    std::size_t desde = 0;
    for (std::string& campo : campos) {
        const std::size_t hasta = linea.find('|', desde);
        if (hasta == std::string_view::npos) return std::nullopt;
        campo = Trim(linea.substr(desde, hasta - desde));
        desde = hasta + 1;
    }
    return campos;
}

// ---- the report ----------------------------------------------------------------------------

ReporteImportacion::ReporteImportacion(RunState& run, const TextFileWriter::NewFileIn& carpeta,
                                       std::string ruc, std::string titulo, bool etiquetaHojas, Reloj reloj)
    : escritor_(run, carpeta, kAnchoErrores, reloj),
      ruc_(std::move(ruc)),
      titulo_(std::move(titulo)),
      etiquetaHojas_(etiquetaHojas),
      reloj_(std::move(reloj)) {
    // Members are set in the order they are declared: `escritor_` receives the clock first and
    // `reloj_` moves it away last. Changing that order would hand the writer an emptied clock.
    CabeceraReporte();
}

void ReporteImportacion::InsertaLineaRep(std::string_view texto) {
    escritor_.ImprimePos(100, 700 + 270 * linea_, Space(5) + std::string(texto), false, 8, pagina_);
    if (++linea_ <= kLineasPorHoja) return;
    escritor_.NuevaHoja();
    ++pagina_;
    linea_ = 1;
    CabeceraReporte();
}

// The tag lines go at the head of every sheet: the import writes no free-text line, so the
// writer's own page count never leaves its first page.
void ReporteImportacion::CabeceraReporte() {
    // Read once per header, so the date and the time printed belong to the same moment.
    const Date ahora = reloj_();
    escritor_.AgregaEtiqueta(kEtiquetaFuente);
    if (etiquetaHojas_) escritor_.AgregaEtiqueta(EtiquetaHojas(1));
    escritor_.AgregaEtiqueta(kEtiquetaTamano8);
    escritor_.AgregaEtiqueta(kEtiquetaNegrita);
    InsertaLineaRep(FormatDate(ahora, "dd/mm/yyyy") + Space(90) + "Pag . " + std::to_string(pagina_ + 1));
    InsertaLineaRep(FormatDate(ahora, "hh:mm:ss"));
    InsertaLineaRep(titulo_);
    InsertaLineaRep("RUC :" + ruc_);
    InsertaLineaRep("");
    InsertaLineaRep("Tipo Documento   Numero Documento    Descripcion Error");
    InsertaLineaRep(std::string(14, '-') + Space(3) + std::string(17, '-') + Space(3) + std::string(77, '-'));
    escritor_.AgregaEtiqueta(kEtiquetaFinNegrita);
}

// ---- the dialog ----------------------------------------------------------------------------

ImportacionTexto::ImportacionTexto(RunState& run, const FilaImportacion& fila)
    : FormaPublica(std::string(fila.clase)), run_(run), fila_(fila) {
    // `fila_` is kept as a reference, so the row passed in has to outlive the dialog.
    Caption = std::string(fila.titulo);
    DialogoFijo(*this);
    Width = 6135;
    Height = 6135;
    Publicar("sRuc", sRuc);

    Add(fraInstruccion, "fraInstruccion");
    fraInstruccion.Add(lblInstruccion, "lblInstruccion").Caption =
        "Seleccione la unidad y el directorio desde el que se desea importar la información :";
    lblInstruccion.WordWrap = true;
    Add(fraDirectorio, "fraDirectorio").Caption = "Directorio :";
    fraDirectorio.Add(Drive1, "Drive1");
    fraDirectorio.Add(DirDirectorio, "DirDirectorio");
    fraDirectorio.Add(flFiles, "flFiles").Enabled = false;
    Add(fraResultados, "fraResultados").Caption = "Resultados de la Importación";
    fraResultados.Add(lblTransferidos, "lblTransferidos").Caption = "0          Registros Transferidos";
    fraResultados.Add(lblRechazados, "lblRechazados").Caption = "0          Registros Rechazados";
    fraResultados.Add(lblModificados, "lblModificados").Caption = "0          Registros Modificados";
    Add(cmdTransferir, "cmdTransferir").Caption = "&Aceptar";
    Add(cmCancelar, "cmCancelar").Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    Drive1.OnChange = [this] { Drive1_Change(); };
    DirDirectorio.OnChange = [this] { DirDirectorio_Change(); };
    cmdTransferir.OnClick = [this] { cmdTransferir_Click(); };
    cmCancelar.OnClick = [this] { cmCancelar_Click(); };
}

void ImportacionTexto::Mensaje(std::string_view texto, int icono) {
    run_.desktop->MsgBox(texto, icono + vbOKOnly, Caption.get());
}

void ImportacionTexto::Form_Load() {
    // Remembered before the drive is changed, so that Drive1_Change has a drive to go back to.
    unidad_ = Drive1.Drive;
    try {
        const std::string unidad = Drive1.DriveOf(ProgramFolder().generic_string());
        Drive1.Drive = unidad;
        DirDirectorio.Path = unidad;
        flFiles.Path = DirDirectorio.Path.get();
    } catch (const PathError& e) {
        Mensaje(e.what(), 0);
    }
    // Set outside the try, so the list filters on the expected name even when the drive could not
    // be read.
    flFiles.Pattern = NombreArchivo();
    HelpContextID = fila_.ayuda;
}

void ImportacionTexto::Form_Activate() {
    HelpContextID = fila_.ayuda;
}

void ImportacionTexto::Drive1_Change() {
    try {
        DirDirectorio.Path = Drive1.Drive.get();
        // Reached only if the folder list took the new drive; when it throws, `unidad_` still
        // names the last one accepted.
        unidad_ = Drive1.Drive;
    } catch (const PathError& e) {
        Mensaje(e.what(), 0);
        try {
            Drive1.Drive = unidad_;
        } catch (const PathError&) {
            // The remembered drive is gone too: the list stays where it is.
        }
    }
}

void ImportacionTexto::DirDirectorio_Change() {
    flFiles.Path = DirDirectorio.Path.get();
}

void ImportacionTexto::cmdTransferir_Click() {
    if (flFiles.ListCount() == 0) {
        Mensaje(kSinArchivo, vbCritical);
        return;
    }
    ImportarArchivo();
}

void ImportacionTexto::cmCancelar_Click() {
    Unload();
}

bool ImportacionTexto::Etiquetas(const Cuentas& c, bool siempre) {
    const auto ahora = std::chrono::steady_clock::now();
    // With the limit on, lines done at 0, 40 and 120 ms paint at 0 and 120; the call at 40 returns
    // false and its counts stay pending with the caller.
    if (!siempre && fila_.repintoLimitado && ahora - pintado_ < std::chrono::milliseconds(100)) return false;
    pintado_ = ahora;
    ++repintados;
    lblTransferidos.Caption = std::to_string(c.agregados) + "  Registros Adicionados.";
    lblRechazados.Caption = std::to_string(c.rechazados) + "  Registros Rechazados.";
    lblModificados.Caption = std::to_string(c.modificados) + "  Registros Modificados.";
    fraResultados.Refresh();
    run_.desktop->DoEvents();
    return true;
}

// ---- the import ----------------------------------------------------------------------------

bool ImportacionTexto::ImportarArchivo() {
    // The busy pointer is released before each message box that ends the import, so the user
    // doesn't answer it under an hourglass.
    BusyPointer espera(run_.desktop);
    agregados_ = rechazados_ = modificados_ = 0;
    // The file the list found, whatever the letter case of its name.
    const std::filesystem::path entrada = std::filesystem::path(DirDirectorio.Path.get()) /
                                          (flFiles.ListCount() > 0 ? flFiles.List(0) : NombreArchivo());

    // First pass: the form of the whole file, before anything is written.
    std::optional<std::vector<std::string>> lineas;
    try {
        lineas = ReadLines(entrada, Encoding::Cp1252OrUtf8);
    } catch (const UnstorableTextError& e) {
        espera.Release();
        Mensaje(e.what(), vbCritical);
        return false;
    }
    if (!lineas) {
        espera.Release();
        Mensaje("Error Número 53 - No se encontró el archivo " + entrada.filename().string(), vbCritical);
        return false;
    }
    if (lineas->empty()) {
        espera.Release();
        Mensaje(kArchivoVacio, vbCritical);
        return false;
    }
    for (const std::string& linea : *lineas) {
        std::string_view refusal;
        // The empty test comes first because back() needs at least one character. A blank line
        // anywhere, even the last, therefore refuses the whole file.
        if (Trim(linea).empty() || Trim(linea).back() != '|')
            refusal = kSinSeparadorFinal;
        else if (!SepararCampos(linea))
            refusal = kCamposIncorrectos;
        if (!refusal.empty()) {
            espera.Release();
            Mensaje(refusal, vbCritical);
            return false;
        }
    }

    // Second pass: all of it or, after a failure, none of it.
    repintados = 0;
    // Forgets when the previous import last painted, so that its time does not hold back the first
    // line of this one.
    pintado_ = {};
    Empezar();
    Database& db = BaseAbierta(run_);
    const std::filesystem::path rpt(run_.gsRutaRpt);
    std::filesystem::path nombrado;  // the report once named, until the import is stored
    std::string nombreReporte;
    try {
        Transaction tx(db);
        run_.gsDestino = "ARCHIVO";
        reporte_ = std::make_unique<ReporteImportacion>(run_, TextFileWriter::NewFileIn{rpt}, sRuc,
                                                        TituloReporte(), fila_.etiquetaHojas, reloj);
        // The counts of the last line done, while their labels wait for the next repaint.
        std::optional<Cuentas> pendientes;
        for (const std::string& linea : *lineas) {
            // The first pass has refused any file with a line that does not split, so there is a
            // value here.
            const CamposLinea campos = *SepararCampos(linea);
            bool nuevo = false, valida = false;
            try {
                valida = ValidaLinea(campos, nuevo);
            } catch (const DbError& e) {
                // A database error while checking costs just this line: `valida` is still false,
                // so it counts as rejected and the loop goes on. An error in GrabarLinea is not
                // caught here and undoes the whole import.
                Mensaje(" " + std::to_string(e.Number()) + " - " + e.Description(), vbCritical);
            }
            if (!valida) {
                ++rechazados_;
            } else {
                if (nuevo) ++agregados_;
                // Stopping here is not a failure: the lines already written are committed below,
                // together with the report.
                if (!Admitir(nuevo)) break;
                GrabarLinea(campos);
            }
            pendientes = Cuentas{agregados_, rechazados_, modificados_};
            if (Etiquetas(*pendientes, false)) pendientes.reset();
        }
        // Paints the counts that the time limit held back, so the labels end on the last line
        // done.
        if (pendientes) Etiquetas(*pendientes, true);
        // The complete report takes the first name past every number an entry of RPT holds, with
        // its SPOOL row, in this transaction.
        nombreReporte =
            RegistrarSpool(run_, fila_.codRep, kTipoDocRuc, sRuc, [&](const std::string& archivo) {
                // False means the name is taken, and another is tried. `nombrado` is set only
                // after the file has its name, which is how the failure path knows that there is a
                // file of its own to remove.
                if (!reporte_->CerrarComo(rpt / archivo)) return false;
                nombrado = rpt / archivo;
                return true;
            });
        reporte_.reset();
        tx.Commit();
    } catch (const std::exception& e) {
        reporte_.reset();  // a report not named goes with its writer
        std::error_code ec;
        // Only the report this import named goes; a file left there from before stays.
        if (!nombrado.empty()) std::filesystem::remove(nombrado, ec);
        // The transaction lived inside the try and has ended by now, so counters and labels return
        // to zero to match the tables before Deshacer resets the form's own state.
        agregados_ = rechazados_ = modificados_ = 0;
        Etiquetas({}, true);
        Deshacer();
        espera.Release();
        const auto* db = dynamic_cast<const DbError*>(&e);
        const auto* archivo = dynamic_cast<const TextFileError*>(&e);
        // An exception that is neither a database nor a file error has no number and is shown with
        // 0.
        const int numero = db != nullptr ? db->Number() : archivo != nullptr ? archivo->Number() : 0;
        // The number with its leading blank, as in a line's own failure; a file's in Spanish.
        Mensaje("Error Número  " + std::to_string(numero) + " - " +
                    (archivo != nullptr ? archivo->Description() : std::string(e.what())),
                vbCritical);
        return false;
    }
    espera.Release();
    // With 8 lines added and 2 rejected the preview opens; with 10 added and nothing else there is
    // just the message, if the form asks for it.
    if (rechazados_ > 0 || modificados_ > 0)
        MostrarArchivo(run_, nombreReporte, "Vprevia");
    else if (agregados_ > 0 && fila_.avisoCarga)
        run_.desktop->MsgBox(kCargaSatisfactoria, vbExclamation + vbOKOnly, "Mensaje");
    return true;
}

}  // namespace qz
