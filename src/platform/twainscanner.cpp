/*
 * Scans a page through the TWAIN_* calls and delivers it as the bytes of a BMP file. Acquiring
 * opens the source, fetches a packed bitmap, puts a file header in front of it and passes the
 * result to the sink if one is set, or else to the window's image control. The bytes are kept in
 * image_ only once the receiver has accepted them. The steps after the fetch signal failure by
 * returning 0, so a failed scan passes through them without a bitmap.
 */
#include "platform/twainscanner.h"

#include <cstdint>
#include <cstring>

#include "runtime/message.h"
#include "runtime/window.h"

namespace pf {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::uint64_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;

// Bytes of header, colour table and rows the bitmap's header describes; 0
// when it describes no bitmap or more than the block holds.
std::uint64_t dibBytes(const MemoryBlock& block, std::uint64_t* tableBytes) {
  const std::uint8_t* h = block.data();
  std::uint64_t have = block.size();
  if (have < kInfoHeader) return 0;
  std::uint32_t biSize = le32(h);
  auto width = static_cast<std::int32_t>(le32(h + 4));
  auto height = static_cast<std::int32_t>(le32(h + 8));
  std::uint16_t bits = le16(h + 14);
  std::uint32_t compression = le32(h + 16);
  std::uint32_t used = le32(h + 32);
  if (biSize < kInfoHeader || biSize > have || width <= 0 || height == 0) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  // Only uncompressed rows (and bit-field masks) have a size known from the header.
  if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return 0;

  std::uint64_t entries;
  if (bits <= 8) {
    if (used > (1u << bits)) return 0;
    // A count of 0 stands for the full palette, 256 entries at 8 bits.
    entries = used >= 1 ? used : (1u << bits);
  } else {
    entries = compression == 3 ? 3 : used;
  }
  std::uint64_t table = 4 * entries;
  std::uint64_t rowBytes =
      ((static_cast<std::uint64_t>(width) * bits + 31) & ~std::uint64_t{31}) / 8;
  // A negative height marks top-down rows. It is widened before the sign is changed, because the
  // lowest 32-bit value has no positive counterpart.
  std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  std::uint64_t room = have - biSize;
  if (table > room) return 0;
  room -= table;
  // Dividing the room left, rather than multiplying rows by row size, avoids overflow with huge
  // dimensions. rowBytes is at least 4, since width and bits are above zero.
  if (rows > room / rowBytes) return 0;
  std::uint64_t total = biSize + table + rows * rowBytes;
  // The BMP header stores the file size in 32 bits, so the total with its 14 bytes must fit there.
  if (total + kFileHeader > 0xFFFFFFFFu) return 0;
  *tableBytes = table;
  return total;
}

}  // namespace

long TwainScanner::InitForImage(rt::Window* window, const TwainIdentity& identity,
                                int imageControl) {
  // Stored before Init, so the control is remembered even when Init returns 0.
  ZULIMAGECTRL = imageControl;
  return Init(window, identity);
}

long TwainScanner::Init(rt::Window* window, const TwainIdentity& identity) {
  W = window;
  HWND = 0;
  if (!TWAIN_LoadSourceManager()) return 0;
  TWAIN_RegisterApp(static_cast<int>(identity.majorVersion),
                    static_cast<int>(identity.minorVersion), static_cast<int>(identity.language),
                    static_cast<int>(identity.country), identity.version, identity.manufacturer,
                    identity.productFamily, identity.productName);
  return TWAIN_IsAvailable();
}

long TwainScanner::IsAvailable() { return TWAIN_IsAvailable(); }
long TwainScanner::State() { return TWAIN_State(); }
void TwainScanner::SetHideUI(long flag) { TWAIN_SetHideUI(flag != 0); }

long TwainScanner::OpenDefaultSource() {
  long r = TWAIN_OpenDefaultSource();
  long result = TWAIN_GetResultCode();
  TWAIN_GetConditionCode();
  // Reported before the state is checked, so the user sees the cause of a failed open.
  ReportError(result, "");
  if (State() < TWAIN_SOURCE_OPEN) return 0;
  SourceOpened();
  return r;
}

long TwainScanner::Acquire() {
  if (!OpenDefaultSource()) return 0;
  // The block is null after a failure; DibToBmpFile then gives 0 and nothing is delivered.
  MemoryHandle block = TWAIN_AcquireNative(HWND, TWAIN_ANYTYPE);
  long result = TWAIN_GetResultCode();
  TWAIN_GetConditionCode();
  ReportError(result, "");
  long size = DibToBmpFile(block);
  long taken = size > 0 ? ImageAcquired(block, size) : 0;
  FreeImageMemory(block);
  return taken;
}

// Replaces the block with a file image and returns its size. On 0 the caller's block is left as it
// was.
long TwainScanner::DibToBmpFile(MemoryHandle& block) {
  if (!block || block->size() == 0) return 0;
  std::uint64_t table = 0;
  std::uint64_t bitmap = dibBytes(*block, &table);
  if (bitmap == 0) return 0;
  std::uint64_t total = kFileHeader + bitmap;
  MemoryHandle file = MemoryBlock::allocate(static_cast<std::size_t>(total));
  if (!file) return 0;
  std::uint8_t* out = file->data();
  std::memcpy(out + kFileHeader, block->data(), static_cast<std::size_t>(bitmap));
  out[0] = 'B';
  out[1] = 'M';
  put32(out + 2, static_cast<std::uint32_t>(total));
  // Offset of the pixels from the start of the file. For the 8-bit example it is 14 + 40 + 1024 =
  // 1078. The header size is read from the old block, so this must come before the move.
  put32(out + 10, static_cast<std::uint32_t>(kFileHeader + le32(block->data()) + table));
  block = std::move(file);
  return static_cast<long>(total);
}

void TwainScanner::FreeImageMemory(MemoryHandle& block) { block.reset(); }

void TwainScanner::ReportError(long resultCode, std::string_view caption) {
  if (resultCode == 0 || BSHOWTWAINERRORS == 0) return;
  std::size_t end = caption.find_last_not_of(' ');
  std::string_view clipped =
      end == std::string_view::npos ? std::string_view{} : caption.substr(0, end + 1);
  // A caption that is empty or all blanks falls back to the default title.
  TWAIN_ReportLastError(clipped.empty() ? std::string_view("TWAIN Error") : clipped);
}

long TwainScanner::ImageAcquired(MemoryHandle& block, long size) {
  if (size <= 0 || !block || static_cast<std::size_t>(size) > block->size()) return 0;
  std::string bytes(block->view().substr(0, static_cast<std::size_t>(size)));
  // A sink takes the place of the window. With neither a sink nor a window and control, the page
  // is just kept in image_.
  if (sink_) {
    if (!sink_(bytes)) return 0;
  } else if (W && ZULIMAGECTRL && !W->setImageData(ZULIMAGECTRL, bytes)) {
    return 0;
  }
  // Reached only after acceptance, so a refused page leaves the previous image in place.
  image_ = std::move(bytes);
  return 1;
}

bool TwainScanner::ScanPage() {
  SetHideUI(0);
  if (Acquire()) return true;
  // Shown for any failed acquire, a cancelled scan or a refused image included, and in addition to
  // what ReportError may have shown.
  rt::message("Imposible iniciar el escaner", "Error del escaner", rt::MessageIcon::Information);
  return false;
}

}  // namespace pf
