/*
 * Gives the logbook's browses their common joins and columns. Callers add the joins first, since
 * two of the columns read the joined tables.
 */
#include "logbook/entries.h"

#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"

namespace logbook {

using dict::BIT;
using dict::CHO;
using dict::UNI;

void JoinVehicleAndDriver(cl::BrowseManager& b) {
  b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, BIT.CHOFER);
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, BIT.UNIDAD);
}

// The two "Código" columns are told apart by the group titles "Unidad" and "Chofer". kEntryFind
// lists the same seven columns in this order, so change both together.
void AddEntryColumns(cl::BrowseManager& b, int dateWidth, int timeWidth) {
  b.AddField(BIT.ID, {"Id", 45, "@n_10", 'R', 2});
  b.AddField(BIT.FECHA, {"Fecha", dateWidth, "@d6", 'R', 2});
  b.AddField(BIT.HORA, {"Hora", timeWidth, "@t1", 'R', 2});
  b.AddField(BIT.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
  b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
  b.AddField(BIT.CHOFER, {"Código", 44, "@s10", 'L', 2, true, "Chofer"});
  b.AddField(CHO.NOMBRE, {"Nombre", 120, "@s30", 'L', 2, true, "Chofer"});
  b.AddField(BIT.NOTA);
  b.AddField(CHO.CODIGO);
  b.AddField(UNI.CODIGO);
}

}  // namespace logbook
