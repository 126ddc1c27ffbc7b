#pragma once
// The forms of a work order's lines: each writes its own line of the order
// held in the otparent buffer (RequestCode 1, 2, 3 or 6; ResponseCode 1
// when the line was stored or deleted).

namespace workorders {

// A spare part from the stock (otrefa): its amount is quantity x price.
void updateRefaccionesOT();
// A vehicle part used by a workshop (otpartes): the amount is shown, not
// stored.
void UpdatePartesOT();
// A tyre repaired (otllantas).
void UpdateLlantasOrden();
// Labour (ordenManoObra).
void UpdateManoObraOrden();
// A preventive service (otservicios).
void UpdateServiciosOrden();

}  // namespace workorders
