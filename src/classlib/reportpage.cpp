/*
 * Keeps laid-out report pages in little space and draws them. PageList holds the page being laid
 * out as it is; adding another encodes it into a byte string, which Store puts in memory or in a
 * temporary file while an Entry notes where it lies. Reading a page decodes those bytes afresh.
 * Fonts and pictures are kept once in Store, and encoded pages refer to them by place. The item
 * helpers fill in PageItems, and paintPage draws a whole page at a given scale.
 */
#include "classlib/reportpage.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QFont>
#include <QPainter>
#include <filesystem>
#include <map>

#include "runtime/text.h"

namespace cl {

// --- Pages kept compact -------------------------------------------------------

namespace {

// Seven bits to a byte, the lowest first; a set high bit says that another byte follows. 300
// becomes 0xAC 0x02, and a value below 128 takes one byte.
void putUnsigned(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. The default fill of -1 thus takes one byte instead of ten.
void putSigned(std::string& out, std::int64_t v) {
  putUnsigned(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// The length in bytes goes first, so the text needs no end mark and may hold any byte.
void putText(std::string& out, const std::string& s) {
  putUnsigned(out, s.size());
  out += s;
}

// Reads what the put functions wrote; once past the end every read gives 0.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  std::uint64_t number() {
    std::uint64_t v = 0;
    // Ends after ten bytes at the latest, as shifting a 64-bit number by 64 or more is undefined.
    for (int shift = 0; p_ < end_ && shift < 64; shift += 7) {
      const auto b = static_cast<unsigned char>(*p_++);
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    return v;
  }
  std::int64_t signedNumber() {
    const std::uint64_t u = number();
    // Undoes putSigned: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
  }
  int integer() { return static_cast<int>(signedNumber()); }
  std::string text() {
    const std::uint64_t n = number();
    // A length larger than what is left is cut to it, so the copy stays inside the bytes.
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(n, static_cast<std::uint64_t>(end_ - p_)));
    std::string s(p_, take);
    p_ += take;
    return s;
  }

 private:
  const char* p_;
  const char* end_;
};

// Both seal() and pictures() count with this, so a page's count is the same before and after it is
// encoded.
bool drawsPicture(const PageItem& it) {
  return it.kind == PageItem::Kind::Image && !it.image.isNull() && it.w > 0 && it.h > 0;
}

}  // namespace

struct PageList::Store {
  // Encoded pages kept in memory; later ones go to the file.
  static constexpr std::size_t kMemory = 4u << 20;

  // Encoded pages hold indexes into these two lists, so entries may only be added at the end;
  // removing or moving one would change pages already encoded.
  std::vector<ReportFont> fonts;
  std::vector<QImage> images;
  std::map<qint64, int> imageAt;  // by the picture's cache key
  std::string memory;
  int fd = -1;
  // Where the next page goes in the file; it moves on only once a page is written whole.
  std::uint64_t fileBytes = 0;
  bool noFile = false;  // the file could not be made or written: all in memory

  Store() = default;
  // The destructor closes the descriptor, so two Stores must not hold the same one.
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() {
    if (fd >= 0) ::close(fd);
  }

  // Compares every field of ReportFont. A field added there must be compared here too, or text
  // would come back in a font that differs in it.
  int font(const ReportFont& f) {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      const ReportFont& g = fonts[i];
      if (g.face == f.face && g.points == f.points && g.bold == f.bold && g.italic == f.italic &&
          g.underline == f.underline)
        return static_cast<int>(i);
    }
    fonts.push_back(f);
    return static_cast<int>(fonts.size() - 1);
  }

  // 0 for none, else the picture's place + 1.
  int image(const QImage& img) {
    if (img.isNull()) return 0;
    // emplace leaves a known key alone and returns its entry, so a picture repeated on many pages
    // is stored once. The list's size before the push is the new picture's index.
    auto [it, added] = imageAt.emplace(img.cacheKey(), static_cast<int>(images.size()));
    if (added) images.push_back(img);
    return it->second + 1;
  }

  // A temporary file of our own, gone from the folder as soon as it is made.
  bool openFile() {
    if (fd >= 0) return true;
    if (noFile) return false;
    std::error_code ec;
    std::string path = (std::filesystem::temp_directory_path(ec) / "vz_pages_XXXXXX").string();
    // mkstemp writes the name it chose over the X's in path, and unlink needs that name. The open
    // descriptor keeps the nameless file usable until it is closed.
    fd = ec ? -1 : ::mkstemp(path.data());
    if (fd < 0) {
      noFile = true;
      return false;
    }
    ::unlink(path.c_str());
    return true;
  }

  bool writeFile(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
      const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(fileBytes + done));
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    fileBytes += bytes.size();
    return true;
  }

  // The limit is tested page by page: a large page may go to the file and a smaller one after it
  // still fit in memory, which is why each Entry records its own place. If the file fails, the
  // page goes to memory even past the limit.
  void append(const std::string& bytes, Entry& e) {
    e.bytes = static_cast<std::uint32_t>(bytes.size());
    if (memory.size() + bytes.size() > kMemory && openFile()) {
      e.offset = fileBytes;
      if (writeFile(bytes)) {
        e.inFile = true;
        return;
      }
      noFile = true;  // what the file holds stays readable
    }
    // Set again, since a failed write leaves the file's offset here.
    e.offset = memory.size();
    e.inFile = false;
    memory += bytes;
  }

