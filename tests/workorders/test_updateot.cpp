// The work-order form with its real line forms: the defaults of a new
// order, the vehicle's odometer, who does the work, the line sums and the
// header amounts, the numbering, cancelling, and the totals stored as the
// lines change.

#include <gtest/gtest.h>

#include <filesystem>

#include "classlib/registry.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "testutil/holder.h"
#include "workorders/updateot.h"
#include "workorders_fixture.h"

namespace {

using dict::OTP;
using wotest::dec;

// Drives the work-order form and its line forms through scripted steps, then reads the tables to
// see what was really stored. A test prepares orders and lines, queues the steps on a driver and
// starts the form inside the driver's run, where the steps are played. Request and response travel
// through the globals cl::RequestCode and cl::ResponseCode, and the order through the shared
// buffer OTP, which stored() fills again for the checks. Line forms store their lines and the
// order's totals before the order itself is accepted, so many tests compare the tables with what
// the form shows.
class UpdateOTTest : public wotest::WorkOrderTest {
 protected:
  // The form takes its request from this global, so it is set immediately before the call.
  static void run(int request) {
    cl::RequestCode = request;
    workorders::updateOT();
  }
  // Opens the stored order of that id with the request.
  static std::function<void()> open(long id, int request) {
    // The id and the request are captured by value because the function runs later, inside the
    // driver's run. It loads the order into OTP before the form starts and closes the table once
    // the form has returned.
    return [id, request] {
      OTP.ID = id;
      cl::access(dict::otparent).Open();
      cl::access(dict::otparent).TryFetch(OTP.KeyId);
      run(request);
      cl::access(dict::otparent).Close();
    };
  }

