// Pictures and scanned bitmaps of arbitrary bytes: a packed bitmap made into
// a BMP file stays within its block and describes itself, or is left as it
// was; a picture decodes or is refused, and fitting it into a box ends.
//
// An input that starts with a picture's own mark, or is as long as a
// bitmap header says, is taken as it is; any other input picks one of a few
// small valid pictures (its first byte) and patches it (two bytes of offset,
// one of value each), so that the fuzzer reaches the decoders from an empty
// corpus.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/twainscanner.h"
#include "shell/helpers.h"
#include "vehicles/pictures.h"

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A packed bitmap of 3 x 2 pixels at 8 bits with a 4-colour table.
std::string packedBitmap() {
  std::string b(40 + 16 + 2 * 4, '\0');
  put32(b, 0, 40);
  put32(b, 4, 3);
  put32(b, 8, 2);
  b[12] = 1;
  b[14] = 8;
  put32(b, 32, 4);
  for (std::size_t i = 56; i < b.size(); ++i) b[i] = static_cast<char>(i % 4);
  return b;
}

std::string saved(const char* format) {
  QImage image(5, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(40 * x, 50 * y, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) return {};
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

const std::vector<std::string>& bases() {
  static const std::vector<std::string> b = [] {
    std::vector<std::string> out{packedBitmap()};
    for (const char* f : {"BMP", "PNG", "JPG", "GIF"}) {
      std::string s = saved(f);
      if (!s.empty()) out.push_back(std::move(s));
    }
    return out;
  }();
  return b;
}

bool taken(const std::string& in) {
  static const char* const marks[] = {"BM", "\x89PNG", "\xFF\xD8", "GIF8"};
  for (const char* m : marks)
    if (in.compare(0, std::strlen(m), m) == 0) return true;
  return in.size() >= 40 && le32(reinterpret_cast<const std::uint8_t*>(in.data())) == 40;
}

void bitmap(const std::string& bytes) {
  pf::MemoryHandle block = pf::MemoryBlock::allocate(bytes.size());
  if (!block) return;
  std::memcpy(block->data(), bytes.data(), bytes.size());
  const long size = pf::TwainScanner::DibToBmpFile(block);
  if (size == 0) {
    // Refused: the block is as it was.
    if (!block || block->view() != bytes) std::abort();
    return;
  }
  const std::uint8_t* f = block->data();
  if (size < 14 + 40 || static_cast<std::size_t>(size) != block->size()) std::abort();
  if (static_cast<std::size_t>(size) > bytes.size() + 14) std::abort();
  if (f[0] != 'B' || f[1] != 'M' || le32(f + 2) != static_cast<std::uint32_t>(size)) std::abort();
  if (le32(f + 10) > static_cast<std::uint32_t>(size)) std::abort();
  if (std::memcmp(f + 14, bytes.data(), 40) != 0) std::abort();
  vehicles::IsPicture(std::string(block->view()));
}

void picture(const std::string& bytes, int boxW, int boxH) {
  if (!vehicles::IsPicture(bytes)) return;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size())))
    std::abort();  // a picture IsPicture took decodes
  shell::FittedImage fit = shell::fitImageSize(image.width(), image.height(), boxW, boxH);
  // Shrunk or grown by tenths, it ends inside the box.
  if (fit.width < 0 || fit.height < 0 || fit.width > boxW || fit.height > boxH) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  std::string bytes;
  if (taken(in)) {
    bytes = in;
  } else if (!in.empty()) {
    const auto& b = bases();
    bytes = b[static_cast<unsigned char>(in[0]) % b.size()];
    for (std::size_t i = 1; i + 3 <= in.size() && !bytes.empty(); i += 3) {
      const std::size_t at =
          (static_cast<unsigned char>(in[i]) |
           static_cast<std::size_t>(static_cast<unsigned char>(in[i + 1])) << 8) %
          bytes.size();
      bytes[at] = in[i + 2];
    }
  }
  const int boxW = size > 1 ? data[size - 1] * 4 : 100;
  const int boxH = size > 2 ? data[size - 2] * 4 : 80;
  bitmap(bytes);
  picture(bytes, boxW, boxH);
  return 0;
}
