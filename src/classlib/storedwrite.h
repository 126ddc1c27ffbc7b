#pragma once
// Writing a record over the one stored at its place, as a form does when it
// saves a change or a document's totals: what is stored is compared with
// what the form read before anything is written, so that another station's
// change is never written over unseen, and a record another station
// deleted is said to be gone, once.
//
//   cl::FileManager::Snapshot base = stored;  // the record as the form read it
//   cl::OverStored w{table, position, errs()};
//   w.make = [] { return workOutTotals(); };   // in the buffer, from the base
//   switch (cl::WriteOverStored(w, base)) {
//     case cl::Stored::Written: ...            // base: what was written
//     case cl::Stored::Gone: ...               // said; close without storing
//     default: ...                             // said; nothing written
//   }

#include <functional>

#include "classlib/filemanager.h"

namespace cl {

class ErrorManager;
class RelationManager;

struct OverStored {
  OverStored(FileManager& f, FileManager::Position where, ErrorManager& e,
             RelationManager* through = nullptr)
      : file(f), at(where), errors(e), relation(through) {}

  FileManager& file;
  FileManager::Position at;
  ErrorManager& errors;
  // Writes through the relation manager (its update rules) when set.
  RelationManager* relation;
  // What to write, made in the buffer out of the record as stored, which
  // the buffer holds when it runs; false when it may not be written. With
  // `make`, another station's change is gone over once: `make` runs again
  // over the record as stored and that is written; the change is shown
  // (message 8) unless `make` made of it what it made of the form's copy
  // (the other station changed only what `make` works out). Without it the
  // buffer is written as it stands, and another station's change refuses
  // it (reported; the stored record is put in the buffer).
  std::function<bool()> make;
  // A write that fails for another reason (a held file) asks message 37
  // and writes again on Yes; false: Failed at once (inside a transaction,
  // whose commit would fail).
  bool askRetry = true;
  // Out: another station's change was said (message 8, or the managers'
  // 7 or 8): the form shows the stored record rather than its own.
  bool changeSaid = false;
};

enum class Stored {
  Written,  // written; or nothing to write (`make` left the record as stored)
  Changed,  // refused over another station's change (reported, the stored record shown)
  Gone,     // another station deleted the record: said (SayGone); nothing written
  Refused,  // `make` said no
  Failed,   // reported; nothing written (Cancel to message 37, or no retry)
  Declined  // No to message 37
};

// `base`: the record as stored, as the form last read or wrote it (with
// `make`, what it starts from). After Written it holds what was written;
// after another station's change, the record as stored.
Stored WriteOverStored(OverStored& w, FileManager::Snapshot& base);

// Says that another station deleted the record of `file` (nothing was
// stored). The form that meets it says so once and closes.
void SayGone(const FileManager& file);

}  // namespace cl
