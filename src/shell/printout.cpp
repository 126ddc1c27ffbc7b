#include "shell/printout.h"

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
  cl::Transaction tx({&printed});
  if (tx.status() != cl::LevelBenign) return tx.status();
  // The lines of any document go, not only this one's.
  printed.SetRecordOrder();
  while (printed.Next() == cl::LevelBenign) printed.Delete();

  for (const PrintLineSource& src : sources) {
    cl::FileManager& lines = cl::access(*src.lines);
    if (lines.Open() != cl::LevelBenign) continue;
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
      for (auto [field, value] :
           {std::pair{out.quantity, &line.quantity}, std::pair{out.price, &line.price},
            std::pair{out.amount, &line.amount}})
        if (!field->set(*value)) field->clear();
      printed.Insert();
    }
    lines.Close();
  }
  return tx.Commit();
}

}  // namespace shell::report
