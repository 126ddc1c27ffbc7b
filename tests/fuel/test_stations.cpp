// Two programs on one working folder saving fuel loads of the same vehicle
// at once: no odometer step is lost or taken from a stale reading. And the
// program killed anywhere in a save: the next start finds the load with its
// posting or neither, also after the folder was moved, and no placeholder.
//
// Each station is this test executable started again on the child test
// below, which runs the real load form in a loop. And a vehicle deleted at
// one station while another has a load of it open in the form: that load
// is refused, and nothing of it is stored.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/errors.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "fuel/updatecargas.h"
#include "runtime/datetime.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "shell/globals.h"
#include "testutil/child.h"
#include "testutil/crashvfs.h"
#include "testutil/qtapp.h"
#include "vehicles/updateunidades.h"

extern char** environ;

namespace {

using dict::CAR;
using dict::UNI;
using rt::Decimal;

constexpr const char* kChildVariable = "VZ_STATION";
constexpr int kSaves = 100;
constexpr int kStartOdometer = 1000;
// A station's time for its loads; the test waits a little longer for both.
constexpr auto kStationTime = std::chrono::seconds(120);
constexpr auto kWaitForStations = kStationTime + std::chrono::seconds(30);
const char* const kChanged = "El registro puede haber sido fue modificado por otra estación.";

// Enters loads of vehicle U01 into the open load form: the vehicle, a
// quantity, a reading a little above the previous one shown, OK. A form
// left open after OK was refused: what was typed must still be there; the
// reading is entered again over the previous one shown now. Past its
// deadline, or refused more often than any meeting of the stations
// explains, it stops: every window ends and every question is answered no.
class Station : public rt::WindowObserver {
 public:
  Station(int seed, std::chrono::steady_clock::time_point deadline)
      : seed_(seed), deadline_(deadline) {}

  void start() {
    step_ = 0;
    refusedNow_ = false;
    refusedHere_ = 0;
  }

  bool aborting() const override { return stopped_; }
  // Whether the station stops (its deadline passed, or a fault was met).
  bool stop() {
    if (!stopped_ && std::chrono::steady_clock::now() >= deadline_) {
      problems.push_back("the deadline passed with load " + std::to_string(saved + 1) + " to save");
      stopped_ = true;
    }
    return stopped_;
  }

  bool idle(rt::Window& w) override {
    if (w.procedure() != "UpdateCargas" || !w.running() || stop()) return false;
    switch (step_) {
      case 0:
        w.input(w.control("?CAR:UNIDAD"), "U01");
        step_ = 1;
        return true;
      case 1:
        w.input(w.control("?CAR:REFERENCIA"), reference());
        w.input(w.control("?CAR:CANTIDAD"), "10");
        enterReading(w);
        step_ = 2;
        return true;
      default:
        // Still open after OK: the save was refused.
        ++refused;
        if (rt::clipRight(CAR.REFERENCIA.get()) != reference() || CAR.CANTIDAD.get() != Decimal(10))
          problems.push_back("what was typed was lost");
        if (!refusedNow_) problems.push_back("OK refused without a message");
        refusedNow_ = false;
        if (++refusedHere_ > kRefusalsPerLoad) {
          problems.push_back("one load refused " + std::to_string(refusedHere_) + " times");
          stopped_ = true;
          return false;
        }
        enterReading(w);
        return true;
    }
  }

  unsigned answer(const rt::MessageRequest& r) {
    captions.push_back(r.caption);
    texts.push_back(r.text);
    refusedNow_ = true;
    // Another station's load met at OK: refused, or stopped by the reading
    // check when the previous reading shown moved past the one entered.
    if ((r.caption == "Registro no fue Actualizado" && r.text != kChanged) ||
        (r.caption.empty() && r.text != "El recorrido actual debe ser mayor al anterior"))
      problems.push_back("message: " + r.text);
    if (stop()) {
      for (unsigned no : {rt::ButtonNo, rt::ButtonCancel})
        if (r.buttons & no) return no;
      return rt::ButtonOk;
    }
    return (r.buttons & rt::ButtonYes) ? rt::ButtonYes : rt::ButtonOk;
  }

