#include "classlib/reportoutput.h"

#include "runtime/text.h"

namespace cl {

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
  return writeText(doc, path, options, error);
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
