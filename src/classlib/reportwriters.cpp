/*
 * Renders a finished report document into a PDF file, a set of linked HTML pages, or plain text.
 * Each writer takes the pages one at a time and walks their items, turning positions in
 * thousandths of an inch into its own units: points, inches or character cells. The PDF and HTML
 * writers share the text measurement and number formatting here, while the text writer lays items
 * on a grid of cells instead. The PDF depends on strict object numbering, because its page tree is
 * written before the pages it names. On failure a writer returns false and fills the error string
 * when the caller gave one.
 */
#include "classlib/reportwriters.h"

#include <zlib.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "runtime/files.h"

namespace cl {

namespace {

// Converts UTF-8 to the single-byte encoding the PDF fonts are declared with. ASCII and 0xA0 to
// 0xFF keep their code, and a character with no place in the encoding becomes a question mark.
std::string cp1252(const std::string& utf8) {
  // Position k holds the character encoded as byte 0x80 + k, so the euro sign, first in the table,
  // becomes 0x80. A zero marks a byte with no character, and the search below skips it.
  static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (char32_t cp : QString::fromStdString(utf8).toStdU32String()) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char m = '?';
    for (int k = 0; k < 32; ++k)
      if (high[k] && high[k] == cp) m = static_cast<char>(0x80 + k);
    out.push_back(m);
  }
  return out;
}

// Builds a PDF literal string. Parentheses and backslashes are escaped because they delimit or
// escape the string, and line breaks because a reader would take a raw carriage return as a line
// feed.
std::string pdfString(const std::string& utf8) {
  std::string s = cp1252(utf8), out = "(";
  for (char c : s) {
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out.push_back(c);
  }
  return out + ")";
}

// Document information strings: UTF-16BE when not plain ASCII.
std::string infoString(const std::string& utf8) {
  bool ascii = true;
  for (unsigned char c : utf8)
    if (c >= 0x80) ascii = false;
  if (ascii) return pdfString(utf8);
  // A hexadecimal string opened by the byte order mark FEFF, then four digits per UTF-16 unit: a
  // lone ñ gives <FEFF00F1>. Characters beyond 16 bits come out as their two surrogates.
  std::string out = "<FEFF";
  char buf[8];
  for (char16_t u : QString::fromStdString(utf8).toStdU16String()) {
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(u));
    out += buf;
  }
  return out + ">";
}

// Compresses into a buffer of zlib's worst-case size, then cuts it to the length zlib reports back
// in len. A failure gives an empty string.
std::string deflate(const std::string& in) {
  uLongf len = compressBound(in.size());
  std::string out(len, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &len,
                reinterpret_cast<const Bytef*>(in.data()), in.size(), Z_BEST_SPEED) != Z_OK)
    return {};
  out.resize(len);
  return out;
}

// Formats with at most two decimals and no trailing zeros: 2.00 gives 2, 0.50 gives 0.5. to_chars
// ignores the locale, so the decimal mark stays a point, as PDF and CSS require.
std::string num(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, res.ptr);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A small negative value rounds to -0.00, which the trimming leaves as -0.
  if (s == "-0") s = "0";
  return s;
}

// Red sits in the lowest byte, so 0x0000FF gives "1 0 0". The result holds only the three
// operands; the caller appends RG for strokes or rg for fills.
std::string rgb(unsigned bgr) {
  return num((bgr & 0xFF) / 255.0) + " " + num(((bgr >> 8) & 0xFF) / 255.0) + " " +
         num(((bgr >> 16) & 0xFF) / 255.0);
}

// Standard font resource of a report font.
int fontIndex(const ReportFont& f) {
  // The family is chosen from the face that will really be drawn, the same one textWidth measures.
  // The index follows the order of kBaseFonts: four styles per family, bold adding 1 and italic 2,
  // so bold italic Liberation Serif is 2 * 4 + 3 = 11.
  std::string face = drawnFace(f.face);
  int family = face == "Liberation Mono" ? 1 : face == "Liberation Serif" ? 2 : 0;
  return family * 4 + (f.bold ? 1 : 0) + (f.italic ? 2 : 0);
}

// The order is tied to the arithmetic of fontIndex: regular, bold, italic, bold italic within each
// family. Moving an entry changes the font of texts already numbered by that index.
const char* const kBaseFonts[12] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic"};

}  // namespace