  // An order of 100.00 in labour whose form, once open, finds its file held
  // by another program (`other`) while a labour line of 150.00 is added: the
  // line form says that it cannot write, stores nothing and stays open.
  long heldWhileALineIsAdded(rt::TestDriver& d, std::unique_ptr<testutil::Holder>& other) {
    // The stored totals already agree with the one labour line, so a later difference can only
    // come from the line being added.
    const long id = order("A01", "100.00", [] {
      OTP.TOTALMANOOBRA = dec("100.00");
      OTP.SUBTOTAL = dec("100.00");
    });
    labourLine(id, "Revisión", "100.00");
    // A short wait makes the held file refuse quickly; the tests that use this helper set 2000
    // again after their run.
    rt::setLockWait(300);
    // These steps are only queued here and played in the caller's run. The holder is captured by
    // reference, so it has to belong to the caller and outlive that run.
    d.wait("updateOT")
        .check([this, &other](rt::Window&) {
          // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the
          // file is already held when the line form tries to store.
          other = std::make_unique<testutil::Holder>(path("mq000043.tps"), "BEGIN IMMEDIATE");
        })
        .press("?InsertManoObra")
        .wait("UpdateManoObraOrden")
        .set("?OMO:DESCRIPCION", "Soldadura")
        .set("?OMO:IMPORTE", "150.00")
        .press("?OK")
        .answer("Aceptar", "otparent", "Transacción Cancelada")
        .check([this, id](rt::Window& w) {
          EXPECT_EQ(w.procedure(), "UpdateManoObraOrden") << "the line form stays open";
          EXPECT_EQ(labourLines(id), 1);
        });
    return id;
  }
  long long labourLines(long id) {
    // An open line form can have a placeholder row of its own in the table, so only rows that are
    // not placeholders count as stored lines.
    return rows("mq000040.tps", "ordenManoObra",
                "ORDEN = " + std::to_string(id) + " AND \"$placeholder\" = 0");
  }
  static constexpr const char* kRetry = "¿Desea intentar grabarlo nuevamente?";
  static constexpr const char* kNotSaved = "Registro no fue Actualizado";
};

TEST_F(UpdateOTTest, ANewOrderTakesTheDefaultsAndTheChosenVehiclesOdometer) {
  rt::TestDriver d;
  // The expectations before the vehicle is set describe an untouched new order. Setting A01 then
  // has to replace the empty reading and turn the unit from KILOMETROS to MILLAS.
  d.wait("updateOT")
      .expect("caption", "Altas")
      .expect("value", "?OTP:EXPEDICION", "01/03/2014")
      .expect("value", "?OTP:TASAIMPUESTOS", "16.00")
      .expect("value", "?LOC:MEDICION", "KILOMETROS")
      .expect("value", "?OTP:TOTALREFACCIONES", "0.00")
      .expect("value", "?OTP:TOTAL", "0.00")
      .expect("value", "?OTP:PRIORIDAD", "")
      .expect("hidden", "?ListRefacciones")
      .expect("hidden", "?ListPartes")
      .set("?OTP:UNIDAD", "A01")
      .expect("value", "?OTP:KILOMETRAJE", "85,000")
      .expect("value", "?LOC:MEDICION", "MILLAS")
      .expect("value", "?UNI:DESCRIPCION", "Camión de volteo")
      .press("?OK");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(OTP.KILOMETRAJE.get(), wotest::Decimal(85000));
  EXPECT_EQ(OTP.EXPEDICION.get(), wotest::day(2014, 3, 1));

  // The stored reading stays when the vehicle's odometer moves on.
  dict::UNI.CODIGO = "A01";
  // Loads the whole vehicle first, so that the Update below changes its odometer and keeps its
  // other fields.
  ASSERT_TRUE(fetch(dict::unidades, dict::UNI.KeyCodigo));
  dict::UNI.KILOMETRAJE = wotest::Decimal(90000);
  cl::access(dict::unidades).Open();
  ASSERT_EQ(cl::access(dict::unidades).Update(), cl::LevelBenign);
  cl::access(dict::unidades).Close();
  rt::TestDriver v;
  v.wait("updateOT")
      .expect("caption", "Modificaciones")
      .expect("value", "?OTP:KILOMETRAJE", "85,000")
      .expect("value", "?LOC:MEDICION", "MILLAS")
      .press("?CANCEL");
  ASSERT_TRUE(v.run(open(1, cl::ChangeRecord))) << v.error();
}

TEST_F(UpdateOTTest, ANewOrderWithItsVehicleSetTakesItsOdometerAtOnce) {
  rt::TestDriver d;
  // No step sets the vehicle here: the reading has to be there when the window opens, taken from
  // the B02 that the caller left in the buffer.
  d.wait("updateOT")
      .expect("value", "?OTP:KILOMETRAJE", "1,200")
      .expect("value", "?LOC:MEDICION", "KILOMETROS")
      .press("?OK");
  ASSERT_TRUE(d.run([] {
    // The caller prepares the record itself: it clears the buffer, sets the vehicle and only then
    // primes. Clearing later would lose the vehicle.
    cl::FileManager& otp = cl::access(dict::otparent);
    otp.Open();
    OTP.clear();
    OTP.UNIDAD = "B02";
    otp.PrimeRecord(true);
    run(cl::InsertRecord);
    otp.Close();
  })) << d.error();
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(OTP.UNIDAD.get(), "B02");
  EXPECT_EQ(OTP.KILOMETRAJE.get(), wotest::Decimal(1200));
}

// A vehicle's odometer (11 digits) that the order's reading (9 digits)
// cannot hold refuses the vehicle with the amounts' message, whether chosen
// or set before the form opens; the order never stores a reading of 0.
TEST_F(UpdateOTTest, AnOdometerTooLargeForTheOrderRefusesTheVehicle) {
  add(dict::unidades, [] {
    dict::UNI.CODIGO = "Z99";
    dict::UNI.DESCRIPCION = "Tractor viejo";
    dict::UNI.KILOMETRAJE = *rt::Decimal::parse("12345678901");
    dict::UNI.MEDICION = "MILLAS";
  });
  rt::TestDriver d;
  // A refusal has to undo the choice completely: vehicle blank, reading 0, default unit and the
  // focus back on the field. Choosing A01 afterwards shows that the form can still be used and
  // stored.
  d.wait("updateOT")
      .set("?OTP:UNIDAD", "Z99")
      .answer("Aceptar", "El importe excede el tamaño del campo")
      .wait("updateOT")
      .expect("value", "?OTP:UNIDAD", "")
      .expect("value", "?OTP:KILOMETRAJE", "0")
      .expect("value", "?LOC:MEDICION", "KILOMETROS")
      .expect("focus", "?OTP:UNIDAD")
      .set("?OTP:UNIDAD", "A01")
      .expect("value", "?OTP:KILOMETRAJE", "85,000")
      .press("?OK");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error() << "\n" << d.transcriptText();
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(OTP.UNIDAD.get(), "A01");
  EXPECT_EQ(OTP.KILOMETRAJE.get(), wotest::Decimal(85000));

  rt::TestDriver e;
  // The vehicle is set before the form starts, so the message is answered before the script waits
  // for the window.
  e.answer("Aceptar", "El importe excede el tamaño del campo")
      .wait("updateOT")
      .expect("value", "?OTP:UNIDAD", "")
      .press("?CANCEL");  // nothing typed: it closes at once
  ASSERT_TRUE(e.run([] {
    cl::FileManager& otp = cl::access(dict::otparent);
    otp.Open();
    OTP.clear();
    OTP.UNIDAD = "Z99";
    otp.PrimeRecord(true);
    run(cl::InsertRecord);
    otp.Close();
  })) << e.error()
      << "\n"
      << e.transcriptText();
  // Covers both runs: neither the corrected order nor the cancelled one was stored with the
  // refused vehicle.
  EXPECT_EQ(rows("mq000043.tps", "otparent", "UNIDAD = 'Z99'"), 0);
}

TEST_F(UpdateOTTest, AWorkshopOrUsesThePartsLinesOrThePersonTheSpareParts) {
  rt::TestDriver d;
  // Choosing a workshop shows the parts list and disables the person; the second half chooses a
  // person and expects the reverse. The two choices exclude each other, which is why each order is
  // also checked for an empty value in the other field.
  d.wait("updateOT")
      .set("?OTP:EMPRESA", "T01")
      .expect("visible", "?ListPartes")
      .expect("hidden", "?ListRefacciones")
      .expect("disabled", "?OTP:ASIGNADO")
      .expect("value", "?COM:NOMBRE", "Taller Sur")
      .press("?OK");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error();
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(OTP.ASIGNADO.get(), 0);

  rt::TestDriver p;
  p.wait("updateOT")
      .set("?OTP:ASIGNADO", "2")
      .expect("visible", "?ListRefacciones")
      .expect("hidden", "?ListPartes")
      .expect("disabled", "?OTP:EMPRESA")
      .expect("value", "?PERS:NOMBRE", "Ana López")
      .press("?OK");
  ASSERT_TRUE(p.run([] { run(cl::InsertRecord); })) << p.error();
  // The workshop's order took number 1, so this one is number 2.
  ASSERT_TRUE(stored(2));
  EXPECT_EQ(OTP.ASIGNADO.get(), 2);
  EXPECT_TRUE(OTP.EMPRESA.isBlank());
}

// With nothing, a workshop or a person chosen, the buttons standing right
// under the labour list are its own: after a labour line is added, the
// "Editar" there is enabled and edits that list.
TEST_F(UpdateOTTest, TheButtonsUnderEachListAreItsOwnInEveryState) {
  // The empty control name stands for the state in which neither is chosen, and the step that sets
  // a value is then left out.
  const std::pair<const char*, const char*> states[] = {
      {"", ""}, {"?OTP:EMPRESA", "T01"}, {"?OTP:ASIGNADO", "2"}};
  for (auto [control, value] : states) {
    SCOPED_TRACE(control);
    // Both results are filled in by the check while the form is open and are compared after the
    // run, when the window no longer exists.
    std::string under;
    bool enabled = false;
    rt::TestDriver d;
    d.wait("updateOT");
    if (*control) d.set(control, value);
    d.press("?InsertManoObra")
        .wait("UpdateManoObraOrden")
        .set("?OMO:DESCRIPCION", "Soldadura")
        .set("?OMO:IMPORTE", "120.00")
        .press("?OK")
        .wait("updateOT")
        .check([&](rt::Window& w) {
          const rt::Window::Rect l = w.geometry(w.control("?ListManoObra"));
          // The smallest distance found so far. It starts at 1073741824, far beyond any position
          // in a window, so the first button that qualifies is taken.
          int best = 1 << 30;
          for (int c = 1; c <= w.controlCount(); ++c) {
            if (w.kind(c) != rt::ControlKind::Button) continue;
            const rt::Window::Rect b = w.geometry(c);
            // True when the button and the list overlap horizontally. Ranges that only touch do
            // not count: a button at 10 with width 40 ends at 50 and is not under a list that
            // starts at 50.
            const bool across = b.x < l.x + l.width && l.x < b.x + b.width;
            // Distances are measured from the top of the list, which orders the buttons as its
            // bottom edge would. A button that starts above the bottom edge is passed over, and of
            // two at the same distance the first one stays.
            if (b.width <= 0 || !across || b.y < l.y + l.height || b.y - l.y >= best) continue;
            // The text is tested before the distance is recorded; otherwise a nearer button with
            // another text would hide the "Editar" being looked for.
            if (w.prop(c, rt::Prop::Text).toText() != "Editar") continue;
            best = b.y - l.y;
            under = w.controlId(c);
            enabled = !w.isDisabled(c);
          }
        })
        .press("?CANCEL")
        .answer("Sí");
    ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error();
    EXPECT_EQ(under, "?ChangeManoObra");
    EXPECT_TRUE(enabled);
  }
}

TEST_F(UpdateOTTest, LineSumsMakeTheHeaderAmounts) {
  // The workshop makes the form add up the parts lines. The charges of 50.00 and the discount of
  // 100.00 are kept out of the subtotal and enter only the base of the tax.
  const long id = order("A01", "0", [] {
    OTP.EMPRESA = "T01";
    OTP.OTROSCARGOS = dec("50.00");
    OTP.DESCUENTO = dec("100.00");
  });
  // 2 x 12.50 = 25.00 and 1.25 x 3.33 = 4.1625, kept as 4.16, so the parts add up to 29.16.
  partLine(id, 1, "2", "12.50");
  partLine(id, 2, "1.25", "3.33");
  serviceLine(id, "S01", "300.00");
  tyreLine(id, 1001, "Vulcanizado", "80.00");
  labourLine(id, "Cambio de balatas", "450.00");
  labourLine(id, "Revisión", "115.84");
  rt::TestDriver d;
  // Subtotal: 29.16 + 565.84 + 300.00 + 80.00 = 975.00. The base is 975.00 + 50.00 - 100.00 =
  // 925.00, its tax at 16 % is 148.00 and the total 1,073.00. Without the discount the base is
  // 1,025.00 and the tax 164.00.
  d.wait("updateOT")
      .expect("visible", "?ListPartes")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?ListPartes", 4), "25.00,4.16");
        EXPECT_EQ(column(w, "?ListPartes", 1), "Balata delantera,Amortiguador");
        EXPECT_EQ(column(w, "?ListServicios", 1), "Afinación mayor");
      })
      .expect("value", "?OTP:TOTALREFACCIONES", "29.16")
      .expect("value", "?OTP:TOTALMANOOBRA", "565.84")
      .expect("value", "?OTP:TOTALSERVICIOS", "300.00")
      .expect("value", "?OTP:LLANTAS", "80.00")
      .expect("value", "?OTP:SUBTOTAL", "975.00")
      .set("?OTP:TASAIMPUESTOS", "16.00")
      .expect("value", "?OTP:IMPUESTOS", "148.00")
      .expect("value", "?OTP:TOTAL", "1,073.00")
      .set("?OTP:DESCUENTO", "0")
      .expect("value", "?OTP:IMPUESTOS", "164.00")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error();
  ASSERT_TRUE(stored(id));
  // 1,025.00 + 164.00, the total after the discount was taken away.
  EXPECT_EQ(OTP.TOTAL.get(), dec("1189.00"));
}

