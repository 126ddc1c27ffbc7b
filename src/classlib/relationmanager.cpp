#include "classlib/relationmanager.h"

#include <algorithm>
#include <set>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "runtime/text.h"

namespace cl {

namespace {

using Position = FileManager::Position;

// The field of `rec` that stands where `f` stands in its own record: the
// field itself, or the same field of an alias's record.
rt::Field& sameField(rt::Field& f, rt::Record& rec) {
  if (f.owner() == &rec) return f;
  return *rec.fields()[f.index()];
}

bool equalKeyValue(const rt::Field& childField, const rt::Value& a, const rt::Value& b,
                   bool noCase) {
  if (childField.isText() || a.isText() || b.isText()) {
    return noCase ? rt::compareKeyText(a.toText(), b.toText()) == 0
                  : rt::compareText(a.toText(), b.toText()) == 0;
  }
  if (a.kind() == rt::Value::Kind::Real || b.kind() == rt::Value::Kind::Real)
    return a.toDouble() == b.toDouble();
  return a.number() == b.number();
}

bool blankValue(const rt::Value& v) { return !v.truthy(); }

// The base file a manager reads and writes.
FileManager* owner(FileManager* fm) { return &fm->fileOwner(); }

// Sets the lock wait to at most the logout timeout while alive.
class LockWaitScope {
 public:
  explicit LockWaitScope(int seconds) : old_(rt::lockWait()) {
    if (seconds > 0) rt::setLockWait(std::min(old_, seconds * 1000));
  }
  ~LockWaitScope() { rt::setLockWait(old_); }
  LockWaitScope(const LockWaitScope&) = delete;
  LockWaitScope& operator=(const LockWaitScope&) = delete;

 private:
  int old_;
};

// Set while abandoned placeholders are removed: their deletes say nothing.
bool g_quiet = false;

}  // namespace

std::function<void()>& betweenDeleteSteps() {
  static std::function<void()> f;
  return f;
}

namespace {

// Message 24 for a transaction that could not begin: it names the table
// whose file another program holds, else the first table of the work.
int beginFailed(const rt::FileStatus& st, const std::string& first) {
  if (g_quiet) return LevelNotify;
  // A damaged file (found so before its first write) ends the program as
  // at its opening.
  const int id = st.code == rt::FileError::Damaged ? msg::OpenFailed : msg::LogoutFailed;
  return errors().throwFile(id, st.table.empty() ? first : st.table, fileStatusText(st));
}

}  // namespace

// The work of a delete or a change with rules: which files it reaches, the
// walk over the children and its failures.
class Cascade {
 public:
  enum Outcome { Ok, Failed, Restricted, Gone, NotStarted };

  Outcome outcome = Ok;

  // With `gone`, the record is no longer stored: its children left with
  // those values are deleted (a sweep after the record's own step).
  static Outcome deleteStep(RelationManager& rm, FileManager::Position pos,
                            const std::vector<RelationManager::Entry*>& rules, bool self,
                            const std::vector<FileManager*>& managers,
                            const FileManager::Snapshot* gone = nullptr);
  static Outcome deleteTree(RelationManager& rm, FileManager::Position pos);

  // Managers reachable from rm through relations whose rule is not none
  // (for deletes or updates), rm's own included.
  void reach(RelationManager& rm, bool forDelete, std::vector<FileManager*>& out) {
    if (std::find(out.begin(), out.end(), &rm.file()) != out.end()) return;
    out.push_back(&rm.file());
    for (RelationManager::Entry* e : rm.ruleRelations(forDelete)) {
      RelationManager* child = findRelate(e->def.child);
      if (child) reach(*child, forDelete, out);
    }
  }

  static std::vector<FileManager*> distinctFiles(const std::vector<FileManager*>& managers) {
    std::vector<FileManager*> files;
    for (FileManager* m : managers)
      if (std::find(files.begin(), files.end(), owner(m)) == files.end()) files.push_back(owner(m));
    return files;
  }

  static std::size_t fileCount(const std::vector<FileManager*>& managers) {
    return distinctFiles(managers).size();
  }