  int saved = 0, refused = 0;
  std::vector<std::string> captions, texts, problems;

 private:
  // More refusals of one load than the other station's 100 loads explain.
  static constexpr int kRefusalsPerLoad = 50;

  std::string reference() const {
    return "R" + std::to_string(seed_) + "-" + std::to_string(saved);
  }

  void enterReading(rt::Window& w) {
    const long step = 1 + (saved * 7 + seed_) % 13;
    const Decimal reading = CAR.KILOMETRAJE_ANTERIOR.get() + Decimal(step);
    w.input(w.control("?CAR:KILOMETRAJE_ACTUAL"), reading.toString());
    w.click(w.control("?OK"));
  }

  int seed_;
  std::chrono::steady_clock::time_point deadline_;
  int step_ = 0;
  bool refusedNow_ = false;
  int refusedHere_ = 0;
  bool stopped_ = false;
};

// The station's side: kSaves loads through the form; what happened goes to
// a report file that the test reads.
TEST(StationChild, SavesLoadsOfOneVehicle) {
  const char* childArgs = std::getenv(kChildVariable);
  if (!childArgs) GTEST_SKIP() << "run by TwoStations";
  std::string s(childArgs);
  const std::string dir = s.substr(0, s.find('|'));
  const int seed = std::stoi(s.substr(s.find('|') + 1));
  testutil::app();
  crash::install(0);  // no syncs: the stations take more turns
  rt::setWorkingFolder(dir);
  std::vector<int> ended;
  cl::errors().setEndHook([&](int id) { ended.push_back(id); });
  dict::DictionaryInit();
  shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
  Station station(seed, std::chrono::steady_clock::now() + kStationTime);
  rt::setWindowObserver(&station);
  auto old =
      rt::setMessageResponder([&](const rt::MessageRequest& r) { return station.answer(r); });
  while (station.saved < kSaves && !station.stop() && ended.empty()) {
    station.start();
    cl::RequestCode = cl::InsertRecord;
    fuel::UpdateCargas();
    if (cl::ResponseCode == cl::RequestCompleted)
      ++station.saved;
    else if (!station.stop())
      station.problems.push_back("the form ended without saving");
  }
  rt::setMessageResponder(old);
  rt::setWindowObserver(nullptr);
  dict::DictionaryKill();
  std::ofstream out(dir + "/station" + std::to_string(seed) + ".txt");
  out << "saved " << station.saved << "\nrefused " << station.refused << "\n";
  for (const auto& c : station.captions) out << "caption " << c << "\n";
  for (const auto& t : station.texts) out << "text " << t << "\n";
  for (const auto& p : station.problems) out << "problem " << p << "\n";
  for (int id : ended) out << "problem ended with message " << id << "\n";
}

constexpr const char* kGoneVariable = "VZ_GONE_STATION";

// What a station of the deleted-vehicle test did, written for the test.
void writeReport(const std::string& file, int response, const std::vector<std::string>& texts) {
  std::ofstream out(file);
  out << "response " << response << "\n";
  for (const auto& t : texts) out << "text " << t << "\n";
}

// Enters a load of U01 into the open form, tells the test (a byte on
// `ready`), waits for its word (a byte on `go`) while the other station
// deletes the vehicle, presses OK; a form left open after that is
// cancelled.
class LoadWhileDeleted : public rt::WindowObserver {
 public:
  LoadWhileDeleted(int ready, int go) : ready_(ready), go_(go) {}
  bool idle(rt::Window& w) override {
    if (w.procedure() != "UpdateCargas" || !w.running()) return false;
    switch (step_++) {
      case 0:
        w.input(w.control("?CAR:UNIDAD"), "U01");
        return true;
      case 1: {
        w.input(w.control("?CAR:CANTIDAD"), "40");
        w.input(w.control("?CAR:KILOMETRAJE_ACTUAL"), "1100");
        char c = 'r';
        if (::write(ready_, &c, 1) != 1 || ::read(go_, &c, 1) != 1) return false;
        w.click(w.control("?OK"));
        return true;
      }
      default:
        w.click(w.control("?CANCEL"));
        return true;
    }
  }

