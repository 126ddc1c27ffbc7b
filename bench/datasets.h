#pragma once
// Data folders of a benchmark, one for each size it reads, each made on its
// first use and removed at the end; one at a time is the working folder,
// with the dictionary opened over it.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "benchutil.h"
#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "runtime/tablefile.h"

namespace benchutil {

// Adds `count` records to `t` in one transaction, each filled by fill(i),
// i from 1; false when a write fails.
template <class Fill>
bool addRecords(rt::TableDef& t, int count, Fill fill) {
  rt::TableFile* h = cl::access(t).handle();
  if (!h || !rt::beginTransaction({h}).ok()) return false;
  for (int i = 1; i <= count; ++i) {
    t.record->clear();
    fill(i);
    if (!h->add()) return false;
  }
  return rt::commitTransaction().ok();
}

class Datasets {
 public:
  // build(n) writes the records of the set of size n into the open tables.
  Datasets(std::string prefix, std::initializer_list<rt::TableDef*> tables,
           std::function<bool(int)> build)
      : prefix_(std::move(prefix)), tables_(tables), build_(std::move(build)) {}
  // The program ends with the files open; only the folders go.
  ~Datasets() {
    std::error_code ec;
    for (auto& [n, dir] : dirs_) std::filesystem::remove_all(dir, ec);
  }

  // Makes the set of size n current (built on first use).
  bool use(int n) {
    if (current_ == n) return true;
    if (current_) dict::DictionaryKill();
    current_ = 0;
    const bool fresh = !dirs_.count(n);
    if (fresh) {
      dirs_[n] = newFolder(prefix_);
      if (dirs_[n].empty()) return false;
    }
    rt::setWorkingFolder(dirs_[n]);
    dict::DictionaryInit();
    for (rt::TableDef* t : tables_)
      if (cl::access(*t).Open() != cl::LevelBenign ||
          cl::access(*t).ensureOpen() != cl::LevelBenign)
        return false;
    if (fresh && !build_(n)) return false;
    current_ = n;
    return true;
  }

  // A file of the current set.
  std::string path(const char* file) const {
    return (std::filesystem::path(dirs_.at(current_)) / file).string();
  }

 private:
  std::string prefix_;
  std::vector<rt::TableDef*> tables_;
  std::function<bool(int)> build_;
  std::map<int, std::string> dirs_;
  int current_ = 0;
};

}  // namespace benchutil