TEST_F(UpdateOTTest, NewOrdersAreNumberedAfterTheHighestAndACancelledOneLeavesNothing) {
  // The number and the folio start from different values, so the test can tell that each continues
  // from its own highest: 41 leads to 42 and 43, 57 to 58 and 59.
  add(dict::otparent, [] {
    OTP.ID = 41;
    OTP.FOLIO = 57;
  });
  for (int i = 0; i < 2; ++i) {
    rt::TestDriver d;
    d.wait("updateOT").press("?OK");
    ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error();
  }
  ASSERT_TRUE(stored(42));
  EXPECT_EQ(OTP.FOLIO.get(), 58);
  ASSERT_TRUE(stored(43));
  EXPECT_EQ(OTP.FOLIO.get(), 59);

  // A third, with a labour and a tyre line, cancelled.
  rt::TestDriver c;
  // Both line forms are accepted before the order is cancelled, so their lines are already stored
  // under the new number and the cancellation has to remove them again.
  c.wait("updateOT")
      .press("?InsertManoObra")
      .wait("UpdateManoObraOrden")
      .set("?OMO:DESCRIPCION", "Soldadura")
      .set("?OMO:IMPORTE", "120.00")
      .press("?OK")
      .wait("updateOT")
      .press("?InsertLlanta")
      .wait("UpdateLlantasOrden")
      .set("?ORL:SERIE", "1001")
      .expect("value", "?LLA:MARCA", "Firestone")
      .set("?ORL:PRECIO", "80.00")
      .press("?OK")
      .wait("updateOT")
      .expect("value", "?OTP:SUBTOTAL", "200.00")
      .press("?CANCEL")
      .answer("Sí");
  ASSERT_TRUE(c.run([] { run(cl::InsertRecord); })) << c.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // The order added at the start and the two accepted ones.
  EXPECT_EQ(orders(), 3);
  EXPECT_FALSE(stored(44));
  EXPECT_EQ(linesOf(44), 0);
}