// Width of a text in thousandths of an inch, as the sum of its characters' advances, without
// kerning. At 7.2 points the em is 100, so a character advancing 600 of the 1000 measured pixels
// counts 60. With no GUI application there are no font metrics, and each UTF-16 unit counts as
// half an em.
double textWidth(const std::string& text, const ReportFont& font) {
  double em = font.points * 1000.0 / 72.0;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QString::fromStdString(text).size() * em * 0.5;
  // Advances of each character, per face and style, measured once: building
  // fonts and shaping every text costs far more than adding up.
  struct Face {
    QFontMetricsF metrics;
    std::map<char32_t, double> advance;
  };
  // Kept for the life of the process and shared by every call without a lock, so calls must not
  // overlap between threads. The size is not part of the key, since advances are scaled to the em
  // at the end.
  static std::map<std::tuple<std::string, bool, bool>, Face> faces;
  std::string face = drawnFace(font.face);
  auto key = std::make_tuple(face, font.bold, font.italic);
  auto it = faces.find(key);
  if (it == faces.end()) {
    QFont f(QString::fromStdString(face));
    // One em is 1000 pixels, which keeps rounding small and is why the total is divided by 1000
    // below.
    f.setPixelSize(1000);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    it = faces.emplace(key, Face{QFontMetricsF(f), {}}).first;
  }
  Face& fc = it->second;
  double total = 0;
  for (char32_t c : QString::fromStdString(text).toStdU32String()) {
    auto a = fc.advance.find(c);
    if (a == fc.advance.end())
      a = fc.advance
              .emplace(
                  c, fc.metrics.horizontalAdvance(QString::fromStdU32String(std::u32string(1, c))))
              .first;
    total += a->second;
  }
  return total / 1000.0 * em;
}

