// The trial-balance import: the folder of the import file chosen in the drive and folder lists;
// "&Aceptar" checks the whole file first, then, in one transaction, seeds the working trial
// balance with every account of the chart and loads the file's lines into it, listing each
// rejected line in the error file; "&Salir" leaves, or during an import asks it to stop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/Forms.h"
#include "platform/text/Legacy.h"
#include "shell/RunState.h"

namespace qz {

// The message of the error file for a code that refuses a field or a line ("0876" ...).
std::string_view MensajeTransferencia(std::string_view codigo);

class frmTransferencia : public Form {
  public:
    explicit frmTransferencia(RunState& run);

    Frame Frame2, Frame1, Frame3;
    ControlArray<Label> Label1{"Label1"};
    DriveList Drive1;
    FileList flFiles;
    DirList DirDirectorio;
    Label lblTransferidos, lblRechazados;
    CommandButton cmdTransferir, cmCancelar;

    std::string sArcErr;      // the error file of the last import
    std::string sDirectorio;  // the folder the folder list last reported
    std::string sCodError;    // the code of the last refused field
    std::string sTipoCuenta;  // the kind of the account of the line in hand
    bool bImportando = false;
    bool bCancelado = false;
    bool bTransferido = false;  // an import since the form opened stored accepted lines

    // How an import ended.
    enum class Fin { Terminada, Rechazada, Cancelada };
    struct Resultado {
        Fin fin = Fin::Rechazada;
        long transferidos = 0, rechazados = 0;
    };

    void Form_Load();
    void Drive1_Change();
    void DirDirectorio_Change();
    void cmdTransferir_Click();
    void cmCancelar_Click();

    Resultado Transferencia();
    // Checks the field at Posicion 0 to 6, trimmed in place; on a refusal sCodError holds why.
    bool Val_Transf_CVS(std::string& Dato, int Posicion);
    // The kind of the chart's account of that code; nothing when the chart has no such account.
    std::optional<std::string> TipoCuenta(const std::string& Dato);
    // Shows the message of a failure of the import; true when the line in hand is to be
    // counted as rejected and the import goes on.
    bool Errores_Transferencia(int numero, std::string_view descripcion = {});

    // The clock of the error file's heading (tests fix it).
    std::function<Date()> reloj = Now;
    // Time between two yields of a running import, when its labels are painted.
    std::chrono::milliseconds intervalo{50};

  private:
    class Corrida;
    void Etiquetas(long transferidos, long rechazados);
    void EtiquetasIniciales();

    RunState& run_;
};

}  // namespace qz
