// A form's list of lines with a sort header kept by name: what a heading
// click shows, keeps for the next opening and does to the rows, where the
// list orders by the column and where it cannot (a value worked out per
// row).

#include <string>
#include <vector>

#include "classlib/browse.h"
#include "classlib/sortheader.h"
#include "classlib/windowmanager.h"
#include "managers_fixture.h"
#include "runtime/decimal.h"
#include "runtime/testdriver.h"
#include "testutil/qtapp.h"

namespace {

struct Part : rt::Record {
  Part() : rt::Record("PAR") {}
  rt::LongField ID{this, "ID"};
  rt::LongField REPARACION{this, "REPARACION"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::Key KeyId{this, "KeyId", ID, mt::kPrimaryAuto};
  rt::Key KeyReparacion{this, "KeyReparacion", REPARACION, mt::kDup};
};

// The form's own values: a line's amount, worked out per row.
struct Locals : rt::Record {
  Locals() : rt::Record("LOC") {}
  rt::DecimalField IMPORTE{this, "Importe", 11, 2};
};

// The lines of one repair, in the order of their key (which no column
// shows); the amount is quantity times price.
class PartsList : public cl::BrowseManager {
 public:
  PartsList(cl::FileManager& parts, Part& par, Locals& loc)
      : BrowseManager(parts), par_(par), loc_(loc) {}
  bool RowsComputed() const override { return true; }
  void SetQueueRecord() override {
    loc_.IMPORTE = par_.CANTIDAD.get() * par_.PRECIO.get();
    BrowseManager::SetQueueRecord();
  }

 private:
  Part& par_;
  Locals& loc_;
};

class RepairForm : public cl::WindowManager {
 public:
  RepairForm(cl::FileManager& parts, Part& par, Locals& loc, std::string keptAs)
      : WindowManager(decl()), par_(par), loc_(loc), list(parts, par, loc), keptAs_(keptAs) {}

  static rt::WindowDecl decl() {
    rt::WindowDecl d;
    d.procedure = "UpdateProbe";
    d.caption = "Reparación";
    d.controls = {
        rt::list("?ListPartes").immediate(),
        rt::button("?OK", "&Aceptar"),
    };
    return d;
  }

  int Init() override {
    if (int rc = WindowManager::Init()) return rc;
    AddResponseButton("?OK", cl::RequestCompleted);
    AddItem(header);
    list.Init(*this, control("?ListPartes"));
    list.AddSortOrder(nullptr, &par_.KeyReparacion);
    list.AddRange(par_.KeyReparacion, rt::Value(7));
    list.AddField(par_.CODIGO, {"Código", 40, "@s10", 'L', 2});
    list.AddField(par_.CANTIDAD, {"Cantidad", 40, "@n9.2", 'R', 2});
    list.AddField(par_.PRECIO, {"Precio", 40, "@n9.2", 'R', 2});
    list.AddField(loc_.IMPORTE, {"Importe", 50, "@n11.2", 'R', 2});
    list.AddField(par_.ID);
    header.Init(list, "UpdateProbe", keptAs_);
    SetAlerts();
    return cl::LevelBenign;
  }

  Part& par_;
  Locals& loc_;
  cl::SortHeader header;
  PartsList list;

 private:
  std::string keptAs_;
};

class SortHeaderTest : public mt::ManagersTest {
 protected:
  void SetUp() override {
    testutil::app();
    ManagersTest::SetUp();
    parts = &add(partsDef);
    ASSERT_EQ(parts->Open(), cl::LevelBenign);
    // Codes, prices and amounts each in another order than the key's.
    struct Line {
      const char* code;
      int quantity, price;
    };
    for (Line l : {Line{"B", 1, 30}, Line{"C", 5, 10}, Line{"A", 2, 20}}) {
      ASSERT_EQ(parts->PrimeRecord(), cl::LevelBenign);
      par.REPARACION = 7;
      par.CODIGO = l.code;
      par.CANTIDAD = rt::Decimal(l.quantity);
      par.PRECIO = rt::Decimal(l.price);
      ASSERT_EQ(parts->Insert(), cl::LevelBenign);
    }
  }

