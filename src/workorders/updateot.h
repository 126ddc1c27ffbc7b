#pragma once
// The work-order form.

namespace workorders {

// One work order of the otparent buffer with its spare-part, vehicle-part,
// tyre, labour and service lines and its totals (RequestCode 1, 2, 3 or 6;
// an insert primes the order when the caller did not). The header totals
// are stored whenever a line form changed the lines.
void updateOT();

}  // namespace workorders
