// A table file of arbitrary bytes: opening it, reading it in every key order
// and writing to it never crash; a file that is no table is refused.
//
// An input that starts like a database is the whole file; any other input is
// a list of patches (two bytes of offset, one of value) over a valid table
// file with a few records, so that the fuzzer reaches the reading code from
// an empty corpus.

#include "runtime/tablefile.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/field.h"
#include "runtime/table.h"

namespace {

struct Rec : rt::Record {
  Rec() : Record("FZ") {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::RealField LITROS{this, "LITROS"};
  rt::MemoField NOTAS{this, "NOTAS", 1000};
  rt::BlobField IMAGEN{this, "IMAGEN"};
  rt::Key KeyId{this, "KeyId", ID, rt::Key::Opt | rt::Key::NoCase | rt::Key::Primary};
  rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, rt::Key::Opt | rt::Key::NoCase};
  rt::Key KeyFecha{this, "KeyFecha", FECHA, rt::Key::Dup | rt::Key::NoCase};
  rt::Key KeyImporte{this, "KeyImporte", IMPORTE, rt::Key::Dup | rt::Key::NoCase};
};

const std::string& folder() {
  static std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "vz_fuzz_tf_XXXXXX").string();
    std::vector<char> b(t.begin(), t.end());
    b.push_back('\0');
    if (!mkdtemp(b.data())) abort();
    return std::string(b.data());
  }();
  return dir;
}

// A valid table file written by the driver itself.
const std::string& seed() {
  static std::string bytes = [] {
    rt::setWorkingFolder(folder());
    {
      Rec rec;
      rt::TableDef def;
      def.label = "fuzz";
      def.fileName = "seed.tps";
      def.record = &rec;
      rt::TableFile f(def);
      if (!f.open()) abort();
      const char* codes[] = {"A", "b", "", "Ñ"};
      for (int i = 0; i < 4; ++i) {
        rec.clear();
        rec.ID = i + 1;
        rec.CODIGO = codes[i];
        rec.FECHA = 77801 + i % 2;
        rec.IMPORTE = rt::Decimal::fromUnits(12345 * (i - 1), 2);
        rec.LITROS = 1.5 * i;
        rec.NOTAS = std::string(static_cast<std::size_t>(i) * 40, 'n');
        rec.IMAGEN.set(std::string(static_cast<std::size_t>(i) * 3, '\0'));
        if (f.add() == 0) abort();
      }
    }
    std::ifstream in(folder() + "/seed.tps", std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove((folder() + "/seed.tps").c_str());
    return b;
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  seed();
  rt::setWorkingFolder(folder());
  rt::setLockWait(0);
  const std::string path = folder() + "/fz.tps";
  {
    std::string bytes;
    const std::string magic("SQLite format 3", 15);
    if (size >= magic.size() &&
        std::string(reinterpret_cast<const char*>(data), magic.size()) == magic) {
      bytes.assign(reinterpret_cast<const char*>(data), size);
    } else {
      bytes = seed();
      for (std::size_t i = 0; i + 3 <= size; i += 3) {
        std::size_t at = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % bytes.size();
        bytes[at] = static_cast<char>(data[i + 2]);
      }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  {
    Rec rec;
    rt::TableDef def;
    def.label = "fuzz";
    def.fileName = "fz.tps";
    def.record = &rec;
    rt::TableFile f(def);
    f.setCreate(false);
    if (f.open()) {
      f.count();
      f.isEmpty();
      for (rt::Key* k : rec.keys()) {
        f.setPageSize(3);
        f.setOrder(*k);
        for (int i = 0; i < 20 && f.next(); ++i) {
        }
        for (int i = 0; i < 20 && f.previous(); ++i) {
        }
        rt::Decimal last;
        f.lastValue(*k, last);
        f.fetch(*k);
      }
      f.setRecordOrder();
      std::vector<rt::Value> asRead;
      if (f.next()) asRead = rec.snapshot();
      rt::Position p = f.position();
      if (rt::beginTransaction({&f}).ok()) {
        rec.ID = 123456;
        rec.CODIGO = "FZ";
        f.add();
        if (p) {
          f.put(p, asRead);
          f.remove(p);
        }
        f.rebuildKeys();
        rt::rollbackTransaction();
      }
    } else if (f.error() == rt::FileError::None) {
      abort();
    }
  }
  std::remove(path.c_str());
  std::remove((path + "-journal").c_str());
  return 0;
}
