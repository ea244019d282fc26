// The identification entries of the return form: the taxpayer of a new return, the rectified
// concepts, the catalogue combos and the ITAN check boxes, and the key filters of the named text
// boxes with their paste blocking.
#include <algorithm>
#include <string>

#include "common/Tablas.h"
#include "common/Ubigeos.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"
#include "trialbalance/SembrarBalance.h"

namespace qz {
namespace {

// What a named text box of the identification lets through.
enum class Filtro {
    Nombre,    // upper case letters, digits, blank, Ñ
    Registro,  // upper case letters, digits, hyphen
    Importe,   // digits
    Numero,    // digits, as the utility component admits them
    Correo,    // free text, no blank, one at sign
};

bool EsLetraODigito(int k) {
    return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || (k >= '0' && k <= '9');
}

// The key that reaches the box, or 0. Keys beyond the single-byte code page never pass.
int Filtrar(Filtro filtro, const Util& util, const std::string& texto, int KeyAscii) {
    if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
    auto k = static_cast<std::int16_t>(KeyAscii);
    switch (filtro) {
        case Filtro::Nombre:
            util.ConvierteMayuscula(k);
            return EsLetraODigito(k) || k == vbKeyBack || k == ' ' || k == 209 ? k : 0;
        case Filtro::Registro:
            util.ConvierteMayuscula(k);
            return EsLetraODigito(k) || k == vbKeyBack || k == '-' ? k : 0;
        case Filtro::Importe:
            return (k >= '0' && k <= '9') || k == vbKeyBack ? k : 0;
        case Filtro::Numero:
            return util.FiltraNumero(k, false, false, false);
        case Filtro::Correo:
            if (k == ' ') return 0;
            if (k == '@' && InStr(texto, "@") > 0) return 0;
            if (k == '_') return k;
            return util.FiltraTexto(k, false) != 0 ? k : 0;
    }
    return 0;
}

// The catalogue code at the end of a combo item; the blank item gives the empty code.
std::string CodigoCombo(const ComboBox& cbo) {
    return Trim(Right(cbo.Text.get(), 10));
}

}  // namespace

void Frm937::EnlazarIdentificacion() {
    CmbRuc.OnClick = [this] { CmbRuc_Click(); };
    CmbRuc.OnChange = [this] { CmbRuc_Change(); };
    CmbRuc.OnValidate = [this](bool& Cancel) { CmbRuc_Validate(Cancel); };
    CmbRuc.ChosenWhole = [this](const std::string& texto) { return CmbRuc_Escrito(texto); };
    ChkRenta.OnClick = [this] { ChkRenta_Click(); };
    ChkITF.OnClick = [this] { ChkITF_Click(); };
    cboBaseLegalExonera.OnChange = [this] { cboBaseLegalExonera_Change(); };
    cboBaseLegalExonera.OnClick = [this] { cboBaseLegalExonera_Click(); };
    cboBaseLegalInafecta.OnClick = [this] { cboBaseLegalInafecta_Click(); };
    cboBeneficiosTrib.OnClick = [this] { cboBeneficiosTrib_Click(); };
    cboBeneficiosTrib.OnChange = [this] { cboBeneficiosTrib_Change(); };
    cboTipDocRepLegal.OnClick = [this] { cboTipDocRepLegal_Click(); };
    cboTipDocRepLegal.OnValidate = [this](bool& Cancel) { cboTipDocRepLegal_Validate(Cancel); };
    for (int casilla : {209, 225})
        txtValor(casilla).OnValidate = [this, casilla](bool& Cancel) {
            if (!CasillaEnLista(casilla)) Cancel = true;
        };
    chkItanPagos.Wire(&CheckBox::OnClick, this, &Frm937::chkItanPagos_Click);
    TxtUbigeo.OnChange = [this] { TxtUbigeo_Change(); };

    // Enter moves on, then the box's filter, which is its key rule; pasting is blocked by
    // emptying the clipboard on Shift+Insert, the context-menu key and the right button. A key
    // marks the return changed only through the text it changes (VigilarCambios).
    auto teclas = [this](TextEditControl& caja, Filtro filtro) {
        caja.KeyRule = [this, filtro](int KeyAscii, const std::string& texto) {
            return Filtrar(filtro, UtilDe(run_), texto, KeyAscii);
        };
        caja.Shows = filtro == Filtro::Nombre || filtro == Filtro::Registro
                         ? TextEditControl::ShownAs::UpperCase
                         : TextEditControl::ShownAs::Typed;
        caja.OnKeyPress = [this, &caja](int& KeyAscii) {
            if (KeyAscii == vbKeyReturn) EnviarTab(run_, "TAB");
            KeyAscii = caja.KeyRule(KeyAscii, caja.Text.get());
        };
    };
    auto sinPegar = [this](TextEditControl& caja) {
        caja.OnKeyDown = [this](int& KeyCode, int Shift) {
            if ((KeyCode == vbKeyInsert && Shift == vbShiftMask) || KeyCode == vbKeyContextMenu)
                run_.desktop->ClipboardClear();
        };
        caja.OnMouseDown = [this](int Button, int, float, float) {
            if (Button == vbRightButton) run_.desktop->ClipboardClear();
        };
    };
    struct Caja {
        TextBox Frm937::*caja;
        Filtro filtro;
    };
    constexpr Caja kCajas[] = {
        {&Frm937::TxtNombreA, Filtro::Nombre},
        {&Frm937::TxtNombreN, Filtro::Nombre},
        {&Frm937::txtNombreRL, Filtro::Nombre},
        {&Frm937::txtApellidoRL, Filtro::Nombre},
        {&Frm937::TxtOfReg, Filtro::Registro},
        {&Frm937::TxtFicha, Filtro::Registro},
        {&Frm937::TxtFolio, Filtro::Registro},
        {&Frm937::TxtAsiento, Filtro::Registro},
        {&Frm937::TxtActFijAmazonia, Filtro::Importe},
        {&Frm937::TxtTelefono, Filtro::Numero},
        {&Frm937::txtmail, Filtro::Correo},  // keeps lower case as typed
    };
    for (const Caja& c : kCajas) {
        teclas(this->*c.caja, c.filtro);
        sinPegar(this->*c.caja);
    }
    // The order number changes the form through its change handler; the taxpayer number only
    // refuses the right button.
    for (TextBox* parte : TxtNumOrdenE.Elements()) teclas(*parte, Filtro::Numero);
    // The location code takes digits, as an amount does; a code typed is checked as it is left.
    teclas(TxtUbigeo, Filtro::Importe);
    TxtUbigeo.OnGotFocus = [this] { EntrarRevisada(812, TxtUbigeo); };
    TxtUbigeo.OnValidate = [this](bool& Cancel) {
        if (!UbigeoTecleadoEnLista()) Cancel = true;
    };
    TxtUbigeo.OnLostFocus = [this] { SalirRevisada(812, TxtUbigeo); };
    TxtNumRuc.OnMouseDown = [this](int Button, int, float, float) {
        if (Button == vbRightButton) run_.desktop->ClipboardClear();
    };
}

// ---- taxpayer and rectified concepts --------------------------------------------------------

void Frm937::CmbRuc_Click() {
    // The name loads the boxes stored for the taxpayer accepted so far (TxtRazon_Change); a new
    // return's boxes are emptied instead, below, once a taxpayer is taken.
    nombreSinCarga_ = iAccion == 0;
    TxtRazon.Text = Mid(CmbRuc.Text.get(), 16, 50);
    nombreSinCarga_ = false;
    CmbRuc.Width = 1370;
    AjustarAnchoCombo(*this, CmbRuc, 65);
    if (iAccion != 0 || volviendoContribuyente_) return;

    const std::string ruc = Trim(qz::Left(CmbRuc.Text.get(), 11));
    if (!ruc.empty() && ruc == sRucTomada) {
        // The taxpayer held, chosen or typed again (after another was refused too): its return
        // stays as it is.
        sDeclaracionNueva = "S";
        sRuc = ruc;
        TxtTelefono.SetFocus();
        MuestraBarraEstado(run_, ruc, Trim(TxtRazon.Text.get()), run_.gsPeriodo, run_.gsFormulario);
        return;
    }
    // Any other taxpayer with a saved return is refused, the one this form saved and left too.
    const std::optional<bool> existe = RucConDeclaracion(ruc);
    if (!existe) {
        // The choice is left undecided: the earlier answer of the check stands, and the list
        // shows the taxpayer taken before.
        VolverContribuyente();
        return;
    }
    if (*existe) {
        SSTab1.Tab = 0;
        sDeclaracionNueva = "N";
        run_.desktop->MsgBox(kDeclaracionYaExiste, vbCritical + vbOKOnly, Caption.get());
        bRechazoDicho = true;
        CmbRuc.SetFocus();
        sRuc.clear();
        return;
    }
    // Another taxpayer than the one taken before: what the forms wrote for the one taken goes
    // first. What leaving without saving puts back is taken once per taxpayer taken: none of a
    // never-saved return. A refusal of the database takes nothing: the list shows the taxpayer
    // taken before, and the boxes stay.
    const bool tomar = !ruc.empty();
    const bool cambio = tomar && !sRucTomada.empty();
    if (tomar && !TomarContribuyente(sRucTomada, ruc)) {
        VolverContribuyente();
        return;
    }
    sDeclaracionNueva = "S";
    sRuc = ruc;
    // A new return's taxpayer has no stored boxes (one with a saved return is refused): they start
    // empty, never with those of the one left, saved or not.
    if (tomar) VaciarCasillas();
    if (tomar) sRucTomada = ruc;
    // Every list shows the rows of the taxpayer taken, those its save stores.
    if (tomar) LeerListasTomadas(ruc, cambio);
    if (cambio) {
        // The boxes whose assistants store their lines in the saved tables or in working rows
        // (the monthly ones, a financial-statement box's documents) are emptied with those lines:
        // the new taxpayer has none, and a box is never stored without its lines. Their totals are
        // worked out again from the new taxpayer's rows, never from the first's.
        LimpiarCasillas(
            {103, 105, 108, 127, 317, 380, 381, 382, 328, 383, 126, 128, 130, 131, 361, 362, 364, 365, 367});
        // The payees' list and total, stored for the taxpayer of the return, follow it.
        if (dtaNoDomiciliados.HasRecordset())
            EnlazarNoDomiciliados();
        else
            TotalNoDomiciliados();
    }
    TxtTelefono.SetFocus();
    MuestraBarraEstado(run_, ruc, Trim(TxtRazon.Text.get()), run_.gsPeriodo, run_.gsFormulario);
    MarcarCambios();
}

void Frm937::CmbRuc_Change() {
    // Once the text names an entry it becomes that entry, checked as when it is chosen from the
    // list; the taxpayer accepted already is not checked again, as choosing its entry again is not.
    const std::string ruc = Trim(qz::Left(CmbRuc.Text.get(), 11));
    const int entrada = EntradaContribuyente(ruc);
    if (entrada < 0 || (sDeclaracionNueva == "S" && ruc == sRuc)) return;
    if (CmbRuc.ListIndex != entrada)
        CmbRuc.ListIndex = entrada;  // Click
    else
        CmbRuc_Click();
    if (CmbRuc.HasFocus()) CmbRuc.SelectAll();
}

bool Frm937::CmbRuc_Escrito(const std::string& texto) {
    const int entrada = iAccion == 0 ? EntradaEscrita(texto) : -1;
    if (entrada < 0) return false;
    const std::string ruc = Trim(qz::Left(CmbRuc.List(entrada), 11));
    if (ruc != sRucTomada) {
        // Checked before anything is chosen: a saved return is told once and nothing changes
        // (the list, the remembered answers, the database, the held copy, the status bar).
        const std::optional<bool> existe = RucConDeclaracion(ruc);
        if (!existe) return false;
        if (*existe) {
            run_.desktop->MsgBox(kDeclaracionYaExiste, vbCritical + vbOKOnly, Caption.get());
            return false;
        }
    }
    CmbRuc.UserSelectItem(entrada);
    return CmbRuc.ListIndex == entrada && sDeclaracionNueva == "S" && sRucTomada == ruc;
}

int Frm937::EntradaEscrita(const std::string& texto) const {
    // Blanks counted as one: a reader may read a run of them as one.
    auto unBlanco = [](std::string_view s) {
        std::string r;
        for (char c : Trim(std::string(s)))
            if (c != ' ' || r.empty() || r.back() != ' ') r += c;
        return r;
    };
    const std::string escrito = unBlanco(texto);
    if (escrito.size() == 11 && escrito.find_first_not_of("0123456789") == std::string::npos)
        return EntradaContribuyente(escrito);
    for (int i = 0; !escrito.empty() && i < CmbRuc.ListCount(); ++i)
        if (utf8::EqualNoCase(unBlanco(VisibleText(CmbRuc.List(i))), escrito)) return i;
    return -1;
}

std::optional<bool> Frm937::RucConDeclaracion(const std::string& ruc) {
    try {
        return !ruc.empty() && TieneDeclaracionGuardada(ruc, false);
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
        return std::nullopt;
    }
}

void Frm937::CmbRuc_Validate(bool& Cancel) {
    if (!RucEnLista()) Cancel = true;
}

int Frm937::EntradaContribuyente(const std::string& ruc) const {
    if (ruc.empty()) return -1;
    for (int i = 0; i < CmbRuc.ListCount(); ++i)
        if (Trim(qz::Left(CmbRuc.List(i), 11)) == ruc) return i;
    return -1;
}

bool Frm937::RucEnLista() {
    const std::string ruc = Trim(qz::Left(CmbRuc.Text.get(), 11));
    if (ruc.empty() || EntradaContribuyente(ruc) >= 0) return true;
    SSTab1.Tab = 0;
    SSTab2.Tab = 0;  // the combo's page, so that the focus can reach it
    run_.desktop->MsgBox("El RUC ingresado no pertenece a la lista de contribuyentes.", vbCritical + vbOKOnly,
                         Caption.get());
    CmbRuc.SetFocus();
    CmbRuc.SelectAll();
    return false;
}

bool Frm937::TomarContribuyente(const std::string& anterior, const std::string& nuevo) {
    try {
        Database& db = Base();
        Transaction tr(db);
        if (!anterior.empty()) {
            // Every return kept goes back as it was kept: the one taken before (a never-saved one
            // leaves no row, its assistants' header included) is then no longer held.
            copiaGrabada_.Restaurar(db);
            BorrarNoGrabada(anterior);
            copiaGrabada_.Olvidar(db);
            // Its working rows go with the boxes they fill, which the change empties: the lists,
            // registers and box lines the save would never store for `nuevo`. The trial balance,
            // which has no taxpayer, starts again as the chart chosen gives it to `nuevo`.
            const ClaveSql clave = ClaveDeclaracion(anterior, run_.gsPeriodo, run_.gsFormulario);
            for (std::string_view tabla : kTablasDetalle)
                if (TieneTablaTrabajo(tabla) && tabla != kTablaF945Balance)
                    db.Execute("DELETE FROM " + TablaTrabajo(tabla) + clave.donde, clave.valores);
            // The monthly assistants' rows have no taxpayer: all of them are the one left's.
            db.Execute("DELETE FROM " + TablaTrabajo(kTablaActa));
            SembrarBalanceEn(run_, PlanElegido(), BalanceGuardado{.ruc = nuevo});
        }
        if (!nuevo.empty()) {
            const ClaveCopia clave{nuevo, run_.gsPeriodo, run_.gsFormulario};
            CopiaGrabada::Reponer(db, clave);
            if (nuevo == sRucGrabada)
                copiaGrabada_.Conservar(db, clave);
            else
                copiaGrabada_.Descartar(db, clave);
        }
        tr.Commit();
        return true;
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
        return false;
    }
}

void Frm937::LeerListasTomadas(const std::string& ruc, bool cambio) {
    try {
        LeerListas(ruc);
        // The trial balance seeded again for the taxpayer, with its totals and result boxes.
        if (cambio && !PlanElegido().empty()) {
            EnlazarBalanceAPP();
            TotalesBalanceAPP();
        }
    } catch (const DbError& e) {
        // The taxpayer taken has no working row yet: lists that could not be read show none.
        CerrarListas();
        if (cambio) dtaBalanceAPP.Close();
        MostrarErrorSQL(run_, e);
    }
    if (cambio) bHayBalance = false;
}

void Frm937::VolverContribuyente() {
    volviendoContribuyente_ = true;
    const int entrada = EntradaContribuyente(sRucTomada);
    CmbRuc.ListIndex = entrada;
    if (entrada < 0) CmbRuc.Text = "";
    volviendoContribuyente_ = false;
}

bool Frm937::TieneDeclaracionGuardada(const std::string& ruc, bool sinCabeceraDeAsistente) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    Recordset rs =
        Base().OpenRecordset("SELECT * FROM " + std::string(kTablaCab) + clave.donde, clave.valores);
    // cNumero "0": the header an assistant adds for a return never saved.
    const bool existe = !rs.Eof() && !(sinCabeceraDeAsistente && Trim(rs["cNumero"].Text()) == "0");
    rs.Close();
    return existe;
}