 private:
  int ready_, go_;
  int step_ = 0;
};

// One side of the deleted-vehicle test: "load" keeps a load of U01 open in
// the form, "delete" deletes U01 through the vehicle form, answering yes.
TEST(StationChild, LoadOrDeleteOfOneVehicle) {
  const char* childArgs = std::getenv(kGoneVariable);
  if (!childArgs) GTEST_SKIP() << "run by TwoStations";
  std::istringstream args(childArgs);
  std::string dir, role;
  int ready = -1, go = -1;
  std::getline(args, dir, '|');
  std::getline(args, role, '|');
  args >> ready;
  args.ignore(1);
  args >> go;
  testutil::app();
  rt::setWorkingFolder(dir);
  dict::DictionaryInit();
  shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
  std::vector<std::string> texts;
  auto old = rt::setMessageResponder([&](const rt::MessageRequest& r) {
    texts.push_back(r.text);
    return (r.buttons & rt::ButtonYes) ? rt::ButtonYes : rt::ButtonOk;
  });
  LoadWhileDeleted station(ready, go);
  if (role == "load") {
    rt::setWindowObserver(&station);
    cl::RequestCode = cl::InsertRecord;
    fuel::UpdateCargas();
    rt::setWindowObserver(nullptr);
  } else {
    cl::FileManager& uni = cl::access(dict::unidades);
    uni.Open();
    UNI.CODIGO = "U01";
    uni.TryFetch(UNI.KeyCodigo);
    cl::RequestCode = cl::DeleteRecord;
    vehicles::UpdateUnidades();
    uni.Close();
  }
  rt::setMessageResponder(old);
  dict::DictionaryKill();
  writeReport(dir + "/" + role + ".txt", cl::ResponseCode, texts);
}

class TwoStations : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_stations_XXXXXX";
    dir_ = mkdtemp(tmpl);
    rt::setWorkingFolder(dir_);
    dict::DictionaryInit();
    add(dict::unidades, [] {
      UNI.CODIGO = "U01";
      UNI.KILOMETRAJE = Decimal(kStartOdometer);
      UNI.MEDICION = "KM";
    });
    add(dict::default_, [] { dict::DEF.UNIDADCARGA = "Litros"; });
    dict::DictionaryKill();
    rt::closeIdleFiles();
  }
  void TearDown() override {
    rt::setWorkingFolder("");
    std::filesystem::remove_all(dir_);
  }

  static void add(rt::TableDef& t, const std::function<void()>& fill) {
    cl::FileManager& fm = cl::access(t);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    fill();
    ASSERT_EQ(fm.Insert(), cl::LevelBenign);
    fm.Close();
  }

  pid_t spawnStation(int seed) {
    return spawn(std::string(kChildVariable) + "=" + dir_ + "|" + std::to_string(seed),
                 "StationChild.SavesLoadsOfOneVehicle");
  }

  // This executable again on the child test `test`, with `variable` set.
  pid_t spawn(const std::string& variable, const std::string& test) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(variable);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
  }

  // Waits for the station until `until`; a station still running then is
  // killed and the test told so.
  void waitFor(pid_t pid, int seed, std::chrono::steady_clock::time_point until) {
    const auto left = std::max(std::chrono::steady_clock::duration::zero(),
                               until - std::chrono::steady_clock::now());
    const int status =
        testutil::waitChild(pid, std::chrono::duration_cast<std::chrono::milliseconds>(left));
    if (status == -1) {
      ADD_FAILURE() << "station " << seed << " had not ended "
                    << std::chrono::duration_cast<std::chrono::seconds>(kWaitForStations).count()
                    << " s after it started; it was killed";
      return;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "station " << seed << ": " << status;
  }

  std::string report(int seed) const { return report("station" + std::to_string(seed)); }
  std::string report(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
};

struct StoredLoad {
  long long previous, current;
};

std::vector<StoredLoad> loadsByPrevious(const std::string& file) {
  std::vector<StoredLoad> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT KILOMETRAJE_ANTERIOR, KILOMETRAJE_ACTUAL FROM cargas "
                           "WHERE UNIDAD = 'U01' ORDER BY KILOMETRAJE_ANTERIOR, rowid",
                           -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)});
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

