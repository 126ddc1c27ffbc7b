#pragma once
// A private CUPS scheduler for the tests that print to a real queue: its
// own folder under the temporary folder, its own cupsd.conf listening on a
// socket there (no network port), and a PDF printer queue "vzpdf" on
// cups-pdf, which writes each job as a PDF into the printing user's output
// folder (cups-pdf.conf's Out, ~/PDF on Debian) under a name ending in
// "-job_N.pdf". The program and the toolkit reach it through libcups
// (cupsSetServer) and its commands through CUPS_SERVER; no printer of the
// machine's own scheduler is read or touched.
//
// One scheduler serves a whole test program (shared(): started on first
// use, stopped when the program ends); its job numbers start from a range
// of the program's own (from its process id), so that two programs that
// print at once never write the same output file. Where cupsd cannot start
// running() is false and why() says why. cups-pdf's backend runs only under
// a scheduler started as root (it writes as the job's user): without root
// the queue prints to /dev/null and writesPdf() is false. The policy
// "nojobs" (lpadmin -o printer-op-policy=nojobs) makes a queue refuse jobs
// as they are sent.
//
//   testutil::PrintScheduler& s = testutil::PrintScheduler::shared();
//   if (!s.running()) GTEST_SKIP() << s.why();
//   s.use();
//   ... print to s.queue ...
//   EXPECT_EQ(s.waitJob(job), IPP_JSTATE_COMPLETED);
//   std::string pdf = s.output(job);

#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testutil {

class PrintScheduler {
 public:
  static constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
  static constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";

  const std::string queue = "vzpdf";

  PrintScheduler() { start(); }
  ~PrintScheduler() { stop(); }
  PrintScheduler(const PrintScheduler&) = delete;
  PrintScheduler& operator=(const PrintScheduler&) = delete;

  static PrintScheduler& shared() {
    static PrintScheduler s;
    return s;
  }

  bool running() const { return pid_ > 0; }
  const std::string& why() const { return why_; }
  const std::string& socket() const { return socket_; }
  bool writesPdf() const { return running() && geteuid() == 0 && access(kBackend, F_OK) == 0; }

  // This program's libcups (the toolkit's dialog and printing included)
  // asks this scheduler from now on.
  void use() const {
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
  }

