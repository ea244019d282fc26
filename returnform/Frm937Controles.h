// The controls of the return form Frm937: every control as a public data member, declared by the
// constructor inside its containers in reading and tab order. Frm937 derives from this class and
// wires the event procedures; nothing here runs procedure logic.
//
// Layout: the main tab set SSTab1 holds the identification tabs SSTab2 (tab 0), the financial
// statements SSTab3 (tab 1), the tax, credits and debt frames frame1(2), frame1(3), frame1(4)
// (tabs 2 to 4), the complementary information SSTab4 (tab 5, with SSTab6 and SSTab7 inside)
// and the ITF frame Frame30 (tab 6). Below the tabs: the two help lines and the three buttons.
// Each box of the return is txtValor(n), with the label that describes it just before it in
// its container (lblCasilla(n), or the Label1 element that the procedures name).
#pragma once

#include <array>

#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"

namespace qz {

class Frm937Controles : public FormaPublica {
  public:
    Frm937Controles();

    // The 219 boxes of the return that have an element of txtValor, in ascending order.
    // clang-format off
    static constexpr std::array<int, 219> kCasillasFormulario{
        1, 2, 3, 4, 5, 6, 12, 100, 101, 103, 105, 106, 107, 108, 110, 111, 113, 120,
        123, 124, 125, 126, 127, 128, 129, 130, 131, 134, 136, 137, 138, 139, 140, 141, 142, 143, 144,
        145, 146, 155, 156, 157, 158, 159, 160, 161, 163, 164, 165, 180, 181, 201, 208, 209, 211, 212,
        215, 216, 222, 224, 225, 226, 227, 228, 238, 240, 241, 242, 243, 245, 249, 264, 275, 276, 277,
        278, 279, 289, 290, 291, 300, 301, 302, 303, 304, 305, 306, 307, 308, 310, 311, 313, 314, 315,
        316, 317, 325, 326, 327, 328, 329, 330, 331, 332, 333, 335, 336, 337, 338, 339, 340, 341, 342,
        344, 345, 346, 347, 348, 349, 350, 352, 353, 354, 355, 356, 358, 359, 360, 361, 362, 363, 364,
        365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383,
        384, 385, 386, 387, 388, 389, 390, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412,
        414, 415, 416, 418, 419, 420, 421, 422, 423, 424, 425, 426, 461, 462, 463, 464, 466, 467, 468,
        469, 470, 471, 472, 473, 475, 476, 477, 478, 480, 481, 483, 484, 485, 486, 487, 489, 490, 492,
        493, 504, 505, 506, 565, 610, 854, 856, 858, 876, 877};
    // clang-format on

    // ---- arrays shared by every tab -----------------------------------------------------------
    ControlArray<TextBox> txtValor{"txtValor"};    // box n is txtValor(n)
    ControlArray<Label> lblCasilla{"lblCasilla"};  // the caption of box n, where no Label1 is named
    ControlArray<Label> Label1{"Label1"};          // the question and box labels the procedures name
    ControlArray<Frame> frame1{"frame1"};          // the frames that hold the contents of the tabs

    // ---- tab sets -----------------------------------------------------------------------------
    TabSet SSTab1, SSTab2, SSTab3, SSTab4, SSTab6, SSTab7;

    // ---- identification: SSTab2 tab 0 "&Datos generales" -------------------------------------
    Frame Frame11;  // "Datos básicos del contribuyente"
    Label lblRuc, lblRazon, lblTelefono, lblMail;
    ComboBox CmbRuc;
    TextBox TxtNumRuc, TxtRazon, TxtTelefono, txtmail;
    Frame fraNOrden;  // "Número de orden"
    Label lblNumOrden, lblGuionOrden;
    ControlArray<TextBox> TxtNumOrdenE{"TxtNumOrdenE"};
    Frame Frame17;  // "Rectificatoria"
    ControlArray<OptionButton> OptRectifica{"OptRectifica"};
    CheckBox ChkRenta, ChkITF;
    Frame Frame27;  // "ITF por regularizar ..."
    ControlArray<OptionButton> OptITF{"OptITF"};
    Frame Frame4;  // "Balance de Comprobación"
    ControlArray<OptionButton> OptActEco{"OptActEco"};
    Frame Frame8;  // "Condición de domicilio"
    ControlArray<OptionButton> OptDomiciliado{"OptDomiciliado"};
    Frame FraPlan;  // "Seleccione el Plan Contable utilizado"
    ControlArray<OptionButton> OptPlan{"OptPlan"};

