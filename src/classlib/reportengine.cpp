/*
 * Lays a report structure out as pages of positioned items in a document, from values read through
 * callbacks at the moment each band prints. Open clears the state, each PrintBand call compares
 * the group values, closes and opens groups, prints a detail and then tallies it, and Close prints
 * the remaining footers and the closing band. All body bands pass through printBody, which owns
 * the vertical position y_ and starts and ends pages, while printAt only places the controls.
 * Footers must show the previous detail, so snapshots of the records are swapped in around them.
 */
#include "classlib/reportengine.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <climits>

#include "classlib/reportwriters.h"
#include "runtime/picture.h"
#include "runtime/text.h"

namespace cl {

namespace {

// False also for a picture that does not parse. Both kinds get a fixed right edge in makeInfo, but
// only Number pictures are ever widened.
bool numberPicture(const std::string& picture) {
  auto p = rt::Picture::parse(picture);
  return p && (p->kind() == rt::Picture::Kind::Number || p->kind() == rt::Picture::Kind::Pattern);
}

int pictureWidth(const std::string& picture) {
  auto p = rt::Picture::parse(picture);
  return p ? p->width() : 0;
}

// The kinds that print through shown(); printAt draws the others itself.
bool isTextKind(ReportControl::Kind k) {
  return k == ReportControl::Kind::String || k == ReportControl::Kind::Field ||
         k == ReportControl::Kind::Sum || k == ReportControl::Kind::Count ||
         k == ReportControl::Kind::PageNumber;
}

// The lines of a text wrapped by words to `width`: its own line breaks kept,
// a word wider than the line cut, at most `maxLines` lines.
std::vector<std::string> wrapText(const std::string& text, double width, const ReportFont& font,
                                  int maxLines) {
  std::vector<std::u32string> lines;
  auto fits = [&](const std::u32string& s) {
    return textWidth(QString::fromStdU32String(s).toStdString(), font) <= width;
  };
  // Measured and cut as UTF-32, so that a piece of a long word never ends inside a multi-byte
  // UTF-8 character.
  std::u32string all = QString::fromStdString(text).toStdU32String();
  std::size_t start = 0;
  // With <=, an empty text or one ending in a line break still gives a last empty paragraph; the
  // trailing empty lines are dropped after the loop.
  while (start <= all.size() && static_cast<int>(lines.size()) < maxLines) {
    std::size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    std::u32string para = all.substr(start, end - start);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    std::u32string line;
    std::size_t i = 0;
    // Tells whether this paragraph has already given a line, so that an empty paragraph keeps its
    // blank line but a used-up one does not add another.
    bool any = false;
    while (i < para.size() && static_cast<int>(lines.size()) < maxLines) {
      std::size_t j = para.find(U' ', i);
      if (j == std::u32string::npos) j = para.size();
      std::u32string word = para.substr(i, j - i);
      i = j + 1;
      // Spaces at the start of a line vanish, because an empty word leaves the line empty;
      // repeated spaces inside a line are kept.
      std::u32string joined = line.empty() ? word : line + U' ' + word;
      if (fits(joined)) {
        line = std::move(joined);
        continue;
      }
      if (!line.empty()) {
        lines.push_back(line);
        any = true;
        line.clear();
        if (static_cast<int>(lines.size()) >= maxLines) break;
      }
      // A word wider than the line goes in pieces.
      while (!word.empty() && !fits(word) && static_cast<int>(lines.size()) < maxLines) {
        // At least one character is taken even when it is wider than the line, otherwise the loop
        // would never end.
        std::size_t n = 1;
        while (n < word.size() && fits(word.substr(0, n + 1))) ++n;
        lines.push_back(word.substr(0, n));
        any = true;
        word.erase(0, n);
      }
      // What is left of the word starts the next line, and the following words may still join it.
      line = std::move(word);
    }
    if (static_cast<int>(lines.size()) < maxLines && (!line.empty() || !any)) lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::vector<std::string> out;
  for (const std::u32string& l : lines) out.push_back(QString::fromStdU32String(l).toStdString());
  return out;
}

}  // namespace

// Gives the picture itself when it holds a ten-digit number, otherwise the narrowest widening up
// to 40 that does. The choice rests on the picture alone, not on the value printed, so all values
// of a control share one format. A picture that is not a Number, or that no width satisfies, comes
// back unchanged.
std::string sumPicture(const std::string& picture) {
  auto p = rt::Picture::parse(picture);
  if (!p || p->kind() != rt::Picture::Kind::Number) return picture;
  // "@n", the sign and grouping marks, the width, the rest.
  const std::string& text = p->text();
  const bool signedPicture = text.size() > 2 && text[2] == '-';
  // The sign needs a place of its own, so a signed picture is tried with the negative number.
  const rt::Value reach(*rt::Decimal::parse(signedPicture ? "-1000000000" : "1000000000"));
  if (rt::format(reach, text).find('#') == std::string::npos) return picture;
  // Skips "@n" and the marks to find the width: "@n-9.2" splits into "@n-", "9" and ".2", and only
  // the middle part is replaced.
  std::size_t digits = 2;
  while (digits < text.size() && (text[digits] == '-' || text[digits] == '_')) ++digits;
  std::size_t end = digits;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  for (int width = p->width() + 1; width <= 40; ++width) {
    std::string wider = text.substr(0, digits) + std::to_string(width) + text.substr(end);
    if (rt::format(reach, wider).find('#') == std::string::npos) return wider;
  }
  return picture;
}

// The band infos and totals keep pointers to the bands and controls in s_, so its lists must not
// change while the engine is in use. A group without header or footer gets an empty info, which
// keeps headers_ and footers_ indexed by group.
ReportEngine::ReportEngine(const ReportStructure& structure) : s_(structure) {
  int n = static_cast<int>(s_.groups.size());
  if (s_.pageHeader) pageHeader_ = makeInfo(*s_.pageHeader, -1);
  if (s_.pageFooter) pageFooter_ = makeInfo(*s_.pageFooter, -1);
  for (int g = 0; g < n; ++g) {
    const ReportGroup& gr = s_.groups[g];
    headers_.push_back(gr.header ? makeInfo(*gr.header, g) : BandInfo{});
    footers_.push_back(gr.footer ? makeInfo(*gr.footer, g) : BandInfo{});
  }
  for (const ReportBand& d : s_.details) details_.push_back(makeInfo(d, -1));
  if (s_.closing) closing_ = makeInfo(*s_.closing, -1);
  groupValues_.resize(n);
}

// Builds the lists that run parallel to the band's controls: the index of each control's total (-1
// for none) and its number width. Indexes are used because totals_ still grows while the bands are
// added.
ReportEngine::BandInfo ReportEngine::makeInfo(const ReportBand& band, int group) {
  BandInfo info;
  info.band = &band;
  info.group = group;
  for (const ReportControl& c : band.controls) {
    int total = -1;
    if (c.kind == ReportControl::Kind::Sum || c.kind == ReportControl::Kind::Count) {
      Total t;
      t.control = &c;
      // A total belongs to its band's group unless resetOn says otherwise. openGroups resets by
      // group index from 0 up, so the negative values -1 and -2 run on until the next Open.
      t.resetGroup = group;
      if (c.resetOn == "*") {
        t.resetGroup = -2;
      } else if (!c.resetOn.empty()) {
        t.resetGroup = -1;
        for (std::size_t g = 0; g < s_.groups.size(); ++g)
          if (rt::equalsIgnoreCase(s_.groups[g].id, c.resetOn)) t.resetGroup = static_cast<int>(g);
      }
      // -1 counts every detail band; otherwise only the detail with this index is tallied.
      t.tallyBand = -1;
      for (std::size_t d = 0; d < s_.details.size(); ++d)
        if (!c.tally.empty() && rt::equalsIgnoreCase(s_.details[d].id, c.tally))
          t.tallyBand = static_cast<int>(d);
      totals_.push_back(t);
      total = static_cast<int>(totals_.size()) - 1;
    }
    info.totals.push_back(total);
    int nw = 0;
    if (isTextKind(c.kind) && c.w == 0 && c.kind != ReportControl::Kind::String &&
        numberPicture(c.picture)) {
      // Numbers keep their right edge where the picture's width ends.
      nw = static_cast<int>(
          textWidth(std::string(static_cast<std::size_t>(pictureWidth(c.picture)), '0'),
                    fontOf(c)) +
          0.5);
    }
    info.numberW.push_back(nw);
  }
  return info;
}

// The control's own face and size win; an empty face or a size of 0 falls back to the report's.
ReportFont ReportEngine::fontOf(const ReportControl& c) const {
  ReportFont f;
  f.face = c.face.empty() ? s_.face : c.face;
  f.points = c.points > 0 ? c.points : s_.points;
  f.bold = c.isBold;
  return f;
}

// No page is started here: the first body band does that, so a report without details has no
// pages.
void ReportEngine::Open() {
  doc_ = ReportDocument();
  doc_.jobName = s_.jobName;
  doc_.landscape = s_.landscape;
  for (Total& t : totals_) {
    t.sum = rt::Decimal();
    t.count = 0;
  }
  std::fill(groupValues_.begin(), groupValues_.end(), rt::Value());
  openGroups_ = 0;
  pageOpen_ = false;
  detailCount_ = 0;
  lastDetail_.clear();
  open_ = true;
}

// Drops the pages and marks the report closed, so a later Close returns at once and prints no
// footers.
void ReportEngine::Discard() {
  doc_.pages.clear();
  open_ = false;
  pageOpen_ = false;
}

// The page joins the document before its header prints, because printAt writes to the last page.
// Header and footer bands are placed from the page's corner, body bands from the area's.
void ReportEngine::startPage() {
  ReportPage page;
  page.width = s_.pageWidth();
  page.height = s_.pageHeight();
  doc_.pages.push_back(std::move(page));
  pageOpen_ = true;
  y_ = s_.area.y;
  if (pageHeader_.band) {
    // A header's growing text moves the report area down with it.
    const Growth growth = growthOf(pageHeader_);
    printAt(pageHeader_, pageHeader_.band->x, pageHeader_.band->y, doc_.pages.back(), growth);
    y_ += growth.extra;
  }
  // The top of the body on this page; printBody compares y_ with it to see whether a body band has
  // already used the page.
  pageTop_ = y_;
}

// Does nothing when no page is open. The footer is printed with an empty Growth, so its controls
// stay at their designed heights.
void ReportEngine::endPage() {
  if (!pageOpen_) return;
  if (pageFooter_.band)
    printAt(pageFooter_, pageFooter_.band->x, pageFooter_.band->y, doc_.pages.back(), Growth());
  pageOpen_ = false;
}

void ReportEngine::printBody(const BandInfo& info) {
  if (!info.band) return;
  if (!pageOpen_) startPage();
  const Growth growth = growthOf(info);
  const int height = info.band->height + growth.extra;
  const int bottom = s_.area.y + s_.area.height;
  // With the area at 1000 and 9000 high, bottom is 10000: a band 600 high at y_ 9500 would end at
  // 10100 and moves to a new page.
  if (y_ + height <= bottom) {
    printAt(info, s_.area.x + info.band->x, y_, doc_.pages.back(), growth);
    y_ += height;
    return;
  }
  // A band that does not fit starts a new page; one taller than a page's
  // area continues on the next pages, cut between its lines.
  if (y_ > pageTop_) {
    // Skipped when the page holds no body band yet, since a fresh page would offer no more room
    // and this one would stay empty.
    endPage();
    startPage();
    if (y_ + height <= bottom) {
      printAt(info, s_.area.x + info.band->x, y_, doc_.pages.back(), growth);
      y_ += height;
      return;
    }
  }
  // The tall band is laid out once on a scratch page from y 0, then dealt out by height. The
  // stable sort lets the loops stop at the first item past the cut and keeps the drawing order of
  // items at the same y.
  ReportPage laid;
  printAt(info, s_.area.x + info.band->x, 0, laid, growth);
  std::stable_sort(laid.items.begin(), laid.items.end(),
                   [](const PageItem& a, const PageItem& b) { return a.y < b.y; });
  std::size_t next = 0;
  int from = 0;  // the band's y at the top of this page's part
  for (;;) {
    // The minimum of one line pitch moves the cut forward even when the header leaves no room, so
    // the loop ends.
    int cut = from + std::max(bottom - y_, kBlockLinePitch);
    // A text the cut would split goes whole to the next page.
    for (std::size_t i = next; i < laid.items.size() && laid.items[i].y < cut; ++i) {
      const PageItem& it = laid.items[i];
      const bool whole = it.kind != PageItem::Kind::Line && it.kind != PageItem::Kind::Box;
      // With a cut at 8000, a text at 7900 that is 200 high lowers the cut to 7900 and opens the
      // next page. An item at the very top of the part is not put off again, or one taller than
      // the page would never print. Lines and boxes do not move the cut.
      if (whole && it.y > from && it.y + it.h > cut) cut = it.y;
    }
    for (; next < laid.items.size() && laid.items[next].y < cut; ++next) {
      PageItem it = laid.items[next];
      it.y = y_ + it.y - from;
      doc_.pages.back().items.push_back(std::move(it));
    }
    if (next == laid.items.size()) {
      // Only the part of the band below the last cut counts on this page.
      y_ += std::max(0, height - from);
      return;
    }
    from = cut;
    endPage();
    startPage();
  }
}

namespace {

// The height is 1.2 times the font size in thousandths of an inch, rounded: 10 points give 167.
// kBlockLinePitch is the lower limit.
int linePitch(const ReportFont& font) {
  const int lineH = static_cast<int>(font.points * 1000.0 / 72.0 * 1.2 + 0.5);
  return std::max(lineH, kBlockLinePitch);
}

}  // namespace

// Takes the largest shift that starts at or above y, not the sum, because each entry already
// includes the shifts above it. With shifts {500, 100} and {800, 250}, y 600 moves by 100 and y
// 900 by 250.
int ReportEngine::Growth::at(int y) const {
  int shift = 0;
  for (const auto& [from, by] : shifts)
    if (y >= from) shift = std::max(shift, by);
  return shift;
}

// Measures the texts before anything is placed, so printBody knows the full height when it decides
// on a page break.
ReportEngine::Growth ReportEngine::growthOf(const BandInfo& info) const {
  Growth g;
  const auto& controls = info.band->controls;
  std::vector<std::size_t> growing;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ReportControl& c = controls[i];
    if (c.grows && isTextKind(c.kind) && c.w > 0) growing.push_back(i);
  }
  // Taken from top to bottom, so that g.at() already knows the growth of the texts above.
  std::stable_sort(growing.begin(), growing.end(),
                   [&](std::size_t a, std::size_t b) { return controls[a].y < controls[b].y; });
  for (std::size_t i : growing) {
    const ReportControl& c = controls[i];
    const std::string text = shown(c, info.totals[i]);
    if (text.empty()) continue;
    const ReportFont font = fontOf(c);
    const int pitch = linePitch(font);
    const int lines = static_cast<int>(wrapText(text, c.w, font, INT_MAX).size());
    // The lines the designed box holds, with a quarter of a pitch of tolerance and at least one.
    // At pitch 167 a height of 300 gives (300 + 41) / 167 = 2 lines, or 334; a text of 5 lines
    // then grows by 835 - 334 = 501.
    const int box = std::max(1, (c.h + pitch / 4) / pitch) * pitch;
    const int extra = lines * pitch - box;
    if (extra <= 0) continue;
    // Below its box everything moves down by its own lines and by those
    // of the texts above it.
    const int by = g.at(c.y) + extra;
    g.shifts.emplace_back(c.y + std::max(c.h, pitch), by);
    // The maximum lets texts side by side share their growth instead of adding it up.
    g.extra = std::max(g.extra, by);
  }
  std::stable_sort(g.shifts.begin(), g.shifts.end());
  return g;
}

// Reads the value at the time of the call, so the records and totals must already be in the state
// the band is to show. Kinds without text give an empty string.
std::string ReportEngine::shown(const ReportControl& c, int totalIndex) const {
  rt::Value v;
  switch (c.kind) {
    case ReportControl::Kind::String:
      return c.text;
    case ReportControl::Kind::Field:
      v = c.value ? c.value() : rt::Value();
      break;
    case ReportControl::Kind::Sum:
      v = totalIndex >= 0 ? rt::Value(totals_[totalIndex].sum) : rt::Value();
      break;
    case ReportControl::Kind::Count:
      v = totalIndex >= 0 ? rt::Value(totals_[totalIndex].count) : rt::Value();
      break;
    case ReportControl::Kind::PageNumber:
      v = rt::Value(pageNumber());
      break;
    default:
      return {};
  }
  if (c.picture.empty()) return v.toText();
  std::string text = rt::format(
      v, c.kind == ReportControl::Kind::Sum || c.whole ? sumPicture(c.picture) : c.picture);
  // A number prints whole, through its picture widened as far as it needs.
  if (text.find('#') != std::string::npos && numberPicture(c.picture))
    if (auto p = rt::Picture::parse(c.picture); p && p->kind() == rt::Picture::Kind::Number) {
      const std::string& pic = p->text();
      std::size_t digits = 2;
      while (digits < pic.size() && (pic[digits] == '-' || pic[digits] == '_')) ++digits;
      std::size_t end = digits;
      while (end < pic.size() && pic[end] >= '0' && pic[end] <= '9') ++end;
      // Here the value itself is tried at each width. If even 40 is too narrow, the text with its
      // '#' is returned.
      for (int width = p->width() + 1; width <= 40; ++width) {
        std::string wider =
            rt::format(v, pic.substr(0, digits) + std::to_string(width) + pic.substr(end));
        if (wider.find('#') == std::string::npos) return wider;
      }
    }
  return text;
}

// Places each control at the band's corner plus its own offset and the shift from the texts grown
// above it. It neither moves y_ nor breaks pages, which lets printBody use it on a scratch page
// too.
void ReportEngine::printAt(const BandInfo& info, int bx, int by, ReportPage& page,
                           const Growth& growth) {
  const auto& controls = info.band->controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ReportControl& c = controls[i];
    int x = bx + c.x, y = by + c.y + growth.at(c.y);
    ReportFont font = fontOf(c);
    int lineH = static_cast<int>(font.points * 1000.0 / 72.0 * 1.2 + 0.5);
    if (isTextKind(c.kind)) {
      std::string text = shown(c, info.totals[i]);
      if (text.empty()) continue;
      // A control without a width takes the number width from makeInfo, so that numbers have an
      // edge to align to.
      int w = c.w > 0 ? c.w : info.numberW[i];
      if (c.wrapped && w > 0) {
        int pitch = linePitch(font);
        // The same rounding as in growthOf, so that a box holds as many lines here as were
        // measured there.
        const int most = c.grows ? INT_MAX : std::max(1, (c.h + pitch / 4) / pitch);
        int k = 0;
        for (std::string& line : wrapText(text, w, font, most)) {
          if (!line.empty()) {
            PageItem it = textItem(x, y + k * pitch, w, lineH, std::move(line), font, c.align);
            it.color = c.color;
            page.items.push_back(std::move(it));
          }
          // Blank lines add no item but still take up their height.
          ++k;
        }
        continue;
      }
      PageItem it = textItem(x, y, w, c.h > 0 ? c.h : lineH, std::move(text), font, c.align);
      it.color = c.color;
      page.items.push_back(std::move(it));
      continue;
    }
    switch (c.kind) {
      case ReportControl::Kind::Line: {
        // For a line, w and h are the offsets of its end point, so a height of 0 draws it level.
        PageItem it = lineItem(x, y, x + c.w, y + c.h, c.lineWidth);
        it.color = c.color;
        page.items.push_back(std::move(it));
        break;
      }
      case ReportControl::Kind::Box: {
        PageItem it = boxItem(x, y, c.w, c.h, c.fill);
        it.color = c.color;
        it.lineWidth = c.lineWidth;
        page.items.push_back(std::move(it));
        break;
      }
      case ReportControl::Kind::Check: {
        PageItem it;
        it.kind = PageItem::Kind::Check;
        it.x = x;
        it.y = y;
        it.h = c.h > 0 ? c.h : lineH;
        // Without a width, the text's own width plus one and a half times the height is used.
        it.w = c.w > 0 ? c.w : static_cast<int>(textWidth(c.text, font) + it.h * 1.5 + 0.5);
        it.text = c.text;
        it.font = font;
        it.color = c.color;
        it.checked = c.value && c.value().truthy();
        page.items.push_back(std::move(it));
        break;
      }
      case ReportControl::Kind::Image: {
        if (!c.value) break;
        std::string bytes = c.value().toText();
        QImage img;
        // Empty or unreadable image data leaves the place blank and the report goes on.
        if (bytes.empty() || !img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                               static_cast<int>(bytes.size())))
          break;
        PageItem it;
        it.kind = PageItem::Kind::Image;
        it.x = x;
        it.y = y;
        it.w = c.w;
        it.h = c.h;
        it.image = std::move(img);
        page.items.push_back(std::move(it));
        break;
      }
      default:
        break;
    }
  }
}

