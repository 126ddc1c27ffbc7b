// The filter windows' worksheet export: which cells a row writes.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/desktop.h"
#include "runtime/tablefile.h"
#include "shell/filterwindow.h"
#include "shell/globals.h"
#include "shell_fixture.h"

namespace {

using shell::SheetCell;

// Exports with an open hook that merely answers true, then reads the written file back record by
// record to see which cells it holds.
class ExportSheetTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    oldHook_ = pf::setOpenHook([](const std::string&) { return true; });
  }
  void TearDown() override {
    // The previous hook goes back before the base class tears down, so later tests do not inherit
    // this one.
    pf::setOpenHook(oldHook_);
    ShellTest::TearDown();
  }

  // The (row, column) of every cell the file holds from the headings on.
  std::set<std::pair<int, int>> cells(const std::string& file) const {
    std::ifstream in(rt::tableFilePath(file), std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&b](std::size_t at) {
      return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
    };
    std::set<std::pair<int, int>> out;
    // Each record is a two-byte type and a two-byte body length, low byte first, then the body, so
    // the next record starts 4 plus that length further on.
    for (std::size_t at = 0; at + 4 <= b.size(); at += 4 + u16(at + 2)) {
      const int type = u16(at);
      // Row and column are stored from zero and reported from one: a stored row 2 becomes 3, the
      // headings' row, and the rows above it are left out.
      if ((type == 0x03 || type == 0x04) && u16(at + 4) + 1 >= 3)
        out.insert({u16(at + 4) + 1, u16(at + 6) + 1});
    }
    return out;
  }

  pf::OpenHook oldHook_;
};

TEST_F(ExportSheetTest, ASheetThatSkipsEmptyCellsWritesNoZeroNumberNorBlankText) {
  shelltest::Messages messages;
  const std::vector<std::vector<SheetCell>> data = {
      {SheetCell::ofNumber(0), SheetCell::ofText("   "), SheetCell::ofDate(0),
       SheetCell::ofText("A01")},
      {SheetCell::ofNumber(-2.5), SheetCell::ofText("x"), SheetCell::ofDate(77801),
       SheetCell::ofText("")}};
  for (bool skip : {false, true}) {
    shell::SheetLayout layout;
    layout.fileName = skip ? "sin.xls" : "con.xls";
    layout.title = "Prueba";
    layout.columns = {{"Número"}, {"Texto"}, {"Fecha"}, {"Unidad"}};
    layout.skipEmptyCells = skip;
    std::size_t next = 0;
    ASSERT_EQ(shell::ExportSheet(layout,
                                 [&](std::vector<SheetCell>& row) {
                                   if (next == data.size()) return false;
                                   row = data[next++];
                                   return true;
                                 }),
              shell::SheetResult::Written);
    // Headings take row 3, the data rows 4 and 5. With skipping on, row 4 keeps only A01 in column
    // 4 and row 5 loses its empty text there; with it off, just the zero date at (4, 3) is
    // missing.
    std::set<std::pair<int, int>> expected = {{3, 1}, {3, 2}, {3, 3}, {3, 4}};
    // A zero date never writes a cell.
    if (skip)
      expected.insert({{4, 4}, {5, 1}, {5, 2}, {5, 3}});
    else
      expected.insert({{4, 1}, {4, 2}, {4, 4}, {5, 1}, {5, 2}, {5, 3}, {5, 4}});
    EXPECT_EQ(cells(layout.fileName), expected) << layout.fileName;
  }
}

}  // namespace
