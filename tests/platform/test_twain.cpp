#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/twain.h"
#include "platform/twainscanner.h"
#include "runtime/message.h"
#include "runtime/window.h"
#include "testutil/qtapp.h"

namespace fs = std::filesystem;

// SANE's test backend feeds each page from a reader thread that it cancels
// asynchronously when the page ends: the thread may leak its buffers, and a
// cancel that lands inside malloc would hang the process. The fixture's read
// delay keeps the thread asleep at the end of a page (and no test makes a
// page fail midway). The leaks are the backend's own: the leak checker skips
// them by the backend's name, which it finds only while the backend is
// loaded where it allocated them, so the fixture keeps every backend it
// loaded to the end of the process (see keepTestBackend).
extern "C" const char* __lsan_default_suppressions() { return "leak:libsane-test.so\n"; }

namespace {

// Makes the test backend, when loaded, stay loaded to the end of the process.
// Unloaded, it could come back at another address, and the leaks of its
// earlier pages would have no module the leak checker can name.
void keepTestBackend() { dlopen("libsane-test.so.1", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE); }

// SANE reads the configuration folder's name once per process: every test
// points this one link at a folder of its own.
fs::path saneConfigLink() {
  return fs::temp_directory_path() / ("pf_twain_sane_" + std::to_string(getpid()));
}

// A SANE configuration folder of the test's own (only SANE's test backend,
// small pages), used by a fresh source manager; records the messages shown.
class Twain : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::app();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ =
        fs::temp_directory_path() / ("pf_twain_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::remove(saneConfigLink());
    fs::create_directory_symlink(dir_, saneConfigLink());
    if (const char* old = std::getenv("SANE_CONFIG_DIR")) oldConfig_ = old;
    setenv("SANE_CONFIG_DIR", saneConfigLink().c_str(), 1);
    oldResponder_ = rt::setMessageResponder([this](const rt::MessageRequest& r) {
      messages.push_back(r);
      return unsigned{rt::ButtonOk};
    });
  }
  void TearDown() override {
    keepTestBackend();
    pf::TWAIN_UnloadSourceManager();
    rt::setMessageResponder(std::move(oldResponder_));
    if (oldConfig_)
      setenv("SANE_CONFIG_DIR", oldConfig_->c_str(), 1);
    else
      unsetenv("SANE_CONFIG_DIR");
    fs::remove(saneConfigLink());
    fs::remove_all(dir_);
  }
  // Writes the configuration and starts the source manager over again. The
  // backend stays loaded, and a setting its file leaves out keeps the value
  // the last file gave it: the file names every setting a test changes.
  void configure(bool withDevice, const std::string& extra = {}) {
    std::ofstream(dir_ / "dll.conf") << (withDevice ? "test\n" : "");
    std::ofstream(dir_ / "test.conf") << "number_of_devices 1\n"
                                         "resolution 25\n"
                                         "br_x 21.0\n"
                                         "br_y 15.0\n"
                                         "test-picture \"Color pattern\"\n"
                                         "read-delay true\n"
                                         "read-delay-duration 1000\n"
                                         "mode Gray\n"
                                         "depth 8\n"
                                         "three-pass false\n"
                                         "three-pass-order RGB\n"
                                         "hand-scanner false\n"
                                         "ppl-loss 0\n"
                                      << extra << "\n";
    keepTestBackend();
    pf::TWAIN_UnloadSourceManager();
  }
  // The same page as scanimage reads it; a null image when it cannot run.
  QImage scanimage() const {
    QString program = QStandardPaths::findExecutable("scanimage");
    if (program.isEmpty()) return {};
    QProcess p;
    p.setProgram(program);
    p.setArguments({"-d", "test:0", "--format=pnm"});
    p.start();
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return QImage::fromData(p.readAllStandardOutput());
  }

  fs::path dir_;
  std::vector<rt::MessageRequest> messages;

 private:
  std::optional<std::string> oldConfig_;
  rt::MessageResponder oldResponder_;
};

