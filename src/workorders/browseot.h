#pragma once
// The work-order list and the print lines of one order.

#include <string>

#include "shell/listwindow.h"

namespace workorders {

// The vehicle columns of a list of orders: none, its code and description
// under "Unidad" (the code under `codeHeading`), or its description alone.
enum class VehicleColumns { None, CodeAndDescription, Description };

// The columns of a list of orders, in order: folio, issue date, the
// vehicle's, start, reading, status, end and total; then, hidden, the
// order's id.
void AddOrderColumns(shell::ListBrowse& b, VehicleColumns vehicle,
                     const char* codeHeading = "Código");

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
