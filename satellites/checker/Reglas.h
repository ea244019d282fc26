// The seventeen consistency rules of Verimon, always all of them and in this order, on one saved
// return. A rule that finds a difference sets the verdict to False and writes one numbered
// line; a rule that could not be checked (a failed read, a box that is not a number) fails
// with a line of its own, so no rule passes unchecked. Lines are numbered 001, 002... without
// gaps, and none is written twice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "satellites/checker/Consultas.h"

namespace qz {

class Verificacion {
  public:
    // `imprimir` writes one line of the report; a failure it raises leaves the check.
    using Impresora = std::function<void(const std::string&)>;
    Verificacion(Database& db, ClaveVerificacion clave, Impresora imprimir);

    void EjecutarReglas();

    bool veredicto = true;    // False once a rule failed
    std::int32_t lineas = 0;  // lines written so far

  private:
    using Textos = std::vector<std::string>;
    // One step: `paso` returns the texts of its failures (after their number); a step that
    // raises writes `sinVerificar` instead.
    void Paso(const std::string& sinVerificar, const std::function<Textos()>& paso);
    using Comparacion = std::string (Consultas::*)(std::string_view, std::string_view, std::string_view,
                                                   std::int32_t&);
    void Comparar(Comparacion comparacion, std::string_view casilla, std::string_view tabla,
                  std::string_view columna);
    // A monthly assistant: the box against the total of its ACTA rows, or, when the box is
    // empty, against their number.
    void Asistente(std::string_view casilla, std::string_view tipo, std::string_view texto);
    void SumaMineriaHidrocarburos(bool adiciones);
    void Escribir(std::string_view texto);

    Consultas consultas_;
    Impresora imprimir_;
};

}  // namespace qz
