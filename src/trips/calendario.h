#pragma once
// What the windows that list trips share: the order by date; for scheduled
// trips the trip list's columns, joins and hidden fields, the controls that
// show the selected trip's details beside it and its stop-over list.

#include <string>
#include <vector>

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/scrollstep.h"
#include "classlib/sortheader.h"
#include "runtime/window.h"
#include "shell/followinglist.h"
#include "shell/listwindow.h"

namespace trips {

// The find columns of a list of scheduled trips.
extern const char* const kTripListFind;

// A trip list's order by its date key, with the thumb's step over the dates
// and the one-keystroke locator on the date.
class DateOrder {
 public:
  void Add(shell::ListBrowse& b, rt::Key& key, rt::Field& date);

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// The columns a trip list shows: date and time, the vehicle (code and
// description) unless the list is a vehicle's, the origin unless it is an
// origin's, the destination, the arrival and the distance.
struct TripColumns {
  bool vehicle = true;
  bool origin = true;
  int codeWidth = 44;
  int descriptionWidth = 125;
};

// The outer joins of a trip list (co-driver, driver, vehicle), its columns,
// then the hidden fields that fill the detail controls.
void SetupTripList(shell::ListBrowse& b, const TripColumns& columns);

// The selected trip's details, display only: the driver (or, in a list of
// a driver's trips, the vehicle), recurrence and outbound weekdays, notes,
// co-driver, round trip with its return. The stop-over list, with the id
// `stopOvers`, stands among them.
std::vector<rt::ControlDecl> TripDetails(const std::string& parent, bool vehicleFirst,
                                         const std::string& stopOvers);

// The stop-over list beside a window's trip list: the selected trip's
// stop-overs in stored order, sorted by a click on a heading, with its own
// find.
class StopOverList {
 public:
  StopOverList();
  // Over the list control `list` of the open window, following `trips`
  // (initialised before); `closeButton` is dressed with it. A table that
  // does not open is reported, and the list then ends the window.
  void Init(cl::ProcedureWindow& window, const std::string& list, shell::ListBrowse& trips,
            int closeButton);
  shell::FollowingList& list() { return list_; }

 private:
  cl::SortHeader header_;
  cl::StepLocator locator_;
  shell::FollowingList list_;
};

}  // namespace trips
