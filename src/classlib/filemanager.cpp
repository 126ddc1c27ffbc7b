/*
 * Gives buffered access to the records of one table: opening its file late, reading it by key,
 * position or order, numbering new records, and writing or deleting them. Reads and writes pass
 * through access(), which registers the keys and opens the file once a procedure has counted
 * itself in. A good read ends in remember(), which pairs the position with the values as read; a
 * later update starts from that pair. On failure noteFailure() copies the driver's status,
 * recoverDamaged() may rebuild the keys for another try, and report() turns the status into a
 * message and a level.
 */
#include "classlib/filemanager.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"

namespace cl {

namespace {

constexpr int kPage = 128;
constexpr int kQuickScanPage = 1024;
// Attempts of a placeholder before message 35: the first and three retries.
constexpr int kNumberAttempts = 4;

}  // namespace

FileManager::FileManager(rt::TableDef& table) : table_(table), errors_(&cl::errors()) {}

FileManager::~FileManager() = default;

void FileManager::Init() {
  killed_ = false;
  initialised_ = false;
  useCount_ = 0;
  placeholder_ = 0;
  position_ = 0;
  if (table_.isAlias()) aliased_ = findAccess(table_.base);
  if (!file_) file_ = std::make_unique<rt::TableFile>(table_);
}

void FileManager::Kill() {
  closeFile();
  file_.reset();
  keys_.clear();
  initialised_ = false;
  killed_ = true;
}

// With use count 0 the keys are registered and the file stays closed; with a count above 0 it is
// opened too. So success here does not mean an open file, and access() checks the count itself.
int FileManager::UseFile() {
  if (killed_ || !file_) {
    status_ = rt::FileStatus(rt::FileError::NotOpen);
    return report(msg::UseClosedFile);
  }
  // Runs once per Init. create and lockRecover get their defaults here, so a caller that wants
  // other values has to set them after Open() and before the first access.
  if (!initialised_) {
    inUse_ = true;
    create = true;
    lockRecover = 10;
    keys_ = record().keys();
    initialised_ = true;
    inUse_ = false;
  }
  if (useCount_ > 0 && !file_->isOpen()) return openPhysically();
  return LevelBenign;
}

int FileManager::Open() {
  if (killed_ || !file_) {
    status_ = rt::FileStatus(rt::FileError::NotOpen);
    return report(msg::UseClosedFile);
  }
  if (!initialised_) UseFile();
  ++useCount_;
  return LevelBenign;
}

// After two Open() calls the first Close() lowers the count to 1 and leaves the file open; the
// second reaches 0 and closes it. A file taking part in a transaction stays open even at 0.
int FileManager::Close() {
  if (useCount_ == 0) return LevelNotify;
  if (--useCount_ == 0 && file_ && file_->isOpen() && !rt::inTransaction(*file_)) {
    file_->close();
    orderPending_ = true;
  }
  return LevelBenign;
}

void FileManager::closeFile() {
  useCount_ = 0;
  if (file_ && file_->isOpen()) file_->close();
  orderPending_ = true;
}

bool FileManager::physicallyOpen() const { return file_ && file_->isOpen(); }

bool FileManager::readOnly() const { return file_ && file_->isOpen() && file_->readOnly(); }

// False until the first use, because keys_ is empty before UseFile() fills it.
bool FileManager::hasAutoInc() const {
  return std::any_of(keys_.begin(), keys_.end(), [](rt::Key* k) { return k->autoNumber(); });
}

// Tries write access twice, then read-only access. status_ is noted after each failed try, since
// the next branch is chosen by it: NoAccess leads to the next try, other codes drop to the checks
// at the end.
int FileManager::openPhysically() {
  file_->setCreate(create);
  file_->setPageSize(quickScan_ ? kQuickScanPage : kPage);
  orderPending_ = true;
  if (file_->open(rt::OpenMode::ReadWrite)) {
    removeAbandoned();
    return LevelBenign;
  }
  noteFailure();
  if (status_.code == rt::FileError::NoAccess) {
    // The recovery option: one more try for a file left locked.
    if (file_->open(rt::OpenMode::ReadWrite)) return LevelBenign;
    noteFailure();
    if (status_.code == rt::FileError::NoAccess) {
      reportNoWriting();
      if (file_->open(rt::OpenMode::ReadOnly)) return LevelBenign;
      noteFailure();
      if (status_.code != rt::FileError::Locked) return report(msg::OpenFailed);
    }
  }
  // Another program's lock is no failure of the file: the access that
  // opened it fails (message 31) and may be tried again.
  if (status_.code == rt::FileError::Locked)
    return reportLocks ? report(msg::RecordHeld) : LevelNotify;
  if (status_.code == rt::FileError::CannotCreate) return report(msg::CreateFailed);
  return report(msg::OpenFailed);
}

// Write access refused: message 2 for the table; for a folder where nothing
// may be written (every table in it is read-only) one message, naming it.
void FileManager::reportNoWriting() {
  std::filesystem::path folder = std::filesystem::path(file_->path()).parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK) != 0) {
    // Shared by all managers of the program, so three tables in one read-only folder give one
    // message. The name is made absolute and normal first: data and ./data count as the same
    // folder.
    static std::set<std::string> told;
    std::error_code ec;
    const std::string name = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (told.insert(name).second) errors_->throwFile(msg::FolderReadOnly, name);
    return;
  }
  report(msg::AccessDenied);
}

