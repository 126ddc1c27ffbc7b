// Two programs on one working folder and one work order: a labour line
// added at each station at once is stored with both in the order's totals,
// and no station is told that its stored line was not stored; an order
// another station deleted while its form or a line form was open is said
// to be gone, once, and the list then shows it gone.
//
// Each station is this test executable started again on the child test
// below, which plays its part through the real windows and waits for the
// test's word (a byte on a pipe) where the stations meet.

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/child.h"
#include "workorders/browseot.h"
#include "workorders/updateot.h"
#include "workorders_fixture.h"

extern char** environ;

namespace {

using dict::OTP;
using wotest::dec;

constexpr const char* kVariable = "VZ_ORDER_STATION";
constexpr auto kWait = std::chrono::seconds(90);
const char* const kGone = "ya no existe (otra estación pudo haberlo eliminado)";
const char* const kNotStored = "El registro puede haber sido fue modificado por otra estación.";

// A byte on `fd` (-1: none).
bool signal(int fd) {
  char c = 'x';
  return fd < 0 || ::write(fd, &c, 1) == 1;
}
// Waits for a byte on `fd` (-1: none), at most a minute.
bool await(int fd) {
  if (fd < 0) return true;
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  return ::poll(&p, 1, 60000) == 1 && ::read(fd, &c, 1) == 1;
}

// One station's part, told by its role:
//   "labour TEXT AMOUNT": opens the first order of the list for a change and
//     adds a labour line; Aceptar on the test's word; what the order then
//     shows; Ignorar.
//   "change": the same order's first labour line changed to 175.00.
//   "order": the order's description changed, and the order's Aceptar.
//   "delete ID": deletes the order through its form.
// "gone" after a role: the test deletes the order meanwhile, and Aceptar
// says so once; the list then shows no order.
TEST(OrderStationChild, PlaysItsPart) {
  const char* childArgs = std::getenv(kVariable);
  if (!childArgs) GTEST_SKIP() << "run by OrderStations";
  std::istringstream args(childArgs);
  std::string dir, role, text, amount, gone;
  int ready = -1, go = -1, done = -1;
  std::getline(args, dir, '|');
  args >> ready >> go >> done >> role >> text >> amount >> gone;
  testutil::app();
  rt::setWorkingFolder(dir);
  dict::DictionaryInit();
  shell::GLO.FECHA = wotest::day(2014, 3, 1);
  shell::IsAdministrator = 1;
  std::ofstream report(dir + "/" + role + text + ".txt");
  rt::TestDriver d;
  bool ok = false;
  if (role == "delete") {
    d.answer("Sí", "eliminar");
    ok = d.run([&] {
      cl::FileManager& otp = cl::access(dict::otparent);
      otp.Open();
      OTP.ID = std::stoi(text);
      otp.TryFetch(OTP.KeyId);
      cl::RequestCode = cl::DeleteRecord;
      workorders::updateOT();
      otp.Close();
    });
    report << "response " << cl::ResponseCode << "\n";
  } else {
    const bool meetsGone = gone == "gone";
    auto meet = [&](rt::Window&) {
      if (!signal(ready) || !await(go)) report << "problem: no word from the test\n";
    };
    d.wait("browseOT").pick("?Browse:1", 1).press("?Change:3").wait("updateOT");
    if (role == "order") {
      d.set("?OTP:DESCRIPCION", "Frenos").check(meet).press("?OK");
    } else {
      if (role == "labour") {
        d.press("?InsertManoObra")
            .wait("UpdateManoObraOrden")
            .set("?OMO:DESCRIPCION", text)
            .set("?OMO:IMPORTE", amount);
      } else {
        d.pick("?ListManoObra", 1)
            .press("?ChangeManoObra")
            .wait("UpdateManoObraOrden")
            .set("?OMO:IMPORTE", "175.00");
      }
      d.check(meet).press("?OK");
      if (!meetsGone)
        d.wait("updateOT")
            .check([&](rt::Window& w) {
              report << "shown " << w.screenText(w.control("?OTP:TOTALMANOOBRA")) << "\n";
              signal(done);
            })
            .press("?CANCEL")
            .answer("Sí", "¿Desea Ud.cancelar?");
    }
    if (meetsGone) d.answer("Aceptar", kGone).wait("browseOT").expect("rows", "?Browse:1", "0");
    d.wait("browseOT").press("?Close");
    ok = d.run(workorders::browseOT);
  }
  report << "ok " << ok << "\nerror " << d.error() << "\n" << d.transcriptText();
  dict::DictionaryKill();
}

class OrderStations : public wotest::WorkOrderTest {
 protected:
  void SetUp() override {
    WorkOrderTest::SetUp();
    rt::closeIdleFiles();
  }

