#include "classlib/storedwrite.h"

#include "classlib/errors.h"
#include "classlib/relationmanager.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"

namespace cl {

void SayGone(const FileManager& file) {
  rt::message("El registro de la tabla " + file.label() +
                  " ya no existe (otra estación pudo haberlo eliminado). No se guardó nada.",
              fileErrorName(rt::FileError::NotFound), rt::MessageIcon::Exclamation);
}

Stored WriteOverStored(OverStored& w, FileManager::Snapshot& base) {
  FileManager& f = w.file;
  bool goneOver = false;
  for (;;) {
    if (w.make) {
      f.RestoreBuffer(base);
      if (!w.make()) return Stored::Refused;
      if (f.EqualBuffer(base)) return Stored::Written;
    }
    // What is stored now, before anything is written (a held file is left
    // to the write, which says so).
    rt::TableFile* h = f.handle();
    if (h && w.at && !h->unchanged(w.at, w.make ? base : FileManager::Snapshot{})) {
      if (h->error() == rt::FileError::NotFound) {
        SayGone(f);
        return Stored::Gone;
      }
      if (w.make && !goneOver && h->error() == rt::FileError::Changed) {
        const FileManager::Snapshot made = f.SaveBuffer();
        if (f.TryReget(w.at) == LevelBenign) {
          const FileManager::Snapshot stored = f.SaveBuffer();
          if (!w.make()) return Stored::Refused;
          if (!f.EqualBuffer(made)) {
            w.errors.throwFile(msg::RecordChanged, f.label());
            w.changeSaid = true;
          }
          base = stored;
          goneOver = true;
          continue;
        }
        f.RestoreBuffer(made);
      }
    }
    if (w.make || f.position() != w.at) {
      // Written at its place over what was compared, whatever the file
      // read since.
      const FileManager::Snapshot made = f.SaveBuffer();
      f.TryReget(w.at);
      f.RestoreBuffer(made);
    }
    if ((w.relation ? w.relation->Update() : f.Update()) == LevelBenign) {
      base = f.SaveBuffer();
      return Stored::Written;
    }
    // Another station changed (or removed) the record meanwhile: the
    // managers said so and put the stored record in the buffer. A record
    // that could not be read again (another program holds the file) is no
    // change.
    const rt::FileError why = f.lastStatus().code;
    if ((why == rt::FileError::Changed || why == rt::FileError::NotFound) && h && w.at &&
        !h->unchanged(w.at, base) &&
        (h->error() == rt::FileError::Changed || h->error() == rt::FileError::NotFound)) {
      base = f.SaveBuffer();
      w.changeSaid = true;
      if (!w.make || goneOver) return Stored::Changed;
      goneOver = true;
      continue;
    }
    if (!w.askRetry) return Stored::Failed;
    const int answer = w.errors.throwMessage(msg::RetrySave);
    if (answer == LevelCancel) return Stored::Declined;
    if (answer != LevelBenign) return Stored::Failed;
    rt::retryHeldFiles();
  }
}

}  // namespace cl
