#pragma once
// Reading back a worksheet the spreadsheet writer wrote: its text and
// number cells by (row, column), both counted from 1, and each cell's number
// format.

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace testutil {

struct Sheet {
  std::map<std::pair<int, int>, std::string> texts;  // in UTF-8
  std::map<std::pair<int, int>, double> numbers;
  std::map<std::pair<int, int>, int> formats;  // every cell's format index
  int lastRow = 0;
  bool has(int row, int col) const { return texts.count({row, col}) || numbers.count({row, col}); }
};

inline Sheet readSheet(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), {});
  auto u16 = [&b](std::size_t at) {
    return static_cast<int>(static_cast<unsigned char>(b[at]) |
                            (static_cast<unsigned char>(b[at + 1]) << 8));
  };
  Sheet s;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    const int type = u16(at);
    const std::size_t len = static_cast<std::size_t>(u16(at + 2));
    const std::size_t data = at + 4;
    if (data + len > b.size()) break;
    if (type == 0x03 || type == 0x04) {
      const std::pair<int, int> cell{u16(data) + 1, u16(data + 2) + 1};
      s.lastRow = std::max(s.lastRow, cell.first);
      s.formats[cell] = static_cast<unsigned char>(b[data + 5]) & 0x3F;
      if (type == 0x03) {
        double v = 0;
        std::memcpy(&v, b.data() + data + 7, sizeof v);
        s.numbers[cell] = v;
      } else {
        // Windows-1252 as Latin-1 is enough for the texts the tests write.
        std::string text;
        const std::size_t n = static_cast<unsigned char>(b[data + 7]);
        for (std::size_t i = 0; i < n; ++i) {
          const auto c = static_cast<unsigned char>(b[data + 8 + i]);
          if (c < 0x80) {
            text += static_cast<char>(c);
          } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
          }
        }
        s.texts[cell] = text;
      }
    }
    at = data + len;
  }
  return s;
}

}  // namespace testutil
