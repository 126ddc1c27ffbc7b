#pragma once
// The file outputs a report's preview offers besides the printer: HTML, PDF
// and text writers with their settings, gathered by the output selector in
// the order they were added.
//
//   cl::PdfGenerator pdf;
//   pdf.creator = "marvesta";
//   pdf.producer = pdf.subject = "ReporteCargasUnidad";
//   cl::OutputTargetSelector targets;
//   targets.AddGenerator(html); targets.AddGenerator(pdf); targets.AddGenerator(text);

#include <functional>
#include <string>
#include <vector>

#include "classlib/reportpage.h"
#include "classlib/reportwriters.h"

namespace cl {

class OutputGenerator {
 public:
  virtual ~OutputGenerator() = default;
  // What the output choice shows ("HTML", "PDF", "Texto").
  virtual std::string name() const = 0;
  // The file name's ending (".pdf") and the save dialog's filter.
  virtual std::string extension() const = 0;
  virtual std::string filterName() const = 0;
  // The writer's settings, just before it writes.
  virtual void SetupHook() {}
  // Writes the pages; false with *error when the file cannot be written.
  virtual bool write(ReportDocument& doc, const std::string& path, std::string* error) = 0;
};

class HtmlGenerator : public OutputGenerator {
 public:
  // Document name, navigation texts, folders (created when missing).
  HtmlOptions options;
  std::string name() const override { return "HTML"; }
  std::string extension() const override { return ".html"; }
  std::string filterName() const override { return "Página HTML"; }
  bool write(ReportDocument& doc, const std::string& path, std::string* error) override;
};

class PdfGenerator : public OutputGenerator {
 public:
  // Document information.
  std::string title = "Reporte";
  std::string creator;   // APPNAME
  std::string producer;  // PROGNAME
  std::string subject;
  std::string author;
  std::string keywords;
  std::string name() const override { return "PDF"; }
  std::string extension() const override { return ".pdf"; }
  std::string filterName() const override { return "Documento PDF"; }
  bool write(ReportDocument& doc, const std::string& path, std::string* error) override;
};

class TxtGenerator : public OutputGenerator {
 public:
  // Marks, frame and fill characters; no margins; every page in one file,
  // its lines from the page's height (six to the inch).
  TextOptions options;
  std::string name() const override { return "Texto"; }
  std::string extension() const override { return ".txt"; }
  std::string filterName() const override { return "Texto"; }
  bool write(ReportDocument& doc, const std::string& path, std::string* error) override;
};

// Sees every document a generator writes, as it begins to (for tests:
// the pages a report laid out); gives back the one it replaces.
using WrittenDocumentObserver = std::function<void(const ReportDocument&)>;
WrittenDocumentObserver setWrittenDocumentObserver(WrittenDocumentObserver observer);

// The generators offered, in the order added; each may be switched off.
class OutputTargetSelector {
 public:
  void AddGenerator(OutputGenerator& generator, bool enabled = true);
  // Enabled generators, in order.
  std::vector<OutputGenerator*> generators() const;
  OutputGenerator* find(const std::string& name) const;

 private:
  std::vector<std::pair<OutputGenerator*, bool>> list_;
};

// The generators every report offers (HTML, PDF, text) with the settings
// the reports give them; the PDF's information is set per report.
struct StandardOutputs {
  HtmlGenerator html;
  PdfGenerator pdf;
  TxtGenerator text;
  OutputTargetSelector selector;
  // creator: APPNAME; producer and subject: the procedure's name.
  StandardOutputs(std::string creator, std::string procedure);
  StandardOutputs(const StandardOutputs&) = delete;
  StandardOutputs& operator=(const StandardOutputs&) = delete;
};

// A file name made from a title: the characters a path may not hold
// replaced by "_", never empty ("Reporte").
std::string fileNameFromTitle(const std::string& title);

}  // namespace cl
