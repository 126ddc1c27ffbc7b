#pragma once
// The kardex of a spare part: the parts above, the kardex rows of the
// selected part below by date with the sums of its entries and exits, and
// the printed kardex of every part.

namespace purchasing {

void browseKardexRefacciones();

}  // namespace purchasing
