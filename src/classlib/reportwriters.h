#pragma once
// File outputs of laid-out report pages: PDF (deflated streams, standard
// fonts with WinAnsi encoding), HTML (a page per file with navigation) and
// plain UTF-8 text lined up in columns. Each writes a page at a time, as it
// reads it from the document.

#include <functional>
#include <string>

#include "classlib/reportpage.h"

namespace cl {

// Returns false and sets *error when the file cannot be written.
bool writePdf(const ReportDocument& doc, const std::string& path, std::string* error = nullptr);

struct HtmlOptions {
  std::string documentName = "Reporte";
  std::string first = "First";
  std::string last = "Last";
  std::string next = "Next";
  std::string prior = "Prior";
  std::string selectPage = "Select Page";
  std::string pagePrefix = "Page_";
  std::string loadPage = "Load Page";
  std::string imagesFolder = "_Images";
  std::string filesFolder = "_Files";
};
// The first page goes to `path`; the others to the files folder beside it,
// pictures to the images folder (both created when missing).
bool writeHtml(const ReportDocument& doc, const std::string& path, const HtmlOptions& options = {},
               std::string* error = nullptr);

struct TextOptions {
  std::string checkOff = "[_]";
  std::string checkOn = "[X]";
  std::string radioOff = "(_)";
  std::string radioOn = "(*)";
  std::string vertical = "|";
  std::string horizontal = "-";
  std::string topLeft = "/";
  std::string topRight = "\\";
  std::string bottomLeft = "\\";
  std::string bottomRight = "/";
  // Darkest to lightest.
  std::string fills[5] = {"\u2588", "\u2593", "\u2592", "\u2591", " "};
  int columnWidth = 55;  // thousandths of an inch per character
  int lineHeight = 167;  // thousandths of an inch per line
};
// The page's lines as text (no trailing blanks).
std::string pageAsText(const ReportPage& page, const TextOptions& options = {});
// Every page into one file, pages separated by a form feed, one page read
// at a time; `each` may change a page before it is written.
bool writeText(const ReportDocument& doc, const std::string& path, const TextOptions& options = {},
               std::string* error = nullptr, const std::function<void(ReportPage&)>& each = {});

// Width in thousandths of an inch of a text in a report font.
double textWidth(const std::string& text, const ReportFont& font);

}  // namespace cl
