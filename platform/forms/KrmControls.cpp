/*
 * Fills the lists of the payment-form and location controls and applies the user's choices in
 * them. The bank list is read from a database table, while the locations are handed in by the
 * caller and narrowed by code prefix from department to province to district. In both controls a
 * user's choice is first checked against what is offered, then runs through UserChange, which
 * takes the focus, stores the value and raises OnChange as one event of the form. Values set by
 * code take another path and raise no OnChange here.
 */
#include "platform/forms/KrmControls.h"

#include <algorithm>

#include "platform/data/Database.h"
#include "platform/forms/Form.h"
#include "platform/text/Utf8.h"

namespace qz {

namespace {

std::string Trim(std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// Characters [start, start + length) of a text, 1-based as the catalogue layouts count them.
std::string Slice(std::string_view s, int start, int length) {
    return utf8::Mid(s, start - 1, length);
}

std::vector<std::pair<std::string, std::string>> ReadCatalogue(Database& db, std::string_view numero) {
    std::vector<std::pair<std::string, std::string>> rows;
    Recordset rs = db.OpenRecordset(
        "SELECT Argumento, Funcion FROM PARAM WHERE Numero = ? ORDER BY Argumento", Params{Value(numero)});
    while (!rs.Eof()) {
        // Funcion stays untrimmed because its fields are cut by position: dropping leading spaces
        // here would shift every column.
        rows.emplace_back(Trim(rs.Field(0).Text()), rs.Field(1).Text());
        rs.MoveNext();
    }
    return rows;
}

}  // namespace

// --- FormaDePagoKRM ------------------------------------------------------------------------

void FormaDePagoKRM::CargarBancos(Database& db) {
    // Only the list is replaced; codbanco is left alone, so a chosen code that is no longer listed
    // gets an empty name from NombreBanco.
    bancos_.clear();
    for (auto& [code, funcion] : ReadCatalogue(db, "004"))
        if (code != "00") bancos_.push_back({code, Trim(Slice(funcion, 1, 36))});
    NotifyChanged("Bancos");
}

std::string FormaDePagoKRM::NombreBanco(std::string_view code) const {
    for (auto& b : bancos_)
        if (b.code == Trim(code)) return b.name;
    return {};
}

// Runs f as the change itself: when the focus is refused or f returns false, OnChange is not
// raised and the result is false. The returns inside the lambda leave only the event, so done
// carries the outcome out.
template <class F>
bool FormaDePagoKRM::UserChange(Part part, F&& f) {
    if (!Reachable()) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        if (!TakeFocusForPart(part)) return;
        if (!f()) return;
        done = true;
        Raise(OnChange);
    });
    return done;
}

bool FormaDePagoKRM::UserChooseKind(std::string_view kind) {
    if (kind != "C" && kind != "E" && kind != "X") return false;
    return UserChange(kKindPart, [&] { return tipopago.Assign(std::string(kind)); });
}

bool FormaDePagoKRM::UserChooseBank(std::string_view code) {
    // Listed codes are trimmed, so " 02 " matches "02", and the trimmed form is what gets stored.
    std::string c = Trim(code);
    if (std::none_of(bancos_.begin(), bancos_.end(), [&](auto& b) { return b.code == c; })) return false;
    return UserChange(kBankPart, [&] { return codbanco.Assign(c); });
}

std::string FormaDePagoKRM::ChequeTecleado(std::string_view number) {
    // With no line break, find_first_of gives npos and substr keeps the whole text; "123\r\n456"
    // keeps "123".
    return utf8::Mid(number.substr(0, number.find_first_of("\r\n")), 0, kLargoCheque);
}

bool FormaDePagoKRM::UserTypeCheque(std::string_view number) {
    return UserChange(kNumberPart, [&] { return nrocheque.Assign(ChequeTecleado(number)); });
}

// --- UbigeoKRM -----------------------------------------------------------------------------

void UbigeoKRM::Cargar(std::vector<LugarUbigeo> lugares) {
    // Departamentos and Provincias compare each location only with the last entry they added, so
    // equal prefixes must stand together.
    std::sort(lugares.begin(), lugares.end(), [](auto& a, auto& b) { return a.code < b.code; });
    lugares_ = std::move(lugares);
    // The current code is looked up again, since the new list may not offer it.
    SetCodigo(codigoubigeo.get());
    NotifyChanged("List");
}

