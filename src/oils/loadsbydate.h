#pragma once
// The loads in date order with their oil and their vehicle joined: the view
// of the oil-load list and of the query by date.

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/scrollstep.h"
#include "shell/listwindow.h"

namespace oils {

class LoadsByDate {
 public:
  // The joined tables, open for the window's life.
  int OpenJoined(cl::ProcedureWindow& window);
  // The joins, the date order with its step locator; the columns are the
  // caller's.
  void Setup(shell::ListBrowse& browse);

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace oils
