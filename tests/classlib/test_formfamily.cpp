#include <gtest/gtest.h>

#include <QWidget>

#include "classlib/calendar.h"
#include "runtime/qtwindow.h"
#include "test_form_fixture.h"
#include "testutil/holder.h"

namespace {

using ft::CSI;
using ft::PRB;

class FormFamilyTest : public ft::FormFixture {};

// A select request opens beside the open instance without registering; any
// other request is refused while the form is open.
TEST_F(FormFamilyTest, OneInstanceExceptForLookups) {
  cl::RegisterProcedure("UpdateItems", [] {
    ft::ItemForm f({});
    cl::ResponseCode = f.Run();
  });
  int refused = -1;
  rt::TestDriver d;
  d.wait("UpdateItems")
      .check([](rt::Window&) {
        ASSERT_EQ(cl::OpenProcedures().entries().size(), 1u);
        EXPECT_EQ(cl::OpenProcedures().entries()[0].PROCESO, "UpdateItems");
        EXPECT_EQ(cl::OpenProcedures().entries()[0].THREADNUMERO, cl::currentThread());
        EXPECT_EQ(cl::RequestCode, 0);
        EXPECT_EQ(cl::ResponseCode, 0);
      })
      .call("UpdateItems", cl::SelectRecord)
      .wait("UpdateItems")
      .check([](rt::Window&) {
        EXPECT_EQ(rt::Window::stack().size(), 2u);
        EXPECT_EQ(cl::OpenProcedures().entries().size(), 1u);
      })
      .press("?CANCEL")
      .wait("UpdateItems")
      .check([&](rt::Window&) {
        EXPECT_EQ(cl::OpenProcedures().entries().size(), 1u) << "the lookup removed nothing";
        refused = cl::CallProcedure("UpdateItems", cl::InsertRecord);
        EXPECT_EQ(rt::Window::stack().size(), 1u);
      })
      .press("?CANCEL");
  run(d, cl::InsertRecord);
  EXPECT_EQ(refused, cl::RequestCancelled);
  EXPECT_TRUE(cl::OpenProcedures().entries().empty());
}

TEST_F(FormFamilyTest, OpenProcedureListKeepsNameOrder) {
  cl::OpenProcedureList l;
  for (const char* n : {"UpdateCargas", "BrowseCias", "Inicio", "vsFind"}) l.add(n, 1);
  std::vector<std::string> names;
  for (const auto& e : l.entries()) names.push_back(e.PROCESO);
  EXPECT_EQ(names, (std::vector<std::string>{"BrowseCias", "Inicio", "UpdateCargas", "vsFind"}));
  EXPECT_NE(l.find("Inicio"), nullptr);
  EXPECT_EQ(l.find("inicio"), nullptr) << "names are exact";
  EXPECT_TRUE(l.remove("Inicio"));
  EXPECT_FALSE(l.remove("Inicio"));
  EXPECT_EQ(l.entries().size(), 3u);
}

// Window and tab colours come from the colour row; the fifth tab takes the
// first tab's colour; no row or the no-colours mark keep the defaults.
TEST_F(FormFamilyTest, ColoursFromTheSettingsRow) {
  struct Case {
    const char* name;
    bool row;
    int noColors;
    long long window;
    std::vector<long long> tabs;
  };
  const std::vector<long long> none(5, -1);
  for (const Case& c :
       {Case{"no row", false, 0, -1, none}, Case{"no colours", true, 1, -1, none},
        Case{"colours", true, 0, 0x112233, {0x010101, 0x020202, 0x030303, 0x040404, 0x010101}}}) {
    SCOPED_TRACE(c.name);
    cl::FileManager& fm = cl::access(ft::colorsis);
    fm.Open();
    fm.SetRecordOrder();
    while (fm.TryNext() == cl::LevelBenign) fm.Delete();
    fm.Close();
    if (c.row)
      add(ft::colorsis, [&] {
        CSI.FONDOVENTANA = 0x112233;
        CSI.TAB1 = 0x010101;
        CSI.TAB2 = 0x020202;
        CSI.TAB3 = 0x030303;
        CSI.TAB4 = 0x040404;
        CSI.TAB5 = 0x050505;
        CSI.NOCOLORS = static_cast<std::uint8_t>(c.noColors);
      });
    rt::TestDriver d;
    d.wait("UpdateItems")
        .check([&](rt::Window& w) {
          EXPECT_EQ(w.prop(0, rt::Prop::Color).toInt(), c.window);
          for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.prop(w.control("?Tab:" + std::to_string(i + 1)), rt::Prop::Color).toInt(),
                      c.tabs[i])
                << "tab " << i + 1;
          EXPECT_EQ(w.prop(w.control("?PRB:NOMBRE"), rt::Prop::Color).toInt(), 0xFFFFFF);
          EXPECT_EQ(w.prop(w.control("?PRB:NOMBRE:Prompt"), rt::Prop::Trn).toInt(), 1);
        })
        .press("?CANCEL");
    run(d, cl::InsertRecord);
  }
}

