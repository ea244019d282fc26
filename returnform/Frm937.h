// The return form: one return of form 0951 open for entry (or, for a sent return, for viewing
// and recording its order number). Its controls are declared by Frm937Controles; this class
// holds the members of the open return and its procedures, split by concern over
// Frm937_*.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CopiaGrabada.h"
#include "platform/data/Database.h"
#include "platform/text/TextFile.h"
#include "returnform/Frm937Controles.h"
#include "shell/RunState.h"
#include "trialbalance/TotalesBalance.h"

namespace qz {

class Frm937 : public Frm937Controles {
  public:
    explicit Frm937(RunState& run);

    // ---- set by AbrirDeclaracion before the show ------------------------------------------
    std::int16_t iAccion = 0;  // 0 new return, 1 saved or sent return
    std::string sRuc;
    std::string sRazon;
    bool bHistorico = false;  // a sent return: viewed, only its order number can be recorded
    std::string sCorrel;
    std::string sNumControl;

    // ---- state of the open return ---------------------------------------------------------
    // An input that the save stores differs from the last save or the open (VigilarCambios); a
    // sent return: its order number typed.
    bool AlgunCambio = false;
    std::vector<int> ListaCasillas;  // the boxes stored as DET rows, in this order
    bool bEnCarga = false;           // the form is filling itself
    // The stored box rows (box, value) of the return, read once while the form fills itself:
    // nothing writes them then, and the box calculations read them again and again.
    std::optional<std::vector<std::pair<std::string, std::string>>> lineasEnCarga;
    bool bPrimerFoco = false;  // the main tab strip has not had the focus yet
    std::string sCasilla120;   // stored box 120, written back after the load
    bool bHayBalance = false;  // the working trial balance holds entered data
    std::string sUITAnio, sUITPeriodo;

    // Held answers: the stored text of the boxes shown by option buttons and the like.
    std::string sGrab113, sGrab137, sGrab217, sGrab218, sGrab219, sGrab661, sGrab662;
    std::string sGrab802, sGrab803, sGrab804, sGrab805, sGrab807, sGrab809, sGrab810, sGrab811;
    std::string sGrab813, sGrab816, sGrab819, sGrab820, sGrab821, sGrab822, sGrab823, sGrab824;
    std::string sGrab825, sGrab826, sGrab827, sGrab828, sGrab829, sGrab830, sGrab860, sGrab870;
    std::string sGrab873, sGrab874, sGrab875, sGrab878, sGrab880, sGrab895;
    std::string sGrab580, sGrab581, sGrab582;  // the pieces of the e-mail address

    // ---- load (Frm937_Carga.cpp) -----------------------------------------------------------
    void Form_Initialize();
    void Form_Load();
    // The taxpayer number the load keys its working copies by.
    std::string ClaveCarga() const;

    // ---- boxes (Frm937_Casillas.cpp) -------------------------------------------------------
    bool GrabarCasilla(std::string_view casilla, std::string_view valor, std::string_view ruc,
                       std::string_view periodo);
    void CargarCasilla(std::string_view casilla, std::string_view valor);
    bool CargarDeclaracion();
    // The held answer of a box, or nullptr when the box has none.
    std::string* RespuestaRetenida(int casilla);

    // ---- identification (Frm937_Ident.cpp) -------------------------------------------------
    void pCargaIdent(std::int16_t accion);
    void CargarContribuyentes();
    void CargarZonas();
    void CargarTiposDocGrilla();
    double ValorCasilla(int casilla);
    void ObtenerUIT(const std::string& anio);
    void ObtenerUITPeriodo();
    void TxtRazon_Change();
    // The boxes as for a return without stored rows (those of 359 to 390 aside).
    void VaciarCasillas();

    // ---- working copies (Frm937_Tablas.cpp) ------------------------------------------------
    void LlenarTmpActa(const std::string& ruc);
    void CargarTablasTrabajo(const std::string& ruc);
    void CargarBalance(const std::string& ruc);
    // Binds the lists on the working copies (LeerListas) and the names they show for codes.
    void EnlazarListas(const std::string& ruc);
    // The lists on the working copies read again for the taxpayer `ruc`, each with the rows of
    // that return that the save copies, and the annex totals. DbError reaches the caller.
    void LeerListas(const std::string& ruc);
    // Those lists without rows (a reading that failed).
    void CerrarListas();
    // Binds a list: statement, database, refresh, and the grid's refreshes.
    void EnlazarLista(DataControl& dta, Grid& grd, const std::string& sql, const Params& params = {});
    // A list's statement and its values, not run yet.
    void FuenteLista(DataControl& dta, const std::string& sql, const Params& params);
    // The chosen chart of accounts, "1" or "2"; empty when none is chosen.
    std::string PlanElegido() const;