  // Opens every manager (counted) for the work; closed by the destructor.
  bool openAll(const std::vector<FileManager*>& managers) {
    for (FileManager* m : managers) {
      if (std::find(opened_.begin(), opened_.end(), m) != opened_.end()) continue;
      if (m->Open() != LevelBenign) return false;
      opened_.push_back(m);
      if (m->ensureOpen() != LevelBenign) return false;
    }
    return true;
  }

  ~Cascade() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->Close();
  }

  // Whether the file of fm (opened by openAll) could be written now; false
  // with fm's status set when another program has it.
  bool probe(FileManager& fm) {
    FileManager& f = *owner(&fm);
    rt::FileStatus st = rt::probeFile(*f.handle());
    if (st.ok()) return true;
    f.status_ = st;
    return failed(f);
  }

  // Children of the record `rec` (of rm) through e: their positions.
  bool children(RelationManager::Entry& e, rt::Record& rec, std::vector<Position>& out) {
    out.clear();
    if (!e.file || !e.def.childKey || e.def.links.empty()) return true;
    std::vector<rt::Value> values;
    for (const rt::RelationLink& l : e.def.links) {
      rt::Value v = sameField(*l.parent, rec).value();
      if (blankValue(v)) return true;  // a blank link reaches nobody
      values.push_back(std::move(v));
    }
    // Children of a value another parent still holds are that one's too.
    bool shared = false;
    if (!heldElsewhere(e, rec, shared)) return false;
    if (shared) return true;
    rt::Key& key = *e.def.childKey;
    rt::TableFile& h = *e.file->handle();
    // Start at the value of the link on the key's field.
    std::size_t keyLink = 0;
    for (std::size_t i = 0; i < e.def.links.size(); ++i)
      if (e.def.links[i].child == &key.component()) keyLink = i;
    rt::Record& child = e.file->record();
    FileManager::Snapshot kept = child.snapshot();
    h.setOrderFrom(key, values[keyLink]);
    e.file->orderPending_ = true;
    bool ok = true;
    while (h.next()) {
      bool match = true;
      for (std::size_t i = 0; i < e.def.links.size() && match; ++i) {
        rt::Field& cf = sameField(*e.def.links[i].child, child);
        match = equalKeyValue(cf, cf.value(), values[i], key.noCase());
      }
      if (!match) break;
      out.push_back(h.position());
    }
    if (h.error() != rt::FileError::None && h.error() != rt::FileError::EndOfFile) ok = false;
    child.restore(kept);
    if (!ok) failed(*e.file);
    return ok;
  }

  // Whether a parent row other than rec's (read last through the parent's
  // manager) holds rec's value of a shared link. False after a failed read.
  bool heldElsewhere(RelationManager::Entry& e, rt::Record& rec, bool& held) {
    held = false;
    rt::Key* key = e.def.sharedBy;
    FileManager* pf = key ? findAccess(e.def.parent) : nullptr;
    if (!pf || &pf->record() != &rec || !pf->handle()) return true;
    rt::Field& field = sameField(key->component(), rec);
    const rt::Value value = field.value();
    rt::TableFile& h = *pf->handle();
    const Position self = h.position();
    FileManager::Snapshot kept = rec.snapshot();
    h.setOrderFrom(*key, value);
    pf->orderPending_ = true;
    while (!held && h.next() && equalKeyValue(field, field.value(), value, key->noCase()))
      held = h.position() != self;
    bool ok = h.error() == rt::FileError::None || h.error() == rt::FileError::EndOfFile;
    // Back on the parent's record, as the walk left it.
    if (ok && self) ok = h.fetch(self);
    rec.restore(kept);
    if (!ok) failed(*pf);
    return ok;
  }

