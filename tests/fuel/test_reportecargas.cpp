// The grouped fuel-load reports, run through their progress window and
// preview, read back from the files they write.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QPrinter>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "classlib/printer.h"
#include "classlib/procframe.h"
#include "classlib/reportwriters.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/report_fixture.h"
#include "fuel/reportecargas.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/formtest.h"

namespace {

using dict::CAR;
using fueltest::command;
using fueltest::occurrences;
using fueltest::slurp;
using rt::Decimal;

// Characters of a UTF-8 text.
std::size_t chars(const std::string& s) {
  // Counts each byte that is not a UTF-8 continuation byte (binary 10xxxxxx), so "Núñez", seven
  // bytes long, counts as 5.
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Splits at newlines and drops them. Blank lines inside the text are kept, but a final newline
// adds no empty line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// What a PDF page draws, read back from its content streams: texts (where
// they start and end, in points, and the font resource), and lines.
struct PdfText {
  // The text as it stands between the parentheses of the PDF operator; escapes are not undone.
  std::string text;
  // The number after /F in the content stream; drawing() measures font 2 as bold and the others as
  // regular.
  int font;
  // x and y are read from the stream, while right is worked out from the text's measured width.
  double x, right, y;
};
struct PdfLine {
  double x1, y1, x2, y2;
};
struct PdfDrawing {
  std::vector<PdfText> texts;
  std::vector<PdfLine> lines;
};

// Undoes zlib compression. The unpacked size is not known beforehand, so the buffer starts at a
// guess and doubles until the data fits. Data that is not valid zlib gives an empty string.
std::string inflated(const std::string& deflated) {
  std::string out(deflated.size() * 8 + 1024, '\0');
  for (;;) {
    // Set again on each pass, because uncompress takes the buffer's size in len and leaves the
    // number of bytes written there.
    uLongf len = out.size();
    int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                        reinterpret_cast<const Bytef*>(deflated.data()), deflated.size());
    if (rc == Z_BUF_ERROR) {
      out.resize(out.size() * 2);
      continue;
    }
    if (rc != Z_OK) return {};
    // Cuts off the unused rest of the buffer, which would otherwise reach the parser as zero
    // bytes.
    out.resize(len);
    return out;
  }
}

// Walks the streams of the file, inflates each and reads it line by line. It relies on the writer
// putting a whole text or line operation on one line; other lines are passed over.
PdfDrawing drawing(const std::string& pdf) {
  PdfDrawing d;
  // Groups: font number, size in points, x, y, text. regex_match requires the whole line to have
  // this form.
  const std::regex text(
      R"(BT /F(\d+) ([\d.]+) Tf [\d. ]+ rg ([\d.-]+) ([\d.-]+) Td \((.*)\) Tj ET)");
  // Groups: the two end points. This one is searched for, not matched whole, because the colour
  // values stand before RG.
  const std::regex line(R"(RG [\d.]+ w ([\d.-]+) ([\d.-]+) m ([\d.-]+) ([\d.-]+) l S)");
  // The search word also occurs at the end of "endstream". What follows there is not zlib data, so
  // inflated() returns an empty string and that pass adds nothing. After the last stream no
  // further end is found and the loop breaks.
  for (std::size_t at = pdf.find("stream\n"); at != std::string::npos;
       at = pdf.find("stream\n", at + 1)) {
    const std::size_t end = pdf.find("\nendstream", at);
    if (end == std::string::npos) break;
    // Skips the 7 characters of "stream" and its newline; end already points at the newline before
    // "endstream", so only the compressed bytes are passed on.
    std::istringstream content(inflated(pdf.substr(at + 7, end - at - 7)));
    for (std::string l; std::getline(content, l);) {
      std::smatch m;
      if (std::regex_match(l, m, text)) {
        const int font = std::stoi(m[1]);
        cl::ReportFont f;
        f.points = std::stod(m[2]);
        f.bold = font == 2;
        const double x = std::stod(m[3]);
        // textWidth is in thousandths of an inch and a point is 1/72 inch: a text at x = 72 with
        // width 500 ends at 72 + 500 * 72 / 1000 = 108.
        d.texts.push_back({m[5], font, x, x + cl::textWidth(m[5], f) * 72 / 1000, std::stod(m[4])});
      } else if (std::regex_search(l, m, line)) {
        d.lines.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
      }
    }
  }
  return d;
}

// Returns the first text, in drawing order, that equals the whole string, or null. The pointer
// goes into d.texts, so d must outlive it and stay unchanged.
const PdfText* findText(const PdfDrawing& d, const std::string& text) {
  for (const PdfText& t : d.texts)
    if (t.text == text) return &t;
  return nullptr;
}

// One fuel load of March 2024. Amounts are given as text, so they are parsed as exact decimals and
// never pass through floating point.
struct Load {
  const char* unidad;
  const char* estacion;
  const char* combustible;
  int day;
  const char* cantidad;
  const char* importe;
};

class ReporteCargasTest : public fueltest::ReportTest {
 protected:
  void load(const Load& l) {
    // The results of the date and number parsing are dereferenced unchecked, so day must exist in
    // March and both amounts must be well-formed numbers.
    add(dict::cargas, [&] {
      CAR.UNIDAD = l.unidad;
      CAR.ESTACION = l.estacion;
      CAR.COMBUSTIBLE = l.combustible;
      CAR.FECHA = *rt::dateFromYmd(2024, 3, l.day);
      CAR.CANTIDAD = *Decimal::parse(l.cantidad);
      // The price is the same for every load, and the amount is stored as given, not computed
      // here. A caller keeps them consistent: 5.25 * 22.50 = 118.125, entered as 118.13.
      CAR.PRECIO_UNITARIO = *Decimal::parse("22.50");
      CAR.IMPORTE = *Decimal::parse(l.importe);
      CAR.RENDIMIENTO = *Decimal::parse("7.25");
    });
  }
  // Two vehicles, two stations, two fuels.
  void sample() {
    // The vehicles alternate in the order of entry, so a report by vehicle comes out right only if
    // it reads the loads in the vehicle's order.
    load({"U01", "G01", "MAGNA", 2, "40.00", "900.00"});
    load({"U02", "G02", "DIESEL", 3, "10.50", "236.25"});
    load({"U01", "G02", "MAGNA", 4, "20.00", "450.00"});
    load({"U02", "G01", "DIESEL", 4, "100.00", "2250.00"});
    load({"U01", "G01", "PREMIUM", 5, "5.25", "118.13"});
  }
};

TEST_F(ReporteCargasTest, ByVehicleGroupsSumsAndShowsTheHeaderInThePdf) {
  sample();
  std::string error;
  ASSERT_TRUE(print([] { fuel::ReporteCargasUnidad(""); }, "PDF", "unidad.pdf", &error)) << error;
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(messages_, 0u);
  // Exactly one file dialog, a save one, whose suggested name is the report's title with the
  // extension of the chosen output.
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].save);
  EXPECT_EQ(dialogs_[0].suggestedName, "Cargas de combustible por unidad.pdf");

  std::string text = command("pdftotext -layout '" + path("unidad.pdf") + "' -");
  for (const char* s :
       {"Transportes Núñez", "Fecha:", "15/03/2024", "Página:", "Cargas de combustible por unidad",
        "Camión de reparto", "Camioneta blanca", "Gasolinera Centro", "Servicio Norte",
        "02/03/2024", "900.00", "236.25", "450.00", "2,250.00", "118.13"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // One footer for each of the two vehicles and a single grand total.
  EXPECT_EQ(occurrences(text, "Sumas por unidad:"), 2) << text;
  EXPECT_EQ(occurrences(text, "Sumas totales:"), 1) << text;
  // U01: 900.00 + 450.00 + 118.13; U02: 236.25 + 2,250.00; all five.
  EXPECT_NE(text.find("1,468.13"), std::string::npos) << text;
  EXPECT_NE(text.find("2,486.25"), std::string::npos) << text;
  EXPECT_NE(text.find("3,954.38"), std::string::npos) << text;
  // U01: 40.00 + 20.00 + 5.25 = 65.25. With U02's 10.50 + 100.00 that makes 175.75.
  EXPECT_NE(text.find("65.25"), std::string::npos) << text;   // U01 litres
  EXPECT_NE(text.find("175.75"), std::string::npos) << text;  // all litres
  // The first group's footer before the second group's header.
  EXPECT_LT(text.find("1,468.13"), text.find("Camioneta blanca")) << text;

  // pdfinfo pads its labels to a fixed column, so the blanks in the expected strings count.
  std::string info = command("pdfinfo '" + path("unidad.pdf") + "'");
  EXPECT_NE(info.find("Creator:         marvesta"), std::string::npos) << info;
  EXPECT_NE(info.find("Producer:        ReporteCargasUnidad"), std::string::npos) << info;
  EXPECT_NE(info.find("Subject:         ReporteCargasUnidad"), std::string::npos) << info;
}

// The rule under the headings and the two rules of each group header run
// from the first column's left edge to the last one's right edge; every
// text of a line of sums has one weight. Before, the headings' rule ran past
// the amounts, the group's rules stopped halfway, and "Sumas por unidad:"
// and its amount were bold beside a plain quantity.
TEST_F(ReporteCargasTest, RulesSpanTheColumnsAndSumsHaveOneWeight) {
  sample();
  ASSERT_TRUE(print([] { fuel::ReporteCargasUnidad(""); }, "PDF", "unidad.pdf"));
  // Reads the PDF's own drawing operations, since pdftotext shows neither rules nor fonts.
  const PdfDrawing d = drawing(slurp(path("unidad.pdf")));
  // The date stands in the first column and the amount in the last, so this one detail row gives
  // both edges of the table.
  const PdfText* date = findText(d, "02/03/2024");
  const PdfText* amount = findText(d, "900.00");
  ASSERT_TRUE(date && amount) << d.texts.size();
  const double left = date->x, right = amount->right;
  // In the order drawn: the headings' rule (0), the first vehicle's group
  // rules (1, 2), its footer's rule over the sums (3), the second vehicle's
  // group rules (4, 5).
  std::vector<PdfLine> horizontal;
  for (const PdfLine& l : d.lines)
    if (l.y1 == l.y2) horizontal.push_back(l);
  ASSERT_GE(horizontal.size(), 6u);
  // Index 3 is left out: the footer's rule lies over the sums only and does not span the columns.
  for (std::size_t i : {0, 1, 2, 4, 5}) {
    const PdfLine& l = horizontal[i];
    // min and max make the check independent of the direction in which a rule was drawn; half a
    // point is allowed for rounding.
    EXPECT_NEAR(std::min(l.x1, l.x2), left, 0.5) << i;
    EXPECT_NEAR(std::max(l.x1, l.x2), right, 0.5) << i;
  }
  for (const char* label : {"Sumas por unidad:", "Sumas totales:"}) {
    const PdfText* sums = findText(d, label);
    ASSERT_TRUE(sums) << label;
    int texts = 0;
    // Texts belong to one line when their heights differ by less than 0.1 point. Three are
    // expected: the label, the quantity and the amount.
    for (const PdfText& t : d.texts)
      if (std::abs(t.y - sums->y) < 0.1) {
        ++texts;
        EXPECT_EQ(t.font, sums->font) << label << " / " << t.text;
      }
    EXPECT_EQ(texts, 3) << label;
  }
}

TEST_F(ReporteCargasTest, TextOutputLinesUpInColumns) {
  sample();
  ASSERT_TRUE(print([] { fuel::ReporteCargasUnidad(""); }, "Texto", "unidad.txt"));
  std::string text = slurp(path("unidad.txt"));
  // Detail lines: a date first; their amounts end in one column, and the
  // sums end there too.
  std::vector<std::size_t> dateAt, amountEnd;
  // The page header also holds a date of this month, 15/03/2024, and is told apart by its "Fecha:"
  // label.
  for (const std::string& l : linesOf(text)) {
    std::size_t d = l.find("/03/2024");
    bool detail = d != std::string::npos && l.find("Fecha:") == std::string::npos;
    bool sums = l.find("Sumas") != std::string::npos;
    if (detail) dateAt.push_back(d);
    // The amount is the last thing on these lines, so the line's length is where it ends. It is
    // counted in characters, because an accented letter takes two bytes but one column.
    if (detail || sums) amountEnd.push_back(chars(l));
  }
  ASSERT_EQ(dateAt.size(), 5u) << text;
  // Five detail lines, two vehicle sums and the grand total.
  ASSERT_EQ(amountEnd.size(), 8u) << text;
  for (std::size_t p : dateAt) EXPECT_EQ(p, dateAt[0]) << text;
  for (std::size_t p : amountEnd) EXPECT_EQ(p, amountEnd[0]) << text;
}

// Each output of the preview carries every row and the grand total; the
// printer goes through its dialog (answered here with a PDF file).
TEST_F(ReporteCargasTest, EveryOutputCarriesTheReport) {
  sample();
  QString printed = QString::fromStdString(path("printer.pdf"));
  // Stands in for the printer dialog: it turns the printer into a PDF writer and accepts. It holds
  // printed by reference, so that string must live until the old responder is put back below.
  auto oldPrinter = cl::setPrinterDialogResponder([&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(printed);
    return true;
  });
  struct Case {
    const char* output;
    const char* file;
    const char* read;  // how to read the file back
  } cases[] = {
      {"PDF", "fecha.pdf", "pdftotext -layout"},
      {"HTML", "fecha.html", "cat"},
      {"Texto", "fecha.txt", "cat"},
      {"Impresora", "printer.pdf", "pdftotext -layout"},
  };
  // The file name of the "Impresora" case is the one the responder sets, which lets all four
  // outputs be read back in the same way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::string error;
    ASSERT_TRUE(print([] { fuel::ReporteCargasFecha(""); }, c.output, c.file, &error)) << error;
    std::string text =
        command(std::string(c.read) + " '" + path(c.file) + "'" + (c.read[0] == 'p' ? " -" : ""));
    for (const char* s : {"Transportes Núñez", "Cargas de combustible por fecha", "118.13",
                          "Sumas totales:", "3,954.38"})
      EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  }
  cl::setPrinterDialogResponder(oldPrinter);
  // One save dialog each for PDF, HTML and Texto.
  EXPECT_EQ(dialogs_.size(), 3u) << "the printer asks for no file name";
  // The date report is printed across the page.
  std::string info = command("pdfinfo '" + path("printer.pdf") + "'");
  // In points: 11 by 8.5 inches, letter paper on its side.
  EXPECT_NE(info.find("792 x 612"), std::string::npos) << info;
}

