#pragma once
// The report engine: prints the bands of a report structure into laid-out
// pages. A detail band first closes and opens the groups whose break value
// changed; a band that does not fit in the rest of the report area starts a
// new page, and every page gets the page header and footer. Totals add the
// details printed and restart when their group starts.
//
//   cl::ReportEngine report(structure);
//   report.Open();
//   for (...) report.PrintBand("?Detail");
//   report.Close();
//   cl::writePdf(report.document(), "out.pdf");

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classlib/reportpage.h"
#include "classlib/reportstructure.h"
#include "runtime/decimal.h"
#include "runtime/value.h"

namespace cl {

// The picture a sum prints through: a number picture too narrow for
// 1,000,000,000.00 (with its places, grouping and sign) widened to show it
// whole; any other picture as it is. The sum keeps the place and size its
// own picture gives it.
std::string sumPicture(const std::string& picture);

class ReportEngine {
 public:
  // The structure must outlive the engine and stay as it is.
  explicit ReportEngine(const ReportStructure& structure);
  ReportEngine(const ReportEngine&) = delete;
  ReportEngine& operator=(const ReportEngine&) = delete;

  const ReportStructure& structure() const { return s_; }

  // Starts an empty document (no page until a band prints).
  void Open();
  bool isOpen() const { return open_; }
  // Prints a detail band (by id; empty: the first), after the group
  // breaks its values cause. False when there is no such band or the
  // report is not open.
  bool PrintBand(std::string_view detailId = {});
  // Closes the open groups (footers, innermost first), prints the closing
  // band and ends the last page.
  void Close();
  // Drops the pages (a cancelled report).
  void Discard();

  // The page being printed (1-based); 0 before the first band.
  int pageNumber() const { return static_cast<int>(doc_.pages.size()); }
  ReportDocument& document() { return doc_; }
  const ReportDocument& document() const { return doc_; }
  // The details printed since Open.
  long long details() const { return detailCount_; }

 private:
  struct Total {
    const ReportControl* control;
    int resetGroup;  // -1: the whole report; -2 never
    int tallyBand;   // index into details; -1 every detail
    rt::Decimal sum;
    long long count = 0;
  };
  struct BandInfo {
    const ReportBand* band = nullptr;
    int group = -1;            // the group it belongs to; -1 none
    std::vector<int> totals;   // index into totals_ per control; -1 none
    std::vector<int> numberW;  // natural width of number controls
  };

  BandInfo makeInfo(const ReportBand& band, int group);
  void startPage();
  void endPage();
  // Prints a band of the report area at the current position (a new page
  // when it does not fit).
  void printBody(const BandInfo& info);
  // A band's growing texts: each moves down what stands below its box by
  // the lines it adds (texts stacked one under the other add up).
  struct Growth {
    // From each y within the band (ascending), how far controls move down.
    std::vector<std::pair<int, int>> shifts;
    int extra = 0;  // how far the band grows
    int at(int y) const;
  };
  Growth growthOf(const BandInfo& info) const;
  void printAt(const BandInfo& info, int x, int y, ReportPage& page, const Growth& growth);
  void openGroups(int from);
  void closeGroups(int downTo);
  void resetTotals(int group);
  void tally(int detail);
  bool sameValue(const rt::Value& a, const rt::Value& b) const;
  ReportFont fontOf(const ReportControl& c) const;
  std::string shown(const ReportControl& c, int totalIndex) const;

  const ReportStructure& s_;
  ReportDocument doc_;
  std::vector<Total> totals_;
  std::vector<BandInfo> details_;
  std::vector<BandInfo> headers_;  // per group; band nullptr when none
  std::vector<BandInfo> footers_;
  BandInfo pageHeader_{};
  BandInfo pageFooter_{};
  BandInfo closing_{};
  std::vector<rt::Value> groupValues_;
  int openGroups_ = 0;  // groups 0 .. openGroups_-1 are open
  bool open_ = false;
  bool pageOpen_ = false;
  int y_ = 0;        // next free position in the report area (page units)
  int pageTop_ = 0;  // where the report area starts on this page
  long long detailCount_ = 0;
  // Values of the structure's records at the last detail printed.
  std::vector<std::vector<rt::Value>> lastDetail_;
};

}  // namespace cl
