// A code typed in lower case in a filter window finds the rows of its
// upper-case code, as the entry that accepts it does: in the query the
// window opens (its rows and its sum), in its report and in its sheet.
// Before, texts in filters compared case and all, and the lower-case code
// selected nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "claims/filtrosiniestros.h"
#include "classlib/inimanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "expenses/filtrogastos.h"
#include "fines/filtroinfracciones.h"
#include "fuel/filtrocargas.h"
#include "insurance/filtros.h"
#include "logbook/filtrobitacora.h"
#include "oils/filtroaceites.h"
#include "planning/filtroservicios.h"
#include "purchasing/filtrocompras.h"
#include "purchasing/filtroordenc.h"
#include "repairs/filtroreparaciones.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/xlswriter.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "trips/filtros.h"
#include "tyres/filtromontajes.h"
#include "workorders/filtroot.h"

namespace {

using namespace dict;

// Which catalogue the code entry checks.
enum class Code { Vehicle, Driver, Company, Insurer };

// One case of the parameterised test. The fields and the table are pointers to the dictionary's
// own objects, so a value assigned through codeField or mark lands in the record that fill() adds.
// The members with a default come last, so that a row of windows() can leave them off.
struct Window {
  // Also the suffix of the test's name, so it has to be unique and made of letters, digits and
  // underscores only, as GoogleTest demands.
  const char* name;
  void (*open)();
  const char* criterion;  // the criterion list and its "Específica" / "Específico"
  const char* specific;
  const char* entry;  // the code entry
  Code code;
  rt::TableDef* table;  // the rows the window selects
  rt::Field* codeField;
  rt::Field* mark;                  // an amount (two places), a date or a text each row prints
  const char* query;                // the window "R&evisar" opens
  bool sums;                        // the query shows the sum of the marks
  std::function<void()> more = {};  // what the rows need besides
  const char* kind = "ACREEDOR";    // the companies' kind
  rt::Field* sheetMark = nullptr;   // the sheet's mark when not the mark
};

// GoogleTest finds this by the argument's type and prints the window's name for the parameter;
// without it a failure would show the struct's raw bytes. It has to stay in the namespace of
// Window to be found.
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

// A day of January 2023. The result of dateFromYmd is dereferenced unchecked, so d has to lie
// between 1 and 31.
rt::DayNumber day(int d) { return *rt::dateFromYmd(2023, 1, d); }

// clang-format off
const std::vector<Window>& windows() {
  // Values follow the order of the struct's members, so a row that sets a late one spells out
  // those before it: filtroServiciosPendientes gives an empty {} and the default "ACREEDOR" just
  // to reach its sheetMark.
  static const std::vector<Window> w{
      {"filtroCargas", fuel::filtroCargas, "?LOC:ESTACIONES", "Específica", "?LOC:ESTACIONESPECIFICA", Code::Company,
       &cargas, &CAR.ESTACION, &CAR.IMPORTE, "BrowseConsultaCargas", true, {}, "GASOLINERA"},
      {"filtroRendimiento", fuel::filtroRendimiento, "?LOC:UNIDADES", "Específica", "?LOC:UNIDADESPECIFICA", Code::Vehicle,
       &cargas, &CAR.UNIDAD, &CAR.IMPORTE, "BrowseConsultaRendimiento", false, [] { CAR.TANQUELLENO = 1; }},
      {"filtroReparaciones", repairs::filtroReparaciones, "?LOC:TALLERES", "Específico", "?LOC:TALLERESPECIFICO", Code::Company,
       &reparaciones, &REP.EMPRESA, &REP.TOTAL, "BrowseConsultaReparaciones", true, {}, "TALLER"},
      {"filtroServiciosPendientes", planning::filtroServiciosPendientes, "?LOC:UNIDADES", "Específica", "?LOC:UNIDADESPECIFICA", Code::Vehicle,
       &servicios, &SER.UNIDAD, &SER.DESCRIPCION, "BrowseConsultaServicios", false, {}, "ACREEDOR", &SER.PRIORIDAD},
      {"filtroVP", trips::filtroVP, "?LOC:UNIDADES", "Específica", "?LOC:UNIDADESPECIFICA", Code::Vehicle,
       &calviajes, &CVI.UNIDAD, &CVI.DESTINO, "consultaVP", false},
      {"filtroViajes", trips::filtroViajes, "?LOC:UNIDADES", "Específica", "?LOC:UNIDADESPECIFICA", Code::Vehicle,
       &viajes, &VIA.UNIDAD, &VIA.ORIGEN, "BrowseConsultaViajes", false},
      {"filtroBitacora", logbook::filtroBitacora, "?LOC:CHOFERES", "Específico", "?LOC:CHOFERESPECIFICO", Code::Driver,
       &bitacora, &BIT.CHOFER, &BIT.FECHA, "BrowseConsultaBitacora", false},
      {"filtroSiniestros", claims::filtroSiniestros, "?LOC:UNIDADES", "Específica", "?LOC:UNIDADESPECIFICA", Code::Vehicle,
       &siniestros, &SIN.UNIDAD, &SIN.LUGAR, "BrowseConsultaSiniestros", false},
      {"filtroInfracciones", fines::filtroInfracciones, "?LOC:CHOFERES", "Específico", "?LOC:CHOFERESPECIFICO", Code::Driver,
       &infracciones, &INF.CHOFER, &INF.IMPORTE, "BrowseConsultaInfracciones", true},
      {"filtroPagoSeguros", insurance::filtroPagoSeguros, "?LOC:UNIDADES", "Específica", "?LOC:UNIDADESPECIFICA", Code::Vehicle,
       &pagoSeguros, &PSE.UNIDAD, &PSE.IMPORTE, "consultaPagoSeguroFecha", true},
      {"filtroPagoImpuestos", insurance::filtroPagoImpuestos, "?LOC:UNIDADES", "Específica", "?LOC:UNIDADESPECIFICA", Code::Vehicle,
       &pagoImpuestos, &PIM.UNIDAD, &PIM.IMPORTE, "consultaPagosImpustosFecha", true},
      {"filtroPolizas", insurance::filtroPolizas, "?LOC:ASEGURADORAS", "Específica", "?LOC:CIAESPECIFICA", Code::Insurer,
       &polizas, &POL.ASEGURADORA, &POL.IMPORTE, "BrowseConsultaPolizas", false},
      {"filtroGastos", expenses::filtroGastos, "?LOC:ACREEDORES", "Específico", "?LOC:ACREEDORESPECIFICO", Code::Company,
       &gasdiv, &GDI.ACREEDOR, &GDI.IMPORTE, "BrowseConsultaGastosD", true},
      {"filtroOrdenC", purchasing::filtroOrdenC, "?LOC:ACREEDORES", "Específico", "?LOC:ACREEDORESPECIFICO", Code::Company,
       &ordComParent, &OCO.ACREEDOR, &OCO.TOTAL, "BrowseConsultaOrdenC", false},
      {"filtroCompras", purchasing::filtroCompras, "?LOC:ACREEDORES", "Específico", "?LOC:ACREEDORESPECIFICO", Code::Company,
       &compras, &COMP.ACREEDOR, &COMP.TOTAL, "BrowseConsultaCompras", true},
      {"filtroAceites", oils::filtroAceites, "?MENUUNIDADES", "Específica", "?UNIDADE", Code::Vehicle,
       &aceites, &ACE.UNIDAD, &ACE.IMPORTE, "consultaAYLfecha", true},
      {"filtroOT", workorders::filtroOT, "?MENUUNIDADES", "Específica", "?UNIDADE", Code::Vehicle,
       &otparent, &OTP.UNIDAD, &OTP.TOTAL, "consultaOTFecha", true},
      {"filtroMontajes", tyres::filtroMontajes, "?MENUUNIDADES", "Específica", "?UNIDADE", Code::Vehicle,
       &montajes, &MON.UNIDAD, &MON.MANOOBRA, "consultaMDfecha", true, [] { MON.FECHA = day(5); }},
  };
  return w;
}
// clang-format on

// The marks of the three rows: two of the code, one of another.
const char* const kAmounts[] = {"111.11", "222.22", "444.44"};
// The written form of day(5), day(6) and day(7), which setMark stores; the two have to change
// together.
const char* const kDates[] = {"05/01/2023", "06/01/2023", "07/01/2023"};
const char* const kTexts[] = {"MkUno", "MkDos", "MkTres"};  // six characters at most

bool isDate(const rt::Field& f) { return f.type() == rt::FieldType::Date; }

// The text to look for in a window or a report for row i, picked by the field's type: for i = 1 a
// text field gives "MkDos", a date "06/01/2023" and an amount "222.22".
std::string markText(const rt::Field& f, int i) {
  return f.isText() ? kTexts[i] : (isDate(f) ? kDates[i] : kAmounts[i]);
}

// Stores in the field what markText later looks for under the same i, so both choose by type in
// the same order. An amount goes in as a decimal parsed from its text, without passing through a
// double.
void setMark(rt::Field& f, int i) {
  if (f.isText())
    f.assign(rt::Value(kTexts[i]));
  else if (isDate(f))
    f.assign(rt::Value(static_cast<long long>(day(5 + i))));
  else
    f.assign(rt::Value(*rt::Decimal::parse(kAmounts[i])));
}

// A sheet's number cell holds the double's bytes (a date: its serial).
std::string sheetBytes(const rt::Field& f, int i) {
  // A text is looked for in the sheet by its plain characters.
  if (f.isText()) return kTexts[i];
  const double v = isDate(f) ? shell::XlsWriter::dateSerial(day(5 + i))
                             : rt::Decimal::parse(kAmounts[i])->toDouble();
  // The string gets its full length before the bytes are copied in, so zero bytes, which a small
  // whole number held as a double has, count in the search like the others and do not cut it
  // short.
  std::string b(sizeof v, '\0');
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

class FilterCase : public testutil::FormTest, public ::testing::WithParamInterface<Window> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    // This set-up grants no right on a single option, so the buttons the test presses are left to
    // the administrator flag.
    shell::IsAdministrator = 1;
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(31);
    // Whatever file is asked for, the answer is r.txt in the test's folder; the test reads the
    // printed report back from there. The responder that was in place is kept for TearDown.
    oldDialog_ = pf::setFileDialogResponder(
        [this](const pf::FileDialogRequest&) { return std::optional<std::string>(path("r.txt")); });
    // Notes what the program asks to open and reports success. The sheet's path is known to the
    // test only through this list.
    oldOpen_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
  }
  // Undoes SetUp in reverse order. The hook and the responder hold a pointer to this fixture, so
  // they have to be replaced before it is destroyed, or a later test would call into a dead
  // object.
  void TearDown() override {
    pf::setOpenHook(oldOpen_);
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    shell::ResetSession();
    FormTest::TearDown();
  }

