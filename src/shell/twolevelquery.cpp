/*
 * Shows two lists in one window and keeps the lower one on the rows that match a link value taken
 * from the upper list's selected row. The constructor rearranges the declared controls, Init opens
 * the tables and sets up both lists, and after that TakeEvent copies the selected row's value into
 * the shared Link after an event and refills the lower list when it changed. Link is read by the
 * lower list's range, by its insert guard and by linkValue. The second half builds the same kind
 * of window from a table row: copies of an area's declaration and settings are adjusted for one
 * member before the base constructor receives them.
 */
#include "shell/twolevelquery.h"

#include <algorithm>

#include "classlib/registry.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/expr.h"
#include "runtime/tablefile.h"

namespace shell {

// The selected upper row's link value, as the lower list's range reads it.
struct TwoLevelQuery::Link : rt::Record {
  // Both a text and a number field exist, and `field` points at the one that fits the upper
  // field's type. It points into this same object, so a Link has to stay where it was built. An
  // upper size of 0 still gives a text of length 1.
  explicit Link(const rt::Field& upper)
      : rt::Record("LOC"), text(this, "LINK", upper.size() > 0 ? upper.size() : 1) {
    field = upper.isText() ? static_cast<rt::Field*>(&text) : &number;
  }
  rt::StringField text;
  rt::LongField number{this, "LINKNUMBER"};
  rt::Field* field;
};

// The lower list adds no row while there is no upper row to give it its
// link.
class TwoLevelQuery::Lower : public ListBrowse {
 public:
  Lower(cl::FileManager& primary, const Link& link) : ListBrowse(primary), link_(link) {}

  int AskRecord(int request) override {
    // Refused before the base class sees the request, so the insert keys and the popup are stopped
    // as well as the button.
    if (request == cl::InsertRecord && link_.field->isBlank()) return cl::LevelNotify;
    return ListBrowse::AskRecord(request);
  }

  void UpdateWindow() override {
    ListBrowse::UpdateWindow();
    // Runs after the base call so that the disabling has the last word; with a link present the
    // button stays as the base left it.
    if (insertControl && link_.field->isBlank()) window().disable(insertControl);
  }

