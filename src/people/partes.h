#pragma once
// The catalogue of vehicle parts: its list and the form of one part.

namespace people {

// The list of parts (no request); ResponseCode 2 when it closes.
void BrowsePartes();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the part in
// the partes buffer; ResponseCode 1 when it was saved or deleted.
void UpdatePartes();

}  // namespace people
