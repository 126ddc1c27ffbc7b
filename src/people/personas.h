#pragma once
// Staff: the list of the company's people and the form of one member.

namespace people {

// The staff list (no request); ResponseCode 2 when it closes.
void BrowsePersonas();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the member in
// the personas buffer; ResponseCode 1 when it was saved or deleted.
void UpdatePersonas();

}  // namespace people