void Frm937::ChkRenta_Click() {
    if (!OptRectifica(1).Value) return;
    const int valor = ChkRenta.Value;
    if (valor != vbChecked && valor != vbUnchecked) return;
    const bool renta = valor == vbChecked;

    if (renta) {
        SSTab1.SetTabEnabled(1, true);
        SSTab1.SetTabEnabled(2, !OptMineria(1).Value && !OptHidrocarburos(1).Value);
        SSTab1.SetTabEnabled(3, !OptMineria(1).Value);
        SSTab1.SetTabEnabled(5, true);
    } else {
        for (int t : {1, 2, 3, 5}) SSTab1.SetTabEnabled(t, false);
    }
    for (int t : {1, 2, 3, 4}) SSTab2.SetTabEnabled(t, renta);
    ActivarPagoRenta(renta);
    if (OptITF(1).Value) OptITF_Click(1);
    if (OptITF(0).Value) OptITF_Click(0);
    if (renta && ChkITF.Value == vbUnchecked) SSTab1.SetTabEnabled(6, false);
    if (OptInafectacion(1).Value) OptInafectacion_Click(1);
    for (Control* c : {static_cast<Control*>(&OptActEco(0)), static_cast<Control*>(&OptActEco(1)),
                       static_cast<Control*>(&Label1(25)), static_cast<Control*>(&Frame4)})
        c->Enabled = renta;
    if (!renta) LimpiarCasillas({137, 138, 139, 142, 505, 146, 141, 144, 145, 180});
}

