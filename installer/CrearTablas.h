// CrearTablas: every missing detail table with its primary key, F945BALCUEN and EFCONTROLNS;
// TMPACTA dropped and created again; the keys of ACTA and HACTA rebuilt. Each guarded step
// creates its tables in one transaction: a step cut short (a failure, a kill, another program
// holding the database) leaves none of them, and its guard lets the next run make it whole.
#pragma once

namespace qz {

class Inskel;
struct TablaDef;

void CrearTablas(Inskel& inskel);

// Creates one table with its key. When the creation fails because the table is there already,
// the key is added on its own, as the original's separate key statement did: a table left
// without its key by an earlier run gets it, and one that has it shows nothing.
void CrearTablaConClave(Inskel& inskel, const TablaDef& tabla);

}  // namespace qz
