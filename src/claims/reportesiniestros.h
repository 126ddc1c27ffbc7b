#pragma once
// The claims reports: the claims a filter selects, grouped by vehicle, type,
// date or driver, with the sums of their three amounts per group and for the
// whole report.

#include <string>

namespace claims {

// `filter` is over siniestros (empty: every claim). ResponseCode 1 when the
// report ran to its end, 2 when nothing passed or it was cancelled.
void ReporteSiniestrosUnidad(std::string filter);
void ReporteSiniestrosTipo(std::string filter);
void ReporteSiniestrosFecha(std::string filter);
void ReporteSiniestrosChofer(std::string filter);

}  // namespace claims
