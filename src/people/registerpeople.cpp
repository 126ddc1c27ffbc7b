#include "people/registerpeople.h"

#include "classlib/procframe.h"
#include "dictionary/codelists.h"
#include "people/browsecias.h"
#include "people/choferes.h"
#include "people/ciudades.h"
#include "people/formparts.h"
#include "people/partes.h"
#include "people/personas.h"
#include "people/refacciones.h"
#include "people/selectchofer.h"
#include "people/selectpersonas.h"
#include "people/servicios.h"
#include "people/tablas.h"
#include "people/updatecompanias.h"

namespace people {

void RegisterPeopleProcedures() {
  cl::RegisterProcedure("BrowseCias", BrowseCias);
  cl::RegisterProcedure("UpdateCompanias", UpdateCompanias);
  cl::RegisterProcedure("SelectPersonas", SelectPersonas);
  cl::RegisterProcedure("SelectChofer", SelectChofer);
  cl::RegisterProcedure("BrowseChoferes", BrowseChoferes);
  cl::RegisterProcedure("UpdateChoferes", UpdateChoferes);
  cl::RegisterProcedure("UpdateContrataciones", UpdateContrataciones);
  cl::RegisterProcedure("UpdateTelefonosChofer", UpdateTelefonosChofer);
  cl::RegisterProcedure("BrowsePersonas", BrowsePersonas);
  cl::RegisterProcedure("UpdatePersonas", UpdatePersonas);
  cl::RegisterProcedure("BrowseCatalogoRefacciones", BrowseCatalogoRefacciones);
  cl::RegisterProcedure("UpdatexRefacciones", UpdatexRefacciones);
  cl::RegisterProcedure("browseCatalogoServicios", browseCatalogoServicios);
  cl::RegisterProcedure("UpdateserviciosPreventivo", UpdateserviciosPreventivo);
  cl::RegisterProcedure("BrowsePartes", BrowsePartes);
  cl::RegisterProcedure("UpdatePartes", UpdatePartes);
  cl::RegisterProcedure("BrowseTablas", BrowseTablas);
  // By name, an entry takes the name of the list in the mtablas buffer.
  cl::RegisterProcedure("UpdateTablas", [] { UpdateTablas(Trimmed(dict::MTA.CONCEPTO)); });
  cl::RegisterProcedure("BrowseCiudades", BrowseCiudades);
  cl::RegisterProcedure("UpdateCiudades", UpdateCiudades);
}

}  // namespace people
