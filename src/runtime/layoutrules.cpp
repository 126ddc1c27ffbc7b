// The families' layout rules (LayoutRules in windowdecl.h), applied to a
// declaration in one pass before its window is numbered and built.

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/text.h"
#include "runtime/windowdecl.h"

namespace rt {

namespace {

// --- A list on its sheet's tabs ------------------------------------------------

int indexOf(const std::vector<ControlDecl>& c, const std::string& id) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (!id.empty() && equalsIgnoreCase(c[i].id, id)) return static_cast<int>(i);
  return -1;
}

// Whether control i lies, at any depth, in the container `id`.
bool within(const std::vector<ControlDecl>& c, std::size_t i, const std::string& id) {
  for (int at = static_cast<int>(i); at >= 0;) {
    const std::string& parent = c[static_cast<std::size_t>(at)].parent;
    if (parent.empty()) return false;
    if (equalsIgnoreCase(parent, id)) return true;
    at = indexOf(c, parent);
  }
  return false;
}

void listOnTabs(WindowDecl& d) {
  std::vector<ControlDecl>& c = d.controls;
  const int list = indexOf(c, d.layout.listOnTabs), sheet = indexOf(c, d.layout.sheet);
  if (list < 0 || sheet < 0 || !c[sheet].parent.empty()) return;
  std::vector<int> tabs;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (equalsIgnoreCase(c[i].parent, d.layout.sheet)) {
      if (c[i].kind != ControlKind::Tab) return;
      tabs.push_back(static_cast<int>(i));
    }
  if (tabs.empty()) return;
  // A tab with a list of its own (a record's details) keeps the list apart.
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].kind == ControlKind::List && static_cast<int>(i) != list &&
        within(c, i, d.layout.sheet))
      return;
  // One tab holds the list; several (its orders) share it, on the sheet. A
  // list declared on its tab takes the rest there.
  std::string into = tabs.size() == 1 ? c[tabs.front()].id : c[sheet].id;
  if (!c[list].parent.empty()) {
    into.clear();
    for (int t : tabs)
      if (within(c, static_cast<std::size_t>(list), c[t].id)) into = c[t].id;
    if (into.empty()) return;
  }
  auto isTab = [&](std::size_t i) {
    return std::find(tabs.begin(), tabs.end(), static_cast<int>(i)) != tabs.end();
  };
  auto moves = [&](std::size_t i) {
    return c[i].parent.empty() && static_cast<int>(i) != sheet && c[i].kind != ControlKind::Button;
  };
  // The sheet and its tabs come before the first control they take in; the
  // rest keeps its order, so Tab runs as declared.
  std::size_t first = static_cast<std::size_t>(sheet);
  for (std::size_t i = 0; i < c.size(); ++i)
    if (moves(i)) first = std::min(first, i);
  std::vector<ControlDecl> out;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (i == first) {
      out.push_back(c[sheet]);
      for (int t : tabs) out.push_back(c[t]);
    }
    if (static_cast<int>(i) == sheet || isTab(i)) continue;
    out.push_back(c[i]);
    if (moves(i)) out.back().parent = into;
  }
  c = std::move(out);
}

// --- The window's own row of buttons -------------------------------------------

// Where a button of the window's own row stands, by the id every window
// gives it: the choice and the record buttons, printing and export, the
// window's further buttons, then accept and leave.
constexpr int kFurther = 7;
constexpr int kAccept = 8;
int rowRank(const ControlDecl& c) {
  static const std::pair<const char*, int> ranks[] = {
      {"?SELECT", 0}, {"?VIEW", 1},  {"?VER", 1},     {"?INSERT", 2},   {"?CHANGE", 3},
      {"?DELETE", 4}, {"?PRINT", 5}, {"?REPORTE", 5}, {"?EXCEL", 6},    {"?OK", kAccept},
      {"?CANCEL", 9}, {"?CLOSE", 9}, {"?VOLVER", 9},  {"?CANCELAR", 9},
  };
  std::string_view id = c.id;
  id = id.substr(0, id.find(':'));
  for (const auto& [name, rank] : ranks)
    if (equalsIgnoreCase(id, name)) return rank;
  return -1;
}

