#pragma once
// A document's line form saved while the program is killed before each of
// the save's file points in turn: what a start finds then, the document's
// stored totals against the sum of its stored lines, is the document as
// it was or with the new line, never a mix.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classlib/registry.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "testutil/killloop.h"
#include "testutil/sqlfile.h"

namespace testutil {

// A stored document of 100.00 over one line of 100.00, whose line form adds
// a line of 50.00.
struct LineSave {
  const char* form;
  // The document in its buffer (stored already), ready for a change.
  std::function<void()> load;
  long key;
  const char* insertButton;
  const char* lineForm;
  std::vector<std::pair<const char*, const char*>> typed;
  // Where the files hold them: the document's totals, the lines' amount.
  const char* headerFile;
  const char* headerTable;
  const char* keyColumn;
  std::vector<const char*> totals;
  const char* lineFile;
  const char* lineTable;
  const char* linkColumn;
  const char* amountColumn;
};

inline void expectLineSavedWithItsTotals(const std::string& dir, const LineSave& doc,
                                         const std::function<void()>& run) {
  const std::string lines =
      std::string(doc.linkColumn) + " = " + std::to_string(doc.key) + " AND \"$placeholder\" = 0";
  // What a start finds (SQLite rolls back what a crash left unfinished as
  // it reads): the sum of the lines, each total compared with it.
  auto found = [&] {
    const long long sum = queryNumber(dir + "/" + doc.lineFile,
                                      "SELECT total(" + std::string(doc.amountColumn) + ") FROM " +
                                          doc.lineTable + " WHERE " + lines,
                                      true);
    for (const char* total : doc.totals)
      EXPECT_EQ(queryNumber(dir + "/" + doc.headerFile,
                            std::string("SELECT ") + total + " FROM " + doc.headerTable +
                                " WHERE " + doc.keyColumn + " = " + std::to_string(doc.key),
                            true),
                sum)
          << total << " differs from the stored lines";
    return sum;
  };
  // Every connection from now on counts the points.
  crash::install(0);
  rt::closeIdleFiles();
  crash::KillLoop loop(dir);
  int before = 0, after = 0;
  rt::TestDriver d;
  d.wait(doc.form).press(doc.insertButton).wait(doc.lineForm);
  for (const auto& [control, text] : doc.typed) d.set(control, text);
  d.check([&](rt::Window&) {
     loop.fork([&](long n) {
       SCOPED_TRACE("killed before point " + std::to_string(n));
       const long long sum = found();
       before += sum == 10000;
       after += sum == 15000;
       EXPECT_TRUE(sum == 10000 || sum == 15000) << sum;
     });
   })
      .press("?OK")
      .wait(doc.form)
      .check([&](rt::Window&) { loop.end(); })
      .press("?CANCEL")
      .answer("Sí");
  const bool ran = d.run([&] {
    doc.load();
    run();
  });
  loop.end(ran ? 0 : 1);
  rt::closeIdleFiles();
  crash::uninstall();
  ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
  EXPECT_GT(loop.points(), 20);
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
  EXPECT_EQ(found(), 15000);
}

}  // namespace testutil
