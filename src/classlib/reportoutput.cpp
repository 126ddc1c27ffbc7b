#include "classlib/reportoutput.h"

#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "runtime/text.h"

namespace cl {

namespace {

// A rule that falls on a line of text would run through the text: it takes
// the line above the text when it lies above the text's middle, the line
// below otherwise. When that line holds text too, a line is put in there
// for it (the lines below move down a line), so that every rule stands
// between the texts it stands between on the page.
void rulesOffTextLines(ReportPage& page, const TextOptions& o) {
  const double lh = o.lineHeight;
  auto row = [&](double mils) { return static_cast<int>(mils / lh); };
  auto isText = [](const PageItem& it) {
    return it.kind == PageItem::Kind::Text || it.kind == PageItem::Kind::Check ||
           it.kind == PageItem::Kind::Radio;
  };
  auto middle = [&](const PageItem& it) { return it.y + (it.h > 0 ? it.h : lh) / 2.0; };
  auto isRule = [](const PageItem& it) { return it.kind == PageItem::Kind::Line && it.h == 0; };
  std::map<int, double> textRows;  // row -> the middle of its first text
  for (const PageItem& it : page.items)
    if (isText(it)) textRows.emplace(row(middle(it)), middle(it));
  // Rows before which a line is put in; where each moved rule goes: a row
  // of the page, or (inserted) the line put in before that row.
  std::set<int> inserts;
  struct Place {
    int row;
    bool inserted;
  };
  std::map<std::size_t, Place> moved;
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    const PageItem& it = page.items[i];
    if (!isRule(it)) continue;
    const int r = row(it.y);
    auto text = textRows.find(r);
    if (text == textRows.end()) continue;
    const bool above = it.y < text->second;
    const int to = above ? r - 1 : r + 1;
    if (to >= 0 && !textRows.count(to)) {
      moved[i] = {to, false};
    } else {
      const int before = above ? r : r + 1;
      inserts.insert(before);
      moved[i] = {before, true};
    }
  }
  // Lines put in at or above a row move it down.
  auto shift = [&](int r) {
    return static_cast<int>(std::distance(inserts.begin(), inserts.upper_bound(r)));
  };
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    PageItem& it = page.items[i];
    if (auto m = moved.find(i); m != moved.end()) {
      const int at = m->second.row + shift(m->second.row) - (m->second.inserted ? 1 : 0);
      it.y = static_cast<int>(at * lh + lh / 2);
      continue;
    }
    if (inserts.empty()) continue;
    if (isText(it)) {
      it.y += static_cast<int>(shift(row(middle(it))) * lh);
      continue;
    }
    const int top = shift(row(std::min(it.y, it.y + it.h)));
    const int bottom = shift(row(std::max(it.y, it.y + it.h)));
    it.y += static_cast<int>(top * lh);
    it.h += static_cast<int>((bottom - top) * lh) * (it.h < 0 ? -1 : 1);
  }
}

WrittenDocumentObserver& writtenObserver() {
  static WrittenDocumentObserver observer;
  return observer;
}

void written(const ReportDocument& doc) {
  if (writtenObserver()) writtenObserver()(doc);
}

}  // namespace

WrittenDocumentObserver setWrittenDocumentObserver(WrittenDocumentObserver observer) {
  std::swap(writtenObserver(), observer);
  return observer;
}

bool HtmlGenerator::write(ReportDocument& doc, const std::string& path, std::string* error) {
  SetupHook();
  written(doc);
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
  written(doc);
  return writePdf(doc, path, error);
}

bool TxtGenerator::write(ReportDocument& doc, const std::string& path, std::string* error) {
  SetupHook();
  written(doc);
  return writeText(doc, path, options, error,
                   [this](ReportPage& page) { rulesOffTextLines(page, options); });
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
