// CrearTablas: every missing detail table with its primary key, F945BALCUEN and EFCONTROLNS;
// TMPACTA dropped and created again; the keys of ACTA and HACTA rebuilt.
#pragma once

namespace qz {

class Inskel;
struct TablaDef;

void CrearTablas(Inskel& inskel);

// Creates one table with its key. When the creation fails (the table is there already) the
// key is added on its own, as the original's separate key statement did: a table left without
// its key by an earlier run gets it, and one that has it shows nothing.
void CrearTablaConClave(Inskel& inskel, const TablaDef& tabla);

}  // namespace qz
