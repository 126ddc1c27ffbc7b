/*
 * Acquires one scanned page from a SANE device and returns it as a packed bitmap in a zero-filled
 * memory block. One process-wide session holds the state, the open device handle and the last
 * result and condition codes. An acquire opens the device if needed, puts it in an asked mode,
 * reads one frame or one per colour, closes the device and then builds the bitmap from the
 * buffered rows. Device failures are recorded in the session, where the code and text getters find
 * them until another call overwrites them. SANE must be initialised before devices are listed, and
 * opening the source sees to that itself.
 */
#include "platform/twain.h"

#include <pthread.h>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "runtime/message.h"

namespace pf {

// --- Memory blocks -----------------------------------------------------------

namespace {
std::size_t& limitRef() {
  // The default is 2 GiB. The comparison in allocate() is inclusive, so a block of exactly this
  // size is still given.
  static std::size_t limit = std::size_t{1} << 31;
  return limit;
}
}  // namespace

std::size_t MemoryBlock::allocationLimit() { return limitRef(); }
// Affects later allocations only; blocks already made keep their size. A limit of 0 makes every
// allocation fail.
void MemoryBlock::setAllocationLimit(std::size_t limit) { limitRef() = limit; }

std::unique_ptr<MemoryBlock> MemoryBlock::allocate(std::size_t size) {
  if (size == 0 || size > limitRef()) return nullptr;
  // The object and its bytes are allocated separately, so each can fail by itself: the nothrow new
  // gives null, while the vector throws and is caught below.
  std::unique_ptr<MemoryBlock> block(new (std::nothrow) MemoryBlock);
  if (!block) return nullptr;
  try {
    // The zero fill matters to the bitmap code: row padding, the fourth byte of palette entries
    // and the black entry of the 1-bit palette are never written.
    block->bytes_.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return block;
}

// --- Session -------------------------------------------------------------------

namespace {

// Raw pages larger than this are refused as short of memory.
constexpr std::size_t kMaxPageBytes = std::size_t{1} << 30;
// sane_read answering "good" with no bytes this many times in a row ends the
// transfer as an input/output error.
constexpr int kMaxEmptyReads = 100000;

// State shared by all TWAIN_* calls. source is non-null only while a device is open, and
// TWAIN_CloseSource is the one place that clears it.
struct Session {
  int state = TWAIN_PRESESSION;
  SANE_Handle source = nullptr;
  int result = TWRC_SUCCESS;
  int condition = TWCC_SUCCESS;
  int hideUI = 0;
  std::string identity[4];
};

Session& session() {
  static Session s;
  return s;
}

void setResult(int result, int condition) {
  session().result = result;
  session().condition = condition;
}

void succeed() { setResult(TWRC_SUCCESS, TWCC_SUCCESS); }

// Turns a SANE status into a result and condition pair. SANE_STATUS_GOOD records success, so a
// caller that failed for another reason must pass a different status.
void failFromStatus(SANE_Status status) {
  switch (status) {
    case SANE_STATUS_GOOD:
      succeed();
      return;
    case SANE_STATUS_CANCELLED:
      // A cancellation is told apart by its result code alone; the condition stays at success, so
      // readers must look at the result first.
      setResult(TWRC_CANCEL, TWCC_SUCCESS);
      return;
    case SANE_STATUS_UNSUPPORTED:
      setResult(TWRC_FAILURE, TWCC_CAPUNSUPPORTED);
      return;
    case SANE_STATUS_DEVICE_BUSY:
      setResult(TWRC_FAILURE, TWCC_MAXCONNECTIONS);
      return;
    case SANE_STATUS_INVAL:
      setResult(TWRC_FAILURE, TWCC_BADVALUE);
      return;
    case SANE_STATUS_JAMMED:
      setResult(TWRC_FAILURE, TWCC_PAPERJAM);
      return;
    case SANE_STATUS_NO_DOCS:
      setResult(TWRC_FAILURE, TWCC_NOMEDIA);
      return;
    case SANE_STATUS_COVER_OPEN:
      setResult(TWRC_FAILURE, TWCC_INTERLOCK);
      return;
    case SANE_STATUS_IO_ERROR:
      setResult(TWRC_FAILURE, TWCC_CHECKDEVICEONLINE);
      return;
    case SANE_STATUS_NO_MEM:
      setResult(TWRC_FAILURE, TWCC_LOWMEMORY);
      return;
    case SANE_STATUS_ACCESS_DENIED:
      setResult(TWRC_FAILURE, TWCC_DENIED);
      return;
    default:
      setResult(TWRC_FAILURE, TWCC_BUMMER);
      return;
  }
}

std::string clip63(std::string_view text) {
  return std::string(text.substr(0, std::min<std::size_t>(text.size(), 63)));
}

// --- Options of the open source --------------------------------------------

int findOption(SANE_Handle h, const char* name) {
  SANE_Int count = 0;
  // Option 0 of a SANE device holds the number of options, itself included. Named options
  // therefore run from 1 to count - 1.
  if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
    return -1;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    if (d && d->name && std::strcmp(d->name, name) == 0) return i;
  }
  return -1;
}

bool settable(const SANE_Option_Descriptor* d) {
  return d && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
}

// Classifies a mode by the start of its name, ignoring case: "Color 24bit" gives TWAIN_RGB and
// "Halftone" gives TWAIN_BW. An unknown name gives 0, which matches no bit of a type mask.
unsigned modeType(std::string mode) {
  // The cast to unsigned char is required because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto starts = [&](const char* p) { return mode.rfind(p, 0) == 0; };
  if (starts("lineart") || starts("binary") || starts("black") || starts("mono") ||
      starts("halftone"))
    return TWAIN_BW;
  if (starts("gray") || starts("grey")) return TWAIN_GRAY;
  if (starts("color") || starts("colour")) return TWAIN_RGB;
  return 0;
}

bool setMode(SANE_Handle h, int index, const char* mode) {
  const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, index);
  if (!settable(d) || d->type != SANE_TYPE_STRING || d->size <= 0) return false;
  std::vector<char> value(static_cast<std::size_t>(d->size), 0);
  // The copy stops one byte short of the zero-filled buffer, so the value stays terminated even if
  // the name has to be cut to the option's size.
  std::strncpy(value.data(), mode, value.size() - 1);
  return sane_control_option(h, index, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
         SANE_STATUS_GOOD;
}

// Sets the bit depth when the source offers it; false when it does not.
bool setDepth(SANE_Handle h, SANE_Int depth) {
  int index = findOption(h, SANE_NAME_BIT_DEPTH);
  if (index < 0) return false;
  const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, index);
  if (!settable(d) || d->type != SANE_TYPE_INT || d->size != sizeof(SANE_Word)) return false;
  if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
    // Element 0 of a SANE word list is its length. With the list {2, 1, 8}, depths 1 and 8 are
    // accepted and 16 is refused before the device is asked. Other kinds of constraint are left to
    // the backend to check.
    const SANE_Word* list = d->constraint.word_list;
    bool offered = false;
    for (SANE_Word i = 1; i <= list[0]; ++i) offered = offered || list[i] == depth;
    if (!offered) return false;
  }
  SANE_Word value = depth;
  return sane_control_option(h, index, SANE_ACTION_SET_VALUE, &value, nullptr) == SANE_STATUS_GOOD;
}