  // Deletes (or checks, when dry) the children of rec through rm's delete
  // rules, depth first.
  bool deleteChildren(RelationManager& rm, rt::Record& rec, bool dry,
                      const std::vector<RelationManager::Entry*>* only = nullptr) {
    std::vector<RelationManager::Entry*> rules =
        only ? *only : rm.ruleRelations(/*forDelete=*/true);
    for (RelationManager::Entry* e : rules) {
      std::vector<Position> kids;
      if (!children(*e, rec, kids)) return false;
      if (kids.empty()) continue;
      FileManager& cf = *e->file;
      rt::TableFile& h = *cf.handle();
      switch (e->deleteMode()) {
        case rt::RelationRule::None:
          break;
        case rt::RelationRule::Restrict:
          restrict(cf, msg::RestrictDelete);
          return false;
        case rt::RelationRule::Clear: {
          if (dry) break;
          FileManager::Snapshot kept = cf.record().snapshot();
          for (Position p : kids) {
            if (!h.fetch(p)) return failed(cf);
            for (const rt::RelationLink& l : e->def.links) sameField(*l.child, cf.record()).clear();
            if (!h.put(p)) return failed(cf);
          }
          cf.record().restore(kept);
          break;
        }
        case rt::RelationRule::Cascade: {
          RelationManager* crm = findRelate(e->def.child);
          bool leaf = !crm || crm->ruleRelations(true).empty();
          FileManager::Snapshot kept = cf.record().snapshot();
          // A record already being deleted higher up is left to that step.
          bool guard = busyIn(cf);
          for (Position p : kids) {
            if (leaf) {
              if (guard && busy_.count({owner(&cf), p})) continue;
              if (!dry && !h.remove(p)) return failed(cf);
              continue;
            }
            if (!enter(cf, p)) continue;
            bool ok = h.fetch(p) || failed(cf);
            ok = ok && deleteChildren(*crm, cf.record(), dry);
            if (ok && !dry) ok = h.remove(p) || failed(cf);
            leave(cf, p);
            if (!ok) return false;
          }
          cf.record().restore(kept);
          break;
        }
      }
    }
    return true;
  }

  // Changes of the children of rec (whose old values are in `old`) through
  // rm's update rules.
  bool updateChildren(RelationManager& rm, rt::Record& rec, const FileManager::Snapshot& old) {
    for (RelationManager::Entry* e : rm.ruleRelations(/*forDelete=*/false)) {
      bool changed = false;
      for (const rt::RelationLink& l : e->def.links) {
        rt::Field& pf = sameField(*l.parent, rec);
        rt::Value was = old[pf.index()];
        if (!equalKeyValue(pf, pf.value(), was, false)) changed = true;
      }
      if (!changed) continue;
      // Find the children by the old values.
      FileManager::Snapshot now = rec.snapshot();
      rec.restore(old);
      std::vector<Position> kids;
      bool ok = children(*e, rec, kids);
      rec.restore(now);
      if (!ok) return false;
      if (kids.empty()) continue;
      FileManager& cf = *e->file;
      rt::TableFile& h = *cf.handle();
      if (e->updateMode() == rt::RelationRule::Restrict) {
        restrict(cf, msg::RestrictUpdate);
        return false;
      }
      RelationManager* crm = findRelate(e->def.child);
      FileManager::Snapshot kept = cf.record().snapshot();
      for (Position p : kids) {
        if (!h.fetch(p)) return failed(cf, true);
        FileManager::Snapshot childOld = cf.record().snapshot();
        for (const rt::RelationLink& l : e->def.links) {
          rt::Field& target = sameField(*l.child, cf.record());
          if (e->updateMode() == rt::RelationRule::Cascade)
            target.assign(sameField(*l.parent, rec).value());
          else
            target.clear();
        }
        if (!h.put(p)) return failed(cf, true);
        if (crm && !updateChildren(*crm, cf.record(), childOld)) return false;
      }
      cf.record().restore(kept);
    }
    return true;
  }

  bool failed(FileManager& fm, bool reportPut = false) {
    fm.noteFailure();
    if (reportPut && outcome == Ok) fm.report(msg::PutFailed);
    if (outcome == Ok) outcome = Failed;
    return false;
  }

  void restrict(FileManager& child, int id) {
    outcome = Restricted;
    if (!g_quiet) child.errors().throwFile(id, child.label());
  }

 private:
  bool enter(FileManager& fm, Position p) { return busy_.insert({owner(&fm), p}).second; }
  void leave(FileManager& fm, Position p) { busy_.erase({owner(&fm), p}); }
  bool busyIn(FileManager& fm) const {
    auto it = busy_.lower_bound({owner(&fm), 0});
    return it != busy_.end() && it->first == owner(&fm);
  }

  std::vector<FileManager*> opened_;
  std::set<std::pair<FileManager*, Position>> busy_;

 public:
  // Marks a record as being deleted (the root of a walk).
  bool enterRoot(FileManager& fm, Position p) { return enter(fm, p); }
  void leaveRoot(FileManager& fm, Position p) { leave(fm, p); }
};