// A new order open, with a labour line of 120.00, while another program
// renames an orders file with another order at the placeholder's row over
// mq000043.tps. The user saw message 7 at every line's Aceptar, then
// "Error en Agregar"; where the rows met, the other order was written over
// by this one's totals, or deleted with its lines by Ignorar.
TEST_F(UpdateOTTest, ANewOrderOutlivesItsFileReplacedByAnotherProgram) {
  // One way the replacement can go: which number the other order has, what the user does next and
  // what must then be stored.
  struct Case {
    const char* name;
    long otherId;  // the other file's order at the placeholder's row
    bool addLine;  // a labour line of 30.00 after the replacement
    const char* end;
    long storedId;  // 0: none
    const char* subtotal;
  };
  // The form's order has number 2. If the other file leaves 2 free, the order keeps it and both
  // lines count: 120.00 + 30.00 = 150.00. If 2 is taken, the order moves to 3 without its earlier
  // line, so the subtotal is 30.00 with the new line and 0.00 without one. Ignorar stores no
  // order.
  for (Case c : {Case{"its number free there", 7, true, "?OK", 2, "150.00"},
                 Case{"its number taken there", 2, true, "?OK", 3, "30.00"},
                 Case{"taken, then Aceptar", 2, false, "?OK", 3, "0.00"},
                 Case{"taken, then Ignorar", 2, true, "?CANCEL", 0, ""}}) {
    SCOPED_TRACE(c.name);
    // Idle files are closed before the files are removed, because a handle still open would go on
    // using the deleted file.
    rt::closeIdleFiles();
    for (const char* f : {"mq000043.tps", "mq000040.tps"}) std::filesystem::remove(path(f));
    order("A01", "0.00", [] { OTP.ID = 1; });
    order("B02", "70.00", [&c] {
      OTP.ID = c.otherId;
      OTP.DESCRIPCION = "De otro programa";
    });
    // The copy keeps both orders. Deleting the second from the live file frees row 2, which the
    // new order's placeholder then takes, so the two orders meet at the same row once the copy is
    // put back.
    std::filesystem::copy_file(path("mq000043.tps"), path("otro.tps"));
    ASSERT_TRUE(
        exec("mq000043.tps", "DELETE FROM otparent WHERE ID = " + std::to_string(c.otherId)));
    const std::string taken =
        "Otro programa reemplazó el archivo de la tabla otparent mientras se capturaba este "
        "registro, que toma ahora otro número: capture de nuevo sus líneas";

    rt::TestDriver d;
    d.wait("updateOT")
        .press("?InsertManoObra")
        .wait("UpdateManoObraOrden")
        .set("?OMO:DESCRIPCION", "Soldadura")
        .set("?OMO:IMPORTE", "120.00")
        .press("?OK")
        .wait("updateOT")
        .expect("value", "?OTP:SUBTOTAL", "120.00")
        .check([this, &c](rt::Window&) {
          // Makes sure the placeholder really is at row 2; without that the cases would not test
          // the collision.
          EXPECT_EQ(rows("mq000043.tps", "otparent", "rowid = 2 AND ID = 2"), 1);
          // The rename puts another file under the same name in one step, while a handle opened
          // earlier still leads to the old one.
          std::filesystem::rename(path("otro.tps"), path("mq000043.tps"));
          // The other program's order comes with its line.
          EXPECT_TRUE(exec("mq000040.tps",
                           "INSERT INTO ordenManoObra (ID, ORDEN, DESCRIPCION, IMPORTE) VALUES "
                           "(100, " +
                               std::to_string(c.otherId) + ", 'Afinación', 7000)"));
        });
    // Only a clash with the form's own number 2 makes the order take another one and brings up the
    // message.
    const bool renumbered = c.otherId == 2;
    if (c.addLine) {
      d.press("?InsertManoObra")
          .wait("UpdateManoObraOrden")
          .set("?OMO:DESCRIPCION", "Pintura")
          .set("?OMO:IMPORTE", "30.00")
          .press("?OK");
      if (renumbered) d.answer("Aceptar", taken, "Archivo Reemplazado");
      d.wait("updateOT");
    } else {
      // Without a new line, the order's own Aceptar is the first to meet the replaced file. The
      // message does not end the form: the steps below still read the subtotal and press the
      // closing button again.
      d.press("?OK").answer("Aceptar", taken, "Archivo Reemplazado");
    }
    if (*c.subtotal) d.expect("value", "?OTP:SUBTOTAL", c.subtotal);
    d.press(c.end);
    // The order holds a line by now, so leaving it asks for confirmation.
    if (!c.storedId) d.answer("Sí");
    ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error() << "\n" << d.transcriptText();

    // The other program's order is as it was, with its line.
    EXPECT_EQ(rows("mq000043.tps", "otparent",
                   "ID = " + std::to_string(c.otherId) +
                       " AND DESCRIPCION = 'De otro programa' AND TOTAL = 7000 AND rowid = 2"),
              1);
    EXPECT_EQ(rows("mq000040.tps", "ordenManoObra",
                   "ORDEN = " + std::to_string(c.otherId) + " AND DESCRIPCION = 'Afinación'"),
              1);
    if (c.storedId) {
      ASSERT_TRUE(stored(c.storedId));
      EXPECT_EQ(OTP.SUBTOTAL.get(), dec(c.subtotal));
      EXPECT_EQ(rows("mq000040.tps", "ordenManoObra",
                     "ORDEN = " + std::to_string(c.storedId) + " AND DESCRIPCION = 'Pintura'"),
                c.addLine ? 1 : 0);
    }
    // Order 1 and the other program's order remain in every case; an accepted new order makes
    // three.
    EXPECT_EQ(orders(), c.storedId ? 3 : 2);
    EXPECT_EQ(rows("mq000043.tps", "otparent", "\"$placeholder\" <> 0"), 0);
  }
}

