// A document's pages kept compact: every item reads back as it was put in,
// the encoded pages stay within their memory and go on in a file, copies
// share them, and the PDF of many pages with pictures on some is whole.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <sstream>
#include <string>

#include "classlib/reportpage.h"
#include "classlib/reportwriters.h"
#include "testutil/files.h"
#include "testutil/qtapp.h"

namespace {

namespace fs = std::filesystem;

// Compares field by field, so a failure names the field as well as the item. Each message carries
// the caller's label plus the item index, which is needed because the same helper checks many
// pages in one test.
void expectSame(const cl::ReportPage& a, const cl::ReportPage& b, const std::string& what) {
  EXPECT_EQ(a.width, b.width) << what;
  EXPECT_EQ(a.height, b.height) << what;
  // A fatal check here returns from this helper alone, not from the test that called it. It has to
  // come before the loop, which indexes b by a's size and would run past the end of a shorter
  // list.
  ASSERT_EQ(a.items.size(), b.items.size()) << what;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const cl::PageItem& x = a.items[i];
    const cl::PageItem& y = b.items[i];
    const std::string at = what + " item " + std::to_string(i);
    EXPECT_EQ(x.kind, y.kind) << at;
    EXPECT_EQ(x.x, y.x) << at;
    EXPECT_EQ(x.y, y.y) << at;
    EXPECT_EQ(x.w, y.w) << at;
    EXPECT_EQ(x.h, y.h) << at;
    EXPECT_EQ(x.text, y.text) << at;
    EXPECT_EQ(x.font.face, y.font.face) << at;
    EXPECT_EQ(x.font.points, y.font.points) << at;
    EXPECT_EQ(x.font.bold, y.font.bold) << at;
    EXPECT_EQ(x.font.italic, y.font.italic) << at;
    EXPECT_EQ(x.font.underline, y.font.underline) << at;
    EXPECT_EQ(x.align, y.align) << at;
    EXPECT_EQ(x.color, y.color) << at;
    EXPECT_EQ(x.fill, y.fill) << at;
    EXPECT_EQ(x.lineWidth, y.lineWidth) << at;
    EXPECT_EQ(x.checked, y.checked) << at;
    EXPECT_EQ(x.image.isNull(), y.image.isNull()) << at;
    // QImage equality compares size and pixels, so a picture rebuilt from encoded data passes
    // without sharing memory with the one put in.
    if (!x.image.isNull()) {
      EXPECT_EQ(x.image, y.image) << at;
    }
  }
}

// Page n of a long report: a header, forty lines of every kind of item
// (their numbers growing with n), a picture on every tenth page.
cl::ReportPage pageOf(int n, const QImage& logo) {
  // The page depends on nothing but n and the logo, so tests call this again to get the expected
  // value instead of keeping the pages. It holds 1 title and 40 times 4 items, 161 in all, or 162
  // with the picture.
  cl::ReportPage p;
  p.width = n % 2 ? 8500 : 11000;
  p.height = n % 2 ? 11000 : 8500;
  cl::ReportFont title{"Times New Roman", 12.5, true, false, true};
  p.items.push_back(
      cl::textItem(100, 0, 5000, 200, "Página " + std::to_string(n), title, cl::HAlign::Center));
  for (int i = 0; i < 40; ++i) {
    // Rows run from 300 to 300 + 39 * 167 = 6813, which leaves 10000 free for the closing item the
    // first test adds.
    const int y = 300 + i * 167;
    cl::ReportFont f{"Arial", 8, i % 3 == 0, i % 5 == 0, false};
    // Since i stays below 100, the number is unique across pages: page 45 ends with 4539 and page
    // 46 would start at 4600. The accented letters also put multi-byte text through the encoding.
    p.items.push_back(cl::textItem(73, y, 700, 167, "Núñez " + std::to_string(n * 100 + i), f,
                                   i % 2 ? cl::HAlign::Right : cl::HAlign::Left));
    // The start is negative and the last argument cycles through 1 to 4, so neighbouring lines
    // differ in more than their position.
    cl::PageItem line = cl::lineItem(-50, y, 7500 + n, y - i, i % 4 + 1);
    // Adding at most 39 to the low byte 0x40 gives 0x67, so it does not carry into the other bytes
    // and every line on the page has its own colour.
    line.color = 0x00FF8040u + static_cast<unsigned>(i);
    p.items.push_back(line);
    cl::PageItem box = cl::boxItem(60, y, 900, 150, i % 2 ? -1 : 0x00E7F2D5);
    p.items.push_back(box);
    cl::PageItem mark;
    mark.kind = i % 2 ? cl::PageItem::Kind::Check : cl::PageItem::Kind::Radio;
    mark.x = 2000;
    mark.y = y;
    mark.text = i % 3 ? "" : "Tanque lleno";
    // i % 4 == 1 holds for odd i alone, so some of the Check items are ticked while every Radio
    // item stays unticked.
    mark.checked = i % 4 == 1;
    p.items.push_back(mark);
  }
  // The picture goes in last, which the PDF test relies on when it duplicates the last item of
  // page 20.
  if (n % 10 == 0) {
    cl::PageItem img;
    img.kind = cl::PageItem::Kind::Image;
    img.x = 6000;
    img.y = 100;
    img.w = img.h = 500;
    img.image = logo;
    p.items.push_back(img);
  }
  return p;
}