std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Largest difference of a colour channel between two images of one size.
int maxDifference(const QImage& a, const QImage& b) {
  QImage x = a.convertToFormat(QImage::Format_RGB32);
  QImage y = b.convertToFormat(QImage::Format_RGB32);
  int worst = 0;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) {
      QRgb p = x.pixel(c, r), q = y.pixel(c, r);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

TEST_F(Twain, ScansOnePageIntoBmpFileLikeSane) {
  struct Case {
    const char* name;
    const char* conf;
    QImage::Format format;
    int tolerance;                 // 16-bit samples are rounded to 8 bits
    const char* oracle = nullptr;  // scanimage's settings when not conf
  };
  const Case cases[] = {
      {"colour", "mode Color\ndepth 8", QImage::Format_RGB32, 0},
      {"grey", "mode Gray\ndepth 8", QImage::Format_Indexed8, 0},
      {"lineart", "mode Gray\ndepth 1\ntest-picture \"Grid\"", QImage::Format_Mono, 0},
      {"grey 16", "mode Gray\ndepth 16", QImage::Format_Indexed8, 1},
      {"colour 16", "mode Color\ndepth 16", QImage::Format_RGB32, 1},
      {"three frames", "mode Color\nthree-pass true\nthree-pass-order GBR", QImage::Format_RGB32,
       0},
      {"unknown height", "mode Color\nhand-scanner true", QImage::Format_RGB32, 0},
      // scanimage writes the wasted bytes of each line: compare with the
      // first columns of the whole lines.
      {"padded lines", "mode Color\nppl-loss 3", QImage::Format_RGB32, 0, "mode Color"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    configure(true, c.conf);
    messages.clear();
    pf::TwainScanner scanner;
    std::string handed;
    scanner.setPictureSink([&](const std::string& bmp) {
      handed = bmp;
      return true;
    });
    ASSERT_NE(scanner.InitForImage(nullptr, pf::TwainIdentity{}, 7), 0);
    EXPECT_EQ(scanner.State(), pf::TWAIN_SM_LOADED);
    ASSERT_TRUE(scanner.ScanPage());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(scanner.State(), pf::TWAIN_SM_OPEN);  // source closed after the page

    const std::string& bmp = scanner.image();
    EXPECT_EQ(handed, bmp);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()),
                                    static_cast<int>(bmp.size()), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), c.format);

    if (c.oracle) configure(true, c.oracle);
    QImage sane = scanimage();
    if (sane.isNull()) {
      ADD_FAILURE() << "scanimage could not read the test backend";
      continue;
    }
    if (c.oracle) sane = sane.copy(0, 0, image.width(), image.height());
    ASSERT_EQ(image.size(), sane.size());
    EXPECT_LE(maxDifference(image, sane), c.tolerance);
  }
}

TEST_F(Twain, ColourLineartSetBitIsFullIntensity) {
  // scanimage cannot write 1-bit colour; a white page must come out white.
  configure(true, "mode Color\ndepth 1\ntest-picture \"Solid white\"");
  ASSERT_NE(pf::TWAIN_LoadSourceManager(), 0);
  pf::MemoryHandle dib = pf::TWAIN_AcquireNative(0, pf::TWAIN_ANYTYPE);
  ASSERT_TRUE(dib);
  ASSERT_GT(pf::TwainScanner::DibToBmpFile(dib), 0);
  QImage image = QImage::fromData(dib->data(), static_cast<int>(dib->size()), "BMP");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(20, 14));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(Twain, PixelTypeChoosesTheSourceMode) {
  struct Case {
    const char* conf;
    unsigned types;
    int bits;
  };
  const Case cases[] = {
      {"mode Gray\ndepth 8", pf::TWAIN_RGB, 24},
      {"mode Color\ndepth 8", pf::TWAIN_GRAY, 8},
      {"mode Color\ndepth 8", pf::TWAIN_BW, 1},  // grey at 1 bit: no lineart mode
      {"mode Gray\ndepth 1", pf::TWAIN_GRAY, 8},
      {"mode Gray\ndepth 8", pf::TWAIN_GRAY | pf::TWAIN_RGB, 8},  // already one of them
      {"mode Color\ndepth 8", pf::TWAIN_ANYTYPE, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.conf) + " types " + std::to_string(c.types));
    configure(true, c.conf);
    pf::MemoryHandle dib = pf::TWAIN_AcquireNative(0, c.types);
    ASSERT_TRUE(dib);
    EXPECT_EQ(pf::TWAIN_GetResultCode(), pf::TWRC_SUCCESS);
    EXPECT_EQ(dib->data()[14], c.bits);
  }
}

