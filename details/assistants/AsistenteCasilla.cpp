/*
 * Gives the box assistants their common ground: access to the stored boxes of a return,
 * transactional writes, paging by Tab and the handling of amount boxes. A derived form reads its
 * boxes at load and, on accepting, passes a writer to Almacenar, which runs it inside Transaccion
 * with the database it must use. Sent returns are read from their own table, while deletes go to
 * the working one. Amounts live in the boxes as text, so Importe, ImporteCargado and
 * ImporteGrabado convert between shown, numeric and stored forms.
 */
#include "details/assistants/AsistenteCasilla.h"

#include <cstdlib>

#include "common/Casillas.h"
#include "details/assistants/BasesAdicion.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Servicios.h"

namespace qz {

AsistenteCasilla::AsistenteCasilla(RunState& run, std::string clase, bool conAccion)
    : FormaPublica(std::move(clase)), run_(run) {
    DialogoFijo(*this);
    Publicar("sRuc", sRuc);
    if (conAccion) Publicar("iAccion", iAccion);
    Publicar("bHistorico", bHistorico);
    Publicar("sCorrel", sCorrel);
}

// The header is written in the same transaction as the rows, so a failure in `escribir` undoes the
// header as well.
bool AsistenteCasilla::Almacenar(const std::function<void(Database&)>& escribir) {
    return Transaccion([&](Database& db) {
        GrabarCabecera(db, iAccion, sRuc, run_.gsPeriodo, run_.gsFormulario);
        escribir(db);
    });
}

bool AsistenteCasilla::Transaccion(const std::function<void(Database&)>& escribir) {
    Database& db = BaseAbierta(run_);
    try {
        // `tr` is destroyed before the handler below runs, so the transaction is over by the time
        // the message appears. Only DbError is turned into false; any other exception passes
        // through to the caller.
        Transaction tr(db);
        escribir(db);
        tr.Commit();
        return true;
    } catch (const DbError& e) {
        // Callers may hold a busy pointer, so the normal one is restored before the message waits
        // for an answer.
        run_.desktop->SetMousePointer(vbDefault);
        MostrarErrorSQL(run_, e);
        return false;
    }
}

ClaveSql AsistenteCasilla::Clave(bool enviada) const {
    return ClaveDeclaracion(Trim(sRuc), run_.gsPeriodo, run_.gsFormulario,
                            {.enviada = enviada, .correl = sCorrel});
}

// Appends the range limits to `p` behind the key values already there, in the order of their
// placeholders. The outer parentheses keep the ORs from escaping the key condition. Ranges 881-894
// and 896-897 give two tests joined by OR and add 881, 894, 896, 897. At least one range is
// required.
std::string AsistenteCasilla::Filtro(std::initializer_list<RangoCasillas> rangos, Params& p) {
    std::string sql = " AND (";
    bool primero = true;
    for (const RangoCasillas& r : rangos) {
        sql += primero ? "" : " OR ";
        sql += "(val(CASILLA) >= ? AND val(CASILLA) <= ?)";
        p.emplace_back(static_cast<std::int64_t>(r.desde));
        p.emplace_back(static_cast<std::int64_t>(r.hasta));
        primero = false;
    }
    return sql + ")";
}

// The query asks for no particular order, so callers must match rows by box number and not by
// position.
std::vector<std::pair<int, std::string>> AsistenteCasilla::LeerCasillas(
    std::initializer_list<RangoCasillas> rangos) const {
    const ClaveSql clave = Clave(bHistorico);
    Params p = clave.valores;
    const std::string tabla = bHistorico ? TablaEnviada(kTablaDet) : std::string(kTablaDet);
    Recordset rs = BaseAbierta(run_).OpenRecordset(
        "SELECT CASILLA, i_valor FROM " + tabla + clave.donde + Filtro(rangos, p), p,
        RecordsetType::Snapshot);
    std::vector<std::pair<int, std::string>> filas;
    for (; !rs.Eof(); rs.MoveNext())
        filas.emplace_back(static_cast<int>(Val(rs.Field(0).Text())), rs.Field(1).Text());
    rs.Close();
    return filas;
}

// Uses the working key and table whatever bHistorico says, and must receive the `db` of the
// running transaction so that a later failure restores the rows.
void AsistenteCasilla::BorrarCasillas(Database& db, std::initializer_list<RangoCasillas> rangos) const {
    const ClaveSql clave = Clave(false);
    Params p = clave.valores;
    db.Execute("DELETE FROM " + std::string(kTablaDet) + clave.donde + Filtro(rangos, p), p);
}

void AsistenteCasilla::GrabarCasilla(Database& db, int casilla, std::string_view valor) const {
    // The qualification reaches the free function that this method hides. The box is padded to
    // three digits, so 5 is stored as "005".
    qz::GrabarCasilla(db, run_.gsFormulario, FormatNumber(casilla, "000"), valor, sRuc, run_.gsPeriodo);
}

void AsistenteCasilla::Mensaje(std::string_view texto) {
    run_.desktop->MsgBox(texto, vbCritical + vbOKOnly, Caption.get());
}

// ---- pages of lines ------------------------------------------------------------------------

void AsistenteCasilla::PaginasDeLineas(ScrollBar& barra, std::vector<PaginaLineas> paginas) {
    barraPaginas_ = &barra;
    paginas_ = std::move(paginas);
}

// Returning false means no page was turned, as on Tab from the last page or before PaginasDeLineas
// was called. With Min 1, Tab from the last line of the first page gives `destino` 1 and sets the
// bar to 2.
bool AsistenteCasilla::TabTurnsPage(Control& from, bool backwards) {
    if (!barraPaginas_) return false;
    const int n = static_cast<int>(paginas_.size());
    for (int p = 0; p < n; ++p) {
        const PaginaLineas& pagina = paginas_[static_cast<std::size_t>(p)];
        const int destino = backwards ? p - 1 : p + 1;
        if (&from != (backwards ? pagina.primera : pagina.ultima) || destino < 0 || destino >= n) continue;
        const PaginaLineas& otra = paginas_[static_cast<std::size_t>(destino)];
        // The bar must move first: its Change focuses the first line of the new page, and the
        // SetFocus after it then puts the focus on the last line when going backwards.
        barraPaginas_->Value = barraPaginas_->Min.get() + destino;
        (backwards ? otra.ultima : otra.primera)->SetFocus();
        return true;
    }
    return false;
}

// ---- input rules ---------------------------------------------------------------------------

int AsistenteCasilla::ReglaImporte(int KeyAscii) const {
    // Also guards the narrowing cast below, which a larger key code would not survive.
    if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
    return UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), false, false, false);
}

