/*
 * Prepares what several planning windows have in common: the joined tables, sort order, locator
 * and columns of two lists, and the layout of the two-level query window. For a list, OpenJoined
 * opens the lookup tables that Setup then joins by key. The scroll step and, for programmes, the
 * locator are members handed over by address, so the object must outlive the browse that uses
 * them.
 */
#include "planning/views.h"

#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"

namespace planning {

using dict::PERS;
using dict::PRE;
using dict::SEP;
using dict::SER;
using dict::UNI;

int ProgrammesByNumber::OpenJoined(cl::ProcedureWindow& window) {
  // A failure here is reported as fatal and the second table is not tried; otherwise the second
  // table's own result is the answer.
  if (window.UseTable(cl::access(dict::personas)) != cl::LevelBenign) return cl::LevelFatal;
  return window.UseTable(cl::access(dict::unidades));
}

void ProgrammesByNumber::Setup(shell::ListBrowse& b, const char* idHeading,
                               const char* personHeading, char dateHeading) {
  b.AddJoin(cl::access(dict::personas), PERS.KeyId, PRE.SOLICITA);
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, PRE.UNIDAD);
  step_.Init();
  b.AddSortOrder(&step_, &PRE.KeyId);
  locator_.Init(0, PRE.ID);
  b.AddLocator(&locator_);
  b.AddField(PRE.FECHA, {"Fecha", 47, "@d6", 'R', 2, true, {}, dateHeading});
  b.AddField(PRE.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
  b.AddField(UNI.DESCRIPCION, {"Descripción", 166, "@s40", 'L', 2, true, "Unidad"});
  b.AddField(PRE.SOLICITA, {idHeading, 45, "@n_10", 'R', 2, true, personHeading});
  b.AddField(PERS.NOMBRE, {"Nombre", 160, "@s40", 'L', 2, true, personHeading});
  // Added without a heading or picture, so these values belong to each row but make no column.
  b.AddField(PRE.ID);
  b.AddField(PERS.ID);
  b.AddField(UNI.CODIGO);
}

int ServicesByCode::OpenJoined(cl::ProcedureWindow& window) {
  if (window.UseTable(cl::access(dict::serviciosPreventivo)) != cl::LevelBenign)
    return cl::LevelFatal;
  return window.UseTable(cl::access(dict::unidades));
}

void ServicesByCode::Setup(shell::ListBrowse& b, cl::BrowseLocator& locator, int entry) {
  b.AddJoin(cl::access(dict::serviciosPreventivo), SEP.keyCodigo, SER.CODIGO);
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, SER.UNIDAD);
  // The codes are text, so the step is told to expect both letters and digits; the programmes'
  // numeric order needs no such choice.
  step_.Init(cl::ScrollStep::AllowAlpha | cl::ScrollStep::AllowNumeric);
  b.AddSortOrder(&step_, &SER.KeyCodigo);
  locator.Init(entry, SER.CODIGO);
  b.AddLocator(&locator);
}

shell::TwoLevelWindow twoLevelWindow(const char* caption, const char* lowerTip,
                                     std::vector<rt::ControlDecl> buttons) {
  shell::TwoLevelWindow w;
  w.decl.caption = caption;
  w.decl.dialog = false;
  w.decl.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "").in("?CurrentTab"),
      rt::list("?Upper").in("?Tab:1").immediate(),
      rt::list("?Lower").in("?Tab:1").beside().immediate().withTip(lowerTip).withMsg(lowerTip),
      rt::staticText("?String1", "Control - F: Buscar"),
  };
  // The buttons were received by value, so they can be moved. They follow the shared controls in
  // the order given.
  for (rt::ControlDecl& b : buttons) w.decl.controls.push_back(std::move(b));
  w.tab = "?Tab:1";
  w.tipsAsMessages = true;
  return w;
}

}  // namespace planning
