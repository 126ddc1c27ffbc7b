// Input: a picture text, a newline, then a typed text. Every text must be
// refused or read; what is read must show and read back as itself.

#include "runtime/picture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/decimal.h"
#include "runtime/value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  std::string_view pictureText = input.substr(0, cut);
  std::string_view typed =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  std::string error;
  auto picture = rt::Picture::parse(pictureText, &error);
  if (!picture) {
    if (error.empty()) __builtin_trap();
    rt::deformat(typed, pictureText);
    rt::format(rt::Value(std::string(typed)), pictureText);
    return 0;
  }

  // Values from the raw bytes and a few edge values must all format.
  __int128 units = 0;
  std::memcpy(&units, data, size < sizeof units ? size : sizeof units);
  for (const rt::Value& v : {rt::Value(rt::Decimal::fromUnits(units, static_cast<int>(size % 20))),
                             rt::Value(rt::Decimal::overflow()), rt::Value(std::string(typed)),
                             rt::Value(-1), rt::Value(0), rt::Value(1e300)}) {
    std::string shown = picture->format(v);
    bool fixed = picture->kind() == rt::Picture::Kind::Number ||
                 picture->kind() == rt::Picture::Kind::Date ||
                 picture->kind() == rt::Picture::Kind::Time;
    if (fixed && shown.size() > static_cast<std::size_t>(picture->width())) __builtin_trap();
  }

  rt::Deformatted read = picture->deformat(typed);
  if (read.ok != read.error.empty()) __builtin_trap();
  if (!read.ok) return 0;
  std::string shown = picture->format(read.value);
  rt::Deformatted again = picture->deformat(shown);
  if (!again.ok) __builtin_trap();
  if (picture->kind() == rt::Picture::Kind::Text) {
    if (again.value.text() != read.value.text()) __builtin_trap();
  } else if (!(again.value.number() == read.value.number())) {
    __builtin_trap();
  }
  return 0;
}