void Frm937::ChkITF_Click() {
    if (!OptRectifica(1).Value) return;
    const int valor = ChkITF.Value;
    if (valor != vbChecked && valor != vbUnchecked) return;
    const bool itf = valor == vbChecked;
    auto respuestaITF = [this] {
        if (OptITF(1).Value) OptITF_Click(1);
        if (OptITF(0).Value) OptITF_Click(0);
    };
    auto preguntaITF = [this](bool habilitar) {
        for (Control* c : {static_cast<Control*>(&Frame27), static_cast<Control*>(&Label1(27)),
                           static_cast<Control*>(&OptITF(0)), static_cast<Control*>(&OptITF(1))})
            c->Enabled = habilitar;
    };

    if (itf) {
        respuestaITF();
        preguntaITF(true);
        if (OptITF(1).Value) ActivarPagoITF(true);
    } else {
        preguntaITF(false);
        ActivarPagoITF(false);
        respuestaITF();
        SSTab1.SetTabEnabled(6, false);
    }

    // The income tax as its check box stands, without the regime rules of its own handler.
    const int renta = ChkRenta.Value;
    if (renta != vbChecked && renta != vbUnchecked) return;
    const bool e = renta == vbChecked;
    for (int t : {1, 2, 3, 5}) SSTab1.SetTabEnabled(t, e);
    for (int t : {1, 2, 3, 4}) SSTab2.SetTabEnabled(t, e);
    ActivarPagoRenta(e);
    for (Control* c : {static_cast<Control*>(&OptActEco(0)), static_cast<Control*>(&OptActEco(1)),
                       static_cast<Control*>(&Label1(25)), static_cast<Control*>(&Frame4)})
        c->Enabled = e;
    // A rectification of the ITF alone leaves the income-tax debt empty.
    if (SoloITF()) LimpiarCasillas({137, 138, 139, 142, 505, 146, 141, 144, 145, 180});
}