    // ---- trial balance (Frm937_Balance.cpp) ------------------------------------------------
    void EnlazarBalance();  // wires the handlers below
    void OptPlan_Click(int Index);
    void OptActEco_Click(int Index);
    void cmdDetalleBalance_Click();
    void grdBalanceAPP_DblClick();
    void CmdEliminar_Click();
    void CmdImportar_Click();
    void cmdArchivo_Click();
    // The trial-balance text file: its six heading lines, then one line per account holding an
    // amount.
    void ArchivoCab935(TextFileWriter& archivo);
    void ArchivoDet935(TextFileWriter& archivo);
    // The grid on the working trial balance.
    void EnlazarBalanceAPP();
    // The grid's footers, the totals of the working trial balance, and its result (what
    // TotalesBalanceAPP puts into boxes 240 to 243).
    ResultadoBalance PiesBalanceAPP();
    // The totals refresh: column footers and the result boxes 240 to 243.
    void TotalesBalanceAPP();

    // ---- utilities (Frm937_Utilidades.cpp) -------------------------------------------------
    void LimpiarCasillas(std::initializer_list<int> casillas);
    void Habcasilla(int casilla);
    void Descasilla(int casilla);
    void pTemCasillas(int indice, int pareja);
    void ActivarPagoRenta(bool activar);
    void ActivarPagoITF(bool activar);
    void GrabarCasillaParam(const std::string& formulario, const std::string& ruc,
                            const std::string& periodo);
    int CuentaMineras(const std::string& sTipo);
    void BorrarArray();
    void BorrarDetalles(const std::string& ruc);

    // ---- calculations the load runs (Frm937_Calculos.cpp) ----------------------------------
    void Calcular128(int casilla);
    void Calcular131(int casilla);
    void Calcular130(int casilla);
    void Calcular126(int casilla);
    void Activar120();

    // ---- tax and balances (Frm937_Impuesto.cpp) ---------------------------------------------
    // Rate (gsTasa) and tax of box 113, and box 610 for the monthly payments.
    void Calcular113();
    void CalcularPor();
    void CalcularCoef();
    void RefrescarPor();
    // Net result, taxable income, loss balance and debt balances.
    void Calcular106y107();
    void Calcular110y111();
    void Calcular146();
    void Calcular165();
    // Boxes 180 plus 181, the amount to pay; empty when both are.
    std::string SaldoDeudaTrib();
    // Balance to pay or in favour.
    void Calcular506();
    void Calcular505_138y139();
    // Tax on financial transactions.
    void Calcular157();
    void Calcular158();
    void Calcular159();
    void Calcular160();
    void Calcular161();

    // ---- box display and edit forms (Frm937_Formatos.cpp) ----------------------------------
    void TxtValor_GotFocus(int Index);
    void TxtValor_LostFocus(int Index);

    // ---- recalculation on a box change (Frm937_Cambios.cpp) ---------------------------------
    void TxtValor_Change(int Index);
    void OptArrastre2005_Click(int Index);
    // Keeps AlgunCambio at every change of an input of EntradasGrabadas outside the load: whether
    // one differs, in the form the save stores it (an amount with or without its separators
    // alike), from when the inputs were taken, or another taxpayer was accepted since. Wired once.
    void VigilarCambios();
    // The inputs taken as the save would store them now (the open, a save): nothing differs.
    void TomarEntradas();
    // Box `casilla` taken as the save would store `texto`: it differs while it shows otherwise.
    void TomarCasillaComo(int casilla, const std::string& texto);
    // Whether leaving asks: an input, a stored or working row, or what a sub-window keeps for the
    // save differs from the last save or the open (a sent return: its order number typed).
    bool HayCambios();

    // ---- box keys and annex forms (Frm937_Teclas.cpp) -----------------------------------------
    // What box `Index` lets in of a key typed while it holds `texto`: the key, upper-cased where
    // the box turns letters upper case, or 0. Free of side effects: each box's KeyRule, and the
    // filter of TxtValor_KeyPress. An annex box refuses every key, its value comes from its form.
    int ReglaTecla(int Index, int KeyAscii, const std::string& texto) const;
    // How box `Index` shows what was typed once it is left.
    static TextEditControl::ShownAs MostradaComo(int Index);
    // What box `Index` holds, once left, of `texto` typed into it (its HoldsOf): the text without
    // its blanks; in box 209 or 225, the code of the entry of its list that the text names.
    std::string CasillaTiene(int Index, const std::string& texto) const;
    void EnlazarTeclas();  // wires the box handlers below, the key rules and the display forms
    void TxtValor_KeyPress(int Index, int& KeyAscii);
    void TxtValor_DblClick(int Index);
    void TxtValor_KeyDown(int Index, int& KeyCode, int Shift);
    void TxtValor_MouseDown(int Index, int Button, int Shift, float X, float Y);

