// The reads of Verimon's rules on the saved return under check: a box, a row count, a column
// total, the totals of a monthly assistant, and the three routines that compare a box with the
// total of its detail rows. Each read opens one result, reads it and closes it; a failed read
// (a missing table or column, another database error) raises DbError, and a box text that a
// comparison cannot read as a number raises TypeMismatchError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/Database.h"

namespace qz {

// The rows of the return under check: TIP_DOC_D, DOC_ID_D, PERIODO and FORMULARIO.
struct ClaveVerificacion {
    std::int64_t tipDoc = 0;  // the document type read as a number ("06" gives 6, "" gives 0)
    std::string ruc;          // without its blanks
    std::string periodo;      // the year: four characters
    std::string formulario;
};

// The key from the fields as Verimon receives them (the period already cut to four characters).
ClaveVerificacion ClaveDe(std::string_view tipDoc, std::string_view ruc, std::string_view formulario,
                          std::string_view periodo);

// The absolute value of a box text's leading number: what a box holds when it is compared with
// a count or an assistant total.
double NumeroCasilla(std::string_view texto);

// "001)"-style number of a report line: at least three digits.
std::string NumeroLinea(std::int32_t linea);

class Consultas {
  public:
    Consultas(Database& db, ClaveVerificacion clave) : db_(db), clave_(std::move(clave)) {}

    // The box's i_valor as text; the empty text when there is no row or it holds Null.
    std::string LeerCasillaDet(std::string_view casilla);
    // The return's rows in the table.
    double ContarRegistros(std::string_view tabla);
    // The total of the leading numbers of the column over the return's rows; 0 when no row
    // holds a value in it.
    double SumarCampo(std::string_view tabla, std::string_view columna);
    // As SumarCampo, over the rows of one box: CASILLA as a number in F935RTAFTEEXT, anexo in
    // F945ADICDEDUC, every row in F951DONAC, CASILLA as text elsewhere.
    double SumarCampoFiltro(std::string_view tabla, std::string_view columna, std::string_view casilla);
    // The code is that of an entry of the return form's list of box 225 (the document types of
    // catalogue 044 offered for the legal representative) or 209 (the zones of catalogue 030).
    bool EnListaDeCasilla(std::string_view casilla, std::string_view codigo);
    // The location code (box 812) names a location of the list of the zone of box 811 ("0" zone
    // 1, "1" zone 2, none: every location), as the return form offers them.
    bool UbigeoEnSuLista(std::string_view codigo);
    // The return's ACTA rows of a kind: kind "8" adds saluti, any other the six amounts.
    double SumarActa(std::string_view tipo);
    double ContarActa(std::string_view tipo);

    // Compare the box with the total of its detail rows. The empty text when they agree, or
    // when the box is empty and the total is 0 or less; otherwise `lineas` grows by one and the
    // numbered line ") El valor de la casilla NNN no coincide con el detalle." comes back.
    // Exacta: absolute values exactly equal. Redondeada: the total rounded to two decimals,
    // then to units. Creditos: the total plus the credits of box 546 (box 103) or 554 (105).
    std::string CompararCasillaExacta(std::string_view casilla, std::string_view tabla,
                                      std::string_view columna, std::int32_t& lineas);
    std::string CompararCasilla(std::string_view casilla, std::string_view tabla, std::string_view columna,
                                std::int32_t& lineas);
    std::string CompararCasillaCreditos(std::string_view casilla, std::string_view tabla,
                                        std::string_view columna, std::int32_t& lineas);

  private:
    enum class Comparacion { Exacta, Redondeada, Creditos };
    std::string Comparar(Comparacion modo, std::string_view casilla, std::string_view tabla,
                         std::string_view columna, std::int32_t& lineas);
    // " WHERE " and the four key conditions, with their values appended to `params`.
    std::string Donde(Params& params) const;

    Database& db_;
    ClaveVerificacion clave_;
};

}  // namespace qz
