#include "classlib/reportoutput.h"

#include <set>

#include "runtime/text.h"

namespace cl {

namespace {

// A rule that falls on a line of text would run through the text: it moves
// to the free line above or below, or is left out.
ReportDocument rulesOffTextLines(const ReportDocument& doc, const TextOptions& o) {
  ReportDocument out = doc;
  auto row = [&](double mils) { return static_cast<int>(mils / o.lineHeight); };
  for (ReportPage& page : out.pages) {
    std::set<int> textRows;
    for (const PageItem& it : page.items)
      if (it.kind == PageItem::Kind::Text || it.kind == PageItem::Kind::Check ||
          it.kind == PageItem::Kind::Radio)
        textRows.insert(row(it.y + (it.h > 0 ? it.h : o.lineHeight) / 2.0));
    std::vector<PageItem> kept;
    kept.reserve(page.items.size());
    for (PageItem& it : page.items) {
      bool rule = it.kind == PageItem::Kind::Line && it.h == 0;
      int r = rule ? row(it.y) : 0;
      if (rule && textRows.count(r)) {
        int to = !textRows.count(r + 1) ? r + 1 : !textRows.count(r - 1) && r > 0 ? r - 1 : -1;
        if (to < 0) continue;
        it.y = to * o.lineHeight + o.lineHeight / 2;
      }
      kept.push_back(std::move(it));
    }
    page.items = std::move(kept);
  }
  return out;
}

}  // namespace

bool HtmlGenerator::write(ReportDocument& doc, const std::string& path, std::string* error) {
  SetupHook();
  return writeHtml(doc, path, options, error);
}

bool PdfGenerator::write(ReportDocument& doc, const std::string& path, std::string* error) {
  SetupHook();
  doc.title = title;
  doc.creator = creator;
  doc.producer = producer;
  doc.subject = subject;
  doc.author = author;
  doc.keywords = keywords;
  return writePdf(doc, path, error);
}

bool TxtGenerator::write(ReportDocument& doc, const std::string& path, std::string* error) {
  SetupHook();
  return writeText(rulesOffTextLines(doc, options), path, options, error);
}

void OutputTargetSelector::AddGenerator(OutputGenerator& generator, bool enabled) {
  list_.emplace_back(&generator, enabled);
}

std::vector<OutputGenerator*> OutputTargetSelector::generators() const {
  std::vector<OutputGenerator*> out;
  for (const auto& [g, on] : list_)
    if (on) out.push_back(g);
  return out;
}

OutputGenerator* OutputTargetSelector::find(const std::string& name) const {
  for (const auto& [g, on] : list_)
    if (on && rt::equalsIgnoreCase(g->name(), name)) return g;
  return nullptr;
}

StandardOutputs::StandardOutputs(std::string creator, std::string procedure) {
  // The writers' own defaults are the reports' settings: navigation texts
  // "First" ... "Load Page", folders "_Images" and "_Files", marks "[X]",
  // "(*)", frames "|" "-" "/" "\", the five fills, margins 0.
  html.options.documentName = "Reporte";
  pdf.title = "Reporte";
  pdf.creator = std::move(creator);
  pdf.producer = procedure;
  pdf.subject = std::move(procedure);
  selector.AddGenerator(html);
  selector.AddGenerator(pdf);
  selector.AddGenerator(text);
}

std::string fileNameFromTitle(const std::string& title) {
  std::string out;
  for (char c : rt::clipRight(title)) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      out += '_';
    else
      out += c;
  }
  while (!out.empty() && (out.front() == ' ' || out.front() == '.')) out.erase(out.begin());
  if (out.empty()) out = "Reporte";
  return out;
}

}  // namespace cl
