/*
 * Keeps reference rows up to date by key: a writer first looks for the row, then rewrites its
 * non-key columns or, except in ActualizarParam, inserts it. Lookups go straight to gdbBase and
 * writes through EjecutarSQL, so a failed lookup leaves the writer before it has changed anything.
 * No state is kept between calls, and no transaction is opened here.
 */
#include "installer/Referencias.h"

#include "installer/Inskel.h"

namespace qz {

namespace {

// Scalar gives Null when no row comes back, so the query must select something that cannot be
// null, such as the constant 1; a nullable column would make a present row look absent.
bool HayFila(Inskel& inskel, std::string_view sql, const Params& params) {
    return !inskel.gdbBase.Scalar(sql, params).IsNull();
}

Value Texto(std::string_view s) {
    return Value(std::string(s));
}

}  // namespace

bool ExisteEnvio(Inskel& inskel, std::string_view tablaOrigen) {
    return HayFila(inskel, "SELECT 1 FROM envio_t WHERE formulario=? AND tabla_o=?",
                   {Texto(kFormularioInskel), Texto(tablaOrigen)});
}

bool ExisteParam(Inskel& inskel, std::string_view numero, std::string_view argumento) {
    return HayFila(inskel, "SELECT 1 FROM Param WHERE Numero=? AND Argumento=?",
                   {Texto(numero), Texto(argumento)});
}

void GrabarParam(Inskel& inskel, std::string_view numero, std::string_view argumento,
                 std::string_view funcion, std::string_view correlativo) {
    if (ExisteParam(inskel, numero, argumento)) {
        inskel.EjecutarSQL("UPDATE Param SET Funcion=?, Correl_param=? WHERE Numero=? AND Argumento=?",
                           {Texto(funcion), Texto(correlativo), Texto(numero), Texto(argumento)});
    } else {
        // The insert names no columns, so the four values must follow the table's own column
        // order; the update above binds the key last instead.
        inskel.EjecutarSQL("INSERT INTO Param VALUES (?,?,?,?)",
                           {Texto(numero), Texto(argumento), Texto(funcion), Texto(correlativo)});
    }
}

void ActualizarParam(Inskel& inskel, std::string_view numero, std::string_view argumento,
                     std::string_view funcion, std::string_view correlativo) {
    if (!ExisteParam(inskel, numero, argumento)) return;
    inskel.EjecutarSQL("UPDATE Param SET Funcion=?, Correl_param=? WHERE Numero=? AND Argumento=?",
                       {Texto(funcion), Texto(correlativo), Texto(numero), Texto(argumento)});
}

bool ExisteCuenta(Inskel& inskel, std::string_view plan, std::string_view codigo) {
    return HayFila(inskel, "SELECT 1 FROM F945BALCUEN WHERE formulario=? AND Plan=? AND Codigo=?",
                   {Texto(kFormularioInskel), Texto(plan), Texto(codigo)});
}

void GrabarCuenta(Inskel& inskel, std::string_view plan, std::string_view codigo,
                  std::string_view descripcion, std::string_view indicador) {
    if (ExisteCuenta(inskel, plan, codigo)) {
        // The form is part of the key along with plan and code: code 10 under plans A and B makes
        // two rows, and rewriting one leaves the other alone.
        inskel.EjecutarSQL(
            "UPDATE F945BALCUEN SET descrip=?, Indica=? WHERE plan=? AND codigo=? AND formulario=?",
            {Texto(descripcion), Texto(indicador), Texto(plan), Texto(codigo), Texto(kFormularioInskel)});
    } else {
        inskel.EjecutarSQL(
            "INSERT INTO F945BALCUEN VALUES (?,?,?,?,?)",
            {Texto(kFormularioInskel), Texto(plan), Texto(codigo), Texto(descripcion), Texto(indicador)});
    }
}

bool ExisteReporte(Inskel& inskel, std::string_view codigo) {
    return HayFila(inskel, "SELECT 1 FROM Reportes WHERE CodRep=?", {Texto(codigo)});
}

void GrabarReporte(Inskel& inskel, std::string_view codigo, std::string_view descripcion) {
    if (ExisteReporte(inskel, codigo)) {
        // The third column keeps its present value here; only a new row gets the 1.
        inskel.EjecutarSQL("UPDATE Reportes SET DescRep=? WHERE CodRep=?",
                           {Texto(descripcion), Texto(codigo)});
    } else {
        inskel.EjecutarSQL("INSERT INTO Reportes VALUES (?,?,1)", {Texto(codigo), Texto(descripcion)});
    }
}

}  // namespace qz
