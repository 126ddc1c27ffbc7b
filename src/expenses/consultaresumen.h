#pragma once
// The cost summary as the last rebuild left it: the query with the row
// totals and the column totals, and its report.

namespace expenses {

// Every row of gralgastos by vehicle code with its vehicle's description
// and the sum of its nine areas; the ten column totals under the list.
void consultaGeneralGastos();

// The same rows printed with a line of totals at the end.
void reporteGeneralGastos();

}  // namespace expenses