std::string scalar(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out = "?";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// Every load's previous reading is the odometer it was posted over, so the
// loads chain from the first odometer to the last one stored; the saves
// refused on the way got message 7 and kept what was typed.
TEST_F(TwoStations, SavingLoadsOfOneVehicleLosesNoOdometerStep) {
  const auto until = std::chrono::steady_clock::now() + kWaitForStations;
  const pid_t a = spawnStation(1), b = spawnStation(2);
  if (a > 0) waitFor(a, 1, until);
  if (b > 0) waitFor(b, 2, until);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int refused = 0;
  for (int seed : {1, 2}) {
    const std::string r = report(seed);
    SCOPED_TRACE("station " + std::to_string(seed) + ":\n" + r);
    EXPECT_NE(r.find("saved " + std::to_string(kSaves) + "\n"), std::string::npos);
    EXPECT_EQ(r.find("problem"), std::string::npos);
    std::istringstream lines(r);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("refused ", 0) == 0) refused += std::stoi(line.substr(8));
      if (line.rfind("caption ", 0) == 0) {
        EXPECT_TRUE(line == "caption Registro no fue Actualizado" ||
                    line == "caption Transacción Cancelada" ||
                    line == "caption Error AutoNumeración" || line == "caption Registro NO leido" ||
                    line == "caption ")
            << line;
      }
    }
  }
  const std::string loads = dir_ + "/mq000007.tps", vehicles = dir_ + "/mq000064.tps";
  EXPECT_EQ(scalar(loads, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(scalar(vehicles, "PRAGMA integrity_check"), "ok");
  const std::vector<StoredLoad> chain = loadsByPrevious(loads);
  ASSERT_EQ(chain.size(), 2u * kSaves);
  long long odometer = kStartOdometer;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    ASSERT_EQ(chain[i].previous, odometer) << "load " << i << " of the chain";
    ASSERT_GE(chain[i].current, chain[i].previous);
    odometer = chain[i].current;
  }
  EXPECT_EQ(scalar(vehicles, "SELECT KILOMETRAJE FROM unidades WHERE CODIGO = 'U01'"),
            std::to_string(odometer));
  EXPECT_EQ(scalar(loads, "SELECT count(*) FROM cargas"), std::to_string(2 * kSaves));
  // The two stations met: some saves were refused and entered again.
  RecordProperty("refused", refused);
}