// Returns 0 when the depth is unknown or inactive. Callers compare with 1, so an unknown depth is
// never taken for lineart.
SANE_Int currentDepth(SANE_Handle h) {
  int index = findOption(h, SANE_NAME_BIT_DEPTH);
  if (index < 0) return 0;
  const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, index);
  if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->type != SANE_TYPE_INT ||
      d->size != sizeof(SANE_Word))
    return 0;
  SANE_Word value = 0;
  if (sane_control_option(h, index, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
    return 0;
  return value;
}

// Puts the source in a mode of one of the asked pixel types. A source
// without a mode option is taken as it is.
bool choosePixelType(SANE_Handle h, unsigned types) {
  types &= TWAIN_BW | TWAIN_GRAY | TWAIN_RGB;
  // With no type asked for, the device keeps its present mode and no option is read or changed.
  if (types == 0) return true;
  int index = findOption(h, SANE_NAME_SCAN_MODE);
  const SANE_Option_Descriptor* d = index > 0 ? sane_get_option_descriptor(h, index) : nullptr;
  if (!d || d->type != SANE_TYPE_STRING || d->size <= 0 ||
      d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
    return true;
  // The extra zero byte keeps the text terminated even if the backend fills all d->size bytes.
  std::vector<char> current(static_cast<std::size_t>(d->size) + 1, 0);
  if (sane_control_option(h, index, SANE_ACTION_GET_VALUE, current.data(), nullptr) !=
      SANE_STATUS_GOOD)
    current.assign(current.size(), 0);
  unsigned now = modeType(current.data());
  SANE_Int depth = currentDepth(h);
  // Grey at 1 bit is lineart.
  if (now == TWAIN_GRAY && depth == 1) now = TWAIN_BW;
  // A mode that already fits is left alone, which also keeps the depth it is set to.
  if (now & types) return true;

  // Types are tried from the smallest data to the largest. With grey and colour both asked for and
  // neither current, grey wins if the device accepts it.
  for (unsigned want : {TWAIN_BW, TWAIN_GRAY, TWAIN_RGB}) {
    if (!(want & types)) continue;
    const SANE_String_Const* list = d->constraint.string_list;
    const char* grey = nullptr;
    for (int i = 0; list && list[i]; ++i) {
      unsigned type = modeType(list[i]);
      if (type == want) {
        // A refused mode ends the search of the list. For black and white, a grey mode met earlier
        // in the list can still serve below.
        if (!setMode(h, index, list[i])) break;
        // A depth left at 1 would turn grey into lineart, so 8 is requested. The answer is not
        // checked: the mode is already set and the reader copes with either depth.
        if (want != TWAIN_BW && currentDepth(h) == 1) setDepth(h, 8);
        return true;
      }
      // Remembers the first grey mode as the fallback for a device that has no lineart mode.
      if (type == TWAIN_GRAY && !grey) grey = list[i];
    }
    // Without a lineart mode, grey at 1 bit.
    if (want == TWAIN_BW && grey && setMode(h, index, grey) && setDepth(h, 1)) return true;
  }
  return false;
}

// --- Pages -----------------------------------------------------------------

struct Frame {
  SANE_Parameters params{};
  std::vector<std::uint8_t> data;
};

// Reads one frame after sane_start; false with the result set on failure.
bool readFrame(SANE_Handle h, Frame& frame) {
  SANE_Status st = sane_get_parameters(h, &frame.params);
  if (st != SANE_STATUS_GOOD) {
    failFromStatus(st);
    return false;
  }
  const SANE_Parameters& p = frame.params;
  int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
  if ((p.depth != 1 && p.depth != 8 && p.depth != 16) || p.pixels_per_line <= 0 ||
      p.bytes_per_line <= 0 || p.format > SANE_FRAME_BLUE) {
    setResult(TWRC_FAILURE, TWCC_CAPUNSUPPORTED);
    return false;
  }
  // Smallest row that holds all samples, rounded up to whole bytes. An RGB row of 10 pixels at 1
  // bit needs (30 + 7) / 8 = 4 bytes. A shorter row is refused, because the conversion indexes
  // rows by pixel without further checks.
  long long needed = (static_cast<long long>(p.pixels_per_line) * channels * p.depth + 7) / 8;
  if (p.bytes_per_line < needed) {
    setResult(TWRC_FAILURE, TWCC_BUMMER);
    return false;
  }
  // SANE reports -1 lines when the length is not known in advance, so only a positive count can be
  // checked here. The loop below applies the same limit to the bytes really received.
  if (p.lines > 0 && static_cast<unsigned long long>(p.lines) * p.bytes_per_line > kMaxPageBytes) {
    setResult(TWRC_FAILURE, TWCC_LOWMEMORY);
    return false;
  }
  session().state = TWAIN_TRANSFERRING;
  std::vector<std::uint8_t> chunk(64 * 1024);
  int empty = 0;
  for (;;) {
    SANE_Int len = 0;
    st = sane_read(h, chunk.data(), static_cast<SANE_Int>(chunk.size()), &len);
    // End of frame is the only successful way out of the loop; it must be tested before the
    // general failure branch, which would record it as an error.
    if (st == SANE_STATUS_EOF) break;
    if (st != SANE_STATUS_GOOD) {
      failFromStatus(st);
      return false;
    }
    if (len <= 0) {
      if (++empty >= kMaxEmptyReads) {
        setResult(TWRC_FAILURE, TWCC_CHECKDEVICEONLINE);
        return false;
      }
      continue;
    }
    // Only consecutive empty reads count towards the limit, so a slow device that keeps delivering
    // data is not cut off.
    empty = 0;
    // Bounds the copy by the buffer, whatever length the backend reports.
    std::size_t n = std::min(static_cast<std::size_t>(len), chunk.size());
    if (frame.data.size() + n > kMaxPageBytes) {
      setResult(TWRC_FAILURE, TWCC_LOWMEMORY);
      return false;
    }
    frame.data.insert(frame.data.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
  }
  return true;
}

// Complete rows of a frame.
long frameLines(const Frame& f) {
  // Integer division drops a partial last row: 1050 bytes at 100 per line are 10 rows. If the
  // device announced 12 lines the result is still 10, and if it announced 8 the surplus is
  // ignored. bytes_per_line is above zero because readFrame refused anything else.
  long whole = static_cast<long>(f.data.size() / static_cast<std::size_t>(f.params.bytes_per_line));
  return f.params.lines > 0 ? std::min<long>(f.params.lines, whole) : whole;
}

// Sample of channel c (of channels) at pixel x of a row, scaled to 8 bits.
// At 1 bit, a set bit is black in a grey frame and full intensity in colour.
std::uint8_t sample(const std::uint8_t* row, long x, int c, int channels, int depth, bool grey) {
  long i = x * channels + c;
  if (depth == 8) return row[i];
  if (depth == 16) {
    // SANE delivers 16-bit samples in the machine's own byte order, so they are read as native
    // integers; memcpy avoids any alignment demand.
    std::uint16_t v;
    std::memcpy(&v, row + 2 * i, 2);
    // Rounded division by 257 maps the full range onto 8 bits: 65535 gives 255, 32768 gives 128
    // and 0 gives 0.
    return static_cast<std::uint8_t>((v + 128u) / 257u);
  }
  // Bits run from the highest down: sample 10 is in byte 1, at bit 7 - 2 = 5.
  bool set = (row[i / 8] >> (7 - i % 8)) & 1;
  return (set != grey) ? 255 : 0;
}

void putLE16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Writing byte by byte gives little-endian fields on any host and at any address.
void putLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A packed bitmap of width x height at bits per pixel, with its colour table.
MemoryHandle newDib(long width, long height, int bits, int colours) {
  // Rows are rounded up to a multiple of 32 bits. Ten pixels at 24 bits are 240 bits, which become
  // 256, or 32 bytes.
  std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) & ~std::size_t{31}) / 8;
  std::size_t pixels = rowBytes * static_cast<std::size_t>(height);
  MemoryHandle block = MemoryBlock::allocate(40 + 4 * static_cast<std::size_t>(colours) + pixels);
  if (!block) return nullptr;
  std::uint8_t* h = block->data();
  putLE32(h + 0, 40);
  putLE32(h + 4, static_cast<std::uint32_t>(width));
  putLE32(h + 8, static_cast<std::uint32_t>(height));
  putLE16(h + 12, 1);
  putLE16(h + 14, static_cast<std::uint32_t>(bits));
  putLE32(h + 16, 0);
  putLE32(h + 20, static_cast<std::uint32_t>(pixels));
  putLE32(h + 24, 2835);  // 72 dpi in pixels per metre
  putLE32(h + 28, 2835);
  putLE32(h + 32, static_cast<std::uint32_t>(colours));
  putLE32(h + 36, 0);
  return block;
}

// Address of image row y, counted from the top. Rows are stored bottom-up, so in a bitmap 50 high
// row 0 is the stored row 49. Width, height, bits and colours must be the values given to newDib,
// or the address falls outside the right row.
std::uint8_t* dibRow(MemoryBlock& block, long width, long height, int bits, int colours, long y) {
  std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) & ~std::size_t{31}) / 8;
  return block.data() + 40 + 4 * colours +
         rowBytes * static_cast<std::size_t>(height - 1 - y);  // bottom-up
}

