/*
 * Refills the drop lists of the tyre windows and sets one up over a code list.
 */
#include "tyres/droplists.h"

#include "classlib/registry.h"
#include "people/formparts.h"

namespace tyres {

void StripedDropList::ResetQueue() {
  FileDrop::ResetQueue();
  // Follows the base refill so that the search sees the new rows; without the flag no search is
  // made.
  if (clearUnmatched && !FindTarget()) {
    source().record().clear();
    window().display();
  }
}

void CodeListDrop(cl::FileDrop& drop, cl::WindowManager& window, const char* id, rt::Field& target,
                  rt::TableDef& alias, dict::ChtablasRecord& entry, const char* filter,
                  const char* header) {
  people::SetupCodeList(drop, window, window.control(id), target, alias, &entry.KeyConcepto,
                        entry.CONCEPTO, filter, header);
}

}  // namespace tyres