  // An order with one labour line of 150.00, its totals stored.
  long orderOf150() {
    const long id = order("A01", "150.00", [] {
      OTP.TOTALMANOOBRA = dec("150.00");
      OTP.SUBTOTAL = dec("150.00");
    });
    labourLine(id, "Revisión", "150.00");
    rt::closeIdleFiles();
    return id;
  }

  struct Station {
    pid_t pid = -1;
    int ready = -1, go = -1, done = -1;  // the test's ends of the pipes
  };

  // This executable again on the child test, playing `role`.
  Station start(const std::string& role, bool meets = true) {
    Station s;
    int ready[2] = {-1, -1}, go[2] = {-1, -1}, done[2] = {-1, -1};
    if (meets && (::pipe(ready) != 0 || ::pipe(go) != 0 || ::pipe(done) != 0)) return s;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kVariable) + "=" + dir_ + "|" + std::to_string(ready[1]) + " " +
                  std::to_string(go[0]) + " " + std::to_string(done[1]) + " " + role);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=OrderStationChild.PlaysItsPart";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    if (posix_spawn(&s.pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) s.pid = -1;
    for (int fd : {ready[1], go[0], done[1]})
      if (fd >= 0) ::close(fd);
    s.ready = ready[0];
    s.go = go[1];
    s.done = done[0];
    return s;
  }

  void end(Station& s) {
    if (s.pid > 0) {
      const int status =
          testutil::waitChild(s.pid, std::chrono::duration_cast<std::chrono::milliseconds>(kWait));
      EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "station " << s.pid << ": " << status;
    }
    for (int fd : {s.ready, s.go, s.done})
      if (fd >= 0) ::close(fd);
    s = Station{};
  }

  std::string report(const std::string& name) const {
    std::ifstream in(path(name + ".txt"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Station A stores its line (100.00) while station B has its own (80.00)
// typed in its line form, then B's Aceptar: both lines are stored and the
// order's totals hold both, and B's order shows 180.00 without a word:
// the user saw "Registro no fue Actualizado" at B although its line was
// stored, and added it again.
TEST_F(OrderStations, ALabourLineAddedAtEachStationIsStoredAndSaidToBe) {
  const long id = order("A01", "0");
  rt::closeIdleFiles();
  Station a = start("labour Soldadura 100.00"), b = start("labour Pintura 80.00");
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(b.pid, 0);
  EXPECT_TRUE(await(a.ready) && await(b.ready)) << "a station did not open its line form";
  EXPECT_TRUE(signal(a.go) && await(a.done)) << "station A did not store its line";
  EXPECT_TRUE(signal(b.go));
  end(a);
  end(b);
  const std::string ra = report("labourSoldadura"), rb = report("labourPintura");
  EXPECT_NE(ra.find("ok 1\n"), std::string::npos) << ra;
  EXPECT_NE(rb.find("ok 1\n"), std::string::npos) << rb;
  EXPECT_EQ(rb.find(kNotStored), std::string::npos) << rb;
  EXPECT_NE(ra.find("shown 100.00\n"), std::string::npos) << ra;
  EXPECT_NE(rb.find("shown 180.00\n"), std::string::npos) << rb;
  EXPECT_EQ(rows("mq000040.tps", "ordenManoObra", "ORDEN = " + std::to_string(id)), 2);
  EXPECT_EQ(rows("mq000043.tps", "otparent",
                 "TOTALMANOOBRA = 18000 AND SUBTOTAL = 18000 AND TOTAL = 18000"),
            1);
}

// The order is deleted at another station while a station has it open: a
// line changed or added, or the order's own change, meets it at Aceptar,
// which says once that the order is gone and closes both forms without
// storing anything; the list shows it gone. The user saw message 8 at
// every Aceptar and the deleted order's lines after Ignorar.
TEST_F(OrderStations, AnOrderDeletedAtAnotherStationIsSaidToBeGoneOnce) {
  for (const char* role : {"change x 0 gone", "labour Soldadura 100.00 gone", "order x 0 gone"}) {
    SCOPED_TRACE(role);
    const long id = orderOf150();
    Station a = start(role);
    ASSERT_GT(a.pid, 0);
    const bool typed = await(a.ready);
    EXPECT_TRUE(typed) << "the station did not open its form";
    if (typed) {
      Station deleting = start("delete " + std::to_string(id), false);
      end(deleting);
      EXPECT_NE(report("delete" + std::to_string(id)).find("response 1\n"), std::string::npos)
          << report("delete" + std::to_string(id));
    }
    EXPECT_TRUE(signal(a.go));
    end(a);
    std::istringstream words(role);
    std::string first, second;
    words >> first >> second;
    const std::string r = report(first + second);
    EXPECT_NE(r.find("ok 1\n"), std::string::npos) << r;
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(rows("mq000040.tps", "ordenManoObra"), 0) << "a line or a placeholder was left";
  }
}

}  // namespace
