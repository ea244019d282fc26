#include "common/ControlFila.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/data/DbError.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

// The code: FNV-1a (64 bits) over the rendered fields, each followed by a unit separator (0x1F),
// the two groups parted by a record separator (0x1E), so that moving characters between fields
// or groups changes the input. A final 64-bit mix spreads the bits before the remainder by
// 10^6. Do not change: codes already stored must stay reproducible.
class Huella {
  public:
    void Agregar(std::string_view bytes) {
        for (const char c : bytes) Byte(static_cast<unsigned char>(c));
    }
    void Byte(unsigned char b) {
        h_ ^= b;
        h_ *= 0x100000001b3ULL;
    }
    std::string SeisDigitos() const {
        std::uint64_t x = h_;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%06u", static_cast<unsigned>(x % 1000000ULL));
        return buf;
    }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

constexpr unsigned char kFinCampo = 0x1F;
constexpr unsigned char kFinGrupo = 0x1E;

std::string SinBlancos(std::string s) {
    std::erase(s, ' ');
    return s;
}

void ValidarN(int n, std::size_t campos) {
    if (n < 1 || static_cast<std::size_t>(n) + 1 > campos)
        throw DbError(dberr::kInvalidArgument, "CalcularCNumero: el número de campos " + std::to_string(n) +
                                                   " no cabe en una fila de " + std::to_string(campos) +
                                                   " campos");
}

}  // namespace

std::optional<int> CamposCNumero(std::string_view tabla) {
    const std::string nombre = UCase(tabla);
    for (const auto& t : kCamposControl) {
        if (t.tabla == nombre) return t.n;
    }
    return std::nullopt;
}

std::string TextoControl(const Value& valor) {
    switch (valor.Type()) {
        case ValueType::Integer:
            return std::to_string(valor.AsInt64());
        case ValueType::Double:
            return SinBlancos(DoubleToText(valor.AsDouble()));
        case ValueType::Date:
            return FormatDate(valor.AsDate(), "yyyymmdd");
        case ValueType::Text:
            return Trim(valor.AsText());
        default:
            return {};
    }
}

std::string CalcularCNumero(std::span<const Value> fila, int n) {
    ValidarN(n, fila.size());
    Huella h;
    const std::size_t ultimo = fila.size() - 1;  // cNumero
    for (std::size_t i = 0; i < ultimo; ++i) {
        if (i == static_cast<std::size_t>(n)) h.Byte(kFinGrupo);
        h.Agregar(TextoControl(fila[i]));
        h.Byte(kFinCampo);
    }
    if (static_cast<std::size_t>(n) == ultimo) h.Byte(kFinGrupo);  // empty second group
    return h.SeisDigitos();
}

std::string CalcularCNumero(const Recordset& rs, int n) {
    const int campos = rs.FieldCount();
    ValidarN(n, static_cast<std::size_t>(campos));
    std::vector<Value> fila;
    fila.reserve(static_cast<std::size_t>(campos));
    for (int i = 0; i < campos - 1; ++i) fila.push_back(rs.Field(i));
    fila.emplace_back();  // cNumero: not read
    return CalcularCNumero(fila, n);
}

}  // namespace qz
