#pragma once
// What the windows that list scheduled trips share: the trip list's
// columns, joins and hidden fields, and the controls that show the selected
// trip's details beside it.

#include <string>
#include <vector>

#include "runtime/window.h"
#include "shell/listwindow.h"

namespace trips {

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

}  // namespace trips
