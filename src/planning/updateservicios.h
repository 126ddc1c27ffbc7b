#pragma once
// The form of one preventive service scheduled for a vehicle, by time and by
// distance, with the next date and distance at which it falls due.

namespace planning {

// The next date and next distance of the service in the servicios buffer:
// the last service plus its periodicity (days, weeks, months of 30 days,
// years of 365; another or no unit keeps the next date), and the
// last-service distance plus the distance. A date that is no calendar date
// (before 1801 or after 9999) is stored empty.
void CalculaProximoServicio();

// Requests 1, 2, 3 (asks and deletes, no window) and 6.
void UpdateServicios();

}  // namespace planning