TEST_F(FormFamilyTest, ButtonsAreDressedAndTheWindowKeepsItsOpeningSize) {
  rt::TestDriver d;
  d.wait("UpdateItems")
      .expect("value", "?OK", "Aceptar")
      .expect("value", "?CANCEL", "Ignorar")
      .check([](rt::Window& w) {
        int ok = w.control("?OK");
        EXPECT_EQ(w.prop(ok, rt::Prop::Icon).toText(), "aceptar.ico");
        EXPECT_EQ(w.prop(ok, rt::Prop::Tip).toText(), "Acepta y guarda los datos");
        EXPECT_EQ(w.prop(w.control("?CANCEL"), rt::Prop::Tip).toText(),
                  "Ignora los datos capturados");
        EXPECT_EQ(w.prop(ok, rt::Prop::Width).toInt(), 60);
        QWidget* top = rt::qtWindowWidget(w);
        ASSERT_NE(top, nullptr);
        EXPECT_GT(top->minimumSize().width(), 0);
        EXPECT_EQ(top->minimumSize(), top->size());
      })
      .press("?CANCEL");
  run(d, cl::InsertRecord);
}

// Ctrl+H puts back the field of the record last completed, never its
// identity and never a memo; before any completion it does nothing.
TEST_F(FormFamilyTest, HistoryKeyRestoresFieldsButNeverTheIdentity) {
  rt::TestDriver first;
  first.wait("UpdateItems")
      .set("?PRB:CODIGO", "A1")
      .set("?PRB:NOMBRE", "Uno")
      .key(rt::KeyCtrlH)
      .expect("value", "?PRB:NOMBRE", "Uno")
      .set("?PRB:NOTAS", "nota")
      .press("?OK");
  EXPECT_EQ(run(first, cl::InsertRecord), cl::RequestCompleted);

  rt::TestDriver d;
  d.wait("UpdateItems")
      .expect("value", "?PRB:ID", "2")
      .select("?PRB:ID")
      .key(rt::KeyCtrlH)
      .expect("value", "?PRB:ID", "2")
      .select("?PRB:NOMBRE")
      .key(rt::KeyCtrlH)
      .expect("value", "?PRB:NOMBRE", "Uno")
      .select("?PRB:NOTAS")
      .key(rt::KeyCtrlH)
      .expect("value", "?PRB:NOTAS", "")
      .check([](rt::Window&) { EXPECT_EQ(PRB.ID.get(), 2); })
      .close()
      .answer("Sí", "¿Desea Ud.cancelar?");
  run(d, cl::InsertRecord);
  EXPECT_EQ(count("items.tps", "items"), 1);
}

// The library's default cancel asks whether to save: Yes saves, No
// discards (and the reserved row goes), Cancel stays.
TEST_F(FormFamilyTest, CancelActionSaveAsksMessage38) {
  struct Case {
    const char* answer;
    int response;
    long long stored;
  };
  for (Case c : {Case{"Sí", cl::RequestCompleted, 1}, Case{"No", cl::RequestCancelled, 0},
                 Case{"Cancelar", cl::RequestCancelled, 0}}) {
    SCOPED_TRACE(c.answer);
    cl::FormSettings s;
    s.cancelAction = cl::action::CancelSave;
    rt::TestDriver d;
    d.wait("UpdateItems")
        .set("?PRB:CODIGO", "C1")
        .press("?CANCEL")
        .answer(c.answer, "¿ Desea guardar los cambios?");
    if (std::string(c.answer) == "Cancelar")
      d.expect("focus", "?PRB:ID")
          .check([](rt::Window& w) {
            EXPECT_TRUE(w.running());
            PRB.CODIGO = "";
            w.display();
          })
          .press("?CANCEL");
    EXPECT_EQ(run(d, cl::InsertRecord, s), c.response);
    EXPECT_EQ(count("items.tps", "items"), c.stored);
    if (c.stored) {
      cl::FileManager& fm = cl::access(ft::items);
      fm.Open();
      fm.SetRecordOrder();
      while (fm.TryNext() == cl::LevelBenign) fm.Delete();
      fm.Close();
    }
  }
}