MemoryHandle greyDib(const Frame& f, long lines) {
  const SANE_Parameters& p = f.params;
  long width = p.pixels_per_line;
  if (p.depth == 1) {
    MemoryHandle dib = newDib(width, lines, 1, 2);
    if (!dib) return nullptr;
    std::uint8_t* table = dib->data() + 40;
    std::memset(table, 0xFF, 3);  // 0: white, 1: black, as SANE's lineart
    std::size_t bytes = static_cast<std::size_t>((width + 7) / 8);
    // Keeps only the bits of the last byte that belong to the image. At width 10 there are 2 bytes
    // and the mask is 0xC0, keeping two pixels; at width 16 the shift is 0 and the whole byte
    // stays.
    std::uint8_t lastMask = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
    for (long y = 0; y < lines; ++y) {
      std::uint8_t* out = dibRow(*dib, width, lines, 1, 2, y);
      // SANE lineart and a 1-bit bitmap share the same bit order, so rows are copied without
      // conversion. Only the image bytes are taken, since bytes_per_line may include padding.
      std::memcpy(out, f.data.data() + y * p.bytes_per_line, bytes);
      out[bytes - 1] &= lastMask;
    }
    return dib;
  }
  MemoryHandle dib = newDib(width, lines, 8, 256);
  if (!dib) return nullptr;
  std::uint8_t* table = dib->data() + 40;
  // Entry i gets i in blue, green and red, so the 8-bit samples serve directly as palette indexes.
  for (int i = 0; i < 256; ++i) std::memset(table + 4 * i, i, 3);
  for (long y = 0; y < lines; ++y) {
    const std::uint8_t* in = f.data.data() + y * p.bytes_per_line;
    std::uint8_t* out = dibRow(*dib, width, lines, 8, 256, y);
    for (long x = 0; x < width; ++x) out[x] = sample(in, x, 0, 1, p.depth, true);
  }
  return dib;
}