  // False when the file gives fewer bytes than the entry needs. pread takes the offset itself, so
  // lists sharing this Store do not depend on a common file position.
  bool read(const Entry& e, std::string& out) const {
    if (!e.inFile) {
      out.assign(memory, static_cast<std::size_t>(e.offset), e.bytes);
      return true;
    }
    out.resize(e.bytes);
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n =
          ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(e.offset + done));
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
};

PageList::PageList() : store_(std::make_shared<Store>()) {}

PageList::PageList(std::initializer_list<ReportPage> pages) : PageList() {
  for (const ReportPage& p : pages) push_back(p);
}

PageList& PageList::operator=(std::initializer_list<ReportPage> pages) {
  clear();
  for (const ReportPage& p : pages) push_back(p);
  return *this;
}

void PageList::clear() {
  // A new Store rather than an emptied one: copies of this list may still refer to pages in the
  // old one, which goes away with its last user.
  store_ = std::make_shared<Store>();
  entries_.clear();
  last_.reset();
}

void PageList::push_back(ReportPage page) {
  // Has to come first, as it encodes the page that the next line replaces. A reference taken from
  // back() does not outlive this call.
  seal();
  last_ = std::move(page);
}

// Encodes the last page and leaves last_ empty; without one it does nothing. The order of the
// writes is the format, so a change here needs the same change in operator[].
void PageList::seal() {
  if (!last_) return;
  Store& st = *store_;
  const ReportPage& page = *last_;
  std::string b;
  b.reserve(page.items.size() * 24 + 16);
  putSigned(b, page.width);
  putSigned(b, page.height);
  putUnsigned(b, page.items.size());
  Entry e;
  for (const PageItem& it : page.items) {
    // Kind takes bits 0 to 2, the alignment bits 3 and 4, the check mark bit 5: a checked box
    // aligned right gives 4 + 16 + 32 = 52. A kind above 7 would run into the alignment.
    putUnsigned(b, static_cast<unsigned>(it.kind) | static_cast<unsigned>(it.align) << 3 |
                       (it.checked ? 1u << 5 : 0u));
    putSigned(b, it.x);
    putSigned(b, it.y);
    putSigned(b, it.w);
    putSigned(b, it.h);
    putText(b, it.text);
    putUnsigned(b, static_cast<unsigned>(st.font(it.font)));
    putUnsigned(b, it.color);
    putSigned(b, it.fill);
    putSigned(b, it.lineWidth);
    putUnsigned(b, static_cast<unsigned>(st.image(it.image)));
    if (drawsPicture(it)) ++e.pictures;
  }
  st.append(b, e);
  entries_.push_back(e);
  last_.reset();
}

const ReportPage PageList::operator[](std::size_t i) const {
  // The index just past the encoded pages is the page still being laid out. Anything further gives
  // a blank page of the default size, as do bytes that cannot be read.
  if (i >= entries_.size()) return last_ && i == entries_.size() ? *last_ : ReportPage{};
  const Store& st = *store_;
  std::string bytes;
  ReportPage page;
  if (!st.read(entries_[i], bytes)) return page;
  Reader r(bytes);
  page.width = r.integer();
  page.height = r.integer();
  const std::uint64_t n = r.number();
  page.items.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, bytes.size())));
  // Each item takes at least 11 bytes, one for each value written, so a true count is below the
  // byte count; the bound keeps a wrong one from looping on.
  for (std::uint64_t k = 0; k < n && k < bytes.size(); ++k) {
    PageItem it;
    const std::uint64_t bits = r.number();
    it.kind = static_cast<PageItem::Kind>(bits & 7);
    it.align = static_cast<HAlign>((bits >> 3) & 3);
    it.checked = (bits >> 5) & 1;
    it.x = r.integer();
    it.y = r.integer();
    it.w = r.integer();
    it.h = r.integer();
    it.text = r.text();
    if (const std::uint64_t f = r.number(); f < st.fonts.size())
      it.font = st.fonts[static_cast<std::size_t>(f)];
    it.color = static_cast<unsigned>(r.number());
    it.fill = r.integer();
    it.lineWidth = r.integer();
    // Pictures count from 1 because 0 means none, while font 0 is a real font.
    if (const std::uint64_t img = r.number(); img > 0 && img <= st.images.size())
      it.image = st.images[static_cast<std::size_t>(img - 1)];
    page.items.push_back(std::move(it));
  }
  return page;
}

int PageList::pictures(std::size_t i) const {
  if (i < entries_.size()) return entries_[i].pictures;
  int n = 0;
  if (last_ && i == entries_.size())
    for (const PageItem& it : last_->items) n += drawsPicture(it) ? 1 : 0;
  return n;
}

std::size_t PageList::memoryBytes() const { return store_->memory.size(); }