    // ---- formula help lines (Frm937_Ayuda.cpp) ------------------------------------------------
    void TxtValor_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Frame1_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Frame17_MouseMove(int Button, int Shift, float X, float Y);

    // ---- statements and stored annex rows (Frm937_Estados.cpp) -----------------------------
    // Income statement.
    void Calcular463();
    void Calcular466y467();
    void Calcular470y471();
    void Calcular484y485();
    void Calcular487y489();
    void Calcular492y493();
    void Calcular504();
    // Fixed-asset boxes from the stored movement rows ("317", "380" to "382"; "328", "383").
    void Calcular317417(const std::string& sCasilla);
    void Calcular328428(const std::string& sCasilla);
    // Balance-sheet totals of each chart.
    void Calcular330();
    void Calcular342();
    void Calcular356();
    void Calcular358();
    void Calcular390();
    void Calcular412();
    void Calcular425();
    void Calcular426();
    // Boxes 103, 105 and 108 from the stored line boxes.
    void Calcular103105(const std::string& sCasilla);
    void Calcular108(const std::string& sCasilla);
    // Loss balances of 2003 to 2008 on file, as of the last Calcular108.
    bool bHay882 = false, bHay883 = false, bHay884 = false, bHay889 = false, bHay891 = false, bHay893 = false;

    // ---- handlers the load runs (Frm937.cpp) ------------------------------------------------
    void TxtNumOrdenE_Change(int Index);

    // ---- tabs and window events (Frm937_Pestanas.cpp) ---------------------------------------
    void EnlazarPestanas();  // wires the handlers below
    void SSTab1_Click(int PreviousTab);
    void SSTab1_GotFocus();
    void SSTab2_Click(int PreviousTab);
    void SSTab2_GotFocus();
    void SSTab3_Click(int PreviousTab);
    void SSTab3_GotFocus();
    void SSTab4_Click(int PreviousTab);
    void SSTab4_GotFocus();
    void SSTab6_Click(int PreviousTab);
    void SSTab7_Click(int PreviousTab);
    // A new return with a chart chosen: the choice is locked for good.
    void BloquearPlan();
    // Entering the debt tab: boxes 137, 141 and 145 by the regime and the balances, and the focus.
    void CasillasDeuda();
    // Boxes 137, 141 and 145 opened and closed as the debt tab shows them, by the balance shown.
    void AbrirCasillasDeuda();
    // The non-domiciled grid on the stored rows of the return (the sent copy for a sent return).
    void EnlazarNoDomiciliados();
    void pCargaNoDomiciliados();
    void Form_Activate();
    void Form_Click();
    void Form_GotFocus();
    void Form_Unload(int& Cancel);
    // The help key opens the help file at the form's current topic.
    void Form_KeyDown(int& KeyCode, int Shift);

