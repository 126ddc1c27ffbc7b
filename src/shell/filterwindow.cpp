#include "shell/filterwindow.h"

#include "classlib/calendar.h"
#include "classlib/viewmanager.h"
#include "dictionary/vehicles.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "shell/globals.h"
#include "shell/session.h"

namespace shell {

std::string quotedAt(std::string_view text, int width) {
  std::string padded(text);
  std::size_t n = rt::charCount(padded);
  if (width > 0 && n < static_cast<std::size_t>(width))
    padded.append(static_cast<std::size_t>(width) - n, ' ');
  return rt::quoteForExpression(padded);
}

void appendCondition(std::string& filter, std::string_view condition) {
  if (!filter.empty()) filter += " and ";
  filter += condition;
}

std::string dayText(rt::DayNumber day) { return std::to_string(day); }

bool chosen(std::string_view value, std::string_view text) {
  return rt::compareText(value, text) == 0;
}

std::string orderField(std::string_view choice,
                       std::initializer_list<std::pair<const char*, const char*>> fields) {
  for (const auto& [name, field] : fields)
    if (chosen(choice, name)) return field;
  return {};
}

bool blankText(std::string_view text) { return text.find_first_not_of(' ') == std::string::npos; }

// --- The worksheet ---------------------------------------------------------------

namespace {

constexpr std::uint8_t kFontBits = 192;

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void failed(const std::string& fileName) {
  rt::message("No se pudo escribir el archivo " + fileName +
                  ". Verifique que no esté abierto en otro programa.",
              "Excel", rt::MessageIcon::Exclamation);
}

}  // namespace

SheetResult ExportSheet(const SheetLayout& layout, const SheetRows& rows) {
  XlsWriter xls;
  const std::string path = rt::tableFilePath(layout.fileName);
  if (xls.Create(path) != 0) {
    failed(layout.fileName);
    return SheetResult::Failed;
  }
  int err = 0;
  auto keep = [&err](int rc) {
    if (!err) err = rc;
  };
  if (layout.widths) layout.widths(xls);
  keep(xls.WriteCell(XlsWriter::Label, kFontBits, XlsWriter::AlignLeft, 0,
                     trimRight(GLO.EMPRESA.get()), 1, 1));
  keep(xls.WriteCell(XlsWriter::Label, kFontBits, XlsWriter::AlignLeft, 0, layout.title, 1, 2));
  for (const SheetLayout::Note& n : layout.notes)
    keep(xls.WriteCell(XlsWriter::Label, kFontBits, XlsWriter::AlignLeft, 0, n.text, n.column,
                       n.row));
  for (std::size_t c = 0; c < layout.columns.size(); ++c)
    keep(xls.WriteCell(XlsWriter::Label, kFontBits, layout.columns[c].headerAlign, 0,
                       layout.columns[c].header, static_cast<int>(c) + 1, layout.headerRow));

  bool truncated = false;
  int row = layout.headerRow + 1;
  std::vector<SheetCell> cells;
  while (!err) {
    cells.clear();
    if (!rows(cells)) break;
    if (row > XlsWriter::kMaxRows) {
      truncated = true;
      break;
    }
    for (std::size_t c = 0; c < cells.size() && c < layout.columns.size(); ++c) {
      const SheetCell& cell = cells[c];
      const int column = static_cast<int>(c) + 1;
      const XlsWriter::Align align = layout.columns[c].align;
      switch (cell.kind) {
        case SheetCell::Text: {
          std::string text = trimRight(cell.text);
          if (layout.skipEmptyCells && text.empty()) break;
          keep(xls.WriteCell(XlsWriter::Label, kFontBits, align, 0, text, column, row));
          break;
        }
        case SheetCell::Number:
          if (layout.skipEmptyCells && cell.number == 0) break;
          keep(xls.WriteCell(XlsWriter::Number, kFontBits, align, 0, cell.number, column, row));
          break;
        case SheetCell::Date:
          if (cell.day != 0)
            keep(xls.WriteCell(XlsWriter::Number, kFontBits, align, XlsWriter::kDateFormat,
                               XlsWriter::dateSerial(cell.day), column, row));
          break;
      }
    }
    ++row;
  }
  keep(xls.Close());
  if (err) {
    failed(layout.fileName);
    return SheetResult::Failed;
  }
  if (truncated)
    rt::message("La hoja llegó a su límite de " + std::to_string(XlsWriter::kMaxRows) +
                    " renglones; los registros siguientes no se exportaron.",
                "Excel", rt::MessageIcon::Exclamation);
  rt::message("Conversión finalizada");
  pf::openWithAssociatedProgram(path);
  return truncated ? SheetResult::Truncated : SheetResult::Written;
}

void ExportView(const SheetView& source, const SheetLayout& layout,
                const std::function<void(std::vector<SheetCell>&)>& row) {
  cl::FileManager& primary = *source.primary;
  if (primary.Open() != cl::LevelBenign) return;
  for (const SheetJoin& j : source.joins) j.file->Open();
  cl::ViewManager view(primary);
  for (const SheetJoin& j : source.joins) view.AddJoin(*j.file, *j.key, *j.link);
  view.AddSortOrder(source.key);
  if (!source.order.empty()) view.AppendOrder(source.order);
  view.SetPassReading(true);
  if (view.SetFilter(source.filter) == cl::LevelBenign && view.Open() == cl::LevelBenign &&
      view.Restart() == cl::LevelBenign)
    ExportSheet(layout, [&view, &row](std::vector<SheetCell>& cells) {
      if (view.Next() != cl::LevelBenign) return false;
      row(cells);
      return true;
    });
  view.Close();
  for (auto j = source.joins.rbegin(); j != source.joins.rend(); ++j) j->file->Close();
  primary.Close();
}

void VehicleDrop(cl::FileDrop& drop, cl::WindowManager& window, const char* id, rt::Field& target,
                 rt::TableDef& table, dict::UnidadesRecord& vehicle) {
  drop.Init(window, window.control(id), target, cl::access(table));
  drop.AddSortOrder(vehicle.KeyCodigo);
  drop.AddField(vehicle.CODIGO, "Código", "@s10", 45);
  drop.AddField(vehicle.DESCRIPCION, "Descripción", "@s30", 120);
  drop.AddUpdateField(vehicle.CODIGO, target);
}

// --- The window ------------------------------------------------------------------

FilterWindow::FilterWindow(std::string name, rt::WindowDecl decl, int option)
    : ProcedureWindow(std::move(name), std::move(decl)), option_(option) {}

int FilterWindow::Init() {
  int rc = ProcedureWindow::Init();
  if (rc != cl::LevelBenign) return rc;
  enterAsTab = true;
  enterPressesButtons = false;
  AddResponseButton("?CANCEL", cl::RequestCancelled);
  OpenWindow();
  ApplyColours();
  rt::Window& w = window();
  struct Dress {
    const char* id;
    const char* icon;
    const char* text;
    const char* tip;
    Right right;
  };
  const Dress dresses[] = {
      {"?VER", "ver.ico", "R&evisar", "Consula de datos", Right::View},
      {"?REPORTE", "print.ico", "&Reporte", "Reporte impreso", Right::Print},
      {"?EXCEL", "excel.ico", "E&xcel", "Exportación a Excel", Right::Export},
      {"?CANCEL", "volver.ico", "&Volver", "Regreso al menú", Right::View},
  };
  for (const Dress& d : dresses) {
    const int c = control(d.id);
    if (!c) continue;
    w.setProp(c, rt::Prop::Icon, rt::Value(d.icon));
    w.setProp(c, rt::Prop::Text, rt::Value(d.text));
    w.setProp(c, rt::Prop::Msg, rt::Value(d.tip));
    w.setProp(c, rt::Prop::Tip, rt::Value(d.tip));
    if (std::string_view(d.id) != "?CANCEL" && !hasRight(d.right, option_)) w.disable(c);
  }
  Setup();
  ShowGroups();
  AlertEnter();
  SetAlerts();
  return cl::LevelBenign;
}

void FilterWindow::AddCriterion(std::string_view list, rt::TextField& value,
                                std::string_view rangeGroup, std::string_view specificGroup) {
  criteria_.push_back({control(list), &value, control(rangeGroup), control(specificGroup)});
}

void FilterWindow::AddCodeEntry(std::string_view entry, std::string_view button,
                                rt::TextField& value, CodeCheck exists, CodeLookup lookup) {
  codes_.push_back({control(entry), control(button), &value, std::move(exists), std::move(lookup)});
}

void FilterWindow::AddCalendar(std::string_view button, rt::DateField& date) {
  calendars_.push_back({control(button), &date});
}

void FilterWindow::ShowGroups() {
  rt::Window& w = window();
  for (const Criterion& c : criteria_) {
    const std::string& v = c.value->get();
    auto show = [&w](int group, bool on) {
      if (!group) return;
      if (on)
        w.unhide(group);
      else
        w.hide(group);
    };
    show(c.range, rt::compareText(v, kRango) == 0);
    show(c.specific, rt::compareText(v, kEspecifica) == 0 || rt::compareText(v, kEspecifico) == 0);
  }
}

bool FilterWindow::takeCriterion(int control) {
  for (const Criterion& c : criteria_)
    if (c.list == control) {
      Update();
      ShowGroups();
      return true;
    }
  return false;
}

int FilterWindow::TakeNewSelection() {
  int rc = ProcedureWindow::TakeNewSelection();
  if (rc != cl::LevelBenign) return rc;
  takeCriterion(field());
  return cl::LevelBenign;
}

int FilterWindow::TakeAccepted() {
  int rc = ProcedureWindow::TakeAccepted();
  if (rc != cl::LevelBenign) return rc;
  const int f = field();
  if (!f) return cl::LevelBenign;
  if (takeCriterion(f)) return cl::LevelBenign;
  rt::Window& w = window();
  for (const CodeEntry& c : codes_) {
    if (f == c.entry) {
      Update();
      std::string code = c.value->get();
      if (code.find_first_not_of(' ') == std::string::npos || c.exists(code))
        return cl::LevelBenign;
      if (c.lookup(code)) {
        *c.value = code;
      } else {
        w.select(c.entry);
      }
      w.display();
      return cl::LevelBenign;
    }
    if (f == c.button) {
      Update();
      std::string code = c.value->get();
      if (c.lookup(code)) *c.value = code;
      w.display();
      return cl::LevelBenign;
    }
  }
  for (const CalendarButton& c : calendars_) {
    if (f != c.button) continue;
    Update();
    cl::Calendar calendar;
    if (calendar.Ask("Elija una fecha", *c.date) == cl::RequestCompleted) {
      *c.date = calendar.SelectedDate;
      w.display();
    }
    return cl::LevelBenign;
  }
  if (f == control("?VER") || f == control("?REPORTE") || f == control("?EXCEL")) {
    Update();
    if (f == control("?VER"))
      Review();
    else if (f == control("?REPORTE"))
      Report();
    else
      Export();
    Reset(false);
  }
  return cl::LevelBenign;
}

}  // namespace shell
