/*
 * Adds user rights, a lasting filter and an optional starting sort to ListWindow, whose own step
 * runs first in each override. Init records in disabled_ the buttons refused by the rights check,
 * and Reset disables them again after each base reset.
 */
#include "shell/flatquery.h"

#include "runtime/text.h"

namespace shell {

// The base takes its copy of the settings before they are moved into query_.
FlatQuery::FlatQuery(std::string name, rt::WindowDecl decl, cl::RelationManager& primary,
                     FlatQuerySettings settings, std::string filter, std::string order)
    : ListWindow(std::move(name), std::move(decl), primary, settings),
      query_(std::move(settings)),
      filter_(std::move(filter)),
      order_(std::move(order)) {}

int FlatQuery::Init() {
  int rc = ListWindow::Init();
  if (rc != cl::LevelBenign) return rc;
  std::vector<int> buttons;
  // A button with an empty id is left out of the rights check.
  for (const std::string* id : {&query_.insertButton, &query_.changeButton, &query_.deleteButton})
    if (!id->empty()) buttons.push_back(control(*id));
  disabled_ = RequireRights(browse(), query_.option, buttons);
  browse().SetFilter(filter_);
  return cl::LevelBenign;
}

void FlatQuery::WindowOpened() {
  ListWindow::WindowOpened();
  if (!query_.tab.empty())
    window().setProp(control(query_.tab), rt::Prop::Text, rt::Value("Por " + order_));
  for (const OrderSort& o : query_.orders)
    if (rt::compareText(order_, o.name) == 0) header().SetSortText(o.sortText);
}

void FlatQuery::Reset(bool force) {
  ListWindow::Reset(force);
  for (int c : disabled_) window().disable(c);
}

}  // namespace shell