// Station A deletes vehicle U01 (its loads go by the cascade) while station
// B has a new load of it typed in the form: B's OK says the vehicle is gone
// and stores nothing; the vehicle is not made again.
TEST_F(TwoStations, ALoadOfAVehicleDeletedMeanwhileAtAnotherStationIsRefused) {
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const std::string fds = std::to_string(ready[1]) + "|" + std::to_string(go[0]);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const pid_t b = spawn(std::string(kGoneVariable) + "=" + dir_ + "|load|" + fds,
                        "StationChild.LoadOrDeleteOfOneVehicle");
  ASSERT_GT(b, 0);
  ::close(ready[1]);
  ::close(go[0]);
  // B's form holds the load typed, waiting for OK.
  pollfd p{ready[0], POLLIN, 0};
  char c = 0;
  const bool typed = ::poll(&p, 1, 60000) == 1 && ::read(ready[0], &c, 1) == 1;
  EXPECT_TRUE(typed) << "station B did not open its form";
  if (typed) {
    const pid_t a = spawn(std::string(kGoneVariable) + "=" + dir_ + "|delete|-1|-1",
                          "StationChild.LoadOrDeleteOfOneVehicle");
    ASSERT_GT(a, 0);
    waitFor(a, 1, until);
    EXPECT_NE(report("delete").find("response 1\n"), std::string::npos) << report("delete");
  }
  EXPECT_EQ(::write(go[1], "g", 1), 1);
  ::close(go[1]);
  ::close(ready[0]);
  waitFor(b, 2, until);
  const std::string r = report("load");
  EXPECT_NE(r.find("response 2\n"), std::string::npos) << r;
  EXPECT_NE(r.find("text La unidad U01 no existe"), std::string::npos) << r;
  const std::string loads = dir_ + "/mq000007.tps", vehicles = dir_ + "/mq000064.tps";
  EXPECT_EQ(scalar(loads, "SELECT count(*) FROM cargas"), "0");
  EXPECT_EQ(scalar(vehicles, "SELECT count(*) FROM unidades"), "0");
}

// What a start finds after the program was killed saving a new load: the
// odometer moved with the load, or neither; sound files; no placeholder.
struct Found {
  std::string integrity;
  long long loads = -1, odometer = -1, posted = -1;
  std::vector<std::string> leftovers;  // journals to roll back
};

class KilledSave : public TwoStations {
 protected:
  // The save in a process of its own, killed before its file point n (0:
  // never): the folio's placeholder when the form opens, then the posting.
  std::string run(long n, int& status) {
    return crash::runKilledAt(
        n,
        [] {
          rt::setMessageResponder([](const rt::MessageRequest& r) {
            std::fprintf(stderr, "killed save: %s\n", r.text.c_str());
            return rt::ButtonOk;
          });
          dict::DictionaryInit();
          cl::FileManager& car = cl::access(dict::cargas);
          cl::FileManager& uni = cl::access(dict::unidades);
          int rc = car.Open() | uni.Open();
          if (rc == cl::LevelBenign) rc = car.PrimeRecord();
          UNI.CODIGO = "U01";
          if (rc == cl::LevelBenign) rc = uni.TryFetch(UNI.KeyCodigo);
          CAR.UNIDAD = "U01";
          CAR.CANTIDAD = Decimal(40);
          CAR.KILOMETRAJE_ANTERIOR = UNI.KILOMETRAJE.get();
          CAR.KILOMETRAJE_ACTUAL = UNI.KILOMETRAJE.get() + Decimal(100);
          if (rc != cl::LevelBenign) return rc;
          return fuel::PostNewLoad() == fuel::LoadPosting::Saved ? 0 : 97;
        },
        status);
  }

