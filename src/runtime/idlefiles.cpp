#include <unistd.h>

#include <algorithm>
#include <list>
#include <set>
#include <vector>

#include "runtime/fileidentity.h"
#include "runtime/filesettings.h"
#include "runtime/sqliteconnection.h"
#include "runtime/sqlitefile.h"

// The connections of the files some handle holds open, and of those the last
// handle let go of, kept idle for the next open of the same file.

namespace rt::detail {

namespace {

// Set once the pool below is destroyed (at exit): files let go after that
// close at once.
bool g_poolGone = false;

// The files some handle holds open.
std::set<SqlFile*> g_openFiles;

struct Pool {
  std::list<SqlFile*> idle;  // the most recently closed first
  void close() {
    while (!idle.empty()) {
      delete idle.back();
      idle.pop_back();
    }
  }
  ~Pool() {
    close();
    g_poolGone = true;
  }
};
Pool g_pool;

}  // namespace

std::shared_ptr<SqlFile> SqlFile::held(SqlFile* f) {
  g_openFiles.insert(f);
  return std::shared_ptr<SqlFile>(f, &SqlFile::release);
}

void SqlFile::release(SqlFile* f) {
  g_openFiles.erase(f);
  bool keep = !g_poolGone && f->own_ && f->poolable_ && !f->damaged_ && f->txSlot < 0;
  if (keep) {
    // No read may stay open: an idle connection holds no lock.
    for (sqlite3_stmt* st = sqlite3_next_stmt(f->own_, nullptr); st;
         st = sqlite3_next_stmt(f->own_, st))
      sqlite3_reset(st);
    FileStamp now;
    keep = sqlite3_get_autocommit(f->own_) && stampOf(f->path_, now) && sameFile(now, f->opened_);
    f->idle_ = now;
  }
  if (!keep) {
    delete f;
    return;
  }
  f->txCache.clear();
  g_pool.idle.push_front(f);
  while (g_pool.idle.size() > kIdleFiles) {
    delete g_pool.idle.back();
    g_pool.idle.pop_back();
  }
}

bool SqlFile::sameLayout(const SqlFile& o) const {
  if (table_ != o.table_ || fieldList_ != o.fieldList_ || extraColumns_ != o.extraColumns_ ||
      placeholders_ != o.placeholders_ || extraFields_ != o.extraFields_ ||
      columns_.size() != o.columns_.size() || keys_.size() != o.keys_.size())
    return false;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Column &a = columns_[i], &b = o.columns_[i];
    if (a.name != b.name || a.kind != b.kind || a.type != b.type || a.places != b.places)
      return false;
  }
  if (readIndexes_.size() != o.readIndexes_.size()) return false;
  for (std::size_t i = 0; i < readIndexes_.size(); ++i)
    if (readIndexes_[i].sql != o.readIndexes_[i].sql) return false;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const KeyInfo &a = keys_[i], &b = o.keys_[i];
    if (a.indexName != b.indexName || a.column != b.column || a.rawColumn != b.rawColumn ||
        a.blankTest != b.blankTest || a.field != b.field || a.normalised != b.normalised ||
        a.text != b.text || a.unique != b.unique)
      return false;
  }
  return true;
}

// The idle connection of the file at want's path, when it still serves:
// the same layout and mode, the path still naming the file it opened,
// untouched since, and its schema checked again. Any other one of that path
// is closed.
SqlFile* SqlFile::takeIdle(const SqlFile& want, OpenMode mode) {
  auto it = std::find_if(g_pool.idle.begin(), g_pool.idle.end(),
                         [&](const SqlFile* f) { return f->path_ == want.path_; });
  if (it == g_pool.idle.end()) return nullptr;
  SqlFile* f = *it;
  g_pool.idle.erase(it);
  // Anything done to the file since (written, its access changed) asks
  // for a fresh open; so does a connection of the process this one was
  // forked from.
  FileStamp now;
  bool ok = f->pid_ == ::getpid() && want.sameLayout(*f) &&
            (mode == OpenMode::ReadOnly || !f->readOnly_) && stampOf(f->path_, now) &&
            sameFile(now, f->opened_) && sameContents(now, f->idle_);
  if (ok) {
    FileStatus ignored;
    ok = f->prepareSchema(false, ignored);
  }
  if (!ok) {
    delete f;
    return nullptr;
  }
  f->base_ = want.base_;
  return f;
}

void SqlFile::followReplacedFiles() {
  FileStatus ignored;
  for (SqlFile* f : std::vector<SqlFile*>(g_openFiles.begin(), g_openFiles.end()))
    f->followReplaced(ignored);
}

}  // namespace rt::detail

namespace rt {

void beginUserStep() {
  detail::nextUserStep(true);
  detail::SqlFile::followReplacedFiles();
}

void closeIdleFiles() {
  detail::g_pool.close();
  // The files may be replaced now: the next opening checks them again.
  detail::forgetChecks();
}

std::size_t idleFiles() { return detail::g_pool.idle.size(); }

}  // namespace rt
