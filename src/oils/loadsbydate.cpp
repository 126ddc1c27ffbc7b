/*
 * Opens the spare parts and vehicles tables and sets up a browse of the oil loads by date, joined
 * to both.
 */
#include "oils/loadsbydate.h"

#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"

namespace oils {

int LoadsByDate::OpenJoined(cl::ProcedureWindow& window) {
  if (window.UseTable(cl::access(dict::refacciones)) != cl::LevelBenign) return cl::LevelFatal;
  return window.UseTable(cl::access(dict::unidades));
}

void LoadsByDate::Setup(shell::ListBrowse& b) {
  b.AddJoin(cl::access(dict::refacciones), dict::REF.KeyCodigo, dict::ACE.CODIGO);
  b.AddJoin(cl::access(dict::unidades), dict::UNI.KeyCodigo, dict::ACE.UNIDAD);
  // The step and the locator are handed over by address, so this object must outlive the browse.
  step_.Init();
  b.AddSortOrder(&step_, &dict::ACE.KeyFecha);
  locator_.Init(0, dict::ACE.FECHA);
  b.AddLocator(&locator_);
}

}  // namespace oils