  void TearDown() override {
    parts->Close();
    ManagersTest::TearDown();
  }

  // The codes of the rows, joined by ",", and the heading with the arrow
  // ("" none, "Precio", "-Precio" descending).
  static std::string codes(rt::Window& w) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control("?ListPartes")))
      out += (out.empty() ? "" : ",") + r[0].text;
    return out;
  }
  static std::string arrow(rt::Window& w) {
    const auto [column, down] = w.sortMark(w.control("?ListPartes"));
    if (column <= 0) return "";
    const char* names[] = {"Código", "Cantidad", "Precio", "Importe"};
    return (down ? "-" : "") + std::string(names[column - 1]);
  }

  Part par;
  Locals loc;
  rt::TableDef partsDef = mt::table("partes", "partes.tps", &par);
  cl::FileManager* parts = nullptr;
};

// Clicking "Importe", a line's amount the list cannot order by, showed
// the sort arrow on it over rows in another order, and the next opening
// of the form again showed it there.
TEST_F(SortHeaderTest, AHeadingTheListCannotOrderByShowsNoArrowKeepsNothingAndMovesNoRow) {
  struct Case {
    const char* name;
    std::vector<int> clicks;  // headings (1-based), the refused one last
    const char* rows;         // after the clicks, and as the form opens again
    const char* arrow;
    const char* kept;
  };
  const Case cases[] = {
      {"the amount first", {4}, "B,C,A", "", ""},
      {"the amount twice", {4, 4}, "B,C,A", "", ""},
      {"the price, then the amount", {3, 4}, "C,A,B", "Precio", "PAR:PRECIO"},
      {"the code twice, then the amount", {1, 1, 4}, "C,B,A", "-Código", "-PAR:CODIGO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kept = "?";
    for (int opening = 1; opening <= 2; ++opening) {
      RepairForm form(*parts, par, loc, c.name);
      rt::TestDriver d;
      d.wait("UpdateProbe");
      if (opening == 1) {
        d.check([](rt::Window& w) {
           EXPECT_EQ(codes(w), "B,C,A");
           EXPECT_EQ(arrow(w), "");
         }).pick("?ListPartes", 2);
        for (int column : c.clicks)
          d.check([column](rt::Window& w) {
            std::string err;
            EXPECT_TRUE(w.clickHeader(w.control("?ListPartes"), column, &err)) << err;
          });
      }
      d.check([&](rt::Window& w) {
        EXPECT_EQ(codes(w), c.rows) << "opening " << opening;
        EXPECT_EQ(arrow(w), c.arrow) << "opening " << opening;
        if (opening == 1 && c.clicks.size() == 1) {
          EXPECT_EQ(w.selectedRow(w.control("?ListPartes")), 2) << "the row chosen moved";
        }
        kept = form.header.sortText();
      });
      d.press("?OK");
      ASSERT_TRUE(d.run([&form] { cl::ResponseCode = form.Run(); })) << d.error();
      EXPECT_EQ(kept, c.kept) << "opening " << opening;
    }
  }
}

// A column the list orders by is shown, kept and given back as it was
// taken: ascending, then descending.
TEST_F(SortHeaderTest, AHeadingTheListOrdersByIsKeptForTheNextOpening) {
  for (int opening = 1; opening <= 2; ++opening) {
    RepairForm form(*parts, par, loc, "kept");
    rt::TestDriver d;
    d.wait("UpdateProbe");
    if (opening == 1)
      for (const char* shown : {"Cantidad", "-Cantidad"})
        d.check([](rt::Window& w) {
           std::string err;
           EXPECT_TRUE(w.clickHeader(w.control("?ListPartes"), 2, &err)) << err;
         }).check([shown](rt::Window& w) { EXPECT_EQ(arrow(w), shown); });
    d.check([](rt::Window& w) {
       EXPECT_EQ(codes(w), "C,A,B");
       EXPECT_EQ(arrow(w), "-Cantidad");
     }).press("?OK");
    ASSERT_TRUE(d.run([&form] { cl::ResponseCode = form.Run(); })) << d.error();
  }
}

}  // namespace