TEST(ReportPages, ReadBackAsPutInWithinTheirMemory) {
  testutil::app();
  QImage logo(8, 6, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  cl::PageList pages;
  EXPECT_TRUE(pages.empty());
  const int n = 2500;  // some 20 MB as they were laid out
  for (int i = 1; i <= n; ++i) {
    pages.push_back(pageOf(i, logo));
    // The page being laid out is the last one, as it is.
    pages.back().items.push_back(cl::textItem(0, 10000, 100, 100, "fin"));
  }
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(n));
  // 5 MiB over 2500 pages allows about 2 KB for each page of more than 160 items, so keeping them
  // all in memory as laid out would not pass.
  EXPECT_LE(pages.memoryBytes(), 5u << 20);
  // The sample takes both page shapes, pages with a picture (10 and 2500), one from the middle,
  // and the last two, where 2500 is still the page being laid out.
  for (int i : {1, 2, 10, 1234, 2499, 2500}) {
    cl::ReportPage want = pageOf(i, logo);
    want.items.push_back(cl::textItem(0, 10000, 100, 100, "fin"));
    expectSame(pages[static_cast<std::size_t>(i - 1)], want, "page " + std::to_string(i));
    EXPECT_EQ(pages.pictures(static_cast<std::size_t>(i - 1)), i % 10 == 0 ? 1 : 0);
  }
  int read = 0;
  for (const cl::ReportPage& p : pages) {
    EXPECT_EQ(p.items.size(), pageOf(read + 1, logo).items.size() + 1);
    ++read;
  }
  EXPECT_EQ(read, n);

  // A copy keeps its pages while the other goes on or starts over.
  cl::PageList copy = pages;
  // The original is first extended and then cleared, and the copy must notice neither. Page 2000
  // is read from it afterwards because it also carries a picture.
  pages.push_back(pageOf(1, logo));
  EXPECT_EQ(copy.size(), static_cast<std::size_t>(n));
  pages.clear();
  EXPECT_TRUE(pages.empty());
  expectSame(
      copy[1999],
      [&] {
        cl::ReportPage p = pageOf(2000, logo);
        p.items.push_back(cl::textItem(0, 10000, 100, 100, "fin"));
        return p;
      }(),
      "copy");
  // The list must be usable again after clear(), with no page of the earlier content showing
  // through.
  pages = {pageOf(7, logo), pageOf(8, logo)};
  expectSame(pages.front(), pageOf(7, logo), "after clear");
  expectSame(pages[1], pageOf(8, logo), "the last");
}

TEST(ReportPages, PdfOfManyPagesWithPicturesOnSome) {
  testutil::app();
  if (testutil::command("command -v pdfinfo pdftotext pdfimages").empty())
    GTEST_SKIP() << "poppler-utils not installed";
  QImage logo(8, 6, QImage::Format_RGB32);
  logo.fill(Qt::red);
  cl::ReportDocument doc;
  doc.title = "Reporte";
  for (int i = 1; i <= 45; ++i) {
    cl::ReportPage p = pageOf(i, logo);
    // Page 20 is a tenth page, so its last item is the picture. With the copy the document has 1 +
    // 2 + 1 + 1 = 5 pictures.
    if (i == 20) p.items.push_back(p.items.back());  // two pictures
    doc.pages.push_back(std::move(p));
  }
  const fs::path dir = testutil::newFolder("vz_reportpages");
  ASSERT_FALSE(dir.empty());
  const std::string pdf = (dir / "r.pdf").string();
  std::string error;
  ASSERT_TRUE(cl::writePdf(doc, pdf, &error)) << error;
  // Error output is merged into the text, so that the search for "Error" below also sees what the
  // tool reports there.
  const std::string info = testutil::command("pdfinfo " + pdf + " 2>&1");
  EXPECT_NE(info.find("Pages:           45"), std::string::npos) << info;
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  {
    const std::string text = testutil::command("pdftotext -layout " + pdf + " - 2>&1");
    std::size_t at = 0;
    for (int i = 1; i <= 45; ++i) {
      // Each search starts at the previous title, so the pages must come in order. The newline
      // keeps "Página 1" from matching "Página 10".
      at = text.find("Página " + std::to_string(i) + "\n", at);
      ASSERT_NE(at, std::string::npos) << "page " << i;
      EXPECT_NE(text.find("Núñez " + std::to_string(i * 100 + 39), at), std::string::npos) << i;
    }
    EXPECT_EQ(text.find("Error"), std::string::npos) << text.substr(0, 400);
  }
  {
    const std::string images = testutil::command("pdfimages -list " + pdf + " 2>&1");
    int rows = 0;  // a line per picture
    std::istringstream lines(images);
    for (std::string line; std::getline(lines, line);)
      if (line.find(" image ") != std::string::npos) ++rows;
    EXPECT_EQ(rows, 5) << images;  // pages 10, 20 (two), 30 and 40
  }
  fs::remove_all(dir);
}

}  // namespace
