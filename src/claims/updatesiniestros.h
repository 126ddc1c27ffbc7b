#pragma once
// The claim form with its pictures.

namespace claims {

// Adds (RequestCode 1), changes (2), deletes (3, after asking; its pictures
// go with it) or shows (6) the claim in the siniestros buffer. Pictures are
// written at once through the picture form; abandoning a new claim deletes
// those attached meanwhile. ResponseCode 1 when the request was completed.
void UpdateSiniestros();

}  // namespace claims
