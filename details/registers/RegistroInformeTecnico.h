// The registers backed by a technical report: inventory shrinkage (frmDetalleMermas) and
// obsolescence (frmDetalleDesuso). Both record a catalogue code, the report's number and date,
// the document and name of who prepared it and a licence number; each form adds its amount,
// its own rules and, for obsolescence, the date of the disuse. The key of a row is the code,
// the report number and the document type and number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "details/registers/RegistroDetalle.h"

namespace qz {

// What the two forms' shared part differs in.
struct FilaInforme {
    FilaRegistro registro;
    std::string_view catalogo = {};  // PARAM catalogue of the first list
    int largoDescripcion = 0;        // characters of Funcion shown in its items
    int anchoLista = 0;              // its drop-down widened to this many characters; 0 not widened
    std::string_view marco = {};     // caption of the frame around the inputs
    std::string_view etiqueta = {};  // label of the first list
    // The messages of the shared rules that differ: no item of the first list chosen, the
    // report's date no real date or outside its bounds, the licence number missing.
    std::string_view sinCodigo = {};
    std::string_view fechaNoValida = {};
    std::string_view fechaFueraDeRango = {};
    std::string_view sinColegiatura = {};
};

class RegistroInformeTecnico : public RegistroDetalle {
  public:
    std::int16_t iAccion = 0;
    std::string sNumInfTecnico;  // key of the row to change, with each form's code member
    std::string sTipDocumento;
    std::string sNumDocumento;

    Frame fraDetalle;
    Label lblInformeElabPor, lblNumInforme, lblFecInfTecnico, lblTipoDoc, lblNumDoc, lblDesNomRazon,
        lblNumColegiatura;
    ComboBox cboInformeElabPor, cboTipoDoc;
    TextBox txtNumInforme, txtDescDoc, txtNumDoc, txtDesNomRazon, txtNumColegiatura;
    MaskedEdit mkeFecInfTecnico;
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void CmdGrabar_Click();
    void CmdCancelar_Click();
    void cboTipoDoc_Click();
    void mkeFecInfTecnico_Change();
    void mkeFecInfTecnico_KeyPress(int& KeyAscii);
    void txtNumInforme_KeyPress(int& KeyAscii);
    void txtNumColegiatura_KeyPress(int& KeyAscii);
    void txtNumDoc_KeyPress(int& KeyAscii);

    // The chosen catalogue code (the item's tail) and document type (its first two characters),
    // trimmed; empty when none is chosen.
    std::string Codigo() const;
    std::string TipoDocumento() const;

    // ---- the rules both forms share, true when the rule fails ------------------------------
    bool NumeroInformeVacio() const;
    bool NumeroInformeSoloGuiones() const;
    // A date box: incomplete, no real date, outside desde..hasta, after today.
    static bool FechaIncompleta(const MaskedEdit& caja);
    static bool FechaNoValida(const MaskedEdit& caja);
    bool FechaFueraDeRango(const MaskedEdit& caja, std::string_view desde, std::string_view hasta) const;
    bool FechaPosterior(const MaskedEdit& caja) const;
    bool NumeroDocumentoVacio() const;
    bool NumeroDocumentoIncorrecto() const;
    bool RucIncorrecto() const;
    bool RucDelDeclarante() const;
    bool NombreVacio() const;
    bool ColegiaturaVacia() const;
    // An amount box: empty, or read as a number 0.
    static bool ImporteVacio(const TextBox& caja);
    static bool ImporteCero(const TextBox& caja);

    // The shared rules, then the form's own.
    bool Valida() final;
    void Limpiar() override;
    void Cargar() override;

  protected:
    RegistroInformeTecnico(RunState& run, const FilaInforme& fila);

    // The buttons, declared by each form after its own inputs.
    void DeclararBotones();
    // The key press of an amount box: the whole-amount filter; every key is a change.
    void Importe_KeyPress(const TextEditControl& caja, int& KeyAscii);
    // A whole amount as stored: the text of its numeric value, plain digits.
    static std::string TextoImporte(const TextBox& caja);

    int Accion() const override { return iAccion; }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &cboInformeElabPor; }

    // The first key column, whether it is compared as a number, and the key member naming it.
    virtual std::string_view ColumnaCodigo() const = 0;
    virtual bool CodigoNumerico() const = 0;
    virtual const std::string& CodigoClave() const = 0;
    // Whether the licence number must be typed.
    virtual bool ColegiaturaExigida() const { return true; }
    // The rules of the form's own inputs, checked after the shared ones.
    virtual bool ValidaPropias() = 0;
    // The form's own inputs: read from a stored row, emptied (bCargando is up), written.
    virtual void CargarPropias(const Recordset& rs) = 0;
    virtual void LimpiarPropias() = 0;
    virtual void EscribirPropias(Recordset& rs) const = 0;

  private:
    Value ValorCodigo(std::string_view codigo) const;

    const FilaInforme& informe_;
};

}  // namespace qz