// planes: one RGB frame, or the red, green and blue frames (any may be null).
MemoryHandle colourDib(const Frame* rgb, const Frame* planes[3], long width, long lines) {
  MemoryHandle dib = newDib(width, lines, 24, 0);
  if (!dib) return nullptr;
  for (long y = 0; y < lines; ++y) {
    std::uint8_t* out = dibRow(*dib, width, lines, 24, 0, y);
    for (long x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        // A colour whose frame is absent stays at 0 in every pixel.
        std::uint8_t v = 0;
        if (rgb) {
          const SANE_Parameters& p = rgb->params;
          v = sample(rgb->data.data() + y * p.bytes_per_line, x, c, 3, p.depth, false);
        } else if (planes[c]) {
          const SANE_Parameters& p = planes[c]->params;
          v = sample(planes[c]->data.data() + y * p.bytes_per_line, x, 0, 1, p.depth, false);
        }
        out[3 * x + (2 - c)] = v;  // BGR
      }
    }
  }
  return dib;
}

// The page's bitmap; nullptr with the result set when there is none.
MemoryHandle pageDib(const std::vector<Frame>& frames) {
  // The caller must pass at least one frame. The first one decides how the page is built.
  const Frame& first = frames.front();
  const Frame* rgb = nullptr;
  const Frame* planes[3] = {nullptr, nullptr, nullptr};
  long lines = frameLines(first);
  if (first.params.format == SANE_FRAME_RGB) {
    rgb = &first;
  } else if (first.params.format != SANE_FRAME_GRAY) {
    for (const Frame& f : frames) {
      // Once the first frame is a single colour, the rest must be too and share its width, because
      // colourDib walks all planes with one x range.
      if (f.params.format < SANE_FRAME_RED || f.params.format > SANE_FRAME_BLUE ||
          f.params.pixels_per_line != first.params.pixels_per_line) {
        setResult(TWRC_FAILURE, TWCC_BUMMER);
        return nullptr;
      }
      planes[f.params.format - SANE_FRAME_RED] = &f;
      // The page is as long as its shortest plane: planes of 100, 100 and 98 rows give 98, so no
      // plane is read past its end.
      lines = std::min(lines, frameLines(f));
    }
  }
  if (lines <= 0) {
    setResult(TWRC_FAILURE, TWCC_BUMMER);
    return nullptr;
  }
  MemoryHandle dib = first.params.format == SANE_FRAME_GRAY
                         ? greyDib(first, lines)
                         : colourDib(rgb, planes, first.params.pixels_per_line, lines);
  // The builders return null only when the block could not be allocated, hence the memory
  // condition.
  if (!dib) setResult(TWRC_FAILURE, TWCC_LOWMEMORY);
  return dib;
}

}  // namespace

