/*
 * Enters the logbook's ten procedures into the registry under their own names. Callers find them
 * by these texts, so renaming a function must leave its text alone or change the callers too.
 */
#include "logbook/registerlogbook.h"

#include "classlib/procframe.h"
#include "logbook/browsebitacora.h"
#include "logbook/consultabitacora.h"
#include "logbook/filtrobitacora.h"
#include "logbook/reportebitacora.h"
#include "logbook/reporteformabitacora.h"
#include "logbook/updatebitacora.h"

namespace logbook {

void RegisterLogbookProcedures() {
  cl::RegisterProcedure("BrowseBitacora", BrowseBitacora);
  cl::RegisterProcedure("UpdateBitacora", UpdateBitacora);
  cl::RegisterProcedure("filtroBitacora", filtroBitacora);
  cl::RegisterProcedure("reporteFormaBitacora", reporteFormaBitacora);
  // The queries and reports take the filter window's texts.
  cl::RegisterProcedure("BrowseConsultaBitacora", BrowseConsultaBitacora);
  // These two take the detail and then the master filter, whereas BrowseConsultaBitacora takes an
  // order and then a filter.
  cl::RegisterProcedure("consultaBitacoraUnidad", consultaBitacoraUnidad);
  cl::RegisterProcedure("consultaBitacoraChofer", consultaBitacoraChofer);
  cl::RegisterProcedure("ReporteBitacoraFecha", ReporteBitacoraFecha);
  cl::RegisterProcedure("ReporteBitacoraChofer", ReporteBitacoraChofer);
  cl::RegisterProcedure("ReporteBitacoraUnidad", ReporteBitacoraUnidad);
}

}  // namespace logbook