// Placeholders of programs that ended with a new record open go, with the
// rows their delete rules take along. Quietly and without waiting: another
// program holding the file leaves them for a later opening.
void FileManager::removeAbandoned() {
  FileManager& owner = fileOwner();
  // The mark is kept in the owner, so a base table and its aliases share it: an opening that
  // happens during the removal returns here instead of starting another.
  if (owner.removing_ || !hasAutoInc() || rt::transactionActive() || file_->readOnly()) return;
  std::vector<Position> gone = file_->abandonedPlaceholders();
  if (gone.empty()) return;
  owner.removing_ = true;
  const int wait = rt::lockWait();
  rt::setLockWait(0);
  // The file can be opened by a read whose key value already waits in the buffer. The removals may
  // load other records there, so the buffer, the values as read, the position and the status are
  // all put back at the end.
  const Snapshot buffer = SaveBuffer();
  const Snapshot asRead = asRead_;
  const Position position = position_;
  const rt::FileStatus status = status_;
  RelationManager* rm = findRelate(&fileOwner().table());
  for (Position p : gone) {
    if (rm)
      rm->RemoveAbandoned(p);
    else
      file_->remove(p);
  }
  RestoreBuffer(buffer);
  asRead_ = asRead;
  position_ = position;
  status_ = status;
  orderPending_ = true;
  rt::setLockWait(wait);
  owner.removing_ = false;
}

int FileManager::ensureOpen() {
  int rc = UseFile();
  if (rc != LevelBenign) return rc;
  if (!file_->isOpen()) return openPhysically();
  return LevelBenign;
}

int FileManager::access() {
  int rc = UseFile();
  if (rc != LevelBenign) return rc;
  if (useCount_ == 0) {
    status_ = rt::FileStatus(rt::FileError::NotOpen);
    return report(msg::UseClosedFile);
  }
  return LevelBenign;
}

// Position and values must change together: updateImpl() hands both to the driver, which compares
// the stored record with asRead_ before writing at position_.
void FileManager::remember() {
  position_ = file_->position();
  asRead_ = record().snapshot();
}

void FileManager::noteFailure() { status_ = file_->status(); }

std::string FileManager::errorText() const { return fileStatusText(status_); }

// The text comes from status_, so the status has to be set before a message is reported. The level
// returned is the error manager's answer; for message 35 LevelBenign means another try.
int FileManager::report(int id, std::string_view message) {
  return errors_->throwFile(id, label(), errorText(), message);
}

// True means the keys were rebuilt and the caller may repeat its operation. For any status but
// Damaged it returns false without a message, so callers can ask it after any failure.
bool FileManager::recoverDamaged() {
  if (status_.code != rt::FileError::Damaged) return false;
  // Damage the check of its pages found ends the program as at its opening:
  // nothing is written to the file, not even a rebuilt key.
  if (file_->failedCheck()) {
    report(msg::OpenFailed);
    return false;
  }
  report(msg::RebuildKey);
  if (!file_->rebuildKeys()) {
    noteFailure();
    report(msg::RebuildFailed);
    return false;
  }
  return true;
}