// Every member groups by its own field, in its key's order.
struct MemberCase {
  // Names the case in a failure message and also gives the output file its name.
  const char* name;
  std::function<void(std::string)> report;
  const char* title;
  const char* footer;
  // How many times the footer must appear, which is the number of groups.
  int groups;
  const char* total;
  std::vector<const char*> inOrder;  // texts that follow each other
};

TEST_F(ReporteCargasTest, EachMemberGroupsByItsField) {
  sample();
  // Adds a group to every report: a fifth date, a third vehicle, a third station and a fourth
  // fuel, the blank one. The expected total becomes 3,954.38 + 22.50 = 3,976.88 in all four cases.
  load({"U09", "G09", "", 1, "1.00", "22.50"});  // no vehicle, no station, no fuel
  // The fuel key leaves the load without fuel out; the others print it.
  const MemberCase cases[] = {
      {"fecha",
       fuel::ReporteCargasFecha,
       "Cargas de combustible por fecha",
       "Sumas por fecha:",
       5,
       "3,976.88",
       {"01/03/2024", "02/03/2024", "03/03/2024", "04/03/2024", "05/03/2024"}},
      {"unidad",
       fuel::ReporteCargasUnidad,
       "Cargas de combustible por unidad",
       "Sumas por unidad:",
       3,
       "3,976.88",
       {"U01", "U02", "U09"}},
      {"estacion",
       fuel::ReporteCargasEstacion,
       "Cargas de combustible por estación",
       "Sumas por estación:",
       3,
       "3,976.88",
       {"G01", "Gasolinera Centro", "G02", "Servicio Norte", "G09"}},
      {"combustible",
       fuel::ReporteCargasCombustible,
       "Cargas por tipo de combustible",
       "Sumas por combustible:",
       4,  // the loads of no fuel first
       "3,976.88",
       {"DIESEL", "MAGNA", "PREMIUM"}},
  };
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = std::string(c.name) + ".txt";
    auto report = c.report;
    ASSERT_TRUE(print([report] { report(""); }, "Texto", file));
    std::string text = slurp(path(file));
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
    EXPECT_EQ(occurrences(text, c.footer), c.groups) << text;
    EXPECT_NE(text.find(c.total), std::string::npos) << text;
    // Each search starts just after the previous hit, so a group printed out of order is not found
    // and the test fails.
    std::size_t at = 0;
    for (const char* s : c.inOrder) {
      std::size_t found = text.find(s, at);
      ASSERT_NE(found, std::string::npos) << s << "\n" << text;
      at = found + 1;
    }
  }
}

