/*
 * Fills the procedure registry with pairs of a name and the function that opens the window of that
 * name. The functions go in directly, except for the code-list entry form: that one goes through a
 * small adapter that finds a list name when the caller gives none. Nothing is opened here, so a
 * lookup by name works only after the registration has run.
 */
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
#include "people/selectcompania.h"
#include "people/selectpersonas.h"
#include "people/servicios.h"
#include "people/tablas.h"
#include "people/updatecompanias.h"

namespace people {

namespace {
// By name, an entry of the list named, or of the list in the mtablas buffer.
void updateTablasByName(std::string listName) {
  // An empty name falls back on the concept in the mtablas buffer, so that buffer must already
  // hold the right list; a name that was given is passed on unchanged.
  UpdateTablas(listName.empty() ? Trimmed(dict::MTA.CONCEPTO) : listName);
}
}  // namespace

void RegisterPeopleProcedures() {
  cl::RegisterProcedure("BrowseCias", BrowseCias);
  cl::RegisterProcedure("UpdateCompanias", UpdateCompanias);
  cl::RegisterProcedure("SelectPersonas", SelectPersonas);
  cl::RegisterProcedure("SelectChofer", SelectChofer);
  // Takes the kind of company as an int, so a call by name has to pass it.
  cl::RegisterProcedure("SelectCompania", SelectCompania);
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
  // Bound to the adapter above, not to UpdateTablas itself.
  cl::RegisterProcedure("UpdateTablas", updateTablasByName);
  cl::RegisterProcedure("BrowseCiudades", BrowseCiudades);
  cl::RegisterProcedure("UpdateCiudades", UpdateCiudades);
}

}  // namespace people
