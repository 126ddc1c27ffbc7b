#pragma once
// The form of one picture of a claim.

namespace claims {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the picture in
// the imaSin buffer, which belongs to the claim in the siniestros buffer.
// Only the picture file's path is kept. ResponseCode 1 when completed.
void UpdateImagenSin();

}  // namespace claims