// --- Reads -------------------------------------------------------------------

int FileManager::quietFailure() {
  // Quiet about what is not there, never about another program's lock.
  if (status_.code == rt::FileError::Locked && reportLocks) report(msg::RecordHeld);
  return LevelNotify;
}

int FileManager::TryFetch(rt::Key& key) {
  int rc = access();
  if (rc != LevelBenign) return rc;
  if (file_->fetch(key)) {
    remember();
    return LevelBenign;
  }
  noteFailure();
  if (recoverDamaged() && file_->fetch(key)) {
    remember();
    return LevelBenign;
  }
  return quietFailure();
}

int FileManager::Fetch(rt::Key& key) {
  int rc = TryFetch(key);
  // A lock has already been reported by the quiet read, or is left to the caller when reportLocks
  // is off, so message 1 is not added to it.
  if (rc != LevelNotify || status_.code == rt::FileError::Locked) return rc;
  return report(msg::RetrievalError);
}

int FileManager::FetchOrClear(rt::Key& key) {
  int rc = TryFetch(key);
  if (rc == LevelNotify) record().clear();
  return rc;
}

int FileManager::TryReget(Position pos) {
  int rc = access();
  if (rc != LevelBenign) return rc;
  if (file_->fetch(pos)) {
    remember();
    return LevelBenign;
  }
  noteFailure();
  return quietFailure();
}

void FileManager::SetOrder(rt::Key& key) {
  order_ = &key;
  orderMode_ = OrderMode::Key;
  orderPending_ = true;
}

void FileManager::SetOrderFrom(rt::Key& key) {
  order_ = &key;
  orderMode_ = OrderMode::KeyFrom;
  // The start value is copied now, because the reads that follow overwrite the buffer it comes
  // from.
  orderFrom_ = key.component().value();
  orderPending_ = true;
}

void FileManager::SetRecordOrder() {
  order_ = nullptr;
  orderMode_ = OrderMode::Record;
  orderPending_ = true;
}

void FileManager::applyOrder() {
  // Orders are applied at the next sequential read, when the file is known to be open. The flag
  // then stays down so that further reads go on from the last record instead of starting over.
  if (!orderPending_) return;
  switch (orderMode_) {
    case OrderMode::Record:
      file_->setRecordOrder();
      break;
    case OrderMode::Key:
      file_->setOrder(*order_);
      break;
    case OrderMode::KeyFrom:
      file_->setOrderFrom(*order_, orderFrom_);
      break;
  }
  orderPending_ = false;
}

// Once the file is open, LevelNotify stands for its end and LevelFatal for a read that failed, so
// a loop can tell a finished scan from a broken one. The quiet variants skip message 1 but still
// report a lock.
int FileManager::readSequential(bool forward, bool reportErrors) {
  int rc = access();
  if (rc != LevelBenign) return rc;
  applyOrder();
  if (forward ? file_->next() : file_->previous()) {
    remember();
    return LevelBenign;
  }
  noteFailure();
  if (status_.code == rt::FileError::EndOfFile) return LevelNotify;
  // A damaged key met on the way is rebuilt (message 30) and the read goes
  // on from where it was; a failed rebuild has ended the program (29).
  if (status_.code == rt::FileError::Damaged) {
    if (!recoverDamaged()) return LevelFatal;
    if (forward ? file_->next() : file_->previous()) {
      remember();
      return LevelBenign;
    }
    noteFailure();
    if (status_.code == rt::FileError::EndOfFile) return LevelNotify;
  }
  if (status_.code == rt::FileError::Locked) {
    if (reportLocks) report(msg::RecordHeld);
  } else if (reportErrors) {
    report(msg::RetrievalError);
  }
  return LevelFatal;
}

int FileManager::Next() { return readSequential(true, true); }
int FileManager::Previous() { return readSequential(false, true); }
int FileManager::TryNext() { return readSequential(true, false); }
int FileManager::TryPrevious() { return readSequential(false, false); }

