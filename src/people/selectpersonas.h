#pragma once
// The staff lookup.

namespace people {

// Lets the user choose a member of the staff. The caller puts a number in
// PERS:ID and sets RequestCode 4; ResponseCode 1 leaves the chosen member's
// id and name in the personas buffer, 2 leaves it as it was.
void SelectPersonas();

}  // namespace people
