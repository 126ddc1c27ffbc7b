#pragma once
// The lookup of companies of one kind.

namespace people {

// Lets the user choose a company of a kind: 1 stations ("GASOLINERA"), 2
// insurers, 3 agencies, 4 workshops, 5 creditors; any other number lists
// the companies with no kind. The caller puts a code in COM:CODIGO and sets
// RequestCode 4; ResponseCode 1 leaves the caller's companias buffer with
// the chosen company's code, name, kind and id; 2 leaves it as it was.
void SelectCompania(int kind);

}  // namespace people