// One text operand makes it a text comparison by key rules; one real makes both doubles; otherwise
// the numbers are compared as they are.
bool ReportEngine::sameValue(const rt::Value& a, const rt::Value& b) const {
  if (a.isText() || b.isText()) return rt::compareKeyText(a.toText(), b.toText()) == 0;
  if (a.kind() == rt::Value::Kind::Real || b.kind() == rt::Value::Kind::Real)
    return a.toDouble() == b.toDouble();
  return a.number() == b.number();
}

void ReportEngine::resetTotals(int group) {
  for (Total& t : totals_)
    if (t.resetGroup == group) {
      t.sum = rt::Decimal();
      t.count = 0;
    }
}

// Opens from the given group inwards. Each group's totals are reset before its header prints, and
// its break value is stored for PrintBand to compare.
void ReportEngine::openGroups(int from) {
  int n = static_cast<int>(s_.groups.size());
  for (int g = from; g < n; ++g) {
    const ReportGroup& gr = s_.groups[g];
    groupValues_[g] = gr.breakOn ? gr.breakOn() : rt::Value();
    resetTotals(g);
    printBody(headers_[g]);
  }
  openGroups_ = n;
}

// Prints footers from the innermost group outwards. Nothing is reset here, so each footer still
// shows its group's totals.
void ReportEngine::closeGroups(int downTo) {
  for (int g = openGroups_ - 1; g >= downTo; --g) printBody(footers_[g]);
  openGroups_ = std::min(openGroups_, downTo);
}