    // ---- identification entry (Frm937_Identificacion.cpp) ------------------------------------
    void EnlazarIdentificacion();  // wires the handlers below
    void CmbRuc_Click();
    // A taxpayer number typed or pasted: the choice of its entry.
    void CmbRuc_Change();
    void CmbRuc_Validate(bool& Cancel);
    // An assistive tool's write into CmbRuc, a whole choice decided before any key (its
    // ChosenWhole): a text that names a taxpayer of the list (EntradaEscrita) is chosen as a click
    // on its entry chooses it, and true once taken; one whose return is saved is told once and
    // false, with nothing chosen; a text that names none: false, nothing runs.
    bool CmbRuc_Escrito(const std::string& texto);
    // The entry of CmbRuc that a written text names: by its taxpayer number (11 digits), or by the
    // entry's own visible text ("RUC  name", as a reader reads it back; blanks counted as one,
    // letters without regard to case); -1 for none.
    int EntradaEscrita(const std::string& texto) const;
    // The entry of CmbRuc whose taxpayer number is `ruc`, or -1.
    int EntradaContribuyente(const std::string& ruc) const;
    // Whether the taxpayer `ruc` has a saved return (none for an empty `ruc`): nullopt when the
    // database cannot tell, after its message.
    std::optional<bool> RucConDeclaracion(const std::string& ruc);
    // A number in CmbRuc that is no entry of its list is refused: a message, the focus on the combo
    // with its text selected, and False. True for an entry or an empty combo.
    bool RucEnLista();
    // A new return's taxpayer is taken, in one transaction: the one taken before, `anterior`
    // (none: empty), is left, its stored rows put back as kept (none for a never-saved return,
    // its last save for the one this form saved), nothing of it kept or held any more, its
    // working rows (the monthly assistants' too) deleted and the working trial balance seeded
    // again for `nuevo`; then `nuevo` (none: empty) is kept for leaving without saving. All of it
    // or nothing: false after the database's message. The boxes filled by the assistants that
    // store their lines are emptied once `anterior` is left.
    bool TomarContribuyente(const std::string& anterior, const std::string& nuevo);
    // The lists read again for the taxpayer taken, and after a change (`cambio`) the trial
    // balance with its totals; a failing read shows its message and leaves those lists empty.
    void LeerListasTomadas(const std::string& ruc, bool cambio);
    // A taxpayer refused by the database: the list shows again the one taken before, or none.
    void VolverContribuyente();
    // A typed document type (box 225) or zone (box 209) naming one entry chooses it; any other
    // text is refused (false). ListasTecleadasEnLista: both, before their boxes are read.
    bool TipoDocRepEnLista();
    bool ZonaEnLista();
    bool ListasTecleadasEnLista();
    // Box 209 or 225 holds the code of an entry of its list, or nothing (box 209: "26", no zone).
    bool CodigoEnSuLista(int casilla) const;
    // Box 209 or 225 left: the code typed chooses the entry of the box's list that it names;
    // any other text is refused (false) and the chosen entry's code is back in the box.
    bool CasillaEnLista(int casilla);
    // The refusal of a typed zone or document type: its page shown, then `mensaje`.
    void RehusarTecleado(const char* mensaje);
    // The location code typed into box 812 (TxtUbigeo) and not yet checked, checked as leaving the
    // box checks it: a code of the location list of the zone chosen, or nothing, stays; any other
    // text is refused (false) with its message and the code the box held before is back.
    bool UbigeoTecleadoEnLista();
    // Box 812 holds a code of the location list of the zone chosen, or nothing.
    bool UbigeoEnSuLista();
    // The zone of the location list: "1", "2", or "" with no zone chosen.
    std::string ZonaDeUbigeo() const;
    void cboTipDocRepLegal_Validate(bool& Cancel);
    // The text typed in `cbo` chosen as the entry it names (NombradaPorTexto), or refused with
    // `mensaje`, the entry of code `guardado` back.
    bool EntradaTecleadaEnLista(ComboBox& cbo, std::string (*codigoDe)(std::string_view, int),
                                const std::string& guardado, const char* mensaje);
    // What the text of a combo names: the entry it shows, nothing (an emptied text), one entry
    // (NombradaPorTexto), or no entry.
    struct EntradaNombrada {
        enum Que { Mostrada, Vacia, Una, Ninguna } que;
        int entrada = -1;
    };
    static EntradaNombrada NombradaEnLista(const ComboBox& cbo,
                                           std::string (*codigoDe)(std::string_view, int));
    // The same for a text typed elsewhere (the list's box): nothing, one entry, or no entry. An
    // entry is named by its code (`codigoDe` of the entry's text, two characters: "01" or "1") or
    // by the start of its name, the visible text with or without the code it begins with ("PAS"
    // names "07  -  PASAPORTE"); a start that several names share names the first of them in the
    // list's order, as a closed list's typed search finds it ("A" names AMAZONAS). Digits name
    // only by the code.
    static EntradaNombrada NombradaPorTexto(const ComboBox& cbo,
                                            std::string (*codigoDe)(std::string_view, int),
                                            std::string_view tecleado);
    // The text that the save stores from box `casilla`: its own, or for boxes 209 and 225 the code
    // of the entry that their list's text chooses at the save; nullopt when the save refuses that
    // text.
    std::optional<std::string> TextoAlGrabar(int casilla);
    // The input whose stored form a change of `c` changes: for a list whose choice a box stores,
    // that box; else `c` itself.
    Control& EntradaVigilada(Control& c);
    // A saved return of the taxpayer for the run's period and form exists (DbError when the
    // database cannot tell).
    bool TieneDeclaracionGuardada(const std::string& ruc, bool sinCabeceraDeAsistente = false);
    void ChkRenta_Click();
    void ChkITF_Click();
    void cboBaseLegalExonera_Change();
    void cboBaseLegalExonera_Click();
    // The "Otros" box of a list (201, 216, 222) follows it: open while the list shows its "Otros"
    // entry (a closed list shows none); closed and emptied otherwise.
    void OtrosSigueLista(ComboBox& lista);
    void cboBaseLegalInafecta_Click();
    void cboBeneficiosTrib_Click();
    void cboBeneficiosTrib_Change();
    void cboTipDocRepLegal_Click();
    void chkItanPagos_Click(int Index);
    void TxtUbigeo_Change();
    // The domiciled taxpayer that is neither non-liable, exonerated nor under an agreement.
    bool CondicionesAmazonia() const;
    // The code of the chosen tax benefit: the trimmed last ten characters of its item.
    std::string CodigoBeneficio() const;

