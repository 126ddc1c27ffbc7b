/*
 * Runs the workbook writer against a file in a temporary folder and checks the bytes it leaves
 * there. A typical test calls Create, then the writing calls, then Close, and only then reads the
 * file back. Tests of single records compare what body() returns, which leaves out the fixed
 * records at the start and the closing EOF. The conversion tests at the end of the date and text
 * helpers need no file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/xlswriter.h"

namespace fs = std::filesystem;
using shell::XlsWriter;
using Bytes = std::vector<unsigned char>;

namespace {

class XlsWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the folder keeps tests of one run from sharing out.xls, and clearing the
    // folder first drops what an aborted run left.
    dir_ = fs::temp_directory_path() /
           ("xls_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "out.xls").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  Bytes read() const {
    // Binary mode matters: on Windows, text mode would turn 0D 0A pairs into 0A and stop at 1A. A
    // file that cannot be opened gives an empty vector.
    std::ifstream in(path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The bytes a workbook holds after BOF and the formats, before EOF.
  Bytes body() const {
    Bytes all = read();
    // A record is a two-byte type, a two-byte little-endian length and that many data bytes. BOF
    // has length 4, so the first step moves pos from 0 to 8.
    std::size_t pos = 0;
    // BOF, format count and 24 formats.
    for (int i = 0; i < 26; ++i) pos += 4 + (all[pos + 2] | (all[pos + 3] << 8));
    EXPECT_GE(all.size(), pos + 4);
    return Bytes(all.begin() + pos, all.end() - 4);
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(XlsWriterTest, EmptyWorkbookHasBofFormatsAndEof) {
  XlsWriter w;
  // The trailing blanks must be dropped from the name, since read() opens path_ without them.
  ASSERT_EQ(w.Create(path_ + "   "), 0);
  ASSERT_EQ(w.Close(), 0);
  Bytes b = read();
  ASSERT_GE(b.size(), 14u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0x09, 0, 4, 0, 2, 0, 0x0A, 0}));
  EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 14), (Bytes{0x1F, 0, 2, 0, 23, 0}));
  // The 24 format texts with their lengths.
  const int lengths[24] = {7, 1, 4, 5, 8, 23, 28, 29, 34, 2, 5, 8,
                           8, 12, 8, 7, 11, 14, 5, 8, 15, 8, 5, 1};
  // A format's data is one length byte and the text, so the first, of 7 characters, takes 4 + 1 +
  // 7 = 12 bytes.
  std::size_t pos = 14;
  std::vector<std::string> texts;
  for (int i = 0; i < 24; ++i) {
    ASSERT_EQ(b[pos], 0x1E) << i;
    EXPECT_EQ(b[pos + 2], lengths[i] + 1) << i;
    EXPECT_EQ(b[pos + 4], lengths[i]) << i;
    texts.emplace_back(b.begin() + pos + 5, b.begin() + pos + 5 + lengths[i]);
    pos += 4 + lengths[i] + 1;
  }
  EXPECT_EQ(texts[5], "#,##0\\ \"$\";\\-#,##0\\ \"$\"");
  EXPECT_EQ(texts[12], "dd/mm/yy");
  EXPECT_EQ(texts[23], "@");
  EXPECT_EQ(Bytes(b.begin() + pos, b.end()), (Bytes{0x0A, 0, 0, 0}));
}

TEST_F(XlsWriterTest, CellRecordsAreByteExact) {
  struct Case {
    const char* what;
    std::function<void(XlsWriter&)> write;
    Bytes bytes;
  };
  // WriteCell takes column and then row, from 1; the record holds row and then column, from 0.
  // Column 2, row 5 becomes 4, 0, 1, 0.
  const std::vector<Case> cases = {
      {"label abc",
       [](XlsWriter& w) { w.WriteCell(XlsWriter::Label, 192, 1, 0, "abc", 1, 1); },
       {0x04, 0, 0x0B, 0, 0, 0, 0, 0, 0, 0xC0, 1, 3, 'a', 'b', 'c'}},
      {"number 1.5",
       [](XlsWriter& w) { w.WriteCell(XlsWriter::Number, 192, 3, 0, 1.5, 2, 5); },
       {0x03, 0, 0x0F, 0, 4, 0, 1, 0, 0, 0xC0, 3, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {"integer truncates",
       [](XlsWriter& w) { w.WriteCell(XlsWriter::Integer, 0, 3, 1, 12.9, 1, 1); },
       {0x02, 0, 0x09, 0, 0, 0, 0, 0, 0, 0x01, 3, 12, 0}},
      {"blank label",
       [](XlsWriter& w) { w.WriteCell(XlsWriter::Label, 192, 1, 0, "   ", 1, 1); },
       {0x04, 0, 0x08, 0, 0, 0, 0, 0, 0, 0xC0, 1, 0}},
      {"unknown type writes nothing",
       [](XlsWriter& w) { w.WriteCell(7, 192, 1, 0, "x", 1, 1); },
       {}},
      {"width 50",
       [](XlsWriter& w) { w.SetColumnWidth(1, 21, 50); },
       {0x24, 0, 4, 0, 0, 20, 0x00, 0x32}},
      {"widths 25 and 15",
       [](XlsWriter& w) {
         // Columns become zero-based, and the width is stored times 256, low byte first: 25 gives
         // 00 19.
         w.SetColumnWidth(1, 1, 25);
         w.SetColumnWidth(2, 3, 15);
       },
       {0x24, 0, 4, 0, 0, 0, 0x00, 0x19, 0x24, 0, 4, 0, 1, 2, 0x00, 0x0F}},
      {"accented text in cp1252",
       [](XlsWriter& w) { w.WriteCell(XlsWriter::Label, 192, 1, 0, "Bitácora", 1, 2); },
       {0x04, 0, 0x10, 0, 1, 0, 0, 0, 0, 0xC0, 1, 8, 'B', 'i', 't', 0xE1, 'c', 'o', 'r', 'a'}},
      {"header and protect",
       [](XlsWriter& w) {
         w.SetHeader("Hoja ");
         w.SetProtect(true);
       },
       {0x14, 0, 5, 0, 4, 'H', 'o', 'j', 'a', 0x12, 0, 2, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    // Create replaces the previous case's file, so body() holds this case's records alone.
    XlsWriter w;
    ASSERT_EQ(w.Create(path_), 0);
    c.write(w);
    ASSERT_EQ(w.Close(), 0);
    EXPECT_EQ(body(), c.bytes) << c.what;
  }
}

TEST_F(XlsWriterTest, LongLabelIsCutTo255Bytes) {
  XlsWriter w;
  ASSERT_EQ(w.Create(path_), 0);
  std::string text(300, 'x');
  w.WriteCell(XlsWriter::Label, 192, 1, 0, text, 1, 1);
  ASSERT_EQ(w.Close(), 0);
  Bytes b = body();
  // 4 header bytes, 8 before the text and 255 of text. The text's length has a single byte, hence
  // the cut at 255.
  ASSERT_EQ(b.size(), 4u + 8 + 255);
  EXPECT_EQ(b[2] | (b[3] << 8), 263);
  EXPECT_EQ(b[11], 255);
}

TEST_F(XlsWriterTest, PageBreaksAreSortedAndZeroBased) {
  XlsWriter w;
  ASSERT_EQ(w.Create(path_), 0);
  w.AddPageBreak(10);
  w.AddPageBreak(3);
  w.AddPageBreak(7);
  ASSERT_EQ(w.Close(), 0);
  // The data is the count, 3, and three two-byte rows: 2 + 3 * 2 = 8 bytes.
  EXPECT_EQ(body(), (Bytes{0x1B, 0, 8, 0, 3, 0, 2, 0, 6, 0, 9, 0}));
}

TEST_F(XlsWriterTest, DateSerial) {
  EXPECT_EQ(XlsWriter::dateSerial(77998), 41837);  // 17 July 2014
}

TEST_F(XlsWriterTest, CreateFailureIsReportedAndLaterCallsFail) {
  XlsWriter w;
  EXPECT_NE(w.Create((dir_ / "missing" / "x.xls").string()), 0);
  EXPECT_NE(w.WriteCell(XlsWriter::Label, 192, 1, 0, "a", 1, 1), 0);
  EXPECT_NE(w.Close(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(XlsWriterTest, CreateReplacesAnExistingFile) {
  {
    // The inner block closes this stream before Create opens the same path.
    std::ofstream old(path_, std::ios::binary);
    old << std::string(5000, 'z');
  }
  XlsWriter w;
  ASSERT_EQ(w.Create(path_), 0);
  ASSERT_EQ(w.Close(), 0);
  Bytes b = read();
  EXPECT_EQ(b[0], 0x09);
  // An empty workbook takes 14 + 24 * 5 + 256 + 4 = 394 bytes, so none of the 5000 old ones may
  // remain.
  EXPECT_LT(b.size(), 400u);
}

TEST(XlsCp1252, MapsLatinAndSpecials) {
  EXPECT_EQ(XlsWriter::toCp1252("ñÑ€"), std::string("\xF1\xD1\x80"));
  // A character outside the code page gives one question mark, not one for each of its three UTF-8
  // bytes; a sequence cut short gives one too.
  EXPECT_EQ(XlsWriter::toCp1252("日"), "?");
  EXPECT_EQ(XlsWriter::toCp1252(std::string("a\xC3", 2)), "a?");
}

}  // namespace
