#pragma once
// The tyre mounting form.

namespace tyres {

// Adds (RequestCode 1) or shows (6) the mounting or dismounting in the
// montajes buffer; a change (2) or a delete (3) is refused with a notice.
// A new one moves the tyre onto the vehicle (or back to the store) and
// counts it on the vehicle's axle, in the same transaction as the mounting.
// ResponseCode 1 when a mounting was saved.
void UpdateMontajes();

}  // namespace tyres