 private:
  const Link& link_;
};

namespace {

// The lists side by side: the upper one, as wide as its columns, at the left
// of the lower one, which takes the rest of the row. Lists declared one over
// the other about an empty tab (its caption) go into that tab, which takes
// the upper list's place.
rt::WindowDecl sideBySide(rt::WindowDecl d, const TwoLevelSettings& s) {
  // The lower list's record buttons directly under it.
  d.layout.recordList = s.lowerList;
  for (const std::string* b : {&s.viewButton, &s.insertButton, &s.changeButton, &s.deleteButton})
    if (!b->empty()) d.layout.recordButtons.push_back(*b);
  std::vector<rt::ControlDecl>& c = d.controls;
  // Gives the index of a control, or -1. An empty id matches nothing, so a control without a
  // parent is not paired with one that has no id.
  auto at = [&c](const std::string& id) -> int {
    for (std::size_t i = 0; i < c.size(); ++i)
      if (!id.empty() && c[i].id == id) return static_cast<int>(i);
    return -1;
  };
  auto children = [&c](const std::string& id) {
    return std::count_if(c.begin(), c.end(),
                         [&id](const rt::ControlDecl& x) { return x.parent == id; });
  };
  const int upper = at(s.upperList), lower = at(s.lowerList);
  // A missing list, or a lower list declared before the upper one, leaves the controls in their
  // declared order.
  if (upper < 0 || lower < 0 || upper > lower) return d;
  // Already adjacent, in one parent and flagged as beside: nothing to move.
  if (c[lower].parent == c[upper].parent && (c[lower].flags & rt::FlagBeside) && lower == upper + 1)
    return d;
  // Looks for the first childless tab whose sheet stands at top level, is declared before it and
  // holds no other control. It is tried only when both lists are at top level themselves.
  int tab = -1, sheet = -1;
  if (c[upper].parent.empty() && c[lower].parent.empty())
    for (std::size_t i = 0; i < c.size() && tab < 0; ++i)
      if (c[i].kind == rt::ControlKind::Tab && children(c[i].id) == 0) {
        sheet = at(c[i].parent);
        if (sheet >= 0 && sheet < static_cast<int>(i) && c[sheet].parent.empty() &&
            children(c[sheet].id) == 1)
          tab = static_cast<int>(i);
      }
  // Copies, because the originals stay in `c` until it is replaced as a whole. Without a tab the
  // lower list still takes the upper one's parent.
  rt::ControlDecl up = c[upper], down = c[lower];
  down.flags |= rt::FlagBeside;
  if (tab >= 0) up.parent = c[tab].id;
  down.parent = up.parent;
  std::vector<rt::ControlDecl> out;
  // Rebuilds the order, since a parent must precede the lists put in it here: upper, lower, sheet,
  // tab, close becomes sheet, tab, upper, lower, close. Sheet and tab are written at the upper
  // list's place and skipped at their own.
  for (int i = 0; i < static_cast<int>(c.size()); ++i) {
    if (i == lower || i == tab || i == sheet) continue;
    if (i != upper) {
      out.push_back(c[i]);
      continue;
    }
    if (tab >= 0) {
      out.push_back(c[sheet]);
      out.push_back(c[tab]);
    }
    out.push_back(up);
    out.push_back(down);
  }
  c = std::move(out);
  return d;
}

}  // namespace

// The base is initialised first, so sideBySide reads `settings` before it is moved into settings_.
// The members then depend on their declaration order: link_ needs settings_, and lower_ keeps a
// reference to *link_. The upper link and both tables must be set, as they are dereferenced here.
TwoLevelQuery::TwoLevelQuery(std::string name, rt::WindowDecl decl, TwoLevelSettings settings,
                             std::string detail, std::string master)
    : ProcedureWindow(std::move(name), sideBySide(std::move(decl), settings)),
      settings_(std::move(settings)),
      detail_(std::move(detail)),
      master_(std::move(master)),
      link_(std::make_unique<Link>(*settings_.upperLink)),
      upper_(std::make_unique<ListBrowse>(cl::access(*settings_.upperTable))),
      lower_(std::make_unique<Lower>(cl::access(*settings_.lowerTable), *link_)) {}

// Defined here because Link and Lower are incomplete in the header, and unique_ptr needs the
// complete types to delete them.
TwoLevelQuery::~TwoLevelQuery() = default;

ListBrowse& TwoLevelQuery::upper() { return *upper_; }
ListBrowse& TwoLevelQuery::lower() { return *lower_; }
rt::Value TwoLevelQuery::linkValue() const { return link_->field->value(); }

int TwoLevelQuery::Init() {
  int rc = ProcedureWindow::Init();
  if (rc != cl::LevelBenign) return rc;
  const TwoLevelSettings& s = settings_;
  auto id = [this](const std::string& name) { return name.empty() ? 0 : control(name); };
  enterAsTab = false;
  const int close = id(s.closeButton);
  AddResponseButton(close, cl::RequestCancelled);
  if (OpenTable(cl::relate(*s.upperTable), false) != cl::LevelBenign) return cl::LevelFatal;
  // The lower list's range fixes its key's field: an index over it and the
  // field the detail filter bounds (a date) serves the list and its sums.
  {
    // Only the first condition on a field that isn't text gets an index. A detail filter that does
    // not compile adds none.
    rt::Bindings b;
    b.bindRecord(*s.lowerTable->record);
    if (rt::ExprResult r = rt::Expression::compile(detail_, b))
      for (const rt::FieldCondition& c : r.expression().requiredConditions())
        if (!c.isText) {
          rt::addReadIndex(*s.lowerTable, *s.lowerKey, *c.field);
          break;
        }
  }
  if (OpenTable(cl::relate(*s.lowerTable), false) != cl::LevelBenign) return cl::LevelFatal;
  for (rt::TableDef* t : s.tables)
    if (UseTable(cl::access(*t)) != cl::LevelBenign) return cl::LevelFatal;
  if (OpenTables() != cl::LevelBenign) return cl::LevelFatal;

  ListBrowse& up = *upper_;
  if (s.upperSortHeader) AddItem(upperHeader_);
  up.Init(*this, id(s.upperList), &cl::relate(*s.upperTable));
  up.closeButton = close;
  up.PrepareListControl(false, false);
  up.oddBackground = cl::kStripeColour;
  up.evenBackground = cl::kWhite;
  up.findDescriptor = s.upperFind;
  if (s.sortHeader) AddItem(header_);
  Lower& low = *lower_;
  low.Init(*this, id(s.lowerList), &cl::relate(*s.lowerTable));
  low.PrepareListControl(s.actionKeys, s.actionKeys);
  low.oddBackground = cl::kStripeColour;
  low.evenBackground = cl::kWhite;
  low.findDescriptor = s.lowerFind;
  std::vector<int> buttons;
  if (s.form) {
    AddProcedure(1, s.form);
    low.askProcedure = 1;
    low.viewControl = id(s.viewButton);
    // Viewing stays wired for every request; the three changing actions are left out when the
    // window itself was opened to view.
    if (request != cl::ViewRecord) {
      low.insertControl = id(s.insertButton);
      low.changeControl = id(s.changeButton);
      low.deleteControl = id(s.deleteButton);
    }
  }
  // Collects the named buttons even if they were not wired above, so RequireRights gets them too.
  // What it returns is kept in disabled_ for Reset.
  for (const std::string* b : {&s.insertButton, &s.changeButton, &s.deleteButton})
    if (!b->empty()) buttons.push_back(control(*b));
  firstField = up.listControl();

  OpenWindow();
  ApplyColours();
  rt::Window& w = window();
  for (int list : {up.listControl(), low.listControl()}) {
    w.setProp(list, rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    w.setProp(list, "VCR", rt::Value(1));
  }
  disabled_ = RequireRights(low, s.option, buttons);
  AlertEnter();

  cl::ScrollStep* upperStep = &upperText_;
  // The scroll step must fit the type of the key's field, so one of the two members is initialised
  // and used; the lower list does the same below.
  if (s.upperKey->component().isText()) {
    upperText_.Init();
  } else {
    upperNumber_.Init();
    upperStep = &upperNumber_;
  }
  up.AddSortOrder(upperStep, s.upperKey);
  upperLocator_.Init(0, *s.upperLink);
  up.AddLocator(&upperLocator_);
  std::string filter;
  // Joins the conditions that are not blank, each in parentheses so that an "or" inside one cannot
  // reach into the other: "A = 1" and "B = 2" give "(A = 1) and (B = 2)".
  auto both = [&filter](const std::string& c) {
    if (c.find_first_not_of(' ') == std::string::npos) return;
    filter = filter.empty() ? "(" + c + ")" : filter + " and (" + c + ")";
  };
  both(s.upperCondition);
  both(master_);
  up.SetFilter(filter);
  SetupUpper(up);

  rt::Field& linked = s.lowerKey->component();
  cl::ScrollStep* lowerStep = &lowerText_;
  if (linked.isText()) {
    lowerText_.Init();
  } else {
    lowerNumber_.Init();
    lowerStep = &lowerNumber_;
  }
  low.AddSortOrder(lowerStep, s.lowerKey);
  // The range's limit is the link field itself, so TakeEvent moves the range by assigning that
  // field and then resetting the list. A cleared link would match rows whose own link is blank or
  // 0, which the second filter below keeps out.
  low.AddRange(*s.lowerKey, *link_->field);
  lowerLocator_.Init(0, linked);
  low.AddLocator(&lowerLocator_);
  low.SetFilter(detail_);
  // Rows of no upper row never show, also when the upper list is empty.
  low.SetFilter(linked.qualifiedName() + (linked.isText() ? " <> ''" : " <> 0"), "2");
  for (const ListSum& sum : s.sums) low.AddSum(sum);
  SetupLower(low);
  WindowReady();
  InitResizer();
  SetAlerts();
  // The headers are attached after SetupUpper and SetupLower have given the lists their columns.
  if (s.upperSortHeader) upperHeader_.Init(up);
  if (s.sortHeader) header_.Init(low);
  return cl::LevelBenign;
}

// The base handles the event first, so the selection read afterwards is the one the event left.
// The lower list is refilled only on a new link value: moving from link 5 to another row with 5
// does nothing, moving to 8 resets it.
int TwoLevelQuery::TakeEvent() {
  int rc = ProcedureWindow::TakeEvent();
  if (killed()) return rc;
  ListBrowse& up = *upper_;
  rt::Field& link = *link_->field;
  const rt::Value before = link.value();
  if (up.Records() > 0 && up.selected() > 0)
    link.assign(up.valueOf(up.selected(), *settings_.upperLink));
  else
    link.clear();
  // linked_ forces the first pass through, even when an empty upper list leaves the link as blank
  // as it was.
  if (!rt::identical(before, link.value()) || !linked_) {
    linked_ = true;
    lower_->Reset(true);
    window().display();
  }
  return rc;
}

void TwoLevelQuery::Reset(bool force) {
  ProcedureWindow::Reset(force);
  // Repeated after each base Reset, which may have enabled the buttons again for the current rows.
  for (int c : disabled_) window().disable(c);
}

// --- An area's members as rows of a table -----------------------------------------------

namespace {

// The pointer is const when the controls are, and it holds only until the vector is changed.
template <class Controls>
auto find(Controls& controls, const std::string& id) -> decltype(&controls.front()) {
  if (id.empty()) return nullptr;
  for (auto& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

bool without(const TwoLevelMember& m, const rt::ControlDecl& c) {
  return std::find(m.without.begin(), m.without.end(), c.id) != m.without.end();
}

rt::WindowDecl memberDeclaration(const TwoLevelMember& m, const TwoLevelWindow& w) {
  rt::WindowDecl d = w.decl;
  d.procedure = m.name;
  if (m.caption) d.caption = m.caption;
  if (m.id) d.id = m.id;
  // Removal comes before the texts are filled in, so a text meant for a removed control finds
  // nothing and is skipped.
  std::erase_if(d.controls, [&m](const rt::ControlDecl& c) { return without(m, c); });
  if (rt::ControlDecl* tab = find(d.controls, w.tab)) tab->text = m.tab;
  auto listTip = [&](const std::string& list, const char* tip) {
    rt::ControlDecl* c = find(d.controls, list);
    if (!c || !tip) return;
    c->tip = tip;
    if (w.tipsAsMessages) c->msg = tip;
  };
  listTip(w.settings.upperList, m.upperTip);
  listTip(w.settings.lowerList, m.lowerTip);
  for (const ControlText& t : m.texts)
    if (rt::ControlDecl* c = find(d.controls, t.id)) {
      if (t.text) c->text = t.text;
      if (t.prompt) c->prompt = t.prompt;
      if (t.tip) c->tip = t.tip;
    }
  return d;
}

// Upper table, keys, link and finds always come from the member; condition, lower table and sort
// headers replace the area's only when given. Tables are appended to the area's, whereas sums
// given by the member replace the area's whole list.
TwoLevelSettings memberSettings(const TwoLevelMember& m, const TwoLevelWindow& w) {
  TwoLevelSettings s = w.settings;
  s.upperTable = m.upper;
  s.upperKey = m.upperKey;
  s.upperLink = m.upperLink;
  if (*m.upperCondition) s.upperCondition = m.upperCondition;
  s.upperFind = m.upperFind;
  if (m.upperSortHeader) s.upperSortHeader = *m.upperSortHeader;
  if (m.lowerTable) s.lowerTable = m.lowerTable;
  s.lowerKey = m.lowerKey;
  s.lowerFind = m.lowerFind;
  if (m.sortHeader) s.sortHeader = *m.sortHeader;
  for (rt::TableDef* t : m.tables) s.tables.push_back(t);
  const std::vector<rt::ControlDecl>& controls = w.decl.controls;
  if (!m.sums.empty()) {
    s.sums.clear();
    // A sum is dropped when its total names no control of the area or one not bound to a decimal
    // field.
    for (const MemberSum& sum : m.sums)
      if (const rt::ControlDecl* c = find(controls, sum.total))
        if (auto* total = dynamic_cast<rt::DecimalField*>(c->bind.field()))
          s.sums.push_back({sum.source, total});
  }
  // The sums into the controls the member has not.
  std::erase_if(s.sums, [&](const ListSum& sum) {
    // Searches the area's full control list, because the member's own declaration no longer holds
    // the removed controls.
    return std::any_of(controls.begin(), controls.end(), [&](const rt::ControlDecl& c) {
      return without(m, c) && c.bind.field() == sum.total;
    });
  });
  return s;
}

}  // namespace

Columns vehicleColumns(int codeWidth, int descriptionWidth) {
  return [codeWidth, descriptionWidth](ListBrowse& b) {
    b.AddField(dict::UNI.CODIGO, {"Código", codeWidth, "@s10", 'L', 2});
    b.AddField(dict::UNI.DESCRIPCION, {"Descripción", descriptionWidth, "@s30", 'L', 2});
    b.AddField(dict::UNI.ID);
  };
}

Columns driverColumns(int codeWidth, int nameWidth) {
  return [codeWidth, nameWidth](ListBrowse& b) {
    b.AddField(dict::CHO.CODIGO, {"Código", codeWidth, "@s10", 'L', 2});
    b.AddField(dict::CHO.NOMBRE, {"Nombre", nameWidth, "@s30", 'L', 2});
    b.AddField(dict::CHO.ID);
  };
}

// The base arguments read `w` before its two functions are moved out, as bases are initialised
// ahead of members. Only a reference to `m` is kept, so the member must outlive the window.
TwoLevelTable::TwoLevelTable(const TwoLevelMember& m, TwoLevelWindow w, std::string detail,
                             std::string master)
    : TwoLevelQuery(m.name, memberDeclaration(m, w), memberSettings(m, w), std::move(detail),
                    std::move(master)),
      m_(m),
      upper_(std::move(w.upper)),
      lower_(std::move(w.lower)) {}

// An area's function receives the member and decides itself where the member's columns go. Without
// one the member's upperColumns is called directly and must not be empty.
void TwoLevelTable::SetupUpper(ListBrowse& b) {
  if (upper_)
    upper_(m_, b);
  else
    m_.upperColumns(b);
}

void TwoLevelTable::SetupLower(ListBrowse& b) {
  if (lower_)
    lower_(m_, b);
  else
    m_.lowerColumns(b);
}

void RunTwoLevel(const TwoLevelMember& m, const TwoLevelWindow& window, std::string detail,
                 std::string master) {
  // Traced before the two filters are moved into the window.
  cl::TraceCall(m.name, detail, master);
  TwoLevelTable w(m, window, std::move(detail), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace shell
