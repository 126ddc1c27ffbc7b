#pragma once
// The file selector: a file dialog with a title and masks; the current
// folder is the same after the dialog as before it. Built on the desktop
// services' dialog (so tests answer it with their file-dialog responder).

#include <string>
#include <utility>
#include <vector>

#include "runtime/desktop.h"

namespace cl {

class FileSelector {
 public:
  void Init(std::string title = "Select A File") {
    title_ = std::move(title);
    masks_.clear();
  }
  void AddMask(std::string description, std::string pattern) {
    masks_.push_back({std::move(description), std::move(pattern)});
  }
  // The chosen file's path; empty when cancelled.
  std::string Ask(bool save = false) const {
    pf::FileDialogRequest r;
    r.save = save;
    r.title = title_;
    r.filters = masks_;
    auto chosen = pf::fileDialog(r);
    return chosen ? *chosen : std::string();
  }

 private:
  std::string title_ = "Select A File";
  std::vector<pf::FileFilter> masks_;
};

}  // namespace cl
