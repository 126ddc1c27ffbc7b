#pragma once

namespace charts {

// Registers the chart menu and the nine annual charts by name.
void RegisterChartProcedures();

}  // namespace charts