TEST_F(UpdateOTTest, LeavingWithoutSavingKeepsTheStoredTotalsInStepWithTheLines) {
  // The assigned person makes the spare-part list the one in use, and the stored rate of 10.00 is
  // what tells the two possible taxes apart at the end.
  const long id = order("A01", "0", [] {
    OTP.ASIGNADO = 1;
    OTP.TASAIMPUESTOS = dec("10.00");
  });
  labourLine(id, "Revisión", "100.00");
  spareLine(id, "R001", "1", "40.00", "40.00");
  rt::TestDriver d;
  // Mixes two kinds of change: header fields, which are lost on cancelling, and lines, which their
  // own steps store at once. The new spare part adds 2 x 15.00 to the 40.00 already there, giving
  // 70.00, and deleting the only labour line brings labour to 0.00.
  d.wait("updateOT")
      .set("?OTP:DESCRIPCION", "No se guarda")
      .set("?OTP:TASAIMPUESTOS", "50.00")
      .press("?InsertRefaccion")
      .wait("updateRefaccionesOT")
      .set("?OTR:REFACCION", "R002")
      .set("?OTR:CANTIDAD", "2")
      .set("?OTR:PRECIO", "15.00")
      .press("?OK")
      .wait("updateOT")
      .pick("?ListManoObra", 1)
      .press("?DeleteManoObra")
      .answer("Sí")
      .expect("value", "?OTP:TOTALREFACCIONES", "70.00")
      .expect("value", "?OTP:TOTALMANOOBRA", "0.00")
      .press("?CANCEL")
      .answer("Sí");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error();
  ASSERT_TRUE(stored(id));
  EXPECT_EQ(OTP.TOTALREFACCIONES.get(), dec("70.00"));
  EXPECT_EQ(OTP.TOTALMANOOBRA.get(), dec("0"));
  EXPECT_EQ(OTP.SUBTOTAL.get(), dec("70.00"));
  // The stored rate, not the one typed and abandoned.
  EXPECT_EQ(OTP.IMPUESTOS.get(), dec("7.00"));
  EXPECT_EQ(OTP.TOTAL.get(), dec("77.00"));
  EXPECT_EQ(OTP.DESCRIPCION.get(), "");
}