  // The codes V01 and V02 in the entry's catalogue, and three rows: two of
  // V01, one of V02.
  void fill(const Window& w) {
    // Both codes exist in the catalogue, so V02's row is missing from the results because of the
    // filter and not because its code is unknown.
    for (const char* code : {"V01", "V02"}) {
      switch (w.code) {
        case Code::Vehicle:
          add(unidades, [&] {
            UNI.CODIGO = code;
            UNI.DESCRIPCION = std::string("Unidad ") + code;
          });
          break;
        case Code::Driver:
          add(choferes, [&] {
            CHO.CODIGO = code;
            CHO.NOMBRE = std::string("Chofer ") + code;
          });
          break;
        case Code::Company:
          add(companias, [&] {
            COM.CODIGO = code;
            COM.NOMBRE = std::string("Compañía ") + code;
            // Companies of several kinds share this table: the row is a "GASOLINERA" for
            // filtroCargas, a "TALLER" for filtroReparaciones and an "ACREEDOR" for the others.
            COM.TIPO = w.kind;
          });
          break;
        case Code::Insurer:
          add(Aseguradoras, [&] {
            ASE.CODIGO = code;
            ASE.NOMBRE = std::string("Aseguradora ") + code;
          });
          break;
      }
    }
    for (int i = 0; i < 3; ++i)
      add(*w.table, [&] {
        // Gives each row its own value in every unique key that does not number itself, so that
        // the three do not collide as duplicates: "K1" to "K3" in a text, 90000 to 90002 in a
        // number.
        for (const rt::Key* k : w.table->record->keys())
          if (k->unique() && !k->autoNumber()) {
            rt::Field& f = k->component();
            f.assign(f.isText() ? rt::Value("K" + std::to_string(i + 1))
                                : rt::Value(static_cast<long long>(90000 + i)));
          }
        // Set after the keys, so that a field which is both a key's component and the code or the
        // mark ends with the value the test searches for. `more` runs last and may override any of
        // them.
        w.codeField->assign(rt::Value(i < 2 ? "V01" : "V02"));
        setMark(*w.mark, i);
        // The same i as the mark, so both name the same row: a service is known by its description
        // in the query and the report, and by its priority in the sheet.
        if (w.sheetMark) setMark(*w.sheetMark, i);
        if (w.more) w.more();
      });
  }