void FileManager::setQuickScan(bool on) {
  quickScan_ = on;
  if (file_) file_->setPageSize(on ? kQuickScanPage : kPage);
}

// --- New records ---------------------------------------------------------------

void FileManager::PrimeFields() {
  if (table_.primeFields) {
    table_.primeFields(record());
    return;
  }
  // An alias is primed by its base table and takes what the priming set.
  if (!aliased_ || !aliased_->table().primeFields) return;
  // The base's own buffer is borrowed: saved, cleared so that its current record is not taken for
  // initial values, primed, copied from and restored. Fields are paired by index up to the shorter
  // list, and one left blank by the priming does not overwrite the alias's field.
  rt::Record& base = aliased_->record();
  Snapshot kept = base.snapshot();
  base.clear();
  aliased_->PrimeFields();
  const auto& from = base.fields();
  const auto& to = record().fields();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (!from[i]->isBlank()) to[i]->assign(from[i]->value());
  base.restore(kept);
}

int FileManager::PrimeRecord(bool keepBuffer) {
  int rc = access();
  if (rc != LevelBenign) return rc;
  if (!keepBuffer) record().clear();
  PrimeFields();
  // With an auto-numbered key the record is already in the file when this succeeds; the caller
  // ends it with Insert() or CancelAutoNumber().
  if (hasAutoInc()) return PrimeAutoNumber();
  return LevelBenign;
}

bool FileManager::giveNumbers() {
  for (rt::Key* k : keys_)
    if (k->autoNumber() && !giveNumber(*k)) return false;
  return true;
}

bool FileManager::giveNumber(rt::Key& k) {
  rt::Field& f = k.component();
  rt::Decimal last;
  // With "9" and "10" stored, the last text is "9" and would give 10 again; the scan finds 10 and
  // gives 11.
  if (f.isText()) {
    // Text numbers do not sort as numbers ("9" after "10"): take the
    // highest number held, not the last text.
    Snapshot kept = record().snapshot();
    file_->setOrder(k);
    while (file_->next()) {
      rt::Decimal d = f.value().toDecimal();
      if (d > last) last = d;
    }
    // The scan has replaced the caller's order in the driver, so it has to be applied again.
    orderPending_ = true;
    // A scan that stopped before the end may have missed the highest number, so its result is not
    // used.
    bool ended = file_->error() == rt::FileError::EndOfFile;
    record().restore(kept);
    if (!ended) {
      noteFailure();
      return false;
    }
  } else if (!file_->lastValue(k, last)) {
    noteFailure();
    return false;
  }
  f.assign(rt::Value(last + rt::Decimal(1)));
  return true;
}

int FileManager::numberAndAdd(bool reportErrors) {
  for (;;) {
    // A file another program holds is waited for once, not once per number.
    for (int attempt = 0; attempt < kNumberAttempts; ++attempt) {
      // Numbers are taken afresh in each attempt: another program may store the same number
      // between the reading of the last value and the adding of the placeholder.
      if (giveNumbers()) {
        Position pos = file_->addPlaceholder();
        if (pos) return static_cast<int>(LevelBenign);
        noteFailure();
      }
      if (status_.code == rt::FileError::Locked) break;
      if (status_.code == rt::FileError::Damaged && !recoverDamaged()) return LevelFatal;
    }
    if (!reportErrors) return LevelNotify;
    if (report(msg::AutoIncError) != LevelBenign) return LevelCancel;
    // Trying again waits for a file still held, as the first try did.
    rt::retryHeldFiles();
  }
}

int FileManager::PrimeAutoNumber() {
  int rc = access();
  if (rc != LevelBenign) return rc;
  rc = numberAndAdd(true);
  if (rc != LevelBenign) return rc;
  remember();
  placeholder_ = position_;
  placeholderFile_ = file_->fileId();
  return LevelBenign;
}

