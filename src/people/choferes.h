#pragma once
// Drivers: the driver form with its hiring history, phones and photos (the
// photo form is vehicles::UpdateFotos), the two line forms and the driver
// list.

namespace people {

// The list of drivers (no request); ResponseCode 2 when it closes.
void BrowseChoferes();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the driver in
// the choferes buffer, with its hiring records, phones and photos;
// ResponseCode 1 when it was saved or deleted.
void UpdateChoferes();

// One hiring record (HisCho) and one phone (telefonoChofer) of the driver in
// the choferes buffer, called by the driver form's lists.
void UpdateContrataciones();
void UpdateTelefonosChofer();

}  // namespace people
