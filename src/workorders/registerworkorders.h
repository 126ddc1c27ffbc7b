#pragma once
// The work-order procedures by name.

namespace workorders {

// Registers every work-order procedure under its name, so that the menus,
// the sub-menu windows and UI scripts find it.
void RegisterWorkOrderProcedures();

}  // namespace workorders
