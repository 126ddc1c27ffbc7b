#pragma once
// The printout of one claim.

namespace claims {

// Prints the claim whose SIN:ID the buffer holds, with its insurer, amounts
// and description, previewed first. ResponseCode 1 when it ran to its end,
// 2 when cancelled or not found.
void reporteFormaSiniestro();

}  // namespace claims