// --- Building and drawing pages ----------------------------------------------

PageItem textItem(int x, int y, int w, int h, std::string text, ReportFont font, HAlign align) {
  PageItem it;
  it.kind = PageItem::Kind::Text;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.text = std::move(text);
  it.font = std::move(font);
  it.align = align;
  return it;
}

// The end is kept as an offset from the start, so a line from x 500 to x 200 has w -300.
PageItem lineItem(int x1, int y1, int x2, int y2, int width) {
  PageItem it;
  it.kind = PageItem::Kind::Line;
  it.x = x1;
  it.y = y1;
  it.w = x2 - x1;
  it.h = y2 - y1;
  it.lineWidth = width;
  return it;
}

PageItem boxItem(int x, int y, int w, int h, int fill) {
  PageItem it;
  it.kind = PageItem::Kind::Box;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.fill = fill;
  return it;
}

// Looks for part of the name in any case: "Courier New" gives the mono face, "Times New Roman" the
// serif one.
std::string drawnFace(const std::string& face) {
  std::string f = rt::toLower(face);
  if (f.find("courier") != std::string::npos) return "Liberation Mono";
  if (f.find("times") != std::string::npos) return "Liberation Serif";
  return "Liberation Sans";
}

// Red is the lowest byte: 0x0000FF is pure red.
static QColor qcolor(unsigned bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Items are drawn in list order, so a later one covers an earlier one. The painter's own state is
// put back at the end.
void paintPage(QPainter& p, const ReportPage& page, double scale) {
  p.save();
  p.fillRect(QRectF(0, 0, page.width * scale, page.height * scale), Qt::white);
  for (const PageItem& it : page.items) {
    QRectF r(it.x * scale, it.y * scale, it.w * scale, it.h * scale);
    switch (it.kind) {
      case PageItem::Kind::Text:
      case PageItem::Kind::Check:
      case PageItem::Kind::Radio: {
        // At scale 0.1, 8 points come to 11 pixels (8 * 1000 / 72 * 0.1 = 11.1, cut). The lower
        // bound is there because Qt does not accept a pixel size of 0.
        QFont f(QString::fromStdString(drawnFace(it.font.face)));
        // Points are 1/72 inch; the page is in thousandths of an inch.
        f.setPixelSize(std::max(1, static_cast<int>(it.font.points * 1000.0 / 72.0 * scale)));
        // Widths as the page measures them, not as the screen's hinting does.
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setBold(it.font.bold);
        f.setItalic(it.font.italic);
        f.setUnderline(it.font.underline);
        p.setFont(f);
        p.setPen(qcolor(it.color));
        QString text = QString::fromStdString(it.text);
        if (it.kind != PageItem::Kind::Text) {
          // The mark is a square of 80% of the height, centred: a height of 200 gives a side of
          // 160, placed 20 down, and the caption starts 240 from the left.
          double box = r.height() * 0.8;
          QRectF mark(r.left(), r.top() + (r.height() - box) / 2, box, box);
          p.setBrush(Qt::NoBrush);
          if (it.kind == PageItem::Kind::Check) {
            p.drawRect(mark);
            if (it.checked) {
              p.drawLine(mark.topLeft(), mark.bottomRight());
              p.drawLine(mark.topRight(), mark.bottomLeft());
            }
          } else {
            p.drawEllipse(mark);
            if (it.checked) {
              p.setBrush(qcolor(it.color));
              p.drawEllipse(mark.adjusted(box / 4, box / 4, -box / 4, -box / 4));
              p.setBrush(Qt::NoBrush);
            }
          }
          r.setLeft(r.left() + box * 1.5);
        }
        // Text wider than its box shows whole, as the file writers put it.
        int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        flags |= it.align == HAlign::Right    ? Qt::AlignRight
                 : it.align == HAlign::Center ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
        if (r.width() <= 0) r.setWidth(page.width * scale);
        // Without a height the text would be centred on the item's top edge. 8 points give a box
        // of about 144 thousandths.
        if (r.height() <= 0) r.setHeight(it.font.points * 1000.0 / 72.0 * scale * 1.3);
        p.drawText(r, flags, text);
        break;
      }
      case PageItem::Kind::Line: {
        QPen pen(qcolor(it.color));
        // At least one device unit, so thin lines stay visible at small scales.
        pen.setWidthF(std::max(1.0, it.lineWidth * scale));
        p.setPen(pen);
        p.drawLine(QPointF(it.x * scale, it.y * scale),
                   QPointF((it.x + it.w) * scale, (it.y + it.h) * scale));
        break;
      }
      case PageItem::Kind::Box: {
        QPen pen(qcolor(it.color));
        pen.setWidthF(std::max(1.0, it.lineWidth * scale));
        p.setPen(pen);
        // Black is 0, so only a negative fill can mean none.
        if (it.fill >= 0)
          p.setBrush(qcolor(static_cast<unsigned>(it.fill)));
        else
          p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
      }
      case PageItem::Kind::Image:
        if (!it.image.isNull()) p.drawImage(r, it.image);
        break;
    }
  }
  p.restore();
}

}  // namespace cl
