/*
 * Deletes the rows of one table that lie in a date range, following its relation rules.
 * PurgeByDate opens the table, collects with reach() the files the deletes can touch, and puts
 * them in one transaction if distinctFiles() is within the limit. It then walks the date key from
 * the first day to the last and commits. findPurgeTable supplies the table settings for a
 * procedure name.
 */
#include "shell/purge.h"

#include <algorithm>
#include <memory>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/operations.h"
#include "runtime/tablefile.h"

namespace shell {

namespace {

// The managers a delete of `rm`'s records writes or reads through its rules,
// its own included.
void reach(cl::RelationManager& rm, std::vector<cl::FileManager*>& out) {
  // Ends the recursion when rules form a loop, A to B and back to A; this works because a manager
  // is added before its children are visited.
  if (std::find(out.begin(), out.end(), &rm.file()) != out.end()) return;
  out.push_back(&rm.file());
  auto visit = [&](cl::RelationManager& from) {
    for (const cl::RelationManager::Entry& e : from.relations()) {
      if (e.deleteMode() == rt::RelationRule::None || !e.file) continue;
      if (cl::RelationManager* child = cl::findRelate(e.def.child)) reach(*child, out);
    }
  };
  if (cl::RelationManager* base = rm.aliasOf()) visit(*base);
  visit(rm);
}

std::size_t distinctFiles(const std::vector<cl::FileManager*>& managers) {
  std::vector<const cl::FileManager*> owners;
  for (cl::FileManager* m : managers) {
    // An alias and its base share one owner and count as one file: three managers, two of them
    // with the same owner, give 2.
    const cl::FileManager* o = &m->fileOwner();
    if (std::find(owners.begin(), owners.end(), o) == owners.end()) owners.push_back(o);
  }
  return owners.size();
}

}  // namespace

const std::vector<PurgeTable>& purgeTables() {
  static const std::vector<PurgeTable> tables = {
      {"eliminaCargas", "Eliminar cargas de combustible", &dict::cargas, &dict::CAR.KeyFecha,
       &dict::CAR.FECHA},
      {"eliminaInfracciones", "Eliminar infracciones", &dict::infracciones, &dict::INF.keyFecha,
       &dict::INF.FECHA},
      {"eliminaBitacora", "Eliminar eventos de la bitácora", &dict::bitacora, &dict::BIT.keyFecha,
       &dict::BIT.FECHA},
      {"eliminaSiniestros", "Eliminar siniestros", &dict::siniestros, &dict::SIN.keyFecha,
       &dict::SIN.FECHA},
  };
  return tables;
}

// The pointer leads into the static list above and stays valid; null for an unknown name.
const PurgeTable* findPurgeTable(const std::string& procedure) {
  for (const PurgeTable& t : purgeTables())
    if (t.procedure == procedure) return &t;
  return nullptr;
}

PurgeResult PurgeByDate(const PurgeTable& purge, rt::DayNumber from, rt::DayNumber to,
                        const std::function<void()>& afterRow) {
  PurgeResult result;
  cl::RelationManager& rm = cl::relate(*purge.table);
  cl::FileManager& fm = rm.file();
  if ((result.level = rm.Open()) != cl::LevelBenign) return result;

  // The batch: every file the deletes reach, written once at the end. Too
  // many files for one transaction: each delete is then its own.
  std::vector<cl::FileManager*> files;
  reach(rm, files);
  std::unique_ptr<cl::Transaction> batch;
  if (distinctFiles(files) <= static_cast<std::size_t>(rt::kMaxTransactionFiles)) {
    batch = std::make_unique<cl::Transaction>(files);
    if (batch->status() != cl::LevelBenign) {
      result.level = batch->status();
      batch.reset();
      rm.Close();
      return result;
    }
  }

  // The date must be in the buffer before SetOrderFrom, which starts there. If `from` is later
  // than `to`, the first row read already ends the loop and nothing is deleted.
  fm.record().clear();
  *purge.dateField = from;
  fm.SetOrderFrom(*purge.dateKey);
  while (fm.Next() == cl::LevelBenign) {
    if (purge.dateField->get() > to) break;
    if (rm.Delete(/*ask=*/false) == cl::LevelBenign) ++result.deleted;
    if (afterRow) afterRow();
  }

  if (batch && batch->Commit() != cl::LevelBenign) {
    cl::errors().throwFile(cl::msg::LogoutFailed, fm.label(),
                           cl::fileStatusText(rt::lastFileStatus()));
    result.level = cl::LevelNotify;
    // The failed batch wrote nothing, so the count made in the loop no longer holds.
    result.deleted = 0;
  }
  // The transaction object goes before the files it covers are closed.
  batch.reset();
  rm.Close();
  return result;
}

}  // namespace shell
