#pragma once

namespace charts {

// The chart menu: a button per annual chart, each enabled by the user's
// chart right on its option (every one for an administrator), and "Volver".
void menuGraficos();

}  // namespace charts