    // ---- regime questions (Frm937_Regimenes.cpp) ----------------------------------------------
    void EnlazarRegimenes();  // wires the handlers below
    void OptDomiciliado_Click(int Index);
    void OptInafectacion_Click(int Index);
    void OptDomFiscal_Click(int Index);
    void OptZona_Click(int Index);
    void OptContMonExt_Click(int Index);
    void optIns_Click(int Index);
    void OptDonaciones_Click(int Index);
    void OptHidrocarburos_Click(int Index);
    void OptMineria_Click(int Index);
    // Box 142, one rule for the load, the regime answers, the annex lists and boxes 481 and 483:
    // open while a mining or hydrocarbon annex row of the return carries an REI amount (it sets
    // `gbCargando` from the rows) or, while neither mining nor hydrocarbons is answered "Si", box
    // 481 or 483 holds an amount; else emptied and closed. `alCargar`: an amount shown that the
    // rule would close stays shown and open, so that nothing stored is dropped unseen. A sent
    // return only gets the flag: its boxes stay as stored.
    void Regla142(bool alCargar = false);
    // What the annexes give box 142's rule: whether a row carries an REI amount, and the
    // adjusted balance of the mining rows that do (none when none does).
    struct Anexos142 {
        bool rei = false;
        std::optional<double> saldoMineria;
        bool operator==(const Anexos142&) const = default;
    };
    Anexos142 AnexosDe142();
    // Everything box 142's rule reads.
    struct Entradas142 {
        double c481 = 0, c483 = 0;
        bool mineria = false, hidrocarburos = false;
        Anexos142 anexos;
        bool operator==(const Entradas142&) const = default;
    };
    Entradas142 EntradasDe142();
    // A finished change (box 481 or 483 left, an annex row stored or deleted, a regime answered,
    // Grabar or Validar): the rule runs when its inputs differ from when it last ran, and an
    // amount it empties is told. A key, or a window that changed nothing, leaves the box as it is.
    void Revisar142();
    // A regime answer's handler, run whole (the handlers it runs included) before box 142 is
    // checked.
    void ResponderRegimen(void (Frm937::*click)(int), int Index);
    void OptItan_Click(int Index);
    void OptItanAnexo_Click(int Index);
    void OptITF_Click(int Index);
    void OptTipoCont_Click(int Index);
    void OptConvEstab_Click(int Index);
    void OptBeneficiosTrib_Click(int Index);
    void OptReorganizacion_Click(int Index);
    void OptRectifica_Click(int Index);
    void OptUbicAmazonia_Click(int Index);
    void OptLeyAmazonia_Click(int Index);
    void CmbZona_Click();
    void CmbZona_KeyPress(int& KeyAscii);
    void CmbZona_Validate(bool& Cancel);
    // The Amazon regime's data (fiscal domicile, registry, fixed assets) opened or closed.
    void RegimenAmazonia(bool abrir);
    // A box filled through an assistant or a list: enabled, cyan.
    void AbrirAsistente(int casilla);
    // The benefits question closed and unanswered, with its combo and box 201.
    void CerrarBeneficios();
    void CerrarPregunta(ControlArray<OptionButton>& grupo, void (Frm937::*click)(int), Control& rotulo);
    void ReabrirPreguntas();

    // ---- detail lists (Frm937_Listas*.cpp) -----------------------------------------------------
    void EnlazarListasDetalle();  // wires the buttons and questions of the lists
    // The eight lists: a button of list `lista` (rentals 0 .. operations for third parties 7),
    // and its Yes/No question.
    void BotonLista(int lista, int Index);
    void PreguntaLista(int lista, int Index);
    // The rows of a list's whole recordset; 0 when it has none.
    static long FilasLista(DataControl& dta);
    // A column of the current row; Null without a current row.
    static Value CampoActual(DataControl& dta, std::string_view campo);
    // The grid's first column is empty in the current row, or no row is current.
    static bool SinFilaActual(Grid& grd);
    // Runs the list's statement again; a failing one is reported as EjecutarSQL does.
    void RefrescarLista(DataControl& dta);
    // Makes that row current, the last one when the list is shorter.
    static void FilaActualLista(DataControl& dta, Grid& grd, long posicion);
    // One key column of the current row in a DELETE: numbers as numbers, texts as texts
    // (without regard to case), dates as dates.
    enum class TipoClave { Numero, Texto, Fecha };
    static void CondicionBorrado(std::string& sql, Params& p, DataControl& dta, const char* campo,
                                 TipoClave tipo);
    // Partners, vehicles and their question, the location button (Frm937_ListasSocios.cpp).
    void EnlazarSociosYVehiculos();
    void cmdSocios_Click(int Index);
    void cmdVehiculos_Click(int Index);
    void optAutos_Click(int Index);
    void CmdZona1_Click();

