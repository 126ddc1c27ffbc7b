#pragma once
// The preventive-service catalogue: its list and the form of one service.

namespace people {

// The list of services (no request); ResponseCode 2 when it closes.
void browseCatalogoServicios();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the service in
// the serviciosPreventivo buffer; ResponseCode 1 when it was saved or
// deleted.
void UpdateserviciosPreventivo();

}  // namespace people
