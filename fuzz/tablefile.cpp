// A table file of arbitrary bytes: opening it, reading it in every key order
// and writing to it never crash; a file that is no table is refused.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/tablefile.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rt::setWorkingFolder(folder());
  rt::setLockWait(0);
  const std::string path = folder() + "/fz.tps";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