// Stable-sorts the controls at `places` by their ranks, each taking the
// next place: the buttons trade places among themselves only.
void sortPlaces(std::vector<ControlDecl>& controls, const std::vector<std::size_t>& places,
                std::vector<int>& ranks) {
  std::vector<std::size_t> order(places.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
  std::vector<ControlDecl> moved;
  std::vector<int> sorted;
  for (std::size_t k : order) {
    moved.push_back(std::move(controls[places[k]]));
    sorted.push_back(ranks[k]);
  }
  for (std::size_t k = 0; k < moved.size(); ++k) controls[places[k]] = std::move(moved[k]);
  ranks = std::move(sorted);
}

// --- A list's record buttons under it -----------------------------------------

void recordButtons(WindowDecl& d) {
  std::vector<ControlDecl>& c = d.controls;
  const int list = indexOf(c, d.layout.recordList);
  if (list < 0) return;
  std::vector<std::size_t> places;
  std::vector<int> ranks;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].kind != ControlKind::Button) continue;
    for (const std::string& id : d.layout.recordButtons)
      if (equalsIgnoreCase(c[i].id, id)) {
        places.push_back(i);
        ranks.push_back(rowRank(c[i]));
        break;
      }
  }
  sortPlaces(c, places, ranks);
  for (std::size_t k = 0; k < places.size(); ++k) {
    ControlDecl& b = c[places[k]];
    b.parent = c[static_cast<std::size_t>(list)].parent;
    b.flags = (b.flags & ~(FlagRow | FlagBeside)) | FlagUnderList | (k > 0 ? FlagBeside : 0u);
  }
}

void buttonRow(WindowDecl& decl) {
  std::vector<ControlDecl>& controls = decl.controls;
  std::vector<std::size_t> places;
  std::vector<int> ranks;
  bool inRow = false;
  bool afterInput = false;  // the last control outside the row takes input
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlDecl& c = controls[i];
    // A list's record buttons stand under it; a button beside them is
    // beside a button.
    if (c.flags & FlagUnderList) {
      afterInput = false;
      continue;
    }
    if (!c.parent.empty()) continue;
    int rank = c.kind == ControlKind::Button ? rowRank(c) : -1;
    // A button beside an entry works with it (a chart's year and its
    // "Graficar"), and stays.
    const bool beside = c.flags & FlagBeside;
    if (rank >= 0 && beside && !inRow && afterInput) rank = -1;
    // A further button stands in the row where the runtime puts it.
    const bool afterRow = inRow;
    inRow = rank >= 0 || (c.kind == ControlKind::Button && (!beside || inRow));
    if (!inRow && c.kind != ControlKind::Button) {
      switch (c.kind) {
        case ControlKind::Entry:
        case ControlKind::Spin:
        case ControlKind::Combo:
        case ControlKind::DropList:
        case ControlKind::DropCombo:
        case ControlKind::Check:
          afterInput = true;
          break;
        default:
          afterInput = false;
      }
    }
    // What was declared beside a button of the row starts a row of its own.
    if (!inRow && afterRow) controls[i].flags &= ~FlagBeside;
    if (!inRow) continue;
    places.push_back(i);
    ranks.push_back(rank >= 0 ? rank : kFurther);
  }
  sortPlaces(controls, places, ranks);
  for (std::size_t k = 0; k < places.size(); ++k) {
    ControlDecl& c = controls[places[k]];
    c.flags |= FlagRow | FlagBeside;
    bool gap = k == 0 || (ranks[k] >= kAccept && ranks[k - 1] < kAccept);
    if (gap) c.flags &= ~FlagBeside;
  }
}

}  // namespace

WindowDecl applyLayoutRules(WindowDecl decl) {
  // The list's place first: the row then takes the buttons where they are.
  if (!decl.layout.listOnTabs.empty()) listOnTabs(decl);
  if (!decl.layout.recordList.empty()) recordButtons(decl);
  if (decl.layout.buttonRow) buttonRow(decl);
  return decl;
}

}  // namespace rt