void ReportEngine::tally(int detail) {
  for (Total& t : totals_) {
    if (t.tallyBand >= 0 && t.tallyBand != detail) continue;
    ++t.count;
    if (t.control->kind == ReportControl::Kind::Sum && t.control->value)
      t.sum = t.sum + t.control->value().toDecimal();
  }
}

// An empty id means the first detail band. Returns false, with nothing printed or tallied, when
// the report is not open, has no details or does not know the id.
bool ReportEngine::PrintBand(std::string_view detailId) {
  if (!open_ || details_.empty()) return false;
  int d = 0;
  if (!detailId.empty()) {
    d = -1;
    for (std::size_t i = 0; i < s_.details.size(); ++i)
      if (rt::equalsIgnoreCase(s_.details[i].id, detailId)) d = static_cast<int>(i);
    if (d < 0) return false;
  }
  int n = static_cast<int>(s_.groups.size());
  if (openGroups_ < n) {
    openGroups(openGroups_);
  } else {
    int changed = -1;
    // Stops at the outermost changed group, because all groups inside it must close too. With two
    // groups and a change in group 0, footers 1 and 0 print, then headers 0 and 1.
    for (int g = 0; g < n && changed < 0; ++g) {
      const ReportGroup& gr = s_.groups[g];
      if (gr.breakOn && !sameValue(groupValues_[g], gr.breakOn())) changed = g;
    }
    if (changed >= 0) {
      // The closing footers show the group's last detail.
      std::vector<std::vector<rt::Value>> now;
      if (!lastDetail_.empty()) {
        for (rt::Record* r : s_.records) now.push_back(r->snapshot());
        // Footer controls read the live records, so these go back to the last detail. Only the
        // records listed in s_.records are swapped.
        for (std::size_t i = 0; i < s_.records.size(); ++i) s_.records[i]->restore(lastDetail_[i]);
      }
      closeGroups(changed);
      if (!now.empty())
        for (std::size_t i = 0; i < s_.records.size(); ++i) s_.records[i]->restore(now[i]);
      // Runs after the new values are back, since the headers and the stored break values belong
      // to the new record.
      openGroups(changed);
    }
  }
  printBody(details_[d]);
  // Tallied after printing: a total in the detail band, or in a page footer printed by the break
  // before it, does not include this detail yet.
  tally(d);
  ++detailCount_;
  if (!s_.records.empty()) {
    lastDetail_.resize(s_.records.size());
    for (std::size_t i = 0; i < s_.records.size(); ++i) lastDetail_[i] = s_.records[i]->snapshot();
  }
  return true;
}

