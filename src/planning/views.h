#pragma once
// What the planning windows share: the programmes in number order and the
// services in code order with their joined rows, and the window of a
// two-level query.

#include <string>
#include <vector>

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/scrollstep.h"
#include "runtime/window.h"
#include "shell/listwindow.h"
#include "shell/twolevelquery.h"

namespace planning {

// The programmes by number, each with its requester and its vehicle: the
// programme list's and the query's in number order.
class ProgrammesByNumber {
 public:
  // The joined tables, open for the window's life.
  int OpenJoined(cl::ProcedureWindow& window);
  // The joins, the order with its step locator, the columns (the
  // requester's id headed `idHeading` under `personHeading`, the date's
  // heading aligned `dateHeading`, 0 as its cells) and the hidden fields.
  void Setup(shell::ListBrowse& browse, const char* idHeading, const char* personHeading,
             char dateHeading = 0);

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// The scheduled services by code, each with its catalogue entry and its
// vehicle; the columns are the caller's.
class ServicesByCode {
 public:
  int OpenJoined(cl::ProcedureWindow& window);
  // `locator`: the locator entry (0: none, keys typed on the list move it).
  void Setup(shell::ListBrowse& browse, cl::BrowseLocator& locator, int entry);

 private:
  cl::StringScrollStep step_;
};

// The window the two-level queries share: the tab, the master list ?Upper
// and the list ?Lower beside it (their tips also their status texts), the
// find hint, then the buttons.
shell::TwoLevelWindow twoLevelWindow(const char* caption, const char* lowerTip,
                                     std::vector<rt::ControlDecl> buttons);

}  // namespace planning
