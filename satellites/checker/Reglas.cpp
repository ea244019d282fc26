/*
 * Runs the consistency rules on one saved return in a fixed order and hands each failure to the
 * printing callback as a numbered line. A rule takes one of two paths: Paso runs a lambda and
 * numbers the texts it returns, while Comparar calls a Consultas comparison that numbers its own
 * line. Both turn an exception from a read into a "could not verify" line, so the rules after it
 * still run. They share the verdict, which goes from true to false and never back, and the line
 * counter.
 */
#include "satellites/checker/Reglas.h"

#include <cmath>
#include <exception>
#include <optional>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"

namespace qz {

namespace {

// The texts begin with ")" because Escribir puts the number right before them, as in "001) El
// valor...".
constexpr std::string_view kTextoVehiculos =
    ") El valor de la casilla Total de vehículos asignados a actividades de dirección no coincide con lo "
    "ingresado.";
constexpr std::string_view kTextoMineriaAmbas =
    ") Los valores de la casilla 228 y de la casilla 238 no coinciden con la cantidad de concesiones de "
    "mineria con convenio y sin convenio.";
constexpr std::string_view kTextoMineria238 =
    ") El valor de la casilla 238 no coincide con la cantidad de concesiones de mineria con convenio.";
constexpr std::string_view kTextoFalta238 =
    ") No ha ingresado la cantidad de concesiones de mineria con convenio en la casilla 238";
constexpr std::string_view kTextoFalta228 =
    ") No ha ingresado la cantidad de concesiones de mineria sin convenio en la casilla 228";
constexpr std::string_view kTextoReorganizadas =
    ") El valor de la casilla 278 Cantidad de empresas participantes  no coincide con el detalle ingresado.";
constexpr std::string_view kTextoRetenciones =
    ") Las Retenciones renta de tercera categoría de la casilla 130 no coinciden con el detalle";
constexpr std::string_view kTextoHidrocarburos =
    ") La suma de los valores de las casillas 275,276 y 277 no coincide con la cantidad de concesiones de "
    "hidrocarburos.";
constexpr std::string_view kTextoPagosCuenta =
    ") Los pagos a cuenta mensuales de la casilla 128 no coinciden con el detalle";
constexpr std::string_view kTextoTipoDocRepresentante =
    ") El tipo de documento del Representante Legal (casilla 225) no pertenece a la lista.";
constexpr std::string_view kTextoZonaContador =
    ") La zona de colegiatura del contador (casilla 209) no pertenece a la lista.";
constexpr std::string_view kTextoUbigeo =
    ") El ubigeo del domicilio fiscal (casilla 812) no pertenece a la lista.";

// Boxes of the financial statement and the fixed assets, chosen by box 870, in their order.
struct CasillaDetalle {
    std::string_view casilla;
    std::string_view tabla;
    std::string_view columna;
};
// The boxes when box 870 holds "1". The first five total SALDO and the last two SALDOFIN, so a
// column must be changed together with its table.
constexpr CasillaDetalle kCasillasPlan870[] = {
    {"301", kTablaF935Casef, "SALDO"},       {"303", kTablaF935Casef, "SALDO"},
    {"304", kTablaF935Casef, "SALDO"},       {"335", kTablaF935Casef, "SALDO"},
    {"337", kTablaF935Casef, "SALDO"},       {"317", kTablaF935MovIme, "SALDOFIN"},
    {"328", kTablaF935MovdaIme, "SALDOFIN"},
};
// The boxes for any other content of box 870, an empty box included.
constexpr CasillaDetalle kCasillasOtroPlan[] = {
    {"361", kTablaF935Casef, "SALDO"},       {"362", kTablaF935Casef, "SALDO"},
    {"367", kTablaF935Casef, "SALDO"},       {"364", kTablaF935Casef, "SALDO"},
    {"365", kTablaF935Casef, "SALDO"},       {"404", kTablaF935Casef, "SALDO"},
    {"405", kTablaF935Casef, "SALDO"},       {"407", kTablaF935Casef, "SALDO"},
    {"408", kTablaF935Casef, "SALDO"},       {"380", kTablaF935MovIme, "SALDOFIN"},
    {"381", kTablaF935MovIme, "SALDOFIN"},   {"382", kTablaF935MovIme, "SALDOFIN"},
    {"383", kTablaF935MovdaIme, "SALDOFIN"},
};

// The additions (28 columns) and deductions (9 columns) of the lots and concessions.
struct SumaAnexos {
    std::string_view tablaAnexo;
    std::string_view prefijoColumna;
    // Columns are numbered from 1 up to this count, as in MTO_ADICION_1 to MTO_ADICION_28. If one
    // of them cannot be read, the whole sum is written as not verified.
    int columnas;
    std::string_view columnaTotal;  // of F941HIDROCAR and F941MINERIA
    std::string_view texto;
    std::string_view sinVerificar;
};
constexpr SumaAnexos kAdiciones = {
    kTablaF943Adminh,
    "MTO_ADICION_",
    28,
    "MTO_ADICIONES",
    ") El valor de la suma de las adiciones no coincide en la sección de minerías o hidrocarburos.",
    ") No se pudo verificar la suma de las adiciones en la sección de minerías o hidrocarburos."};
constexpr SumaAnexos kDeducciones = {
    kTablaF943Deminh,
    "MTO_DEDUC_",
    9,
    "MTO_DEDUCCIONE",
    ") El valor de la suma de las deducciones no coincide en la sección de minerías o hidrocarburos.",
    ") No se pudo verificar la suma de las deducciones en la sección de minerías o hidrocarburos."};

std::string SinVerificar(std::string_view casillas) {
    return ") No se pudo verificar la casilla " + std::string(casillas) + ".";
}

}  // namespace

// The queries keep a reference to db, so the database must outlive this object.
Verificacion::Verificacion(Database& db, ClaveVerificacion clave, Impresora imprimir)
    : consultas_(db, std::move(clave)), imprimir_(std::move(imprimir)) {}

// The verdict falls before the line is printed, so it stays false even if printing raises.
void Verificacion::Escribir(std::string_view texto) {
    veredicto = false;
    ++lineas;
    imprimir_(NumeroLinea(lineas) + std::string(texto));
}

// Printing stays outside the try, so a printer failure is not mistaken for a failed read and
// leaves the check. The texts are printed after the step ends: if it finds one failure and then
// throws, that text is dropped and sinVerificar is the one line written.
void Verificacion::Paso(const std::string& sinVerificar, const std::function<Textos()>& paso) {
    Textos textos;
    try {
        textos = paso();
    } catch (const std::exception&) {
        textos = {sinVerificar};
    }
    for (const auto& t : textos) Escribir(t);
}

void Verificacion::Comparar(Comparacion comparacion, std::string_view casilla, std::string_view tabla,
                            std::string_view columna) {
    std::string linea;
    try {
        linea = (consultas_.*comparacion)(casilla, tabla, columna, lineas);
    } catch (const std::exception&) {
        // A comparison that throws has not yet advanced the counter, so Escribir takes the next
        // number without a gap.
        Escribir(SinVerificar(casilla));
        return;
    }
    if (linea.empty()) return;
    // The line arrives already numbered and counted; passing it to Escribir would number it twice.
    veredicto = false;
    imprimir_(linea);
}

void Verificacion::Asistente(std::string_view casilla, std::string_view tipo, std::string_view texto) {
    Paso(SinVerificar(casilla), [&]() -> Textos {
        // An empty box fails as soon as one row of the kind exists, even if its amounts are zero.
        // A filled box is compared without its sign, so "-50" agrees with rows adding up to 50 but
        // not with rows adding up to -50.
        const std::string valor = consultas_.LeerCasillaDet(casilla);
        // The assistant total keeps its sign.
        const bool difiere = valor.empty() ? consultas_.ContarActa(tipo) > 0
                                           : consultas_.SumarActa(tipo) != NumeroCasilla(valor);
        if (difiere) return {std::string(texto)};
        return {};
    });
}

void Verificacion::SumaMineriaHidrocarburos(bool adiciones) {
    const SumaAnexos& suma = adiciones ? kAdiciones : kDeducciones;
    Paso(std::string(suma.sinVerificar), [&]() -> Textos {
        double anexos = 0;
        // Each column is a query of its own: the additions take 28 reads here before the two
        // totals.
        for (int i = 1; i <= suma.columnas; ++i)
            anexos +=
                consultas_.SumarCampo(suma.tablaAnexo, std::string(suma.prefijoColumna) + std::to_string(i));
        const double lotes = consultas_.SumarCampo(kTablaF941Hidrocar, suma.columnaTotal);
        const double concesiones = consultas_.SumarCampo(kTablaF941Mineria, suma.columnaTotal);
        // The annex columns are added with their signs, while lots and concessions lose theirs one
        // by one. Annex columns of 100 and -30 give 70, which agrees with lots of 50 and
        // concessions of -20.
        if (std::fabs(lotes) + std::fabs(concesiones) != std::fabs(anexos)) return {std::string(suma.texto)};
        return {};
    });
}

void Verificacion::EjecutarReglas() {
    // 1. Vehicles; box 870 is read here for rule 10.
    Paso(SinVerificar("877"), [&]() -> Textos {
        const std::string c877 = consultas_.LeerCasillaDet("877");
        // An empty box passes here whatever the number of rows.
        if (!c877.empty() && consultas_.ContarRegistros(kTablaF935Vehic) != NumeroCasilla(c877))
            return {std::string(kTextoVehiculos)};
        return {};
    });
    // A failed read leaves this without a value and is reported at rule 10, which keeps the lines
    // in rule order. An empty box is a value and chooses the second list.
    std::optional<std::string> c870;
    try {
        c870 = consultas_.LeerCasillaDet("870");
    } catch (const std::exception&) {
    }

    // 2. Mining concessions with and without an agreement.
    Paso(SinVerificar("228 y 238"), [&]() -> Textos {
        const std::string c228 = consultas_.LeerCasillaDet("228");
        const std::string c238 = consultas_.LeerCasillaDet("238");
        // Read before it is known to be needed, so a failure on box 822 marks the rule as not
        // verified even when 228 and 238 are both filled.
        const std::string c822 = consultas_.LeerCasillaDet("822");
        if (!c228.empty() && !c238.empty()) {
            const double concesiones = consultas_.ContarRegistros(kTablaF941Mineria);
            if (NumeroCasilla(c228) > 0) {
                // A positive box 228 adds one to the expected count, whatever its size: with 238
                // at 4, five rows are expected.
                if (concesiones != NumeroCasilla(c238) + 1) return {std::string(kTextoMineriaAmbas)};
            } else if (concesiones != NumeroCasilla(c238)) {
                return {std::string(kTextoMineria238)};
            }
            return {};
        }
        // At least one of the two boxes is empty here. Nothing is written unless box 822 is "1";
        // then two empty boxes give two lines.
        Textos textos;
        if (c822 == "1" && c238.empty()) textos.emplace_back(kTextoFalta238);
        if (c822 == "1" && c228.empty()) textos.emplace_back(kTextoFalta228);
        return textos;
    });

    // 3. Reorganised companies.
    Paso(SinVerificar("278"), [&]() -> Textos {
        const std::string c278 = consultas_.LeerCasillaDet("278");
        // There is no test for an empty box, unlike rule 1: an empty 278 reads as 0, so a single
        // row is already a difference.
        if (consultas_.ContarRegistros(kTablaF943Reoemp) != NumeroCasilla(c278))
            return {std::string(kTextoReorganizadas)};
        return {};
    });

    // 4 to 6. Foreign-source tax and credits.
    Comparar(&Consultas::CompararCasillaExacta, "123", kTablaF935Rtafteext, "MTO_IMPUESTO");
    // Boxes 136, 125 and, in rule 15, 129 share this table and column; the box number selects
    // their rows.
    Comparar(&Consultas::CompararCasillaExacta, "136", kTablaF951Creditos, "MTO_CREDITO");
    Comparar(&Consultas::CompararCasillaExacta, "125", kTablaF951Creditos, "MTO_CREDITO");

    // 7. Withholdings by month.
    Asistente("130", "8", kTextoRetenciones);

    // 8 and 9. Additions and deductions with their credits.
    Comparar(&Consultas::CompararCasillaCreditos, "103", kTablaF945Adicdeduc, "MTO_ADIC_DEDUC");
    Comparar(&Consultas::CompararCasillaCreditos, "105", kTablaF945Adicdeduc, "MTO_ADIC_DEDUC");

    // 10. Financial-statement and fixed-asset boxes of the chart that box 870 chooses.
    if (!c870) {
        // This one line stands for the whole rule, as the list to compare is unknown.
        Escribir(SinVerificar("870"));
    } else {
        // A generic lambda, because the two arrays differ in length and therefore in type.
        const auto comparar = [&](const auto& casillas) {
            for (const auto& c : casillas)
                Comparar(&Consultas::CompararCasillaExacta, c.casilla, c.tabla, c.columna);
        };
        if (*c870 == "1")
            comparar(kCasillasPlan870);
        else
            comparar(kCasillasOtroPlan);
    }

    // 11. Donations, in whole units.
    Comparar(&Consultas::CompararCasilla, "227", kTablaF951Donac, "MTO_DONACION");

    // 12 and 13. Additions and deductions of the lots and concessions.
    SumaMineriaHidrocarburos(true);
    SumaMineriaHidrocarburos(false);

    // 14. Hydrocarbon lots.
    Paso(SinVerificar("275,276 y 277"), [&]() -> Textos {
        // Each box loses its sign before the sum and an empty one adds 0: "2", "" and "1" need
        // three rows. With all three empty, a single row is a difference.
        const double suma = NumeroCasilla(consultas_.LeerCasillaDet("275")) +
                            NumeroCasilla(consultas_.LeerCasillaDet("276")) +
                            NumeroCasilla(consultas_.LeerCasillaDet("277"));
        if (suma != consultas_.ContarRegistros(kTablaF941Hidrocar)) return {std::string(kTextoHidrocarburos)};
        return {};
    });

    // 15. Credits of box 129.
    Comparar(&Consultas::CompararCasillaExacta, "129", kTablaF951Creditos, "MTO_CREDITO");

    // 16. Monthly advance payments.
    Asistente("128", "4", kTextoPagosCuenta);

    // 17. The representative's document type and the accountant's zone: codes of their lists
    // ("26" is no zone).
    Paso(SinVerificar("225 y 209"), [&]() -> Textos {
        Textos textos;
        // A box holding just blanks becomes empty and passes. The two codes are tested
        // independently, so both can be reported in one run.
        const std::string tipo = Trim(consultas_.LeerCasillaDet("225"));
        if (!tipo.empty() && !consultas_.EnListaDeCasilla("225", tipo))
            textos.emplace_back(kTextoTipoDocRepresentante);
        const std::string zona = Trim(consultas_.LeerCasillaDet("209"));
        if (!zona.empty() && zona != "26" && !consultas_.EnListaDeCasilla("209", zona))
            textos.emplace_back(kTextoZonaContador);
        return textos;
    });

    // 18. The location code of the fiscal domicile: a code of its zone's location list.
    Paso(SinVerificar("812"), [&]() -> Textos {
        const std::string ubigeo = Trim(consultas_.LeerCasillaDet("812"));
        // UbigeoEnSuLista reads box 811 itself, so a failed read of that box also comes out as box
        // 812 not verified.
        if (!ubigeo.empty() && !consultas_.UbigeoEnSuLista(ubigeo)) return {std::string(kTextoUbigeo)};
        return {};
    });
}

}  // namespace qz