TEST_F(UpdateOTTest, StoringTheTotalsOverwritesNoChangeOfAnotherStation) {
  const long id = order("A01", "0", [] { OTP.DESCRIPCION = "Frenos"; });
  rt::TestDriver d;
  d.wait("updateOT")
      .check([this](rt::Window&) {
        // The change is made after the form has read the order, so the form holds "Frenos" while
        // the file says otherwise. The order is the first in its table and therefore has number 1.
        exec("mq000043.tps", "UPDATE otparent SET DESCRIPCION = 'Otra estación' WHERE ID = 1");
      })
      .press("?InsertManoObra")
      .wait("UpdateManoObraOrden")
      .set("?OMO:DESCRIPCION", "Soldadura")
      .set("?OMO:IMPORTE", "120.00")
      .press("?OK")
      .answer("Aceptar", "modificado por otra estación")
      .wait("updateOT")
      .expect("value", "?OTP:DESCRIPCION", "Otra estación")
      .expect("value", "?OTP:TOTALMANOOBRA", "120.00")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error();
  ASSERT_TRUE(stored(id));
  EXPECT_EQ(OTP.DESCRIPCION.get(), "Otra estación");
  EXPECT_EQ(OTP.TOTALMANOOBRA.get(), dec("120.00"));
}

// Another program holds the order's file while a line is added: the line
// form refuses, and once the file is free its Aceptar stores the line and
// the order's totals together, before the order's own Aceptar.
TEST_F(UpdateOTTest, AHeldOrderFileRefusesTheLineUntilItCanBeStoredWithItsTotals) {
  // Declared before the driver, whose queued steps refer to it.
  std::unique_ptr<testutil::Holder> other;
  rt::TestDriver d;
  const long id = heldWhileALineIsAdded(d, other);
  // The file is released as a step of the script, between the refusal and the second Aceptar, so
  // the same open line form is tried again with what was typed.
  d.check([&](rt::Window&) { other.reset(); })
      .press("?OK")
      .wait("updateOT")
      .check([&](rt::Window&) {
        // Read while the order's form is still open: both lines and the new totals are already in
        // the files. Amounts are stored in hundredths, so 100.00 + 150.00 is 25000.
        EXPECT_EQ(labourLines(id), 2);
        EXPECT_EQ(rows("mq000043.tps", "otparent",
                       "TOTALMANOOBRA = 25000 AND SUBTOTAL = 25000 AND TOTAL = 25000"),
                  1);
      })
      .expect("value", "?OTP:TOTALMANOOBRA", "250.00")
      .expect("value", "?OTP:SUBTOTAL", "250.00")
      .expect("value", "?OTP:TOTAL", "250.00")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  rt::setLockWait(2000);
  // The order was cancelled, yet its stored total keeps the 250.00, because the line it includes
  // was stored before.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  ASSERT_TRUE(stored(id));
  EXPECT_EQ(OTP.TOTALMANOOBRA.get(), dec("250.00"));
}

