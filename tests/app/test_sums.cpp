// Every sum a query window shows holds 1,000,000,000.00 and shows it whole:
// each read-only entry of a query's window bound to a decimal variable (its
// sums and totals), in every registered query and in the lists that keep
// sums, is given a billion and shows it, read back from the screen. Sums
// under fuel loads used to show "#" past 1,000,000.00, and variables too
// small for a sum kept their old value.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/field.h"
#include "runtime/picture.h"
#include "runtime/testdriver.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

bool isQuery(const std::string& procedure) {
  std::string lower;
  for (char ch : procedure)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.find("consulta") != std::string::npos || lower == "browsekardexrefacciones";
}

TEST_F(WindowsTest, EveryQuerySumShowsABillionWhole) {
  const rt::Value billion(*rt::Decimal::parse("1000000000"));
  std::vector<std::string> faults;
  int sums = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isQuery(name)) continue;
    bool ok = visit(name, 0, [&](rt::Window& w) {
      for (int c = 1; c <= w.controlCount(); ++c) {
        const rt::ControlDecl& d = w.controlDecl(c);
        auto* total = dynamic_cast<rt::DecimalField*>(d.bind.field());
        if (d.kind != rt::ControlKind::Entry || !(d.flags & rt::FlagReadOnly) || !total ||
            total->owner()->prefix() != "LOC")
          continue;
        ++sums;
        const rt::Value kept = total->value();
        total->assign(billion);
        w.display(c);
        const std::string shown = w.screenText(c);
        total->assign(kept);
        w.display(c);
        std::string digits;
        for (char ch : shown)
          if (ch != ',' && ch != ' ') digits += ch;
        const std::optional<rt::Decimal> read = rt::Decimal::parse(digits);
        if (!read || !(*read == billion.toDecimal()))
          faults.push_back(w.procedure() + " " + d.id + " (" + d.picture + ") shows \"" + shown +
                           "\"");
      }
    });
    if (!ok) faults.push_back(name + ": " + error);
  }
  EXPECT_GT(sums, 20);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
}  // namespace apptest