namespace {

// A file written object by object, with each object's place for the
// cross-reference table.
class PdfFile {
 public:
  // The first error is kept in error_, and later writes are skipped once it is set. Callers can
  // therefore emit many objects and check the result once, in finish.
  explicit PdfFile(const std::string& path) { error_ = f_.open(path); }
  bool opened() const { return f_.isOpen(); }
  void raw(const std::string& s) {
    if (error_ == 0) error_ = f_.write(s);
    // Counts the bytes of everything passed through raw, header included. Any output that bypassed
    // raw would shift the offsets recorded after it.
    at_ += s.size();
  }
  // Object n, where n is the next number.
  void object(const std::string& body) {
    // The offset is taken before the object's header is written, since the cross-reference table
    // must point at its number. Pushing it first also makes the vector's size the new object's
    // number, counting from 1.
    offsets_.push_back(at_);
    raw(std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n");
  }
  int objects() const { return static_cast<int>(offsets_.size()); }
  // Writes the cross-reference table and gives the file its name.
  bool finish(int info) {
    // The table's own position has to be read before anything of it is written, as startxref
    // points there.
    const std::size_t xref = at_;
    // Entry 0 is the head of the free list that the format requires, so both the count here and
    // Size in the trailer are one more than the objects written.
    std::string t = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char buf[32];
    for (std::size_t off : offsets_) {
      // Each entry must be exactly 20 bytes, since readers find entries by multiplication. The
      // blank before the line feed is part of that length.
      std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
      t += buf;
    }
    t += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R /Info " +
         std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    raw(t);
    // The file is committed only when everything before it was written, so a failed write never
    // reaches the commit.
    if (error_ == 0) error_ = f_.commit();
    return error_ == 0;
  }
  bool good() const { return error_ == 0; }

 private:
  rt::ReplacementFile f_;
  int error_ = 0;
  std::size_t at_ = 0;
  std::vector<std::size_t> offsets_;
};

}  // namespace

// Written page by page: the catalog, the page tree (the pages' numbers
// follow from the pictures each page draws), the fonts, then each page's
// pictures, contents and page object, then the information.
bool writePdf(const ReportDocument& doc, const std::string& path, std::string* error) {
  PdfFile out(path);
  if (!out.opened()) {
    if (error) *error = "No se pudo crear el archivo " + path;
    return false;
  }
  constexpr int kFonts = 12;
  const std::size_t n = doc.pages.size();
  std::string kids;
  // Objects 1 and 2 are the catalog and the page tree, and 3 to 14 the fonts. This order is relied
  // on by the fixed references 1 0 R and 2 0 R.
  int next = 2 + kFonts;  // the last object before the first page's
  for (std::size_t i = 0; i < n; ++i) {
    // Each page takes one object per picture, one for its contents and one for itself, in that
    // order, so its own number is the last. After 14, a page with one picture uses 15, 16 and 17,
    // and 17 goes into the page tree. The count must match the image objects the loop below really
    // writes, or the tree points at the wrong objects.
    next += doc.pages.pictures(i) + 2;
    kids += std::to_string(next) + " 0 R ";
  }
  // The comment line of four bytes above 127 tells programs that transfer the file to treat it as
  // binary.
  out.raw("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  out.object("<< /Type /Catalog /Pages 2 0 R >>");
  out.object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
  std::string fontDict = "/Font <<";
  for (int i = 0; i < kFonts; ++i) {
    out.object(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + kBaseFonts[i] +
               " /Encoding /WinAnsiEncoding >>");
    // Resource names count from F1, hence the + 1 where fontIndex is used in the page contents.
    fontDict += " /F" + std::to_string(i + 1) + " " + std::to_string(out.objects()) + " 0 R";
  }
  fontDict += " >>";

  int imageCount = 0;
  // Stops at the first failed write. finish then sees the kept error and the function reports it.
  for (std::size_t pi = 0; pi < n && out.good(); ++pi) {
    const ReportPage page = doc.pages[pi];
    const double k = 72.0 / 1000.0;  // thousandths of an inch to points
    const double H = page.height * k;
    // The page's drawing is gathered in memory while its images go straight to the file as
    // objects. That is what puts the images before the contents object.
    std::ostringstream cs;
    std::string xobjects;
    // PDF measures upwards from the bottom of the page and the report downwards from the top, so
    // heights are turned over here.
    auto Y = [&](double mils) { return H - mils * k; };
    for (const PageItem& it : page.items) {
      switch (it.kind) {
        case PageItem::Kind::Text:
        case PageItem::Kind::Check:
        case PageItem::Kind::Radio: {
          double size = it.font.points;
          double em = size * 1000.0 / 72.0;
          double x = it.x;
          if (it.kind != PageItem::Kind::Text) {
            double box = em * 0.7;
            // The mark is 0.7 em high and centred in the item's height; an item without a height
            // gets 1.3 em, the same default its text uses below.
            double top = it.y + ((it.h > 0 ? it.h : em * 1.3) - box) / 2;
            cs << rgb(it.color) << " RG 0.5 w\n";
            if (it.kind == PageItem::Kind::Check) {
              cs << num(x * k) << " " << num(Y(top + box)) << " " << num(box * k) << " "
                 << num(box * k) << " re S\n";
              if (it.checked)
                cs << num(x * k) << " " << num(Y(top)) << " m " << num((x + box) * k) << " "
                   << num(Y(top + box)) << " l " << num(x * k) << " " << num(Y(top + box)) << " m "
                   << num((x + box) * k) << " " << num(Y(top)) << " l S\n";
            } else {
              double r = box / 2 * k, cx = (x + box / 2) * k, cy = Y(top + box / 2);
              // Distance of the control points that makes four cubic curves pass for a circle. It
              // scales with the radius, so the inner dot halves both.
              double c = r * 0.5523;
              auto circle = [&](double rr, double cc, const char* op) {
                cs << num(cx + rr) << " " << num(cy) << " m " << num(cx + rr) << " " << num(cy + cc)
                   << " " << num(cx + cc) << " " << num(cy + rr) << " " << num(cx) << " "
                   << num(cy + rr) << " c " << num(cx - cc) << " " << num(cy + rr) << " "
                   << num(cx - rr) << " " << num(cy + cc) << " " << num(cx - rr) << " " << num(cy)
                   << " c " << num(cx - rr) << " " << num(cy - cc) << " " << num(cx - cc) << " "
                   << num(cy - rr) << " " << num(cx) << " " << num(cy - rr) << " c " << num(cx + cc)
                   << " " << num(cy - rr) << " " << num(cx + rr) << " " << num(cy - cc) << " "
                   << num(cx + rr) << " " << num(cy) << " c " << op << "\n";
              };
              circle(r, c, "S");
              if (it.checked) {
                cs << rgb(it.color) << " rg\n";
                circle(r / 2, c / 2, "f");
              }
            }
            // The text starts one and a half marks to the right: at 7.2 points the mark is 70 wide
            // and the text moves by 105.
            x += box * 1.5;
          }
          // Leaves only after the mark is drawn, so a check or radio without a caption still
          // shows.
          if (it.text.empty()) break;
          double w = textWidth(it.text, it.font);
          // The width left after the mark, so a centred caption is centred beside its mark rather
          // than under it.
          double boxW = it.w - (x - it.x);
          // Aligned by the item's right edge, so a text too wide grows to the left. In a box at
          // 1000 that is 500 wide, a text of 600 starts at 900.
          if (it.align == HAlign::Right && it.w > 0)
            x = it.x + it.w - w;
          else if (it.align == HAlign::Center && it.w > 0)
            x = x + (boxW - w) / 2;
          double h = it.h > 0 ? it.h : em * 1.3;
          // Centres letters taken as 0.7 em tall. With an em of 100 and a height of 170 the
          // baseline falls (170 + 70) / 2 = 120 below the item's top.
          double baseline = it.y + (h + em * 0.7) / 2;
          cs << "BT /F" << fontIndex(it.font) + 1 << " " << num(size) << " Tf " << rgb(it.color)
             << " rg " << num(x * k) << " " << num(Y(baseline)) << " Td " << pdfString(it.text)
             << " Tj ET\n";
          if (it.font.underline)
            cs << rgb(it.color) << " RG 0.5 w " << num(x * k) << " " << num(Y(baseline) - 1.5)
               << " m " << num((x + w) * k) << " " << num(Y(baseline) - 1.5) << " l S\n";
          break;
        }
        case PageItem::Kind::Line:
          // Strokes are at least 0.1 point wide. A width of 10 gives 0.72 point, while a width of
          // 1 would give 0.072 and is raised.
          cs << rgb(it.color) << " RG " << num(std::max(0.1, it.lineWidth * k)) << " w "
             << num(it.x * k) << " " << num(Y(it.y)) << " m " << num((it.x + it.w) * k) << " "
             << num(Y(it.y + it.h)) << " l S\n";
          break;
        case PageItem::Kind::Box:
          cs << rgb(it.color) << " RG " << num(std::max(0.1, it.lineWidth * k)) << " w ";
          if (it.fill >= 0) cs << rgb(static_cast<unsigned>(it.fill)) << " rg ";
          // The rectangle operator takes the lower left corner, hence y + h. B fills and strokes
          // the path, S only strokes it.
          cs << num(it.x * k) << " " << num(Y(it.y + it.h)) << " " << num(it.w * k) << " "
             << num(it.h * k) << " re " << (it.fill >= 0 ? "B" : "S") << "\n";
          break;
        case PageItem::Kind::Image: {
          // An image skipped here writes no object, so the page's picture count used for the page
          // tree has to leave it out too.
          if (it.image.isNull() || it.w <= 0 || it.h <= 0) break;
          QImage img = it.image.convertToFormat(QImage::Format_RGB888);
          std::string raw;
          raw.reserve(static_cast<std::size_t>(img.width()) * img.height() * 3);
          // Copied row by row because QImage pads each scan line to a multiple of four bytes, and
          // the PDF stream must hold exactly width * 3 bytes per row.
          for (int row = 0; row < img.height(); ++row)
            raw.append(reinterpret_cast<const char*>(img.constScanLine(row)),
                       static_cast<std::size_t>(img.width()) * 3);
          std::string data = deflate(raw);
          out.object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(img.width()) +
                     " /Height " + std::to_string(img.height()) +
                     " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                     std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
          // The counter runs through the whole document, so names do not repeat between pages.
          std::string name = "Im" + std::to_string(++imageCount);
          xobjects += " /" + name + " " + std::to_string(out.objects()) + " 0 R";
          // An image is drawn in a unit square; the matrix stretches it to w by h and moves it to
          // its lower left corner. q and Q keep that matrix from affecting the items after it.
          cs << "q " << num(it.w * k) << " 0 0 " << num(it.h * k) << " " << num(it.x * k) << " "
             << num(Y(it.y + it.h)) << " cm /" << name << " Do Q\n";
          break;
        }
      }
    }
    std::string content = deflate(cs.str());
    out.object("<< /Length " + std::to_string(content.size()) +
               " /Filter /FlateDecode >>\nstream\n" + content + "\nendstream");
    // Read before the page object is written, as that object needs the number of the contents and
    // would itself raise the count.
    const int contentObj = out.objects();
    std::string resources = "<< " + fontDict;
    if (!xobjects.empty()) resources += " /XObject <<" + xobjects + " >>";
    resources += " >>";
    out.object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(page.width * k) + " " + num(H) +
               "] /Resources " + resources + " /Contents " + std::to_string(contentObj) +
               " 0 R >>");
  }
  std::string date = QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toStdString();
  out.object("<< /Title " + infoString(doc.title) + " /Author " + infoString(doc.author) +
             " /Subject " + infoString(doc.subject) + " /Keywords " + infoString(doc.keywords) +
             " /Creator " + infoString(doc.creator) + " /Producer " + infoString(doc.producer) +
             " /CreationDate (D:" + date + ") >>");
  // The information object was the last one written, so the current count is its number.
  if (!out.finish(out.objects())) {
    if (error) *error = "No se pudo escribir el archivo " + path;
    return false;
  }
  return true;
}

namespace {

// Covers element text and attribute values in double quotes. Working byte by byte is enough for
// UTF-8, since the bytes of a multi-byte character never equal these ASCII ones.
std::string htmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// CSS wants red first, so the bytes are turned round: 0x0000FF gives #ff0000. The buffer fits the
// seven characters and the terminator exactly.
std::string cssColor(unsigned bgr) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF,
                (bgr >> 16) & 0xFF);
  return buf;
}

