#pragma once
// The queries of the repair programmes that pass a filter: one list in
// number order, and beside each vehicle or each requester; each opens the
// programme form.

#include <string>

namespace planning {

void consultaRPfecha(std::string filter);
// (detail filter over prorep, master filter over unidades)
void consultaRPUnidad(std::string detail, std::string master);
// (detail filter over prorep, master filter over personas)
void consultaRPsolicita(std::string detail, std::string master);

}  // namespace planning