  std::vector<std::string> opened_;
  pf::FileDialogResponder oldDialog_;
  pf::OpenHook oldOpen_;
};

// Every text a window shows: its controls' and its lists' cells.
std::string shown(rt::Window& w) {
  std::string out;
  for (int c = 1; c <= w.controlCount(); ++c) {
    // The separators keep neighbouring texts from running together into a mark that no control or
    // cell shows.
    out += w.screenText(c) + "\n";
    for (const rt::ListRow& r : w.listRows(c))
      for (const auto& cell : r) out += cell.text + "|";
  }
  return out;
}

TEST_P(FilterCase, ALowerCaseCodeFindsTheRowsOfItsCode) {
  const Window& w = GetParam();
  fill(w);
  // Fails both ways a filter can go wrong: rows 0 and 1 are missing if the code matched nothing,
  // and row 2 turns up if the code was ignored.
  auto onlyTheCode = [&](const std::string& text, const std::string& where) {
    for (int i = 0; i < 2; ++i)
      EXPECT_NE(text.find(markText(*w.mark, i)), std::string::npos)
          << w.name << ", " << where << ": row " << i << "\n"
          << text;
    EXPECT_EQ(text.find(markText(*w.mark, 2)), std::string::npos)
        << w.name << ", " << where << ": another code's row\n"
        << text;
  };
  rt::TestDriver d;
  // The chain only records steps; d.run below opens the window and plays them. The code is typed
  // once, and the query, the report and the sheet are all asked for from that same opening, so
  // each must leave the filter as it was.
  d.wait(w.name)
      .set(w.criterion, w.specific)
      .set(w.entry, "v01")
      .press("?VER")
      .wait(w.query)
      .check([&](rt::Window& q) {
        const std::string text = shown(q);
        onlyTheCode(text, "query");
        // 111.11 + 222.22 = 333.33, a figure no single row has; with V02's 444.44 counted in, the
        // sum would be 777.77.
        if (w.sums) {
          EXPECT_NE(text.find("333.33"), std::string::npos) << w.name << "\n" << text;
        }
      })
      .close()
      .wait(w.name)
      .press("?REPORTE")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait(w.name)
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait(w.name)
      .press("?CANCEL");
  // Stops here on failure, since the files read below are written during the run.
  ASSERT_TRUE(d.run(w.open)) << w.name << ": " << d.error();
  onlyTheCode(testutil::slurp(path("r.txt")), "report");
  // Has to stop the test, as back() on an empty list is undefined.
  ASSERT_FALSE(opened_.empty()) << w.name << ": no sheet";
  // The last path opened, as the sheet is the last output the steps ask for.
  const std::string sheet = testutil::slurp(opened_.back());
  const rt::Field& sheetMark = w.sheetMark ? *w.sheetMark : *w.mark;
  for (int i = 0; i < 2; ++i)
    EXPECT_NE(sheet.find(sheetBytes(sheetMark, i)), std::string::npos)
        << w.name << ": sheet row " << i;
  // For an amount, the eight bytes of 444.44 must appear nowhere in the file.
  EXPECT_EQ(sheet.find(sheetBytes(sheetMark, 2)), std::string::npos) << w.name << ": sheet, V02";
}

// Names each case after its window instead of a number, so one window can be run alone with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Every, FilterCase, ::testing::ValuesIn(windows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
