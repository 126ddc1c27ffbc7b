/*
 * Exercises table files kept in SQLite: opening and checking them, reading and writing records by
 * key or position, locks and transactions. A handle is made from a definition tied to a record
 * buffer, so writes take their values from that buffer and reads put theirs into it. TableFileTest
 * supplies one such buffer and its definition, and TransactionTest adds two more tables with three
 * open handles. Other programs are played by raw SQLite connections or forked processes, kept in
 * step through pipes. Where a file is altered or a process forked, idle connections are often
 * closed first, because a closed handle may leave its connection open.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "runtime/tablefile.h"
#include "runtime/tablefile_testutil.h"
#include "runtime/text.h"
#include "runtime/view.h"

namespace {

using rt::FileError;
using tftest::Load;
using tftest::RawDb;
using tftest::said;
using tftest::Unit;

// One buffer serves every handle made from uniDef, so a fetch through one handle also replaces
// what a test had set in uni for another.
class TableFileTest : public tftest::WorkFolder {
 protected:
  Unit uni;
  // Built from uni, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  rt::TableDef uniDef = tftest::makeDef("unidades", "mq000064.tps", uni);

  // Adds a unit with the given values; returns its position.
  rt::Position addUnit(rt::TableFile& f, int id, const std::string& codigo,
                       const std::string& nombre = "", int fecha = 0) {
    // Cleared first, so that fields without a parameter, such as IMPORTE or NOTAS, do not carry
    // over from the record last read or written.
    uni.clear();
    uni.ID = id;
    uni.CODIGO = codigo;
    uni.NOMBRE = nombre;
    uni.FECHA = fecha;
    return f.add();
  }

  // Reads a whole pass and collects the names. Each read replaces uni, so callers must set up the
  // buffer again before their next write.
  std::vector<std::string> namesInOrder(rt::TableFile& f, const rt::Key& key, bool forward) {
    std::vector<std::string> out;
    // Starts a new pass for either direction: the first next() gives the first record of the key,
    // the first previous() the last one.
    f.setOrder(key);
    while (forward ? f.next() : f.previous()) out.push_back(uni.NOMBRE.get());
    // The loop ends on any false return; this tells the normal end from a read that failed
    // halfway.
    EXPECT_EQ(f.error(), FileError::EndOfFile);
    return out;
  }
};

TEST_F(TableFileTest, CreatesTheMissingFileAndNothingElse) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open()) << said(f.status());
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"mq000064.tps"});
  ASSERT_GT(addUnit(f, 1, "U01", "Camión"), 0);
  EXPECT_TRUE(f.isEmpty() == false);
  f.close();
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"mq000064.tps"});

  // Another program reads and writes it without any function of ours.
  RawDb raw(pathOf("mq000064.tps"));
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM unidades"), 1);
  // Another program has to fill the key column itself: "CODIGO$key" holds the folded form, 'X' for
  // 'x'. The columns it leaves out must accept being absent.
  EXPECT_EQ(raw.exec("INSERT INTO unidades(ID, CODIGO, \"CODIGO$key\") VALUES(2, 'x', 'X')"),
            SQLITE_OK)
      << raw.errmsg();
  // SQLite's integrity check gives a single row "ok" for a sound file and rows of findings
  // otherwise, so one matching row means that the indexes agree with the row just inserted.
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check='ok'"),
            1);
}

// A missing file gives NoFile when creation is off, but CannotCreate when creation is allowed and
// the folder cannot hold the file.
TEST_F(TableFileTest, OpeningFailuresHaveTheirOwnCodes) {
  {  // Not created when creation is off.
    rt::TableFile f(uniDef);
    f.setCreate(false);
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::NoFile);
    // The refused opening must not leave an empty file behind, which a later opening would report
    // as damaged.
    EXPECT_TRUE(filesInFolder().empty());
  }
  {  // A folder that does not exist, and a "folder" that is a file.
    rt::setWorkingFolder((dir_ / "missing").string());
    rt::TableFile f(uniDef);
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::CannotCreate);
    std::ofstream(dir_ / "plain") << "x";
    rt::setWorkingFolder((dir_ / "plain").string());
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::CannotCreate);
    // The last status is kept for the program as well as in the handle, for callers that have no
    // handle at hand.
    EXPECT_EQ(rt::lastFileStatus().code, FileError::CannotCreate);
    rt::setWorkingFolder(dir_.string());
  }
}

// A working folder whose path has up to 472 characters holds table files:
// one is made (under its longest, temporary name) and written; one
// character more is told, with its length and the limit.
TEST_F(TableFileTest, AFolderPathOfUpTo472CharactersHoldsTableFiles) {
  for (std::size_t length : {471u, 472u, 473u}) {
    SCOPED_TRACE(length);
    // Grows the path to the exact length in components of about 200 characters, since a single
    // file name may not be longer than 255 on Linux.
    std::string folder = (dir_ / "d").string();
    while (folder.size() < length) {
      folder += "/" + std::string(std::min<std::size_t>(200, length - folder.size() - 1), 'c');
      // A single missing character could only become a slash with no name after it, so it goes to
      // the last component instead. For 472, a path of 270 grows by 1 + 200 to 471, and the e
      // brings it to 472.
      if (folder.size() + 1 == length) folder += "e";
    }
    ASSERT_EQ(folder.size(), length);
    std::filesystem::create_directories(folder);
    rt::setWorkingFolder(folder);
    const std::string past = rt::folderPathPastLimit();
    const std::string told = past.empty() ? "" : cl::folderPathTooLongText(past);
    if (length > 472) {
      EXPECT_NE(told.find("tiene 473 caracteres y el máximo es 472"), std::string::npos) << told;
    } else {
      EXPECT_EQ(told, "");
      rt::TableFile f(uniDef);
      ASSERT_TRUE(f.open()) << said(f.status());
      // Writing inside a transaction makes SQLite's own side files part of the check: their names
      // are longer than the table's and must fit the path too.
      ASSERT_TRUE(rt::beginTransaction({&f}).ok());
      ASSERT_GT(addUnit(f, 1, "U01"), 0) << said(f.status());
      ASSERT_TRUE(rt::commitTransaction().ok());
      EXPECT_TRUE(f.fetch(1));
    }
    rt::setWorkingFolder(dir_.string());
    // The working folder is moved away first, then the long path is deleted so that the next
    // length starts from nothing.
    std::filesystem::remove_all(dir_ / "d");
  }
}

TEST_F(TableFileTest, AFileThatIsNoDatabaseIsDamaged) {
  // The last one begins with SQLite's 16-byte signature and continues with junk, so looking at the
  // first bytes alone would let it through. The length 16 is spelled out to keep the final zero
  // byte, where a C string would end.
  const std::vector<std::string> contents = {
      "",  // emptied: not a new file
      "esto no es una tabla",
      std::string(4096, '\x7f'),
      std::string("SQLite format 3\0", 16) + std::string(200, '\xff'),
  };
  for (const std::string& bytes : contents) {
    { std::ofstream(pathOf("mq000064.tps"), std::ios::binary) << bytes; }
    rt::TableFile f(uniDef);
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::Damaged) << said(f.status());
    EXPECT_FALSE(said(f.status()).empty());
    // Nothing was written over it.
    std::ifstream in(pathOf("mq000064.tps"), std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Byte for byte as before: a refused file may still be of use to whoever repairs it.
    EXPECT_EQ(back, bytes);
  }
}

// Another file put in under the path of a file already checked in this run
// (a copy moved over it while the program runs) is checked again before it
// is written: a copy damaged only in the rows of its first page, which the
// next record added never reads, is refused and left as it is.
TEST_F(TableFileTest, AFileReplacedUnderItsPathIsCheckedAgainBeforeItIsWritten) {
  // The same damage must be caught on both routes: by the check at opening, or, with a limit of 0,
  // by the check put off until the first write.
  for (long long limit : {rt::kCheckedAtOpen, 0ll}) {
    SCOPED_TRACE(limit ? "checked when it opens" : "checked before its first write");
    rt::setOpenCheckLimit(limit);
    const std::string path = pathOf("mq000064.tps");
    std::filesystem::remove(path);
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open()) << said(f.status());
    for (int i = 1; i <= 300; ++i)
      ASSERT_GT(addUnit(f, i, "U" + std::to_string(i), std::string(28, 'a' + i % 26)), 0);
    f.close();
    std::string copy;
    {
      std::ifstream in(path, std::ios::binary);
      copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The first page of the table's rows (a b-tree leaf of a table: 0x0d).
    const std::size_t page = 4096;
    // Pages start at multiples of 4096 and carry their type in the first byte. The search begins
    // at the second page because the first one starts with the file header.
    std::size_t leaf = 0;
    for (std::size_t at = page; at < copy.size() && !leaf; at += page)
      if (copy[at] == '\x0d') leaf = at;
    ASSERT_GT(leaf, 0u);
    // Overwrites the whole page, its type byte included: the page starts at a multiple of 4096, so
    // i * 7 is a multiple of 256 there and the byte becomes 1, no b-tree page type.
    for (std::size_t i = leaf; i < leaf + page; ++i) copy[i] = static_cast<char>(i * 7 + 1);
    { std::ofstream(pathOf("copy.tps"), std::ios::binary) << copy; }
    // The rename leaves the path as it was but puts another file under it, so what is remembered
    // about the path no longer holds for its contents.
    std::filesystem::rename(pathOf("copy.tps"), path);

    // Accepts a refusal at either step, since the limit decides whether open() or the first add
    // finds the damage. The short circuit keeps add from running on a handle that did not open.
    EXPECT_FALSE(f.open() && addUnit(f, 301, "NUEVA", "zzz") > 0);
    EXPECT_EQ(f.error(), FileError::Damaged) << said(f.status());
    f.close();
    std::ifstream in(path, std::ios::binary);
    // With both ends given, equal also compares the lengths, so bytes appended to the file would
    // be noticed.
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), std::istreambuf_iterator<char>(in),
                           std::istreambuf_iterator<char>()));
  }
  // The limit belongs to the program and not to a handle, so it is put back for the tests that
  // follow.
  rt::setOpenCheckLimit(rt::kCheckedAtOpen);
}

// The program declares no trigger nor view: one planted in a file by
// another program is refused by name when the file opens, and one planted
// while it is open never runs: the write it would take part in is refused.
TEST_F(TableFileTest, ATriggerOrViewPlantedInAFileIsRefusedByNameAndNeverRuns) {
  const std::string trigger =
      "CREATE TRIGGER reinicia AFTER UPDATE ON unidades BEGIN "
      "UPDATE unidades SET NOMBRE = 'x'; END";
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    ASSERT_GT(addUnit(f, 1, "U01", "Camión"), 0);
  }
  // Drops the connection kept from the first handle, so that the openings below look at the file
  // afresh.
  rt::closeIdleFiles();
  struct Case {
    std::string plant, remove, named;
  };
  const Case cases[] = {
      {trigger, "DROP TRIGGER reinicia", "contiene el disparador reinicia"},
      {"CREATE VIEW todas AS SELECT * FROM unidades", "DROP VIEW todas", "contiene la vista todas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    RawDb raw(pathOf("mq000064.tps"));
    ASSERT_EQ(raw.exec(c.plant), SQLITE_OK) << raw.errmsg();
    rt::TableFile f(uniDef);
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::Damaged);
    EXPECT_NE(said(f.status()).find(c.named), std::string::npos) << said(f.status());
    // Removed again so that each case is refused for its own object alone and the opening after
    // the loop succeeds.
    ASSERT_EQ(raw.exec(c.remove), SQLITE_OK) << raw.errmsg();
  }
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open()) << said(f.status());
  uni.CODIGO = "U01";
  // Makes U01 the current record, which is the one put() without a position writes.
  ASSERT_TRUE(f.fetch(uni.KeyCodigo));
  RawDb raw(pathOf("mq000064.tps"));
  ASSERT_EQ(raw.exec(trigger), SQLITE_OK) << raw.errmsg();
  uni.NOMBRE = "Grúa";
  EXPECT_FALSE(f.put());
  // Failed and not Damaged as at opening: the file was accepted when it opened, and here the
  // single write is refused.
  EXPECT_EQ(f.error(), FileError::Failed);
  EXPECT_NE(said(f.status()).find("reinicia"), std::string::npos) << said(f.status());
  // Shows that neither ran: the put alone would have left 'Grúa', and the trigger would have set
  // 'x'.
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM unidades WHERE NOMBRE = 'Camión'"), 1);
}

// A file whose pages are damaged: its status is one line that names the
// table and says it is damaged; what SQLite found goes to the error output.
TEST_F(TableFileTest, ADamagedFileIsNamedOnOneLineWithTheDetailsOnTheErrorOutput) {
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    // Enough rows to make the file longer than the five pages that the damage below reaches.
    for (int i = 1; i <= 300; ++i)
      ASSERT_GT(addUnit(f, i, "U" + std::to_string(i), std::string(30, 'n')), 0);
  }
  rt::closeIdleFiles();
  {
    std::fstream io(pathOf("mq000064.tps"), std::ios::in | std::ios::out | std::ios::binary);
    // Byte 12288 is the start of the fourth page; the 8192 bytes of junk cover the fourth and
    // fifth and leave the header and the schema on the first page readable.
    io.seekp(4096 * 3);
    const std::string junk(4096 * 2, '\x5a');
    io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  testing::internal::CaptureStderr();
  rt::TableFile f(uniDef);
  EXPECT_FALSE(f.open());
  const std::string details = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.error(), FileError::Damaged);
  const std::string text = said(f.status());
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  EXPECT_NE(text.find("la tabla unidades está dañada"), std::string::npos) << text;
  EXPECT_NE(details.find(pathOf("mq000064.tps")), std::string::npos) << details;
  // This line comes from SQLite's integrity check. It belongs in the error output, while the
  // status the user sees stays on one line.
  EXPECT_NE(details.find("*** in database main ***"), std::string::npos) << details;
}

// Another program's placeholder is no record here: reads in key order and by
// key, counts and views leave it out, the numbering counts it; once that
// program has ended it is abandoned. This program's own are neither.
TEST_F(TableFileTest, AnotherProgramsPlaceholderIsNoRecordHereAndAbandonedWhenItEnds) {
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    ASSERT_GT(addUnit(f, 1, "U01", "Uno"), 0);
  }
  // An SQLite connection must not be carried across a fork, so none may be left idle before the
  // child starts and opens its own.
  rt::closeIdleFiles();
  // Two pipes keep the processes in step: the child reports on ready that its placeholder is
  // written, then waits on done until the parent lets it end.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rt::TableFile f(uniDef);
    char c = 'n';
    if (f.open()) {
      uni.clear();
      uni.ID = 2;
      uni.CODIGO = "U02";
      uni.NOMBRE = "Dos";
      if (f.addPlaceholder() > 0) c = 'y';
    }
    // Blocking here keeps the child alive, and with it the claim on its placeholder. It leaves
    // through _exit so that neither the test framework nor the fixture's clean-up runs a second
    // time in the copied process.
    if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  EXPECT_EQ(namesInOrder(f, uni.KeyNombre, true), std::vector<std::string>{"Uno"});
  uni.CODIGO = "U02";
  EXPECT_FALSE(f.fetch(uni.KeyCodigo));
  EXPECT_EQ(f.count(), 1);
  {
    rt::View v(f);
    v.setOrder(uni.KeyId);
    std::vector<std::string> names;
    v.restart();
    while (v.next()) names.push_back(uni.NOMBRE.get());
    EXPECT_EQ(names, std::vector<std::string>{"Uno"});
  }
  rt::Decimal last;
  ASSERT_TRUE(f.lastValue(uni.KeyId, last));
  // Uno has 1 and the hidden placeholder 2. Were it left out here too, both programs could hand
  // out 2 as the next number.
  EXPECT_EQ(last, rt::Decimal(2));
  EXPECT_TRUE(f.abandonedPlaceholders().empty()) << "its program runs";

  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  // Only after waitpid has returned is the child certain to have ended; asking earlier could still
  // find its placeholder in use.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::vector<rt::Position> gone = f.abandonedPlaceholders();
  ASSERT_EQ(gone.size(), 1u);
  // Key reads leave the row out, but its position still reaches it, so the program can show what
  // was left behind or clear it.
  EXPECT_TRUE(f.fetch(gone[0]));
  EXPECT_EQ(uni.NOMBRE.get(), "Dos");

  uni.clear();
  uni.ID = 3;
  uni.NOMBRE = "Tres";
  const rt::Position mine = f.addPlaceholder();
  ASSERT_GT(mine, 0);
  // Our own placeholder is read like a record, "Tres" before "Uno", while the child's "Dos" stays
  // hidden even after its program has ended.
  EXPECT_EQ(namesInOrder(f, uni.KeyNombre, true), (std::vector<std::string>{"Tres", "Uno"}));
  EXPECT_EQ(f.abandonedPlaceholders(), gone);
  // The pass above left another record in the buffer. settle() writes the buffer's values, so the
  // placeholder has to be read back first.
  ASSERT_TRUE(f.fetch(mine));
  EXPECT_TRUE(f.settle(mine)) << said(f.status());
  RawDb raw(pathOf("mq000064.tps"));
  // Uno and the settled Tres; the child's row keeps its mark.
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM unidades WHERE \"$placeholder\" = 0"), 2);
}

TEST_F(TableFileTest, EveryFieldTypeComesBackAsWritten) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  uni.clear();
  uni.ID = 7;
  uni.CODIGO = "Ñu-01";
  uni.NOMBRE = "Camión grande";
  uni.FECHA = 77801;
  uni.IMPORTE = *rt::Decimal::parse("-12345.67");
  uni.LITROS = 0.1;
  uni.NOTAS = std::string("línea 1\nlínea 2");
  // The length is given because the value begins and ends with a zero byte. Treated as a C string
  // it would come back empty.
  uni.IMAGEN.set(std::string("\0\x01\xff\0", 4));
  rt::Position pos = f.add();
  ASSERT_GT(pos, 0);
  // Taken before the buffer is cleared, to compare later with the stored row.
  auto written = uni.snapshot();
  // Without this the checks below would pass on values still in the buffer, even if fetch() filled
  // nothing.
  uni.clear();
  ASSERT_TRUE(f.fetch(pos));
  EXPECT_EQ(f.position(), pos);
  EXPECT_EQ(uni.ID.get(), 7);
  EXPECT_EQ(uni.CODIGO.get(), "Ñu-01");
  EXPECT_EQ(uni.IMPORTE.get().toString(), "-12345.67");
  EXPECT_EQ(uni.LITROS.get(), 0.1);
  EXPECT_EQ(uni.NOTAS.get(), "línea 1\nlínea 2");
  EXPECT_EQ(uni.IMAGEN.get(), std::string("\0\x01\xff\0", 4));
  EXPECT_TRUE(f.unchanged(pos, written));
  EXPECT_FALSE(f.fetch(pos + 100));
  EXPECT_EQ(f.error(), FileError::NotFound);
}

TEST_F(TableFileTest, CaseInsensitiveKeysOrderAsCompareKeyText) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  // In record order; equal keys must keep it.
  const std::vector<std::string> names = {"ábc",   "ABC",   "abd", "Abc", "ÁBC", "abc  ", "",
                                          "Ñandú", "nandu", "ñu",  "Z",   "é",   "E",     "ab"};
  int id = 0;
  for (const auto& n : names) ASSERT_GT(addUnit(f, ++id, "", n), 0) << said(f.status());
  std::vector<std::string> expected(names.begin(), names.end());
  // Trailing blanks are not kept: "abc  " comes back as "abc".
  for (auto& e : expected) e = std::string(rt::clipRight(e));
  // The sort has to be stable: ABC, Abc and "abc  " have equal keys and must stay in the order
  // they were added, as the file gives them.
  std::stable_sort(
      expected.begin(), expected.end(),
      [](const std::string& a, const std::string& b) { return rt::compareKeyText(a, b) < 0; });
  // Pages of three split a run of equal keys: the first holds "", "ab" and "ABC", so the second
  // must go on with "Abc" without skipping or repeating one.
  f.setPageSize(3);
  EXPECT_EQ(namesInOrder(f, uni.KeyNombre, true), expected);
  std::vector<std::string> backward = namesInOrder(f, uni.KeyNombre, false);
  std::reverse(backward.begin(), backward.end());
  // Backwards, equal keys come in reverse record order.
  std::vector<std::string> keysFwd, keysBwd;
  for (auto& e : expected) keysFwd.push_back(rt::keyText(e));
  for (auto& e : backward) keysBwd.push_back(rt::keyText(e));
  EXPECT_EQ(keysBwd, keysFwd);
  // The three of the brief: ABC < abd < ábc.
  auto pos = [&](const std::string& s) {
    return std::find(expected.begin(), expected.end(), s) - expected.begin();
  };
  EXPECT_LT(pos("ABC"), pos("abd"));
  EXPECT_LT(pos("abd"), pos("ábc"));
  // Found regardless of case; the first in record order.
  uni.NOMBRE = "aBc";
  ASSERT_TRUE(f.fetch(uni.KeyNombre));
  // Records 2, 4 and 6 match "aBc"; the earliest added is the one found.
  EXPECT_EQ(uni.ID.get(), 2);
}

TEST_F(TableFileTest, UniqueKeysRefuseDuplicatesNamingTheKey) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  ASSERT_GT(addUnit(f, 1, "ABC"), 0);
  rt::Position second = addUnit(f, 2, "XYZ");
  ASSERT_GT(second, 0);

  // The first two clash with "ABC" because case and trailing blanks do not count in the key. The
  // third has a new code and clashes on the ID alone, so the status must name the other key.
  struct Case {
    int id;
    const char* codigo;
    const char* key;
  } cases[] = {{3, "abc", "UNI:KeyCodigo"}, {3, "ABC  ", "UNI:KeyCodigo"}, {1, "NEW", "UNI:KeyId"}};
  for (const Case& c : cases) {
    EXPECT_EQ(addUnit(f, c.id, c.codigo), 0) << c.codigo;
    EXPECT_EQ(f.error(), FileError::DuplicateKey);
    EXPECT_EQ(f.status().key, c.key);
    EXPECT_NE(said(f.status()).find(c.key), std::string::npos);
  }
  // A put that would duplicate is refused and changes nothing.
  ASSERT_TRUE(f.fetch(second));
  uni.CODIGO = "Abc";
  EXPECT_FALSE(f.put());
  EXPECT_EQ(f.status().key, "UNI:KeyCodigo");
  // Read again because the buffer still holds the refused "Abc"; a failed put does not restore it.
  ASSERT_TRUE(f.fetch(second));
  EXPECT_EQ(uni.CODIGO.get(), "XYZ");
  EXPECT_EQ(f.count(), 2);
}

// A record holding an amount that did not fit its field is not written,
// neither added nor put, and the status names the field.
TEST_F(TableFileTest, ARecordWhoseAmountDidNotFitIsNotWritten) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  rt::Position pos = addUnit(f, 1, "ABC");
  ASSERT_GT(pos, 0);
  // 999,999,999,000 is too large for IMPORTE. Assigning it does not fail at once; the field
  // remembers the overflow, and the write is what gets refused.
  const rt::Decimal tooLarge = rt::Decimal(999999999) * rt::Decimal(1000);
  uni.IMPORTE = tooLarge;
  EXPECT_FALSE(f.put());
  EXPECT_EQ(f.error(), FileError::Invalid);
  EXPECT_NE(said(f.status()).find("UNI:IMPORTE"), std::string::npos) << said(f.status());
  uni.clear();
  uni.ID = 2;
  uni.IMPORTE = tooLarge;
  EXPECT_EQ(f.add(), 0);
  EXPECT_EQ(f.error(), FileError::Invalid);
  EXPECT_EQ(f.count(), 1);
  ASSERT_TRUE(f.fetch(pos));
  EXPECT_TRUE(uni.IMPORTE.get().isZero());
  // Reading a record also clears the overflow mark, so the buffer can be written again afterwards.
  EXPECT_FALSE(uni.IMPORTE.isOverflow());
}

TEST_F(TableFileTest, OptionalKeysLeaveBlankValuesOut) {
  // Both keys are unique, yet two blank codes and two IDs of 0 are accepted, because blank and
  // zero values do not enter an optional key.
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  ASSERT_GT(addUnit(f, 1, "", "sin código 1"), 0);
  ASSERT_GT(addUnit(f, 2, "", "sin código 2"), 0);
  ASSERT_GT(addUnit(f, 3, "U03", "con código"), 0);
  ASSERT_GT(addUnit(f, 0, "U04", "sin id"), 0);
  ASSERT_GT(addUnit(f, 0, "U05", "sin id"), 0);
  uni.clear();
  // A blank key value finds nothing, although two records have a blank code: they are not in the
  // key.
  EXPECT_FALSE(f.fetch(uni.KeyCodigo));
  EXPECT_EQ(f.error(), FileError::NotFound);
  EXPECT_FALSE(f.fetch(uni.KeyId));
  f.setOrder(uni.KeyCodigo);
  std::vector<std::string> codes;
  while (f.next()) codes.push_back(uni.CODIGO.get());
  EXPECT_EQ(codes, (std::vector<std::string>{"U03", "U04", "U05"}));
  // All five count, while the pass in key order gave three: leaving a record out of a key does not
  // hide it from the file.
  EXPECT_EQ(f.count(), 5);
  rt::Decimal last;
  ASSERT_TRUE(f.lastValue(uni.KeyId, last));
  EXPECT_EQ(last, rt::Decimal(3));
}

TEST_F(TableFileTest, ReadsFromAValueInBothDirections) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  // In date order the IDs are 2, 3, 5, 1, 4, with 3 and 5 sharing date 20. The start value counts
  // in both directions: from 20 forwards begins at 3, and backwards at 5. From 25, which no record
  // has, reading goes to the nearest record on the side asked for.
  const int dates[] = {30, 10, 20, 40, 20};  // ids 1..5
  for (int i = 0; i < 5; ++i) ASSERT_GT(addUnit(f, i + 1, "", "", dates[i]), 0);
  struct Case {
    int from;
    bool forward;
    std::vector<int> ids;
  } cases[] = {
      {20, true, {3, 5, 1, 4}}, {20, false, {5, 3, 2}},       {25, true, {1, 4}},
      {25, false, {5, 3, 2}},   {0, true, {2, 3, 5, 1, 4}},   {50, true, {}},
      {5, false, {}},           {50, false, {4, 1, 5, 3, 2}},
  };
  for (const Case& c : cases) {
    // Pages of 1 and 2 put a boundary between the two records of date 20, where continuing by date
    // alone would skip or repeat one.
    for (int pageSize : {1, 2, 128}) {
      f.setPageSize(pageSize);
      uni.FECHA = c.from;
      // Without a value the start is taken from the buffer's FECHA, so it must be set again on
      // every round: the reads have replaced it.
      f.setOrderFrom(uni.KeyFecha);
      std::vector<int> got;
      while (c.forward ? f.next() : f.previous()) got.push_back(uni.ID);
      EXPECT_EQ(got, c.ids) << "from " << c.from << (c.forward ? " next" : " previous") << " page "
                            << pageSize;
      EXPECT_EQ(f.error(), FileError::EndOfFile);
    }
  }
  // The value may also be given; a direction change reads the record
  // before the current one.
  f.setOrderFrom(uni.KeyFecha, rt::Value(20));
  ASSERT_TRUE(f.next());
  ASSERT_TRUE(f.next());
  EXPECT_EQ(uni.ID.get(), 5);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(uni.ID.get(), 3);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(uni.ID.get(), 2);
  // From a given record, inclusive in both directions.
  uni.ID = 5;
  ASSERT_TRUE(f.fetch(uni.KeyId));
  // Starts at the record itself and not at its date: forwards from 5 the pass skips 3, though both
  // have date 20.
  f.setOrderAt(uni.KeyFecha, f.position());
  ASSERT_TRUE(f.next());
  EXPECT_EQ(uni.ID.get(), 5);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(uni.ID.get(), 1);
  uni.ID = 5;
  ASSERT_TRUE(f.fetch(uni.KeyId));
  f.setOrderAt(uni.KeyFecha, f.position());
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(uni.ID.get(), 5);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(uni.ID.get(), 3);
}

TEST_F(TableFileTest, DecimalKeysOrderNumerically) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  const char* amounts[] = {"10.50", "-3.00", "9.99", "100.00", "0.01"};
  int id = 0;
  for (const char* a : amounts) {
    uni.clear();
    uni.ID = ++id;
    uni.IMPORTE = *rt::Decimal::parse(a);
    ASSERT_GT(f.add(), 0);
  }
  f.setOrder(uni.KeyImporte);
  std::vector<std::string> got;
  while (f.next()) got.push_back(uni.IMPORTE.get().toString());
  // Compared as text, "10.50" and "100.00" would come before "9.99"; as amounts they come after
  // it, and the negative one leads.
  EXPECT_EQ(got, (std::vector<std::string>{"-3.00", "0.01", "9.99", "10.50", "100.00"}));
  rt::Decimal last;
  ASSERT_TRUE(f.lastValue(uni.KeyImporte, last));
  EXPECT_EQ(last.toString(), "100.00");
}

// A pass has to keep its place although the record it stands on is gone, and with many records
// sharing one date it cannot find that place by the date alone.
TEST_F(TableFileTest, DeletingWhileIteratingVisitsEveryRecordOnce) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  for (int pageSize : {1, 7, 128}) {
    SCOPED_TRACE(pageSize);
    // One transaction for the 300 additions, so that they are committed together and not one by
    // one.
    ASSERT_TRUE(rt::beginTransaction({&f}).ok());
    // Dates run from 0 to 6 with 42 or 43 records each, so pages of 1 and of 7 end many times
    // inside the same date.
    for (int i = 1; i <= 300; ++i) ASSERT_GT(addUnit(f, i, "", "", i % 7), 0);
    ASSERT_TRUE(rt::commitTransaction().ok());
    f.setPageSize(pageSize);
    // Inside a transaction too.
    const bool inTx = pageSize == 7;
    if (inTx) {
      ASSERT_TRUE(rt::beginTransaction({&f}).ok());
    }
    // Delete the odd ids while reading in date order (many equal dates).
    std::set<int> seen;
    f.setOrder(uni.KeyFecha);
    while (f.next()) {
      // insert() reports false for an ID already seen; together with the size check below, this
      // shows that none was repeated and none missed.
      EXPECT_TRUE(seen.insert(uni.ID).second) << "read twice: " << uni.ID;
      if (uni.ID % 2) {
        ASSERT_TRUE(f.remove()) << said(f.status());
      }
    }
    EXPECT_EQ(f.error(), FileError::EndOfFile);
    EXPECT_EQ(seen.size(), 300u);
    EXPECT_EQ(f.count(), 150);
    // A purge from a value backwards: everything up to date 3 goes.
    uni.FECHA = 3;
    f.setOrderFrom(uni.KeyFecha);
    while (f.previous()) {
      ASSERT_LE(uni.FECHA.get(), 3);
      ASSERT_TRUE(f.remove());
    }
    uni.FECHA = 0;
    f.setOrderFrom(uni.KeyFecha);
    ASSERT_TRUE(f.next());
    // The backward purge took dates 0 to 3, so a pass starting at 0 must land on 4.
    EXPECT_EQ(uni.FECHA.get(), 4);
    // Then the rest, reading forwards.
    f.setOrder(uni.KeyFecha);
    while (f.next()) ASSERT_TRUE(f.remove());
    EXPECT_TRUE(f.isEmpty());
    if (inTx) {
      // Commits the emptied file, so the next page size starts from zero records.
      ASSERT_TRUE(rt::commitTransaction().ok());
    }
  }
}

TEST_F(TableFileTest, RecordOrderPass) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  std::vector<rt::Position> pos;
  // IDs are given in reverse, 6 down to 1, so reading by ID would be told apart from reading by
  // record position.
  for (int i = 1; i <= 6; ++i) pos.push_back(addUnit(f, 7 - i, ""));
  f.setPageSize(4);
  f.setRecordOrder();
  std::vector<int> ids;
  while (f.next()) ids.push_back(uni.ID);
  EXPECT_EQ(ids, (std::vector<int>{6, 5, 4, 3, 2, 1}));
  // pos[3] is the fourth record added, with ID 3. It is read first, then the ones added before it:
  // 4, 5 and 6.
  f.setRecordOrderAt(pos[3]);
  ids.clear();
  while (f.previous()) ids.push_back(uni.ID);
  EXPECT_EQ(ids, (std::vector<int>{3, 4, 5, 6}));
  // A record ahead deleted during the pass is not read from the page.
  f.setPageSize(128);
  f.setRecordOrder();
  ASSERT_TRUE(f.next());
  // Removes a record other than the current one. With pages of 128 it may already have been
  // loaded, so next() must not hand it out from memory.
  ASSERT_TRUE(f.remove(pos[1]));
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.position(), pos[2]);
  // Adding during the pass: the new record is read when it comes after.
  f.setRecordOrder();
  ASSERT_TRUE(f.next());
  uni.ID = 99;
  ASSERT_GT(f.add(), 0);
  ids.clear();
  while (f.next()) ids.push_back(uni.ID);
  EXPECT_EQ(ids.back(), 99);
}

TEST_F(TableFileTest, AnAliasSharesTheFileWithItsOwnBuffer) {
  Unit ali("UNI2");
  // Passing uniDef makes this a second definition over the same table, with its own buffer and key
  // names.
  rt::TableDef aliDef = tftest::makeDef("unidadesAlias", "mq000064.tps", ali, &uniDef);
  rt::TableFile base(uniDef), alias(aliDef);
  ASSERT_TRUE(base.open());
  ASSERT_TRUE(alias.open());
  EXPECT_EQ(filesInFolder().size(), 1u);
  ali.ID = 1;
  ali.CODIGO = "A1";
  rt::Position p = alias.add();
  ASSERT_GT(p, 0);
  uni.CODIGO = "a1";
  ASSERT_TRUE(base.fetch(uni.KeyCodigo));
  EXPECT_EQ(base.position(), p);
  EXPECT_EQ(uni.ID.get(), 1);
  // The base's keys work through the alias and the other way round.
  ali.clear();
  ali.CODIGO = "A1";
  ASSERT_TRUE(alias.fetch(ali.KeyCodigo));
  EXPECT_EQ(ali.ID.get(), 1);
  ali.clear();
  ali.CODIGO = "A1";
  ASSERT_TRUE(alias.fetch(uni.KeyCodigo));
  EXPECT_EQ(ali.ID.get(), 1);
  // A duplicate through the alias names the alias's key.
  ali.ID = 2;
  // The buffer still holds code A1, already in the file, so the new ID does not help.
  EXPECT_EQ(alias.add(), 0);
  EXPECT_EQ(alias.status().key, "UNI2:KeyCodigo");
  // Buffers are separate.
  uni.NOMBRE = "base";
  ali.NOMBRE = "alias";
  EXPECT_EQ(uni.NOMBRE.get(), "base");
}

// Opens three tables, each in its own file, so a transaction here has to span several SQLite
// databases at once.
class TransactionTest : public TableFileTest {
 protected:
  Load car;
  Unit other{"OTR"};
  rt::TableDef carDef = tftest::makeDef("cargas", "mq000010.tps", car);
  rt::TableDef otherDef = tftest::makeDef("otros", "OTROS", other);
  // Handles come after the definitions they are made from, and those after their buffers; the
  // order of declaration matters.
  rt::TableFile units{uniDef}, loads{carDef}, others{otherDef};

  void SetUp() override {
    // The base sets up the work folder, so it must run before any file is opened.
    TableFileTest::SetUp();
    ASSERT_TRUE(units.open());
    ASSERT_TRUE(loads.open());
    ASSERT_TRUE(others.open());
  }
  void writeThree() {
    ASSERT_GT(addUnit(units, 1, "U01"), 0);
    car.FOLIO = 1;
    car.UNIDAD = "U01";
    ASSERT_GT(loads.add(), 0);
    other.ID = 5;
    ASSERT_GT(others.add(), 0);
  }
  // Opens a fresh connection for each count, so it sees what another program would: committed rows
  // and nothing from the open transaction.
  long long rawCount(const std::string& file, const std::string& table) {
    RawDb raw(pathOf(file));
    return raw.scalar("SELECT count(*) FROM " + table);
  }
};

TEST_F(TransactionTest, RolledBackLeavesNothingCommittedLeavesAll) {
  ASSERT_TRUE(rt::beginTransaction({&units, &loads, &others}).ok());
  EXPECT_TRUE(rt::inTransaction(loads));
  writeThree();
  // Inside, the changes are seen; outside, not yet.
  EXPECT_EQ(loads.count(), 1);
  EXPECT_EQ(rawCount("mq000010.tps", "cargas"), 0);
  ASSERT_TRUE(rt::rollbackTransaction().ok());
  // One rollback ends the whole transaction for the three files, and the counts below must be back
  // to zero in each.
  EXPECT_FALSE(rt::transactionActive());
  EXPECT_EQ(units.count(), 0);
  EXPECT_EQ(loads.count(), 0);
  EXPECT_EQ(others.count(), 0);

  ASSERT_TRUE(rt::beginTransaction({&units, &loads, &others}).ok());
  writeThree();
  ASSERT_TRUE(rt::commitTransaction().ok());
  EXPECT_EQ(rawCount("mq000064.tps", "unidades"), 1);
  EXPECT_EQ(rawCount("mq000010.tps", "cargas"), 1);
  EXPECT_EQ(rawCount("OTROS", "otros"), 1);
  EXPECT_EQ(units.count(), 1);
  // The journal is gone again.
  EXPECT_EQ(filesInFolder().size(), 3u);
}

TEST_F(TransactionTest, NestedBeginsAreSavepointsOverTheSameFiles) {
  ASSERT_TRUE(rt::beginTransaction({&units, &loads}).ok());
  ASSERT_GT(addUnit(units, 1, "U01"), 0);
  ASSERT_TRUE(rt::beginTransaction({&loads}).ok());
  // The second begin adds a level and not a separate transaction: the rollback that follows undoes
  // FOLIO 9 alone and leaves U01 pending.
  EXPECT_EQ(rt::transactionDepth(), 2);
  car.FOLIO = 9;
  ASSERT_GT(loads.add(), 0);
  ASSERT_TRUE(rt::rollbackTransaction().ok());
  // A begin naming a file outside is refused; the outer goes on.
  rt::FileStatus s = rt::beginTransaction({&others});
  // A refused begin adds no level, so the next commit closes the outer transaction and the one
  // after it has nothing left to end.
  EXPECT_EQ(s.code, FileError::Transaction);
  ASSERT_TRUE(rt::commitTransaction().ok());
  EXPECT_EQ(units.count(), 1);
  EXPECT_EQ(loads.count(), 0);
  EXPECT_EQ(rt::commitTransaction().code, FileError::Transaction);
}

// SQLite by default attaches up to ten databases to a connection, which with its main file makes
// eleven.
TEST_F(TransactionTest, ElevenFilesAtMost) {
  // Held by pointer so that each record keeps its address while the vector grows, since the
  // definitions are tied to those records.
  std::vector<std::unique_ptr<Unit>> recs;
  std::vector<rt::TableDef> defs;
  std::vector<std::unique_ptr<rt::TableFile>> files;
  defs.reserve(12);
  for (int i = 0; i < 12; ++i) {
    recs.push_back(std::make_unique<Unit>("T" + std::to_string(i)));
    defs.push_back(tftest::makeDef("t" + std::to_string(i), "F" + std::to_string(i), *recs.back()));
  }
  std::vector<rt::TableFile*> handles;
  for (auto& d : defs) {
    files.push_back(std::make_unique<rt::TableFile>(d));
    ASSERT_TRUE(files.back()->open());
    handles.push_back(files.back().get());
  }
  EXPECT_EQ(rt::beginTransaction(handles).code, FileError::Transaction);
  // The refusal is for the whole list: it does not start with the first eleven.
  EXPECT_FALSE(rt::transactionActive());
  handles.pop_back();
  ASSERT_TRUE(rt::beginTransaction(handles).ok()) << said(rt::lastFileStatus());
  for (std::size_t i = 0; i < handles.size(); ++i) {
    recs[i]->ID = static_cast<int>(i) + 1;
    ASSERT_GT(handles[i]->add(), 0) << i;
  }
  ASSERT_TRUE(rt::commitTransaction().ok());
  for (auto* h : handles) EXPECT_EQ(h->count(), 1);
}

TEST_F(TransactionTest, TheStartWaitsForEveryFilesLock) {
  rt::setLockWait(100);
  RawDb other(pathOf("mq000010.tps"));
  // Takes the write lock of the loads file alone. The start must fail even though the units file
  // is free.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  rt::FileStatus s = rt::beginTransaction({&units, &loads});
  EXPECT_EQ(s.code, FileError::Locked) << said(s);
  EXPECT_FALSE(rt::transactionActive());
  // Nothing is left attached or locked by the refused start.
  ASSERT_GT(addUnit(units, 1, "U01"), 0);
  ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
  ASSERT_TRUE(rt::beginTransaction({&units, &loads}).ok());
  ASSERT_TRUE(rt::commitTransaction().ok());
}

TEST_F(TransactionTest, AFailedStepCanBeRolledBackWhole) {
  ASSERT_GT(addUnit(units, 1, "U01"), 0);
  ASSERT_TRUE(rt::beginTransaction({&units, &loads}).ok());
  car.FOLIO = 1;
  ASSERT_GT(loads.add(), 0);
  // The clash fails this one add and leaves the transaction open; the caller decides whether to go
  // on or to undo everything. Here the rollback takes the load away too, and U01, added before the
  // begin, stays.
  EXPECT_EQ(addUnit(units, 2, "u01"), 0);  // duplicate
  EXPECT_EQ(units.error(), FileError::DuplicateKey);
  ASSERT_TRUE(rt::rollbackTransaction().ok());
  EXPECT_EQ(loads.count(), 0);
  EXPECT_EQ(units.count(), 1);
}

TEST_F(TableFileTest, ChangesMadeMeanwhileAreNotOverwritten) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  rt::Position p = addUnit(f, 1, "U01", "original");
  ASSERT_TRUE(f.fetch(p));
  // The record as this user saw it. Passing it to put or remove makes the write depend on the row
  // still being the same.
  auto asRead = uni.snapshot();
  RawDb other(pathOf("mq000064.tps"));
  // A record's position is the SQLite rowid, so a raw connection can reach the same row.
  ASSERT_EQ(other.exec("UPDATE unidades SET NOMBRE = 'ajeno' WHERE rowid = " + std::to_string(p)),
            SQLITE_OK);
  uni.NOMBRE = "mío";
  EXPECT_FALSE(f.unchanged(p, asRead));
  EXPECT_EQ(f.error(), FileError::Changed);
  EXPECT_FALSE(f.put(p, asRead));
  EXPECT_EQ(f.error(), FileError::Changed);
  EXPECT_FALSE(f.remove(p, asRead));
  EXPECT_EQ(f.error(), FileError::Changed);
  ASSERT_TRUE(f.fetch(p));
  EXPECT_EQ(uni.NOMBRE.get(), "ajeno");
  // Read again, the change goes through.
  asRead = uni.snapshot();
  uni.NOMBRE = "mío";
  EXPECT_TRUE(f.put(p, asRead)) << said(f.status());
  ASSERT_EQ(other.exec("DELETE FROM unidades"), SQLITE_OK);
  EXPECT_FALSE(f.put(p, uni.snapshot()));
  // A deleted row gives NotFound and not Changed, so the program can tell the user which of the
  // two happened.
  EXPECT_EQ(f.error(), FileError::NotFound);
  EXPECT_FALSE(f.put(p));
  EXPECT_EQ(f.error(), FileError::NotFound);
}

TEST_F(TableFileTest, LastValueIsTheHighestOfTheKey) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  // Starts at -1 to show that an empty key really sets the value to 0 and does not merely leave it
  // alone.
  rt::Decimal last(-1);
  ASSERT_TRUE(f.lastValue(uni.KeyId, last));
  EXPECT_EQ(last, rt::Decimal(0));
  EXPECT_TRUE(f.isEmpty());
  rt::Position five = 0;
  for (int id : {1, 5, 3}) {
    rt::Position p = addUnit(f, id, "");
    if (id == 5) five = p;
  }
  ASSERT_TRUE(f.lastValue(uni.KeyId, last));
  EXPECT_EQ(last, rt::Decimal(5));
  ASSERT_TRUE(f.remove(five));
  ASSERT_TRUE(f.lastValue(uni.KeyId, last));
  // The value comes from the records present, not from a counter: once 5 is removed the highest is
  // 3, and 5 could be given out again.
  EXPECT_EQ(last, rt::Decimal(3));
  // A text key: the highest of its numbers, though "9" sorts after "10";
  // codes that are no numbers do not count.
  ASSERT_TRUE(f.lastValue(uni.KeyCodigo, last));
  // The three records added so far have blank codes, so the text key has no numbers yet.
  EXPECT_EQ(last, rt::Decimal(0));
  addUnit(f, 10, "9");
  addUnit(f, 11, "10");
  addUnit(f, 12, "ZZ");
  addUnit(f, 13, "9A");
  ASSERT_TRUE(f.lastValue(uni.KeyCodigo, last));
  EXPECT_EQ(last, rt::Decimal(10));
  EXPECT_FALSE(f.isEmpty());
}

TEST_F(TableFileTest, AReadOnlyFileRefusesWritesCleanly) {
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    addUnit(f, 1, "U01");
  }
  // Opened for reading only: reads work, writes are refused and change
  // nothing.
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open(rt::OpenMode::ReadOnly));
    EXPECT_TRUE(f.readOnly());
    uni.CODIGO = "U01";
    ASSERT_TRUE(f.fetch(uni.KeyCodigo));
    rt::Position p = f.position();
    EXPECT_EQ(addUnit(f, 2, "U02"), 0);
    EXPECT_EQ(f.error(), FileError::NoAccess);
    EXPECT_FALSE(f.put(p));
    EXPECT_EQ(f.error(), FileError::NoAccess);
    EXPECT_FALSE(f.remove(p));
    // Refused at the start, before any write is tried: a transaction needs its files open for
    // writing.
    EXPECT_EQ(rt::beginTransaction({&f}).code, FileError::NoAccess);
    EXPECT_EQ(f.count(), 1);
  }
  // A file the system will not let anyone write (immutable: root too).
  std::string path = pathOf("mq000064.tps");
  // Kept open until the end, because the same descriptor is needed to take the flag off again.
  int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  // Reads the current flags, adds the immutable one and writes them back. It needs both privilege
  // and a file system that supports the flag; where either is missing the rest is skipped.
  bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                   (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (!immutable) {
    ::close(fd);
    GTEST_SKIP() << "the file system does not make files immutable here";
  }
  {
    rt::TableFile f(uniDef);
    // The default mode does not fall back to reading: the caller learns of NoAccess and has to ask
    // for ReadOnly itself.
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::NoAccess);
    ASSERT_TRUE(f.open(rt::OpenMode::ReadOnly)) << said(f.status());
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(addUnit(f, 3, "U03"), 0);
    EXPECT_EQ(f.error(), FileError::NoAccess);
  }
  // An immutable file cannot be deleted either, so the flag must go before the work folder is
  // cleaned up.
  flags &= ~FS_IMMUTABLE_FL;
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
}

TEST_F(TableFileTest, ALockHeldByAnotherProgramGivesLockedAfterTheWait) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  addUnit(f, 1, "U01");
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  std::string path = pathOf("mq000064.tps");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // An exclusive lock in SQLite's usual journal mode keeps readers out as well, which the fetch
    // further down relies on.
    char c =
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(addUnit(f, 2, "U02"), 0);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(f.error(), FileError::Locked) << said(f.status());
  // Without a wait set here, the add has to keep trying for close to two seconds before it gives
  // up; the upper bound leaves room for a slow machine.
  EXPECT_GE(waited, 1.8);
  EXPECT_LT(waited, 6.0);
  // Reads and the start of a transaction too (shorter wait from here on).
  rt::setLockWait(100);
  rt::TableFile g(uniDef);
  // Opening may succeed or find the file held; either is accepted, but no other error.
  ASSERT_TRUE(g.open() || g.error() == FileError::Locked);
  EXPECT_FALSE(f.fetch(1));
  EXPECT_EQ(f.error(), FileError::Locked);
  EXPECT_EQ(rt::beginTransaction({&f}).code, FileError::Locked);
  EXPECT_FALSE(rt::transactionActive());
  (void)!write(done[1], "x", 1);
  int status = 0;
  // When this returns the child has rolled back and closed its connection, so the add after it
  // cannot meet the lock.
  waitpid(child, &status, 0);
  // Free again.
  EXPECT_GT(addUnit(f, 2, "U02"), 0) << said(f.status());
  for (int p : {ready[0], ready[1], done[0], done[1]}) ::close(p);
}

// While no window waits for the user (none ran, or the last one ended) a
// file found held is not waited for again within the wait that found it;
// after that wait another program's short hold is waited out again.
TEST_F(TableFileTest, WithoutWindowsAFileFoundHeldIsWaitedForAgainOnceThatWaitIsOver) {
  // Begins and ends a user step, to reach the state after the last window has closed and not just
  // the one where none has run.
  rt::beginUserStep();
  rt::endUserSteps();
  // Long enough that the release below, 100 ms after its thread starts,
  // falls well within the second wait on a loaded machine.
  rt::setLockWait(600);
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  addUnit(f, 1, "U01");
  RawDb other(pathOf("mq000064.tps"));
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK) << other.errmsg();
  // Counts the waits begun, which shows whether a call waited more surely than timing it would.
  std::uint64_t waits = rt::lockWaits();
  EXPECT_FALSE(f.fetch(1));
  // The file was found held before this moment.
  const auto foundHeld = std::chrono::steady_clock::now();
  EXPECT_EQ(f.error(), FileError::Locked);
  EXPECT_EQ(rt::lockWaits() - waits, 1u);
  EXPECT_FALSE(f.fetch(1));
  EXPECT_EQ(rt::lockWaits() - waits, 1u) << "waited again within the first wait";
  ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);

  // Until the wait that found it is over.
  while (std::chrono::steady_clock::now() - foundHeld < std::chrono::milliseconds(rt::lockWait()))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK) << other.errmsg();
  std::thread release([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.exec("ROLLBACK");
  });
  waits = rt::lockWaits();
  // The hold ends 100 ms into a wait of 600, so the read succeeds within a single wait.
  EXPECT_TRUE(f.fetch(1)) << said(f.status());
  EXPECT_EQ(rt::lockWaits() - waits, 1u);
  // Joined before other goes out of scope, since the thread uses that connection.
  release.join();
}

TEST_F(TableFileTest, AnInterruptedReadHoldsNoLock) {
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  ASSERT_TRUE(rt::beginTransaction({&f}).ok());
  for (int i = 1; i <= 300; ++i) addUnit(f, i, "");
  ASSERT_TRUE(rt::commitTransaction().ok());
  f.setOrder(uni.KeyId);
  ASSERT_TRUE(f.next());
  // Stops after two of 300 records, with the pass still unfinished.
  ASSERT_TRUE(f.next());
  // Another program can write at once, without waiting.
  RawDb other(pathOf("mq000064.tps"));
  // No waiting at all: a read lock left by the unfinished pass would make the update fail at once.
  sqlite3_busy_timeout(other.db(), 0);
  EXPECT_EQ(other.exec("UPDATE unidades SET NOMBRE = 'x'"), SQLITE_OK) << other.errmsg();
  int n = 2;
  while (f.next()) ++n;
  // The two records read before the update are counted in n. The pass goes on to the end although
  // every row was changed in between, because the IDs it follows stayed the same.
  EXPECT_EQ(n, 300);
}

TEST_F(TableFileTest, NewFieldsAndKeysAreAddedToAnOlderFile) {
  // Describes the same table as it stood with two fields and no keys, so the file it makes lacks
  // columns that Unit expects.
  struct Old : rt::Record {
    Old() : Record("UNI") {}
    rt::LongField ID{this, "ID"};
    rt::StringField NOMBRE{this, "NOMBRE", 30};
  } old;
  rt::TableDef oldDef = tftest::makeDef("unidades", "mq000064.tps", old);
  {
    rt::TableFile f(oldDef);
    ASSERT_TRUE(f.open());
    old.ID = 1;
    old.NOMBRE = "viejo";
    ASSERT_GT(f.add(), 0);
  }
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open()) << said(f.status());
  uni.NOMBRE = "VIEJO";
  // The old row was written before this key existed. Finding it as "VIEJO" shows that opening also
  // worked out the folded key text for rows already there.
  ASSERT_TRUE(f.fetch(uni.KeyNombre));
  EXPECT_EQ(uni.ID.get(), 1);
  EXPECT_TRUE(uni.CODIGO.get().empty());
  EXPECT_TRUE(f.rebuildKeys()) << said(f.status());
}

TEST_F(TableFileTest, OddValuesWrittenByAnotherProgramReadSafely) {
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
  }
  // Numbers that do not fit or are no numbers read as 0: 1e300 and 99999999999 for the ID, 'abc'
  // for the date. Fractions are cut towards zero, -5.7 to -5. IMPORTE is stored as a whole count
  // of hundredths, so 12345 reads as 123.45, and the byte x'41' as the text "A".
  struct Case {
    const char* sql;  // the values another program stores for ID, FECHA, IMPORTE, NOMBRE
    int id, fecha;
    const char* importe;
    const char* nombre;
  } cases[] = {
      {"1e300, 'abc', 12345, 'x'", 0, 0, "123.45", "x"},
      {"99999999999, -5.7, 1e300, 42", 0, -5, "0.00", "42"},
      {"7, 77801, 'texto', x'41'", 7, 77801, "0.00", "A"},
  };
  RawDb other(pathOf("mq000064.tps"));
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  for (const Case& c : cases) {
    ASSERT_EQ(other.exec("DELETE FROM unidades"), SQLITE_OK);
    ASSERT_EQ(other.exec(std::string("INSERT INTO unidades(ID, FECHA, IMPORTE, NOMBRE) VALUES(") +
                         c.sql + ")"),
              SQLITE_OK)
        << other.errmsg();
    // Read by record and not by key, because the raw insert fills none of the key columns.
    f.setRecordOrder();
    ASSERT_TRUE(f.next()) << c.sql;
    EXPECT_EQ(uni.ID.get(), c.id) << c.sql;
    EXPECT_EQ(uni.FECHA.get(), c.fecha) << c.sql;
    EXPECT_EQ(uni.IMPORTE.get(), *rt::Decimal::parse(c.importe)) << c.sql;
    EXPECT_EQ(uni.NOMBRE.get(), c.nombre) << c.sql;
  }
}

TEST_F(TableFileTest, OperationsOnAClosedHandleSayNotOpen) {
  rt::TableFile f(uniDef);
  EXPECT_FALSE(f.fetch(1));
  EXPECT_EQ(f.error(), FileError::NotOpen);
  EXPECT_EQ(f.add(), 0);
  EXPECT_EQ(f.error(), FileError::NotOpen);
  f.setOrder(uni.KeyId);
  EXPECT_FALSE(f.next());
  // NotOpen and not EndOfFile, so a loop over a closed handle is not taken for an empty table.
  EXPECT_EQ(f.error(), FileError::NotOpen);
  EXPECT_EQ(rt::beginTransaction({&f}).code, FileError::NotOpen);
}

}  // namespace
