#pragma once
// A document and its lines, in a working folder of their own: a document
// whose total adds up its lines' amounts, quantity by price, and the line
// form's window. The form family's and the document family's tests share
// them.

#include <sqlite3.h>

#include <string>

#include "test_form_fixture.h"

namespace ft {

struct Doc : rt::Record {
  Doc() : rt::Record("DOC") {}
  rt::LongField ID{this, "ID"};
  rt::StringField NOMBRE{this, "NOMBRE", 20};
  rt::DecimalField TOTAL{this, "TOTAL", 5, 2};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
};
struct Line : rt::Record {
  Line() : rt::Record("LIN") {}
  rt::LongField ID{this, "ID"};
  rt::LongField DOC{this, "DOC"};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 5, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 5, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 5, 2};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
  rt::Key KeyDoc{this, "KeyDoc", DOC, kDup};
};
inline Doc DOC;
inline Line LIN;
inline rt::TableDef docTable = table("docs", "docs.tps", DOC);
inline rt::TableDef lineTable = table("lines", "lines.tps", LIN);

inline const char* const kTooLarge = "El importe excede el tamaño del campo";
inline const char* const kCancel = "¿Desea Ud.cancelar?";

inline cl::HistoryRecord& lineHistory() {
  static cl::HistoryRecord h;
  return h;
}
inline cl::HistoryRecord& docHistory() {
  static cl::HistoryRecord h;
  return h;
}

// The line form's window: quantity, price and their amount.
inline rt::WindowDecl lineDecl() {
  rt::WindowDecl d;
  d.procedure = "UpdateLines";
  d.caption = "Línea";
  d.controls = {
      rt::entry("?LIN:CANTIDAD", "&Cantidad:", "@n6.2", LIN.CANTIDAD),
      rt::entry("?LIN:PRECIO", "&Precio:", "@n6.2", LIN.PRECIO),
      rt::entry("?LIN:IMPORTE", "Importe:", "@n6.2", LIN.IMPORTE).readOnly().skip(),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

// The two tables, one document "Doc" stored and the lines' file made empty.
class LinesFixture : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    for (rt::TableDef* t : {&docTable, &lineTable}) {
      cl::addTable(*t);
      cl::relate(*t).Init();
    }
    docHistory().values.clear();
    lineHistory().values.clear();
    add(docTable, [] { DOC.NOMBRE = "Doc"; });
    cl::FileManager& fm = cl::access(lineTable);  // the file, with no line yet
    fm.Open();
    fm.TryNext();
    fm.Close();
  }
  void TearDown() override {
    rt::setLockWait(2000);
    FormFixture::TearDown();
  }

  // The stored document and its lines: "name total count".
  std::string stored() const {
    const std::string file = dir_ + "/docs.tps";
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT NOMBRE, TOTAL FROM docs", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
            std::to_string(sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out + " " +
           std::to_string(
               testutil::countRows(dir_ + "/lines.tps", "lines", "\"$placeholder\" = 0"));
  }
};

}  // namespace ft