TEST_F(Twain, NoScannerShowsTheMessageAndHandsNothing) {
  for (long showErrors : {1L, 0L}) {
    SCOPED_TRACE(showErrors);
    configure(false);
    messages.clear();
    pf::TwainScanner scanner;
    scanner.BSHOWTWAINERRORS = showErrors;
    bool handed = false;
    scanner.setPictureSink([&](const std::string&) { return handed = true; });
    EXPECT_NE(scanner.Init(nullptr, pf::TwainIdentity{}), 0);  // SANE itself is there
    EXPECT_FALSE(scanner.ScanPage());
    EXPECT_FALSE(handed);
    EXPECT_TRUE(scanner.image().empty());
    EXPECT_LT(scanner.State(), pf::TWAIN_SOURCE_OPEN);
    EXPECT_EQ(pf::TWAIN_GetConditionCode(), pf::TWCC_NODS);
    ASSERT_EQ(messages.size(), showErrors ? 2u : 1u);
    if (showErrors) {
      EXPECT_EQ(messages[0].caption, "TWAIN Error");
      EXPECT_NE(messages[0].text.find("No se encontró ningún escáner."), std::string::npos);
    }
    EXPECT_EQ(messages.back().text, "Imposible iniciar el escaner");
    EXPECT_EQ(messages.back().caption, "Error del escaner");
    EXPECT_EQ(messages.back().icon, rt::MessageIcon::Information);
  }
}

TEST_F(Twain, PageReachesThePictureControlOfTheWindow) {
  configure(true, "mode Color");
  rt::WindowDecl decl;
  decl.procedure = "UpdateDocumentosUnidad";
  decl.controls = {rt::image("?IMAGECTRL")};
  rt::Window window(decl);
  window.open();
  int control = window.control("?IMAGECTRL");
  pf::TwainScanner scanner;
  scanner.InitForImage(&window, pf::TwainIdentity{}, control);
  ASSERT_TRUE(scanner.ScanPage());
  EXPECT_EQ(window.imageSize(control), std::make_pair(20, 14));
  EXPECT_TRUE(messages.empty());
}

TEST_F(Twain, RefusedPictureFailsTheScan) {
  configure(true, "mode Gray");
  pf::TwainScanner scanner;
  scanner.setPictureSink([](const std::string&) { return false; });
  scanner.Init(nullptr, pf::TwainIdentity{});
  EXPECT_FALSE(scanner.ScanPage());
  EXPECT_TRUE(scanner.image().empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Imposible iniciar el escaner");
}

// --- Packed bitmap to BMP file ------------------------------------------------

struct Header {
  std::uint32_t size = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t used = 0;
};

void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A block of bytes whose first 40 hold the header; the rest count up.
pf::MemoryHandle dibBlock(const Header& h, std::size_t bytes) {
  pf::MemoryHandle block = pf::MemoryBlock::allocate(bytes);
  if (!block) return nullptr;
  std::uint8_t* p = block->data();
  for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 3);
  if (bytes < 40) return block;
  put32(p, h.size);
  put32(p + 4, static_cast<std::uint32_t>(h.width));
  put32(p + 8, static_cast<std::uint32_t>(h.height));
  p[12] = 1;
  p[13] = 0;
  p[14] = static_cast<std::uint8_t>(h.bits);
  p[15] = static_cast<std::uint8_t>(h.bits >> 8);
  put32(p + 16, h.compression);
  put32(p + 32, h.used);
  return block;
}

TEST(TwainDib, FileHeaderOffsetsAndSizes) {
  struct Case {
    const char* name;
    Header header;
    std::uint32_t pixelOffset;
    std::uint32_t pixelBytes;
  };
  const Case cases[] = {
      {"1 bit, no count: 2 entries", {40, 9, 2, 1, 0, 0}, 62, 8},
      {"4 bits: 16 entries", {40, 9, 2, 4, 0, 0}, 14 + 40 + 64, 16},
      {"8 bits grey: 256 entries", {40, 3, 2, 8, 0, 0}, 1078, 8},
      {"8 bits, 17 entries", {40, 3, 2, 8, 0, 17}, 14 + 40 + 68, 8},
      {"24 bits, 1 pixel", {40, 1, 1, 24, 0, 0}, 54, 4},
      {"24 bits, 3 pixels", {40, 3, 1, 24, 0, 0}, 54, 12},
      {"24 bits, 5 pixels", {40, 5, 1, 24, 0, 0}, 54, 16},
      {"24 bits, 5 pixels, top-down", {40, 5, -3, 24, 0, 0}, 54, 48},
      {"32 bits, bit fields", {40, 2, 2, 32, 3, 0}, 66, 16},
      {"16 bits, bit fields", {40, 3, 1, 16, 3, 0}, 66, 8},
      {"32 bits, counted table", {40, 1, 1, 32, 0, 2}, 62, 4},
      {"larger header", {124, 1, 1, 24, 0, 0}, 14 + 124, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint32_t bitmap = c.pixelOffset - 14 + c.pixelBytes;
    // A block with bytes to spare: only the bitmap is copied.
    pf::MemoryHandle block = dibBlock(c.header, bitmap + 5);
    std::string before(block->view());
    long size = pf::TwainScanner::DibToBmpFile(block);
    ASSERT_EQ(size, 14 + static_cast<long>(bitmap));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), static_cast<std::size_t>(size));
    std::string file(block->view());
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(le32(file, 2), static_cast<std::uint32_t>(size));
    EXPECT_EQ(le32(file, 6), 0u);
    EXPECT_EQ(le32(file, 10), c.pixelOffset);
    EXPECT_EQ(file.substr(14), before.substr(0, bitmap));
  }
}