    // ---- identification: SSTab2 tab 1 "Exonerac.y otros benef" --------------------------------
    Frame Frame14;  // "Convenio de Estabilidad"
    ControlArray<OptionButton> OptConvEstab{"OptConvEstab"};
    Frame Frame16;
    ControlArray<OptionButton> OptContMonExt{"OptContMonExt"};
    Frame Frame32;
    ControlArray<OptionButton> OptDecPagMonExt{"OptDecPagMonExt"};
    Frame Frame12;  // "Exoneración"
    ControlArray<OptionButton> OptTipoCont{"OptTipoCont"};
    ComboBox cboBaseLegalExonera;
    Frame Frame15;  // "Beneficios Tributarios"
    ControlArray<OptionButton> OptBeneficiosTrib{"OptBeneficiosTrib"};
    ComboBox cboBeneficiosTrib;
    Frame Frame33;  // "Inafectación"
    ControlArray<OptionButton> OptInafectacion{"OptInafectacion"};
    ComboBox cboBaseLegalInafecta;
    Frame Frame37;  // "Donaciones"
    ControlArray<OptionButton> OptDonaciones{"OptDonaciones"};

    // ---- identification: SSTab2 tab 2 "Minería e Hidrocarb." ----------------------------------
    Frame Frame38;  // "Hidrocarburos Ley 26221"
    ControlArray<OptionButton> OptHidrocarburos{"OptHidrocarburos"};
    Frame Frame39;  // "Minería D.S. 014-92-EM "
    ControlArray<OptionButton> OptMineria{"OptMineria"};
    Label Label11;

    // ---- identification: SSTab2 tab 3 "Amazonía y Frontera" -----------------------------------
    Frame Frame19;  // "Acogimiento a la Ley de la Amazonía"
    ControlArray<OptionButton> OptLeyAmazonia{"OptLeyAmazonia"};
    Frame Frame21;  // "Contribuyentes ubicados en la Amazonía"
    ControlArray<OptionButton> OptUbicAmazonia{"OptUbicAmazonia"};
    Frame Frame20;  // "Régimen de Amazonía"
    Frame Frame28;  // "Domicilio Fiscal"
    ControlArray<OptionButton> OptDomFiscal{"OptDomFiscal"};
    Frame Frame29;  // the zone and the location
    ControlArray<OptionButton> OptZona{"OptZona"};
    CommandButton CmdZona1;
    Label lblUbigeo;
    TextBox TxtUbigeo;
    Frame Frame22;  // "Registros Públicos"
    TextBox TxtOfReg, TxtFicha, TxtFolio, TxtAsiento;
    Frame Frame23;  // "Activos Fijos"
    TextBox TxtActFijAmazonia;

    // ---- identification: SSTab2 tab 4 "Reorg.Socie. - ITAN" -----------------------------------
    Frame Frame40;  // "Reorganización de Sociedades"
    ControlArray<OptionButton> OptReorganizacion{"OptReorganizacion"};
    ComboBox cboTipoReorganizacion;
    MaskedEdit mkeFechaReorganiza;
    Frame Frame41;  // "Impuesto Temporal a los Activos Netos - ITAN"
    ControlArray<OptionButton> OptItan{"OptItan"};
    Frame fraItanAnexo;  // the annex question, a group of its own
    ControlArray<OptionButton> OptItanAnexo{"OptItanAnexo"};
    ControlArray<CheckBox> chkItanPagos{"chkItanPagos"};

    // ---- identification: SSTab2 tab 5 "Precios de Transferencia" (never shown) ----------------
    Frame Frame25, Frame34, Frame36, Frame46;

    // ---- SSTab3, financial statements ---------------------------------------------------------
    // Tabs 0 to 2: frame1(1), frame1(9), frame1(6), frame1(5), frame1(7) hold the boxes.
    // Tab 3 "Balance Comprobación":
    Frame Frame31;
    Label lblTituloBalance;
    DataControl dtaBalanceAPP;
    Grid grdBalanceAPP;
    CommandButton cmdDetalleBalance, CmdEliminar, CmdImportar, cmdArchivo;
    Label lblResultado, lblCuentasBalance, lblResultadosNaturaleza;
    // Tab 4 "Minería":
    DataControl dtaMineria;
    Grid grdMineria;
    ControlArray<CommandButton> cmdMineria{"cmdMineria"};
    Label lblSaldoFavorFisco, lblSaldoFavorContrib;
    TextBox txtSaldoFavorFisco, txtSaldoFavorContrib, txtTotalSaldoItanNoAplicado;
    // Tab 5 "Hidrocarburos":
    DataControl dtaHidrocarburos;
    Grid grdHidrocarburos;
    ControlArray<CommandButton> cmdHidrocarburos{"cmdHidrocarburos"};
    Label lblTotalHidrocar;
    TextBox txtTotalHidrocar;

    // ---- SSTab1 tab 2 to 4 and 6: tax, credits, debt, ITF -------------------------------------
    Frame FrameArrastre2005;  // the loss carry-forward system, inside frame1(2)
    ControlArray<OptionButton> OptArrastre2005{"OptArrastre2005"};
    FormaDePagoKRM FormaDePagoKRM1;  // inside frame1(4)
    Frame Frame30;                   // "Impuesto a las Transacciones Financieras"