// Rounded to hundredths of an inch by num, so 1396 becomes 1.4in.
std::string in(double mils) { return num(mils / 1000.0) + "in"; }

}  // namespace

// Writes one HTML file per page, each with its own navigation bar. Pictures go to the images
// folder, and pages from the second on to the files folder.
bool writeHtml(const ReportDocument& doc, const std::string& path, const HtmlOptions& o,
               std::string* error) {
  QFileInfo fi(QString::fromStdString(path));
  QDir dir = fi.absoluteDir();
  std::string stem = fi.completeBaseName().toStdString();
  // A link planted under a folder's name is replaced by the folder, so
  // that no page or picture is written where it points.
  auto folder = [&dir](const std::string& name) {
    const QString path = dir.filePath(QString::fromStdString(name));
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) return false;
    return dir.mkpath(QString::fromStdString(name));
  };
  // Both folders are made before any file, even for a report of one page without pictures.
  if (!folder(o.imagesFolder) || !folder(o.filesFolder)) {
    if (error)
      *error = "No se pudieron crear las carpetas del reporte en " + dir.path().toStdString();
    return false;
  }
  const int n = static_cast<int>(doc.pages.size());
  // Page 1 is the chosen file; the others live in the files folder.
  auto pageFile = [&](int i, bool fromFiles) -> std::string {
    // For a chosen file Cargas.html and the prefix Page, page 2 is Cargas_Page2.html. Page 1 links
    // to it through the files folder, its neighbours by the bare name, and they reach page 1
    // through the parent folder.
    std::string name = stem + "_" + o.pagePrefix + std::to_string(i) + ".html";
    if (i == 1)
      return fromFiles ? "../" + fi.fileName().toStdString() : fi.fileName().toStdString();
    return fromFiles ? name : o.filesFolder + "/" + name;
  };
  int imageNo = 0;
  // A document without pages still gets its first file, with the navigation bar and no page area,
  // so the chosen path exists.
  for (int i = 1; i <= std::max(n, 1); ++i) {
    bool inFiles = i > 1;
    std::string up = inFiles ? "../" : "";
    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"
      << htmlEscape(doc.title.empty() ? o.documentName : doc.title) << "</title></head>\n"
      << "<body style=\"font-family:'Liberation Sans',Arial,sans-serif\">\n<div class=\"nav\">";
    h << "<a href=\"" << pageFile(1, inFiles) << "\">" << htmlEscape(o.first) << "</a> ";
    if (i > 1)
      h << "<a href=\"" << pageFile(i - 1, inFiles) << "\">" << htmlEscape(o.prior) << "</a> ";
    if (i < n)
      h << "<a href=\"" << pageFile(i + 1, inFiles) << "\">" << htmlEscape(o.next) << "</a> ";
    h << "<a href=\"" << pageFile(std::max(n, 1), inFiles) << "\">" << htmlEscape(o.last)
      << "</a> ";
    h << htmlEscape(o.selectPage) << " <select id=\"pg\">";
    for (int k = 1; k <= n; ++k)
      h << "<option value=\"" << pageFile(k, inFiles) << "\"" << (k == i ? " selected" : "") << ">"
        << htmlEscape(o.pagePrefix) << k << "</option>";
    h << "</select> <button onclick=\"location.href=document.getElementById('pg').value\">"
      << htmlEscape(o.loadPage) << "</button></div>\n";
    if (i <= n) {
      const ReportPage page = doc.pages[static_cast<std::size_t>(i - 1)];
      // The page area is positioned relative so that the absolute positions of its items count
      // from its corner, not from the window's.
      h << "<div class=\"page\" style=\"position:relative;width:" << in(page.width)
        << ";height:" << in(page.height) << ";border:1px solid #999;background:#fff\">\n";
      for (const PageItem& it : page.items) {
        std::string pos = "position:absolute;left:" + in(it.x) + ";top:" + in(it.y) + ";";
        switch (it.kind) {
          case PageItem::Kind::Text:
          case PageItem::Kind::Check:
          case PageItem::Kind::Radio: {
            std::string text = it.text;
            if (it.kind == PageItem::Kind::Check)
              text = std::string(it.checked ? "☑ " : "☐ ") + text;
            if (it.kind == PageItem::Kind::Radio)
              text = std::string(it.checked ? "◉ " : "○ ") + text;
            // A right-aligned text wider than its box (a large sum) shows whole, to
            // the left of the box's right edge, as on the page.
            int width = it.w > 0 ? it.w : page.width - it.x;
            // Needed because the item's box hides what overflows it. In a box at 1000 that is 500
            // wide, a text needing 601 moves to 899 and takes 601, keeping the right edge at 1500.
            // The 1 added covers rounding.
            if (it.align == HAlign::Right && it.w > 0) {
              const int wide = static_cast<int>(std::ceil(textWidth(text, it.font))) + 1;
              if (wide > width) {
                pos = "position:absolute;left:" + in(it.x + it.w - wide) + ";top:" + in(it.y) + ";";
                width = wide;
              }
            }
            h << "<div style=\"" << pos << "width:" << in(width)
              << ";white-space:pre;overflow:hidden;font-size:" << num(it.font.points) << "pt;"
              << (it.font.bold ? "font-weight:bold;" : "")
              << (it.font.italic ? "font-style:italic;" : "")
              << (it.font.underline ? "text-decoration:underline;" : "")
              << "color:" << cssColor(it.color) << ";text-align:"
              << (it.align == HAlign::Right    ? "right"
                  : it.align == HAlign::Center ? "center"
                                               : "left")
              << "\">" << htmlEscape(text) << "</div>\n";
            break;
          }
          case PageItem::Kind::Line: {
            // A rule is an empty element with one visible border, along the longer of its two
            // extents. Negative extents are legal, so the corner is the smaller end on each axis.
            bool horizontal = std::abs(it.w) >= std::abs(it.h);
            int x = std::min(it.x, it.x + it.w), y = std::min(it.y, it.y + it.h);
            h << "<div style=\"position:absolute;left:" << in(x) << ";top:" << in(y)
              << ";width:" << in(horizontal ? std::abs(it.w) : 0)
              << ";height:" << in(horizontal ? 0 : std::abs(it.h)) << ";border-"
              << (horizontal ? "top" : "left") << ":1px solid " << cssColor(it.color)
              << "\"></div>\n";
            break;
          }
          case PageItem::Kind::Box:
            h << "<div style=\"" << pos << "width:" << in(it.w) << ";height:" << in(it.h)
              << ";border:1px solid " << cssColor(it.color)
              << (it.fill >= 0 ? ";background:" + cssColor(static_cast<unsigned>(it.fill)) : "")
              << "\"></div>\n";
            break;
          case PageItem::Kind::Image: {
            if (it.image.isNull()) break;
            // Numbered through the whole document, as the pictures of all pages share one folder.
            std::string name = stem + "_" + std::to_string(++imageNo) + ".png";
            QString file = dir.filePath(QString::fromStdString(o.imagesFolder + "/" + name));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The picture is encoded in memory first, so that the file is written in one step by
            // the same replacing write the pages use.
            if (!it.image.save(&buffer, "PNG") ||
                rt::writeFileReplacing(file.toStdString(),
                                       std::string_view(png.constData(), png.size())) != 0) {
              if (error) *error = "No se pudo escribir " + file.toStdString();
              return false;
            }
            h << "<img style=\"" << pos << "width:" << in(it.w) << ";height:" << in(it.h)
              << "\" src=\"" << up << o.imagesFolder << "/" << name << "\">\n";
            break;
          }
        }
      }
      h << "</div>\n";
    }
    h << "</body></html>\n";
    std::string file =
        i == 1 ? path : dir.filePath(QString::fromStdString(pageFile(i, false))).toStdString();
    // Written after the page's pictures, so a page is not put in place while one of its images is
    // missing.
    if (rt::writeFileReplacing(file, h.str()) != 0) {
      if (error) *error = "No se pudo escribir el archivo " + file;
      return false;
    }
  }
  return true;
}

