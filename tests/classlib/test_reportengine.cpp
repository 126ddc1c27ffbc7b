// The report engine: group breaks, totals, pagination, page bands; and the
// batch rule of the timer ticks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/processmanager.h"
#include "classlib/reportengine.h"
#include "classlib/reportwriters.h"
#include "runtime/decimal.h"
#include "runtime/picture.h"
#include "testutil/qtapp.h"

namespace {

struct Row : rt::Record {
  Row() : rt::Record("ROW") {}
  rt::StringField GRUPO{this, "GRUPO", 10};
  rt::StringField NOMBRE{this, "NOMBRE", 20};
  rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};
  rt::StringField NOTA{this, "NOTA", 200};
};

// Texts of a page, top to bottom, left to right.
std::vector<std::string> texts(const cl::ReportPage& page) {
  std::vector<const cl::PageItem*> items;
  for (const cl::PageItem& it : page.items)
    if (it.kind == cl::PageItem::Kind::Text) items.push_back(&it);
  std::stable_sort(items.begin(), items.end(),
                   [](auto* a, auto* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
  std::vector<std::string> out;
  for (auto* it : items) out.push_back(it->text);
  return out;
}

std::string joined(const cl::ReportDocument& doc) {
  std::string out;
  for (const cl::ReportPage& p : doc.pages) {
    for (const std::string& t : texts(p)) out += t + "|";
    out += "#";
  }
  return out;
}

class ReportEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { testutil::app(); }

  // A report grouped on ROW:GRUPO with a closing total; the detail 200
  // high in an area of `area` height.
  cl::ReportStructure grouped(int area = 10000) {
    cl::ReportStructure s;
    s.area = {0, 1000, 8000, area};
    s.pageHeader = cl::ReportBand{
        "?H", 0, 0, 8000, 900, {cl::rtext(0, 0, "Cabecera"), cl::rpage(6000, 0, "@N3")}};
    s.pageFooter = cl::ReportBand{"?F", 0, 10500, 8000, 200, {cl::rtext(0, 0, "Pie")}};
    cl::ReportGroup g{"?G", cl::valueOf(row.GRUPO),
                      cl::ReportBand{"?GH",
                                     0,
                                     0,
                                     8000,
                                     200,
                                     {cl::rtext(0, 0, "Grupo:"),
                                      cl::rfield(1000, 0, "@s10", cl::valueOf(row.GRUPO))}},
                      cl::ReportBand{"?GF",
                                     0,
                                     0,
                                     8000,
                                     200,
                                     {cl::rfield(0, 0, "@s10", cl::valueOf(row.GRUPO)),
                                      cl::rsum(3000, 0, "@n10.2", cl::valueOf(row.IMPORTE)),
                                      cl::rcount(5000, 0, "@n3")}}};
    s.groups = {g};
    s.details = {cl::ReportBand{"?D",
                                0,
                                0,
                                8000,
                                200,
                                {cl::rfield(0, 0, "@s20", cl::valueOf(row.NOMBRE)),
                                 cl::rfield(3000, 0, "@n10.2", cl::valueOf(row.IMPORTE))}}};
    s.closing = cl::ReportBand{
        "?C",
        0,
        0,
        8000,
        200,
        {cl::rtext(0, 0, "Total:"), cl::rsum(3000, 0, "@n10.2", cl::valueOf(row.IMPORTE)),
         cl::rcount(5000, 0, "@n3")}};
    s.records = {&row};
    return s;
  }

  void print(cl::ReportEngine& e, const char* grupo, const char* nombre, const char* importe) {
    row.GRUPO = grupo;
    row.NOMBRE = nombre;
    row.IMPORTE = *rt::Decimal::parse(importe);
    ASSERT_TRUE(e.PrintBand());
  }

  Row row;
};

TEST_F(ReportEngineTest, GroupsCloseBeforeTheNextOpensAndTotalsRestart) {
  cl::ReportStructure s = grouped();
  cl::ReportEngine e(s);
  e.Open();
  print(e, "A", "uno", "10.00");
  print(e, "a", "dos", "5.50");  // the same group: breaks ignore case
  print(e, "B", "tres", "-1.25");
  e.Close();
  ASSERT_EQ(e.document().pages.size(), 1u);
  // The footer shows its own group's value, not the one that broke it.
  EXPECT_EQ(joined(e.document()),
            "Cabecera|1|Grupo:|A|uno|10.00|dos|5.50|a|15.50|2|Grupo:|B|tres|-1.25|B|-1.25|1|"
            "Total:|14.25|3|Pie|#");
}

TEST_F(ReportEngineTest, ABandThatDoesNotFitStartsANewPageWithItsHeaderAndFooter) {
  // Room for five bands of 200 per page.
  cl::ReportStructure s = grouped(1000);
  cl::ReportEngine e(s);
  e.Open();
  for (int i = 0; i < 9; ++i) print(e, "A", ("n" + std::to_string(i)).c_str(), "1.00");
  e.Close();
  const auto& pages = e.document().pages;
  // Header + 4 details; 5 details; footer + closing.
  ASSERT_EQ(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<std::string> t = texts(pages[p]);
    EXPECT_EQ(t.front(), "Cabecera");
    EXPECT_EQ(t[1], std::to_string(p + 1)) << "the page number";
    EXPECT_EQ(t.back(), "Pie");
    for (const cl::PageItem& it : pages[p].items) {
      if (it.text != "Pie" && it.text != "Cabecera" && it.y >= 1000) {
        EXPECT_LE(it.y + 200, 2000) << it.text << " leaves the area on page " << p + 1;
      }
    }
  }
  EXPECT_EQ(texts(pages[0])[2], "Grupo:") << "the group header is not repeated";
  EXPECT_EQ(texts(pages[1])[2], "n4");
  std::string all = joined(e.document());
  EXPECT_EQ(all.substr(all.rfind('#', all.size() - 2)), "#Cabecera|3|A|9.00|9|Total:|9.00|9|Pie|#");
}

// A closing band at a fixed place stands there on the page where the bands
// end, or on a page of its own when they have passed it.
TEST_F(ReportEngineTest, AClosingBandAtAFixedPlaceStandsOnTheLastPage) {
  struct Case {
    int details;
    std::size_t pages;
  };
  // Bands from 1000, 200 high: a group header, the details, a group footer.
  for (Case c : {Case{3, 1}, Case{20, 2}}) {
    cl::ReportStructure s = grouped(9000);
    s.closingAt = 5000;
    cl::ReportEngine e(s);
    e.Open();
    for (int i = 0; i < c.details; ++i) print(e, "A", "n", "1.00");
    e.Close();
    const auto& pages = e.document().pages;
    ASSERT_EQ(pages.size(), c.pages) << c.details;
    int at = -1;
    for (const cl::PageItem& it : pages.back().items)
      if (it.text == "Total:") at = it.y;
    EXPECT_EQ(at, 5000) << c.details;
    for (std::size_t p = 0; p + 1 < pages.size(); ++p)
      for (const cl::PageItem& it : pages[p].items) EXPECT_NE(it.text, "Total:");
  }
}

TEST_F(ReportEngineTest, NothingPrintedMakesNoPage) {
  cl::ReportStructure s = grouped();
  cl::ReportEngine e(s);
  e.Open();
  e.Close();
  EXPECT_TRUE(e.document().pages.empty());
  EXPECT_FALSE(e.PrintBand()) << "a closed report prints nothing";
}

TEST_F(ReportEngineTest, TotalsFollowTheirGroupAndDetailSettings) {
  cl::ReportStructure s;
  s.area = {0, 0, 8000, 10000};
  cl::ReportGroup outer{"?O", nullptr, std::nullopt,
                        cl::ReportBand{"?OF",
                                       0,
                                       0,
                                       8000,
                                       200,
                                       {cl::rsum(0, 0, "@n10.2", cl::valueOf(row.IMPORTE)),
                                        cl::rcount(2000, 0, "@n3").tallies("?Otro")}}};
  cl::ReportGroup inner{
      "?I", cl::valueOf(row.GRUPO), std::nullopt,
      cl::ReportBand{"?IF",
                     0,
                     0,
                     8000,
                     200,
                     {cl::rsum(0, 0, "@n10.2", cl::valueOf(row.IMPORTE)),
                      cl::rsum(2000, 0, "@n10.2", cl::valueOf(row.IMPORTE)).resets("*")}}};
  s.groups = {outer, inner};
  s.details = {cl::ReportBand{"?D", 0, 0, 8000, 200, {}},
               cl::ReportBand{"?Otro", 0, 0, 8000, 200, {}}};
  cl::ReportEngine e(s);
  e.Open();
  row.GRUPO = "A";
  row.IMPORTE = rt::Decimal(2);
  e.PrintBand("?D");
  e.PrintBand("?Otro");
  row.GRUPO = "B";
  e.PrintBand("?D");
  EXPECT_FALSE(e.PrintBand("?Nada"));
  e.Close();
  // A: 4.00 and the never-reset 4.00; B: 2.00 and 6.00; outer 6.00 and
  // one detail of ?Otro.
  EXPECT_EQ(joined(e.document()), "4.00|4.00|2.00|6.00|6.00|1|#");
}

TEST_F(ReportEngineTest, NumbersAndPagesKeepTheirRightEdge) {
  cl::ReportStructure s;
  s.area = {0, 0, 8000, 10000};
  s.details = {cl::ReportBand{"?D",
                              0,
                              0,
                              8000,
                              200,
                              {cl::rfield(1000, 0, "@n10.2", cl::valueOf(row.IMPORTE)),
                               cl::rfield(0, 0, "@s20", cl::valueOf(row.NOMBRE))}}};
  cl::ReportEngine e(s);
  e.Open();
  for (const char* v : {"1.00", "12345.67"}) {
    row.IMPORTE = *rt::Decimal::parse(v);
    row.NOMBRE = "x";
    e.PrintBand();
  }
  e.Close();
  const auto& items = e.document().pages[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].align, cl::HAlign::Right);
  EXPECT_EQ(items[0].x + items[0].w, items[2].x + items[2].w);
  EXPECT_GT(items[0].w, 0);
  EXPECT_EQ(items[1].align, cl::HAlign::Left);
  // Text output: the amounts end in the same column.
  std::string text = cl::pageAsText(e.document().pages[0]);
  std::size_t l1 = text.find("1.00\n"), l2 = text.find("12,345.67\n");
  ASSERT_NE(l1, std::string::npos) << text;
  ASSERT_NE(l2, std::string::npos) << text;
  std::size_t start1 = text.rfind('\n', l1) + 1, start2 = text.rfind('\n', l2) + 1;
  EXPECT_EQ(l1 + 4 - start1, l2 + 9 - start2) << text;
}

