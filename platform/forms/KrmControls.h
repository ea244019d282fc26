// The maker's controls, as our own: the status bar, the payment-form control and the location
// control. Their property names are the ones the procedures write.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/Control.h"

namespace qz {

class Database;

// The status bar of the main window: the flag `esruc` and four texts (taxpayer number, name,
// period, form number), shown as they are written.
class BarradeEstadoKRM : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::StatusBarKRM; }

    Property<int> esruc{this, "esruc", 0};
    Property<std::string> numdoc{this, "numdoc"};
    Property<std::string> razonsocial{this, "razonsocial"};
    Property<std::string> periodo_ejercicio{this, "periodo_ejercicio"};
    Property<std::string> formulario{this, "formulario"};
    Property<std::string> semana{this, "semana"};
    Property<int> Align{this, "Align", 2};
};

// A code and its name in one of the catalogues the controls show.
struct CatalogueEntry {
    std::string code;
    std::string name;
};

// The payment-form control: kind of payment ("C" cheque, "E" cash, "X" none chosen), bank code,
// cheque number and amount to pay. The bank list comes from catalogue "004" of PARAM (code
// "00" is no bank and is not offered). The cheque's bank and number are kept when another kind
// is chosen; readers look at them only for kind "C".
//
// Its parts: the kind (Cheque and Efectivo, one option group), the bank and the cheque number;
// the bank and the number take the focus only for a cheque.
class FormaDePagoKRM : public PartsControl {
  public:
    enum Part { kKindPart, kBankPart, kNumberPart };
    ControlKind Kind() const override { return ControlKind::FormaDePagoKRM; }
    int PartCount() const override { return 3; }
    bool PartTakesFocus(int part) const override { return part == kKindPart || tipopago.get() == "C"; }

    // The cheque number's column holds 20 characters.
    static constexpr int kLargoCheque = 20;

    Property<std::string> tipopago{this, "tipopago", "X"};
    Property<std::string> codbanco{this, "codbanco"};
    Property<std::string> nrocheque{this, "nrocheque"};
    Property<std::string> montopagar{this, "montopagar"};

    // Raised when the user changes any of the three choices.
    Event<> OnChange;

    // Reads the banks of catalogue "004" (code: Argumento trimmed; name: Funcion 1-36, trimmed).
    void CargarBancos(Database& db);
    const std::vector<CatalogueEntry>& Bancos() const { return bancos_; }
    std::string NombreBanco(std::string_view code) const;

    // The user's choices, each in its part (which takes the focus); refused while the control
    // cannot be reached, and a kind other than "C", "E" or "X" or a bank not in the list is
    // refused. A cheque number typed keeps one line of at most kLargoCheque characters: what
    // comes after a line break or past that length is left out.
    bool UserChooseKind(std::string_view kind);
    bool UserChooseBank(std::string_view code);
    bool UserTypeCheque(std::string_view number);
    // What a typed cheque number keeps: its first line, at most kLargoCheque characters of it.
    static std::string ChequeTecleado(std::string_view number);

  private:
    template <class F>
    bool UserChange(Part part, F&& f);
    std::vector<CatalogueEntry> bancos_;
};

// A location that the location control offers: its code (its first two and four digits are the
// codes of its department and province) and the names of its district, province and department.
struct LugarUbigeo {
    std::string code, district, province, department;
};

// The location control: department, province and district of a six-digit location code, among
// the locations its form loads into it (Cargar).
//
// Roles of its properties: `selamazonia` and `selfrontera` are the selection properties and
// `regionamazonia` and `zonafrontera` the zone masks (ten "0"/"1" characters) that its form
// writes; which locations are offered is what the form loads. `codigoubigeo` is the chosen
// location code (empty when no district is chosen); setting it chooses that district (its
// department and province follow); a code that is not offered leaves nothing chosen.
// `descripcionubigeo` names the chosen location as "DEPARTMENT - PROVINCE - DISTRICT". Its parts
// are its three lists.
class UbigeoKRM : public PartsControl {
  public:
    enum Part { kDepartamentoPart, kProvinciaPart, kDistritoPart };
    ControlKind Kind() const override { return ControlKind::UbigeoKRM; }
    int PartCount() const override { return 3; }

    Property<std::string> selamazonia{this, "selamazonia", "T"};
    Property<std::string> selfrontera{this, "selfrontera", "T"};
    Property<std::string> regionamazonia{this, "regionamazonia"};
    Property<std::string> zonafrontera{this, "zonafrontera"};
    Property<std::string> codigoubigeo{this, "codigoubigeo", {}, [](Control& c, const std::string& v) {
                                           static_cast<UbigeoKRM&>(c).SetCodigo(v);
                                       }};
    Property<std::string> descripcionubigeo{this, "descripcionubigeo"};
    Property<std::string> mensajeerror{this, "mensajeerror"};
    Property<std::string> titulomensajeerror{this, "titulomensajeerror"};

    Event<> OnChange;  // the user changed the chosen location

    // The locations offered (the form's load calls it before setting the location code).
    void Cargar(std::vector<LugarUbigeo> lugares);

    // What the control offers now, given the choices made: the departments and provinces that
    // hold a location offered, in code order.
    std::vector<CatalogueEntry> Departamentos() const;
    std::vector<CatalogueEntry> Provincias() const;  // of the chosen department
    std::vector<CatalogueEntry> Distritos() const;   // of the chosen province
    const std::string& Departamento() const { return dep_; }
    const std::string& Provincia() const { return prov_; }

    // The user's choices, each in its list (which takes the focus); a department clears province
    // and district, a province the district.
    bool UserChooseDepartamento(std::string_view code);
    bool UserChooseProvincia(std::string_view code);
    bool UserChooseDistrito(std::string_view code);
    // The department and province chosen now (FormSnapshot).
    std::function<void()> KeepState() override;

  private:
    void SetCodigo(const std::string& v);
    const LugarUbigeo* FindDistrict(std::string_view code) const;
    void Describe();
    template <class F>
    bool UserChange(Part part, F&& f);

    std::vector<LugarUbigeo> lugares_;  // in code order
    std::string dep_, prov_;
};

}  // namespace qz
