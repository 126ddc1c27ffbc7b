#pragma once
// The lookup of companies of one kind.

#include <string>

namespace people {

// Lets the user choose a company of a kind: 1 stations ("GASOLINERA"), 2
// insurers, 3 agencies, 4 workshops, 5 creditors; any other number lists
// the companies with no kind. The caller puts a code in COM:CODIGO and sets
// RequestCode 4; ResponseCode 1 leaves the caller's companias buffer with
// the chosen company's code, name, kind and id; 2 leaves it as it was.
void SelectCompania(int kind);

// For the code entries of filter windows: whether a company of any kind
// has the code (the companias table open), and the lookup of a kind opened
// on the code, which gives the chosen company's code (false, code
// unchanged, when cancelled).
bool CompaniaExiste(const std::string& code);
bool EligeCompania(int kind, std::string& code);

}  // namespace people
