// The form protocol: a form opened by the dispatcher (AbrirDetalle) or by the other openers
// (AbrirDeclaracion, AbrirImpresion, MostrarArchivo) keeps its context members and its
// read-back members as plain public data members, and publishes them by name in its
// constructor so that the openers can set and read them as their tables say:
//
//     class FrmAnexo128 : public FormaPublica {
//     public:
//         std::string sRuc;
//         std::int16_t iAccion = 0;
//         bool bHistorico = false;
//         std::string sCorrel;
//         std::string sTotal;  // read back
//
//         explicit FrmAnexo128(RunState& run) : FormaPublica("FrmAnexo128"), run_(run) {
//             Publicar("sRuc", sRuc);
//             Publicar("iAccion", iAccion);
//             Publicar("bHistorico", bHistorico);
//             Publicar("sCorrel", sCorrel);
//             Publicar("sTotal", sTotal);
//             ...
//         }
//
//     private:
//         RunState& run_;
//     };
//
// Types: String std::string, Integer std::int16_t, Byte std::uint8_t, Boolean bool, Double
// double. Setting a member runs no code of the form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/forms/Form.h"

namespace qz {

enum class TipoMiembro : std::uint8_t { String, Integer, Byte, Boolean, Double };

std::string_view NombreTipo(TipoMiembro tipo);

class FormaPublica : public Form {
  public:
    using Form::Form;

    using Miembro = std::variant<std::string*, std::int16_t*, std::uint8_t*, bool*, double*>;

    // The member published under that name (the names are compared exactly), or nullptr.
    const Miembro* BuscarMiembro(std::string_view nombre) const;
    // The type of a published member.
    static TipoMiembro Tipo(const Miembro& m) { return static_cast<TipoMiembro>(m.index()); }
    std::vector<std::string> MiembrosPublicados() const;

    // Called after an opener has set a member; forms need not override it (tests do, to see
    // the order in which the members arrive).
    virtual void MiembroAsignado(std::string_view /*nombre*/) {}

  protected:
    // Publishes a data member of the form under its name. A name published twice is a fault
    // of the form (std::logic_error).
    void Publicar(std::string nombre, std::string& campo) { Agregar(std::move(nombre), &campo); }
    void Publicar(std::string nombre, std::int16_t& campo) { Agregar(std::move(nombre), &campo); }
    void Publicar(std::string nombre, std::uint8_t& campo) { Agregar(std::move(nombre), &campo); }
    void Publicar(std::string nombre, bool& campo) { Agregar(std::move(nombre), &campo); }
    void Publicar(std::string nombre, double& campo) { Agregar(std::move(nombre), &campo); }

  private:
    void Agregar(std::string nombre, Miembro m);
    std::vector<std::pair<std::string, Miembro>> miembros_;
};

}  // namespace qz