void AsistenteCasilla::CajaImporte(TextEditControl& caja) const {
    caja.KeyRule = [this](int KeyAscii, const std::string&) { return ReglaImporte(KeyAscii); };
    caja.Shows = TextEditControl::ShownAs::Amount;
}

// Calls the box's KeyRule unchecked, so CajaImporte must have run for that box.
void AsistenteCasilla::TeclaImporte(const TextEditControl& caja, int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) EnviarTab(run_, "TAB");
    KeyAscii = caja.KeyRule(KeyAscii, caja.Text.get());
}

void AsistenteCasilla::SinPegar(Control& c) {
    c.OnKeyDown = [this](int& KeyCode, int Shift) {
        if ((KeyCode == vbKeyInsert && Shift == vbShiftMask) || KeyCode == vbKeyContextMenu)
            run_.desktop->ClipboardClear();
    };
    c.OnMouseDown = [this](int Button, int, float, float) {
        if (Button == vbRightButton) run_.desktop->ClipboardClear();
    };
}

void AsistenteCasilla::FormatoAlEntrar(TextBox& caja) {
    caja.MaxLength = 10;
    caja.Text = FormatText(caja.Text.get(), kFormatoDigitos);
}

void AsistenteCasilla::FormatoAlSalir(TextBox& caja) {
    // Ten digits and three separators need 13 characters, as in 1,234,567,890.
    caja.MaxLength = 13;
    caja.Text = FormatText(caja.Text.get(), kFormatoMiles);
}

// Call it once the boxes exist, since the last loop gives the key rule only to those present.
// Reformatting on focus is a text change too, so `cambio` must cope with "1,234" becoming "1234".
void AsistenteCasilla::EntradasImporte(ControlArray<TextBox>& cajas, std::function<void(int)> cambio) {
    cajas.Wire(&TextBox::OnChange, std::move(cambio));
    cajas.Wire(&TextBox::OnGotFocus, [&cajas](int i) { FormatoAlEntrar(cajas(i)); });
    cajas.Wire(&TextBox::OnLostFocus, [&cajas](int i) { FormatoAlSalir(cajas(i)); });
    cajas.Wire(&TextBox::OnKeyPress, [this, &cajas](int i, int& k) { TeclaImporte(cajas(i), k); });
    for (TextBox* caja : cajas.Elements()) CajaImporte(*caja);
}

void AsistenteCasilla::Gris(TextBox& caja, bool gris, bool deshabilitar) {
    if (deshabilitar)
        caja.Enabled = !gris;
    else
        caja.Locked = gris;
    caja.BackColor = gris ? vbButtonFace : vbWhite;
}

double Importe(std::string_view texto) {
    // Val stops at a comma, so the separators have to go first.
    return Val(FormatText(texto, kFormatoDigitos));
}

std::string ImporteCargado(const Value& v) {
    if (v.IsNull() || v.Text().empty()) return {};
    // Entero drops decimals and reads parentheses as a minus, so "(1,234.50)" is shown as "1,234".
    return FormatNumber(static_cast<double>(std::llabs(Entero(v.Text()))), "#####,###,###,##0");
}

std::string ImporteGrabado(std::string_view texto) {
    return texto.empty() ? std::string() : FormatText(texto, "###########0");
}

}  // namespace qz
