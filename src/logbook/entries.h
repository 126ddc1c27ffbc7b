#pragma once
// The logbook entries as the list and the query by date show them: joined
// with their vehicle and driver, seven columns, the note and the codes
// hidden.

#include "classlib/browse.h"

namespace logbook {

// The find window's columns of both.
inline constexpr const char* kEntryFind =
    "Id|@n_10|bit:Id|Fecha|@d6|bit:Fecha|Hora|@t1|bit:Hora|Código|@s10|bit:Unidad|"
    "Descripción|@s30|UNI:Descripcion|Código|@s10|bit:Chofer|Nombre|@s30|CHO:Nombre|";

// The outer joins: an entry without its vehicle or driver shows them blank.
void JoinVehicleAndDriver(cl::BrowseManager& browse);
// The columns (the date's and the time's widths apart), then the hidden
// note and codes.
void AddEntryColumns(cl::BrowseManager& browse, int dateWidth, int timeWidth);

}  // namespace logbook