// The pointer leads into lugares_ and is good only until the next Cargar.
const LugarUbigeo* UbigeoKRM::FindDistrict(std::string_view code) const {
    for (const LugarUbigeo& l : lugares_)
        if (l.code == code) return &l;
    return nullptr;
}

// One entry per two-digit prefix: 010101, 010201, 020101 give "01" and "02", each named from its
// first location.
std::vector<CatalogueEntry> UbigeoKRM::Departamentos() const {
    std::vector<CatalogueEntry> out;
    for (const LugarUbigeo& l : lugares_)
        if (out.empty() || !l.code.starts_with(out.back().code))
            out.push_back({l.code.substr(0, 2), l.department});
    return out;
}

std::vector<CatalogueEntry> UbigeoKRM::Provincias() const {
    std::vector<CatalogueEntry> out;
    // Every code starts with an empty prefix, so without this return all provinces would be listed
    // before a department is chosen.
    if (dep_.empty()) return out;
    for (const LugarUbigeo& l : lugares_)
        if (l.code.starts_with(dep_) && (out.empty() || !l.code.starts_with(out.back().code)))
            out.push_back({l.code.substr(0, 4), l.province});
    return out;
}

std::vector<CatalogueEntry> UbigeoKRM::Distritos() const {
    std::vector<CatalogueEntry> out;
    if (prov_.empty()) return out;
    for (const LugarUbigeo& l : lugares_)
        if (l.code.starts_with(prov_)) out.push_back({l.code, l.district});
    return out;
}

void UbigeoKRM::Describe() {
    const LugarUbigeo* d = FindDistrict(codigoubigeo.get());
    descripcionubigeo.Assign(d ? d->department + " - " + d->province + " - " + d->district : std::string());
}

// Code "150101" sets department "15" and province "1501". Assign stores the value without coming
// back through this setter, and Describe must follow it because it reads the stored code.
void UbigeoKRM::SetCodigo(const std::string& v) {
    const LugarUbigeo* d = FindDistrict(Trim(v));
    if (d) {
        dep_ = d->code.substr(0, 2);
        prov_ = d->code.substr(0, 4);
        codigoubigeo.Assign(d->code);
    } else {
        codigoubigeo.Assign({});
        if (Trim(v).empty()) dep_.clear(), prov_.clear();
    }
    Describe();
    NotifyChanged("Choice");
}

template <class F>
bool UbigeoKRM::UserChange(Part part, F&& f) {
    if (!Reachable()) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        if (!TakeFocusForPart(part)) return;
        if (!f()) return;
        // The description is brought up to date before OnChange, so its handlers read one matching
        // the new code.
        Describe();
        NotifyChanged("Choice");
        done = true;
        Raise(OnChange);
    });
    return done;
}

bool UbigeoKRM::UserChooseDepartamento(std::string_view code) {
    std::vector<CatalogueEntry> offered = Departamentos();
    if (std::none_of(offered.begin(), offered.end(), [&](auto& e) { return e.code == code; })) return false;
    return UserChange(kDepartamentoPart, [&] {
        dep_ = std::string(code);
        prov_.clear();
        codigoubigeo.Assign({});
        // Choosing the same department again still counts as a change: it clears the province and
        // district and raises OnChange.
        return true;
    });
}

bool UbigeoKRM::UserChooseProvincia(std::string_view code) {
    // Only provinces of dep_ are offered, which keeps prov_ starting with dep_.
    std::vector<CatalogueEntry> offered = Provincias();
    if (std::none_of(offered.begin(), offered.end(), [&](auto& e) { return e.code == code; })) return false;
    return UserChange(kProvinciaPart, [&] {
        prov_ = std::string(code);
        codigoubigeo.Assign({});
        return true;
    });
}

bool UbigeoKRM::UserChooseDistrito(std::string_view code) {
    std::vector<CatalogueEntry> offered = Distritos();
    if (std::none_of(offered.begin(), offered.end(), [&](auto& e) { return e.code == code; })) return false;
    return UserChange(kDistritoPart, [&] { return codigoubigeo.Assign(std::string(code)); });
}

// Copies both prefixes now; the returned function puts them back and notifies only if either
// differs. The district code is a property, so it is not held here.
std::function<void()> UbigeoKRM::KeepState() {
    return [this, dep = dep_, prov = prov_] {
        if (dep_ == dep && prov_ == prov) return;
        dep_ = dep;
        prov_ = prov;
        NotifyChanged("Choice");
    };
}

}  // namespace qz