// --- Calls -----------------------------------------------------------------------

namespace {

// Backends end their reading thread with an asynchronous cancellation. When
// it reaches the thread while the thread loads the unwinder for its own end
// (the first thread to end in the process does), the loader's lock stays
// taken and the next library the program loads waits for ever. A thread
// that ends before any backend runs has the unwinder loaded for good.
void loadThreadEndUnwinder() {
  // The static initialiser runs the thread once per process, and later calls do nothing. If the
  // thread cannot be created, that is ignored and not tried again.
  static const bool loaded = [] {
    pthread_t t;
    if (pthread_create(
            &t, nullptr, [](void*) -> void* { pthread_exit(nullptr); }, nullptr) != 0)
      return false;
    // The join makes sure the thread has fully ended before the caller goes on to sane_init.
    pthread_join(t, nullptr);
    return true;
  }();
  (void)loaded;
}

}  // namespace

int TWAIN_LoadSourceManager() {
  Session& s = session();
  // When already loaded, the last result and condition are left untouched, so this check does not
  // wipe an earlier error.
  if (s.state >= TWAIN_SM_LOADED) return 1;
  loadThreadEndUnwinder();
  SANE_Int version = 0;
  SANE_Status st = sane_init(&version, nullptr);
  if (st != SANE_STATUS_GOOD) {
    failFromStatus(st);
    return 0;
  }
  s.state = TWAIN_SM_LOADED;
  succeed();
  return 1;
}

