/*
 * Prints one-document reports and fills the print-line tables they read. FillPrintLines replaces a
 * table's rows in one transaction and keeps numbers too wide for their fields in a static map.
 * PrintedValue looks there while the report runs, so the fill must come first, in the same
 * process. RunPrintout sets order, range and joins on a Printout and then runs it.
 */
#include "shell/printout.h"

#include <map>
#include <utility>

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"

namespace shell::report {

namespace {

// The report procedure with the header's lookups read again at each reset
// and update, after the joins.
class Printout : public cl::ReportProcedure {
 public:
  Printout(const PrintoutPass& p, const cl::ReportStructure& s)
      : ReportProcedure(p.procedure, *p.table, s, p.creator), lookups_(p.lookups) {}

  // Unlike in Update(), the lookups come before the base call, so the base reset already finds the
  // fresh rows; while AcceptAll() holds they are skipped.
  void Reset(bool force) override {
    if (!AcceptAll()) lookups();
    ReportProcedure::Reset(force);
  }
  void Update() override {
    ReportProcedure::Update();
    lookups();
  }

 private:
  void lookups() {
    for (const report::Join& j : lookups_) {
      j.key->component().assign(j.link->value());
      cl::access(*j.table).FetchOrClear(*j.key);
    }
  }
  std::vector<report::Join> lookups_;
};

// The values the last fill of each print-line table could not store, by
// their field and the identity of their print line.
struct Aside {
  // Null when no key of the table numbers itself; wide values are then not kept.
  const rt::Field* id = nullptr;
  std::map<std::pair<const rt::Field*, long long>, rt::Decimal> values;
};

// Keyed by the address of the table's record buffer, which PrintedValue reaches through
// field.owner(). References into a std::map stay valid when other entries are added.
std::map<const rt::Record*, Aside>& asides() {
  static std::map<const rt::Record*, Aside> all;
  return all;
}

const rt::Field* identity(const rt::Record& record) {
  for (const rt::Key* k : record.keys())
    if (k->autoNumber()) return &k->component();
  return nullptr;
}

}  // namespace

void RunPrintout(const PrintoutPass& p, const cl::ReportStructure& s) {
  Printout w(p, s);
  SetIdentity(w, p.producer, p.title);
  w.SetOrder(*p.key);
  if (p.range) w.SetRange(*p.key, *p.range);
  for (const Join& j : p.joins) w.AddJoin(*j.table, *j.key, *j.link);
  RunStepped(w, *p.step);
}

int AddLabelledValues(std::vector<cl::ReportControl>& controls, const LabelledLayout& at,
                      const std::vector<LabelledValue>& lines) {
  int y = at.firstY;
  for (const LabelledValue& l : lines) {
    controls.push_back(cl::rtext(at.labelX, y, l.label));
    if (l.note) {
      controls.push_back(cl::rnote(at.valueX, y, at.textWidth, cl::valueOf(*l.field)));
      // A note counts as one step here, however long its text.
      y += at.step;
      continue;
    }
    cl::ReportControl value = cl::rfield(at.valueX, y, l.picture, cl::valueOf(*l.field));
    value.width(value.align == cl::HAlign::Right ? at.numberWidth : at.textWidth);
    controls.push_back(value);
    if (l.beside)
      controls.push_back(cl::rfield(at.besideX, y, l.besidePicture, cl::valueOf(*l.beside)));
    y += at.step;
  }
  return y;
}

int FillPrintLines(const PrintLineTable& out, const rt::Value& document,
                   const std::vector<PrintLineSource>& sources) {
  cl::FileManager& printed = cl::access(*out.table);
  Aside& aside = asides()[&printed.record()];
  // The previous fill's values must go with its rows: an identity number used again would
  // otherwise print an old value.
  aside = {identity(printed.record()), {}};
  cl::Transaction tx({&printed});
  if (tx.status() != cl::LevelBenign) return tx.status();
  // The lines of any document go, not only this one's.
  printed.SetRecordOrder();
  while (printed.Next() == cl::LevelBenign) printed.Delete();

  for (const PrintLineSource& src : sources) {
    cl::FileManager& lines = cl::access(*src.lines);
    if (lines.Open() != cl::LevelBenign) continue;
    // The key field must hold the document before SetOrderFrom, which starts at the buffer's
    // values. With document 12 and rows 11, 12, 12, 13 the pass begins at the first 12 and stops
    // at 13.
    rt::Field& link = src.key->component();
    link.assign(document);
    lines.SetOrderFrom(*src.key);
    while (lines.Next() == cl::LevelBenign) {
      if (!rt::identical(link.value(), document)) break;
      const bool found = src.lookup ? src.lookup() : true;
      PrintLine line;
      src.fill(line, found);
      printed.record().clear();
      out.document->assign(document);
      out.description->set(line.description);
      out.unit->set(line.unit);
      std::vector<std::pair<const rt::Field*, rt::Decimal>> wide;
      for (auto [field, value] :
           {std::pair{out.quantity, &line.quantity}, std::pair{out.price, &line.price},
            std::pair{out.amount, &line.amount}})
        if (!field->set(*value)) {
          // A cleared field reads as 0, the mark PrintedValue tests. The value waits in `wide`
          // because the row's identity is read after Insert.
          field->clear();
          wide.emplace_back(field, *value);
        }
      if (printed.Insert() == cl::LevelBenign && aside.id)
        for (const auto& [field, value] : wide)
          aside.values[{field, aside.id->value().toInt()}] = value;
    }
    lines.Close();
  }
  const int rc = tx.Commit();
  if (rc != cl::LevelBenign) aside.values.clear();
  return rc;
}

// The field is captured by reference and looked up by address, so it must outlive the function and
// be the object FillPrintLines wrote through. A value too wide in row 42 was stored as 0 and kept
// under {&field, 42}, where it is found again; a true 0 has no entry and prints as 0.
cl::ValueFn PrintedValue(const rt::DecimalField& field) {
  return [&field]() -> rt::Value {
    const auto a = asides().find(field.owner());
    // The fill left 0 where it kept the value aside.
    if (a != asides().end() && a->second.id && field.get().isZero()) {
      const auto v = a->second.values.find({&field, a->second.id->value().toInt()});
      if (v != a->second.values.end()) return rt::Value(v->second);
    }
    return field.value();
  };
}

cl::ReportControl PrintLineNumber(int x, int y, std::string picture,
                                  const rt::DecimalField& field) {
  return cl::rfield(x, y, std::move(picture), PrintedValue(field)).printedWhole();
}

}  // namespace shell::report
