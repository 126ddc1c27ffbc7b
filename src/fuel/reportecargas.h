#pragma once
// The grouped fuel-load reports: the loads that pass a filter, read in the
// order of one key and grouped by its field, with sums of quantity and
// amount per group and for the whole report, previewed and then printed or
// written as HTML, PDF or text.

#include <string>

namespace fuel {

// Each takes the filter text (an empty text prints every load).
// ResponseCode: 1 when the report ran to its end; 2 after "Cancelar", when
// no load passed the filter, or when the report was already open.
void ReporteCargasFecha(std::string filter);
void ReporteCargasUnidad(std::string filter);
void ReporteCargasEstacion(std::string filter);
void ReporteCargasCombustible(std::string filter);

}  // namespace fuel
