#pragma once
// Reports declared as data: the page, the bands (page header and footer,
// break groups with their header and footer, details, a closing band) and
// their controls (texts, fields through pictures, totals, the page number,
// lines, boxes, check boxes). Units are thousandths of an inch.
//
//   cl::ReportStructure r;
//   r.jobName = "Cargas Report";
//   r.area = {250, 990, 7740, 9510};
//   r.pageHeader = cl::ReportBand{"?Header", 250, 156, 7760, 833, {
//       cl::rfield(1396, 0, "@s60", cl::valueOf(GLO.EMPRESA)).width(4969).centred(),
//       cl::rtext(6281, 170, "Página:"), cl::rpage(6948, 170, "@N3")}};
//   r.groups.push_back({"?Unidad", cl::valueOf(CAR.UNIDAD), header, footer});
//   r.details.push_back({"?Detail", 0, 0, 7740, 167, {...}});
//
// Positions of controls are within their band; a band in the report area
// is placed at the area's left edge plus its own x. A page header or
// footer stands where its x and y say on the page.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/reportpage.h"
#include "runtime/field.h"
#include "runtime/value.h"

namespace cl {

using ValueFn = std::function<rt::Value()>;
// The current value of a field or variable, read when the band prints.
ValueFn valueOf(const rt::ValueSource& source);

struct ReportControl {
  enum class Kind {
    String,      // a fixed text
    Field,       // a value through its picture
    Sum,         // the sum of a value over the details printed
    Count,       // the number of details printed
    PageNumber,  // the page's number through its picture
    Line,        // from (x, y) to (x + w, y + h)
    Box,
    Check,  // a check box with its caption, marked while the value is true
    Image   // a picture (the value: the image's bytes)
  };
  Kind kind = Kind::String;
  int x = 0, y = 0;
  int w = 0, h = 0;     // 0: the natural size (numbers: their picture's width)
  std::string text;     // String: the text; Check: the caption
  std::string picture;  // Field, Sum, Count, PageNumber
  ValueFn value;        // Field, Sum, Check, Image
  // Font: empty face and 0 points take the report's.
  std::string face;
  double points = 0;
  bool isBold = false;
  HAlign align = HAlign::Left;
  unsigned color = 0;  // 0x00BBGGRR of text and lines
  int fill = -1;       // boxes: 0x00BBGGRR, -1 none
  int lineWidth = 10;
  // Totals: the group whose start resets them ("" the group of the band
  // they stand in, or the whole report when that band belongs to none;
  // "*" never), and the detail band they tally ("" every detail).
  std::string resetOn;
  std::string tally;
  // Texts: wrapped by words into the lines of the box (w x h), the text's
  // own line breaks kept, as many lines as the box holds.
  bool wrapped = false;
  // Wrapped texts: as many lines as the text needs; the band grows by the
  // lines past the box, and the controls below the box move down with it
  // (a page header's growth moves the report area down; a band taller than
  // the area continues on the next pages).
  bool grows = false;
  // Numbers printed whole, as sums always are: through their picture
  // widened where it is too narrow (sumPicture), in the place and size
  // their own picture gives them.
  bool whole = false;

  ReportControl& width(int v) {
    w = v;
    return *this;
  }
  ReportControl& height(int v) {
    h = v;
    return *this;
  }
  ReportControl& size(int width, int height) {
    w = width;
    h = height;
    return *this;
  }
  ReportControl& bold(bool on = true) {
    isBold = on;
    return *this;
  }
  ReportControl& font(std::string faceName, double size = 0) {
    face = std::move(faceName);
    points = size;
    return *this;
  }
  ReportControl& right() {
    align = HAlign::Right;
    return *this;
  }
  ReportControl& centred() {
    align = HAlign::Center;
    return *this;
  }
  ReportControl& left() {
    align = HAlign::Left;
    return *this;
  }
  ReportControl& resets(std::string group) {
    resetOn = std::move(group);
    return *this;
  }
  ReportControl& tallies(std::string detail) {
    tally = std::move(detail);
    return *this;
  }
  ReportControl& wrap(bool on = true) {
    wrapped = on;
    return *this;
  }
  ReportControl& printedWhole(bool on = true) {
    whole = on;
    return *this;
  }
  ReportControl& grow(bool on = true) {
    wrapped = wrapped || on;
    grows = on;
    return *this;
  }
};

// Shorthands for the declaration tables. Numbers (fields and totals with a
// number picture) are right-aligned in their picture's width.
ReportControl rtext(int x, int y, std::string text);
ReportControl rfield(int x, int y, std::string picture, ValueFn value);
ReportControl rsum(int x, int y, std::string picture, ValueFn value);
ReportControl rcount(int x, int y, std::string picture);
ReportControl rpage(int x, int y, std::string picture);
ReportControl rline(int x1, int y1, int x2, int y2);
ReportControl rhline(int x, int y, int length);
ReportControl rbox(int x, int y, int w, int h, int fill = -1);
ReportControl rcheck(int x, int y, std::string caption, ValueFn value);
ReportControl rimage(int x, int y, int w, int h, ValueFn bytes);
// A value's text wrapped into a box of lines (a note, a description),
// growing past the box to hold every line.
ReportControl rblock(int x, int y, int w, int h, ValueFn value);
// A note: its text wrapped to the width, one line high, growing to hold
// every line.
ReportControl rnote(int x, int y, int w, ValueFn value);
// The pitch of a wrapped text's lines: one report line.
inline constexpr int kBlockLinePitch = 167;

struct ReportBand {
  std::string id;  // "?DETAIL", "?Header" ...
  int x = 0, y = 0;
  int width = 0, height = 0;
  std::vector<ReportControl> controls;
};

// A break group: a change of its value closes the groups inside it and
// itself (footers, innermost first) and opens it again with the groups
// inside (headers).
struct ReportGroup {
  std::string id;
  ValueFn breakOn;
  std::optional<ReportBand> header;
  std::optional<ReportBand> footer;
};

struct ReportArea {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ReportStructure {
  std::string jobName;  // the print job's name ("Cargas Report")
  std::string title;    // the report's title (offered as the output file's name)
  bool landscape = false;
  // Letter paper, as held in portrait.
  int paperWidth = 8500;
  int paperHeight = 11000;
  ReportArea area;  // where the group and detail bands print
  std::string face = "Arial";
  double points = 8;
  std::optional<ReportBand> pageHeader;  // on every page
  std::optional<ReportBand> pageFooter;  // on every page
  std::vector<ReportGroup> groups;       // outermost first
  std::vector<ReportBand> details;
  std::optional<ReportBand> closing;  // after the last group footer
  // The closing band at this y of the page where the bands end (a page of
  // its own when they pass it); 0: right after them.
  int closingAt = 0;
  // The records the bands show: a footer that closes a group prints with
  // their values at the group's last detail, not those of the record that
  // broke the group.
  std::vector<rt::Record*> records;

  int pageWidth() const { return landscape ? paperHeight : paperWidth; }
  int pageHeight() const { return landscape ? paperWidth : paperHeight; }
};

}  // namespace cl