TEST_F(ReporteCargasTest, FilterPrintsOnlyTheMatchingLoads) {
  sample();
  // The filter names the field with its CAR prefix; the empty filter used elsewhere selects every
  // load.
  ASSERT_TRUE(print([] { fuel::ReporteCargasUnidad("CAR:UNIDAD = 'U02'"); }, "Texto", "u02.txt"));
  std::string text = slurp(path("u02.txt"));
  EXPECT_EQ(occurrences(text, "Sumas por unidad:"), 1) << text;
  EXPECT_EQ(occurrences(text, "2,486.25"), 2) << text;  // the group and the report
  // 900.00 belongs to a load of U01, so its absence shows that the other vehicle was left out of
  // the details.
  EXPECT_EQ(text.find("900.00"), std::string::npos) << text;
}

// Nothing printed, nothing shown, response 2.
TEST_F(ReporteCargasTest, NothingMatchedOrCancelledShowsNoPreview) {
  sample();
  {
    SCOPED_TRACE("no load matches");
    // No steps are queued: with nothing to print, the report has to end without any input.
    rt::TestDriver d;
    testutil::expectNoPreview([] { fuel::ReporteCargasUnidad("CAR:UNIDAD = 'ZZZ'"); }, d);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  {
    SCOPED_TRACE("Cancelar");
    rt::TestDriver d;
    // Here loads do match, but the progress window is cancelled. The response is the same as when
    // nothing matches.
    d.wait("ReporteCargasFecha").press("?PROGRESS:CANCEL");
    testutil::expectNoPreview([] { fuel::ReporteCargasFecha(""); }, d);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(ReporteCargasTest, EnterInTheProgressWindowNeverCancels) {
  sample();
  rt::TestDriver d;
  // Two Enters go to the progress window. If either pressed its cancel button, the preview awaited
  // next would not come and the run would fail.
  d.wait("ReporteCargasEstacion").key(rt::KeyEnter).key(rt::KeyEnter);
  d.wait("PrintPreview").press("?Close");
  ASSERT_TRUE(d.run([] { fuel::ReporteCargasEstacion(""); })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_TRUE(dialogs_.empty()) << "leaving the preview writes nothing";
}

TEST_F(ReporteCargasTest, ASecondCopyDoesNotOpen) {
  sample();
  rt::TestDriver d;
  // Starts at a value that is not the expected response, so the test also fails if the check below
  // never runs.
  int inner = -1;
  // Calls the report again while the first one's progress window is open. The response is copied
  // at once, because the outer report sets the same global when it ends.
  d.wait("ReporteCargasUnidad").check([&](rt::Window&) {
    fuel::ReporteCargasUnidad("");
    inner = cl::ResponseCode;
  });
  d.wait("PrintPreview").press("?Close");
  ASSERT_TRUE(d.run([] { fuel::ReporteCargasUnidad(""); })) << d.error();
  EXPECT_EQ(inner, cl::RequestCancelled);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
}

TEST_F(ReporteCargasTest, ManyLoadsFillSeveralPagesEachWithItsHeader) {
  // Sixty loads for each vehicle, with days running from 1 to 28. Each load amounts to 10.00, so a
  // vehicle sums to 600.00 and the report to 1,200.00.
  for (int i = 0; i < 120; ++i)
    load({i < 60 ? "U01" : "U02", "G01", "MAGNA", 1 + i % 28, "1.00", "10.00"});
  // Set by hand because this test drives the preview itself and does not go through print().
  outName_ = "many.pdf";
  rt::TestDriver d;
  // Visits the first, second and last page and checks that the buttons leading nowhere are
  // disabled: ?Prior on page 1, ?Next on page 3. After ?First, ?Last must be enabled again. Only
  // then is the PDF written.
  d.wait("PrintPreview")
      .expect("value", "?PageText", "Página 1 de 3")
      .expect("disabled", "?Prior")
      .press("?Next")
      .expect("value", "?PageText", "Página 2 de 3")
      .set("?Zoom", "Página completa")
      .press("?Last")
      .expect("value", "?PageText", "Página 3 de 3")
      .expect("disabled", "?Next")
      .press("?First")
      .expect("enabled", "?Last")
      .set("?Output", "PDF")
      .press("?Print");
  ASSERT_TRUE(d.run([] { fuel::ReporteCargasUnidad(""); })) << d.error();
  std::string info = command("pdfinfo '" + path("many.pdf") + "'");
  int pages = 0;
  // Skips the 6 characters of "Pages:"; %d passes over the blanks. If no number is read, pages
  // stays 0 and the next check stops the test.
  std::sscanf(info.substr(info.find("Pages:") + 6).c_str(), "%d", &pages);
  ASSERT_GE(pages, 3) << info;
  for (int p = 1; p <= pages; ++p) {
    // The same number for -f and -l extracts a single page, so each page must show the company,
    // the page label and the column heading by itself.
    std::string page = command("pdftotext -layout -f " + std::to_string(p) + " -l " +
                               std::to_string(p) + " '" + path("many.pdf") + "' -");
    EXPECT_NE(page.find("Transportes Núñez"), std::string::npos) << p;
    EXPECT_NE(page.find("Página:"), std::string::npos) << p;
    EXPECT_NE(page.find("Importe"), std::string::npos) << p;
  }
  std::string all = command("pdftotext -layout '" + path("many.pdf") + "' -");
  EXPECT_NE(all.find("1,200.00"), std::string::npos) << all;
  // Once in each vehicle's footer; the grand total, 1,200.00, does not contain this text.
  EXPECT_EQ(occurrences(all, "600.00"), 2) << all;
}

TEST_F(ReporteCargasTest, PreviewPlacementIsKeptInTheIniFile) {
  sample();
  rt::TestDriver d;
  d.wait("PrintPreview").press("?Close");
  ASSERT_TRUE(d.run([] { fuel::ReporteCargasCombustible(""); })) << d.error();
  // Closing the preview stores its placement under the report's own name. Sync comes before the
  // values are read back.
  cl::iniManager().Sync();
  // The default of 0 is returned when an entry is missing, so these checks fail if nothing was
  // stored.
  EXPECT_GT(cl::iniManager().FetchInt("ReporteCargasCombustible", "PreviewWidth", 0), 0);
  EXPECT_GT(cl::iniManager().FetchInt("ReporteCargasCombustible", "PreviewHeight", 0), 0);
  EXPECT_EQ(cl::iniManager().FetchInt("ReporteCargasCombustible", "PreviewMaximized", 0), 1);
}

}  // namespace