  // The next start in `folder`: the program opens both tables, then what
  // their files hold.
  Found start(const std::string& folder) {
    rt::setWorkingFolder(folder);
    std::vector<std::string> shown;
    auto old = rt::setMessageResponder([&](const rt::MessageRequest& r) {
      shown.push_back(r.text);
      return rt::ButtonOk;
    });
    dict::DictionaryInit();
    for (rt::TableDef* t : {&dict::cargas, &dict::unidades}) {
      cl::FileManager& fm = cl::access(*t);
      fm.Open();
      fm.TryNext();
      fm.Close();
    }
    dict::DictionaryKill();
    rt::closeIdleFiles();
    rt::setMessageResponder(old);
    for (const std::string& m : shown) ADD_FAILURE() << "message at the start: " << m;
    Found f;
    const std::string loads = folder + "/mq000007.tps", vehicles = folder + "/mq000064.tps";
    f.integrity =
        scalar(loads, "PRAGMA integrity_check") + " " + scalar(vehicles, "PRAGMA integrity_check");
    f.loads = std::stoll(scalar(loads, "SELECT count(*) FROM cargas"));
    f.posted = std::stoll(scalar(loads,
                                 "SELECT count(*) FROM cargas WHERE UNIDAD = 'U01' AND "
                                 "KILOMETRAJE_ACTUAL = " +
                                     std::to_string(kStartOdometer + 100)));
    f.odometer = std::stoll(scalar(vehicles, "SELECT KILOMETRAJE FROM unidades"));
    // A journal left to roll back (one never begun, its first byte 0, is
    // no journal to SQLite).
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      if (e.path().filename().string().find("-journal") == std::string::npos) continue;
      char first = 0;
      std::ifstream(e.path(), std::ios::binary).get(first);
      if (first != 0) f.leftovers.push_back(e.path().filename().string());
    }
    return f;
  }
};

// Killed at every point where the save deletes a file (the commits) and the
// one after, and at points spread over the rest; every other time the
// folder is moved before the next start, as when it is copied to another
// machine.
TEST_F(KilledSave, TheNextStartFindsTheLoadWithItsOdometerOrNeither) {
  crash::install(0);
  {
    // Every file the save touches exists.
    dict::DictionaryInit();
    cl::FileManager& car = cl::access(dict::cargas);
    car.Open();
    car.TryNext();
    car.Close();
    dict::DictionaryKill();
    rt::closeIdleFiles();
  }
  namespace fs = std::filesystem;
  const std::string pristine = dir_ + ".orig", moved = dir_ + ".movida";
  fs::create_directory(pristine);
  for (const auto& e : fs::directory_iterator(dir_))
    fs::copy_file(e.path(), pristine / e.path().filename());
  auto restore = [&] {
    rt::setWorkingFolder(dir_);
    fs::remove_all(dir_);
    fs::remove_all(moved);
    fs::create_directory(dir_);
    for (const auto& e : fs::directory_iterator(pristine))
      fs::copy_file(e.path(), fs::path(dir_) / e.path().filename());
  };
  int status = 0;
  restore();
  const std::string points = run(0, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_GT(points.size(), 10u);
  std::set<long> at;
  const std::size_t stride = std::max<std::size_t>(1, points.size() / 16);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long n = static_cast<long>(i) + 1;
    if (points[i] == 'd') at.insert({n, n + 1});
    if (i % stride == stride / 2) at.insert(n);
  }
  int kills = 0, saved = 0, nothing = 0, round = 0;
  for (long n : at) {
    if (HasFailure()) break;
    const bool move = ++round % 2 == 0;
    SCOPED_TRACE("killed at point " + std::to_string(n) + " of " + std::to_string(points.size()) +
                 (move ? ", folder moved" : ""));
    restore();
    run(n, status);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    kills += killed;
    if (move) fs::rename(dir_, moved);
    const Found f = start(move ? moved : dir_);
    EXPECT_EQ(f.integrity, "ok ok");
    EXPECT_TRUE(f.leftovers.empty()) << f.leftovers.front();
    if (f.posted == 0) {
      EXPECT_EQ(f.loads, 0) << "a placeholder was left";
      EXPECT_EQ(f.odometer, kStartOdometer) << "an odometer posted without its load";
      ++nothing;
    } else {
      EXPECT_EQ(f.loads, 1) << "a placeholder was left";
      EXPECT_EQ(f.odometer, kStartOdometer + 100) << "a load saved without its odometer";
      ++saved;
    }
  }
  EXPECT_GT(kills, 5);
  EXPECT_GT(saved, 0);
  EXPECT_GT(nothing, 0);
  crash::uninstall();
  fs::remove_all(pristine);
  fs::remove_all(moved);
}

}  // namespace
