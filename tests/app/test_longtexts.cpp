// Every printout and report that prints a memo or a long note prints it
// whole: a text of its field's full length, of numbered words on lines of
// their own and run together, comes out word for word, in order, in the
// text file and in the PDF (read back with pdftotext). Fixed boxes used to
// keep their first lines only.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "claims/reporteformasiniestro.h"
#include "claims/reportesiniestros.h"
#include "classlib/inimanager.h"
#include "dictionary/history.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"
#include "insurance/pagoimpuestos.h"
#include "insurance/reportes.h"
#include "logbook/reportebitacora.h"
#include "logbook/reporteformabitacora.h"
#include "purchasing/reporteformacompra.h"
#include "purchasing/reporteformaoc.h"
#include "repairs/reporteformarp.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "workorders/reporteformaot.h"

namespace {

using namespace dict;

// Words "w001", "w002" ... to the field's capacity; the last word fills
// what is left.
std::vector<std::string> wordsFor(int capacity) {
  // `used` is the length of the words joined by one separator each, so the first adds 4 and each
  // later one 5. Counting four characters a word holds through w999, that is for capacities below
  // 5000.
  std::vector<std::string> words;
  int used = 0;
  // Asks for one character more than the word takes, so the loop stops with 1 to 5 characters
  // over. With capacity 24 it ends after w004 at 19 used: a fifth word would need 25.
  for (int k = 1; used + 5 + (used ? 1 : 0) <= capacity; ++k) {
    char w[16];
    std::snprintf(w, sizeof w, "w%03d", k);
    used += (used ? 1 : 0) + 4;
    words.push_back(w);
  }
  // The filler takes its own separator out of the remainder: 24 - 19 leaves 5, so a space and
  // "zzzz" end exactly at 24. With a single character over, as with capacity 25 after w005, there
  // is room for the separator only and nothing is added.
  if (capacity - used >= 2) words.push_back(std::string(static_cast<std::size_t>(capacity - used - 1), 'z'));
  return words;
}

// The words on six lines of eight, then run together.
std::string textOf(const std::vector<std::string>& words) {
  std::string t;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Line breaks fall before the words at index 8, 16 and so on to 48; from there on only blanks
    // follow, leaving the wrapping to the printout. Either separator is one character, which keeps
    // the length counted in wordsFor().
    if (i) t += i % 8 == 0 && i <= 48 ? "\n" : " ";
    t += words[i];
  }
  return t;
}

// One printout case: `fill` stores its records through the function it is handed, then `print`
// runs the printout. `texts` points at the global record buffers' fields, read later for their
// capacity and name.
struct Member {
  const char* name;
  std::function<void(std::function<void(rt::TableDef&, std::function<void()>)>)> fill;
  std::function<void()> print;
  std::vector<rt::TextField*> texts;  // the long texts it prints
};

// googletest finds this overload by the argument's type and shows the case's name instead of the
// bytes of the struct.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

using Add = std::function<void(rt::TableDef&, std::function<void()>)>;

// The long text of a field.
std::string longText(const rt::TextField& f) { return textOf(wordsFor(f.capacity())); }