void TWAIN_UnloadSourceManager() {
  Session& s = session();
  // The source is closed first because its handle is no longer valid after sane_exit.
  TWAIN_CloseSource();
  if (s.state >= TWAIN_SM_LOADED) sane_exit();
  s.state = TWAIN_PRESESSION;
  succeed();
}

void TWAIN_RegisterApp(int, int, int, int, std::string_view version, std::string_view manufacturer,
                       std::string_view productFamily, std::string_view productName) {
  Session& s = session();
  s.identity[0] = clip63(version);
  s.identity[1] = clip63(manufacturer);
  s.identity[2] = clip63(productFamily);
  s.identity[3] = clip63(productName);
}

// Not a passive query: it initialises SANE when that has not been done yet.
int TWAIN_IsAvailable() { return TWAIN_LoadSourceManager(); }

int TWAIN_OpenDefaultSource() {
  Session& s = session();
  if (s.state >= TWAIN_SOURCE_OPEN) {
    succeed();
    return 1;
  }
  if (!TWAIN_LoadSourceManager()) return 0;
  const SANE_Device** devices = nullptr;
  SANE_Status st = sane_get_devices(&devices, SANE_FALSE);
  if (st != SANE_STATUS_GOOD) {
    failFromStatus(st);
    return 0;
  }
  // Set as soon as the listing succeeds, so the state stays at 3 if no device is found or opening
  // fails. A later call then lists the devices again.
  s.state = TWAIN_SM_OPEN;
  if (!devices || !devices[0] || !devices[0]->name) {
    setResult(TWRC_FAILURE, TWCC_NODS);
    return 0;
  }
  SANE_Handle h = nullptr;
  st = sane_open(devices[0]->name, &h);
  if (st != SANE_STATUS_GOOD || !h) {
    // A good status with a null handle is recorded as an input/output error; passing it on
    // unchanged would record success for a failed open.
    failFromStatus(st == SANE_STATUS_GOOD ? SANE_STATUS_IO_ERROR : st);
    return 0;
  }
  s.source = h;
  s.state = TWAIN_SOURCE_OPEN;
  succeed();
  return 1;
}

