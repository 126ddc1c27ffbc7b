/*
 * Writes a worksheet as a BIFF stream: a run of records, each a 16-bit type, a 16-bit length and
 * its data, low byte first. Create must come first, as it opens the file and writes the opening
 * record and the formats; the cell and layout calls then append one record each. Page breaks are
 * only collected in breaks_ and go out in Close, which adds the end record and commits the file.
 * Methods return 0 or an error code, and error_ keeps the result of the last file operation.
 */
#include "shell/xlswriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace shell {

namespace {

// Low byte first whatever the machine's own order: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& d, std::uint16_t v) {
  d.push_back(static_cast<std::uint8_t>(v & 0xFF));
  d.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The bits are copied into an integer and shifted out, which avoids depending on the machine's
// byte order. 1.0 gives six zero bytes, then F0 and 3F.
void putDouble(std::vector<std::uint8_t>& d, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) d.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Drops trailing blanks only. The result is a view into the caller's text, so it is valid only as
// long as that text is.
std::string_view clip(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A cell's format number is a position in this table, counted from 0: 2 is "0.00" and 4 is
// "#,##0.00". Inserting or moving an entry would change the look of cells written with the later
// numbers.
const char* const kFormats[24] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "#,##0\\ \"$\";\\-#,##0\\ \"$\"",
    "#,##0\\ \"$\";[Red]\\-#,##0\\ \"$\"",
    "#,##0.00\\ \"$\";\\-#,##0.00\\ \"$\"",
    "#,##0.00\\ \"$\";[Red]\\-#,##0.00\\ \"$\"",
    "0%",
    "0.00%",
    "0.00E+00",
    "dd/mm/yy",
    "dd/\\ mmm\\ yy",
    "dd/\\ mmm",
    "mmm\\ yy",
    "h:mm\\ AM/PM",
    "h:mm:ss\\ AM/PM",
    "hh:mm",
    "hh:mm:ss",
    "dd/mm/yy\\ hh:mm",
    "##0.0E+0",
    "mm:ss",
    "@",
};

// Windows-1252 bytes 0x80..0x9F and the code points they stand for.
const std::uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Decodes UTF-8 and writes one byte per character, with "?" for what the code page lacks. The euro
// sign, E2 82 AC, decodes to 0x20AC, is found first in kHigh and becomes 0x80.
std::string XlsWriter::toCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    std::size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text becomes a single "?" and ends the conversion,
    // before any byte past the end is read.
    if (i + len > s.size()) {
      out.push_back('?');
      break;
    }
    bool bad = false;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) bad = true;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // After a broken sequence only its first byte is skipped, so a good character behind it is not
    // lost: C3 41 gives "?" and then "A".
    i += bad ? 1 : len;
    if (bad) {
      out.push_back('?');
      continue;
    }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] && kHigh[k] == cp) mapped = static_cast<char>(0x80 + k);
    out.push_back(mapped);
  }
  return out;
}

XlsWriter::~XlsWriter() = default;

int XlsWriter::append(const void* data, std::size_t n) {
  if (!file_.isOpen()) return error_ ? error_ : EBADF;
  if (n) error_ = file_.write(std::string_view(static_cast<const char*>(data), n));
  return error_;
}

// The length field has 16 bits, so the data must stay below 65536 bytes.
int XlsWriter::record(std::uint16_t type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> r;
  r.reserve(4 + data.size());
  put16(r, type);
  put16(r, static_cast<std::uint16_t>(data.size()));
  r.insert(r.end(), data.begin(), data.end());
  return append(r.data(), r.size());
}

int XlsWriter::textRecord(std::uint16_t type, std::vector<std::uint8_t> fixed,
                          std::string_view utf8) {
  std::string bytes = toCp1252(clip(utf8));
  // The text's length is stored in one byte, so longer text is cut to 255. The cut comes after the
  // conversion, when each character is one byte, and so cannot split one.
  if (bytes.size() > 255) bytes.resize(255);
  fixed.push_back(static_cast<std::uint8_t>(bytes.size()));
  std::vector<std::uint8_t> head;
  put16(head, type);
  // The record's length counts the fixed part, the length byte and the text. A cell "Total" has 7
  // + 1 + 5 = 13.
  put16(head, static_cast<std::uint16_t>(fixed.size() + bytes.size()));
  head.insert(head.end(), fixed.begin(), fixed.end());
  if (int e = append(head.data(), head.size())) return e;
  return append(bytes.data(), bytes.size());
}

int XlsWriter::Create(std::string_view fileName) {
  // Drops a file still in progress and its page breaks, so one writer can be used for several
  // sheets in turn.
  file_.discard();
  breaks_.clear();
  name_ = std::string(clip(fileName));
  // The sheet takes its name only once it is closed whole.
  error_ = file_.open(name_);
  if (error_) return error_;
  if (int e = record(0x0009, {0x02, 0x00, 0x0A, 0x00})) return e;
  return WriteFormats();
}

int XlsWriter::WriteFormats() {
  std::vector<std::uint8_t> count;
  put16(count, 23);
  if (int e = record(0x001F, count)) return e;
  for (const char* f : kFormats) {
    std::size_t n = std::strlen(f);
    std::vector<std::uint8_t> d;
    d.push_back(static_cast<std::uint8_t>(n));
    d.insert(d.end(), f, f + n);
    if (int e = record(0x001E, d)) return e;
  }
  return 0;
}