// ---- catalogue combos and ITAN ------------------------------------------------------------

void Frm937::cboBaseLegalExonera_Change() {
    Label1(15).Enabled = CodigoCombo(cboBaseLegalExonera) == "5";
}

void Frm937::cboBaseLegalExonera_Click() {
    OtrosSigueLista(cboBaseLegalExonera);
}

void Frm937::cboBaseLegalInafecta_Click() {
    OtrosSigueLista(cboBaseLegalInafecta);
}

void Frm937::OtrosSigueLista(ComboBox& lista) {
    struct Otros {
        ComboBox Frm937::*lista;
        const char* codigo;  // of its "Otros - Especifique" entry
        int casilla, rotulo;
    };
    static constexpr Otros kOtros[] = {{&Frm937::cboBeneficiosTrib, "9", 201, 36},
                                       {&Frm937::cboBaseLegalExonera, "5", 216, 15},
                                       {&Frm937::cboBaseLegalInafecta, "6", 222, 34}};
    for (const Otros& o : kOtros) {
        if (&(this->*o.lista) != &lista) continue;
        const bool abierta = CodigoCombo(lista) == o.codigo;
        Label1(o.rotulo).Enabled = abierta;
        if (!abierta) txtValor(o.casilla).Text = "";
        Conmutar(txtValor(o.casilla), abierta);
    }
}

