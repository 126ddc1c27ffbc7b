// The logbook entry form: a new entry dated from the defaults row, its
// vehicle and driver from their lists, change, delete, view and cancel.

#include <gtest/gtest.h>

#include <functional>

#include "classlib/procframe.h"
#include "logbook/updatebitacora.h"
#include "logbook_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::BIT;
using logbooktest::day;

class UpdateBitacoraTest : public logbooktest::LogbookTest {
 protected:
  // Runs the form as the list does: a new entry primed first, another read
  // into the buffer.
  std::function<void()> form(int request, long id = 0) {
    return [this, request, id] {
      if (request == cl::InsertRecord) {
        cl::FileManager& fm = cl::access(dict::bitacora);
        ASSERT_EQ(fm.Open(), cl::LevelBenign);
        ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
        fm.Close();
      } else {
        ASSERT_TRUE(entry(id));
      }
      cl::RequestCode = request;
      logbook::UpdateBitacora();
    };
  }
};

// Nothing but the primed date is needed: vehicle, driver, time and note may
// stay blank.
TEST_F(UpdateBitacoraTest, NewEntryTakesTheDefaultsDateAndMayLeaveEverythingElseBlank) {
  addEntry({day(2024, 3, 1), 8, 0, "U01", "C1", "Primera"});
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .expect("caption", "Altas")
      .expect("value", "?BIT:FECHA", "14/03/2024")
      .expect("value", "?BIT:HORA", "")
      .expect("value", "?BIT:UNIDAD", "")
      .expect("value", "?UNI:DESCRIPCION", "")
      .expect("value", "?BIT:CHOFER", "")
      .expect("value", "?BIT:NOTA", "")
      .expect("value", "?OK", "Aceptar")
      .expect("value", "?CANCEL", "Ignorar")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(entries(), 2);
  ASSERT_TRUE(entry(2));
  EXPECT_EQ(BIT.FECHA.get(), day(2024, 3, 14));
  EXPECT_EQ(BIT.UNIDAD.get(), "");
  EXPECT_EQ(BIT.CHOFER.get(), "");
}

TEST_F(UpdateBitacoraTest, VehicleAndDriverComeFromStripedListsAndShowTheirNames) {
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .check([](rt::Window& w) {
        const auto& units = w.listRows(w.control("?BIT:UNIDAD"));
        ASSERT_EQ(units.size(), 3u);
        EXPECT_EQ(units[0][1].text, "Camión de reparto");
        for (std::size_t r = 0; r < 3; ++r)
          for (const rt::ListCell& c : units[r])
            EXPECT_EQ(c.background, r % 2 == 0 ? cl::kStripeColour : -1) << r + 1;
        EXPECT_EQ(w.listRows(w.control("?BIT:CHOFER")).size(), 2u);
      })
      .set("?BIT:HORA", "09:30")
      .set("?BIT:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta d'Ávila")
      .set("?BIT:CHOFER", "C2")
      .expect("value", "?CHO:NOMBRE", "María López")
      .set("?BIT:NOTA", "Llanta ponchada\nen carretera")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_TRUE(entry(1));
  EXPECT_EQ(BIT.UNIDAD.get(), "U02");
  EXPECT_EQ(BIT.CHOFER.get(), "C2");
  EXPECT_EQ(BIT.HORA.get(), *rt::timeFromHms(9, 30));
  EXPECT_EQ(BIT.NOTA.get(), "Llanta ponchada\nen carretera");
}

// The note keeps its lines and tabs, but a control character that would
// reach the text report (an escape, a bell) is refused as an entry refuses
// it, and the note keeps the focus.
TEST_F(UpdateBitacoraTest, ANoteRefusesControlCharactersButKeepsLinesAndTabs) {
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .set("?BIT:NOTA", "Llanta \x1b[2Jponchada\x07")
      .answer("Aceptar", "Valor no válido")
      .expect("focus", "?BIT:NOTA")
      .set("?BIT:NOTA", "Llanta\tponchada\nen carretera")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(entry(1));
  EXPECT_EQ(BIT.NOTA.get(), "Llanta\tponchada\nen carretera");
}

// The note holds its 1,000 characters whatever their bytes: a longer text
// put in keeps 1,000, and typing past them stops.
TEST_F(UpdateBitacoraTest, ANoteHoldsAThousandCharactersAndTypingPastThemStops) {
  std::string enies;
  for (int i = 0; i < 1001; ++i) enies += "Ñ";
  const std::string thousand = enies.substr(0, 2000);
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .set("?BIT:NOTA", enies)
      .expect("value", "?BIT:NOTA", thousand)
      .select("?BIT:NOTA")
      .type("ÑÑ")
      .expect("value", "?BIT:NOTA", thousand)
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(entry(1));
  EXPECT_EQ(BIT.NOTA.get(), thousand);
}

