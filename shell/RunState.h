// The run state of Dorvane: the process-wide variables through which its forms and modules
// hand values to each other. Texts start empty, numbers and flags 0 (false), objects absent.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qz {

class Database;
class DatabaseLock;
class Desktop;
class Util;
class Form;
class Canvas;

// Legal-distribution amounts: rows are boxes 476 to 486, columns boxes 430 to 440.
class DistributionTable {
  public:
    static constexpr int kFirstRow = 476, kLastRow = 486, kFirstColumn = 430, kLastColumn = 440;
    std::string& operator()(int row, int column);
    const std::string& operator()(int row, int column) const;
    void Clear();

  private:
    std::array<std::string, 11 * 11> cells_;
};

// Names a complete report file in the report folder: calls `tomar` with names until it answers
// true (false: a file holds that name already) and returns the name taken. What it throws ends
// the print with its message.
using TomarNombre = std::function<bool(const std::string& nombre)>;
using NombrarReporte = std::function<std::string(const TomarNombre& tomar)>;

struct RunState {
    // Run and settings.
    std::shared_ptr<Util> goUtil;
    std::unique_ptr<Database> gdbBase;
    std::unique_ptr<DatabaseLock> bloqueoBase;  // held with gdbBase: no other program works on the file
    Desktop* desktop = nullptr;                 // the window services of this run
    // A new print job on the default printer for the file printed (its name or path, empty for
    // none): a PDF written in the printer's place is named after it (ArchivoPdf). Empty, or
    // giving nullptr, when there is no printer.
    std::function<std::unique_ptr<Canvas>(const std::string& impreso)> printer;
    // ImprimeReporte: writes the print-markup file of the return that the run state names
    // (the printout sets it where the program starts); the print chooser calls it. The file,
    // once complete, gets the name that the namer gives it (NombrarReporte), left in
    // gsNombreArchivo. False after its failure was told: no file, gsNombreArchivo empty.
    std::function<bool(RunState&, const NombrarReporte&)> imprimeReporte;
    // Forms built outside the shell that its openers create, by class name (RegistrarForma).
    std::map<std::string, std::function<std::unique_ptr<Form>(RunState&)>, std::less<>> formFactories;
    std::string gsSysPath;
    std::string gsRutaTmp;
    std::string gsRutaRpt;
    std::string gsBaseDatos;
    std::string gsSysUser;
    std::string gsFormulario;
    std::string gsPeriodo;
    std::string gsVersion;
    std::string gsFechaVersion;
    std::int16_t giOpcion = 0;
    bool gbRecuperar = false;
    bool gbImprimirEnviadas = false;
    std::string gsZonaUbigeo;
    std::string gsUbigeo;
    std::unique_ptr<Form> gfrmDeclaracion;  // the last one opened (AbrirDeclaracion)

    // Return form.
    bool gbCargando = false;  // an annex row of the open return carries an REI amount
    std::int16_t giEstadoGrabacion = 0;
    std::int16_t giErrorValidacion = 0;
    std::string gsMensajeValidacion;
    std::string gsAceptaInconsistencias;
    std::string gsNombreArchivo;
    std::string gsTasa;
    std::string gsPlanCuentas;
    std::string gsCuentaBalance;  // the account the per-account trial-balance form shows first
    DistributionTable gaDistribucion;
    std::string gsCasillaAnexo;
    bool giImportado = false;
    std::string gsRucNoDomic;
    std::string gsNoDomTipoDoc;
    std::string gsNoDomNumDoc;
    std::string gsNoDomBeneficiario;
    std::string gsNoDomPais;
    std::string gsNoDomDireccion;
    std::string gsNoDomSinRetencion;

    // Printout.
    std::string gsRuc;
    std::string gsRazonSocial;
    std::string gsCorrel;
    std::string gsNumControl;
    std::int16_t giTipoReporte = 0;
    bool gbConAnexos = false;
    std::string gsDestino;
    std::string gsImprimir;
    bool gbRangoPaginas = false;
    std::int16_t giPaginaDesde = 0, giPaginaHasta = 0;  // the range, 1-based, both included
    std::int16_t giTotalPaginas = 0;
    std::int16_t giArchivoReporte = 0;
    std::int16_t giArchivoTexto = 0;
    std::int16_t giHoja = 0;
    bool gbHistoricoReporte = false;
    std::array<std::string, 1000> gaCasillas;  // by box number
    std::int16_t giNumHojas = 0;               // the sheet total counted before the body
    std::string gsNordenReporte;               // order number of a printed sent return
    std::string gsBancoCheque;                 // bank code of a cheque payment
    std::string gsNumeroCheque;                // its cheque number
    // Whether the printed return has rows in each detail table that its pages list.
    bool gbHayNoDomiciliados = false;
    bool gbHayDesuso = false;
    bool gbHayPerdidasExtraord = false;
    bool gbHaySocios = false;
    bool gbHayMermas = false;
    bool gbHayDesmedros = false;
    bool gbHayRegalias = false;
    bool gbHayOperFinAdministradas = false;
    bool gbHayOperFinTerceros = false;
    bool gbHayAlquileres = false;
    bool gbHayReorganizacion = false;
    bool gbHayVehiculos = false;
    bool gbHayDonaciones = false;

    RunState();
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;
};

// The one run state of the program.
RunState& App();

// Reads QZ900.INI into the run state and makes SysPath the current folder. Values are joined
// as they stand: folder settings end in "/".
void LeerConfiguracion(RunState& run);

// The PDF that takes the printer's place for a print of `impreso` (a file's name or path): in
// `carpeta`, named after the file printed ("00000008.PRN" gives "00000008.pdf"); a print with no
// file behind it is "QZ900.pdf". Where any entry holds that name (a link to nothing too), the
// first free of "<name>_2.pdf", "<name>_3.pdf", ...: a print never replaces the PDF of an earlier
// one, neither another report's nor another range or validation of the same file.
std::string ArchivoPdf(const std::string& carpeta, const std::string& impreso);

}  // namespace qz