bool Frm937::CondicionesAmazonia() const {
    auto no = [](const ControlArray<OptionButton>& o) { return o(0).Value.get() && !o(1).Value.get(); };
    return OptDomiciliado(1).Value && !OptDomiciliado(0).Value && no(OptInafectacion) && no(OptTipoCont) &&
           no(OptConvEstab);
}

std::string Frm937::CodigoBeneficio() const {
    return CodigoCombo(cboBeneficiosTrib);
}

void Frm937::cboBeneficiosTrib_Click() {
    const std::string codigo = CodigoBeneficio();
    OtrosSigueLista(cboBeneficiosTrib);

    // The Amazon tab: never for the agrarian and aquaculture regimes.
    if (codigo == "1" || codigo == "2") {
        SSTab2.SetTabVisible(3, false);
        SSTab2.SetTabEnabled(3, false);
    } else if (CondicionesAmazonia()) {
        SSTab2.SetTabVisible(3, true);
        SSTab2.SetTabEnabled(3, true);
    }
    Calcular113();
    if (codigo == "3") {
        if (OptDomFiscal(1).Value && OptLeyAmazonia(1).Value) {
            OptZona(1).Value = false;
            OptZona(1).Enabled = false;
        } else if (OptDomFiscal(1).Value) {
            // Zone 2 opens again only where the zones are open.
            OptZona(1).Enabled = true;
        }
    }
    if (!bEnCarga) RefrescarPor();
}

void Frm937::cboBeneficiosTrib_Change() {
    const std::string codigo = CodigoBeneficio();
    OtrosSigueLista(cboBeneficiosTrib);

    // Typing shows the Amazon tab only for the frontier industry.
    if (codigo != "3") {
        SSTab2.SetTabVisible(3, false);
        SSTab2.SetTabEnabled(3, false);
    } else if (CondicionesAmazonia()) {
        SSTab2.SetTabVisible(3, true);
        SSTab2.SetTabEnabled(3, true);
    }
    Calcular113();
}