// --- RelationManager -------------------------------------------------------------

RelationManager::RelationManager(FileManager& file) : file_(file) {}

RelationManager::~RelationManager() = default;

void RelationManager::Init() {
  file_.Init();
  useLogout = true;
  logoutTimeout = 2;
  alias_ = file_.table().isAlias() ? findRelate(file_.table().base) : nullptr;
}

void RelationManager::Kill() {
  file_.Kill();
  list_.clear();
  deferredDone_ = false;
  opened_.clear();
}

void RelationManager::setAddRelations(std::function<void(RelationManager&)> hook) {
  addHook_ = std::move(hook);
}

void RelationManager::AddRelations() {
  if (addHook_) addHook_(*this);
}

void RelationManager::resolve(Entry& e) {
  if (!e.file) e.file = findAccess(e.parentSide ? e.def.child : e.def.parent);
}

void RelationManager::AddRelation(const rt::RelationDef& def) {
  Entry e;
  e.def = def;
  e.parentSide = true;
  resolve(e);
  list_.push_back(std::move(e));
}

void RelationManager::AddRelationLink(rt::Field& parent, rt::Field& child) {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
    if (it->parentSide) {
      it->def.links.push_back({&parent, &child});
      return;
    }
  }
}

void RelationManager::AddLookupRelation(const rt::RelationDef& def) {
  Entry e;
  e.def = def;
  e.parentSide = false;
  resolve(e);
  list_.push_back(std::move(e));
}

void RelationManager::EnsureRelations() {
  if (!deferredDone_) {
    deferredDone_ = true;
    AddRelations();
  }
  for (Entry& e : list_) resolve(e);
}

const std::vector<RelationManager::Entry>& RelationManager::relations() {
  EnsureRelations();
  return list_;
}

std::vector<RelationManager::Entry*> RelationManager::ruleRelations(bool forDelete) {
  std::vector<Entry*> out;
  auto collect = [&](RelationManager& rm) {
    rm.EnsureRelations();
    for (Entry& e : rm.list_) {
      rt::RelationRule r = forDelete ? e.deleteMode() : e.updateMode();
      if (r != rt::RelationRule::None && e.file) out.push_back(&e);
    }
  };
  // The base's rules hold for its aliases' records too.
  if (alias_) collect(*alias_);
  collect(*this);
  return out;
}

int RelationManager::Open() {
  // Every table reachable through relations and lookups, once.
  std::vector<RelationManager*> todo{this};
  std::vector<RelationManager*> seen{this};
  std::vector<FileManager*> set;
  while (!todo.empty()) {
    RelationManager* rm = todo.back();
    todo.pop_back();
    set.push_back(&rm->file());
    for (const Entry& e : rm->relations()) {
      RelationManager* other = findRelate(e.parentSide ? e.def.child : e.def.parent);
      if (other && std::find(seen.begin(), seen.end(), other) == seen.end()) {
        seen.push_back(other);
        todo.push_back(other);
      }
    }
  }
  std::vector<FileManager*> done;
  for (FileManager* fm : set) {
    int rc = fm->Open();
    if (rc != LevelBenign) {
      for (FileManager* d : done) d->Close();
      return rc;
    }
    done.push_back(fm);
  }
  opened_.push_back(done);
  if (forcingOpen_)
    for (FileManager* fm : done)
      if (int rc = fm->ensureOpen(); rc != LevelBenign) return rc;
  return LevelBenign;
}

int RelationManager::Close() {
  if (opened_.empty()) return file_.Close();
  std::vector<FileManager*> set = std::move(opened_.back());
  opened_.pop_back();
  for (auto it = set.rbegin(); it != set.rend(); ++it) (*it)->Close();
  return LevelBenign;
}

void RelationManager::SetQuickScan(bool on, bool propagate) {
  file_.setQuickScan(on);
  if (!propagate) return;
  for (const Entry& e : relations())
    if (e.file) e.file->setQuickScan(on);
}

void RelationManager::SaveLinkValues() {
  savedLinks_ = file_.record().snapshot();
  linksSaved_ = true;
}

// --- Deleting ------------------------------------------------------------------

