/*
 * Plays scripted user input into the forms for a vehicle's tyres, accessories and defined fields,
 * and compares the stored rows with what was typed. Steps are queued on an `rt::TestDriver` first
 * and play when `run` receives the procedure to call, so the global record buffer must hold the
 * right key by then. The rows are read back through the same buffers, with the key set again
 * before the fetch. One test adds rows from inside the vehicle form; the other opens two of the
 * forms directly, to view and to change a row.
 */
#include <gtest/gtest.h>

#include "dictionary/shelltables.h"
#include "runtime/testdriver.h"
#include "vehicles/updateunidades.h"
#include "vehicles_fixture.h"

namespace {

using dict::ACC;
using dict::CAU;
using dict::LLU;
using dict::UNI;

class SubformsTest : public vehiclestest::VehiclesTest {};

// Each form ties a new row to the vehicle shown by the vehicle form and
// offers only the entries of its own list, in order of their text.
TEST_F(SubformsTest, NewRowBelongsToTheVehicleAndCombosOfferTheirListOnly) {
  // Entries go in out of order, so a list shown in insertion order would fail. "alarma" before
  // "Estéreo" also rules out plain byte order, where capitals come first. "Radial" and "Sony" sit
  // under other list numbers and must not be offered.
  for (const char* e : {"ruedas", "Rin 15", "Rin 13"}) entry(2000, e);
  entry(2200, "Radial");
  for (const char* e : {"Estéreo", "alarma"}) entry(1100, e);
  entry(1000, "Sony");
  for (const char* f : {"Seguro", "Color"}) add(dict::camposdef, [&] { dict::CDE.CAMPO = f; });
  // The second vehicle gives a row tied to the wrong owner something to point at.
  vehicle("B01");
  const std::int32_t id = vehicle("A01");

  struct Case {
    const char* tab;
    const char* button;
    const char* form;
    const char* combo;
    const char* offered;
    std::int64_t stripe;
    const char* entryId;
    const char* typed;
    const char* file;
    const char* table;
  };
  const Case cases[] = {
      {"Llantas - Accesorios - Fotos", "?InsertLlantas", "UpdateLlantasUnidad", "?LLU:MEDIDA",
       "Rin 13,Rin 15,ruedas", 0xFDF9D7, "?LLU:PRESION", "32 libras por pulgada",
       vehiclestest::kLlanUnid, "llanUnid"},
      {"Llantas - Accesorios - Fotos", "?InsertAccesorios", "UpdateAccesoriosUnidad", "?ACC:TIPO",
       "alarma,Estéreo", cl::kStripeColour, "?ACC:MODELO", "XR-1", vehiclestest::kAccesorios,
       "accesorios"},
      {"Campos definidos", "?InsertCampos", "UpdateCamposDefinidosUnidad", "?CAU:CAMPO",
       "Color,Seguro", cl::kStripeColour, "?CAU:VALOR", "Azul", vehiclestest::kCamunidad,
       "camunidad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    rt::TestDriver d;
    d.wait("UpdateUnidades")
        .set("?CurrentTab", c.tab)
        .press(c.button)
        .wait(c.form)
        .expect("caption", "Altas")
        .check([&c](rt::Window& w) {
          const auto& rows = w.listRows(w.control(c.combo));
          std::string offered;
          for (const auto& r : rows) offered += (offered.empty() ? "" : ",") + r[0].text;
          EXPECT_EQ(offered, c.offered);
          // Stops this check before `rows[0]` is read from an empty list; the queued steps after
          // it still run.
          ASSERT_FALSE(rows.empty());
          EXPECT_EQ(rows[0][0].background, c.stripe);
        })
        .set(c.entryId, c.typed)
        .press("?OK")
        .wait("UpdateUnidades")
        .press("?CANCEL");
    UNI.CODIGO = "A01";
    ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
    ASSERT_TRUE(d.run(call(vehicles::UpdateUnidades, cl::ChangeRecord))) << d.error();
    // The total shows that one row was stored, even though the vehicle form was then cancelled;
    // the next count shows that this row carries A01's identity.
    EXPECT_EQ(count(c.file, c.table), 1);
    EXPECT_EQ(count(c.file, c.table, "UNIDAD = " + std::to_string(id)), 1);
  }
  LLU.ID = 1;
  ASSERT_TRUE(fetch(dict::llanUnid, LLU.KeyId));
  // The tenth character of the typed text is the blank after "libras", and the value compares
  // equal without it.
  EXPECT_EQ(LLU.PRESION.get(), "32 libras");  // the field keeps 10 characters
}

TEST_F(SubformsTest, ViewWritesNothingAndChangedRowsAskBeforeCancelling) {
  const std::int32_t id = vehicle("A01");
  add(dict::llanUnid, [&] {
    LLU.UNIDAD = id;
    LLU.EJE = rt::Decimal(2);
    LLU.MONTADOS = rt::Decimal(4);
  });
  add(dict::accesorios, [&] {
    ACC.UNIDAD = id;
    ACC.MODELO = "Viejo";
  });
  // The returned closure reads the record by the key already in the buffer, so the caller sets the
  // ID just before `run`. It holds the table and key by reference, and both must outlive the run.
  auto open = [](void (*form)(), rt::TableDef& table, rt::Key& key, int request) {
    return [form, &table, &key, request] {
      cl::FileManager& fm = cl::access(table);
      fm.Open();
      fm.TryFetch(key);
      cl::RequestCode = request;
      form();
      fm.Close();
    };
  };
  {
    // The mounted count stays editable in a view, and nothing is written.
    rt::TestDriver d;
    d.wait("UpdateLlantasUnidad")
        .expect("caption", "Consulta")
        .expect("readonly", "?LLU:PRESION")
        .set("?LLU:MONTADOS", "2")
        .press("?OK");
    LLU.ID = 1;
    ASSERT_TRUE(
        d.run(open(vehicles::UpdateLlantasUnidad, dict::llanUnid, LLU.KeyId, cl::ViewRecord)))
        << d.error();
    LLU.ID = 1;
    ASSERT_TRUE(fetch(dict::llanUnid, LLU.KeyId));
    EXPECT_EQ(LLU.MONTADOS.get(), rt::Decimal(4));
  }
  for (const char* answer : {"No", "Sí"}) {
    SCOPED_TRACE(answer);
    const bool keep = std::string(answer) == "No";  // stay in the form and save
    // The "No" pass ends by saving "Nuevo", so the row is put back before the "Sí" pass, which
    // expects "Viejo" to survive.
    ASSERT_TRUE(exec(vehiclestest::kAccesorios, "UPDATE accesorios SET MODELO = 'Viejo'"));
    rt::TestDriver d;
    d.wait("UpdateAccesoriosUnidad")
        .set("?ACC:MODELO", "Nuevo")
        .press("?CANCEL")
        .answer(answer, "¿Desea Ud.cancelar?");
    if (keep) d.press("?OK");
    ACC.ID = 1;
    ASSERT_TRUE(d.run(
        open(vehicles::UpdateAccesoriosUnidad, dict::accesorios, ACC.KeyId, cl::ChangeRecord)))
        << d.error();
    ACC.ID = 1;
    ASSERT_TRUE(fetch(dict::accesorios, ACC.KeyId));
    EXPECT_EQ(ACC.MODELO.get(), keep ? "Nuevo" : "Viejo");
  }
}

}  // namespace