void Frm937::cboTipDocRepLegal_Click() {
    const std::string item = cboTipDocRepLegal.Text.get();
    const std::string tipo = qz::Left(item, 2);
    if (tipo != lblocul.Caption.get() && !bEnCarga) txtValor(226).Text = "";
    lblocul.Caption = tipo;
    txtValor(225).Text = tipo;
    txtValor(226).MaxLength = static_cast<int>(Val(Mid(item, 68, 2)));
}

void Frm937::cboTipDocRepLegal_Validate(bool& Cancel) {
    if (!TipoDocRepEnLista()) Cancel = true;
}

namespace {

// The lists whose choice a box stores, with the code of an entry (two characters of its text) and
// the refusal of a text that names none.
struct ListaDeCasilla {
    int casilla;
    ComboBox Frm937Controles::*combo;
    std::string (*codigoDe)(std::string_view, int);
    const char* mensaje;
};
constexpr ListaDeCasilla kListasDeCasilla[] = {
    {209, &Frm937Controles::CmbZona, &Right, "La zona ingresada no pertenece a la lista."},
    {225, &Frm937Controles::cboTipDocRepLegal, &qz::Left,
     "El tipo de documento ingresado no pertenece a la lista."},
};

const ListaDeCasilla& ListaDe(int casilla) {
    return *std::ranges::find(kListasDeCasilla, casilla, &ListaDeCasilla::casilla);
}

// The code the form holds for the list: the document type's label, the zone's box.
std::string Guardado(const Frm937& f, const ListaDeCasilla& l) {
    return Trim(l.casilla == 225 ? f.lblocul.Caption.get() : f.txtValor(l.casilla).Text.get());
}

// The code of the entry chosen in the list, as its Click gives it to the box; "" for none.
std::string CodigoElegido(const Frm937& f, const ListaDeCasilla& l) {
    const ComboBox& cbo = f.*l.combo;
    return cbo.ListIndex >= 0 ? l.codigoDe(cbo.List(cbo.ListIndex), 2) : std::string();
}

}  // namespace

bool Frm937::CodigoEnSuLista(int casilla) const {
    const std::string codigo = Trim(txtValor(casilla).Text.get());
    // "26" is the zone box's "no zone" (the accountant's rules read it so).
    if (codigo.empty() || (casilla == 209 && codigo == "26")) return true;
    const ListaDeCasilla& l = ListaDe(casilla);
    const ComboBox& cbo = this->*l.combo;
    for (int i = 0; i < cbo.ListCount(); ++i)
        if (Trim(l.codigoDe(cbo.List(i), 2)) == codigo) return true;
    return false;
}

bool Frm937::TipoDocRepEnLista() {
    const ListaDeCasilla& l = ListaDe(225);
    return EntradaTecleadaEnLista(this->*l.combo, l.codigoDe, Guardado(*this, l), l.mensaje);
}

bool Frm937::ZonaEnLista() {
    const ListaDeCasilla& l = ListaDe(209);
    return EntradaTecleadaEnLista(this->*l.combo, l.codigoDe, Guardado(*this, l), l.mensaje);
}

bool Frm937::CodigoPorRevisar(int casilla) {
    const auto r = textoRevisado_.find(casilla);
    return r != textoRevisado_.end() && r->second != txtValor(casilla).Text.get();
}

// The boxes checked on leaving (209, 225, 812) keep, from the moment the user enters one, the text
// it held then, until its check runs: leaving it without the check (Salir takes none) keeps a text
// typed since pending, for the next save, Validar or leave check to run, with the box's own message.
void Frm937::EntrarRevisada(int casilla, const TextBox& caja) {
    textoRevisado_.try_emplace(casilla, caja.Text.get());
}

void Frm937::SalirRevisada(int casilla, const TextBox& caja) {
    const auto r = textoRevisado_.find(casilla);
    if (r != textoRevisado_.end() && r->second == caja.Text.get()) textoRevisado_.erase(r);
}

// Its check ran and took what the box holds: nothing is pending while the user is elsewhere.
void Frm937::Revisada(int casilla, const TextBox& caja) {
    if (ActiveControl() == &caja)
        textoRevisado_[casilla] = caja.Text.get();
    else
        textoRevisado_.erase(casilla);
}

