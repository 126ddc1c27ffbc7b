// Every report and printout over the walk's data, each field at its widest
// (holdTheWidestValues()): every number prints whole, no "#", and none runs
// into another number or out of its place into the text beside it. The work orders' report by date
// ran its closing total into the taxes ("0.00999,999,999.99") and printed
// "############" from 10,000,000.00 up; the fuel report by vehicle printed
// quantities of 1,500.00 as "#######".

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "classlib/reportoutput.h"
#include "classlib/reportwriters.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "windows_fixture.h"

namespace apptest {

namespace {

// A text as the page draws it: its span across the line and its height.
struct Drawn {
  double left, right;
  int top, bottom;
  std::string text;
  int x, w;  // its place
  bool number() const {
    std::string t = text;
    t.erase(0, t.find_first_not_of(' '));
    if (!t.empty() && t.front() == '-') t.erase(0, 1);
    return !t.empty() && std::isdigit(static_cast<unsigned char>(t.front())) &&
           t.find_first_not_of("0123456789,.") == std::string::npos;
  }
  // Drawn past its place.
  bool astray() const { return w > 0 && (left < x - 5 || right > x + w + 5); }
};

Drawn drawn(const cl::PageItem& it) {
  const double width = cl::textWidth(it.text, it.font);
  const int high = it.h > 0 ? it.h : static_cast<int>(it.font.points * 1000 / 72);
  double left = it.x;
  if (it.w > 0 && it.align == cl::HAlign::Right) left = it.x + it.w - width;
  if (it.w > 0 && it.align == cl::HAlign::Center) left = it.x + (it.w - width) / 2;
  Drawn d{left, left + width, it.y, it.y + high, it.text, it.x, it.w};
  // A text, printed whole past its place, is judged in its place.
  if (!d.number() && it.w > 0) {
    d.left = std::max(d.left, static_cast<double>(it.x));
    d.right = std::min(d.right, static_cast<double>(it.x + it.w));
  }
  return d;
}

std::string at(const Drawn& d) {
  return "\"" + d.text + "\" (" + std::to_string(static_cast<int>(d.left)) + ".." +
         std::to_string(static_cast<int>(d.right)) + ")";
}

// The faults of a page: a number shown as "#", a number over another one
// of its line or, out of its place, over a text. (A long text past its
// place over the next is a text's, printed whole as texts are.)
std::vector<std::string> pageFaults(const cl::ReportPage& page) {
  std::vector<std::string> out;
  std::vector<Drawn> texts;
  for (const cl::PageItem& it : page.items) {
    if (it.kind != cl::PageItem::Kind::Text) continue;
    std::string t = it.text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.find_first_not_of(' ') == std::string::npos) continue;
    if (t.find("##") != std::string::npos) out.push_back("\"" + t + "\" is a number cut");
    texts.push_back(drawn(it));
  }
  std::sort(texts.begin(), texts.end(),
            [](const Drawn& a, const Drawn& b) { return a.top < b.top; });
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size() && texts[j].top < texts[i].bottom; ++j) {
      const Drawn& a = texts[i];
      const Drawn& b = texts[j];
      // One line: most of the lower text's height within the other's.
      const int shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      if (shared * 2 < std::min(a.bottom - a.top, b.bottom - b.top)) continue;
      if (a.left >= b.right - 5 || b.left >= a.right - 5) continue;
      if ((a.number() && b.number()) || (a.number() && a.astray()) || (b.number() && b.astray()))
        out.push_back(at(a) + " runs into " + at(b));
    }
  return out;
}

bool isReport(const std::string& procedure) {
  std::string lower;
  for (char ch : procedure)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.rfind("reporte", 0) == 0;
}

TEST_F(WindowsTest, EveryReportAndPrintoutPrintsItsWidestValuesWholeAndApart) {
  holdTheWidestValues();
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  const std::string file = path("reporte.txt");
  pf::FileDialogResponder files = pf::setFileDialogResponder(
      [&file](const pf::FileDialogRequest&) { return std::optional<std::string>(file); });
  std::vector<std::string> faults;
  std::string name;
  int pages = 0, reports = 0;
  cl::WrittenDocumentObserver before =
      cl::setWrittenDocumentObserver([&](const cl::ReportDocument& doc) {
        ++reports;
        for (std::size_t p = 0; p < doc.pages.size(); ++p) {
          ++pages;
          for (const std::string& f : pageFaults(doc.pages[p]))
            faults.push_back(name + " page " + std::to_string(p + 1) + ": " + f);
        }
      });
  int run = 0;
  for (const std::string& procedure : rt::registeredProcedures()) {
    if (!isReport(procedure)) continue;
    name = procedure;
    ++run;
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    if (!d.run([&] { rt::callProcedure(procedure, 0); }))
      faults.push_back(procedure + ": " + d.error());
  }
  cl::setWrittenDocumentObserver(before);
  pf::setFileDialogResponder(files);
  cl::iniManager().Kill();
  EXPECT_GT(run, 90);
  EXPECT_EQ(reports, run);
  EXPECT_GE(pages, run);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace

}  // namespace apptest