    // ---- hydrocarbon and mining annex lists (Frm937_ListasAnexos.cpp) -------------------------
    void EnlazarListasAnexos();  // wires the buttons and grids below
    void cmdHidrocarburos_Click(int Index);
    void cmdMineria_Click(int Index);
    // The annex totals of the return `ruc` into the total boxes of their tabs (the load's too).
    void TotalHidrocarburos(const std::string& ruc);
    void TotalesMineria(const std::string& ruc);
    // The row carries an REI amount: either REI column holds a text, "0" included.
    static bool TieneRei(const Recordset& rs);
    // A mining or hydrocarbon annex row of the return (working copies) carries an REI amount.
    bool ReiEnAnexos();
    // Deletes the annex of that block or concession number with its additions and deductions.
    void BorrarAnexo(std::string_view tabla, const char* columna, const Value& numero);

    // ---- non-domiciled payees list (Frm937_ListasNoDomic.cpp) ----------------------------------
    void EnlazarListaNoDomic();  // wires the handlers below
    void cmdNoDomic_Click(int Index);
    void grdGastos_RowColChange(int LastRow, int LastCol);
    // The taxpayer the list writes under: the one accepted for the return, empty before one is.
    std::string RucNoDomiciliados() const;
    // Deletes the payee of that grid row with its expense detail, working and saved, in one
    // transaction; a failure is reported and deletes nothing.
    void EliminarNoDomiciliado(const std::string& ruc, int fila);
    // No_retencion summed over the return's payees (of its sent copy for a sent return); empty
    // when there are none.
    void TotalNoDomiciliados();

    // ---- validation (Frm937_Validacion*.cpp) -------------------------------------------------
    // Whole-return validation: "2" stops silently at the first failing rule, any other mode
    // writes every failing rule to Mens.txt. True when the return passes.
    bool ValidaDeclaracion(const std::string& sTipo);
    // Reports the rule in gsMensajeValidacion: True ("stop") in mode "2", else one line of
    // Mens.txt and False.
    bool DatoMal(const std::string& sTipo);
    // The date of the masked box (dd/mm/yyyy) lies inside the year psAnno.
    static bool ValidaPer_Ann(const MaskedEdit& mkePer, const std::string& psAnno);
    // The identification tab is complete; else one message, the focus on the answer, False.
    bool ValidaContForm1();
    void CmdValidar_Click();
    // The rectification block: not a rectification, or one of the income tax (of the ITF).
    bool CondicionRenta() const;
    bool CondicionITF() const;
    // A rectification of the ITF without the income tax.
    bool SoloITF() const;
    // The taxpayer number of the return: CmbRuc for a new return, TxtNumRuc otherwise.
    std::string RucDeclaracion() const;
    std::string sDeclaracionNueva;       // "N": the chosen taxpayer already has a saved return
    bool bRechazoDicho = false;          // that "N" was told: leaving the identification is refused silently
    std::string sRucGrabada;             // the taxpayer whose new return this form has saved
    std::string sRucTomada;              // the taxpayer last accepted for a new return
    TotalesDeBalance aTotalesBalance{};  // as the last TotalesBalance left them

  private:
    // Puts the message in gsMensajeValidacion and reports it (DatoMal).
    bool Falla(const std::string& sTipo, std::string mensaje);
    // The rule groups in their order; False ends the validation.
    bool ReglasIdentificacion(const std::string& sTipo, const std::string& ruc);
    bool ReglasEstadosFinancieros(const std::string& sTipo, const std::string& ruc);
    bool ReglasDeuda(const std::string& sTipo);
    bool ReglasVehiculosYPagos(const std::string& sTipo, const std::string& ruc);
    // The accountant's and legal representative's documents (message boxes).
    bool ValidaFirmantes();
    // One failing check of the identification tab: its tab, message, focus and False. `foco` is
    // the box to correct (CmdCancelar or nullptr: none); `pregunta`, the question unanswered. An
    // empty message (told already) shows no box.
    bool FallaIdent(int subTab, const std::string& mensaje, Control* foco, Control* pregunta = nullptr);
    // The message file could not be written: a message box, and False.
    bool ArchivoMensNoGrabable(const TextFileError& e);
    std::unique_ptr<TextFileWriter> archivoMens_;  // Mens.txt while a validation writes it

