#include "shell/listwindow.h"

#include <algorithm>

#include "runtime/expr.h"
#include "runtime/qtwindow.h"
#include "runtime/text.h"
#include "shell/menus.h"
#include "shell/session.h"
#include "shell/vsfind.h"

namespace shell {

namespace {

// The option whose menu item opens the list; 0 when no item does.
int owningOption(const std::string& procedure) {
  for (const MenuItem& i : mainMenuItems())
    if (i.test == ItemTest::Option && rt::equalsIgnoreCase(i.procedure, procedure)) return i.option;
  return 0;
}

}  // namespace

namespace {
struct Dress {
  int control;
  const char* icon;
  const char* text;
  const char* tip;
};

void dress(rt::Window& w, const Dress& d, bool ownTexts) {
  if (!d.control || !w.valid(d.control)) return;
  w.setProp(d.control, rt::Prop::Icon, rt::Value(d.icon));
  if (!d.text || ownTexts) return;
  w.setProp(d.control, rt::Prop::Text, rt::Value(d.text));
  w.setProp(d.control, rt::Prop::Msg, rt::Value(d.tip));
  w.setProp(d.control, rt::Prop::Tip, rt::Value(d.tip));
}

Dress insertDress(int c) { return {c, "agregar.ico", "Agregar", "Agregar un nuevo registro"}; }
Dress changeDress(int c) { return {c, "editar.ico", "Editar", "Editar el registro seleccionado"}; }
Dress deleteDress(int c) {
  return {c, "borrar.ico", "Borrar", "Eliminar el registro seleccionado"};
}
}  // namespace

void DressListButtons(cl::BrowseManager& browse, int closeButton, bool ownTexts) {
  rt::Window& w = browse.window();
  const Dress dresses[] = {
      {browse.selecting ? browse.selectControl : 0, "select.ico", "Elegir",
       "Elegir el registro seleccionado"},
      insertDress(browse.insertControl),
      changeDress(browse.changeControl),
      deleteDress(browse.deleteControl),
      {browse.viewControl, "ver.ico", "Ver", "Consultar el registro seleccionado"},
      {browse.printControl, "print.ico", nullptr, nullptr},  // its own text and tip
      {closeButton, "volver.ico", "Volver", "Volver"},
  };
  for (const Dress& d : dresses) dress(w, d, ownTexts);
}

void DressRecordButtons(rt::Window& w, int insert, int change, int remove) {
  for (const Dress& d : {insertDress(insert), changeDress(change), deleteDress(remove)})
    dress(w, d, false);
}

// --- The family's browse --------------------------------------------------------

int ListBrowse::Open() {
  int rc = BrowseManager::Open();
  if (rc == cl::LevelBenign && dressButtons) DressListButtons(*this, closeButton);
  return rc;
}

void ListBrowse::SetQueueRecord() {
  if (computeRow) computeRow();
  BrowseManager::SetQueueRecord();
}

void ListBrowse::SetAlerts() {
  BrowseManager::SetAlerts();
  if (!listControl()) return;
  window().alert(listControl(), rt::KeyCtrlF);
  window().alert(listControl(), rt::KeyF3);
}

int ListBrowse::TakeKey() {
  switch (window().keyCode()) {
    case rt::KeyCtrlF:
      AskFind();
      return cl::LevelNotify;
    case rt::KeyF3:
      FindNext();
      return cl::LevelNotify;
    default:
      return BrowseManager::TakeKey();
  }
}

void ListBrowse::AskFind() {
  next_ = 0;
  int saved = cl::ResponseCode;
  expression_ = vsFind(findDescriptor, column_, text_, next_);
  cl::ResponseCode = saved;
  search(next_ == 1);
}

void ListBrowse::FindNext() { search(true); }

void ListBrowse::AddSum(const ListSum& sum) {
  sums_.push_back({sum, dynamic_cast<const rt::DecimalField*>(sum.source)});
  computedSums_ = computedSums_ || sum.computed;
}

void ListBrowse::ResetFromView() {
  if (sums_.empty()) return;
  // Each sum's entry stands under the column it adds up.
  rt::Window& w = window();
  for (const Sum& s : sums_)
    for (int column = 0; rt::Field* f = columnField(column); ++column)
      if (f == s.sum.source) {
        for (int c = 1; c <= w.controlCount(); ++c)
          if (w.controlDecl(c).bind.field() == s.sum.total)
            rt::placeUnder(w, c, listControl(), column + 1);
        break;
      }
  if (TakeSums()) SumsStored();
}

bool ListBrowse::TakeSums() {
  rt::setCursor(rt::Cursor::Wait);
  std::vector<rt::Decimal> sums(sums_.size());
  int rc = view().Restart();
  // SQLite sums the stored amounts when the view can say which rows it
  // reads in SQL; else the rows are read.
  std::vector<const rt::Field*> sources;
  for (const Sum& s : sums_) sources.push_back(s.sum.source);
  bool read = false;
  if (rc == cl::LevelBenign && !computedSums_ && view().view() &&
      view().view()->sum(sources, sums)) {
    read = true;
  } else if (rc == cl::LevelBenign) {
    while ((rc = Next()) == cl::LevelBenign) {
      if (computedSums_) SetQueueRecord();
      for (std::size_t i = 0; i < sums_.size(); ++i) {
        const Sum& s = sums_[i];
        sums[i] = sums[i] + (s.decimal ? s.decimal->get() : s.sum.source->value().toDecimal());
      }
    }
    read = rc != cl::LevelFatal;
  }
  rt::setCursor(rt::Cursor::Arrow);
  if (!read) return false;
  for (std::size_t i = 0; i < sums_.size(); ++i) *sums_[i].sum.total = sums[i];
  return true;
}

// The sums follow every change the form made; the buffers then hold the
// selected row again, and the window shows it.
void ListBrowse::ResetAfterAsk(int request, int response) {
  ++asks_;
  // The refill after the form works the sums out again (ResetFromView).
  BrowseManager::ResetAfterAsk(request, response);
  UpdateBuffer();
  window().display();
}

std::vector<int> RequireRights(cl::BrowseManager& b, int option, const std::vector<int>& buttons) {
  struct Wired {
    int* slot;
    Right right;
  };
  for (Wired r : {Wired{&b.insertControl, Right::Add}, Wired{&b.changeControl, Right::Change},
                  Wired{&b.deleteControl, Right::Delete}})
    if (*r.slot && !hasRight(r.right, option)) *r.slot = 0;
  std::vector<int> disabled;
  for (int c : buttons)
    if (c && c != b.insertControl && c != b.changeControl && c != b.deleteControl) {
      b.window().disable(c);
      disabled.push_back(c);
    }
  return disabled;
}

void ListBrowse::search(bool fromSelected) {
  rt::Window& w = window();
  const int list = listControl();
  auto finish = [&] {
    w.select(list);
    w.setKeyCode(0);
  };
  if (rt::isEmptyFilter(expression_)) {
    rt::message("No search criteria specified.", "Error");
    // The list is shown again around its selected row.
    if (selected() && FetchSelectedRecord() == cl::LevelBenign) ResetFromCurrent();
    finish();
    return;
  }
  // The expression names the row's fields; it comes from the find window,
  // whose fields are the descriptor's and whose text has its quotes doubled.
  rt::ExprResult compiled = rt::Expression::compile(expression_, SearchBindings());
  bool found = false;
  rt::setCursor(rt::Cursor::Wait);
  if (compiled) {
    const rt::Expression& e = compiled.expression();
    int rc = fromSelected ? SearchFromSelected() : SearchFromTop();
    if (rc == cl::LevelBenign) {
      SearchReads(e);
      while ((rc = SearchNext()) == cl::LevelBenign) {
        if (e.test()) {
          found = true;
          break;
        }
      }
      SearchDone();
    }
    if (rc == cl::LevelFatal) {
      rt::setCursor(rt::Cursor::Arrow);
      return;
    }
  }
  rt::setCursor(rt::Cursor::Arrow);
  if (found) {
    ResetFromCurrent();
    PostNewSelection();
  } else {
    rt::message("No hay más coincidencias.", "Find", noMatchIcon);
    // The rows stay; the buffers hold the selected row again.
    UpdateBuffer();
  }
  finish();
}

// --- The family's window --------------------------------------------------------

namespace {
// The list stands on the tabs of the sheet beside it.
rt::WindowDecl onItsTabs(rt::WindowDecl d, const ListSettings& s) {
  d.layout.listOnTabs = s.list;
  d.layout.sheet = s.sheet;
  return d;
}
}  // namespace

ListWindow::ListWindow(std::string name, rt::WindowDecl decl, cl::RelationManager& primary,
                       ListSettings settings)
    : ProcedureWindow(std::move(name), onItsTabs(std::move(decl), settings)),
      primary_(primary),
      settings_(std::move(settings)),
      browse_(primary.file()) {}

int ListWindow::Init() {
  int rc = ProcedureWindow::Init();
  if (rc != cl::LevelBenign) return rc;
  enterAsTab = false;
  const ListSettings& s = settings_;
  auto id = [this](const std::string& name) { return name.empty() ? 0 : control(name); };
  const int close = id(s.closeButton);
  AddResponseButton(close, cl::RequestCancelled);
  if (OpenTable(primary_, s.forceOpen) != cl::LevelBenign) return cl::LevelFatal;
  if (OpenTables() != cl::LevelBenign) return cl::LevelFatal;

  // The header sees the window's events before the list.
  if (s.sortHeader) AddItem(header_);
  ListBrowse& b = browse_;
  b.Init(*this, id(s.list), &primary_);
  b.selectControl = id(s.selectButton);
  if (request != cl::ViewRecord) {
    b.insertControl = id(s.insertButton);
    b.changeControl = id(s.changeButton);
    b.deleteControl = id(s.deleteButton);
  }
  b.viewControl = id(s.viewButton);
  b.printControl = id(s.printButton);
  b.closeButton = close;
  b.sheetControl = id(s.sheet);
  b.oddBackground = s.oddBackground;
  b.evenBackground = s.evenBackground;
  b.actionKeys = s.actionKeys;
  b.editViaPopup = s.editViaPopup;
  b.selectLoadsRecord = s.selectLoadsRecord;
  b.pageRows = s.pageRows;
  b.findDescriptor = s.findDescriptor;
  b.noMatchIcon = s.noMatchIcon;
  b.computeRow = s.computeRow;
  for (const ListSum& sum : s.sums) b.AddSum(sum);
  if (s.form) {
    AddProcedure(1, s.form);
    b.askProcedure = 1;
  }
  if (s.printout) {
    AddProcedure(2, s.printout);
    b.printProcedure = 2;
  }
  firstField = b.listControl();

  OpenWindow();
  ApplyColours();
  rt::Window& w = window();
  if (b.listControl()) {
    w.setProp(b.listControl(), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    w.setProp(b.listControl(), "VCR", rt::Value(1));
    w.setProp(b.listControl(), "LineHeight", rt::Value(0));
  }
  AlertEnter();
  SetupBrowse();
  WindowReady();
  // A list another window opens to choose from changes records only with
  // the user's rights on the option that owns them (an administrator has
  // every right, also on a list no menu item opens).
  if (request == cl::SelectRecord && !IsAdministrator)
    RequireRights(b, owningOption(name()),
                  {id(s.insertButton), id(s.changeButton), id(s.deleteButton)});
  InitResizer();
  SetAlerts();
  if (s.sortHeader) header_.Init(b);
  return cl::LevelBenign;
}

}  // namespace shell
