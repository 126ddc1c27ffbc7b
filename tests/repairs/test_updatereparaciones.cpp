/*
 * Checks the repair form: its totals formula on its own, then the form run under a scripted driver
 * for new, changed, viewed and refused requests. A form test queues its steps on a TestDriver,
 * runs the form with a request, and then compares the response code and the stored rows. Tests on
 * a saved repair first store it and load it into the shared REP record, which the form opens on;
 * afterwards they load it again so that they compare what was stored. A new repair can be in its
 * table before OK is pressed, so the cancelling tests also count what is left behind.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "repairs/updatereparaciones.h"
#include "repairs_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::OTP;
using dict::REP;
using repairtest::day;
using repairtest::dec;

// --- The header's formula ----------------------------------------------------------

struct Formula {
  // The first five fields are what goes into the formula, the last three what must come out. They
  // are text so that dec gives exact decimals, with no binary fractions in the rounding cases.
  const char* refacciones;
  const char* manoObra;
  const char* descuento;
  const char* cargoExtra;
  const char* tasa;
  const char* subtotal;
  const char* impuestos;
  const char* total;
};

// Has no state of its own; each Formula in the list at the end runs as a separate test.
class CalculaTotales : public ::testing::TestWithParam<Formula> {};

TEST_P(CalculaTotales, RoundsTheTaxOfTheBaseAndAddsIt) {
  const Formula& f = GetParam();
  // Services and tyres are held at 0 here, so the subtotal of these cases is parts plus labour.
  const repairs::Totales t =
      repairs::calculaTotales(dec(f.refacciones), dec(f.manoObra), dec("0"), dec("0"),
                              dec(f.descuento), dec(f.cargoExtra), dec(f.tasa));
  EXPECT_EQ(t.subtotal, dec(f.subtotal));
  EXPECT_EQ(t.impuestos, dec(f.impuestos));
  EXPECT_EQ(t.total, dec(f.total));
}

// First case: the subtotal is 100.00 + 50.00 = 150.00 and leaves out charge and discount; the
// taxed base is 150.00 + 20.00 - 10.00 = 160.00, so the tax is 25.60 and the total 185.60. In the
// last case the discount exceeds the lines: the base is -10.00, and tax and total go negative with
// it instead of stopping at zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculaTotales,
    ::testing::Values(Formula{"100.00", "50.00", "10.00", "20.00", "16.00", "150.00", "25.60",
                              "185.60"},
                      // 1.6016 of tax
                      Formula{"10.01", "0", "0", "0", "16.00", "10.01", "1.60", "11.61"},
                      // 0.125 rounds away from zero
                      Formula{"0.78", "0.47", "0", "0", "10.00", "1.25", "0.13", "1.38"},
                      Formula{"0", "0", "10.00", "0", "16.00", "0", "-1.60", "-11.60"}));

// --- The form ------------------------------------------------------------------------

class UpdateReparacionesTest : public repairtest::RepairTest {
 protected:
  // Binds the request to the form and gives back something callable, because the driver has to
  // start the form itself once its steps are queued.
  static std::function<void()> form(int request) {
    return with(request, repairs::UpdateReparaciones);
  }

  // A saved repair of U1 by the workshop; its folio.
  int storeRepair() {
    // Header and line must agree, since they bypass the form: 50.00 of labour, 16% of it is 8.00,
    // total 58.00.
    add(dict::reparaciones, [] {
      REP.FECHA = day(2014, 3, 1);
      REP.UNIDAD = "U1";
      REP.EMPRESA = "T01";
      REP.DESCRIPCION = "Frenos";
      REP.ESTATUS = "ABIERTA";
      REP.TOTALMANOOBRA = dec("50.00");
      REP.SUBTOTAL = dec("50.00");
      REP.PORCENTAJEIMPUESTO = dec("16.00");
      REP.IMPUESTOS = dec("8.00");
      REP.TOTAL = dec("58.00");
    });
    // The folio is assigned while the record is being added, so it can be read only now. It is
    // copied into the lambda to tie the labour line to its repair.
    const int folio = REP.FOLIO.get();
    add(dict::moRepara, [folio] {
      dict::MOR.REPARACION = folio;
      dict::MOR.DESCRIPCION = "Frenos";
      dict::MOR.IMPORTE = dec("50.00");
    });
    return folio;
  }

  // Replaces what a form run left in REP with the stored record, so the checks that follow test
  // the table. It returns void because ASSERT_TRUE needs that; a failed fetch ends this helper but
  // not the test calling it.
  void loadRepair(int folio) {
    REP.FOLIO = folio;
    ASSERT_TRUE(fetch(dict::reparaciones, REP.KeyFolio));
  }

  // Adds up the five line tables, so one number shows whether a copy was complete (9 for the
  // sample work order) or a cancel left anything (0).
  long long linesOf(int folio) const {
    const std::string w = "REPARACION = " + std::to_string(folio);
    return count(dict::refRepara, w) + count(dict::parRepara, w) + count(dict::moRepara, w) +
           count(dict::spRepara, w) + count(dict::llantasRepara, w);
  }
};

TEST_F(UpdateReparacionesTest, ANewRepairTakesTheDefaultsAndHidesBothPartLists) {
  rt::TestDriver d;
  d.wait("UpdateReparaciones")
      .expect("caption", "Altas")
      .expect("value", "?REP:FECHA", "14/03/2014")
      .expect("value", "?REP:PORCENTAJEIMPUESTO", "16.00")
      .expect("value", "?REP:TOTAL", "0.00")
      .expect("hidden", "?GrupoRefacciones")
      .expect("hidden", "?GrupoPartes")
      .expect("focus", "?REP:DESCRIPCION")
      .press("?CANCEL");  // untouched: its defaults are no change
  // The script holds no answer for a question, so a form that asked before closing an untouched
  // repair would make the run fail.
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(count(dict::reparaciones), 0);
}

// Who did the repair decides which part list it has; the other choice is
// cleared and cannot be made again in this run of the form.
TEST_F(UpdateReparacionesTest, AWorkshopListsVehiclePartsAndAPersonSpareParts) {
  // Clearing the workshop again must not reopen the person field: once the kind of repair is
  // chosen, it stays for this run.
  rt::TestDriver d;
  d.wait("UpdateReparaciones")
      .set("?REP:EMPRESA", "T01")
      .expect("value", "?COM:NOMBRE", "Taller Norte")
      .expect("visible", "?GrupoPartes")
      .expect("hidden", "?GrupoRefacciones")
      .expect("disabled", "?REP:ASIGNADO")
      .expect("enabled", "?REP:EMPRESA")
      .set("?REP:EMPRESA", "")
      .expect("disabled", "?REP:ASIGNADO")
      .press("?CANCEL");  // the record is back as it opened
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();

  // A second driver for a second run, since the choice is locked within one run. The first run was
  // cancelled, so this repair still gets folio 1.
  rt::TestDriver p;
  p.wait("UpdateReparaciones")
      .set("?REP:ASIGNADO", "2")
      .expect("value", "?ASI:NOMBRE", "Ana López")
      .expect("visible", "?GrupoRefacciones")
      .expect("hidden", "?GrupoPartes")
      .expect("disabled", "?REP:EMPRESA")
      .set("?REP:DESCRIPCION", "Cambio de aceite")
      .press("?OK");
  ASSERT_TRUE(p.run(form(cl::InsertRecord))) << p.error() << "\n" << p.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  // The form shows the person's name, but what is stored is the number 2, with the workshop left
  // empty.
  loadRepair(1);
  EXPECT_EQ(REP.ASIGNADO.get(), 2);
  EXPECT_EQ(REP.EMPRESA.get(), "");
  EXPECT_EQ(REP.FECHA.get(), day(2014, 3, 14));
  EXPECT_EQ(REP.ASIGNAR.get(), "TALLER");
}

TEST_F(UpdateReparacionesTest, ADeleteIsRefusedAndTheRepairStays) {
  const int folio = storeRepair();
  loadRepair(folio);
  rt::TestDriver d;
  // There is no wait for the window here: the message is the first thing the form shows, and it
  // returns once that is answered.
  d.answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro");
  ASSERT_TRUE(d.run(form(cl::DeleteRecord))) << d.error() << "\n" << d.transcriptText();
  // Exactly one message, so the refusal is not followed by another question or a second warning.
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].request.caption, "Pedido Inválido");
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(count(dict::reparaciones), 1);
}

TEST_F(UpdateReparacionesTest, ASavedRepairChangesOnlyItsStatusTypeAndNotes) {
  const int folio = storeRepair();
  loadRepair(folio);
  rt::TestDriver d;
  // The lookups for workshop and unit must show their names although those fields are locked.
  // GrupoPartes stays hidden in a change even for a workshop's repair, unlike in a view.
  d.wait("UpdateReparaciones")
      .expect("caption", "Modificaciones")
      .expect("value", "?COM:NOMBRE", "Taller Norte")
      .expect("value", "?UNI:DESCRIPCION", "Camión U1")
      .expect("readonly", "?REP:DESCRIPCION")
      .expect("readonly", "?REP:DESCUENTO")
      .expect("disabled", "?REP:UNIDAD")
      .expect("disabled", "?REP:EMPRESA")
      .expect("disabled", "?InsertManoObra")
      .expect("disabled", "?DeleteServicios")
      .expect("hidden", "?GrupoPartes")
      .expect("enabled", "?REP:ESTATUS")
      .set("?REP:ESTATUS", "TERMINADA")
      .set("?REP:TIPO", "CORRECTIVA")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadRepair(folio);
  EXPECT_EQ(REP.ESTATUS.get(), "TERMINADA");
  EXPECT_EQ(REP.TIPO.get(), "CORRECTIVA");
  // Saving must not work the totals out differently: still 50.00 plus 8.00.
  EXPECT_EQ(REP.TOTAL.get(), dec("58.00"));
}

// At the keyboard a saved repair opens on its status and Tab runs through
// what it may change, its lists, OK and Cancel, and round again; it used to
// open on the read-only description and stop on each read-only amount.
TEST_F(UpdateReparacionesTest, AtTheKeyboardASavedRepairTabsOnlyThroughWhatItMayChange) {
  const int folio = storeRepair();
  loadRepair(folio);
  rt::TestDriver d;
  d.wait("UpdateReparaciones").expect("focus", "?REP:ESTATUS");
  // The loop ends on the field it started from, which proves the round is closed. Neither part
  // list is among the stops, because both groups are hidden in a change.
  for (const char* id : {"?REP:TIPO", "?REP:NOTAS", "?ListManoObra", "?ListServicios",
                         "?ListLlantas", "?OK", "?CANCEL", "?REP:ESTATUS"})
    d.key(rt::KeyTab).expect("focus", id);
  // Reached by Tab, the status is typed over, not added to: the stored text below is TERMINADA
  // alone, without the ABIERTA it held.
  d.type("TERMINADA").key(rt::KeyTab).expect("focus", "?REP:TIPO").press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadRepair(folio);
  EXPECT_EQ(REP.ESTATUS.get(), "TERMINADA");
}

// A saved repair's line lists look as a new one's, their buttons disabled:
// opened for change or to view, the user saw "Agregar", "Cambiar" and
// "Eliminar" without icons where a new repair shows "Agregar", "Editar" and
// "Borrar" with theirs.
TEST_F(UpdateReparacionesTest, TheLineButtonsAreDressedInEveryRequest) {
  const int folio = storeRepair();
  for (int request : {cl::InsertRecord, cl::ChangeRecord, cl::ViewRecord}) {
    SCOPED_TRACE(request);
    // A new repair starts from an empty record, while change and view open on the one in REP. It
    // is loaded again in each round because the run before has used REP.
    if (request != cl::InsertRecord) loadRepair(folio);
    rt::TestDriver d;
    d.wait("UpdateReparaciones");
    for (const char* list : {"Refacciones", "Partes", "ManoObra", "Servicios", "Llantas"}) {
      // The ids are the action plus the list's name, such as ?InsertPartes. All five lists are
      // checked, also those in a group that is hidden at the time.
      const std::string s = list;
      d.expect("value", "?Insert" + s, "Agregar")
          .expect("icon", "?Insert" + s, "agregar.ico")
          .expect("value", "?Change" + s, "Editar")
          .expect("icon", "?Change" + s, "editar.ico")
          .expect("value", "?Delete" + s, "Borrar")
          .expect("icon", "?Delete" + s, "borrar.ico");
      // Looking the same does not mean working the same: on a saved repair the button keeps its
      // text and icon but cannot be pressed.
      if (request != cl::InsertRecord) d.expect("disabled", "?Insert" + s);
    }
    d.press("?CANCEL");
    ASSERT_TRUE(d.run(form(request))) << d.error() << "\n" << d.transcriptText();
  }
}

// Another station changed the repair while it was open: saving says so and
// overwrites nothing.
TEST_F(UpdateReparacionesTest, AChangeMadeAtAnotherStationMeanwhileIsNotOverwritten) {
  const int folio = storeRepair();
  loadRepair(folio);
  rt::TestDriver d;
  d.wait("UpdateReparaciones")
      .check([this](rt::Window&) {
        // Writes to the table directly, past the form and its record, after the form has read the
        // repair and before OK. The fixed folio is that of the first repair stored in this test.
        ASSERT_TRUE(exec(dict::reparaciones.fileName,
                         "UPDATE reparaciones SET NOTAS = 'Revisado' WHERE FOLIO = 1"));
      })
      .set("?REP:ESTATUS", "TERMINADA")
      .press("?OK")
      .answer("Aceptar")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  // Both halves count: the other station's note is kept, and the status set here is not merged
  // into it. After the message the form stays open, so the script leaves it by Cancel.
  loadRepair(folio);
  EXPECT_EQ(REP.NOTAS.get(), "Revisado");
  EXPECT_EQ(REP.ESTATUS.get(), "ABIERTA");
}

TEST_F(UpdateReparacionesTest, AViewShowsTheRepairsOwnPartListAndSavesNothing) {
  const int folio = storeRepair();
  loadRepair(folio);
  rt::TestDriver d;
  // The repair belongs to a workshop, so the vehicle parts are shown, here even without editing.
  // Its buttons and the calendar are locked.
  d.wait("UpdateReparaciones")
      .expect("caption", "Consulta")
      .expect("visible", "?GrupoPartes")
      .expect("hidden", "?GrupoRefacciones")
      .expect("disabled", "?InsertPartes")
      .expect("disabled", "?CALENDAR")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  // OK on a view just closes it; the form reports a cancelled request, so a caller does not take
  // it for a change.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// The find window searches a line list also by the amount the form works
// out for each row.
TEST_F(UpdateReparacionesTest, ALineListIsSearchedByItsWorkedOutAmount) {
  // A repair by a person, because the spare parts searched below are shown for that kind.
  add(dict::reparaciones, [] {
    REP.ASIGNADO = 1;
    REP.UNIDAD = "U1";
  });
  struct Line {
    const char* code;
    const char* quantity;
    const char* price;
  };
  // The amounts come to 21.00, 5.00 and 21.00, reached in two ways (2.00 by 10.50 and 4.00 by
  // 5.25). The search must therefore stop on rows 1 and 3 and skip row 2, though row 2 has the
  // same code as row 3.
  for (Line l : {Line{"A", "2.00", "10.50"}, Line{"B", "1.00", "5.00"}, Line{"B", "4.00", "5.25"}})
    add(dict::refRepara, [l] {
      dict::RERE.REPARACION = 1;
      dict::RERE.CODIGO = l.code;
      dict::RERE.CANTIDAD = dec(l.quantity);
      dict::RERE.PRECIO = dec(l.price);
    });
  loadRepair(1);
  rt::TestDriver d;
  // Ctrl+F acts on the list that has the focus, hence the select before it. F3 repeats the last
  // search from the current row; past row 3 it reports no more matches and leaves the selection
  // there instead of starting over at row 1.
  d.wait("UpdateReparaciones")
      .expect("visible", "?GrupoRefacciones")
      .expect("rows", "?ListRefacciones", "3")
      .select("?ListRefacciones")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Importe")
      .set("?Dato", "21.00")
      .press("?Encontrar")
      .wait("UpdateReparaciones")
      .expect("selected", "?ListRefacciones", "1")
      .key(rt::KeyF3)
      .expect("selected", "?ListRefacciones", "3")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .expect("selected", "?ListRefacciones", "3")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
}

TEST_F(UpdateReparacionesTest, CancellingANewRepairRemovesTheLinesEnteredMeanwhile) {
  rt::TestDriver d;
  d.wait("UpdateReparaciones").set("?REP:EMPRESA", "T01");
  // Three lines rather than one, so that a clean-up which stops after the first line it removes is
  // noticed.
  for (const char* what : {"Ajuste", "Pintura", "Lavado"})
    d.press("?InsertManoObra")
        .wait("UpdateManoObraReparacion")
        .set("?MOR:DESCRIPCION", what)
        .set("?MOR:IMPORTE", "10.00")
        .press("?OK")
        .wait("UpdateReparaciones");
  // Here Cancel asks first, unlike on an untouched repair, and Sí confirms it.
  d.expect("rows", "?ListManoObra", "3").press("?CANCEL").answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // Neither the header nor its lines may stay: a header left alone would be an empty repair, and
  // lines left alone would belong to none.
  EXPECT_EQ(count(dict::reparaciones), 0);
  EXPECT_EQ(count(dict::moRepara), 0);
}

// The header follows the lines: each list's sum, then the tax of the base
// (parts, labour, services and tyres, plus the extra charge, less the
// discount) and the total; the stored totals follow every line change.
TEST_F(UpdateReparacionesTest, TheHeaderTotalsFollowTheLinesAndTheCharges) {
  rt::TestDriver d;
  // The parts make 21.00 + 79.00 = 100.00, and with 50.00 of labour the tax is 16% of 150.00, or
  // 24.00. Charge and discount move the base to 160.00: tax 25.60, total 185.60. At a rate of 0
  // the total is the bare base, 160.00, and setting 16.00 again must bring the former figures
  // back. The check in the middle reads the table while the form is still open, so the repair has
  // to be stored there before OK.
  d.wait("UpdateReparaciones")
      .set("?REP:ASIGNADO", "1")
      .press("?InsertRefacciones")
      .wait("UpdateRefaccionReparacion")
      .set("?RERE:CODIGO", "A")
      .set("?RERE:CANTIDAD", "2")
      .set("?RERE:PRECIO", "10.50")
      .expect("value", "?LOC:IMPORTE", "21.00")
      .press("?OK")
      .wait("UpdateReparaciones")
      .press("?InsertRefacciones")
      .wait("UpdateRefaccionReparacion")
      .set("?RERE:CODIGO", "B")
      .set("?RERE:CANTIDAD", "1")
      .set("?RERE:PRECIO", "79.00")
      .press("?OK")
      .wait("UpdateReparaciones")
      .expect("value", "?REP:TOTALREFACCIONES", "100.00")
      .press("?InsertManoObra")
      .wait("UpdateManoObraReparacion")
      .set("?MOR:DESCRIPCION", "Ajuste")
      .set("?MOR:IMPORTE", "50.00")
      .press("?OK")
      .wait("UpdateReparaciones")
      .expect("value", "?REP:TOTALMANOOBRA", "50.00")
      .expect("value", "?REP:IMPUESTOS", "24.00")
      .check([this](rt::Window&) {
        // Stored as the lines changed, in hundredths.
        EXPECT_EQ(count(dict::reparaciones, "TOTALREFACCIONES = 10000 AND TOTALMANOOBRA = 5000"),
                  1);
      })
      .set("?REP:DESCUENTO", "10.00")
      .set("?REP:IMPORTECARGOEXTRA", "20.00")
      .expect("value", "?REP:IMPUESTOS", "25.60")
      .expect("value", "?REP:TOTAL", "185.60")
      .set("?REP:PORCENTAJEIMPUESTO", "0")
      .expect("value", "?REP:TOTAL", "160.00")
      .set("?REP:PORCENTAJEIMPUESTO", "16.00")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  loadRepair(1);
  // The subtotal stays at the sum of the lines; the discount and the extra charge show in tax and
  // total alone.
  EXPECT_EQ(REP.SUBTOTAL.get(), dec("150.00"));
  EXPECT_EQ(REP.IMPUESTOS.get(), dec("25.60"));
  EXPECT_EQ(REP.TOTAL.get(), dec("185.60"));
}

// The lines of a work order name it by its identity: the folio the user
// types finds the order, whose identity finds its lines.
TEST_F(UpdateReparacionesTest, AWorkOrderFillsTheNewRepairOnce) {
  // Without this order the identity of the next one might equal its folio or point to nothing, and
  // a mix-up of the two would be harder to see.
  add(dict::otparent, [] { OTP.FOLIO = 1; });  // identity 1: lines of another order
  const int id = storeWorkOrder(57, "1", "T01");
  // The test proves something only while folio and identity differ: looking up the lines by 57
  // would then find none of this order's.
  ASSERT_NE(id, 57);
  rt::TestDriver d;
  // The rate becomes the order's 11.00 in place of the default 16.00. The order's workshop settles
  // who does the repair, so the person is locked and empty, yet the spare parts are copied as
  // well. The folio field locks after the copy, so the same order cannot be copied twice.
  d.wait("UpdateReparaciones")
      .set("?REP:ORDEN", "57")
      .expect("disabled", "?REP:ORDEN")
      .expect("value", "?REP:UNIDAD", "U2")
      .expect("value", "?UNI:DESCRIPCION", "Camión U2")
      .expect("value", "?COM:NOMBRE", "Taller Norte")
      .expect("value", "?ASI:NOMBRE", "")
      .expect("value", "?REP:PORCENTAJEIMPUESTO", "11.00")
      .expect("visible", "?GrupoPartes")
      .expect("disabled", "?REP:ASIGNADO")
      .expect("rows", "?ListLlantas", "2")
      .expect("rows", "?ListManoObra", "1")
      .expect("rows", "?ListPartes", "3")
      .expect("rows", "?ListServicios", "1")
      .expect("row", "?ListRefacciones", "1: A | Filtro de aceite | 2.00 | 10.50 | 21.00")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadRepair(1);
  EXPECT_EQ(REP.ORDEN.get(), 57);
  EXPECT_EQ(REP.UNIDAD.get(), "U2");
  EXPECT_EQ(REP.EMPRESA.get(), "T01");
  EXPECT_EQ(REP.ASIGNADO.get(), 0);
  EXPECT_EQ(REP.DESCRIPCION.get(), "Servicio de 50,000 km");
  // Two tyres, one labour line, three vehicle parts and one service make seven; the other two are
  // spare parts.
  EXPECT_EQ(linesOf(1), 9);
  // The totals of the order, the spare parts at quantity by price.
  EXPECT_EQ(REP.TOTALREFACCIONES.get(), dec("72.00"));
  EXPECT_EQ(REP.TOTALLLANTAS.get(), dec("80.00"));
  // The taxed base is 602.00, of which parts and tyres are 72.00 and 80.00; 11% of it is 66.22.
  EXPECT_EQ(REP.TOTAL.get(), dec("668.22"));
  // The work order is only read.
  EXPECT_EQ(count(dict::otllantas), 2);
}

TEST_F(UpdateReparacionesTest, AFolioOfNoWorkOrderCopiesNothingAndLeavesTheFieldOpen) {
  storeWorkOrder(57, "0", "T01");
  rt::TestDriver d;
  // The folio that finds nothing must leave the form usable, so the same run then types a real one
  // and gets its lines.
  d.wait("UpdateReparaciones")
      .set("?REP:ORDEN", "99")
      .expect("enabled", "?REP:ORDEN")
      .expect("rows", "?ListManoObra", "0")
      .expect("hidden", "?GrupoPartes")
      .set("?REP:ORDEN", "57")
      .expect("disabled", "?REP:ORDEN")
      .expect("rows", "?ListManoObra", "1")
      .press("?CANCEL")
      .answer("Sí");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  // Cancelling takes back copied lines just as it does those entered by hand.
  EXPECT_EQ(count(dict::reparaciones), 0);
  EXPECT_EQ(linesOf(1), 0);
}

// The copy of a work order whose commit fails (another program reads a
// line table past the wait) says so, copies nothing and leaves the new
// repair as it was, its folio open: OK then copies the order once and
// saves the repair.
TEST_F(UpdateReparacionesTest, AWorkOrderCopyThatCannotBeCommittedLeavesTheRepairAsItWas) {
  storeWorkOrder(57, "1", "T01");
  // Plays the other program: a separate SQLite connection whose open read transaction keeps a
  // shared lock on the labour table's file.
  struct Reader {
    sqlite3* db = nullptr;
    void release() {
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      // Cleared because the destructor calls release again after the script already has; closing a
      // null connection does nothing.
      db = nullptr;
    }
    // Gives the lock up even when the run ends before the script reaches its own release.
    ~Reader() { release(); }
  } reader;
  // A short wait, so the commit gives up soon instead of holding the test for the full time.
  rt::setLockWait(100);
  rt::TestDriver d;
  d.wait("UpdateReparaciones")
      .check([&](rt::Window&) {
        ASSERT_EQ(sqlite3_open(path(dict::moRepara.fileName).c_str(), &reader.db), SQLITE_OK);
        // BEGIN alone takes no lock in SQLite; the SELECT after it does, and the lock lasts until
        // COMMIT.
        ASSERT_EQ(sqlite3_exec(reader.db, "BEGIN; SELECT count(*) FROM moRepara;", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
      })
      .set("?REP:ORDEN", "57")
      .answer("Aceptar", "", "Registro no fue Actualizado")
      .expect("focus", "?REP:ORDEN")
      .expect("enabled", "?REP:ORDEN")
      .expect("value", "?REP:UNIDAD", "")
      .expect("value", "?REP:PORCENTAJEIMPUESTO", "16.00")
      .expect("rows", "?ListManoObra", "0")
      .check([&](rt::Window&) { reader.release(); })
      .press("?OK");
  // The result is kept so that the lock wait can be set back first: a failing ASSERT returns at
  // once, and the short wait would then carry over into later tests.
  const bool ran = d.run(form(cl::InsertRecord));
  rt::setLockWait(2000);
  ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  // Exactly 9: the failed attempt left no lines behind in the tables that were not locked, and OK
  // copied the order once, not twice.
  EXPECT_EQ(linesOf(1), 9);
}

}  // namespace
