#pragma once
// The spare-parts catalogue: its list (also the part picker of other forms)
// and the form of one part with its picture.

namespace people {

// The catalogue; with RequestCode 4 it picks a part: ResponseCode 1 with the
// chosen part in the refacciones buffer, 2 when closed without a choice.
void BrowseCatalogoRefacciones();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the part in
// the refacciones buffer; ResponseCode 1 when it was saved or deleted.
void UpdatexRefacciones();

}  // namespace people