// A change that cannot be written asks whether to try again: Yes tries,
// Cancel stays in the form, No closes without saving.
TEST_F(FormFamilyTest, FailedChangeAsksToTryAgain) {
  for (const char* code : {"A1", "B1"})
    add(ft::items, [code] {
      PRB.CODIGO = code;
      PRB.NOMBRE = code;
    });
  load("A1");
  const char* dup = "Agregar este registro crea una clave duplicada";
  const char* retry = "¿Desea intentar grabarlo nuevamente?";
  rt::TestDriver d;
  d.wait("UpdateItems")
      .expect("caption", "Modificaciones")
      .set("?PRB:CODIGO", "B1")
      .press("?OK")
      .answer("Aceptar", dup)
      .answer("Sí", retry)
      .answer("Aceptar", dup)
      .answer("Cancelar", retry)
      .expect("value", "?PRB:CODIGO", "B1")
      .press("?OK")
      .answer("Aceptar", dup)
      .answer("No", retry);
  EXPECT_EQ(run(d, cl::ChangeRecord), cl::RequestCancelled);
  load("A1");
  EXPECT_EQ(PRB.NOMBRE.get(), "A1");
}

// Another program holds the file so that the record cannot even be read
// again: the change was not written, the form asks to try again and keeps
// the copy it compares with, so that OK writes the change once the file is
// free.
TEST_F(FormFamilyTest, AChangeThatMeetsALockIsKeptForTheNextOk) {
  add(ft::items, [] {
    PRB.CODIGO = "A1";
    PRB.NOMBRE = "Acme";
  });
  load("A1");
  rt::setLockWait(300);
  const std::string file = dir_ + "/items.tps";
  std::unique_ptr<testutil::Holder> other;
  const char* retry = "¿Desea intentar grabarlo nuevamente?";
  rt::TestDriver d;
  d.wait("UpdateItems")
      .set("?PRB:NOMBRE", "Acme Dos")
      .check(
          [&](rt::Window&) { other = std::make_unique<testutil::Holder>(file, "BEGIN EXCLUSIVE"); })
      .press("?OK")
      .answer("Aceptar", "", "Registro no fue Actualizado")
      .answer("Cancelar", retry)
      .expect("value", "?PRB:NOMBRE", "Acme Dos")
      .check([&](rt::Window&) { other.reset(); })
      .press("?OK");
  EXPECT_EQ(run(d, cl::ChangeRecord), cl::RequestCompleted);
  rt::setLockWait(2000);
  load("A1");
  EXPECT_EQ(PRB.NOMBRE.get(), "Acme Dos");
}

// "Sí" on a retry question tries again as the first try did: a file still
// held is waited for again, not refused at once.
TEST_F(FormFamilyTest, ARetryWaitsForAFileStillHeld) {
  add(ft::items, [] { PRB.CODIGO = "A1"; });
  rt::setLockWait(1);  // the waits begun are counted: each may be short
  testutil::Holder other(dir_ + "/items.tps", "BEGIN IMMEDIATE");
  struct Case {
    const char* name;
    int request;
    const char* question;
  };
  for (const Case& c : {Case{"number", cl::InsertRecord, "¿ Intentar nuevamente?"},
                        Case{"change", cl::ChangeRecord, "¿Desea intentar grabarlo nuevamente?"}}) {
    SCOPED_TRACE(c.name);
    if (c.request == cl::ChangeRecord) load("A1");
    std::uint64_t waits = 0;
    rt::TestDriver d;
    if (c.request == cl::InsertRecord) {
      // The number is taken before the window opens.
      waits = rt::lockWaits();
      d.answer("Sí", c.question).answer("No", c.question);
    } else {
      d.wait("UpdateItems")
          .set("?PRB:NOMBRE", "Otro")
          .check([&](rt::Window&) { waits = rt::lockWaits(); })
          .press("?OK")
          .answer("Aceptar", "", "Registro no fue Actualizado")
          .answer("Sí", c.question)
          .answer("Aceptar", "", "Registro no fue Actualizado")
          .answer("No", c.question);
    }
    EXPECT_EQ(run(d, c.request), cl::RequestCancelled);
    EXPECT_EQ(rt::lockWaits() - waits, 2u);
  }
  rt::setLockWait(2000);
}

