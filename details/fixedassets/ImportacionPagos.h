// The imports of monthly payments from the taxpayer's payments archive: the box 128 advance
// payments (FrmImportar, rows of kind "4") and the ITAN payments of the box 131 assistant
// (frmImportAnticipo, kind "9"). One dialog: the drive and folder lists find the archive of the
// expected name; Aceptar takes its one expected member out into a private scratch folder,
// checks every line and replaces the kind's rows of TMPACTA in one transaction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// What tells the two imports apart.
struct FilaPagos {
    std::string_view clase;
    std::string_view titulo;               // caption, and title of its messages
    std::string_view sufijo;               // of the archive name
    std::string_view tipo;                 // tipo_asist of the rows replaced
    std::vector<std::string_view> campos;  // the TMPACTA column of each field of a line
};

const FilaPagos& FilaImportarPagos(std::string_view clase);
// The factory of that class, for RegistrarForma.
std::function<std::unique_ptr<Form>(RunState&)> FabricaImportarPagos(std::string_view clase);

inline constexpr std::string_view kSinArchivoPagos = "No se ha encontrado el archivo de información";
inline constexpr std::string_view kErrorDescomprimir =
    "¡Ha ocurrido un error al descomprimir. Reintente la operación!.";
inline constexpr std::string_view kArchivoDanado = "El Archivo esta dañado";
inline constexpr std::string_view kImportacionTerminada = "La importación ha terminado satisfactoriamente";
// The member's cap, on its declared size and on its bytes.
inline constexpr std::uint64_t kTopeMiembro = 8u << 20;

using LineaPagos = std::vector<std::string>;

// The message of a change of drive that failed with run-time error `numero` on drive `unidad`;
// `descripcion` is the error's own text, shown for the numbers without a message of their own.
std::string MensajeUnidad(int numero, std::string_view unidad, std::string_view descripcion);

// The archive name for taxpayer `ruc` and form `formulario`: check character, the form's last
// three digits, the number through the digit substitution, the suffix. Empty unless the number
// has 11 characters.
std::string KeyNombreArchivo(std::string_view ruc, std::string_view formulario, std::string_view sufijo);

// The fields of each line before the first blank one, trimmed and in capitals; nothing when a
// line fails: `campos` separators with a final "|" (blanks after it ignored), the month of six
// digits, each amount empty or a number ("-", digits, one ".") of up to 15 characters.
std::optional<std::vector<LineaPagos>> RevisarLineas(const std::vector<std::string>& lineas,
                                                     std::size_t campos);

class ImportacionPagos : public FormaPublica {
  public:
    ImportacionPagos(RunState& run, const FilaPagos& fila);

    Frame fraArchivo;
    Label lblInstruccion, lblUnidades, lblDirectorios, lblArchivos;
    DriveList DrvLst;
    qz::DirList DirList;
    FileList flListaFiles;
    Frame fraProgreso;
    ProgressBar pbar1;
    Label lblbar1;
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void DrvLst_Change();
    void DirList_Change();
    void CmdGrabar_Click();
    void CmdCancelar_Click();

    const FilaPagos& Fila() const { return fila_; }
    const std::string& NombreEsperado() const { return nombre_; }

  private:
    // Rechazado sets giImportado false; the others keep it. Ilegible leaves the progress at step 1.
    enum class Resultado { Importado, Rechazado, Conservado, Ilegible };
    Resultado Importar();
    // Checks the member's lines and loads them.
    Resultado Transferencia(const std::filesystem::path& miembro);
    Resultado TraDatos(const std::vector<LineaPagos>& lineas);
    void Mensaje(std::string_view texto, int icono, bool tituloPropio = true);
    void Paso(int valor, std::string_view texto);

    RunState& run_;
    const FilaPagos& fila_;
    std::string nombre_;  // the expected archive name
};

}  // namespace qz
