#pragma once
// The program's scanner object: opens the default source, acquires one page
// and hands it on as the bytes of a BMP file.
//
// How a form gets the page: ImageAcquired() puts the BMP bytes into the
// picture control ZULIMAGECTRL of the window W (rt::Window::setImageData), or
// hands them to the picture sink instead when one is set, and keeps a copy
// (image()). A control or sink that refuses the bytes makes the acquire fail.
// A form may also override ImageAcquired().
// ScanPage() is the scan button: acquire with the source's dialog, and the
// message "Imposible iniciar el escaner" when no page arrived.

#include <functional>
#include <string>
#include <string_view>

#include "platform/twain.h"

namespace rt {
class Window;
}

namespace pf {

// Application identity given to the source manager.
struct TwainIdentity {
  long majorVersion = 1;
  long minorVersion = 0;
  long language = 13;  // U.S. English
  long country = 1;    // United States
  std::string version = "1.0";
  std::string manufacturer = "vovazozovava";
  std::string productFamily = "Control de flota";
  std::string productName = "vovazozovava";
};

class TwainScanner {
 public:
  // Construct: TWAIN errors are shown to the user.
  TwainScanner() = default;
  // Destruct: the source and the source manager are left as they are.
  virtual ~TwainScanner() = default;
  TwainScanner(const TwainScanner&) = delete;
  TwainScanner& operator=(const TwainScanner&) = delete;

  // ZULIMAGECTRL = imageControl, then Init.
  long InitForImage(rt::Window* window, const TwainIdentity& identity, int imageControl);
  // Loads the source manager and registers the application; nonzero when
  // TWAIN is available.
  long Init(rt::Window* window, const TwainIdentity& identity);
  long IsAvailable();
  long State();
  void SetHideUI(long flag);
  // Nonzero when the default source is open; SourceOpened() has then run.
  long OpenDefaultSource();
  // 1 when a page reached ImageAcquired() and it took it, 0 otherwise.
  long Acquire();
  // Replaces a packed bitmap by a BMP file (14-byte file header, then the
  // bitmap); returns the file's size, or 0 leaving the block as it was when
  // the block is null, its header is not a bitmap header whose colour table
  // and rows fit the block, or the new block cannot be had.
  static long DibToBmpFile(MemoryHandle& block);
  static void FreeImageMemory(MemoryHandle& block);
  // Shows the last TWAIN error when resultCode is nonzero and errors are
  // shown; an empty caption becomes "TWAIN Error".
  void ReportError(long resultCode, std::string_view caption);

  virtual void SourceOpened() {}
  // Takes the page (size bytes of a BMP file); 1 when taken, 0 otherwise.
  virtual long ImageAcquired(MemoryHandle& block, long size);

  // The scan button: SetHideUI(0), Acquire, and on failure the message
  // "Imposible iniciar el escaner" (caption "Error del escaner").
  bool ScanPage();

  using PictureSink = std::function<bool(const std::string& bmp)>;
  void setPictureSink(PictureSink sink) { sink_ = std::move(sink); }
  // The BMP bytes of the last page taken; empty before.
  const std::string& image() const { return image_; }

  rt::Window* W = nullptr;
  long HWND = 0;  // SANE needs no window handle
  long BSHOWTWAINERRORS = 1;
  long ZULIMAGECTRL = 0;

 private:
  PictureSink sink_;
  std::string image_;
};

}  // namespace pf
