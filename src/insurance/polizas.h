#pragma once
// The insurance policy form with its coverages, and the coverage form.

namespace insurance {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the policy in
// the polizas buffer, filed under the vehicle the unidades buffer holds on
// entry. Its coverages are those filed under its number; their form stores
// each at once, and the policy's amount is the sum of their premiums.
// ResponseCode 1 when it saved or deleted the policy.
void UpdatePolizas();
// The same for a caller that may have no vehicle for a new policy: with a
// blank code in the unidades buffer the form asks for one (required).
void UpdatePolizasAskingVehicle();

// Adds, changes, deletes or shows the coverage in the coberturas buffer,
// filed under the number the polizas buffer holds on entry.
void UpdateCoberturas();

}  // namespace insurance