FileManager::Placeholder FileManager::FollowPlaceholder() {
  if (!placeholder_) return Placeholder::Held;
  if (access() != LevelBenign) return Placeholder::Failed;
  // The file the name gives now is read for it first.
  const bool held = file_->holdsPlaceholder(placeholder_);
  if (!held) noteFailure();
  if (file_->fileId() == placeholderFile_) return Placeholder::Held;
  if (held) {
    // A copy taken with the placeholder in it.
    placeholderFile_ = file_->fileId();
    return Placeholder::Held;
  }
  if (status_.code != rt::FileError::NotFound) return Placeholder::Failed;
  // Each number another record holds there is given again.
  std::vector<rt::Key*> renumbered;
  Position pos = 0;
  // The driver names the key that collided, and that key alone gets a new number. If the buffer
  // holds 120 and the file there has 120 too and ends at 134, the second try adds 135. A collision
  // on a key without automatic numbers cannot be solved this way and fails.
  for (int attempt = 0; attempt < 2 * kNumberAttempts && !pos; ++attempt) {
    pos = file_->addPlaceholder();
    if (pos) break;
    noteFailure();
    rt::Key* taken = nullptr;
    if (status_.code == rt::FileError::DuplicateKey)
      for (rt::Key* k : keys_)
        if (k->autoNumber() && k->registeredName() == status_.key) taken = k;
    if (!taken || !giveNumber(*taken)) return Placeholder::Failed;
    if (std::find(renumbered.begin(), renumbered.end(), taken) == renumbered.end())
      renumbered.push_back(taken);
  }
  if (!pos) return Placeholder::Failed;
  remember();
  placeholder_ = pos;
  placeholderFile_ = file_->fileId();
  for (rt::Key* k : renumbered)
    if (linked(*k)) return Placeholder::Renumbered;
  return Placeholder::Taken;
}

bool FileManager::linked(const rt::Key& key) {
  RelationManager* rm = findRelate(&fileOwner().table());
  if (!rm) return false;
  for (const RelationManager::Entry& e : rm->relations()) {
    if (!e.parentSide) continue;
    for (const rt::RelationLink& l : e.def.links)
      if (l.parent->index() == key.component().index()) return true;
  }
  return false;
}

int FileManager::reportRenumbered() { return errors_->throwFile(msg::FileReplaced, label()); }

bool FileManager::numberTaken() const {
  if (status_.code != rt::FileError::DuplicateKey) return false;
  return std::any_of(keys_.begin(), keys_.end(), [this](rt::Key* k) {
    return k->autoNumber() && k->registeredName() == status_.key;
  });
}

int FileManager::insertImpl(bool reportErrors) {
  int rc = access();
  if (rc != LevelBenign) return rc;
  // Three ways to store follow: a placeholder is settled, a blank automatic number is given before
  // adding, and anything else is added as it stands.
  bool needsNumber = !placeholder_ && std::any_of(keys_.begin(), keys_.end(), [](rt::Key* k) {
    return k->autoNumber() && k->component().isBlank();
  });
  bool ok = false;
  if (placeholder_) {
    const Placeholder followed = FollowPlaceholder();
    // Rows linked to the old numbers (a document's lines) are another
    // record's now: the record is not stored without them unsaid.
    if (followed == Placeholder::Renumbered) return reportErrors ? reportRenumbered() : LevelNotify;
    ok = followed != Placeholder::Failed && file_->settle(placeholder_);
  } else if (needsNumber) {
    // Numbers are given now; only a number taken meanwhile is worth
    // another try, any other failure is the record's own.
    for (int attempt = 0; attempt < kNumberAttempts && !ok; ++attempt) {
      if (!giveNumbers()) break;
      ok = file_->add() != 0;
      if (!ok) noteFailure();
      if (!ok && !numberTaken()) break;
    }
  } else {
    ok = file_->add() != 0;
  }
  if (ok) {
    // Cleared once the record is stored, so a later CancelAutoNumber() finds nothing to delete.
    placeholder_ = 0;
    remember();
    return LevelBenign;
  }
  if (!needsNumber) noteFailure();
  if (recoverDamaged()) return insertImpl(reportErrors);
  if (!reportErrors) return LevelNotify;
  if (needsNumber && numberTaken()) {
    // The numbers are blanked so that the repeated call sees needsNumber again; otherwise it would
    // add the record with the number just refused.
    for (rt::Key* k : keys_)
      if (k->autoNumber()) k->component().clear();
    return report(msg::AutoIncError) == LevelBenign ? insertImpl(true) : LevelCancel;
  }
  if (status_.code == rt::FileError::DuplicateKey) {
    std::string name = status_.key;
    return report(msg::DuplicateKey, name);
  }
  return report(msg::AddFailed);
}