// A wrapped text: words to the box's width, its own line breaks, long words
// cut, no more lines than the box holds, one report line apart.
TEST_F(ReportEngineTest, AWrappedTextFillsTheLinesOfItsBox) {
  cl::ReportFont font;
  auto width = [&](const char* t) { return static_cast<int>(cl::textWidth(t, font)) + 1; };
  struct Case {
    const char* text;
    int w, h;
    std::vector<std::string> lines;
  } cases[] = {
      {"uno dos tres cuatro", width("uno dos"), 1000, {"uno dos", "tres", "cuatro"}},
      {"primera\r\nsegunda\n\ncuarta",
       width("primera segunda"),
       1000,
       {"primera", "segunda", "", "cuarta"}},
      {"xxxxxxxxxx", width("xxxx"), 1000, {"xxxx", "xxxx", "xx"}},
      {"uno dos tres cuatro", width("uno dos"), 334, {"uno dos", "tres"}},
      // A box of 1.8 lines holds two, one of 1.2 lines one.
      {"uno dos tres cuatro", width("uno dos"), 300, {"uno dos", "tres"}},
      {"uno dos tres cuatro", width("uno dos"), 200, {"uno dos"}},
      {"", 1000, 1000, {}},
  };
  for (const Case& c : cases) {
    cl::ReportStructure s;
    s.area = {0, 0, 8000, 10000};
    s.details = {
        cl::ReportBand{"?D",
                       0,
                       0,
                       8000,
                       1000,
                       {cl::rfield(500, 100, "", cl::valueOf(row.NOTA)).size(c.w, c.h).wrap()}}};
    cl::ReportEngine e(s);
    e.Open();
    row.NOTA = c.text;
    e.PrintBand();
    e.Close();
    std::vector<std::string> got;
    for (const cl::ReportPage& p : e.document().pages)
      for (const cl::PageItem& it : p.items) {
        EXPECT_EQ(it.x, 500) << c.text;
        int k = (it.y - 100) / cl::kBlockLinePitch;
        EXPECT_EQ(it.y, 100 + k * cl::kBlockLinePitch) << c.text;
        if (static_cast<int>(got.size()) <= k) got.resize(k + 1);
        got[k] = it.text;
      }
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

// A note grows its band: every line of its text prints, one report line
// apart, and what stands below it in the band, and the next band, move down
// by the lines it added; a band that no longer fits starts a new page.
TEST_F(ReportEngineTest, ANoteGrowsItsBandToHoldEveryLine) {
  const int pitch = cl::kBlockLinePitch;
  cl::ReportStructure s;
  s.area = {0, 0, 8000, 10 * pitch};
  s.details = {cl::ReportBand{
      "?D",
      0,
      0,
      8000,
      2 * pitch,
      {cl::rfield(0, 0, "@s20", cl::valueOf(row.NOMBRE)),
       cl::rnote(2000, 0, 3000, cl::valueOf(row.NOTA)), cl::rtext(0, pitch, "debajo")}}};
  cl::ReportEngine e(s);
  e.Open();
  row.NOMBRE = "uno";
  row.NOTA = "Pagado en caja\nRecibo 77\n\ncuarta";
  e.PrintBand();
  row.NOMBRE = "dos";
  row.NOTA = "";
  e.PrintBand();
  row.NOMBRE = "tres";
  row.NOTA = "a\nb\nc\nd\ne\nf";  // 6 + 1 lines: past the 3 left on the page
  e.PrintBand();
  e.Close();
  ASSERT_EQ(e.document().pages.size(), 2u);
  auto at = [&](int page, const std::string& text) {
    for (const cl::PageItem& it : e.document().pages[static_cast<std::size_t>(page)].items)
      if (it.text == text) return it.y;
    return -1;
  };
  EXPECT_EQ(at(0, "Pagado en caja"), 0);
  EXPECT_EQ(at(0, "Recibo 77"), pitch);
  EXPECT_EQ(at(0, "cuarta"), 3 * pitch);
  EXPECT_EQ(at(0, "debajo"), 4 * pitch);  // moved down by the 3 lines added
  EXPECT_EQ(at(0, "dos"), 5 * pitch);
  EXPECT_EQ(at(1, "tres"), 0);
  EXPECT_EQ(at(1, "f"), 5 * pitch);
  EXPECT_EQ(at(1, "debajo"), 6 * pitch);
}

// Blocks grow past their boxes: what stands under a block moves down by its
// lines and by those of the blocks above it; blocks side by side move what
// is below them by the larger growth only; a page header's block moves the
// report area down.
TEST_F(ReportEngineTest, BlocksGrowAndMoveWhatStandsBelowThem) {
  const int pitch = cl::kBlockLinePitch;
  struct Stand {
    const char* text;
    int page, y;
  };
  struct Case {
    const char* name;
    int height;  // the detail's, in lines
    std::vector<cl::ReportControl> detail;
    std::vector<cl::ReportControl> header;
    std::vector<Stand> want;
  };
  const std::string four = "a1\na2\na3\na4", six = "b1\nb2\nb3\nb4\nb5\nb6";
  auto block = [&](int x, int y, int lines, const std::string& text) {
    return cl::rblock(x, y, 2000, lines * pitch, [text] { return rt::Value(text); });
  };
  const Case cases[] = {
      {"stacked",
       5,
       {block(0, 0, 2, four), block(0, 2 * pitch, 2, six), cl::rtext(0, 4 * pitch, "debajo")},
       {},
       {{"a4", 0, 1000 + 3 * pitch},
        {"b1", 0, 1000 + 4 * pitch},
        {"b6", 0, 1000 + 9 * pitch},
        {"debajo", 0, 1000 + 10 * pitch},
        {"fin", 0, 1000 + 11 * pitch}}},
      {"side by side",
       3,
       {block(0, 0, 2, four), block(3000, 0, 2, six), cl::rtext(0, 2 * pitch, "debajo")},
       {},
       {{"a4", 0, 1000 + 3 * pitch},
        {"b6", 0, 1000 + 5 * pitch},
        {"debajo", 0, 1000 + 6 * pitch},
        {"fin", 0, 1000 + 7 * pitch}}},
      {"page header",
       1,
       {cl::rtext(0, 0, "detalle")},
       {block(0, 0, 2, six), cl::rtext(0, 2 * pitch, "Concepto")},
       {{"b6", 0, 5 * pitch}, {"Concepto", 0, 6 * pitch}, {"detalle", 0, 1000 + 4 * pitch}}},
  };
  for (const Case& c : cases) {
    cl::ReportStructure s;
    s.area = {0, 1000, 8000, 9000};
    s.pageHeader = cl::ReportBand{"?H", 0, 0, 8000, 1000, c.header};
    s.details = {cl::ReportBand{"?D", 0, 0, 8000, c.height * pitch, c.detail},
                 cl::ReportBand{"?Fin", 0, 0, 8000, pitch, {cl::rtext(0, 0, "fin")}}};
    cl::ReportEngine e(s);
    e.Open();
    e.PrintBand("?D");
    e.PrintBand("?Fin");
    e.Close();
    for (const Stand& w : c.want) {
      int y = -1;
      for (const cl::PageItem& it : e.document().pages[static_cast<std::size_t>(w.page)].items)
        if (it.text == w.text) y = it.y;
      EXPECT_EQ(y, w.y) << c.name << ": " << w.text;
    }
  }
}

// A band that passes a page's area continues on the next pages under their
// headers: every line of its text prints once, none past the area's end, in
// order, however the area's height falls between two lines; the band after
// it follows its last line.
TEST_F(ReportEngineTest, ABandTallerThanThePageContinuesOnTheNext) {
  const int pitch = cl::kBlockLinePitch;
  std::string note;
  for (int i = 1; i <= 25; ++i) note += "linea" + std::to_string(i) + "\n";
  for (int area : {10 * pitch, 10 * pitch + 1, 10 * pitch + pitch / 2, 11 * pitch - 1}) {
    SCOPED_TRACE(area);
    cl::ReportStructure s;
    s.area = {0, 1000, 8000, area};
    s.pageHeader = cl::ReportBand{"?H", 0, 0, 8000, 900, {cl::rtext(0, 0, "Cabecera")}};
    s.details = {
        cl::ReportBand{"?D",
                       0,
                       0,
                       8000,
                       2 * pitch,
                       {cl::rtext(0, 0, "Notas:"), cl::rnote(1000, 0, 3000, cl::valueOf(row.NOTA)),
                        cl::rtext(0, pitch, "debajo")}}};
    cl::ReportEngine e(s);
    e.Open();
    row.NOTA = "corta";
    e.PrintBand();
    row.NOTA = note;
    e.PrintBand();
    e.Close();
    const cl::ReportDocument& doc = e.document();
    ASSERT_EQ(doc.pages.size(), 4u);
    std::vector<std::string> lines;
    int last = -1;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
      const cl::ReportPage page = doc.pages[p];
      EXPECT_EQ(texts(page).front(), "Cabecera") << p;
      for (const cl::PageItem& it : page.items) {
        if (it.y >= 1000) {
          EXPECT_LE(it.y + it.h, 1000 + area) << it.text;
        }
        if (it.text.rfind("linea", 0) == 0) lines.push_back(it.text);
        if (it.text == "debajo") last = static_cast<int>(p);
      }
    }
    ASSERT_EQ(lines.size(), 25u);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(lines[i], "linea" + std::to_string(i + 1));
    EXPECT_EQ(last, 3);
  }
}

// A closing band at a fixed place that grows (an order's notes) rises by
// what it grew: its first line stands that much higher and its last line
// ends where the band would have ended.
TEST_F(ReportEngineTest, AGrownClosingBandAtAFixedPlaceRisesToEndWhereItWould) {
  const int pitch = cl::kBlockLinePitch;
  struct Case {
    const char* notes;
    int first;  // the notes' first line
    const char* last;
    int lastEnd;  // where the notes' last line ends
  };
  for (Case c :
       {Case{"uno\ndos", 5000, "dos", 5000 + 2 * pitch},
        Case{"uno\ndos\ntres\ncuatro\ncinco\nseis", 5000 - 3 * pitch, "seis", 5000 + 3 * pitch}}) {
    SCOPED_TRACE(c.notes);
    cl::ReportStructure s = grouped(9000);
    s.closingAt = 5000;
    s.closing = cl::ReportBand{
        "?C",
        0,
        0,
        8000,
        5 * pitch,
        {cl::rtext(0, 0, "Notas:"), cl::rblock(1000, 0, 3000, 3 * pitch, cl::valueOf(row.NOTA)),
         cl::rtext(0, 4 * pitch, "Solicita")}};
    cl::ReportEngine e(s);
    e.Open();
    row.NOTA = c.notes;
    print(e, "A", "n", "1.00");
    e.Close();
    ASSERT_EQ(e.document().pages.size(), 1u);
    auto item = [&](const std::string& text) {
      for (const cl::PageItem& it : e.document().pages[0].items)
        if (it.text == text) return it;
      ADD_FAILURE() << text << " not printed";
      return cl::PageItem{};
    };
    EXPECT_EQ(item("Notas:").y, c.first);
    EXPECT_EQ(item("uno").y, c.first);
    const cl::PageItem below = item("Solicita");  // the band's last line
    EXPECT_EQ(below.y, 5000 + 4 * pitch) << "the band's last line moved";
    EXPECT_EQ(item(c.last).y + pitch, c.lastEnd) << "the notes' last line";
  }
}

// A sum shows its value whole however narrow its picture (a picture too
// narrow for a billion used to print "#"), right-aligned where its own
// picture ends; a picture wide enough is left as it is.
TEST_F(ReportEngineTest, ASumShowsABillionWholeWhereItsPictureEnds) {
  struct Case {
    const char* picture;
    const char* each;  // the value of each of two details
    const char* shown;
  } cases[] = {
      {"@n11.2", "500000000", "1,000,000,000.00"},
      {"@n-11.2", "500000000", "1,000,000,000.00"},
      {"@n-11.2", "-500000000", "-1,000,000,000.00"},
      {"@n9.2", "500000000", "1,000,000,000.00"},
      {"@n-14.2", "500000000", "1,000,000,000.00"},
      {"@n_10.2", "500000000", "1000000000.00"},
      {"@n10.2b", "500000000", "1,000,000,000.00"},
      {"@n-17.2", "500000000", "1,000,000,000.00"},
      {"@n-14.2", "0.25", "0.50"},
  };
  for (const Case& c : cases) {
    const rt::Decimal each = *rt::Decimal::parse(c.each);
    cl::ReportStructure s;
    s.area = {0, 0, 8000, 10000};
    s.details = {cl::ReportBand{"?D", 0, 0, 8000, 167, {}}};
    s.closing = cl::ReportBand{
        "?T", 0, 0, 8000, 167, {cl::rsum(1000, 0, c.picture, [each] { return rt::Value(each); })}};
    cl::ReportEngine e(s);
    e.Open();
    e.PrintBand();
    e.PrintBand();
    e.Close();
    ASSERT_EQ(e.document().pages.size(), 1u) << c.picture;
    const cl::ReportPage page = e.document().pages[0];
    ASSERT_EQ(page.items.size(), 1u) << c.picture;
    const cl::PageItem& sum = page.items[0];
    EXPECT_EQ(sum.text, c.shown) << c.picture;
    EXPECT_EQ(sum.align, cl::HAlign::Right) << c.picture;
    const int width = static_cast<int>(
        cl::textWidth(std::string(rt::Picture::parse(c.picture)->width(), '0'), sum.font) + 0.5);
    EXPECT_EQ(sum.x + sum.w, 1000 + width) << c.picture;
  }
  EXPECT_EQ(cl::sumPicture("@n-17.2"), "@n-17.2");
  EXPECT_EQ(cl::sumPicture("@s20"), "@s20");
}

// --- The batch rule -----------------------------------------------------------

struct BatchCase {
  const char* name;
  int startSize;  // reached by ticks of cheap records first
  int msPerRecord;
  int records;    // records left in the pass
  int wantTaken;  // records the tick takes
  int wantSize;   // batch size after the tick
  bool wantMore;
};

TEST(BatchRuleTest, BatchesGrowWhileFastAndShrinkAfterALongTick) {
  const BatchCase cases[] = {
      // 1 + 2 + ... + 256 = 511 ms: half the slice used; every batch ended
      // under four fifths, so the size doubled each time.
      {"fast records", 1, 1, 100000, 511, 512, true},
      // The pass ends inside the tick.
      {"short pass", 1, 1, 20, 20, 16, false},
      // One record of 2 s: over one and a half slices, halved (not below 1).
      {"one slow record", 1, 2000, 10, 1, 1, true},
      // 8 records of 300 ms: 2.4 s, no doubling, halved to 4.
      {"slow batch", 8, 300, 100, 8, 4, true},
      // 4 records of 100 ms: 400 ms (doubles), then 8 more: 1.2 s, stops
      // without doubling or halving.
      {"medium", 4, 100, 100, 12, 8, true},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    long long now = 0;
    cl::BatchRule rule;
    rule.setClock([&] { return now; });
    // Grow to the starting size with instant records.
    while (rule.batchSize() < c.startSize) {
      bool grow = true;
      rule.tick([&](int) {
        now += 1;
        if (rule.batchSize() * 2 > c.startSize) grow = false;
        return grow;
      });
      now = 0;
    }
    ASSERT_EQ(rule.batchSize(), c.startSize);
    int left = c.records, taken = 0;
    bool more = rule.tick([&](int n) {
      int k = std::min(n, left);
      left -= k;
      taken += k;
      now += static_cast<long long>(k) * c.msPerRecord;
      return left > 0;
    });
    EXPECT_EQ(taken, c.wantTaken);
    EXPECT_EQ(rule.batchSize(), c.wantSize);
    EXPECT_EQ(more, c.wantMore);
  }
}

}  // namespace