int TWAIN_CloseSource() {
  Session& s = session();
  if (!s.source) return 0;
  // Ends any scan still in progress before the handle is closed. Result and condition are not
  // changed here, so TWAIN_AcquireNative can close after a failure and still leave its cause
  // readable.
  sane_cancel(s.source);
  sane_close(s.source);
  s.source = nullptr;
  s.state = TWAIN_SM_OPEN;
  return 1;
}

int TWAIN_State() { return session().state; }

void TWAIN_SetHideUI(int flag) { session().hideUI = flag; }
int TWAIN_GetHideUI() { return session().hideUI; }

MemoryHandle TWAIN_AcquireNative(long, unsigned pixelTypes) {
  Session& s = session();
  if (s.state < TWAIN_SOURCE_OPEN && !TWAIN_OpenDefaultSource()) return nullptr;
  SANE_Handle h = s.source;
  if (!choosePixelType(h, pixelTypes)) {
    setResult(TWRC_FAILURE, TWCC_CAPUNSUPPORTED);
    TWAIN_CloseSource();
    return nullptr;
  }
  std::vector<Frame> frames;
  bool ok = true;
  // One frame, or one per colour; never more than three.
  while (frames.size() < 3) {
    s.state = TWAIN_TRANSFER_READY;
    SANE_Status st = sane_start(h);
    if (st != SANE_STATUS_GOOD) {
      failFromStatus(st);
      ok = false;
      break;
    }
    frames.emplace_back();
    // readFrame has recorded the reason when it fails. Frames read before that are dropped, so a
    // page with a missing colour pass is not returned.
    if (!readFrame(h, frames.back())) {
      ok = false;
      break;
    }
    // Grey and RGB frames hold the whole page, and their format values sort below the single
    // colours. A three-pass device goes round again until it marks its last frame.
    if (frames.back().params.last_frame || frames.back().params.format <= SANE_FRAME_RGB) break;
  }
  // The rows are already in memory, so the device is released before the conversion, on success
  // and failure alike.
  TWAIN_CloseSource();
  if (!ok) return nullptr;
  MemoryHandle dib = pageDib(frames);
  if (dib) succeed();
  return dib;
}

int TWAIN_GetResultCode() { return session().result; }
int TWAIN_GetConditionCode() { return session().condition; }

std::string TWAIN_LastErrorText() {
  const Session& s = session();
  std::string text;
  // Checked before the condition, which is success after a cancellation and would otherwise select
  // the general error text.
  if (s.result == TWRC_CANCEL) {
    text = "El escaneo fue cancelado.";
  } else {
    switch (s.condition) {
      case TWCC_LOWMEMORY:
        text = "Memoria insuficiente para la imagen.";
        break;
      case TWCC_NODS:
        text = "No se encontró ningún escáner.";
        break;
      case TWCC_MAXCONNECTIONS:
        text = "El escáner está ocupado.";
        break;
      case TWCC_BADVALUE:
        text = "Valor no válido para el escáner.";
        break;
      case TWCC_SEQERROR:
        text = "Operación fuera de secuencia.";
        break;
      case TWCC_CAPUNSUPPORTED:
        text = "El escáner no admite la operación.";
        break;
      case TWCC_DENIED:
        text = "Acceso denegado al escáner.";
        break;
      case TWCC_PAPERJAM:
        text = "Papel atascado en el escáner.";
        break;
      case TWCC_CHECKDEVICEONLINE:
        text = "Error de comunicación con el escáner.";
        break;
      case TWCC_INTERLOCK:
        text = "La tapa del escáner está abierta.";
        break;
      case TWCC_NOMEDIA:
        text = "No hay documentos en el alimentador.";
        break;
      default:
        text = "Error del escáner.";
        break;
    }
  }
  return text + "\nCódigo de resultado " + std::to_string(s.result) + ", condición " +
         std::to_string(s.condition) + ".";
}

void TWAIN_ReportLastError(std::string_view caption) {
  if (session().result == TWRC_SUCCESS) return;
  rt::message(TWAIN_LastErrorText(), std::string(caption), rt::MessageIcon::Exclamation);
}

}  // namespace pf