// One atomic step of a delete: in one transaction over `managers` (the
// files it writes), the record at pos is read, the children of `rules`
// deleted and, when self, the record itself.
Cascade::Outcome Cascade::deleteStep(RelationManager& rm, Position pos,
                                     const std::vector<RelationManager::Entry*>& rules, bool self,
                                     const std::vector<FileManager*>& managers,
                                     const FileManager::Snapshot* gone) {
  Cascade c;
  FileManager& fm = rm.file();
  std::vector<FileManager*> toOpen = managers;
  toOpen.push_back(&fm);
  if (!c.openAll(toOpen)) return Cascade::NotStarted;
  bool tx = rm.useLogout && (!rules.empty() || distinctFiles(managers).size() > 1);
  if (tx) {
    std::vector<rt::TableFile*> handles;
    for (FileManager* f : Cascade::distinctFiles(managers)) handles.push_back(f->handle());
    LockWaitScope wait(rm.logoutTimeout);
    rt::FileStatus st = rt::beginTransaction(handles);
    if (!st.ok()) {
      beginFailed(st, fm.label());
      return Cascade::NotStarted;
    }
  }
  rt::TableFile& h = *fm.handle();
  bool ok = true;
  if (gone)
    fm.record().restore(*gone);
  else
    ok = h.fetch(pos);
  if (!ok) {
    fm.noteFailure();
    c.outcome = fm.lastStatus().code == rt::FileError::NotFound ? Cascade::Gone : Cascade::Failed;
  }
  if (ok) {
    c.enterRoot(fm, pos);
    ok = c.deleteChildren(rm, fm.record(), false, &rules);
    if (ok && self && !gone) ok = h.remove(pos) || c.failed(fm);
    c.leaveRoot(fm, pos);
  }
  if (tx) {
    if (ok) {
      rt::FileStatus st = rt::commitTransaction();
      if (!st.ok()) {
        c.outcome = Cascade::Failed;
        ok = false;
      }
    } else {
      rt::rollbackTransaction();
    }
  }
  if (ok) return Cascade::Ok;
  return c.outcome == Cascade::Ok ? Cascade::Failed : c.outcome;
}

