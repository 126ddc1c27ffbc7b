#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "classlib/reportoutput.h"
#include "classlib/reportwriters.h"
#include "testutil/files.h"
#include "testutil/qtapp.h"

namespace fs = std::filesystem;

namespace {

using testutil::command;
using testutil::slurp;

class ReportWritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::app();
    dir_ = fs::temp_directory_path() /
           ("rw_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A page of a grouped report: header, two detail lines, a total.
  static cl::ReportDocument sample() {
    cl::ReportDocument doc;
    doc.title = "Reporte";
    doc.creator = "marvesta";
    doc.producer = doc.subject = "ReporteCargasUnidad";
    cl::ReportPage page;
    cl::ReportFont bold;
    bold.bold = true;
    page.items.push_back(
        cl::textItem(1396, 0, 4969, 167, "Transportes Núñez", {}, cl::HAlign::Center));
    page.items.push_back(cl::textItem(6281, 0, 500, 167, "Fecha:"));
    page.items.push_back(cl::textItem(6281, 170, 500, 167, "Página:"));
    page.items.push_back(cl::lineItem(104, 792, 7500, 792));
    const char* amounts[] = {"249.88", "1,234,567.50"};
    for (int i = 0; i < 2; ++i) {
      int y = 1000 + i * 167;
      page.items.push_back(cl::textItem(73, y, 700, 167, "17/07/2014"));
      page.items.push_back(cl::textItem(6667, y, 800, 167, amounts[i], {}, cl::HAlign::Right));
    }
    page.items.push_back(cl::textItem(73, 1400, 1500, 167, "Sumas totales:", bold));
    cl::PageItem check;
    check.kind = cl::PageItem::Kind::Check;
    check.x = 73;
    check.y = 1700;
    check.w = 1500;
    check.h = 167;
    check.text = "Tanque Lleno";
    check.checked = true;
    page.items.push_back(check);
    doc.pages.push_back(page);
    doc.pages.push_back(page);
    return doc;
  }

  fs::path dir_;
};

TEST_F(ReportWritersTest, PdfCarriesTextAndMetadata) {
  if (command("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext not installed";
  fs::path pdf = dir_ / "r.pdf";
  std::string error;
  ASSERT_TRUE(cl::writePdf(sample(), pdf.string(), &error)) << error;
  std::string text = command("pdftotext -layout '" + pdf.string() + "' -");
  for (const char* s : {"Transportes Núñez", "Fecha:", "Página:", "249.88", "1,234,567.50",
                        "Sumas totales:", "Tanque Lleno"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  std::string info = command("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Creator:         marvesta"), std::string::npos) << info;
  EXPECT_NE(info.find("Subject:         ReporteCargasUnidad"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // Page streams are deflated.
  EXPECT_NE(slurp(pdf).find("/FlateDecode"), std::string::npos);
}

TEST_F(ReportWritersTest, PdfRightAlignedAmountsEndTogether) {
  if (command("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext not installed";
  fs::path pdf = dir_ / "r.pdf";
  ASSERT_TRUE(cl::writePdf(sample(), pdf.string()));
  std::string bbox = command("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' -");
  auto xMax = [&](const std::string& word) {
    auto at = bbox.find(">" + word + "<");
    EXPECT_NE(at, std::string::npos) << word;
    auto start = bbox.rfind("xMax=\"", at);
    return std::stod(bbox.substr(start + 6));
  };
  EXPECT_NEAR(xMax("249.88"), xMax("1,234,567.50"), 1.0);
}

// Backslashes and parentheses print as typed, and what follows them on the
// page still prints; so do the signs of the code page between 0xA0 and 0xBF.
TEST_F(ReportWritersTest, PdfTextsWithBackslashesAndParenthesesPrintAsTyped) {
  if (command("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext not installed";
  cl::ReportDocument doc;
  cl::ReportPage page;
  const char* const texts[] = {"C:\\datos\\(1)", "fin\\",   "(abre",
                               "cierra)",        "después", "¿Sí? ¡No! 5° Nº"};
  int y = 100;
  for (const char* t : texts) page.items.push_back(cl::textItem(100, y += 300, 3000, 167, t));
  doc.pages.push_back(page);
  fs::path pdf = dir_ / "r.pdf";
  ASSERT_TRUE(cl::writePdf(doc, pdf.string()));
  std::string text = command("pdftotext -layout '" + pdf.string() + "' -");
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);)
    if (l.find_first_not_of(" \f") != std::string::npos)
      lines.push_back(l.substr(l.find_first_not_of(" \f")));
  EXPECT_EQ(lines, std::vector<std::string>(std::begin(texts), std::end(texts))) << text;
}

TEST_F(ReportWritersTest, PdfWithImage) {
  cl::ReportDocument doc;
  cl::ReportPage page;
  cl::PageItem img;
  img.kind = cl::PageItem::Kind::Image;
  img.x = img.y = 100;
  img.w = img.h = 1000;
  img.image = QImage(16, 16, QImage::Format_RGB32);
  img.image.fill(Qt::red);
  page.items.push_back(img);
  doc.pages.push_back(page);
  fs::path pdf = dir_ / "img.pdf";
  ASSERT_TRUE(cl::writePdf(doc, pdf.string()));
  if (!command("command -v pdfimages").empty()) {
    std::string list = command("pdfimages -list '" + pdf.string() + "'");
    EXPECT_NE(list.find("16    16  rgb"), std::string::npos) << list;
  }
}

TEST_F(ReportWritersTest, UnwritablePathFails) {
  std::string error;
  EXPECT_FALSE(cl::writePdf(sample(), (dir_ / "no" / "r.pdf").string(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(cl::writeText(sample(), (dir_ / "no" / "r.txt").string(), {}, &error));
}

TEST_F(ReportWritersTest, TextLinesUpInColumns) {
  std::string page = cl::pageAsText(sample().pages[0]);
  std::vector<std::string> lines;
  std::stringstream ss(page);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  auto lineWith = [&](const std::string& s) {
    for (const auto& l : lines)
      if (l.find(s) != std::string::npos) return l;
    ADD_FAILURE() << s << "\n" << page;
    return std::string();
  };
  std::string a = lineWith("249.88"), b = lineWith("1,234,567.50");
  EXPECT_EQ(a.size(), b.size()) << "right-aligned amounts end in the same column";
  EXPECT_EQ(a.find("17/07/2014"), b.find("17/07/2014"));
  EXPECT_NE(lineWith("Tanque Lleno").find("[X] Tanque Lleno"), std::string::npos);
  EXPECT_NE(lineWith("-----").find("-----"), std::string::npos);
}

// A right-aligned text ends in the last column of its box, however many
// characters (not bytes) it holds; a left-aligned one starts in the first.
TEST_F(ReportWritersTest, TextRightAlignedEndsInTheLastColumnOfItsBox) {
  const cl::TextOptions o;
  const int x = 20 * o.columnWidth, w = 15 * o.columnWidth;  // columns 20 to 34
  for (const char* t : {"1.50", "1,234,567.50", "Núñez", "ÁÉÍÓÚ ñ"}) {
    SCOPED_TRACE(t);
    cl::ReportPage page;
    page.items.push_back(cl::textItem(x, 0, w, 167, t, {}, cl::HAlign::Right));
    page.items.push_back(cl::textItem(x, 167, w, 167, t));
    std::stringstream ss(cl::pageAsText(page));
    std::string right, left;
    std::getline(ss, right);
    std::getline(ss, left);
    const QString r = QString::fromStdString(right), l = QString::fromStdString(left);
    EXPECT_EQ(r.size(), 35) << right;
    EXPECT_TRUE(r.endsWith(QString::fromUtf8(t))) << right;
    EXPECT_EQ(l.indexOf(QString::fromUtf8(t)), 20) << left;
  }
}

// Rules that share a line of text with the headings, a group's header or a
// group's sums stand where the page draws them: under the headings and the
// header, over the sums; a line is put in for them where the next line holds
// text.
TEST_F(ReportWritersTest, TextRulesStandBetweenTheLinesThePageDrawsThemBetween) {
  cl::ReportDocument doc;
  cl::ReportPage page;
  // Headings at the foot of the page header, its rule at the header's end.
  page.items.push_back(cl::textItem(73, 800, 700, 167, "Fecha"));
  page.items.push_back(cl::textItem(6667, 800, 800, 167, "Importe", {}, cl::HAlign::Right));
  page.items.push_back(cl::lineItem(73, 990, 7467, 990));
  // A group header underlined, its details right under it.
  page.items.push_back(cl::textItem(73, 1010, 1500, 167, "Unidad: U01"));
  page.items.push_back(cl::lineItem(73, 1170, 1573, 1170));
  for (int i = 0; i < 2; ++i) {
    page.items.push_back(cl::textItem(73, 1180 + i * 167, 700, 167, "17/07/2014"));
    page.items.push_back(
        cl::textItem(6667, 1180 + i * 167, 800, 167, "249.88", {}, cl::HAlign::Right));
  }
  // The group's sums, a rule over them at the top of their band.
  page.items.push_back(cl::lineItem(73, 1524, 7467, 1524));
  page.items.push_back(cl::textItem(73, 1540, 1500, 167, "Sumas por unidad:"));
  page.items.push_back(cl::textItem(6667, 1540, 800, 167, "499.76", {}, cl::HAlign::Right));
  // A vertical line beside the details grows with the lines put in.
  page.items.push_back(cl::lineItem(7550, 1000, 7550, 1650));
  doc.pages.push_back(page);
  fs::path txt = dir_ / "r.txt";
  cl::TxtGenerator text;
  std::string error;
  ASSERT_TRUE(text.write(doc, txt.string(), &error)) << error;
  const std::string s = slurp(txt);
  std::vector<std::string> lines;
  std::stringstream ss(s);
  for (std::string l; std::getline(ss, l);)
    if (l.find_first_not_of(' ') != std::string::npos) lines.push_back(l);
  auto kind = [](const std::string& l) -> std::string {
    for (const char* t : {"Fecha", "Unidad", "17/07", "Sumas"})
      if (l.find(t) != std::string::npos) return t;
    return l.find("---") != std::string::npos ? "rule" : "other";
  };
  std::vector<std::string> order;
  for (const std::string& l : lines) order.push_back(kind(l));
  EXPECT_EQ(order, (std::vector<std::string>{"Fecha", "rule", "Unidad", "rule", "17/07", "17/07",
                                             "rule", "Sumas"}))
      << s;
  // The vertical line runs from the group's header to its sums.
  EXPECT_NE(lines.at(2).find('|'), std::string::npos) << s;
  EXPECT_NE(lines.at(7).find('|'), std::string::npos) << s;
}

// Bands a little taller than a text line (0.198 in) print on consecutive
// lines (before, the rounding of their positions left a blank line every
// five or six lines); a blank line the page shows stays; a text that would
// touch the one before it on its line keeps a blank from it.
TEST_F(ReportWritersTest, TextLinesFollowTheBandsWithoutStrayBlanksOrRunTogetherTexts) {
  cl::ReportPage page;
  for (int i = 0; i < 12; ++i)
    page.items.push_back(cl::textItem(52, 10 + i * 198, 4000, 167, "Línea " + std::to_string(i)));
  const int after = 10 + 13 * 198;  // a band left empty: one blank line
  page.items.push_back(cl::textItem(52, after, 4000, 167, "Después"));
  page.items.push_back(cl::textItem(42, after + 500, 900, 167, "Próximo servicio:"));
  page.items.push_back(cl::textItem(969, after + 500, 700, 167, "27/01/1801"));
  const std::string text = cl::pageAsText(page);
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  std::size_t first = 0;
  while (first < lines.size() && lines[first].find("Línea 0") == std::string::npos) ++first;
  ASSERT_LT(first + 14, lines.size()) << text;
  for (int i = 0; i < 12; ++i)
    EXPECT_NE(lines[first + i].find("Línea " + std::to_string(i)), std::string::npos) << text;
  EXPECT_EQ(lines[first + 12], "") << text;
  EXPECT_NE(lines[first + 13].find("Después"), std::string::npos) << text;
  EXPECT_NE(text.find("Próximo servicio: 27/01/1801"), std::string::npos) << text;
}

// A label and its value that share a line on the page share it in the text,
// a blank apart, wherever the band stands (a line boundary of the text
// used to fall between a label and a taller value a little below it) and
// in whichever order the page holds them (a value put in before its label
// used to run into it); texts a line apart stay a line apart.
TEST_F(ReportWritersTest, TextKeepsALabelAndItsValueOnTheirLineABlankApart) {
  struct Case {
    const char* name;
    const char* label;
    int labelX, labelY, labelH;
    int valueX, valueY, valueH;
    bool valueFirst;
    std::vector<std::string> lines;
  } cases[] = {
      // clang-format off
      {"value a little below", "Unidad:", 104, 83, 133, 542, 94, 208, false,
       {"Unidad: Persona uno"}},
      {"value put in first", "Solicita:", 104, 115, 133, 531, 115, 133, true,
       {"Solicita: Persona uno"}},
      {"value 0.45 of a line below", "Unidad:", 104, 0, 133, 542, 75, 133, false,
       {"Unidad: Persona uno"}},
      {"value 0.6 of a line below", "Unidad:", 104, 0, 133, 542, 100, 133, false,
       {"Unidad:", "Persona uno"}},
      {"value a line below", "Unidad:", 104, 0, 133, 542, 167, 133, false,
       {"Unidad:", "Persona uno"}},
      // clang-format on
  };
  for (const Case& c : cases)
    for (int band = 0; band < 167; band += 7) {
      cl::ReportPage page;
      cl::PageItem label =
          cl::textItem(250 + c.labelX, 1000 + band + c.labelY, 0, c.labelH, c.label);
      cl::PageItem value =
          cl::textItem(250 + c.valueX, 1000 + band + c.valueY, 2500, c.valueH, "Persona uno");
      page.items = c.valueFirst ? std::vector{value, label} : std::vector{label, value};
      std::vector<std::string> lines;
      std::stringstream ss(cl::pageAsText(page));
      for (std::string l; std::getline(ss, l);)
        if (l.find_first_not_of(' ') != std::string::npos)
          lines.push_back(l.substr(l.find_first_not_of(' ')));
      EXPECT_EQ(lines, c.lines) << c.name << " at " << band;
    }
}

TEST_F(ReportWritersTest, TextBoxCornersAndAllPagesInOneFile) {
  cl::ReportDocument doc;
  cl::ReportPage page;
  page.items.push_back(cl::boxItem(0, 0, 550, 501));
  doc.pages = {page, page};
  fs::path txt = dir_ / "r.txt";
  ASSERT_TRUE(cl::writeText(doc, txt.string()));
  std::string s = slurp(txt);
  EXPECT_EQ(s,
            "/---------\\\n|         |\n|         |\n\\---------/\n\f/---------\\\n|         |\n|  "
            "       |\n\\---------/\n");
}

// A right-aligned text wider than its box (a sum past its picture's width)
// shows whole in the HTML page, ending where its box ends; it used to be cut
// by the box.
TEST_F(ReportWritersTest, HtmlShowsARightAlignedTextWiderThanItsBoxWhole) {
  cl::ReportDocument doc;
  cl::ReportPage page;
  page.items.push_back(
      cl::textItem(3000, 1000, 500, 167, "1,000,000,000.00", {}, cl::HAlign::Right));
  doc.pages.push_back(page);
  const fs::path html = dir_ / "suma.html";
  ASSERT_TRUE(cl::writeHtml(doc, html.string()));
  const std::string s = slurp(html);
  const std::size_t text = s.find(">1,000,000,000.00<");
  ASSERT_NE(text, std::string::npos) << s;
  const std::size_t div = s.rfind("<div", text);
  auto inches = [&](const char* what) {
    const std::size_t at = s.find(what, div);
    return at < text ? std::stod(s.substr(at + std::strlen(what))) : -1.0;
  };
  const double left = inches("left:"), width = inches("width:");
  EXPECT_NEAR(left + width, 3.5, 0.002) << s;
  EXPECT_GE(width * 1000, cl::textWidth("1,000,000,000.00", {})) << s;
}

TEST_F(ReportWritersTest, HtmlWritesAPagePerFileWithNavigation) {
  fs::path html = dir_ / "reporte.html";
  cl::ReportDocument doc = sample();
  cl::PageItem img;
  img.kind = cl::PageItem::Kind::Image;
  img.w = img.h = 500;
  img.image = QImage(4, 4, QImage::Format_RGB32);
  img.image.fill(Qt::blue);
  doc.pages.back().items.push_back(img);  // the second page
  std::string error;
  ASSERT_TRUE(cl::writeHtml(doc, html.string(), {}, &error)) << error;
  std::string first = slurp(html);
  EXPECT_NE(first.find("Transportes Núñez"), std::string::npos);
  EXPECT_NE(first.find(">Next<"), std::string::npos);
  EXPECT_NE(first.find("Load Page"), std::string::npos);
  fs::path second = dir_ / "_Files" / "reporte_Page_2.html";
  ASSERT_TRUE(fs::exists(second));
  EXPECT_NE(slurp(second).find(">Prior<"), std::string::npos);
  EXPECT_NE(slurp(second).find("../_Images/reporte_1.png"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "_Images" / "reporte_1.png"));
}

// The links of each page, by their text, to the file they open (resolved
// from the page's folder): none before the first page, none after the last,
// a one-page report neither; the first and the last page always.
TEST_F(ReportWritersTest, HtmlLinksOnlyToPagesThatExist) {
  for (int pages : {1, 3}) {
    SCOPED_TRACE(pages);
    cl::ReportDocument doc;
    for (int i = 1; i <= pages; ++i) {
      cl::ReportPage page;
      page.items.push_back(cl::textItem(100, 100, 2000, 167, "Hoja " + std::to_string(i)));
      doc.pages.push_back(page);
    }
    const fs::path html = dir_ / ("paginas" + std::to_string(pages) + ".html");
    ASSERT_TRUE(cl::writeHtml(doc, html.string()));
    std::vector<fs::path> files{html};
    for (int i = 2; i <= pages; ++i)
      files.push_back(dir_ / "_Files" /
                      ("paginas" + std::to_string(pages) + "_Page_" + std::to_string(i) + ".html"));
    for (int i = 1; i <= pages; ++i) {
      SCOPED_TRACE(i);
      const fs::path& file = files[static_cast<std::size_t>(i - 1)];
      ASSERT_TRUE(fs::exists(file));
      const std::string s = slurp(file);
      EXPECT_NE(s.find("Hoja " + std::to_string(i)), std::string::npos);
      std::map<std::string, fs::path> links;
      const std::regex link("<a href=\"([^\"]*)\">([^<]*)</a>");
      for (auto m = std::sregex_iterator(s.begin(), s.end(), link); m != std::sregex_iterator();
           ++m)
        links[(*m)[2]] = fs::weakly_canonical(file.parent_path() / (*m)[1].str());
      std::map<std::string, fs::path> expected{{"First", files.front()}, {"Last", files.back()}};
      if (i > 1) expected["Prior"] = files[static_cast<std::size_t>(i - 2)];
      if (i < pages) expected["Next"] = files[static_cast<std::size_t>(i)];
      for (auto& [text, target] : expected) target = fs::weakly_canonical(target);
      EXPECT_EQ(links, expected) << s;
    }
  }
}

// Notes a user typed with what HTML takes for markup show as typed in the
// browser; an unescaped "<urgente>" was a tag the browser dropped.
TEST_F(ReportWritersTest, HtmlShowsTextsWithMarkupCharactersAsTyped) {
  const std::string notes[] = {"a < b & c > d", "<urgente>", "\"entre comillas\" &amp;"};
  cl::ReportDocument doc;
  doc.title = "Notas <1> & 2";
  cl::ReportPage page;
  int y = 100;
  for (const std::string& n : notes)
    page.items.push_back(cl::textItem(100, y += 200, 3000, 167, n));
  doc.pages.push_back(page);
  const fs::path html = dir_ / "notas.html";
  ASSERT_TRUE(cl::writeHtml(doc, html.string()));
  const std::string s = slurp(html);
  QTextDocument shown;
  shown.setHtml(QString::fromStdString(s));
  const std::string text = shown.toPlainText().toStdString();
  for (const std::string& n : notes)
    EXPECT_NE(text.find(n), std::string::npos) << n << "\n" << text;
  EXPECT_EQ(shown.metaInformation(QTextDocument::DocumentTitle).toStdString(), doc.title);
}

// Every file a writer makes, the name chosen and the pages and pictures
// beside it, replaces a link found under its name or its folder's name
// instead of writing through it.
TEST_F(ReportWritersTest, WritersReplaceLinksPlantedUnderTheirFilesNames) {
  const fs::path victim = dir_ / "ajeno.txt";
  std::ofstream(victim) << "del usuario";
  fs::create_directories(dir_ / "_Files");
  const fs::path names[] = {dir_ / "r.pdf", dir_ / "r.txt", dir_ / "r.html",
                            dir_ / "_Files" / "r_Page_2.html", dir_ / "_Images" / "r_1.png"};
  for (std::size_t i = 0; i < 4; ++i) fs::create_symlink(victim, names[i]);
  // A folder's name linked to another folder: nothing is written there.
  fs::create_directories(dir_ / "otra");
  fs::create_directory_symlink(dir_ / "otra", dir_ / "_Images");
  cl::ReportDocument doc = sample();
  cl::PageItem img;
  img.kind = cl::PageItem::Kind::Image;
  img.w = img.h = 500;
  img.image = QImage(4, 4, QImage::Format_RGB32);
  img.image.fill(Qt::blue);
  doc.pages.back().items.push_back(img);  // the second of two pages
  std::string error;
  ASSERT_TRUE(cl::writePdf(doc, names[0].string(), &error)) << error;
  ASSERT_TRUE(cl::writeText(doc, names[1].string(), {}, &error)) << error;
  ASSERT_TRUE(cl::writeHtml(doc, names[2].string(), {}, &error)) << error;
  EXPECT_EQ(slurp(victim), "del usuario");
  EXPECT_TRUE(fs::is_empty(dir_ / "otra"));
  for (const fs::path& n : names) {
    EXPECT_FALSE(fs::is_symlink(n)) << n;
    EXPECT_GT(fs::file_size(n), 0u) << n;
  }
}

TEST_F(ReportWritersTest, PaintPageDrawsText) {
  QImage img(850, 1100, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  cl::paintPage(p, sample().pages[0], 0.1);
  p.end();
  // The page is white with dark text somewhere in the first detail line.
  EXPECT_EQ(img.pixelColor(400, 600), QColor(Qt::white));
  bool dark = false;
  for (int x = 7; x < 80 && !dark; ++x)
    for (int y = 100; y < 117; ++y)
      if (img.pixelColor(x, y).lightness() < 128) dark = true;
  EXPECT_TRUE(dark);
}

}  // namespace
