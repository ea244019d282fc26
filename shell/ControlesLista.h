// Builders of the lists that forms show: a grid bound to its data control, its columns and the
// New / Modify / Delete buttons. A column is written as Grid::AddColumn takes it: the caption,
// then the data field; an empty caption shows the field's name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/forms/Forms.h"

namespace qz {

struct ColumnaGrilla {
    std::string_view titulo;
    std::string_view campo;
};

inline void AgregarColumnas(Grid& grid, std::span<const ColumnaGrilla> columnas, bool visibles = true) {
    for (const ColumnaGrilla& c : columnas)
        grid.AddColumn(std::string(c.titulo.empty() ? c.campo : c.titulo), std::string(c.campo)).Visible =
            visibles;
}

// A data control with its grid, bound together, in a container; the data control is not shown.
inline void AgregarLista(Control& contenedor, DataControl& dta, std::string_view nombreDta, Grid& grd,
                         std::string_view nombreGrd) {
    contenedor.Add(dta, std::string(nombreDta)).Visible = false;
    contenedor.Add(grd, std::string(nombreGrd));
    grd.SetDataSource(dta);
}

// The buttons of a detail list: 0 "&Nuevo", 1 "&Modificar", 2 "&Eliminar".
inline void AgregarBotonesLista(Control& contenedor, ControlArray<CommandButton>& botones) {
    contenedor.Add(botones, 0).Caption = "&Nuevo";
    contenedor.Add(botones, 1).Caption = "&Modificar";
    contenedor.Add(botones, 2).Caption = "&Eliminar";
}

}  // namespace qz
