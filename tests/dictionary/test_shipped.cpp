// The rows that ship with the program: the data files and the compiled rows
// agree, every row fits its table, and the seam hands them all out.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/dictionary.h"
#include "dictionary/shelltables.h"
#include "dictionary/shipped.h"
#include "runtime/tablefile.h"
#include "testutil/files.h"

namespace {

// Climbs from this source file's own path: the first parent is tests/dictionary, the second tests,
// the third the project root, which holds data. The path is fixed at compile time, so moving this
// file to another depth means changing the number of steps.
std::filesystem::path dataFolder() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

// Empty columns are kept: "1\t\tx" gives three parts with an empty one in the middle, and an empty
// line gives one empty part.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    std::size_t tab = line.find('\t', from);
    // On the last column tab is npos, so the length is far larger than what remains and substr
    // stops at the end of the line.
    out.push_back(line.substr(from, tab - from));
    if (tab == std::string::npos) return out;
    from = tab + 1;
  }
}

// The header line and the rows of a .tsv file.
struct Tsv {
  // Stays false when the file cannot be opened, which tells a missing file from one without rows.
  bool read = false;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

Tsv readTsv(const std::filesystem::path& path) {
  Tsv t;
  // Binary mode keeps the bytes as stored; a text-mode read on Windows would drop the CR that is
  // checked for below.
  std::ifstream in(path, std::ios::binary);
  if (!in) return t;
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the last line ends with a newline";
  EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end with LF alone";
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  // getline drops the LF and gives no extra line after the last one, so the closing newline adds
  // no row. A blank line in the middle would become a row of one empty column.
  while (std::getline(lines, line)) {
    if (first) {
      t.header = splitTabs(line);
      first = false;
    } else {
      t.rows.push_back(splitTabs(line));
    }
  }
  t.read = true;
  return t;
}

// Names come in the record's field order, and the comparison with the shipped columns depends on
// that order.
std::vector<std::string> fieldNames(const rt::Record& r) {
  std::vector<std::string> out;
  for (const rt::Field* f : r.fields()) out.push_back(f->name());
  return out;
}

TEST(Shipped, DataFilesAgreeWithTheCompiledRows) {
  // Without this count, an empty list would let the loop below pass with nothing compared.
  ASSERT_EQ(dict::shippedRows().size(), 2u);
  for (const dict::ShippedTable& t : dict::shippedRows()) {
    SCOPED_TRACE(t.table->label);
    Tsv file = readTsv(dataFolder() / (t.table->label + ".tsv"));
    ASSERT_TRUE(file.read);
    EXPECT_EQ(file.header, t.columns);
    EXPECT_EQ(file.rows, t.rows);
  }
}

TEST(Shipped, RowsMatchTheirTablesAndFit) {
  for (const dict::ShippedTable& t : dict::shippedRows()) {
    SCOPED_TRACE(t.table->label);
    EXPECT_EQ(t.columns, fieldNames(*t.table->record));
    // Declared inside the loop, so number 1 may occur in both tables but not twice in one.
    std::set<std::string> firsts, texts;
    for (const std::vector<std::string>& row : t.rows) {
      ASSERT_TRUE(dict::LoadShippedRow(row, *t.table->record)) << row.at(0);
      EXPECT_TRUE(firsts.insert(row.front()).second) << "duplicate number " << row.front();
      EXPECT_FALSE(row.back().empty());
      // For "abc " the last non-blank is at 2 and the last position is 3. An empty text would pass
      // here, since size() - 1 wraps round to npos, which is why emptiness is checked separately
      // above.
      EXPECT_EQ(row.back().find_last_not_of(' '), row.back().size() - 1) << "trailing blank";
      EXPECT_TRUE(texts.insert(row.back()).second) << "duplicate text " << row.back();
    }
  }
}

TEST(Shipped, CodeListsAreTheFortyListsInUse) {
  const dict::ShippedTable* m = dict::shippedRowsOf("mtablas");
  ASSERT_NE(m, nullptr);
  // The position gives the expected ID: 200 at index 0 has ID 1 and 3300 at index 39 has ID 40.
  // Inserting a type in the middle therefore renumbers those after it.
  const std::vector<int> types = {200,  300,  400,  500,  700,  750,  800,  900,  1000, 1100,
                                  1110, 1120, 1130, 1200, 1300, 1350, 1400, 1500, 1510, 1520,
                                  1530, 1550, 1600, 1650, 1700, 1800, 1900, 2000, 2100, 2200,
                                  2300, 2310, 2510, 2515, 2710, 2750, 3000, 3100, 3200, 3300};
  ASSERT_EQ(m->rows.size(), types.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    ASSERT_TRUE(dict::LoadShippedRow(m->rows[i], dict::MTA));
    EXPECT_EQ(dict::MTA.ID.get(), static_cast<int>(i) + 1);
    EXPECT_EQ(dict::MTA.TIPO.get().toInt(), types[i]);
  }
}

TEST(Shipped, OptionsAreNumberedOneToThirtyFour) {
  const dict::ShippedTable* o = dict::shippedRowsOf("opciones");
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(o->rows.size(), 34u);
  for (std::size_t i = 0; i < o->rows.size(); ++i) {
    ASSERT_TRUE(dict::LoadShippedRow(o->rows[i], dict::OPC));
    EXPECT_EQ(dict::OPC.NUMERO.get(), static_cast<int>(i) + 1);
  }
  // Named after the menu items that test them.
  EXPECT_EQ(o->rows[0][1], "Unidades automotrices");
  // The index is the option number less one, so this is option 19.
  EXPECT_EQ(o->rows[18][1], "Cargas de combustible");
  EXPECT_EQ(o->rows[32][1], "Existencia de llantas");
  EXPECT_EQ(dict::shippedRowsOf("unidades"), nullptr);
}

struct BadRow {
  const char* why;
  std::vector<std::string> row;
};

TEST(Shipped, LoadRefusesRowsThatDoNotFit) {
  const std::vector<BadRow> cases = {
      {"too few columns", {"1", "200"}},
      {"too many columns", {"1", "200", "x", "y"}},
      {"number is not a number", {"1", "doscientos", "x"}},
      {"blank number", {"1", "", "x"}},
      {"number has places", {"1", "200.5", "x"}},
      {"text longer than the field", {"1", "200", std::string(52, 'a')}},
  };
  // A record of its own, so the refused rows do not pass through the shared dict::MTA.
  dict::MtablasRecord rec;
  for (const BadRow& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(dict::LoadShippedRow(c.row, rec));
  }
  // 51 characters fit and the 52 above do not, which pins the limit from both sides.
  EXPECT_TRUE(dict::LoadShippedRow({"7", "200", std::string(51, 'a')}, rec));
  EXPECT_EQ(rec.CONCEPTO.get(), std::string(51, 'a'));
}

TEST(Shipped, WriteOffersEveryTableAndReportsFailure) {
  std::vector<std::string> offered;
  std::size_t rows = 0;
  bool ok =
      dict::WriteShippedRows([&](rt::TableDef& t, const std::vector<std::vector<std::string>>& r) {
        offered.push_back(t.label);
        rows += r.size();
        // Refusing the first table must make the overall result false yet not stop the second from
        // being offered: 40 + 34 rows are still counted.
        return t.label != "mtablas";
      });
  EXPECT_FALSE(ok);
  EXPECT_EQ(offered, (std::vector<std::string>{"mtablas", "opciones"}));
  EXPECT_EQ(rows, 74u);
  EXPECT_TRUE(dict::WriteShippedRows(
      [](rt::TableDef&, const std::vector<std::vector<std::string>>&) { return true; }));
}

// Written through the file managers into empty tables, the rows keep their
// numbers and texts; a table that holds rows is left as it is.
TEST(Shipped, WrittenIntoEmptyTablesKeepTheirNumbers) {
  const std::string dir = testutil::newFolder("vz_shipped");
  ASSERT_FALSE(dir.empty());
  // Set before any table is opened, so that the table files are made in the temporary folder.
  rt::setWorkingFolder(dir);
  dict::DictionaryInit();

  // A table that already holds rows counts as success; false means that opening, loading or
  // inserting failed.
  auto write = [](rt::TableDef& t, const std::vector<std::vector<std::string>>& rows) {
    cl::FileManager& fm = cl::access(t);
    if (fm.Open() != 0) return false;
    fm.SetOrder(*t.record->keys().front());
    // A read that finds no first row means the table is empty.
    bool empty = fm.TryNext() != 0;
    bool ok = true;
    // Stops at the first row that fails. Loading comes before Insert because Insert stores what
    // the record holds.
    for (std::size_t i = 0; empty && ok && i < rows.size(); ++i)
      ok = dict::LoadShippedRow(rows[i], *t.record) && fm.Insert() == 0;
    fm.Close();
    return ok;
  };
  ASSERT_TRUE(dict::WriteShippedRows(write));
  // The second pass finds both tables filled and adds nothing; the 40 rows counted at the end
  // confirm it for mtablas.
  ASSERT_TRUE(dict::WriteShippedRows(write));

  cl::FileManager& opc = cl::access(dict::opciones);
  ASSERT_EQ(opc.Open(), 0);
  // Number order is the order of the shipped rows, so the two lists can be compared whole.
  opc.SetOrder(dict::OPC.KeyNumero);
  std::vector<std::vector<std::string>> read;
  while (opc.TryNext() == 0)
    read.push_back({dict::OPC.NUMERO.value().toText(), dict::OPC.DESCRIPCION.get()});
  EXPECT_EQ(read, dict::shippedRowsOf("opciones")->rows);
  opc.Close();

  cl::FileManager& mta = cl::access(dict::mtablas);
  ASSERT_EQ(mta.Open(), 0);
  // TryFetch searches by the value in the key's field, so the type is set first.
  dict::MTA.TIPO = rt::Decimal(2515);
  ASSERT_EQ(mta.TryFetch(dict::MTA.KeyTipo), 0);
  EXPECT_EQ(dict::MTA.CONCEPTO.get(), "Tipos de teléfono");
  int n = 0;
  // Starts a fresh pass in ID order, so the count does not continue from the record just fetched.
  mta.SetOrder(dict::MTA.KeyId);
  while (mta.TryNext() == 0) ++n;
  EXPECT_EQ(n, 40);
  mta.Close();

  dict::DictionaryKill();
  rt::setWorkingFolder("");
  std::filesystem::remove_all(dir);
}

}  // namespace