// The line refused on the held file is abandoned, and Aceptar on the order
// meets the file still held: No to trying the save again closes the form,
// and the stored order still adds up its stored lines.
TEST_F(UpdateOTTest, NoToASaveOnAHeldFileLeavesTheStoredOrderTrueToItsLines) {
  std::unique_ptr<testutil::Holder> other;
  rt::TestDriver d;
  const long id = heldWhileALineIsAdded(d, other);
  // Cancelling the line form has to bring the order's form back to 100.00, the sum of what is
  // stored, before the order itself is tried.
  d.press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("updateOT")
      .expect("value", "?OTP:TOTALMANOOBRA", "100.00")
      .set("?OTP:DESCRIPCION", "Con soldadura")
      .press("?OK")
      .answer("Aceptar", "", kNotSaved)
      .answer("No", kRetry);
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  // Frees the file before the stored rows are read.
  other.reset();
  rt::setLockWait(2000);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(labourLines(id), 1);
  // Counts without the placeholder condition of labourLines, so a row left behind by the abandoned
  // line form would make it 2.
  EXPECT_EQ(rows("mq000040.tps", "ordenManoObra"), 1) << "the line's placeholder was left";
  ASSERT_TRUE(stored(id));
  EXPECT_EQ(OTP.DESCRIPCION.get(), "");
  EXPECT_EQ(OTP.TOTALMANOOBRA.get(), dec("100.00"));
  EXPECT_EQ(OTP.TOTAL.get(), dec("100.00"));
}

