/*
 * Ties the name of the chart menu and of each annual chart to the function that opens it. Each
 * name is spelled, capitals included, like the procedure name its window declares, so a renamed
 * chart has to change in both places.
 */
#include "charts/registercharts.h"

#include "charts/graficos.h"
#include "charts/menugraficos.h"
#include "classlib/procframe.h"

namespace charts {

void RegisterChartProcedures() {
  cl::RegisterProcedure("menuGraficos", menuGraficos);
  cl::RegisterProcedure("graficoAnualCargas", graficoAnualCargas);
  cl::RegisterProcedure("GraficoInfraccionesAnual", GraficoInfraccionesAnual);
  cl::RegisterProcedure("GraficoSiniestrosAnual", GraficoSiniestrosAnual);
  cl::RegisterProcedure("graficoAnualSeguros", graficoAnualSeguros);
  cl::RegisterProcedure("graficoAnualImpuestos", graficoAnualImpuestos);
  cl::RegisterProcedure("graficoAnualGastosDiversos", graficoAnualGastosDiversos);
  cl::RegisterProcedure("graficoAnualReparaciones", graficoAnualReparaciones);
  cl::RegisterProcedure("graficoAnualAceites", graficoAnualAceites);
  cl::RegisterProcedure("graficoAnualMontajes", graficoAnualMontajes);
}

}  // namespace charts