// A box left after typing: the code that names one entry of its list chooses it, as a click
// would; an emptied box takes the chosen entry's code back; any other text is refused and the
// chosen entry's code is back, so that the box and its list agree. A box left as it was entered
// keeps what it holds.
bool Frm937::CasillaEnLista(int casilla) {
    if (!CodigoPorRevisar(casilla)) return true;
    const ListaDeCasilla& l = ListaDe(casilla);
    ComboBox& cbo = this->*l.combo;
    TextBox& caja = txtValor(casilla);
    const std::string elegido = CodigoElegido(*this, l);
    const EntradaNombrada n = NombradaPorTexto(cbo, l.codigoDe, caja.Text.get());
    bool tomado = true;
    if (Trim(caja.Text.get()) == Trim(elegido)) {
        // the code chosen already
    } else if (n.que == EntradaNombrada::Vacia ||
               (n.que == EntradaNombrada::Una && n.entrada == cbo.ListIndex)) {
        caja.Text = elegido;
    } else if (n.que == EntradaNombrada::Una) {
        cbo.ListIndex = n.entrada;  // Click, which gives the box its code
    } else {
        RehusarTecleado(l.mensaje);
        caja.Text = elegido;
        caja.SetFocus();
        caja.SelectAll();
        tomado = false;
    }
    Revisada(casilla, caja);
    return tomado;
}

std::string Frm937::CasillaTiene(int Index, const std::string& texto) const {
    if (Index != 209 && Index != 225) return Trim(texto);  // TxtValor_LostFocus
    const ListaDeCasilla& l = ListaDe(Index);
    const EntradaNombrada n = NombradaPorTexto(this->*l.combo, l.codigoDe, texto);
    return n.que == EntradaNombrada::Una ? l.codigoDe((this->*l.combo).List(n.entrada), 2) : Trim(texto);
}

void Frm937::RehusarTecleado(const char* mensaje) {
    SSTab1.Tab = 5;
    SSTab4.Tab = 0;  // the page of both lists and their boxes, so that the focus can reach it
    run_.desktop->MsgBox(mensaje, vbCritical + vbOKOnly, Caption.get());
}

// Both lists and a code typed into the box of one and not yet checked (the focus still in it, or
// gone to a button that checks nothing): a save checks it as leaving the box does; the location
// code too.
bool Frm937::ListasTecleadasEnLista() {
    for (int casilla : {209, 225})
        if (!CasillaEnLista(casilla)) return false;
    return ZonaEnLista() && TipoDocRepEnLista() && UbigeoTecleadoEnLista();
}

std::string Frm937::ZonaDeUbigeo() const {
    return OptZona(0).Value ? "1" : OptZona(1).Value ? "2" : "";
}

bool Frm937::UbigeoEnSuLista() {
    const std::string codigo = Trim(TxtUbigeo.Text.get());
    return codigo.empty() || UbigeoEnLista(Base(), codigo, ZonaDeUbigeo());
}

bool Frm937::UbigeoTecleadoEnLista() {
    const auto r = textoRevisado_.find(812);
    if (r == textoRevisado_.end() || r->second == TxtUbigeo.Text.get()) return true;
    if (UbigeoEnSuLista()) {
        Revisada(812, TxtUbigeo);
        return true;
    }
    const std::string antes = r->second;
    SSTab1.Tab = 0;
    SSTab2.Tab = 3;  // the page of the box, so that the focus can reach it
    run_.desktop->MsgBox(kUbigeoFueraDeLista, vbCritical + vbOKOnly, Caption.get());
    TxtUbigeo.Text = antes;
    textoRevisado_[812] = antes;
    TxtUbigeo.SetFocus();
    TxtUbigeo.SelectAll();
    return false;
}

std::optional<std::string> Frm937::TextoAlGrabar(int casilla) {
    const std::string caja = txtValor(casilla).Text.get();
    for (const ListaDeCasilla& l : kListasDeCasilla) {
        if (l.casilla != casilla) continue;
        const ComboBox& cbo = this->*l.combo;
        // A code typed into the box: what checking it makes of it.
        if (CodigoPorRevisar(casilla)) {
            const std::string elegido = CodigoElegido(*this, l);
            if (Trim(caja) == Trim(elegido)) return caja;
            const EntradaNombrada n = NombradaPorTexto(cbo, l.codigoDe, caja);
            if (n.que == EntradaNombrada::Vacia) return elegido;
            if (n.que == EntradaNombrada::Una) return l.codigoDe(cbo.List(n.entrada), 2);
            return std::nullopt;
        }
        const EntradaNombrada n = NombradaEnLista(cbo, l.codigoDe);
        if (n.que == EntradaNombrada::Ninguna) return std::nullopt;
        // Another entry is chosen (Click), which gives the box its code.
        if (n.que == EntradaNombrada::Una && n.entrada != cbo.ListIndex.get() &&
            Trim(l.codigoDe(cbo.List(n.entrada), 2)) != Guardado(*this, l))
            return l.codigoDe(cbo.List(n.entrada), 2);
    }
    return caja;
}

Control& Frm937::EntradaVigilada(Control& c) {
    for (const ListaDeCasilla& l : kListasDeCasilla)
        if (&c == &(this->*l.combo)) return txtValor(l.casilla);
    return c;
}

