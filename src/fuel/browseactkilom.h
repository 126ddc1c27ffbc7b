#pragma once
// The odometer list.

namespace fuel {

// Lists every vehicle with its odometer reading, by code or by description,
// and corrects the reading in place, row by row; ResponseCode 2 when it
// closes.
void BrowseActKilom();

}  // namespace fuel
