// The form both annexes are: a hydrocarbon lot or a mining concession of the return, numbered
// within the return's annexes, keyed by its code, with the agreement's dates, the loss
// carry-forward choice and three boxes filled by assistants (the legal distribution, the
// additions and the deductions). Each annex adds its own boxes, rules and calculations.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "details/annexes/AnexoMineroHidro.h"
#include "details/registers/RegistroDetalle.h"

namespace qz {

// A box filled by an assistant: its dispatcher row and the message when the code is empty.
struct AsistenteAnexo {
    int caja;
    std::string_view clave;
    std::string_view sinCodigo;
};

// What tells one annex from the other.
struct DatosAnexo {
    std::string_view columnaCodigo;            // the code's column of the working table
    std::string_view tipo;                     // handed to the assistants: "H" or "M"
    std::string_view yaRegistrado;             // a new annex's code that is a registered one's
    std::array<AsistenteAnexo, 3> asistentes;  // distribution, additions, deductions
    int tasa;                                  // the rate box
    int perdida;                               // the year's loss; the prior losses follow it
};

class AnexoLoteConcesion : public RegistroDetalle {
  public:
    // ---- set by the opener -------------------------------------------------------------
    std::int16_t iAccion = 0;  // 1 new annexes, 2 the one of Codigo()
    std::string sNumAnexo;
    bool bActivaRei = false;

    bool bobliga = false;  // the loss carry-forward system must be chosen

    ControlArray<Label> lblTab2{"lblTab2"};
    ControlArray<Label> lblValor{"lblValor"};
    MaskedEdit mkeFecFirma, mkeFecVigencia;
    Label lblSistema;
    ControlArray<OptionButton> optSistema{"optSistema"};
    CommandButton CmdGrabar, CmdCancelar;

    virtual void Form_Load() = 0;
    void CmdGrabar_Click() { Guardar(); }
    void CmdCancelar_Click() { Salir(); }
    void mkeFecFirma_Change();
    void mkeFecVigencia_Change();
    void mkeFecha_KeyPress(int& KeyAscii);

    virtual void TxtValor_Change(int Index) = 0;
    void TxtValor_KeyPress(int Index, int& KeyAscii);
    // What box `Index` lets in of a key typed while it holds `texto`, 0 when it refuses it; free
    // of side effects: each box's KeyRule and the filter of TxtValor_KeyPress. The additions and
    // deductions refuse every key (a digit opens their assistant).
    int ReglaTecla(int Index, int KeyAscii, const std::string& texto) const;
    virtual void TxtValor_GotFocus(int Index) = 0;
    virtual void TxtValor_LostFocus(int Index) = 0;
    void TxtValor_DblClick(int Index);

    void SistemaPerdida();
    void Calcular_Util_Perd();

  protected:
    // `cajas` names the array of boxes.
    AnexoLoteConcesion(RunState& run, const FilaRegistro& fila, const DatosAnexo& datos, std::string cajas);

    // The code of the annex opened for a change (empty for new ones).
    virtual const std::string& Codigo() const = 0;
    virtual Frame& MarcoSistema() = 0;
    virtual bool SinConvenio() const { return false; }

    // The frame of the loss carry-forward options, added closed under the name `nombre`.
    void AgregarSistema(Frame& marco, const char* nombre);
    // The opening's common steps: the annex loaded or the next number taken, the heading, the
    // REI boxes closed unless the opener allows them.
    void AbrirAnexo();
    void Encabezado();
    void SiguienteAnexo();
    // The loss carry-forward system as stored, and as written.
    void CargarSistema(const Value& v);
    void EscribirSistema(Recordset& rs) const;

    int Accion() const override { return iAccion; }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override;
    Control* PrimeraEntrada() override { return &cajas_(0); }
    std::optional<std::string> OtroDuplicado() override;
    void Descartar() override;

    ControlArray<TextBox> cajas_;

  private:
    // The box's assistant, opened once the code is there (and, for a new annex, free).
    void AbrirAsistente(int Index);
    const AsistenteAnexo* AsistenteDe(int Index) const;

    const DatosAnexo& datos_;
};

}  // namespace qz
