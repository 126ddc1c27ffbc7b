/*
 * Runs the repair programme form, and the line form it opens, from scripted input, then checks the
 * response code and the stored records. A test first queues its steps in a driver; form() supplies
 * the function that prepares the record buffer and opens the form, and run() plays the steps
 * against it. PRE and DPR are shared record buffers, so a test loads a record again before it
 * checks the fields. A script that goes through the line form waits for the programme form again
 * before its next step there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "planning/updateprogramacion.h"
#include "planning_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::DPR;
using dict::PRE;
using planningtest::day;

class UpdateProgramacionTest : public planningtest::PlanningTest {
 protected:
  // Returns the call instead of making it, because the driver has to be running when the form
  // opens. An insertion starts from a primed record, the other requests from the stored one. The
  // ASSERT leaves only the lambda: if the record is not found the form does not open.
  std::function<void()> form(int request, int id = 1) {
    return [this, request, id] {
      if (request == cl::InsertRecord)
        prime(dict::prorep);
      else
        ASSERT_TRUE(load(dict::prorep, PRE.ID, PRE.KeyId, id));
      // The form takes its mode from this global, so it is set right before the call, once the
      // record is in the buffer.
      cl::RequestCode = request;
      planning::UpdateProgramacionReparaciones();
    };
  }

  // Adds a line through the line form from the programme form.
  static rt::TestDriver& addLine(rt::TestDriver& d, const char* description, const char* type) {
    // The last wait brings the script back to the programme form, and the driver is returned so
    // that the caller can chain steps there.
    return d.press("?Insert")
        .wait("UpdateDetallesProgramacionReparaciones")
        .expect("caption", "Altas")
        .set("?DPR:DESCRIPCION", description)
        .set("?DPR:TIPO", type)
        .press("?OK")
        .wait("UpdateProgramacionReparaciones");
  }

  // The stored lines of a programme: description|type.
  std::vector<std::string> linesOf(int programme) {
    // Walks the whole line file in the order of its key and keeps the lines of one programme, so
    // the result has a fixed order to compare with. The walk ends at the first result other than
    // LevelBenign and leaves the DPR buffer changed.
    std::vector<std::string> out;
    cl::FileManager& fm = cl::access(dict::deprorep);
    fm.Open();
    fm.SetOrder(DPR.Keyid);
    while (fm.TryNext() == cl::LevelBenign)
      if (DPR.REPARACION.get() == programme)
        out.push_back(DPR.DESCRIPCION.get() + "|" + DPR.TIPO.get());
    fm.Close();
    return out;
  }
};

// The lines are stored as their form completes, under the programme's
// reserved number; the header fields typed before stay on the form.
TEST_F(UpdateProgramacionTest, NewProgrammeWithTwoLinesKeepsWhatWasTypedAcrossTheLineForm) {
  rt::TestDriver d;
  d.wait("UpdateProgramacionReparaciones")
      .expect("caption", "Altas")
      .expect("value", "?PRE:FECHA", "")
      .set("?PRE:UNIDAD", "U2")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?PRE:FECHA", "20/03/2014")
      .set("?PRE:SOLICITA", "2")
      .expect("value", "?PERS:NOMBRE", "Beto Gil");
  // The header fields are typed before this point, and the checks after the second line show that
  // two trips through the line form did not lose them.
  addLine(d, "Cambiar balatas", "CORRECTIVA");
  addLine(d, "Afinación", "PREVENTIVA")
      .expect("value", "?PRE:UNIDAD", "U2")
      .expect("value", "?PRE:FECHA", "20/03/2014")
      .expect("value", "?PERS:NOMBRE", "Beto Gil")
      .expect("rows", "?ListDetalles", "2")
      .expect("row", "?ListDetalles", "1: Cambiar balatas | CORRECTIVA")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(programmes(), 1);
  ASSERT_TRUE(load(dict::prorep, PRE.ID, PRE.KeyId, 1));
  EXPECT_EQ(PRE.UNIDAD.get(), "U2");
  EXPECT_EQ(PRE.FECHA.get(), day(2014, 3, 20));
  EXPECT_EQ(PRE.SOLICITA.get(), 2);
  // The lines were stored before the programme itself was, so finding them under 1 shows that they
  // carried its final number.
  EXPECT_EQ(linesOf(1),
            (std::vector<std::string>{"Cambiar balatas|CORRECTIVA", "Afinación|PREVENTIVA"}));
}

TEST_F(UpdateProgramacionTest, CancellingANewProgrammeLeavesNeitherItNorItsLines) {
  rt::TestDriver d;
  d.wait("UpdateProgramacionReparaciones").set("?PRE:UNIDAD", "U1");
  // The line is already stored when the cancel is confirmed, so leaving no trace means removing it
  // as well as the programme.
  addLine(d, "Cambiar balatas", "CORRECTIVA").press("?CANCEL").answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(programmes(), 0);
  EXPECT_EQ(programmeLines(), 0);
}

TEST_F(UpdateProgramacionTest, DeleteRemovesTheProgrammeAndItsLinesOnlyWhenConfirmed) {
  addProgramme("U1", day(2014, 3, 10), 1, {{"Balatas", "CORRECTIVA"}, {"Aceite", "PREVENTIVA"}});
  addProgramme("U2", day(2014, 3, 11), 2, {{"Llantas", "CORRECTIVA"}});
  rt::TestDriver no;
  no.answer("No", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(no.run(form(cl::DeleteRecord))) << no.error() << "\n" << no.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // Two programmes and three lines make 5, so after the answer No nothing has gone.
  EXPECT_EQ(programmes() + programmeLines(), 5);

  rt::TestDriver yes;
  yes.answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(yes.run(form(cl::DeleteRecord))) << yes.error() << "\n" << yes.transcriptText();
  // A deletion only asks its question; the form's window is not opened.
  EXPECT_EQ(yes.transcriptText().find("open UpdateProgramacionReparaciones"), std::string::npos);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(programmes(), 1);
  // Programme 1 took its two lines along, and the one left belongs to programme 2.
  EXPECT_EQ(programmeLines(), 1);
  EXPECT_EQ(linesOf(2), std::vector<std::string>{"Llantas|CORRECTIVA"});
}

// A view shows the lines and opens no line form; a programme without
// vehicle or requester shows their description and name empty.
TEST_F(UpdateProgramacionTest, ViewShowsTheLinesWithoutActions) {
  // Empty vehicle, date 0 and requester 0: the lookups have nothing to find and must show empty
  // texts.
  addProgramme("", 0, 0, {{"Balatas", "CORRECTIVA"}});
  rt::TestDriver d;
  d.wait("UpdateProgramacionReparaciones")
      .expect("caption", "Consulta")
      .expect("value", "?UNI:DESCRIPCION", "")
      .expect("value", "?PERS:NOMBRE", "")
      .expect("rows", "?ListDetalles", "1")
      .expect("disabled", "?Insert")
      .expect("disabled", "?Change")
      .expect("disabled", "?Delete")
      .expect("value", "?Change", "Editar")
      .expect("icon", "?Change", "editar.ico")
      .expect("value", "?Delete", "Borrar")
      .expect("disabled", "?CALENDAR")
      .expect("readonly", "?PRE:FECHA")
      .activate("?ListDetalles", 1)
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(d.transcriptText().find("UpdateDetallesProgramacionReparaciones"), std::string::npos);
  // OK on a view still ends as cancelled, since nothing was saved.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// A changed requester is written; a line changed and one deleted through
// the line form leave the others as they were.
TEST_F(UpdateProgramacionTest, ChangeWritesTheHeaderAndTheLineFormsKeepToTheirProgramme) {
  addProgramme("U1", day(2014, 3, 10), 1, {{"Balatas", "CORRECTIVA"}, {"Aceite", "PREVENTIVA"}});
  addProgramme("U2", day(2014, 3, 11), 2, {{"Llantas", "CORRECTIVA"}});
  rt::TestDriver d;
  // Row 2 is changed before row 1 is deleted, so both picks refer to the rows as first listed.
  d.wait("UpdateProgramacionReparaciones")
      .expect("caption", "Modificaciones")
      .set("?PRE:SOLICITA", "2")
      .pick("?ListDetalles", 2)
      .press("?Change")
      .wait("UpdateDetallesProgramacionReparaciones")
      .expect("caption", "Modificaciones")
      .expect("value", "?DPR:DESCRIPCION", "Aceite")
      .set("?DPR:DESCRIPCION", "Aceite y filtro")
      .press("?OK")
      .wait("UpdateProgramacionReparaciones")
      .pick("?ListDetalles", 1)
      .press("?Delete")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", "?ListDetalles", "1")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(load(dict::prorep, PRE.ID, PRE.KeyId, 1));
  EXPECT_EQ(PRE.SOLICITA.get(), 2);
  EXPECT_EQ(PRE.UNIDAD.get(), "U1");
  // Only the description was typed in the line form, so the type must come through unchanged.
  EXPECT_EQ(linesOf(1), std::vector<std::string>{"Aceite y filtro|PREVENTIVA"});
  EXPECT_EQ(linesOf(2), std::vector<std::string>{"Llantas|CORRECTIVA"});
}

// Enter presses the line list's buttons; in the notes it breaks the line.
TEST_F(UpdateProgramacionTest, EnterOnAgregarOpensTheLineFormAndBreaksLinesInTheNotes) {
  // The same key is sent in two places: on the focused button it opens the line form, and in the
  // notes it adds a line break and leaves the focus there.
  rt::TestDriver d;
  d.wait("UpdateProgramacionReparaciones")
      .select("?Insert")
      .key(rt::KeyEnter)
      .wait("UpdateDetallesProgramacionReparaciones")
      .set("?DPR:DESCRIPCION", "Frenos")
      .select("?DPR:NOTAS")
      .type("uno")
      .key(rt::KeyEnter)
      .type("dos")
      .expect("focus", "?DPR:NOTAS")
      .press("?OK")
      .wait("UpdateProgramacionReparaciones")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  // The key field is filled first because fetch looks the line up by what the buffer holds.
  DPR.ID = 1;
  ASSERT_TRUE(fetch(dict::deprorep, DPR.Keyid));
  EXPECT_EQ(DPR.NOTAS.get(), "uno\ndos");
  EXPECT_EQ(DPR.REPARACION.get(), 1);
}

}  // namespace
