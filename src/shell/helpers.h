#pragma once
// Small helpers that many procedures share.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Where a picture of natural size w x h ends in a box: its size, and its
// offset from the box's top-left corner (half units kept).
struct FittedImage {
  int width = 0;
  int height = 0;
  double offsetX = 0;
  double offsetY = 0;
};
FittedImage fitImageSize(int naturalWidth, int naturalHeight, int boxWidth, int boxHeight);

// A text between single quotes for a filter expression, its quotes doubled.
std::string QuoteText(std::string_view text);

// A searchable list column: header, display picture, field name.
struct FindColumn {
  std::string header;
  std::string picture;
  std::string field;
};
// "Código|@s10|CHO:Codigo|Nombre|@s30|CHO:Nombre|" -> columns; each part at
// most 32 characters; a missing final "|" still yields the last part.
std::vector<FindColumn> parseFindDescriptor(std::string_view descriptor);
// Whether a picture is that of a text column (holds an "s", either case).
bool isTextPicture(std::string_view picture);
// The value searched for: a text column's value without wildcards is wrapped
// in "*" so that it is found anywhere in the column.
std::string findPattern(std::string_view typed, std::string_view picture);
// MATCH(field,'pattern',17) with the pattern's quotes doubled.
std::string findExpression(std::string_view field, std::string_view pattern);

}  // namespace shell