// Deletes the record at pos of rm with every rule, in steps no larger than
// one transaction can hold: children first, the record last.
Cascade::Outcome Cascade::deleteTree(RelationManager& rm, Position pos) {
  Cascade plan;
  std::vector<FileManager*> all;
  plan.reach(rm, true, all);
  std::vector<RelationManager::Entry*> rules = rm.ruleRelations(true);
  if (Cascade::fileCount(all) <= static_cast<std::size_t>(rt::kMaxTransactionFiles))
    return deleteStep(rm, pos, rules, true, all);

  // Too many files for one transaction. Every file stays open until the
  // last step. Refuse before deleting anything when a restrict rule would
  // stop the delete later.
  Cascade keep;
  if (!keep.openAll(all)) return Cascade::NotStarted;
  FileManager::Snapshot parent;
  {
    FileManager& fm = rm.file();
    if (!fm.handle()->fetch(pos)) {
      fm.noteFailure();
      return fm.lastStatus().code == rt::FileError::NotFound ? Cascade::Gone : Cascade::Failed;
    }
    parent = fm.record().snapshot();
    // Only a restrict rule can stop it: without one, no child is read.
    bool restricts = false;
    for (FileManager* m : all)
      if (RelationManager* r = findRelate(&m->table()))
        for (RelationManager::Entry* e : r->ruleRelations(true))
          restricts = restricts || e->deleteMode() == rt::RelationRule::Restrict;
    if (restricts && !keep.deleteChildren(rm, fm.record(), true)) return keep.outcome;
  }

  struct Group {
    std::vector<RelationManager::Entry*> rules;
    std::vector<FileManager*> managers;
    bool oversized = false;
  };
  std::vector<Group> groups;
  Group cur;
  auto flush = [&] {
    if (!cur.rules.empty()) groups.push_back(cur);
    cur = Group();
  };
  const std::size_t limit = rt::kMaxTransactionFiles;
  for (RelationManager::Entry* e : rules) {
    std::vector<FileManager*> sub;
    if (RelationManager* crm = findRelate(e->def.child)) plan.reach(*crm, true, sub);
    if (sub.empty()) sub.push_back(e->file);
    if (Cascade::fileCount(sub) > limit) {
      flush();
      groups.push_back(Group{{e}, sub, true});
      continue;
    }
    std::vector<FileManager*> merged = cur.managers;
    merged.insert(merged.end(), sub.begin(), sub.end());
    if (Cascade::fileCount(merged) > limit) {
      flush();
      merged = sub;
    }
    cur.rules.push_back(e);
    cur.managers = merged;
  }
  flush();

  // The last group goes with the record itself when they fit together.
  Group last;
  if (!groups.empty() && !groups.back().oversized) {
    std::vector<FileManager*> merged = groups.back().managers;
    merged.push_back(&rm.file());
    if (Cascade::fileCount(merged) <= limit) {
      last = groups.back();
      last.managers = merged;
      groups.pop_back();
    }
  }
  if (last.managers.empty()) last.managers.push_back(&rm.file());

  // A file of a later step that another program has open now would stop
  // the delete half-way: it stops it before anything is deleted (the first
  // step's own transaction checks its files).
  {
    std::vector<FileManager*> first =
        distinctFiles(groups.empty() ? last.managers : groups.front().managers);
    LockWaitScope wait(rm.logoutTimeout);
    for (FileManager* f : distinctFiles(all))
      if (std::find(first.begin(), first.end(), f) == first.end() && !keep.probe(*f))
        return Cascade::Failed;
  }

  for (Group& g : groups) {
    if (betweenDeleteSteps()) betweenDeleteSteps()();
    if (!g.oversized) {
      Cascade::Outcome o = deleteStep(rm, pos, g.rules, false, g.managers);
      if (o != Cascade::Ok) return o;
      continue;
    }
    // One relation reaching too many files: each child is deleted as a
    // tree of its own.
    RelationManager::Entry& e = *g.rules.front();
    RelationManager* crm = findRelate(e.def.child);
    Cascade c;
    std::vector<FileManager*> both{&rm.file(), e.file};
    if (!c.openAll(both)) return Cascade::NotStarted;
    FileManager& fm = rm.file();
    if (!fm.handle()->fetch(pos)) {
      fm.noteFailure();
      return Cascade::Failed;
    }
    std::vector<Position> kids;
    if (!c.children(e, fm.record(), kids)) return Cascade::Failed;
    for (Position p : kids) {
      Cascade::Outcome o = crm ? deleteTree(*crm, p) : Cascade::Failed;
      if (o != Cascade::Ok && o != Cascade::Gone) return o;
    }
  }
  if (betweenDeleteSteps()) betweenDeleteSteps()();
  Cascade::Outcome o = deleteStep(rm, pos, last.rules, true, last.managers);
  if (o != Cascade::Ok) return o;
  // Another station may have added a child to a file of an earlier step
  // before the record went; none can now (a posting reads the record again
  // in its own transaction): those children go too, as far as they can,
  // saying nothing.
  const bool was = g_quiet;
  g_quiet = true;
  for (Group& g : groups) {
    if (!g.oversized) {
      deleteStep(rm, pos, g.rules, false, g.managers, &parent);
      continue;
    }
    RelationManager::Entry& e = *g.rules.front();
    RelationManager* crm = findRelate(e.def.child);
    Cascade c;
    std::vector<FileManager*> both{&rm.file(), e.file};
    if (!crm || !c.openAll(both)) continue;
    rm.file().record().restore(parent);
    std::vector<Position> kids;
    if (!c.children(e, rm.file().record(), kids)) continue;
    for (Position p : kids) deleteTree(*crm, p);
  }
  g_quiet = was;
  return Cascade::Ok;
}

int RelationManager::deleteAt(Position pos, bool retry) {
  for (;;) {
    Cascade::Outcome o = Cascade::deleteTree(*this, pos);
    switch (o) {
      case Cascade::Ok:
        return LevelBenign;
      case Cascade::NotStarted:
      case Cascade::Restricted:
        return LevelNotify;
      case Cascade::Gone:
        file_.report(msg::DeleteFailed);
        return LevelNotify;
      case Cascade::Failed:
        if (!retry) return LevelNotify;
        if (file_.errors().throwMessage(msg::RetryDelete) != LevelBenign) return LevelNotify;
        rt::retryHeldFiles();
        break;
    }
  }
}

