#pragma once
// Scanning services over SANE, under the TWAIN_* calls the program was written
// against. The source manager is SANE itself; the default source is the first
// device SANE lists. A page is acquired as a packed device-independent bitmap
// (BITMAPINFOHEADER, colour table, bottom-up rows padded to 4 bytes) in a
// memory block of our own:
//   grey 8 and 16 bits -> 8 bits with a grey palette,
//   lineart (grey, 1 bit) -> 1 bit, palette white then black,
//   colour (one RGB frame or three single-colour frames, 1, 8 or 16 bits)
//     -> 24 bits, BGR.
//
// States follow TWAIN's numbering: 1 nothing loaded, 2 source manager loaded
// (sane_init done), 3 source manager open (devices listed), 4 source open
// (device opened), 6 and 7 while a page is transferred. After an acquire the
// source is closed again (state 3), so every acquire starts from an open.
// Result and condition codes are TWAIN's; a successful operation leaves
// result 0 and condition 0.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// A movable memory block: a handle that owns its bytes (zeroed when made).
class MemoryBlock {
 public:
  // nullptr when size is 0 or above the allocation limit, or memory is short.
  static std::unique_ptr<MemoryBlock> allocate(std::size_t size);
  // Largest block allocate() gives (tests lower it to make allocations fail).
  static std::size_t allocationLimit();
  static void setAllocationLimit(std::size_t limit);

  std::size_t size() const { return bytes_.size(); }
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
  }

 private:
  MemoryBlock() = default;
  std::vector<std::uint8_t> bytes_;
};
using MemoryHandle = std::unique_ptr<MemoryBlock>;

// TWAIN states.
enum : int {
  TWAIN_PRESESSION = 1,
  TWAIN_SM_LOADED = 2,
  TWAIN_SM_OPEN = 3,
  TWAIN_SOURCE_OPEN = 4,
  TWAIN_SOURCE_ENABLED = 5,
  TWAIN_TRANSFER_READY = 6,
  TWAIN_TRANSFERRING = 7
};

// Result codes.
enum : int { TWRC_SUCCESS = 0, TWRC_FAILURE = 1, TWRC_CHECKSTATUS = 2, TWRC_CANCEL = 3 };

// Condition codes.
enum : int {
  TWCC_SUCCESS = 0,
  TWCC_BUMMER = 1,  // failure without a better reason
  TWCC_LOWMEMORY = 2,
  TWCC_NODS = 3,            // no source: SANE lists no device
  TWCC_MAXCONNECTIONS = 4,  // device busy
  TWCC_OPERATIONERROR = 5,
  TWCC_BADVALUE = 10,
  TWCC_SEQERROR = 11,
  TWCC_CAPUNSUPPORTED = 13,
  TWCC_DENIED = 16,
  TWCC_PAPERJAM = 20,
  TWCC_CHECKDEVICEONLINE = 23,  // input/output error
  TWCC_INTERLOCK = 24,          // cover open
  TWCC_NOMEDIA = 29             // feeder empty
};

// Pixel types for TWAIN_AcquireNative, as a mask; 0 takes the source's mode.
enum : unsigned { TWAIN_ANYTYPE = 0, TWAIN_BW = 1, TWAIN_GRAY = 2, TWAIN_RGB = 4 };

// Loads the source manager (sane_init); nonzero when it could be loaded.
int TWAIN_LoadSourceManager();
// Closes the source and ends the SANE session (state 1). The program never
// calls it; tests do, to start over with another configuration.
void TWAIN_UnloadSourceManager();
// Makes the application known; the texts are kept up to 63 bytes.
void TWAIN_RegisterApp(int majorVersion, int minorVersion, int language, int country,
                       std::string_view version, std::string_view manufacturer,
                       std::string_view productFamily, std::string_view productName);
// Nonzero when the source manager is loaded or can be loaded.
int TWAIN_IsAvailable();
// Opens the default source (the first device); nonzero when it is open.
// A source already open counts as opened.
int TWAIN_OpenDefaultSource();
// Closes an open source (back to state 3); nonzero when one was open.
int TWAIN_CloseSource();
int TWAIN_State();
// 0 asks for the source's own dialog during an acquire, nonzero hides it.
// SANE devices have no dialog of their own: the flag is kept and has no effect.
void TWAIN_SetHideUI(int flag);
int TWAIN_GetHideUI();
// Acquires one page (opening the default source when none is open) and
// closes the source; nullptr when nothing was acquired. The window handle is
// not needed by SANE.
MemoryHandle TWAIN_AcquireNative(long hwnd, unsigned pixelTypes);
int TWAIN_GetResultCode();
int TWAIN_GetConditionCode();
// Shows the last error (when the last result is not success) in a message
// box with the caption.
void TWAIN_ReportLastError(std::string_view caption);
// The text TWAIN_ReportLastError shows for the last error.
std::string TWAIN_LastErrorText();

}  // namespace pf