  public:
    // ---- saving (Frm937_Grabar.cpp, Frm937_GrabarDetalle.cpp) ---------------------------------
    // Saves the return (a sent one: its order number). True when it was stored; false when an
    // entry check, a value that does not fit, the order number or the database refused it: the
    // message was shown, nothing was stored and the form stays open with what was typed.
    bool CmdGrabar_Click();
    // The last save did not complete (CmdGrabar_Click's result negated).
    bool bErrorGrabacion = false;
    // Steps of the save; `ruc` is the trimmed taxpayer number of the return.
    void LimpiarGruposDesactivados(const std::string& ruc);
    void GrabarCabecera(const std::string& ruc);
    void GrabarCasillas(const std::string& ruc);
    void GrabarIdentificacion(const std::string& ruc);
    void GrabarAsistentes(const std::string& ruc);
    void GrabarDetalles(const std::string& ruc);
    // The inputs whose values the save stores: the controls of its identification answers
    // (payment control included), every box, the lists stored through a box and the order number.
    std::vector<Control*> EntradasGrabadas();
    // What the save stores from `entrada` through the identification rows that read it alone,
    // each as its box row (a row whose own condition leaves it out: none); nullopt when no row
    // reads it alone, or a row reads it with other inputs (the watch then keeps its value).
    std::optional<std::string> IdentificacionGrabada(Control& entrada);
    // The cheque's bank and number as the header stores them; nothing for another payment kind.
    std::optional<std::pair<std::string, std::string>> ChequeDeCabecera() const;
    // The clean-up groups that close the income tax and its credits, and mining with the
    // credits tab closed.
    bool SinRentaNiCreditos() const;
    bool MineriaSinCreditos() const;
    // The annex numbers and the box 284 total that the save would store fit their columns;
    // false after telling the user which does not.
    bool ValoresCaben(const std::string& ruc);
    // Box 284: the compensation column of the advance-payment rows, as a 32-bit whole number;
    // false when it leaves that range.
    bool TotalCompensacion(std::int32_t& total);

    // ---- leaving (Frm937_Salir.cpp) --------------------------------------------------------
    void CmdCancelar_Click();
    // Deletes every row, in every table of kTablasDeclaracion, of a return that was never saved
    // (its header carries the control code "0"); a saved return is never touched.
    void BorrarNoGrabada(const std::string& ruc);
    // Whether the stored header of `ruc` is that of a new return never saved (cNumero "0").
    bool CabeceraNoGrabada(const std::string& ruc);
    // Box 113 changed since the return was saved: its header is marked as stored with
    // inconsistencies (state 9, a new control code).
    void MarcarInconsistente(const std::string& ruc);
    // The taxpayer whose header the save marks first (set by the leave for its save only).
    std::string sRucInconsistente;

    // ---- leaving without saving (Frm937_Deshacer.cpp) ----------------------------------------
    // Whether the stored rows of the returns kept changed since (true when that cannot be read).
    bool CambiosGrabados();
    // The lists, grids and assistants write the working copies, which the save stores: they are
    // taken as they are now (opened or saved), and whether they changed since (true when that
    // cannot be read). A copy's rows are taken aside at its first write since. What the save
    // stores from the run state (GrabadoEnMemoria) is taken with them.
    void TomarTrabajo();
    bool CambiosTrabajo();
    // What the save would store now from what sub-windows keep in the run state for it, not in a
    // table (the lines of boxes 476, 477 and 486 in gaDistribucion): per box, its i_valor or none.
    std::vector<std::optional<std::string>> GrabadoEnMemoria() const;
    // Whether that differs from what TomarTrabajo took.
    bool CambiosEnMemoria() const;
    // Inside the save's transaction: its own writes into the working copies take nothing.
    void SuspenderTrabajo();
    // The form goes, or loads a return again: nothing is taken any more.
    void SoltarTrabajo();
    // Puts the kept rows back, deletes the never-saved return of `rucNueva` (BorrarNoGrabada)
    // and drops what was kept, in one transaction. False, after the database's message, when
    // nothing could be undone.
    bool DeshacerCambios(const std::string& rucNueva);
    // The form goes: what differs from the kept rows is put back, and nothing is kept or watched
    // any more (a put-back that the database refuses is told, and is done at the next open of
    // that return or the next start).
    void SoltarGrabada();

