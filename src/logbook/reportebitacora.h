#pragma once
// The logbook reports: the entries a filter selects, grouped by date, by
// driver or by vehicle, each with its note.

#include <string>

namespace logbook {

// `filter` is over bitacora (empty: every entry). ResponseCode 1 when the
// report ran to its end, 2 when nothing passed or it was cancelled.
void ReporteBitacoraFecha(std::string filter);
void ReporteBitacoraChofer(std::string filter);
void ReporteBitacoraUnidad(std::string filter);

}  // namespace logbook