// Another station changes the record while the form is open. Totals stored
// after its lines changed are written at once on a second attempt over
// that change, which the form then shows; the form's comparison copy is then the
// record as stored, so that OK saves without a conflict. A save that meets
// such a change renews the copy too: the next OK saves.
TEST_F(FormFamilyTest, AnotherStationsChangeIsTakenOverByTheTotalsAndByTheNextOk) {
  add(ft::items, [] {
    PRB.CODIGO = "A1";
    PRB.NOMBRE = "Acme";
    PRB.LUGAR = "Norte";
  });
  auto otherStation = [this](const char* lugar) {
    return [this, lugar](rt::Window&) {
      ASSERT_EQ(sqlExec("UPDATE items SET LUGAR = '" + std::string(lugar) + "'"), SQLITE_OK);
    };
  };
  auto stored = [this] {
    load("A1");
    return PRB.NOMBRE.get() + "|" + PRB.LUGAR.get() + "|" + PRB.NOTAS.get();
  };
  {
    SCOPED_TRACE("totals");
    load("A1");
    ft::ItemForm* form = nullptr;
    rt::TestDriver d;
    d.wait("UpdateItems")
        .check(otherStation("Sur"))
        .check([&form](rt::Window&) { form->StoreTotals([] { PRB.NOTAS = "5 líneas"; }); })
        .answer("Aceptar", "otra estación")
        .expect("value", "?PRB:LUGAR", "Sur")
        .expect("value", "?PRB:NOTAS", "5 líneas")
        .check([this](rt::Window&) {
          EXPECT_EQ(count("items.tps", "items", "LUGAR = 'Sur' AND NOTAS = '5 líneas'"), 1)
              << "the totals wait for the form's OK";
        })
        .set("?PRB:NOMBRE", "Acme Dos")
        .press("?OK");
    EXPECT_EQ(run(d, cl::ChangeRecord, {}, [&form](ft::ItemForm& f) { form = &f; }),
              cl::RequestCompleted);
    EXPECT_EQ(stored(), "Acme Dos|Sur|5 líneas");
  }
  {
    SCOPED_TRACE("a save");
    load("A1");
    rt::TestDriver d;
    d.wait("UpdateItems")
        .set("?PRB:NOMBRE", "Acme Tres")
        .check(otherStation("Centro"))
        .press("?OK")
        .answer("Aceptar", "otra estación")
        .expect("value", "?PRB:LUGAR", "Centro")
        .set("?PRB:NOMBRE", "Acme Tres")
        .press("?OK");
    EXPECT_EQ(run(d, cl::ChangeRecord), cl::RequestCompleted);
    EXPECT_EQ(stored(), "Acme Tres|Centro|5 líneas");
  }
}

// Another station deletes the record while the form has it open: OK says
// once that it is gone and the form closes without storing, where each OK
// said message 8 and the form stayed.
TEST_F(FormFamilyTest, ARecordDeletedMeanwhileIsSaidToBeGoneOnce) {
  add(ft::items, [] { PRB.CODIGO = "A1"; });
  load("A1");
  rt::TestDriver d;
  d.wait("UpdateItems")
      .set("?PRB:NOMBRE", "Acme")
      .check([this](rt::Window&) { ASSERT_EQ(sqlExec("DELETE FROM items"), SQLITE_OK); })
      .press("?OK")
      .answer("Aceptar", "ya no existe (otra estación pudo haberlo eliminado)");
  EXPECT_EQ(run(d, cl::ChangeRecord), cl::RequestCancelled);
  EXPECT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(count("items.tps", "items"), 0);
}

TEST_F(FormFamilyTest, RefusedRequestsShowNoWindow) {
  add(ft::items, [] { PRB.CODIGO = "A1"; });
  struct Case {
    int request;
    const char* text;
  };
  for (Case c :
       {Case{cl::ChangeRecord, "Esta Ficha no puede ser usada para Actualizar un registro"},
        Case{cl::DeleteRecord, "Esta Ficha no puede ser usada para Borrar un registro"}}) {
    SCOPED_TRACE(c.request);
    load("A1");
    cl::FormSettings s;
    s.refuseChange = s.refuseDelete = true;
    rt::TestDriver d;
    d.answer("Aceptar", c.text);
    EXPECT_EQ(run(d, c.request, s), cl::RequestCancelled);
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(d.messages()[0].request.caption, "Pedido Inválido");
    EXPECT_EQ(d.transcriptText().find("open UpdateItems"), std::string::npos);
    EXPECT_EQ(count("items.tps", "items"), 1);
  }
}

