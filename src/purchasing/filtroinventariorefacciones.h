#pragma once
// The stock filter window: all parts, a range of part codes or one code,
// then the stock query, the stock report or the sheet
// "inventarioRefacciones.xls"; and the filter text it builds.

#include <string>

namespace purchasing {

// The window's choices.
struct FiltroInventarioCriteria {
  std::string codigos = "Todos";  // "Todos", "Rango", "Específico"
  std::string inicial, final_, especifico;
};

// The parts' filter: the chosen codes quoted as they are held (16
// characters, quotes doubled); empty for every part.
std::string StockFilter(const FiltroInventarioCriteria& c);

void filtroInventarioRefacciones();

}  // namespace purchasing
