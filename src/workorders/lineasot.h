#pragma once
// The forms of a work order's lines: each writes its own line of the order
// held in the otparent buffer (RequestCode 1, 2, 3 or 6; ResponseCode 1
// when the line was stored or deleted).

namespace shell {
class DocumentForm;
}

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

// The same forms run by the order form: each writes its line with the
// order's totals.
namespace linked {
void updateRefaccionesOT(shell::DocumentForm& order);
void UpdatePartesOT(shell::DocumentForm& order);
void UpdateLlantasOrden(shell::DocumentForm& order);
void UpdateManoObraOrden(shell::DocumentForm& order);
void UpdateServiciosOrden(shell::DocumentForm& order);
}  // namespace linked

}  // namespace workorders
