#pragma once
// The two-level queries of the event registers (logbook, claims, fines):
// the vehicles, drivers or codes at the left, the register's rows of the
// selected one to their right, each list with its own find and the detail
// list with its sort header; the detail list's buffers cleared while it has
// no rows, so that the boxes under it show nothing. Each member is a
// TwoLevelMember; the register adds its own boxes and buttons to the window.
//
//   shell::TwoLevelWindow window(LocRecord& LOC) {
//     return shell::RegisterWindow(
//         "Bitácora", "Registros de la bitácora", dict::bitacora,
//         {rt::textBox("?BIT:NOTA", ...).in("?TAB:2").beside(), ...,
//          rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana")});
//   }

#include <functional>
#include <vector>

#include "runtime/table.h"
#include "shell/twolevelquery.h"

namespace shell {

// The window over the register's table `lower` titled `caption`: the
// sheet "?CURRENTTAB" with the tab "?TAB:2" holding the lists "?BROWSE:1"
// and "?LIST" (its tip `lowerTip`), then the register's own `controls`
// (among them the close button "?CLOSE"). `frame` lays the detail list out
// around the member's columns (none: the member's columns alone).
TwoLevelWindow RegisterWindow(const char* caption, const char* lowerTip, rt::TableDef& lower,
                              std::vector<rt::ControlDecl> controls,
                              std::function<void(const TwoLevelMember&, ListBrowse&)> frame = {});

}  // namespace shell