TEST_F(UpdateOTTest, AViewChangesNothingAndOffersNoLineForm) {
  // With a person assigned the spare-part list is visible, so its buttons are tested as disabled
  // and not merely as hidden with the list.
  const long id = order("A01", "10.00", [] { OTP.ASIGNADO = 1; });
  spareLine(id, "R001", "1", "10.00", "10.00");
  rt::TestDriver d;
  d.wait("updateOT")
      .expect("caption", "Consulta")
      .expect("visible", "?ListRefacciones")
      .expect("disabled", "?InsertRefaccion")
      .expect("disabled", "?ChangeRefaccion")
      .expect("disabled", "?DeleteManoObra")
      .expect("disabled", "?CALENDAR")
      .expect("disabled", "?OTP:ESTATUS")
      .expect("readonly", "?OTP:DESCRIPCION")
      .expect("readonly", "?OTP:OTROSCARGOS")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ViewRecord))) << d.error();
  // Aceptar on a view stores nothing and is answered as a cancellation.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(linesOf(id), 1);
}

TEST_F(UpdateOTTest, DeletingAnOrderDeletesEveryLine) {
  const long id = order("A01", "0");
  const long other = order("B02", "0");
  // One line of each of the five kinds, so a table left out of the deletion would show in the
  // count. The line of the second order shows that only lines with the deleted order's number go.
  spareLine(id, "R001", "1", "1", "1");
  partLine(id, 1, "1", "1");
  serviceLine(id, "S01", "1");
  tyreLine(id, 1001, "x", "1");
  labourLine(id, "x", "1");
  labourLine(other, "y", "1");
  rt::TestDriver d;
  // The deletion is confirmed by a single question, without any step on the form's window.
  d.answer("Sí");
  ASSERT_TRUE(d.run(open(id, cl::DeleteRecord))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_FALSE(stored(id));
  EXPECT_EQ(linesOf(id), 0);
  EXPECT_EQ(linesOf(other), 1);
}

}  // namespace