    // ---- SSTab4 tab 0 "Información Genera&l" --------------------------------------------------
    Frame Frame5;  // "Monto de ingresos anuales no considerados"
    Frame Frame6;  // "Datos del contador"
    Label lblNombreA, lblNombreN;
    TextBox TxtNombreA, TxtNombreN;
    ComboBox CmbZona;
    Frame Frame7;  // "Datos del representante legal"
    Label lblTipDocRepLegal, lblocul, lblApellidoRL, lblNombreRL;
    ComboBox cboTipDocRepLegal;
    TextBox txtApellidoRL, txtNombreRL;
    Frame Frame45;  // "Información de personal discapacitado empleado"
    Frame Frame50;  // "Instrumentos financieros derivados"
    Label Label5;
    ControlArray<OptionButton> optIns{"optIns"};
    Frame fraArrPer;
    Label Label6;
    ControlArray<OptionButton> optSistema{"optSistema"};

    // ---- SSTab4 tabs 1 to 9: the detail lists -------------------------------------------------
    Label lblDesuso;  // tab 1
    ControlArray<OptionButton> optDesuso{"optDesuso"};
    DataControl dtaDesuso;
    Grid grdDesuso;
    ControlArray<CommandButton> cmdDistribucion{"cmdDistribucion"};

    Label lblPerdidaExtraord;  // tab 2
    ControlArray<OptionButton> OptPerdidaExtraord{"OptPerdidaExtraord"};
    DataControl dtaPerdidasExtraord;
    Grid grdPerdidasExtraord;
    ControlArray<CommandButton> cmdPerdidasExtraord{"cmdPerdidasExtraord"};

    Label lblNoDomiciliados, lblTotalNoSujeto;  // tab 3
    DataControl dtaNoDomiciliados;
    Grid grdGastos;
    ControlArray<CommandButton> cmdNoDomic{"cmdNoDomic"};
    TextBox txtTotalNoSujeto;

    Label lblAutos;  // tab 4
    ControlArray<OptionButton> optAutos{"optAutos"};
    DataControl dtaVehiculos;
    Grid grdVehiculos;
    ControlArray<CommandButton> cmdVehiculos{"cmdVehiculos"};

    DataControl dtaSocios;  // tab 5, in frame1(8)
    Grid grdPricipalesSocios;
    ControlArray<CommandButton> cmdSocios{"cmdSocios"};

    Label lblAlquileres, lblSinIGV;  // tab 6, in frame1(0)
    ControlArray<OptionButton> OptAlquileres{"OptAlquileres"};
    DataControl dtaAlquileres;
    Grid grdAlquileres;
    ControlArray<CommandButton> cmdAlquileres{"cmdAlquileres"};

    Label lblMermas;  // tab 7, SSTab6 tab 0
    ControlArray<OptionButton> OptMermas{"OptMermas"};
    DataControl dtaMermas;
    Grid grdMermas;
    ControlArray<CommandButton> cmdMermas{"cmdMermas"};
    Label lblDesmedros;  // tab 7, SSTab6 tab 1
    ControlArray<OptionButton> OptDesmedros{"OptDesmedros"};
    DataControl dtaDesmedros;
    Grid grdDesmedros;
    ControlArray<CommandButton> cmdDesmedros{"cmdDesmedros"};

    Label lblOperFinAdmin;  // tab 8, SSTab7 tab 0
    ControlArray<OptionButton> OptOperFinAdmin{"OptOperFinAdmin"};
    DataControl dtaOperAdministradas;
    Grid grdOperAdministradas;
    ControlArray<CommandButton> cmdOperAdminis{"cmdOperAdminis"};
    Label lblOperAdminFin;  // tab 8, SSTab7 tab 1
    ControlArray<OptionButton> OptOperAdminFin{"OptOperAdminFin"};
    DataControl dtaAdministradorOper;
    Grid grdAdmistOperaciones;
    ControlArray<CommandButton> cmdAdministradorOper{"cmdAdministradorOper"};

    Label lblRegalias;  // tab 9
    ControlArray<OptionButton> OptRegalias{"OptRegalias"};
    DataControl dtaRegalias;
    Grid grdRegalias;
    ControlArray<CommandButton> cmdRegalias{"cmdRegalias"};

    // ---- below the tabs -----------------------------------------------------------------------
    TextBox TxtAyuda, TxtAyuda1;  // the two help lines
    CommandButton CmdValidar, CmdGrabar, CmdCancelar;

    // ---- never shown --------------------------------------------------------------------------
    TextBox TxtTotalSaldo;  // the total of the stored loss balances
    DataControl dtaPerdidaTributaria;
    DataControl dtaDistribucionUtilidades;
    Grid grdDistribucion;

  private:
    void DeclararIdentificacion(TabPage& tabIdentificacion);
    void DeclararEstadosFinancieros(TabPage& tabEstados);
    void DeclararImpuestoYDeuda(TabPage& tabRenta, TabPage& tabCreditos, TabPage& tabDeuda, TabPage& tabItf);
    void DeclararInformacionComplementaria(TabPage& tabComplementaria);
};

}  // namespace qz