// A typed text names one entry by its code ("01" or "1") or the start of its name.
Frm937::EntradaNombrada Frm937::NombradaEnLista(const ComboBox& cbo,
                                                std::string (*codigoDe)(std::string_view, int)) {
    const int actual = cbo.ListIndex;
    if (actual >= 0 && cbo.List(actual) == cbo.Text.get()) return {EntradaNombrada::Mostrada, actual};
    return NombradaPorTexto(cbo, codigoDe, cbo.Text.get());
}

Frm937::EntradaNombrada Frm937::NombradaPorTexto(const ComboBox& cbo,
                                                 std::string (*codigoDe)(std::string_view, int),
                                                 std::string_view tecleado) {
    auto codigo = [&](int i) { return Trim(codigoDe(cbo.List(i), 2)); };
    const std::string texto = Trim(tecleado);
    if (texto.empty()) return {EntradaNombrada::Vacia};

    const bool numero = texto.find_first_not_of("0123456789") == std::string::npos;
    const std::string buscado = UCase(texto);
    int porNombre = -1;
    for (int i = 0; i < cbo.ListCount(); ++i) {
        const std::string c = codigo(i);
        if (c.empty()) continue;  // the blank entry
        if (numero && c.find_first_not_of("0123456789") == std::string::npos &&
            std::stoi(c) == std::stoi(texto.substr(0, 9)))
            return {EntradaNombrada::Una, i};
        if (porNombre >= 0 || numero) continue;
        // Its name: the visible text without the code it begins with and the dash after it; or
        // the visible text whole.
        const std::string visible = UCase(VisibleText(cbo.List(i)));
        std::string nombre = visible;
        if (nombre.starts_with(c)) nombre = Trim(nombre.substr(c.size()));
        if (nombre.starts_with('-')) nombre = Trim(nombre.substr(1));
        if (nombre.starts_with(buscado) || visible.starts_with(buscado)) porNombre = i;
    }
    if (porNombre >= 0) return {EntradaNombrada::Una, porNombre};
    return {EntradaNombrada::Ninguna};
}

// The entry that the text names is chosen, as a click would. Any other text is refused and the
// entry of the code the form holds (`guardado`) comes back, so that what the combo shows is what
// its box holds. An emptied combo keeps the code held, and shows its entry again.
bool Frm937::EntradaTecleadaEnLista(ComboBox& cbo, std::string (*codigoDe)(std::string_view, int),
                                    const std::string& guardado, const char* mensaje) {
    auto codigo = [&](int i) { return Trim(codigoDe(cbo.List(i), 2)); };
    const EntradaNombrada n = NombradaEnLista(cbo, codigoDe);
    if (n.que == EntradaNombrada::Mostrada) return true;
    const int actual = cbo.ListIndex;
    int antes = -1;
    for (int i = 0; i < cbo.ListCount() && antes < 0; ++i)
        if (!guardado.empty() && codigo(i) == guardado) antes = i;
    if (n.que == EntradaNombrada::Vacia) {
        if (antes >= 0) cbo.Text = cbo.List(antes);  // the code held stays, shown again
        return true;
    }
    if (n.que == EntradaNombrada::Una) {
        const int elegida = n.entrada;
        if (elegida == actual || codigo(elegida) == guardado) {
            cbo.Text = cbo.List(elegida);  // the same code: its text back, nothing else changes
            if (cbo.ListIndex != elegida) cbo.ListIndex = elegida;
        } else {
            cbo.ListIndex = elegida;  // Click
        }
        return true;
    }

    RehusarTecleado(mensaje);
    cbo.Text = antes >= 0 ? cbo.List(antes) : std::string();
    cbo.SetFocus();
    cbo.SelectAll();
    return false;
}

void Frm937::chkItanPagos_Click(int Index) {
    // Only "Crédito" decides: clicked, it opens the box when ticked; "Gasto" clicked keeps it open
    // unless "Crédito" is unticked.
    if (Index != 0 && Index != 1) return;
    const int valor = chkItanPagos(1).Value;
    const bool credito = Index == 1 ? valor == vbChecked : valor != vbUnchecked;
    TextBox& caja = txtValor(126);
    if (credito) {
        caja.Enabled = true;
        caja.BackColor = kColorCian;
        return;
    }
    // Only the working rows of the box 126 assistant; the saved ones go with the next save.
    EjecutarSQL(run_, "DELETE FROM " + TablaTrabajo(kTablaActa) + " WHERE TIPO_ASIST = '7'");
    caja.Text = "";
    caja.Enabled = false;
    caja.BackColor = vbButtonFace;
}

// ---- named text boxes ---------------------------------------------------------------------

void Frm937::TxtUbigeo_Change() {
    run_.gsUbigeo = Trim(TxtUbigeo.Text.get());
}

}  // namespace qz