// With no detail printed, it prints nothing and only marks the report closed. Otherwise the last
// detail's records stay in place until the last page footer is out, and then the caller's values
// return.
void ReportEngine::Close() {
  if (!open_) return;
  if (detailCount_ > 0) {
    std::vector<std::vector<rt::Value>> now;
    if (!lastDetail_.empty()) {
      for (rt::Record* r : s_.records) now.push_back(r->snapshot());
      for (std::size_t i = 0; i < s_.records.size(); ++i) s_.records[i]->restore(lastDetail_[i]);
    }
    closeGroups(0);
    if (s_.closingAt > 0 && closing_.band) {
      if (!pageOpen_) startPage();
      // A grown closing band rises by its growth, so that it ends where it
      // would have ended.
      const Growth growth = growthOf(closing_);
      // With closingAt 9000 and a growth of 300 the band starts at 8700. If the body already
      // reaches below that, it goes to a new page; if the page header alone reaches below it, the
      // band prints in the normal flow.
      const int at = s_.closingAt - growth.extra;
      if (y_ > at) {
        endPage();
        startPage();
      }
      if (at >= y_)
        printAt(closing_, s_.area.x + closing_.band->x, at, doc_.pages.back(), growth);
      else
        printBody(closing_);
    } else {
      printBody(closing_);
    }
    endPage();
    if (!now.empty())
      for (std::size_t i = 0; i < s_.records.size(); ++i) s_.records[i]->restore(now[i]);
  }
  open_ = false;
}

}  // namespace cl
