#pragma once
// The work-order list and the print lines of one order.

#include <string>

namespace workorders {

// Every work order by folio; its buttons open the work-order form and print
// the selected order.
void browseOT();

// Empties the print-line table datosot and fills it with the lines of order
// `id`: spare parts, vehicle parts, services, tyres and labour, each kind in
// the order of its table's key. A line whose catalogue item is gone prints
// with its stored code.
void FillPrintLines(long id);

// Who does the work of the order in the otparent buffer: the assigned
// person's name, else the workshop's, else blank.
std::string DoneBy();

}  // namespace workorders