int RelationManager::Delete(bool ask) {
  if (ask && file_.errors().throwMessage(msg::ConfirmDelete) != LevelBenign) return LevelCancel;
  int rc = file_.access();
  if (rc != LevelBenign) return rc;
  Position pos = file_.position();
  if (!pos) {
    file_.status_ = rt::FileStatus(rt::FileError::Invalid);
    return file_.report(msg::DeleteFailed);
  }
  rc = deleteAt(pos, true);
  if (rc == LevelBenign) {
    if (file_.placeholder_ == pos) file_.placeholder_ = 0;
    file_.position_ = 0;
  }
  return rc;
}

int RelationManager::RemoveAbandoned(FileManager::Position pos) {
  const bool was = g_quiet;
  g_quiet = true;
  const Cascade::Outcome o = Cascade::deleteTree(*this, pos);
  if (o == Cascade::Ok || o == Cascade::Gone) {
    // The rows its program had begun under it are placeholders too, which
    // no read of another program sees: a line being entered goes with its
    // document.
    for (Entry* e : ruleRelations(/*forDelete=*/true)) {
      if (e->deleteMode() != rt::RelationRule::Cascade) continue;
      FileManager& child = *e->file;
      if (child.Open() != LevelBenign) continue;
      if (child.ensureOpen() == LevelBenign) child.removeAbandoned();
      child.Close();
    }
  }
  g_quiet = was;
  return o == Cascade::Ok || o == Cascade::Gone ? LevelBenign : LevelNotify;
}

int RelationManager::CancelAutoNumber() {
  if (!file_.hasPlaceholder()) return LevelBenign;
  int rc = file_.access();
  if (rc != LevelBenign) return rc;
  // Where another program replaced the file, the row at the placeholder's
  // position is anyone's: the delete goes to the placeholder taken again,
  // and so to the rows linked to it that no other record holds.
  if (file_.FollowPlaceholder() == FileManager::Placeholder::Failed)
    return file_.report(msg::DeleteFailed);
  Position pos = file_.placeholder();
  FileManager::Snapshot typed = file_.SaveBuffer();
  rc = deleteAt(pos, true);
  file_.RestoreBuffer(typed);
  if (rc == LevelBenign) {
    file_.placeholder_ = 0;
    if (file_.position_ == pos) file_.position_ = 0;
  }
  return rc;
}

void RelationManager::LinkChild(FileManager& child) {
  const rt::TableDef& base = child.fileOwner().table();
  for (const Entry& e : relations()) {
    if (!e.parentSide || !e.def.child || &e.def.child->file() != &base) continue;
    for (const rt::RelationLink& l : e.def.links)
      sameField(*l.child, child.record()).assign(sameField(*l.parent, file_.record()).value());
  }
}

// --- Changing ------------------------------------------------------------------

int RelationManager::Update() {
  int rc = file_.access();
  if (rc != LevelBenign) return rc;
  std::vector<Entry*> rules = ruleRelations(false);
  if (rules.empty()) return file_.updateImpl(true, msg::RecordChanged);

  Cascade c;
  std::vector<FileManager*> managers;
  c.reach(*this, false, managers);
  if (!c.openAll(managers)) return LevelNotify;
  FileManager::Snapshot old = linksSaved_ ? savedLinks_ : file_.asRead_;
  FileManager::Snapshot asRead = file_.asRead_;
  Position pos = file_.position_;
  bool tx = useLogout;
  if (tx) {
    std::vector<rt::TableFile*> handles;
    for (FileManager* f : Cascade::distinctFiles(managers)) handles.push_back(f->handle());
    LockWaitScope wait(logoutTimeout);
    rt::FileStatus st = rt::beginTransaction(handles);
    if (!st.ok()) return beginFailed(st, file_.label());
  }
  rc = file_.updateImpl(true, msg::RecordChanged);
  bool ok = rc == LevelBenign;
  if (ok && !old.empty()) {
    ok = c.updateChildren(*this, file_.record(), old);
    if (!ok && c.outcome == Cascade::Restricted) {
      // The linked fields go back to what they were.
      for (Entry* e : rules)
        for (const rt::RelationLink& l : e->def.links) {
          rt::Field& f = sameField(*l.parent, file_.record());
          f.assign(old[f.index()]);
        }
    }
  }
  if (tx) {
    if (ok) {
      rt::FileStatus st = rt::commitTransaction();
      if (!st.ok()) {
        ok = false;
        file_.status_ = st;
        file_.report(msg::PutFailed);
      }
    } else {
      rt::rollbackTransaction();
    }
  }
  if (!ok) {
    // Nothing was written: the record as read is still the stored one,
    // unless another station changed it (then the buffer shows it).
    if (rc == LevelBenign) {
      file_.asRead_ = asRead;
      file_.position_ = pos;
    }
    return rc == LevelBenign ? LevelNotify : rc;
  }
  linksSaved_ = false;
  return LevelBenign;
}

