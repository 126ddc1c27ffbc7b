// The check of a table file's pages (PRAGMA quick_check), once per run of
// the program for each file.

#include <cstdio>
#include <map>

#include "runtime/fileidentity.h"
#include "runtime/filesettings.h"
#include "runtime/sqliteconnection.h"
#include "runtime/sqlitefile.h"

namespace rt::detail {

namespace {

long long g_checkLimit = kCheckedAtOpen;

// What the checks of this run found, by path: the file then, and its
// damage. A file replaced since (another file under the path) is checked
// again; so is a damaged one that changed.
struct Checked {
  FileStamp stamp;
  bool sound = false;
  FileStatus status;
};
std::map<std::string, Checked> g_checked;

}  // namespace

bool SqlFile::check(bool atOpen, FileStatus& status) {
  if (failedCheck_) {
    status = checkStatus_;
    return false;
  }
  FileStamp now;
  stampOf(path_, now);
  if (auto it = g_checked.find(path_); it != g_checked.end()) {
    const Checked& c = it->second;
    if (sameFile(now, c.stamp) && c.sound) {
      checkPending_ = false;
      return true;
    }
    if (sameContents(now, c.stamp) && !c.sound) {
      failedCheck_ = damaged_ = true;
      checkStatus_ = status = c.status;
      return false;
    }
    g_checked.erase(it);
  }
  checkPending_ = atOpen && now.size > g_checkLimit;
  if (checkPending_) return true;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(own_, "PRAGMA quick_check", -1, &st, nullptr);
  std::string found;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!found.empty()) found += '\n';
      found += p ? p : "";
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  FileStatus s = rc == SQLITE_OK ? FileStatus{} : sqlStatus(rc, *this);
  if (st) sqlite3_finalize(st);
  if (rc == SQLITE_OK && found != "ok") {
    // One line for the message; what SQLite found goes to the error output.
    std::fprintf(stderr, "vovazozovava: %s (tabla %s) está dañado:\n%s\n", path_.c_str(),
                 bareTable_.c_str(), found.c_str());
    s = FileStatus(FileError::Damaged, FileCause::DamagedPages);
    s.table = bareTable_;
  }
  if (s.code == FileError::Locked) checkPending_ = true;  // checked once it is free
  if (!s.ok() && s.code != FileError::Damaged) {
    status = s;
    return false;
  }
  Checked c;
  c.stamp = now;
  c.sound = s.ok();
  if (!c.sound) {
    s.table = bareTable_;
    c.status = s;
    failedCheck_ = damaged_ = true;
    checkStatus_ = status = s;
  }
  g_checked[path_] = c;
  return c.sound;
}

void forgetChecks() { g_checked.clear(); }

}  // namespace rt::detail

namespace rt {

void setOpenCheckLimit(long long bytes) { detail::g_checkLimit = bytes; }

}  // namespace rt
