#pragma once
// Laid-out report pages: what the report engine produces and every output
// (preview, printer, PDF, HTML, text) draws. Units are thousandths of an inch
// from the page's top-left corner.

#include <QImage>
#include <string>
#include <vector>

class QPainter;

namespace cl {

struct ReportFont {
  std::string face = "Arial";
  double points = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

enum class HAlign { Left, Center, Right };

struct PageItem {
  enum class Kind { Text, Line, Box, Image, Check, Radio };
  Kind kind = Kind::Text;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::string text;  // UTF-8; the caption of a check box or radio
  ReportFont font;
  HAlign align = HAlign::Left;
  unsigned color = 0;  // 0x00BBGGRR of text and lines
  int fill = -1;       // 0x00BBGGRR fill of a box, -1 none
  int lineWidth = 10;
  bool checked = false;
  QImage image;
};

struct ReportPage {
  int width = 8500;
  int height = 11000;
  std::vector<PageItem> items;
};

struct ReportDocument {
  std::string title;
  std::string creator;
  std::string producer;
  std::string subject;
  std::string author;
  std::string keywords;
  std::string jobName;
  bool landscape = false;
  std::vector<ReportPage> pages;
};

// Helpers to build pages.
PageItem textItem(int x, int y, int w, int h, std::string text, ReportFont font = {},
                  HAlign align = HAlign::Left);
PageItem lineItem(int x1, int y1, int x2, int y2, int width = 10);
PageItem boxItem(int x, int y, int w, int h, int fill = -1);

// The face drawn for a report font name ("Arial", "MS Sans Serif" -> Liberation Sans).
std::string drawnFace(const std::string& face);
// Draws a page scaled so that one thousandth of an inch is `scale` device units.
void paintPage(QPainter& p, const ReportPage& page, double scale);

}  // namespace cl