    RunState& Run() const { return run_; }

  private:
    // The save's steps behind CmdGrabar_Click, with its result.
    bool GrabarDeclaracion();
    Database& Base() const;
    void Cargar();
    std::string NumeroOrdenLista() const;
    void BloquearEnviada();
    void BloquearEnviadaFinal();
    void RespuestaITF();
    void Rectificacion();
    // The debt boxes opened and closed as the debt tab shows them, the amounts kept: once saved
    // and once opened again.
    void DeudaComoAlGrabar();
    // With the income tax's tab closed by hydrocarbons or mining, its boxes show nothing but a
    // stored row (`grabadas`), as the save stores none of them (box 108 keeps what its
    // assistant's rows give): once saved and once opened again.
    void RentaCerradaVacia(const std::map<int, std::string>& grabadas);
    // The total of an assistant's monthly rows (0 box 128, 1 box 131, 2 box 130, 3 box 126).
    void TotalDeMeses(int fila, int casilla);

    RunState& run_;
    CopiaGrabada copiaGrabada_;
    bool volviendoContribuyente_ = false;  // VolverContribuyente sets the list back
    bool nombreSinCarga_ = false;          // the name set loads no boxes (CmbRuc_Click)
    bool trabajoTomado_ = false;           // the working copies' rows are taken (else leaving asks)
    bool trabajoVigilado_ = false;         // this form's triggers take them
    std::vector<std::optional<std::string>> memoriaTomada_;  // GrabadoEnMemoria when taken
    // The inputs watched, each with its stored form when taken and whether it differs now.
    struct EntradaTomada {
        Control* control;
        std::string tomada;
        bool difiere = false;
    };
    std::vector<EntradaTomada> entradas_;
    int entradasDistintas_ = 0;
    std::map<int, std::string> cargadas_;  // each box's text as CargarDeclaracion showed its row
    std::string rucAlTomar_;               // sRucTomada when the inputs were taken
    // What box 209, 225 or 812 held when the user entered it, until its check runs; another text is
    // a code typed there that is still to be checked (EntrarRevisada).
    std::map<int, std::string> textoRevisado_;
    Entradas142 entradas142_;         // what box 142's rule read when it last ran
    bool respuestasEnCurso_ = false;  // a regime answer's handler is running
    bool CodigoPorRevisar(int casilla);
    void EntrarRevisada(int casilla, const TextBox& caja);
    void SalirRevisada(int casilla, const TextBox& caja);
    void Revisada(int casilla, const TextBox& caja);
    std::string ComoGrabada(Control& c);
    void RevisarEntrada(EntradaTomada& e);
    void MarcarCambios();
};

// The 21 annex boxes, open to typing in a sent return too.
inline constexpr int kCasillasAnexo[] = {103, 105, 108, 128, 301, 303, 304, 335, 337, 361, 362,
                                         364, 365, 367, 404, 405, 407, 408, 476, 477, 486};
bool EsCasillaAnexo(int casilla);

// How a box opens or closes beyond Enabled and its colour: its text emptied (before the box
// closes, or after it), and Locked following (a closed box locked, an open one not).
enum class Vaciar : std::uint8_t { No, Antes, Despues };
struct ComoCasilla {
    Vaciar vaciar = Vaciar::No;
    bool cerrojo = false;
};

// A box opened (enabled, white) or closed (disabled, button face); its text stays unless `como`
// says otherwise. The one way every procedure opens and closes a box.
inline void Conmutar(TextBox& t, bool abrir, ComoCasilla como = {}) {
    if (como.vaciar == Vaciar::Antes) t.Text = "";
    t.Enabled = abrir;
    t.BackColor = abrir ? vbWhite : vbButtonFace;
    if (como.cerrojo) t.Locked = !abrir;
    if (como.vaciar == Vaciar::Despues) t.Text = "";
}

// Box 142 emptied by its rule after the user's change; the amount follows in parentheses.
inline constexpr const char* kCasilla142Eliminada =
    "La casilla 142 no corresponde con la información ingresada: se eliminó el monto registrado";
// Back colours of the boxes beyond white and button face.
// The taxpayer of a new return already has a saved return.
// A location code typed into box 812 that names no location of its zone's list.
inline constexpr const char* kUbigeoFueraDeLista = "El ubigeo ingresado no pertenece a la lista.";
inline constexpr const char* kDeclaracionYaExiste =
    "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
    "contribuyente.";
inline constexpr int kColorCian = 0xFFFF00;                                     // filled from a list
inline constexpr int kColorBarraDesplazamiento = static_cast<int>(0x80000000);  // vehicle boxes locked

}  // namespace qz