// An entry whose vehicle is gone opens with its code and no description;
// the change writes the new driver and keeps the code as it was.
TEST_F(UpdateBitacoraTest, ChangeOfAnEntryWhoseVehicleIsGone) {
  addEntry({day(2024, 3, 1), 8, 0, "U99", "C1", "Sin unidad"});
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .expect("caption", "Modificaciones")
      .expect("value", "?BIT:UNIDAD", "U99")
      .expect("value", "?UNI:DESCRIPCION", "")
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .check([](rt::Window& w) { EXPECT_EQ(w.selectedRow(w.control("?BIT:UNIDAD")), 0); })
      .set("?BIT:CHOFER", "C2")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(entry(1));
  EXPECT_EQ(BIT.UNIDAD.get(), "U99");
  EXPECT_EQ(BIT.CHOFER.get(), "C2");
}

// The date is primed after the copy the form compares with, so even an
// untouched new entry asks; "Sí" gives the reserved row up.
TEST_F(UpdateBitacoraTest, CancellingANewEntryAsksAndYesLeavesNoRow) {
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .press("?CANCEL")
      .answer("No", "¿Desea Ud.cancelar?")
      .expect("caption", "Altas")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(entries(), 0);
}

TEST_F(UpdateBitacoraTest, DeleteOnlyAsksAndDeletesOnYes) {
  addEntry({day(2024, 3, 1), 8, 0, "U01", "C1", "Uno"});
  rt::TestDriver no;
  no.answer("No", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(no.run(form(cl::DeleteRecord, 1))) << no.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(entries(), 1);
  EXPECT_EQ(testutil::FormTest::captions(no), std::vector<std::string>{"Confirmar Borrado"});

  rt::TestDriver yes;
  yes.answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(yes.run(form(cl::DeleteRecord, 1))) << yes.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(entries(), 0);
}

// The note may be typed into in a view; nothing is saved.
TEST_F(UpdateBitacoraTest, ViewLocksAllButTheNoteAndSavesNothing) {
  addEntry({day(2024, 3, 1), 8, 15, "U01", "C1", "Revisión"});
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .expect("caption", "Consulta")
      .expect("value", "?BIT:HORA", "08:15")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto");
  for (const char* id : {"?BIT:FECHA", "?BIT:HORA", "?UNI:DESCRIPCION", "?CHO:NOMBRE"})
    d.expect("readonly", id);
  for (const char* id : {"?CALENDAR", "?BIT:UNIDAD", "?BIT:CHOFER"}) d.expect("disabled", id);
  d.expect("enabled", "?BIT:NOTA").set("?BIT:NOTA", "Cambiada").press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  ASSERT_TRUE(entry(1));
  EXPECT_EQ(BIT.NOTA.get(), "Revisión");
}

// Enter moves on from an entry, breaks the line in the note and presses the
// button it is on; the entry with the focus is the one highlighted.
TEST_F(UpdateBitacoraTest, EnterMovesOnBreaksTheNotesLineAndPressesOk) {
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .select("?BIT:FECHA")
      .key(rt::KeyEnter)
      .expect("focus", "?CALENDAR")
      .select("?BIT:HORA")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?BIT:HORA"), rt::Prop::Color).toInt(), cl::kFocusColour);
        EXPECT_EQ(w.prop(w.control("?BIT:FECHA"), rt::Prop::Color).toInt(), cl::kWhite);
      })
      .key(rt::KeyEnter)
      .expect("focus", "?BIT:UNIDAD")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?BIT:HORA"), rt::Prop::Color).toInt(), cl::kWhite);
      })
      .select("?BIT:NOTA")
      .type("Uno")
      .key(rt::KeyEnter)
      .type("Dos")
      .expect("focus", "?BIT:NOTA")
      .select("?OK")
      .key(rt::KeyEnter);
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(entry(1));
  EXPECT_EQ(BIT.NOTA.get(), "Uno\nDos");
}

// Ctrl+H brings back the vehicle of the entry completed last.
TEST_F(UpdateBitacoraTest, HistoryKeyRestoresTheLastCompletedEntrysVehicle) {
  rt::TestDriver first;
  first.wait("UpdateBitacora").set("?BIT:UNIDAD", "U03").press("?OK");
  ASSERT_TRUE(first.run(form(cl::InsertRecord))) << first.error();
  rt::TestDriver d;
  d.wait("UpdateBitacora")
      .expect("value", "?BIT:UNIDAD", "")
      .select("?BIT:UNIDAD")
      .key(rt::KeyCtrlH)
      .expect("value", "?BIT:UNIDAD", "U03")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_TRUE(entry(2));
  EXPECT_EQ(BIT.UNIDAD.get(), "U03");
}

}  // namespace
