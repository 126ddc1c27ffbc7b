#pragma once
// The tyre-stock filter window and the filter texts it builds.

#include <string>

namespace tyres {

// The window's choices.
struct FiltroLlantasCriteria {
  std::string series = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  std::string medidas = "Todas";
  std::string serie1, serie2, serieE;  // as typed
  std::string unidad1, unidad2, unidadE;
  std::string medida1, medida2, medidaE;
  std::string marca, ubicacion, tipo, modelo, estatus;  // blank: every one
  std::string orden = "Serie";
};

// The filter over llantas: serials, vehicles and sizes joined by " and ",
// then brand, location, type, model and status joined by " AND "; empty
// when nothing is restricted. Serials are written as whole numbers (a typed
// text that is none counts as 0), texts quoted blank-padded to their
// widths.
std::string tyreFilter(const FiltroLlantasCriteria& c);
// The upper list's filter of the two-level query of the order (over
// unidades or the order's code-list alias); empty for any other order.
std::string tyreMasterFilter(const FiltroLlantasCriteria& c);

// Turns the user's choices into a filter and, by the order, opens a query,
// a report, or writes "inventarioLlantas.xls".
void filtroeInventarioLlantas();

}  // namespace tyres