// --- Transaction -----------------------------------------------------------------

Transaction::Transaction(const std::vector<FileManager*>& files, int timeoutSeconds) {
  std::vector<rt::TableFile*> handles;
  std::vector<FileManager*> owners;
  for (FileManager* f : files) {
    if (f->Open() != LevelBenign) {
      status_ = LevelNotify;
      return;
    }
    files_.push_back(f);
    if (f->ensureOpen() != LevelBenign) {
      status_ = LevelNotify;
      return;
    }
    if (std::find(owners.begin(), owners.end(), owner(f)) == owners.end()) {
      owners.push_back(owner(f));
      handles.push_back(f->handle());
    }
  }
  LockWaitScope wait(timeoutSeconds);
  rt::FileStatus st = rt::beginTransaction(handles);
  if (!st.ok()) {
    status_ = beginFailed(st, files.empty() ? std::string() : files.front()->label());
    return;
  }
  active_ = true;
  for (FileManager* f : files_)
    known_.push_back({f, f->position_, f->placeholder_, f->placeholderFile_, f->asRead_});
}

Transaction::~Transaction() {
  Rollback();
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) (*it)->Close();
}

int Transaction::Commit() {
  if (!active_) return LevelNotify;
  active_ = false;
  if (rt::commitTransaction().ok()) return LevelBenign;
  restore();
  return LevelNotify;
}

void Transaction::Rollback() {
  if (!active_) return;
  active_ = false;
  rt::rollbackTransaction();
  restore();
}

void Transaction::restore() {
  for (const Known& k : known_) {
    k.file->position_ = k.position;
    k.file->placeholder_ = k.placeholder;
    k.file->placeholderFile_ = k.placeholderFile;
    k.file->asRead_ = k.asRead;
  }
}

// --- Postings --------------------------------------------------------------------

namespace {

// read: the manager's quiet read of the record.
Recheck recheck(FileManager& fm, const std::function<int()>& read,
                const std::vector<ReadValue>& asRead, int message, bool byPosition) {
  rt::TableFile* h = fm.handle();
  if (!h || !h->isOpen() || !rt::inTransaction(*h)) return Recheck::Failed;
  int rc = read();
  if (rc != LevelBenign) {
    if (rc != LevelNotify) return Recheck::Failed;
    const rt::FileStatus& st = fm.lastStatus();
    if (st.code == rt::FileError::NotFound) {
      // The record the form read by position is gone: another station's work.
      if (!byPosition) return Recheck::Missing;
      fm.errors().throwFile(message, fm.label());
      return Recheck::Changed;
    }
    // A lock was reported by the read (31).
    if (st.code != rt::FileError::Locked)
      fm.errors().throwFile(msg::RetrievalError, fm.label(), fm.errorText());
    return Recheck::Failed;
  }
  for (const ReadValue& r : asRead) {
    rt::Field& stored = sameField(r.field, fm.record());
    if (!equalKeyValue(stored, stored.value(), r.value, false)) {
      fm.errors().throwFile(message, fm.label());
      return Recheck::Changed;
    }
  }
  return Recheck::Unchanged;
}

}  // namespace

Recheck RecheckStored(FileManager& fm, rt::Key& key, const std::vector<ReadValue>& asRead,
                      int message) {
  return recheck(
      fm, [&] { return fm.TryFetch(key); }, asRead, message, false);
}

Recheck RecheckStored(FileManager& fm, FileManager::Position pos,
                      const std::vector<ReadValue>& asRead, int message) {
  return recheck(
      fm, [&] { return fm.TryReget(pos); }, asRead, message, true);
}

}  // namespace cl
