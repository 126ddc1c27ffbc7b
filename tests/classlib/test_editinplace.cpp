// The in-place editor over a browse with two editable columns: Tab and
// Shift+Tab walk the row's editable cells, Enter with Remain saves and goes
// on to the next row's first editable cell, the end of a changed row asks.

#include <gtest/gtest.h>

#include <string>

#include "classlib/browse.h"
#include "classlib/editinplace.h"
#include "classlib/windowmanager.h"
#include "managers_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/qtapp.h"

namespace {

// Test window around the browse and its in-place editor. Init wires both to the window's controls,
// and the test then drives it by keys alone, apart from the two buttons.
class VehicleList : public cl::WindowManager {
 public:
  VehicleList(mt::Vehicle& uni, cl::FileManager& file, rt::TableDef& def)
      : WindowManager(decl()), uni_(uni), def_(def), brw(file) {}

  static rt::WindowDecl decl() {
    rt::WindowDecl d;
    d.procedure = "EditProbe";
    d.caption = "Unidades";
    d.controls = {rt::list("?List").immediate(), rt::button("?Change", "&Cambiar"),
                  rt::button("?Close", "Volver")};
    return d;
  }

  int Init() override {
    int rc = WindowManager::Init();
    if (rc) return rc;
    firstField = control("?List");
    AddResponseButton("?Close", cl::RequestCancelled);
    brw.Init(*this, control("?List"), &cl::relate(def_));
    brw.pageRows = 5;
    brw.AddSortOrder(nullptr, &uni_.KeyCodigo);
    brw.AddField(uni_.CODIGO, {"Código", 40, "@s10", 'L', 2});
    brw.AddField(uni_.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
    brw.AddField(uni_.ESTATUS, {"Estatus", 60, "@s20", 'L', 2});
    brw.changeControl = control("?Change");
    // With the code column read-only, column 1 is never an editing stop. The first editable cell
    // of a row is therefore column 2 and the last is column 3, which are the numbers the test
    // checks.
    eip.SetReadOnly(uni_.CODIGO);
    eip.enterAction = cl::EditInPlaceManager::Remain;
    brw.AddEditInPlace(eip);
    SetAlerts();
    return cl::LevelBenign;
  }

  mt::Vehicle& uni_;
  rt::TableDef& def_;
  cl::BrowseManager brw;
  cl::EditInPlaceManager eip;
};

class EditInPlaceTest : public mt::ManagersTest {
 protected:
  void SetUp() override {
    testutil::app();
    ManagersTest::SetUp();
    uni = &add(unidades);
    ASSERT_EQ(uni->Open(), cl::LevelBenign);
    for (const char* code : {"A1", "B1"}) {
      ASSERT_EQ(uni->PrimeRecord(), cl::LevelBenign);
      veh.CODIGO = code;
      veh.DESCRIPCION = std::string("Unidad ") + code;
      veh.ESTATUS = "ACTIVA";
      ASSERT_EQ(uni->Insert(), cl::LevelBenign);
    }
  }
  void TearDown() override {
    uni->Close();
    ManagersTest::TearDown();
  }

  // Fetches by key into veh, the same buffer the window's browse uses, so a call in the middle of
  // an edit overwrites that buffer with the stored values. It returns description and status
  // joined by a slash, such as "Grua/ACTIVA".
  std::string stored(const char* code) {
    veh.CODIGO = code;
    EXPECT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
    return veh.DESCRIPCION.get() + "/" + veh.ESTATUS.get();
  }

  mt::Vehicle veh;
  rt::TableDef unidades = mt::table("unidades", "unidades.tps", &veh);
  cl::FileManager* uni = nullptr;
};

TEST_F(EditInPlaceTest, TabWalksTheEditableCellsAndEnterGoesOnToTheNextRow) {
  VehicleList p(veh, *uni, unidades);
  // Builds a check for the driver. Row and column are captured by value because the check runs
  // later, inside d.run, when the arguments of this call are gone.
  auto on = [](int row, int column) {
    return [row, column](rt::Window& w) {
      EXPECT_EQ(w.cellEditorRow(), row);
      EXPECT_EQ(w.cellEditorColumn(), column);
    };
  };
  // The chain only queues steps; d.run plays them while p.Run shows the window. Calling stored
  // after the first Tab proves that "Grua" is not yet in the file, and going back with Shift+Tab
  // must still show it in the editor although stored has just refilled veh.
  rt::TestDriver d;
  d.wait("EditProbe")
      .press("?Change")
      .check(on(1, 2))  // the code is read-only
      .type("Grua")
      .key(rt::KeyTab)
      .check(on(1, 3))
      .expect("editor", "?List", "ACTIVA")
      .check([this](rt::Window&) { EXPECT_EQ(stored("A1"), "Unidad A1/ACTIVA"); })
      .key(rt::KeyShift + rt::KeyTab)
      .check(on(1, 2))
      .expect("editor", "?List", "Grua")
      .key(rt::KeyEnter)
      .check(on(2, 2))
      .expect("row", "?List", "1: A1 | Grua | ACTIVA")
      .key(rt::KeyTab)
      .type("BAJA")
      .key(rt::KeyTab)
      .answer("Sí", "¿ Desea guardar los cambios?")
      .expect("noeditor", "?List")
      .expect("row", "?List", "2: B1 | Unidad B1 | BAJA")
      .press("?Close");
  ASSERT_TRUE(d.run([&p] { p.Run(); })) << d.error() << "\n" << d.transcriptText();
  // A1 was saved by Enter, with no question scripted for it; B1 was saved by answering "Sí" when
  // Tab left its last cell.
  EXPECT_EQ(stored("A1"), "Grua/ACTIVA");
  EXPECT_EQ(stored("B1"), "Unidad B1/BAJA");
}

}  // namespace