const std::vector<Member>& members() {
  static const std::vector<Member> m{
      {"reporteFormaRp",
       [](Add add) {
         add(reparaciones, [] {
           REP.FOLIO = 1;
           REP.NOTAS = longText(REP.NOTAS);
         });
         // The detail line carries the parent's number, FP = 1 for FOLIO = 1, so the printout has
         // a line beside its note.
         add(datosrp, [] {
           DRP.FP = 1;
           DRP.CONCEPTO = "Concepto uno";
         });
       },
       [] { repairs::reporteFormaRp("Ana"); },
       {&REP.NOTAS}},
      {"reporteFormaOT",
       [](Add add) {
         add(otparent, [] {
           // ID and FOLIO are both 1, and so is the detail's OT below.
           OTP.ID = 1;
           OTP.FOLIO = 1;
           OTP.NOTAS = longText(OTP.NOTAS);
         });
         add(datosot, [] {
           DOT.OT = 1;
           DOT.CONCEPTO = "Concepto uno";
         });
       },
       [] { workorders::reporteFormaOT("Ana"); },
       {&OTP.NOTAS}},
      {"reporteFormaSiniestro",
       [](Add add) {
         add(siniestros, [] {
           SIN.ID = 1;
           SIN.DESCRIPCION = longText(SIN.DESCRIPCION);
         });
         // The printout takes no argument, so the fill ends with the record's key in the global
         // buffer.
         SIN.ID = 1;
       },
       [] { claims::reporteFormaSiniestro(); },
       {&SIN.DESCRIPCION}},
      {"reporteFormaBitacora",
       [](Add add) {
         add(bitacora, [] {
           BIT.ID = 1;
           BIT.NOTA = longText(BIT.NOTA);
         });
         BIT.ID = 1;
       },
       [] { logbook::reporteFormaBitacora(); },
       {&BIT.NOTA}},
      {"reporteFormaOC",
       [](Add add) {
         // The order names this company by its code: ACREEDOR and CODIGO must both stay "A1" for
         // the address to belong to the order. The address is a long text to be checked too.
         add(companias, [] {
           COM.CODIGO = "A1";
           COM.DIRECCION = longText(COM.DIRECCION);
         });
         add(ordComParent, [] {
           OCO.FOLIO = 1;
           OCO.ACREEDOR = "A1";
           OCO.NOTAS = longText(OCO.NOTAS);
         });
         add(datosoc, [] {
           DOCO.OC = 1;
           DOCO.CONCEPTO = "Concepto uno";
         });
         // Adding the other tables comes first; the order's number is set last, right before the
         // printout runs.
         OCO.FOLIO = 1;
       },
       [] { purchasing::reporteFormaOC(); },
       {&COM.DIRECCION, &OCO.NOTAS}},
      {"reporteFormaCompra",
       [](Add add) {
         add(companias, [] {
           COM.CODIGO = "A1";
           COM.DIRECCION = longText(COM.DIRECCION);
         });
         add(compras, [] {
           COMP.FOLIO = 1;
           COMP.ACREEDOR = "A1";
         });
         add(datoscom, [] {
           DCO.COMPRA = 1;
           DCO.CONCEPTO = "Concepto uno";
         });
         COMP.FOLIO = 1;
       },
       [] { purchasing::reporteFormaCompra(); },
       {&COM.DIRECCION}},
      {"reporteFormaPI",
       [](Add add) {
         add(pagoImpuestos, [] {
           PIM.ID = 1;
           PIM.NOTAS = longText(PIM.NOTAS);
         });
         PIM.ID = 1;
       },
       [] { insurance::reporteFormaPI(); },
       {&PIM.NOTAS}},
  };
  return m;
}

// A report and the long text it prints.
struct ReportMember {
  const char* name;
  void (*report)(std::string);
  rt::TextField* text;
};

