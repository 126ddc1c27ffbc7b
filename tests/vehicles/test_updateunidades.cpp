/*
 * Exercises the vehicle form together with the rows that hang from a vehicle: accessories, tyres,
 * photos, documents, defined fields, policies with their coverages, and loads. Some of those
 * tables point to the vehicle by identity and others by code, and a new vehicle has an identity
 * before it has a code, so the tests watch which rows follow it when it is abandoned or deleted.
 * `childRows` and `policy` build the data, and `rowsOf` counts it per table before and after a
 * run. Scripts are queued on a driver and play inside `run`. The policy form is replaced by
 * procedures registered under its name.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <algorithm>

#include "dictionary/operations.h"
#include "dictionary/shelltables.h"
#include "runtime/testdriver.h"
#include "runtime/uiscript.h"
#include "vehicles/browseunidades.h"
#include "vehicles/updateunidades.h"
#include "vehicles_fixture.h"

namespace {

using dict::ACC;
using dict::CAU;
using dict::COB;
using dict::DOC;
using dict::FOT;
using dict::LLU;
using dict::POL;
using dict::UNI;
using rt::Decimal;
using vehiclestest::kAccesorios;
using vehiclestest::kCamunidad;
using vehiclestest::kCargas;
using vehiclestest::kCoberturas;
using vehiclestest::kDoctos;
using vehiclestest::kFotos;
using vehiclestest::kLlanUnid;
using vehiclestest::kPolizas;
using vehiclestest::kUnidades;

// Takes only well-formed numbers: the parse result is dereferenced without a check.
Decimal dec(const char* s) { return *Decimal::parse(s); }

class UpdateUnidadesTest : public vehiclestest::VehiclesTest {
 protected:
  // A row of every kind under the vehicle `id` (code `code`).
  void childRows(std::int32_t id, const std::string& code) {
    add(dict::accesorios, [&] {
      ACC.UNIDAD = id;
      ACC.TIPO = "Radio";
    });
    add(dict::llanUnid, [&] {
      LLU.UNIDAD = id;
      LLU.EJE = Decimal(1);
    });
    add(dict::fotos, [&] {
      FOT.UNIDAD = id;
      FOT.DESCRIPCION = "Lateral";
    });
    add(dict::doctos, [&] {
      DOC.UNIDAD = id;
      DOC.DESCRIPCION = "Tarjeta";
    });
    add(dict::camunidad, [&] {
      CAU.UNIDAD = id;
      CAU.CAMPO = "Color";
    });
    // One policy with two coverages, so `rowsOf` gives 1, 1, 1, 1, 1, 1, 2, 1 for a vehicle filled
    // by this helper.
    policy(code, "POL-" + code, {"Robo", "Daños"});
    add(dict::cargas, [&] {
      dict::CAR.UNIDAD = code;
      dict::CAR.CANTIDAD = Decimal(40);
    });
  }

  // Adds a policy and one row per coverage, each repeating the vehicle code and the policy number.
  // A blank code makes a policy of no vehicle, and an empty list a policy without coverages.
  void policy(const std::string& code, const std::string& number,
              const std::vector<std::string>& coverages, const std::string& insurer = "") {
    add(dict::polizas, [&] {
      POL.UNIDAD = code;
      POL.NUMERO = number;
      POL.ASEGURADORA = insurer;
    });
    for (const std::string& c : coverages)
      add(dict::coberturas, [&] {
        COB.UNIDAD = code;
        COB.POLIZA = number;
        COB.COBERTURA = c;
      });
  }

  // Rows under the vehicle `id` and code `code`, per table.
  std::vector<long long> rowsOf(std::int32_t id, const std::string& code) const {
    // The first five tables refer to the vehicle by its numeric identity, the last three by its
    // code. The tests compare whole vectors, so the order of the counts below is fixed.
    const std::string byId = "UNIDAD = " + std::to_string(id);
    const std::string byCode = "UNIDAD = '" + code + "'";
    return {count(kAccesorios, "accesorios", byId),
            count(kLlanUnid, "llanUnid", byId),
            count(kFotos, "fotos", byId),
            count(kDoctos, "doctos", byId),
            count(kCamunidad, "camunidad", byId),
            count(kPolizas, "polizas", byCode),
            count(kCoberturas, "coberturas", byCode),
            count(kCargas, "cargas", byCode)};
  }
};

TEST_F(UpdateUnidadesTest, AbandonedNewVehicleTakesOnlyTheRowsAddedToIt) {
  const std::int32_t other = vehicle("B01");
  childRows(other, "B01");
  // Rows of no vehicle: a zero identity and a blank code.
  add(dict::accesorios, [] { ACC.TIPO = "Suelto"; });
  // While a new vehicle's code is still blank, this policy matches it by code. A cleanup that went
  // by code alone would delete it.
  policy("", "SIN-UNIDAD", {"Huérfana"});
  const std::vector<long long> before = rowsOf(other, "B01");
  const long long orphans = count(kAccesorios, "accesorios", "UNIDAD = 0");
  const std::string photo = picture("frente.png", 120, 80);
  dialogAnswers = {photo};

  // Filled by a check while the form is open, because the abandoned vehicle leaves no row from
  // which its identity could be read later.
  std::int32_t reserved = 0;
  rt::TestDriver d;
  d.wait("BrowseUnidades")
      .press("?Insert")
      .wait("UpdateUnidades")
      .expect("caption", "Altas")
      .check([&](rt::Window&) { reserved = UNI.ID.get(); })
      .set("?UNI:DESCRIPCION", "Nueva")
      .set("?CurrentTab", "Llantas - Accesorios - Fotos")
      .press("?InsertAccesorios")
      .wait("UpdateAccesoriosUnidad")
      .set("?ACC:MODELO", "X1")
      .press("?OK")
      .wait("UpdateUnidades")
      .press("?InsertLlantas")
      .wait("UpdateLlantasUnidad")
      .set("?LLU:PRESION", "30")
      .press("?OK")
      .wait("UpdateUnidades")
      .press("?InsertFotos")
      .wait("UpdateFotos")
      .press("?LOOKUPFILE")
      .set("?FOT:DESCRIPCION", "Frente")
      .press("?OK")
      .wait("UpdateUnidades")
      .expect("rows", "?ListAccesorios", "1")
      .expect("rows", "?ListLlantas", "1")
      .expect("rows", "?ListFotos", "1")
      .set("?CurrentTab", "Documentos")
      .press("?InsertDocumentos")
      .wait("UpdateDocumentosUnidad")
      .set("?DOC:DESCRIPCION", "Factura")
      .press("?OK")
      .wait("UpdateUnidades")
      .expect("rows", "?ListDocumentos", "1")
      .set("?CurrentTab", "Campos definidos")
      .press("?InsertCampos")
      .wait("UpdateCamposDefinidosUnidad")
      .set("?CAU:VALOR", "Azul")
      .press("?OK")
      .wait("UpdateUnidades")
      .expect("rows", "?ListCampos", "1")
      .check([&](rt::Window&) {
        // The form's code is still blank here. The five rows found by identity are the ones just
        // added; the policy and coverage found by the blank code are the orphans created above,
        // and there is no load without a code.
        EXPECT_EQ(rowsOf(reserved, ""), (std::vector<long long>{1, 1, 1, 1, 1, 1, 1, 0}));
      })
      .press("?CANCEL")
      .wait("BrowseUnidades")
      .expect("rows", "?Browse:1", "1")
      .press("?Close");
  ASSERT_TRUE(d.run(call(vehicles::BrowseUnidades, 0))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  // Shows that the identity was already assigned while the form was open and differs from that of
  // B01. With a zero here, the counts below would look at the unowned rows instead.
  ASSERT_GT(reserved, other);

  // B01 is the one vehicle left; the abandoned record is gone.
  EXPECT_EQ(count(kUnidades, "unidades"), 1);
  EXPECT_EQ(rowsOf(reserved, ""), (std::vector<long long>{0, 0, 0, 0, 0, 1, 1, 0}))
      << "only the orphan policy of no vehicle has a blank code";
  // B01's counts and the accessory with identity 0 must be unchanged, so the cleanup has to match
  // the reserved identity exactly.
  EXPECT_EQ(rowsOf(other, "B01"), before);
  EXPECT_EQ(count(kAccesorios, "accesorios", "UNIDAD = 0"), orphans);
}

// The vehicle list orders by code and leaves blank codes out: OK keeps a
// vehicle without a code from being saved out of the user's reach, as for a
// required entry; a code holding control characters is refused as it is
// typed.
TEST_F(UpdateUnidadesTest, AVehicleIsSavedOnlyWithACodeItsListShows) {
  rt::TestDriver d;
  // The first OK leads back to the code entry instead of closing the form. The second value has
  // one printable letter followed by control characters, and raises its message on entry, before
  // OK is pressed. Only "U01" gets through.
  d.wait("BrowseUnidades")
      .press("?Insert")
      .wait("UpdateUnidades")
      .set("?UNI:DESCRIPCION", "Sin código")
      .press("?OK")
      .expect("focus", "?UNI:CODIGO")
      .set("?UNI:CODIGO", "U\x01\x07\x1b\x7f")
      .answer("Aceptar", "Valor no válido")
      .expect("focus", "?UNI:CODIGO")
      .set("?UNI:CODIGO", "U01")
      .press("?OK")
      .wait("BrowseUnidades")
      .expect("rows", "?Browse:1", "1")
      .press("?Close");
  ASSERT_TRUE(d.run(call(vehicles::BrowseUnidades, 0))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(count(kUnidades, "unidades"), 1);
  // The description was typed before the refused OK, so finding it here shows that the refusal
  // didn't discard the other entries.
  EXPECT_EQ(count(kUnidades, "unidades", "CODIGO = 'U01' AND DESCRIPCION = 'Sin código'"), 1);
}

TEST_F(UpdateUnidadesTest, NewVehicleTakesTheDefaultsUnitAndTotalsItsPurchase) {
  struct Case {
    const char* name;
    const char* defaultUnit;  // nullptr: no defaults row
    const char* shownUnit;
  };
  // The form takes its unit of measure from the defaults row; without such a row it must still
  // open, with the unit blank.
  const Case cases[] = {{"defaults row", "MILLAS", "MILLAS"}, {"no defaults row", nullptr, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.defaultUnit) add(dict::default_, [&] { dict::DEF.UD = c.defaultUnit; });
    rt::TestDriver d;
    d.wait("UpdateUnidades")
        .expect("caption", "Altas")
        .expect("value", "?UNI:MEDICION", c.shownUnit)
        .set("?UNI:CODIGO", c.defaultUnit ? "N01" : "N02")
        .set("?UNI:PRECIO_COMPRA", "100.50")
        .set("?UNI:IMPUESTO_COMPRA", "16.08")
        .expect("value", "?UNI:TOTAL_COMPRA", "116.58")
        .press("?OK");
    // Does the caller's part of an insert: the table is opened, the buffer cleared and the record
    // primed before the form is called with the insert request.
    ASSERT_TRUE(d.run([] {
      cl::FileManager& fm = cl::access(dict::unidades);
      fm.Open();
      UNI.clear();
      fm.PrimeRecord(true);
      cl::RequestCode = cl::InsertRecord;
      vehicles::UpdateUnidades();
      fm.Close();
    })) << d.error();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    UNI.CODIGO = c.defaultUnit ? "N01" : "N02";
    ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
    EXPECT_EQ(UNI.MEDICION.get(), c.shownUnit);
    // 100.50 plus 16.08 gives 116.58. The total is never typed, so the form has to work it out and
    // store it.
    EXPECT_EQ(UNI.TOTAL_COMPRA.get(), dec("116.58"));
    // Removes the defaults row so that the next case really runs without one. The table name is
    // quoted because DEFAULT is an SQL keyword.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
  }
}

TEST_F(UpdateUnidadesTest, ChangeLocksTheCodeAndCorrectsAStoredTotal) {
  // The stored total of 1.00 contradicts its parts, 200.00 and 32.00.
  add(dict::unidades, [] {
    UNI.CODIGO = "C01";
    UNI.PRECIO_COMPRA = dec("200.00");
    UNI.IMPUESTO_COMPRA = dec("32.00");
    UNI.TOTAL_COMPRA = dec("1.00");
  });
  rt::TestDriver d;
  d.wait("BrowseUnidades")
      .activate("?Browse:1", 1)
      .wait("UpdateUnidades")
      .expect("caption", "Modificaciones")
      .expect("disabled", "?UNI:CODIGO")
      .set("?UNI:DESCRIPCION", "Corregida")
      .press("?OK")
      .wait("BrowseUnidades")
      .press("?Close");
  ASSERT_TRUE(d.run(call(vehicles::BrowseUnidades, 0))) << d.error();
  UNI.CODIGO = "C01";
  ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
  EXPECT_EQ(UNI.DESCRIPCION.get(), "Corregida");
  // Only the description was edited, yet saving must replace 1.00 with 232.00, so the total can't
  // depend on a price entry being touched.
  EXPECT_EQ(UNI.TOTAL_COMPRA.get(), dec("232.00"));
}

TEST_F(UpdateUnidadesTest, DeleteRemovesExactlyTheVehiclesRows) {
  const std::int32_t a = vehicle("A01");
  const std::int32_t b = vehicle("B01");
  childRows(a, "A01");
  childRows(b, "B01");
  const std::vector<long long> kept = rowsOf(b, "B01");
  // Confirms that A01 has rows in each of the eight tables; without them the zeros expected after
  // the deletion would prove nothing.
  ASSERT_EQ(rowsOf(a, "A01"), (std::vector<long long>{1, 1, 1, 1, 1, 1, 2, 1}));

  // "No" has to come first: it leaves the data whole for the second pass, while "Sí" removes the
  // vehicle that the loop fetches.
  for (const char* answer : {"No", "Sí"}) {
    SCOPED_TRACE(answer);
    rt::TestDriver d;
    // No window is waited for, because the delete request is expected to ask its question without
    // a form to fill in.
    d.answer(answer, "eliminar el registro seleccionado");
    UNI.CODIGO = "A01";
    ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
    ASSERT_TRUE(d.run([] {
      cl::FileManager& fm = cl::access(dict::unidades);
      fm.Open();
      fm.TryFetch(UNI.KeyCodigo);
      cl::RequestCode = cl::DeleteRecord;
      vehicles::UpdateUnidades();
      fm.Close();
    })) << d.error();
    const bool deleted = std::string(answer) == "Sí";
    EXPECT_EQ(cl::ResponseCode, deleted ? cl::RequestCompleted : cl::RequestCancelled);
    EXPECT_EQ(count(kUnidades, "unidades"), deleted ? 1 : 2);
    // Declining must keep the full set of rows and accepting must leave none. B01's rows are
    // compared in both passes.
    const std::vector<long long> none(8, 0), all = {1, 1, 1, 1, 1, 1, 2, 1};
    EXPECT_EQ(rowsOf(a, "A01"), deleted ? none : all);
    EXPECT_EQ(rowsOf(b, "B01"), kept);
  }
}

// A stand-in for the insurance form: a new policy numbered "P-NUEVA" with
// one coverage.
void PolicyFormStandIn() {
  // Changes and deletions are turned down, so a caller sees them as cancelled and no row is
  // touched.
  if (cl::RequestCode != cl::InsertRecord) {
    cl::ResponseCode = cl::RequestCancelled;
    return;
  }
  // Copies the code as it stands in the vehicle buffer. For a new vehicle whose code hasn't been
  // typed it is blank, which is the case the abandoned-vehicle test below relies on.
  POL.UNIDAD = UNI.CODIGO.get();
  POL.NUMERO = "P-NUEVA";
  cl::FileManager& pol = cl::access(dict::polizas);
  pol.Open();
  bool ok = pol.Insert() == cl::LevelBenign;
  pol.Close();
  cl::FileManager& cob = cl::access(dict::coberturas);
  cob.Open();
  COB.clear();
  cob.PrimeRecord(true);
  COB.POLIZA = "P-NUEVA";
  COB.UNIDAD = POL.UNIDAD.get();
  // The coverage is inserted only if the policy was, and completion is reported only when both
  // succeeded.
  ok = ok && cob.Insert() == cl::LevelBenign;
  cob.Close();
  cl::ResponseCode = ok ? cl::RequestCompleted : cl::RequestCancelled;
}

TEST_F(UpdateUnidadesTest, PolicyListFollowsTheInsuranceFormAndTheSelectedPolicy) {
  vehicle("B01");
  // The policy list shows the insurer's name, so the code "ASE1" stored in a policy needs a
  // company row to be looked up in.
  add(dict::companias, [] {
    dict::COM.CODIGO = "ASE1";
    dict::COM.NOMBRE = "Seguros del Norte";
    dict::COM.TIPO = "ASEGURADORA";
  });
  policy("B01", "P1", {"Robo", "Daños"}, "ASE1");
  policy("B01", "P2", {});
  policy("", "SIN-UNIDAD", {"Huérfana"});

  // Loads B01 and opens the vehicle form for a change. It returns the driver's result so that the
  // caller can assert on it and print the error.
  auto openB01 = [this](rt::TestDriver& d) {
    UNI.CODIGO = "B01";
    fetch(dict::unidades, UNI.KeyCodigo);
    return d.run([] {
      cl::FileManager& fm = cl::access(dict::unidades);
      fm.Open();
      fm.TryFetch(UNI.KeyCodigo);
      cl::RequestCode = cl::ChangeRecord;
      vehicles::UpdateUnidades();
      fm.Close();
    });
  };

  // With no policy form registered, the three policy buttons must be disabled while the list still
  // shows its rows. Registrations last for the whole process, so this part is skipped when a form
  // is already there. Registered names are compared in capitals.
  const std::vector<std::string> names = rt::registeredProcedures();
  if (std::find(names.begin(), names.end(), "UPDATEPOLIZAS") == names.end()) {
    rt::TestDriver d;
    d.wait("UpdateUnidades")
        .set("?CurrentTab", "Seguros")
        .expect("rows", "?ListPolizas", "2")
        .expect("disabled", "?InsertPolizas")
        .expect("disabled", "?ChangePolizas")
        .expect("disabled", "?DeletePolizas")
        .press("?CANCEL");
    ASSERT_TRUE(openB01(d)) << d.error();
  }

  cl::RegisterProcedure("UpdatePolizas", PolicyFormStandIn);
  {
    rt::TestDriver d;
    d.wait("UpdateUnidades")
        .set("?CurrentTab", "Seguros")
        .expect("enabled", "?InsertPolizas")
        .expect("value", "?InsertPolizas", "Agregar")
        .check([&](rt::Window& w) {
          EXPECT_EQ(column(w, "?ListPolizas", 2), "P1,P2");
          // The part after the comma is empty because P2 was stored without an insurer.
          EXPECT_EQ(column(w, "?ListPolizas", 1), "Seguros del Norte,");
          // No row has been picked yet, so these are the coverages of P1, the first policy.
          // Picking P2 then empties the list, and going back to P1 brings its two rows back.
          EXPECT_EQ(column(w, "?ListCoberturas"), "Robo,Daños");
        })
        .pick("?ListPolizas", 2)
        .expect("rows", "?ListCoberturas", "0")
        .pick("?ListPolizas", 1)
        .expect("rows", "?ListCoberturas", "2")
        .press("?CANCEL");
    ASSERT_TRUE(openB01(d)) << d.error();
  }

  // A policy added to a new vehicle before its code is typed goes with the
  // abandoned vehicle; the policy of no vehicle stays.
  {
    rt::TestDriver d;
    // The new vehicle's blank code makes the list show the orphan policy at once, which is the one
    // row expected before the insert.
    d.wait("BrowseUnidades")
        .press("?Insert")
        .wait("UpdateUnidades")
        .set("?CurrentTab", "Seguros")
        .expect("rows", "?ListPolizas", "1")
        .press("?InsertPolizas")
        .check([&](rt::Window& w) {
          // The orphan and the added policy share the blank code and can't be told apart by it.
          // Cancelling must still remove only P-NUEVA, so the form has to know which policy was
          // added during this session.
          EXPECT_EQ(column(w, "?ListPolizas", 2), "SIN-UNIDAD,P-NUEVA");
          EXPECT_EQ(count(kPolizas, "polizas", "NUMERO = 'P-NUEVA'"), 1);
        })
        .press("?CANCEL")
        .wait("BrowseUnidades")
        .press("?Close");
    ASSERT_TRUE(d.run(call(vehicles::BrowseUnidades, 0))) << d.error() << d.transcriptText();
  }
  EXPECT_EQ(count(kPolizas, "polizas", "NUMERO = 'P-NUEVA'"), 0);
  EXPECT_EQ(count(kCoberturas, "coberturas", "POLIZA = 'P-NUEVA'"), 0);
  // What remains is P1, P2 and the orphan policy, with coverages "Robo", "Daños" and "Huérfana".
  EXPECT_EQ(count(kPolizas, "polizas"), 3);
  EXPECT_EQ(count(kCoberturas, "coberturas"), 3);
}

// The coverages follow what the policy form stored, also while the same
// policy stays selected.
TEST_F(UpdateUnidadesTest, CoveragesShowWhatThePolicyFormStored) {
  vehicle("B01");
  policy("B01", "P1", {"Robo", "Daños"});
  // The policy form adds a coverage to the policy it was given.
  cl::RegisterProcedure("UpdatePolizas", [] {
    cl::FileManager& cob = cl::access(dict::coberturas);
    cob.Open();
    COB.clear();
    // The policy number comes from the buffer, so the vehicle form must have the selected policy
    // loaded when it calls this. The vehicle code stays blank in the new row, yet the list is
    // expected to show it.
    COB.POLIZA = POL.NUMERO.get();
    COB.COBERTURA = "Cristales";
    cl::ResponseCode =
        cob.Insert() == cl::LevelBenign ? cl::RequestCompleted : cl::RequestCancelled;
    cob.Close();
  });
  rt::TestDriver d;
  // The list goes from two rows to three without another policy being picked, so it has to be read
  // again when the policy form returns.
  d.wait("UpdateUnidades")
      .set("?CurrentTab", "Seguros")
      .expect("rows", "?ListCoberturas", "2")
      .press("?ChangePolizas")
      .check(
          [&](rt::Window& w) { EXPECT_EQ(column(w, "?ListCoberturas"), "Robo,Daños,Cristales"); })
      .press("?CANCEL");
  UNI.CODIGO = "B01";
  ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
  ASSERT_TRUE(d.run(call(vehicles::UpdateUnidades, cl::ChangeRecord))) << d.error();
  cl::RegisterProcedure("UpdatePolizas", PolicyFormStandIn);
}

TEST_F(UpdateUnidadesTest, ViewingLeavesTheChildListsInert) {
  const std::int32_t id = vehicle("V01");
  childRows(id, "V01");
  rt::TestDriver d;
  // Pressing the insert button and activating a row must both do nothing in a view. The check then
  // finds the vehicle form itself still active, where an opened accessory form would have taken
  // its place.
  d.wait("UpdateUnidades")
      .expect("caption", "Consulta")
      .set("?CurrentTab", "Llantas - Accesorios - Fotos")
      .expect("rows", "?ListAccesorios", "1")
      .press("?InsertAccesorios")
      .activate("?ListAccesorios", 1)
      .check([](rt::Window& w) { EXPECT_EQ(rt::Window::active(), &w); })
      .press("?OK");
  UNI.CODIGO = "V01";
  ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
  ASSERT_TRUE(d.run(call(vehicles::UpdateUnidades, cl::ViewRecord))) << d.error();
  // The transcript covers the whole run, so it also rules out an accessory form that opened and
  // closed again before the check.
  EXPECT_EQ(d.transcriptText().find("open UpdateAccesoriosUnidad"), std::string::npos);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// Pictures of every tab, kept in VZ_SCREENSHOTS when it names a folder.
TEST_F(UpdateUnidadesTest, EveryTabIsShownLegibly) {
  for (int t : {700, 750, 800, 900, 200, 500, 2200, 2000}) entry(t, "Entrada " + std::to_string(t));
  const std::int32_t id = vehicle("S01", "Camión de pruebas");
  childRows(id, "S01");
  const std::string photo = picture("foto.png", 400, 300);
  // The photo from `childRows` has no picture. This second one has, so the photo list offers both
  // cases.
  add(dict::fotos, [&] {
    FOT.UNIDAD = id;
    FOT.DESCRIPCION = "Con imagen";
    QFile f(QString::fromStdString(photo));
    f.open(QIODevice::ReadOnly);
    QByteArray b = f.readAll();
    FOT.IMAGEN.set(std::string(b.constData(), static_cast<std::size_t>(b.size())));
  });
  const char* tabs[] = {"Datos generales", "Seguros", "Llantas - Accesorios - Fotos", "Documentos",
                        "Campos definidos"};
  rt::TestDriver d;
  d.wait("UpdateUnidades");
  for (int i = 0; i < 5; ++i) {
    d.set("?CurrentTab", tabs[i]);
    // The third tab holds the photos. Row 1 has no stored picture and must hide the image control;
    // row 2 must show it, and stays selected for the screenshot.
    if (i == 2)
      d.pick("?ListFotos", 1)
          .expect("hidden", "?FOTOUNIDAD")
          .pick("?ListFotos", 2)
          .expect("visible", "?FOTOUNIDAD");
    d.screenshot(path("tab" + std::to_string(i + 1) + ".png"));
  }
  d.press("?CANCEL");
  UNI.CODIGO = "S01";
  ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
  ASSERT_TRUE(d.run(call(vehicles::UpdateUnidades, cl::ChangeRecord))) << d.error();
  // Unset or empty means that the pictures stay in the test's own folder. The named folder must
  // already exist, since it isn't created here.
  const char* keep = std::getenv("VZ_SCREENSHOTS");
  for (int i = 1; i <= 5; ++i) {
    const std::string shot = path("tab" + std::to_string(i) + ".png");
    QImage image(QString::fromStdString(shot));
    // A null image means that the screenshot is missing or unreadable. The test stops here, before
    // the size is checked or the file copied.
    ASSERT_FALSE(image.isNull()) << shot;
    EXPECT_GT(image.width(), 400);
    if (keep && *keep)
      std::filesystem::copy_file(shot,
                                 std::string(keep) + "/unidades-tab" + std::to_string(i) + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

// A purchase price and its taxes typed at the keyboard, each after Enter,
// are stored and totalled as typed.
TEST_F(UpdateUnidadesTest, APurchaseTypedAfterEnterIsStoredAsTyped) {
  std::vector<rt::DriverStep> steps;
  std::string error;
  // The script sets the code and an empty agency directly, then goes on by keyboard: Enter moves
  // to the price, which shows 0.00, and typing replaces that value instead of adding to it. Enter
  // again moves to the tax, and once more brings up the total of 116.58.
  ASSERT_TRUE(rt::parseUiScript(R"(wait UpdateUnidades
set ?UNI:CODIGO N03
set ?UNI:AGENCIA ""
key Enter
expect focus ?UNI:PRECIO_COMPRA
expect ?UNI:PRECIO_COMPRA 0.00
type 100.50
key Enter
expect focus ?UNI:IMPUESTO_COMPRA
type 16.08
key Enter
expect ?UNI:TOTAL_COMPRA 116.58
press ?OK
)",
                                &steps, &error))
      << error;
  rt::TestDriver d;
  // Parsed steps are moved into the driver in script order; `steps` isn't used again afterwards.
  for (rt::DriverStep& s : steps) d.add(std::move(s));
  ASSERT_TRUE(d.run([] {
    cl::FileManager& fm = cl::access(dict::unidades);
    fm.Open();
    UNI.clear();
    fm.PrimeRecord(true);
    cl::RequestCode = cl::InsertRecord;
    vehicles::UpdateUnidades();
    fm.Close();
  })) << d.error() << "\n"
      << d.transcriptText();
  UNI.CODIGO = "N03";
  ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
  // Reads the amounts back from the table, since the script could check only what the form
  // displayed.
  EXPECT_EQ(UNI.PRECIO_COMPRA.get(), dec("100.50"));
  EXPECT_EQ(UNI.IMPUESTO_COMPRA.get(), dec("16.08"));
  EXPECT_EQ(UNI.TOTAL_COMPRA.get(), dec("116.58"));
}

}  // namespace
