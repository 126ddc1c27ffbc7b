/*
 * Works out how an image fits a box, and turns list descriptors and typed text into search
 * expressions. parseFindDescriptor yields the columns, findPattern prepares the typed value for
 * one column's picture, and findExpression puts that pattern into a MATCH filter term.
 */
#include "shell/helpers.h"

#include <cmath>

#include "runtime/text.h"

namespace shell {

FittedImage fitImageSize(int w, int h, int boxW, int boxH) {
  FittedImage r;
  if (w > boxW || h > boxH) {
    // Steps of 10 percent, rounded down, until both sides fit: 1000x500 in a 900x900 box becomes
    // 900x450 with offsets 0 and 225.
    while (w > boxW || h > boxH) {
      int nw = static_cast<int>(std::floor(w - w / 10.0));
      int nh = static_cast<int>(std::floor(h - h / 10.0));
      if (nw == w && nh == h) break;  // sizes that no longer change
      w = nw;
      h = nh;
    }
  } else if (w < boxW || h < boxH) {
    while (w + w / 10.0 < boxW && h + h / 10.0 < boxH) {
      int nw = static_cast<int>(std::floor(w + w / 10.0));
      int nh = static_cast<int>(std::floor(h + h / 10.0));
      // Below 10 a side grows by less than 1 and is floored back to itself; with both stuck the
      // loop would never end.
      if (nw == w && nh == h) break;
      w = nw;
      h = nh;
    }
  }
  r.width = w;
  r.height = h;
  r.offsetX = (boxW - w) / 2.0;
  r.offsetY = (boxH - h) / 2.0;
  return r;
}

std::string QuoteText(std::string_view text) { return rt::quoteForExpression(text); }

std::vector<FindColumn> parseFindDescriptor(std::string_view d) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < d.size()) {
    std::size_t bar = d.find('|', start);
    std::string_view part =
        d.substr(start, bar == std::string_view::npos ? d.size() - start : bar - start);
    parts.push_back(rt::cutToChars(part, 32));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::vector<FindColumn> cols;
  // The test amounts to i < parts.size(), so a last group with fewer than three parts still gives
  // a column, its rest empty.
  for (std::size_t i = 0; i + 2 < parts.size() + 2; i += 3) {
    FindColumn c;
    c.header = parts[i];
    if (i + 1 < parts.size()) c.picture = parts[i + 1];
    if (i + 2 < parts.size()) c.field = parts[i + 2];
    cols.push_back(std::move(c));
  }
  return cols;
}

bool isTextPicture(std::string_view picture) {
  return picture.find('s') != std::string_view::npos || picture.find('S') != std::string_view::npos;
}

std::string findPattern(std::string_view typed, std::string_view picture) {
  std::string value(typed);
  if (value.find('*') == std::string::npos && value.find('?') == std::string::npos &&
      isTextPicture(picture)) {
    // Trailing blanks go first, or the closing * would follow them and demand them in the column.
    std::string_view clipped = rt::clipRight(value);
    std::string pattern;
    pattern.reserve(clipped.size() + 2);
    pattern.push_back('*');
    pattern.append(clipped);
    pattern.push_back('*');
    return pattern;
  }
  return value;
}

std::string findExpression(std::string_view field, std::string_view pattern) {
  return "MATCH(" + std::string(rt::clipRight(field)) + "," +
         rt::quoteForExpression(rt::clipRight(pattern)) + ",17)";
}

}  // namespace shell