int FileManager::Insert() { return insertImpl(true); }
int FileManager::TryInsert() { return insertImpl(false); }

// --- Changes -------------------------------------------------------------------

int FileManager::updateImpl(bool reportErrors, int changedMessage) {
  int rc = access();
  if (rc != LevelBenign) return rc;
  // Position 0 means that nothing was read yet or that the last record was deleted; there is no
  // record to write over.
  if (!position_) {
    status_ = rt::FileStatus(rt::FileError::Invalid);
    return reportErrors ? report(msg::PutFailed) : LevelNotify;
  }
  if (file_->put(position_, asRead_)) {
    remember();
    return LevelBenign;
  }
  noteFailure();
  if (status_.code == rt::FileError::Changed || status_.code == rt::FileError::NotFound) {
    if (!reportErrors) return LevelNotify;
    // After a change by another program the buffer takes the stored record and asRead_ becomes
    // that version, so a second Update() is checked against it. The status is put back, so
    // lastStatus() still says why the write was refused.
    rt::FileStatus why = status_;
    report(changedMessage);
    // The stored record is shown now (the message says so).
    if (why.code == rt::FileError::Changed && file_->fetch(position_)) remember();
    status_ = why;
    return LevelNotify;
  }
  if (recoverDamaged()) return updateImpl(reportErrors, changedMessage);
  if (!reportErrors) return LevelNotify;
  if (status_.code == rt::FileError::DuplicateKey) {
    std::string name = status_.key;
    return report(msg::DuplicateKey, name);
  }
  return report(msg::PutFailed);
}

int FileManager::Update() { return updateImpl(true, msg::ChangedByOther); }
int FileManager::TryUpdate() { return updateImpl(false, msg::ChangedByOther); }

int FileManager::deleteImpl(bool reportErrors) {
  int rc = access();
  if (rc != LevelBenign) return rc;
  bool ok = position_ != 0 && file_->remove(position_);
  if (!ok) {
    if (position_)
      noteFailure();
    else
      status_ = rt::FileStatus(rt::FileError::Invalid);
    return reportErrors ? report(msg::DeleteFailed) : LevelNotify;
  }
  if (placeholder_ == position_) placeholder_ = 0;
  // Until another record is read or added, a further Update() or Delete() fails with Invalid.
  position_ = 0;
  return LevelBenign;
}

int FileManager::Delete() { return deleteImpl(true); }
int FileManager::TryDelete() { return deleteImpl(false); }

int FileManager::CancelAutoNumber() {
  if (!placeholder_) return LevelBenign;
  int rc = access();
  if (rc != LevelBenign) return rc;
  if (!file_->holdsPlaceholder(placeholder_) && file_->fileId() != placeholderFile_) {
    noteFailure();
    if (status_.code != rt::FileError::NotFound) return LevelNotify;
    // Not in the file there now (another program replaced it): nothing of
    // the new record is stored.
    if (position_ == placeholder_) position_ = 0;
    placeholder_ = 0;
    return LevelBenign;
  }
  Position pos = placeholder_;
  // Forgotten before the removal, so hasPlaceholder() is false even when the removal fails.
  placeholder_ = 0;
  if (!file_->remove(pos)) {
    noteFailure();
    if (status_.code != rt::FileError::NotFound) return LevelNotify;
  }
  if (position_ == pos) position_ = 0;
  return LevelBenign;
}

// --- Buffers -------------------------------------------------------------------

FileManager::Snapshot FileManager::SaveBuffer() const { return record().snapshot(); }

void FileManager::RestoreBuffer(const Snapshot& s) { record().restore(s); }

bool FileManager::EqualBuffer(const Snapshot& s) const {
  const auto& fields = record().fields();
  if (fields.size() != s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!rt::identical(fields[i]->value(), s[i])) return false;
  return true;
}

}  // namespace cl