  // Runs a CUPS command (lpadmin, cupsdisable ...) against this scheduler;
  // true when it succeeded. Its output goes to the scheduler's log folder.
  bool run(const std::vector<std::string>& command) const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "CUPS_SERVER=", 12) != 0) env.push_back(*e);
    env.push_back("CUPS_SERVER=" + socket_);
    const std::string program = find(command.front());
    if (program.empty()) return false;
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    const std::string log = folder_ + "/log/commands";
    posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&io, 1, 2);
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, program.c_str(), &io, nullptr, argv(command).data(), argv(env).data());
    posix_spawn_file_actions_destroy(&io);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }

  // The state a job ends in (IPP_JSTATE_COMPLETED, _ABORTED, _CANCELED),
  // waited for; 0 when it has not ended within `seconds`.
  int waitJob(int id, int seconds = 120) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      const int state = jobState(id);
      if (state >= IPP_JSTATE_CANCELED) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  // The job's state as the scheduler tells it now; 0 for no such job.
  int jobState(int id) const {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < n; ++i)
      if (jobs[i].id == id) state = jobs[i].state;
    cupsFreeJobs(n > 0 ? n : 0, jobs);
    return state;
  }

  // The PDF cups-pdf wrote for job `id`; "" when there is none.
  std::string output(int id) const {
    const std::string tail = "-job_" + std::to_string(id) + ".pdf";
    const std::string head = "job_" + std::to_string(id) + "-";
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(outputFolder(), ec)) {
      const std::string name = f.path().filename().string();
      if ((name.size() > tail.size() &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0) ||
          name.rfind(head, 0) == 0)
        return f.path().string();
    }
    return {};
  }

  // The folder cups-pdf writes this user's jobs into.
  static std::string outputFolder() {
    const passwd* pw = getpwuid(geteuid());
    std::string out = "/var/spool/cups-pdf/${USER}";
    std::ifstream conf("/etc/cups/cups-pdf.conf");
    for (std::string line; std::getline(conf, line);)
      if (line.rfind("Out ", 0) == 0) out = line.substr(4);
    out.erase(0, out.find_first_not_of(" \t"));
    out.erase(out.find_last_not_of(" \t\r") + 1);
    replace(out, "${HOME}", pw ? pw->pw_dir : "");
    replace(out, "${USER}", pw ? pw->pw_name : "");
    return out;
  }

  // Ends the scheduler (a test of a print system that is gone).
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = 0;
    }
    if (!folder_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
      folder_.clear();
    }
  }

 private:
  static void replace(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos;
         at = s.find(what, at + with.size()))
      s.replace(at, what.size(), with);
  }

  static std::vector<char*> argv(const std::vector<std::string>& words) {
    std::vector<char*> v;
    for (const std::string& w : words) v.push_back(const_cast<char*>(w.c_str()));
    v.push_back(nullptr);
    return v;
  }

  // A CUPS program by name, in the folders Debian puts them in.
  static std::string find(const std::string& name) {
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
      const std::string p = dir + name;
      if (access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
  }

  static void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }

  bool fail(const std::string& why) {
    why_ = "the private CUPS scheduler is not available: " + why;
    std::ifstream log(folder_ + "/log/error_log");
    for (std::string line; std::getline(log, line);)
      if (line.rfind("E ", 0) == 0) why_ += "\n  " + line;
    stop();
    return false;
  }

  bool start() {
    const std::string cupsd = find("cupsd");
    if (cupsd.empty()) return fail("no cupsd (scripts/install-deps.sh installs cups)");
    if (access(kPpd, R_OK) != 0)
      return fail(std::string("no ") + kPpd + " (printer-driver-cups-pdf)");
    // The filters run as lp under a scheduler started as root: the folder
    // and the temporary folder it lies in must let lp through.
    const char* tmp = getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    if (base.size() > 60) base = "/tmp";  // a socket's path has room for about 100 bytes
    std::string dir = base + "/cups.XXXXXX";
    if (!mkdtemp(dir.data())) return fail("cannot make a folder under " + base);
    folder_ = dir;
    const bool root = geteuid() == 0;
    if (root) {
      struct stat st {};
      if (stat(base.c_str(), &st) == 0 && st.st_uid == 0 && !(st.st_mode & S_IXOTH))
        chmod(base.c_str(), (st.st_mode & 07777) | S_IXGRP | S_IXOTH);
      chmod(dir.c_str(), 0755);
    }
    for (const char* sub : {"/log", "/cache", "/tmp"})
      std::filesystem::create_directories(dir + sub);
    chmod((dir + "/tmp").c_str(), 01777);
    socket_ = dir + "/cups.sock";
    const group* g = getgrgid(getegid());
    write(
        dir + "/cups-files.conf",
        "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nCacheDir " + dir +
            "/cache\nStateDir " + dir + "/state\nTempDir " + dir + "/tmp\nErrorLog " + dir +
            "/log/error_log\nAccessLog " + dir + "/log/access_log\nPageLog " + dir +
            "/log/page_log\nPrintcap " + dir + "/printcap\n" +
            (root ? "User lp\nGroup lp\nSystemGroup root\n"
                  : "SystemGroup " + std::string(g ? g->gr_name : "users") + "\nFileDevice Yes\n"));
    // The policy "nojobs" takes no job on a queue that has it: it takes
    // them from one user only, who never prints (a local client gets past
    // any Deny).
    write(dir + "/cupsd.conf", "Listen " + socket_ + R"(
LogLevel warn
Browsing No
WebInterface No
ErrorPolicy abort-job
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy nojobs>
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Require user vz-nadie
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)");
    // Job numbers of this program's own.
    write(dir + "/cache/job.cache",
          "NextJobId " + std::to_string(static_cast<long>(getpid() % 2000000) * 1000 + 1) + "\n");
    const std::vector<std::string> words = {
        cupsd, "-f", "-c", dir + "/cupsd.conf", "-s", dir + "/cups-files.conf"};
    std::vector<char*> args = argv(words);
    const std::string out = dir + "/log/cupsd";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return fail("cannot start cupsd");
    if (pid == 0) {
      // Ends with the test program, however that ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      execv(args[0], args.data());
      _exit(127);
    }
    pid_ = pid;
    if (!listening()) return fail("cupsd did not come up (" + out + ")");
    // Without root the queue prints to nothing: its jobs arrive and end.
    if (!run({"lpadmin", "-p", queue, "-E", "-v", root ? "cups-pdf:/" : "file:///dev/null", "-P",
              kPpd,
              // cups-pdf writes what it gets from PostScript; rendered by
              // poppler's cairo the PDF keeps its text for pdftotext.
              "-o", "pdftops-renderer-default=pdftocairo"}) ||
        !run({"lpadmin", "-d", queue}))
      return fail("lpadmin could not add the queue " + queue);
    return true;
  }

  // Waits until cupsd takes connections on its socket, or has ended.
  bool listening() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
      }
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::strncpy(a.sun_path, socket_.c_str(), sizeof a.sun_path - 1);
      const bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string folder_;
  std::string socket_;
  std::string why_;
  pid_t pid_ = 0;
};

}  // namespace testutil