// Builds the 7 bytes each cell record starts with. Rows and columns come counted from 1 and are
// stored from 0.
void XlsWriter::cellHeader(std::vector<std::uint8_t>& d, int column, int row,
                           std::uint8_t attribute, std::uint8_t fontBits, int format,
                           std::uint8_t alignment) {
  put16(d, static_cast<std::uint16_t>(row - 1));
  put16(d, static_cast<std::uint16_t>(column - 1));
  d.push_back(attribute);
  // Two values share this byte: the top two bits come from fontBits, the low six from the format.
  // 0x40 with format 4 gives 0x44.
  d.push_back(static_cast<std::uint8_t>((fontBits & 0xC0) | (format & 0x3F)));
  d.push_back(alignment);
}

int XlsWriter::WriteCell(int type, std::uint8_t fontBits, std::uint8_t alignment, int format,
                         double value, int column, int row, std::uint8_t attribute) {
  std::vector<std::uint8_t> d;
  cellHeader(d, column, row, attribute, fontBits, format, alignment);
  switch (type) {
    case Integer: {
      double t = std::trunc(value);
      // Infinity and NaN become 0, since NaN would pass through the clamp and has no defined
      // conversion to an integer. After that 3.9 is stored as 3 and 70000 as 32767.
      if (!std::isfinite(t)) t = 0;
      t = std::clamp(t, -32768.0, 32767.0);
      put16(d, static_cast<std::uint16_t>(static_cast<std::int16_t>(t)));
      return record(0x0002, d);
    }
    case Number:
      putDouble(d, value);
      return record(0x0003, d);
    case Label: {
      char buf[64];
      // Fifteen significant digits hide the binary remainder of decimal fractions, so 0.1 is
      // written as "0.1".
      std::snprintf(buf, sizeof buf, "%.15g", value);
      return textRecord(0x0004, d, buf);
    }
    default:
      return 0;
  }
}

int XlsWriter::WriteCell(int type, std::uint8_t fontBits, std::uint8_t alignment, int format,
                         std::string_view text, int column, int row, std::uint8_t attribute) {
  // Text for a numeric cell is converted and passed to the overload above: "12abc" gives 12, and
  // text that starts with no number gives 0. The copy is needed because strtod wants a terminated
  // string.
  if (type != Label) {
    char* end = nullptr;
    std::string t(text);
    double v = std::strtod(t.c_str(), &end);
    return WriteCell(type, fontBits, alignment, format, v, column, row, attribute);
  }
  std::vector<std::uint8_t> d;
  cellHeader(d, column, row, attribute, fontBits, format, alignment);
  return textRecord(0x0004, d, text);
}

int XlsWriter::SetColumnWidth(int firstColumn, int lastColumn, int widthChars) {
  std::vector<std::uint8_t> d;
  d.push_back(static_cast<std::uint8_t>(firstColumn - 1));
  d.push_back(static_cast<std::uint8_t>(lastColumn - 1));
  // Widths are stored in 256ths of a character, so 10 becomes 2560. More than 255 characters would
  // not fit in the 16 bits.
  put16(d, static_cast<std::uint16_t>(widthChars * 256));
  return record(0x0024, d);
}

int XlsWriter::SetRowHeight(int row, int points) {
  std::vector<std::uint8_t> d;
  put16(d, static_cast<std::uint16_t>(row - 1));
  put16(d, 0);
  put16(d, 256);
  // Heights are stored in twentieths of a point: 15 points become 300.
  put16(d, static_cast<std::uint16_t>(points * 20));
  put16(d, 0);
  d.push_back(0);
  put16(d, 0);
  d.insert(d.end(), {0, 0, 0});
  return record(0x0008, d);
}

int XlsWriter::SetDefaultRowHeight(int points) {
  std::vector<std::uint8_t> d;
  put16(d, static_cast<std::uint16_t>(points * 20));
  return record(0x0025, d);
}

int XlsWriter::AddFont(int points, std::uint8_t attributes, std::string_view face) {
  std::vector<std::uint8_t> d;
  put16(d, static_cast<std::uint16_t>(points * 20));
  d.push_back(attributes);
  d.push_back(0);
  return textRecord(0x0031, d, face);
}

int XlsWriter::SetHeader(std::string_view text) { return textRecord(0x0014, {}, text); }
int XlsWriter::SetFooter(std::string_view text) { return textRecord(0x0015, {}, text); }

int XlsWriter::SetProtect(bool on) {
  std::vector<std::uint8_t> d;
  put16(d, on ? 1 : 0);
  return record(0x0012, d);
}

int XlsWriter::SetPrintGridlines(bool on) {
  std::vector<std::uint8_t> d;
  put16(d, on ? 1 : 0);
  return record(0x002B, d);
}

int XlsWriter::WriteDoubleRecord(std::uint16_t type, double value) {
  std::vector<std::uint8_t> d;
  putDouble(d, value);
  return record(type, d);
}

// Nothing is written yet, so breaks may be added in any order and between cells. Row 11 is kept as
// 10, counted from 0 like the cells' rows.
void XlsWriter::AddPageBreak(int row) { breaks_.push_back(static_cast<std::uint16_t>(row - 1)); }

int XlsWriter::Close() {
  int result = 0;
  if (!breaks_.empty()) {
    std::sort(breaks_.begin(), breaks_.end());
    std::vector<std::uint8_t> d;
    put16(d, static_cast<std::uint16_t>(breaks_.size()));
    for (auto r : breaks_) put16(d, r);
    // Emptied once copied into the record, so a repeated Close does not write the same breaks
    // again.
    breaks_.clear();
    result = record(0x001B, d);
  }
  // The end record has to be the last one, and is written only if the page breaks went out without
  // error.
  if (!result) result = record(0x000A, {});
  if (!file_.isOpen()) return result ? result : error_ ? error_ : EBADF;
  if (result) {
    // After a failed record the file is discarded rather than committed, so an incomplete sheet
    // does not take the name given to Create.
    file_.discard();
    return result;
  }
  return error_ = file_.commit();
}

}  // namespace shell