// Lays the page on a grid of cells in passes: rules and boxes first, then texts gathered into
// rows, then the rows written out with blank lines matching the page's spacing. Lines end without
// trailing blanks, and nothing pads the page to its full height.
std::string pageAsText(const ReportPage& page, const TextOptions& o) {
  // A grid of cells, each one character (UTF-8 text kept per cell).
  std::map<int, std::map<int, std::string>> grid;
  // Columns round to the nearest while rows are cut down to the line they fall in. With columns
  // 100 wide, 1460 goes to column 15.
  auto col = [&](double mils) { return static_cast<int>(std::lround(mils / o.columnWidth)); };
  auto row = [&](double mils) { return static_cast<int>(mils / o.lineHeight); };
  // Where each line's items stand on the page (the highest), to tell a line
  // left empty by the rounding of positions from a blank line of the page.
  std::map<int, double> rowY;
  auto seen = [&](int r, double y) {
    auto [at, added] = rowY.emplace(r, y);
    if (!added) at->second = std::min(at->second, y);
  };
  auto put = [&](int r, int c, const std::string& s) {
    // Positions off the left or top of the page are dropped; there is no limit to the right or
    // below.
    if (c >= 0 && r >= 0) grid[r][c] = s;
  };
  std::map<int, std::set<int>> textCells;
  auto putText = [&](int r, int c, const std::u32string& s) {
    // Never overwrite text already in the line: move right past it; and
    // keep a blank between it and a text that ends just before it.
    auto& line = grid[r];
    auto& texts = textCells[r];
    int start = std::max(0, c);
    // Starts over after every move, as the new place may touch another text. With Total in cells 0
    // to 4, a text asked for cell 3 ends at cell 6, leaving one blank. Start only grows, so the
    // search ends.
    for (bool moved = true; moved;) {
      moved = false;
      if (start > 0 && texts.count(start - 1)) {
        ++start;
        moved = true;
      }
      for (int k = 0; k < static_cast<int>(s.size()) && !moved; ++k) {
        auto hit = line.find(start + k);
        // Blanks and horizontal rules may be written over; other cells, such as vertical borders,
        // push the text past them.
        if (hit != line.end() && hit->second != " " && hit->second != o.horizontal) {
          start = start + k + 2;
          moved = true;
        }
      }
    }
    for (std::size_t k = 0; k < s.size(); ++k) {
      line[start + static_cast<int>(k)] =
          QString::fromStdU32String(std::u32string(1, s[k])).toStdString();
      // Blanks inside a text are not recorded, so they do not count as its end when the next text
      // looks for room.
      if (s[k] != U' ') texts.insert(start + static_cast<int>(k));
    }
  };
  // Lines and boxes first, texts over them.
  for (const PageItem& it : page.items) {
    if (it.kind == PageItem::Kind::Line) {
      if (std::abs(it.w) >= std::abs(it.h)) {
        int r = row(it.y), c1 = col(std::min(it.x, it.x + it.w)),
            c2 = col(std::max(it.x, it.x + it.w));
        seen(r, it.y);
        for (int c = c1; c < c2; ++c) put(r, c, o.horizontal);
      } else {
        int c = col(it.x), r1 = row(std::min(it.y, it.y + it.h)),
            r2 = row(std::max(it.y, it.y + it.h));
        for (int r = r1; r <= r2; ++r) put(r, c, o.vertical);
      }
    } else if (it.kind == PageItem::Kind::Box) {
      int r1 = row(it.y), r2 = row(it.y + it.h), c1 = col(it.x), c2 = col(it.x + it.w);
      if (it.fill >= 0) {
        unsigned f = static_cast<unsigned>(it.fill);
        // Brightness from 0 to 1 picks one of five fills: black takes the first, 0x808080 gives
        // 0.502 * 5 and takes index 2. White reaches 5, which the limit brings back to 4.
        double lum =
            (0.299 * (f & 0xFF) + 0.587 * ((f >> 8) & 0xFF) + 0.114 * ((f >> 16) & 0xFF)) / 255;
        const std::string& fc = o.fills[std::min(4, static_cast<int>(lum * 5))];
        for (int r = r1 + 1; r < r2; ++r)
          for (int c = c1 + 1; c < c2; ++c) put(r, c, fc);
      }
      for (int c = c1 + 1; c < c2; ++c) {
        put(r1, c, o.horizontal);
        put(r2, c, o.horizontal);
      }
      for (int r = r1 + 1; r < r2; ++r) {
        put(r, c1, o.vertical);
        put(r, c2, o.vertical);
      }
      put(r1, c1, o.topLeft);
      put(r1, c2, o.topRight);
      put(r2, c1, o.bottomLeft);
      put(r2, c2, o.bottomRight);
    }
  }
  // Texts whose middles stand less than half a line apart share a line, as
  // they do on the page, whatever line boundary falls between them; each
  // line's texts go in from left to right.
  struct Placed {
    double middle;
    int c;
    std::u32string text;
    int row = 0;
  };
  std::vector<Placed> placed;
  for (const PageItem& it : page.items) {
    if (it.kind != PageItem::Kind::Text && it.kind != PageItem::Kind::Check &&
        it.kind != PageItem::Kind::Radio)
      continue;
    std::string text = it.text;
    if (it.kind == PageItem::Kind::Check)
      text = (it.checked ? o.checkOn : o.checkOff) + (text.empty() ? "" : " " + text);
    if (it.kind == PageItem::Kind::Radio)
      text = (it.checked ? o.radioOn : o.radioOff) + (text.empty() ? "" : " " + text);
    std::u32string u = QString::fromStdString(text).toStdU32String();
    double h = it.h > 0 ? it.h : o.lineHeight;
    int c = col(it.x);
    int len = static_cast<int>(u.size());
    // The text ends in the cell before the right edge. With columns 100 wide, four characters in a
    // box from 1000 to 1500 take cells 11 to 14. A start left of the page is brought to 0 by
    // putText.
    if (it.align == HAlign::Right && it.w > 0)
      c = col(it.x + it.w) - len;
    else if (it.align == HAlign::Center && it.w > 0)
      c = col(it.x + it.w / 2.0) - len / 2;
    placed.push_back({it.y + h / 2, c, std::move(u)});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.middle < b.middle; });
  double anchor = 0;
  int lastRow = -1;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // Compared with the first text of the row, not the previous one, so a run of small steps
    // cannot chain into one row. With lines of 160 and middles at 100, 170 and 190, the second
    // joins the first and the third, 90 away, starts a row.
    if (i == 0 || placed[i].middle - anchor >= o.lineHeight / 2.0) {
      anchor = placed[i].middle;
      // Two anchors can be cut down to the same grid row; taking at least the next one keeps them
      // apart and the rows in order.
      lastRow = std::max(row(anchor), lastRow + 1);
      seen(lastRow, anchor);
    }
    placed[i].row = lastRow;
  }
  // Left to right matters because putText only moves texts to the right: the leftmost must claim
  // its place first.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.row != b.row ? a.row < b.row : a.c < b.c;
  });
  for (const Placed& p : placed) putText(p.row, p.c, p.text);
  std::string out;
  // The next grid row still to be written. It starts at 0, so empty rows above the first item come
  // out as blank lines.
  int next = 0;
  int last = -1;  // the line written last
  for (auto& [r, line] : grid) {
    // The blank lines between two lines of items: those the distance of the
    // items on the page asks for, never more than the rows between them.
    if (last >= 0 && rowY.count(r) && rowY.count(last)) {
      // With lines of 160, items at 630 and 810 fall in rows 3 and 5, yet they are 1.125 lines
      // apart, which rounds to 1 and asks for no blank line. Row 4 is then skipped.
      const long page = std::lround((rowY[r] - rowY[last]) / o.lineHeight) - 1;
      next = std::max(next, r - static_cast<int>(std::max(0L, page)));
    }
    for (; next < r; ++next) out += "\n";
    last = r;
    std::string s;
    int at = 0;
    for (auto& [c, cell] : line) {
      // Counts cells, not bytes, since a cell can hold a character of several bytes.
      for (; at < c; ++at) s += " ";
      s += cell;
      ++at;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out += s + "\n";
    next = r + 1;
  }
  return out;
}

// Streams the pages into one file, with a form feed between pages and none after the last. The
// file is committed only if every write succeeded; a document without pages gives an empty file.
bool writeText(const ReportDocument& doc, const std::string& path, const TextOptions& o,
               std::string* error, const std::function<void(ReportPage&)>& each) {
  rt::ReplacementFile f;
  if (f.open(path) != 0) {
    if (error) *error = "No se pudo crear el archivo " + path;
    return false;
  }
  int failed = 0;
  for (std::size_t i = 0; i < doc.pages.size() && !failed; ++i) {
    if (i) failed = f.write("\f");
    // A copy, so that the callback can change the page before it is laid out while the document
    // stays as it was. An empty callback is skipped.
    ReportPage page = doc.pages[i];
    if (each) each(page);
    if (!failed) failed = f.write(pageAsText(page, o));
  }
  if (failed || f.commit() != 0) {
    if (error) *error = "No se pudo escribir el archivo " + path;
    return false;
  }
  return true;
}

}  // namespace cl
