#pragma once
// The vehicle form and the forms of the rows that hang under a vehicle.

#include <string>

namespace vehicles {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the vehicle in
// the unidades buffer, with its policies and their coverages, tyres per
// axle, accessories, photos, documents and user-defined values on its later
// tabs; ResponseCode 1 when it was saved or deleted. The policy list opens
// the procedure registered as "UpdatePolizas"; while there is none its
// buttons stay disabled.
void UpdateUnidades();

// A photo of the vehicle in the unidades buffer (owner "u") or of the driver
// in the choferes buffer ("c"); only the first character counts.
void UpdateFotos(const std::string& owner);

// One accessory, one axle of the tyre layout and one user-defined value of
// the vehicle in the unidades buffer.
void UpdateAccesoriosUnidad();
void UpdateLlantasUnidad();
void UpdateCamposDefinidosUnidad();

// One scanned document of the vehicle in the unidades buffer.
void UpdateDocumentosUnidad();

}  // namespace vehicles