// Enter moves on like Tab, in a text box it breaks the line; on OK it
// presses it unless the form always moves on.
TEST_F(FormFamilyTest, EnterActsAsTabAndPressesOkWhereSet) {
  for (bool presses : {true, false}) {
    SCOPED_TRACE(presses);
    cl::FormSettings s;
    s.enterPressesButtons = presses;
    rt::TestDriver d;
    d.wait("UpdateItems")
        .set("?PRB:CODIGO", presses ? "E1" : "E2")
        .key(rt::KeyEnter)
        .expect("focus", "?PRB:NOMBRE")
        .select("?OK")
        .key(rt::KeyEnter);
    if (!presses) d.expect("focus", "?CANCEL").press("?CANCEL").answer("Sí");
    EXPECT_EQ(run(d, cl::InsertRecord, s), presses ? cl::RequestCompleted : cl::RequestCancelled);
  }
  EXPECT_EQ(count("items.tps", "items"), 1);
}

TEST_F(FormFamilyTest, FocusColourFollowsTheEntries) {
  rt::TestDriver d;
  d.wait("UpdateItems")
      .select("?PRB:NOMBRE")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?PRB:NOMBRE"), rt::Prop::Color).toInt(), cl::kFocusColour);
      })
      .select("?PRB:LUGAR")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?PRB:LUGAR"), rt::Prop::Color).toInt(), cl::kWhite)
            << "drop combos are not painted";
        w.post(rt::EventSized);
      })
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?PRB:NOMBRE"), rt::Prop::Color).toInt(), cl::kFocusColour)
            << "the remembered entry is painted again after a resize";
        w.hide(w.control("?PRB:NOMBRE"));
        w.post(rt::EventSized);
      })
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?PRB:NOMBRE"), rt::Prop::Color).toInt(), cl::kWhite)
            << "a hidden entry gets its colour back and is forgotten";
      })
      .press("?CANCEL");
  run(d, cl::InsertRecord);
}

TEST_F(FormFamilyTest, CalendarButtonStoresThePickedDate) {
  auto day = [](int y, int m, int d) { return *rt::dateFromYmd(y, m, d); };
  rt::TestDriver d;
  d.wait("UpdateItems")
      .set("?PRB:FECHA", "10/01/2024")
      .press("?CALENDAR")
      .wait("Calendar")
      .expect("caption", "Elija una fecha")
      .expect("value", "?FECHA", "10/01/2024")
      .set("?FECHA", "01/02/2024")
      .press("?OK")
      .wait("UpdateItems")
      .expect("value", "?PRB:FECHA", "01/02/2024")
      .press("?CALENDAR")
      .wait("Calendar")
      .set("?FECHA", "05/05/2024")
      .press("?CANCEL")
      .wait("UpdateItems")
      .expect("value", "?PRB:FECHA", "01/02/2024")
      .close()
      .answer("Sí");
  run(d, cl::InsertRecord);
  EXPECT_EQ(PRB.FECHA.get(), day(2024, 2, 1));

  // Answered in place of the user; an empty date opens on today.
  rt::DayNumber shown = -1;
  cl::CalendarResponder old =
      cl::setCalendarResponder([&](const std::string& title, rt::DayNumber on) {
        EXPECT_EQ(title, "Elija una fecha");
        shown = on;
        return std::optional<rt::DayNumber>(day(2030, 12, 31));
      });
  cl::Calendar cal;
  EXPECT_EQ(cal.Ask("Elija una fecha", 0), cl::RequestCompleted);
  EXPECT_EQ(shown, rt::today());
  EXPECT_EQ(cal.SelectedDate, day(2030, 12, 31));
  cl::setCalendarResponder(
      [](const std::string&, rt::DayNumber) { return std::optional<rt::DayNumber>(); });
  EXPECT_EQ(cal.Ask("Elija una fecha", day(2024, 1, 1)), cl::RequestCancelled);
  cl::setCalendarResponder(std::move(old));
}

}  // namespace