class LongTexts : public testutil::FormTest, public ::testing::WithParamInterface<Member> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.EMPRESA = "Transportes del Norte";
    // The responder reads `out_` when the dialog asks, not now, so one responder serves both the
    // text file and the PDF.
    oldDialog_ = pf::setFileDialogResponder(
        [this](const pf::FileDialogRequest&) { return std::optional<std::string>(path(out_)); });
  }
  void TearDown() override {
    // The responder holds `this`, so the former one must be back before the fixture is destroyed.
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    FormTest::TearDown();
  }

  Add adder() {
    // Binds the fixture's add() for the fills, which are written outside the class; the result
    // must not outlive the fixture.
    return [this](rt::TableDef& t, std::function<void()> fill) { add(t, fill); };
  }

  // The output written through the preview as `kind` ("Texto", "PDF"), as
  // text.
  std::string print(const std::function<void()>& report, const std::string& kind) {
    // Has to be set before the run, since the file dialog is answered in the middle of it.
    out_ = kind == "PDF" ? "r.pdf" : "r.txt";
    rt::TestDriver d;
    // The steps are queued first and played while `report` runs inside d.run().
    d.wait("PrintPreview").set("?Output", kind).press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error();
    if (kind != "PDF") return testutil::slurp(path(out_));
    // Error output is merged in, so a failed conversion shows up in the message about the lost
    // word.
    return testutil::command("pdftotext -layout '" + path(out_) + "' - 2>&1");
  }

  // Every word of the field's long text, in order, after the one before.
  static void expectWhole(const std::string& out, const rt::TextField& f, const std::string& what) {
    std::size_t at = 0;
    // The words are built again from the capacity, so the check does not depend on what the buffer
    // holds after printing.
    for (const std::string& w : wordsFor(f.capacity())) {
      const std::size_t found = out.find(w, at);
      // A failed ASSERT leaves this function only: the first lost word is reported, and the caller
      // goes on to the next field or format.
      ASSERT_NE(found, std::string::npos) << what << ": " << f.name() << " lost \"" << w << "\"\n"
                                          << out;
      // Moving past the word found makes the order count: w002 printed ahead of w001 is not
      // accepted for it.
      at = found + w.size();
    }
  }

  void printWhole(const std::string& name, const std::function<void()>& report,
                  const std::vector<rt::TextField*>& texts) {
    for (const char* kind : {"Texto", "PDF"}) {
      // Without pdftotext on the machine the PDF pass is skipped and the text file is still
      // checked.
      if (std::string(kind) == "PDF" && testutil::command("command -v pdftotext").empty()) continue;
      const std::string out = print(report, kind);
      for (const rt::TextField* f : texts) expectWhole(out, *f, name + " " + kind);
    }
  }

  std::string out_ = "r.txt";
  pf::FileDialogResponder oldDialog_;
};

TEST_P(LongTexts, APrintoutPrintsItsLongTextsWhole) {
  const Member& m = GetParam();
  // The records must be stored before the print, and the fill also leaves the keys some printouts
  // start from.
  m.fill(adder());
  printWhole(m.name, m.print, m.texts);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Every, LongTexts, ::testing::ValuesIn(members()),
                         [](const auto& info) { return std::string(info.param.name); });

using R = void (*)(std::string);

// Borrows the fixture's set-up and helpers for a plain TEST_F. No parameter is set here, so
// GetParam() must not be called.
class LongTextReports : public LongTexts {};

TEST_F(LongTextReports, EveryReportPrintsItsLongTextsWhole) {
  const ReportMember reports[] = {
      {"ReporteSiniestrosUnidad", R(claims::ReporteSiniestrosUnidad), &SIN.DESCRIPCION},
      {"ReporteSiniestrosTipo", R(claims::ReporteSiniestrosTipo), &SIN.DESCRIPCION},
      {"ReporteSiniestrosFecha", R(claims::ReporteSiniestrosFecha), &SIN.DESCRIPCION},
      {"ReporteSiniestrosChofer", R(claims::ReporteSiniestrosChofer), &SIN.DESCRIPCION},
      {"ReporteBitacoraFecha", R(logbook::ReporteBitacoraFecha), &BIT.NOTA},
      {"ReporteBitacoraChofer", R(logbook::ReporteBitacoraChofer), &BIT.NOTA},
      {"ReporteBitacoraUnidad", R(logbook::ReporteBitacoraUnidad), &BIT.NOTA},
      {"reportePagosImpuestosUnidad", R(insurance::reportePagosImpuestosUnidad), &PIM.NOTAS},
  };
  // One record in each of the three tables serves all the reports, which run one after another
  // over the same data.
  add(siniestros, [] {
    SIN.UNIDAD = "U1";
    SIN.DESCRIPCION = longText(SIN.DESCRIPCION);
  });
  add(bitacora, [] {
    BIT.UNIDAD = "U1";
    BIT.NOTA = longText(BIT.NOTA);
  });
  add(pagoImpuestos, [] {
    PIM.UNIDAD = "U1";
    // The date comes as an optional and is dereferenced unchecked, so it must be a real calendar
    // day.
    PIM.FECHA = *rt::dateFromYmd(2024, 3, 1);
    PIM.NOTAS = longText(PIM.NOTAS);
  });
  // The report's name goes into the failure message, telling which one lost a word; the remaining
  // reports still run.
  for (const ReportMember& r : reports)
    printWhole(r.name, [&] { r.report(""); }, {r.text});
}

}  // namespace