TEST(TwainDib, RefusesHeadersThatDoNotFitTheBlock) {
  struct Case {
    const char* name;
    Header header;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"shorter than a header", {}, 39},
      {"core header", {12, 1, 1, 24, 0, 0}, 64},
      {"header larger than the block", {200, 1, 1, 24, 0, 0}, 100},
      {"rows cut short", {40, 3, 2, 24, 0, 0}, 40 + 24 - 1},
      {"colour table cut short", {40, 3, 1, 8, 0, 0}, 40 + 1024 - 1},
      {"colour count beyond the bits", {40, 1, 1, 8, 0, 257}, 40 + 4 * 257 + 4},
      {"huge colour count", {40, 1, 1, 24, 0, 0x40000000}, 4096},
      {"zero width", {40, 0, 1, 24, 0, 0}, 64},
      {"negative width", {40, -4, 1, 24, 0, 0}, 64},
      {"zero height", {40, 1, 0, 24, 0, 0}, 64},
      {"most negative height", {40, 1, INT_MIN, 24, 0, 0}, 64},
      {"huge width and height", {40, INT_MAX, INT_MAX, 32, 0, 0}, 4096},
      {"no bits", {40, 1, 1, 0, 0, 0}, 64},
      {"odd bits", {40, 1, 1, 7, 0, 0}, 4096},
      {"run-length rows", {40, 4, 4, 8, 1, 0}, 40 + 1024 + 16},
      {"bit fields at 24 bits", {40, 1, 1, 24, 3, 0}, 64},
      {"PNG inside", {40, 1, 1, 24, 5, 0}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pf::MemoryHandle block = dibBlock(c.header, c.bytes);
    ASSERT_TRUE(block);
    const pf::MemoryBlock* same = block.get();
    std::string before(block->view());
    EXPECT_EQ(pf::TwainScanner::DibToBmpFile(block), 0);
    ASSERT_EQ(block.get(), same);
    EXPECT_EQ(block->view(), before);
  }
  pf::MemoryHandle none;
  EXPECT_EQ(pf::TwainScanner::DibToBmpFile(none), 0);
  EXPECT_FALSE(none);
}

TEST(TwainDib, FailedAllocationKeepsTheBitmapAndReportsFailure) {
  pf::MemoryHandle block = dibBlock({40, 5, 3, 24, 0, 0}, 40 + 48);
  const pf::MemoryBlock* same = block.get();
  std::size_t limit = pf::MemoryBlock::allocationLimit();
  pf::MemoryBlock::setAllocationLimit(40 + 48);  // the file needs 14 more
  long size = pf::TwainScanner::DibToBmpFile(block);
  pf::MemoryBlock::setAllocationLimit(limit);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(block.get(), same);
  EXPECT_EQ(pf::TwainScanner::DibToBmpFile(block), 14 + 40 + 48);
}

TEST(TwainScanner, ImageAcquiredTakesOnlyWhatTheBlockHolds) {
  pf::TwainScanner scanner;
  pf::MemoryHandle none;
  EXPECT_EQ(scanner.ImageAcquired(none, 10), 0);
  pf::MemoryHandle block = pf::MemoryBlock::allocate(8);
  EXPECT_EQ(scanner.ImageAcquired(block, 0), 0);
  EXPECT_EQ(scanner.ImageAcquired(block, 9), 0);
  EXPECT_TRUE(scanner.image().empty());
  EXPECT_EQ(scanner.ImageAcquired(block, 8), 1);
  EXPECT_EQ(scanner.image().size(), 8u);
}

}  // namespace
