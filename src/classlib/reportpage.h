#pragma once
// Laid-out report pages: what the report engine produces and every output
// (preview, printer, PDF, HTML, text) draws. Units are thousandths of an inch
// from the page's top-left corner.

#include <QImage>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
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

// The pages of a document, held compact so that a report of any number of
// pages takes little memory: every page but the last is kept encoded (its
// numbers as variable-length integers, each font and picture once), in
// memory up to a few megabytes and past them in a temporary file of its
// own; a page is decoded each time it is read. The last page is the one
// being laid out: back() gives it as it is. Copies share the encoded pages.
class PageList {
 public:
  PageList();
  PageList(std::initializer_list<ReportPage> pages);
  PageList& operator=(std::initializer_list<ReportPage> pages);

  std::size_t size() const { return entries_.size() + (last_ ? 1 : 0); }
  bool empty() const { return size() == 0; }
  // Adds a page after the others: it becomes the last one, and the one
  // that was last is encoded.
  void push_back(ReportPage page);
  void clear();

  // Page i (from 0) as a copy; front() the first.
  const ReportPage operator[](std::size_t i) const;
  const ReportPage front() const { return (*this)[0]; }
  ReportPage& back() { return *last_; }
  const ReportPage& back() const { return *last_; }
  // The pictures page i draws (its image items with a picture and a size).
  int pictures(std::size_t i) const;
  // Bytes the encoded pages take in memory (those in the file not counted).
  std::size_t memoryBytes() const;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ReportPage;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const ReportPage;
    const_iterator(const PageList* list, std::size_t at) : list_(list), at_(at) {}
    const ReportPage operator*() const { return (*list_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }
    bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

   private:
    const PageList* list_;
    std::size_t at_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  struct Store;

 private:
  struct Entry {
    std::uint64_t offset = 0;
    std::uint32_t bytes = 0;
    bool inFile = false;
    int pictures = 0;
  };
  void seal();

  std::shared_ptr<Store> store_;
  std::vector<Entry> entries_;
  std::optional<ReportPage> last_;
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
  PageList pages;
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
