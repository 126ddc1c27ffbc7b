#pragma once
// The purchases' fixture: a working folder with spare parts and their
// stock, creditors and another company, tyre code lists, a purchase order
// with part and tyre lines, and the defaults row; purchases primed as the
// list primes them, and the stock, ledger and tyres read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/lists.h"
#include "testutil/opens.h"

namespace purchasestest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class PurchasesTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Another program's lock is waited for briefly: no test here waits for it.
    rt::setLockWait(200);
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2024, 3, 15);
    oldHook_ = testutil::catchOpens(opened_);
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path(outName_));
    });
    struct Part {
      const char* code;
      const char* name;
      const char* stock;
    };
    for (Part p :
         {Part{"FIL-01", "Filtro de aire", "3.00"}, Part{"BAL-02", "Balata delantera", "0.00"}})
      add(dict::refacciones, [p] {
        dict::REF.CODIGO = p.code;
        dict::REF.DESCRIPCION = p.name;
        dict::REF.UNIDAD_DE_MEDIDA = "PIEZA";
        dict::REF.COSTO = dec("99.00");
        dict::REF.INICIAL = dec(p.stock);
        dict::REF.EXISTENCIA = dec(p.stock);
      });
    struct Company {
      const char* code;
      const char* name;
      const char* kind;
    };
    for (Company c : {Company{"AC1", "Refaccionaria Central", "ACREEDOR"},
                      Company{"AC2", "Llantas y Rines", "ACREEDOR"},
                      Company{"TA1", "Taller Mecánico", "TALLER"}})
      add(dict::companias, [c] {
        dict::COM.CODIGO = c.code;
        dict::COM.NOMBRE = c.name;
        dict::COM.TIPO = c.kind;
        dict::COM.CIUDAD = "Monterrey";
        dict::COM.C_P = 64000;
        dict::COM.DIRECCION = "Av. Juárez 100";
      });
    struct Entry {
      int list;
      const char* text;
    };
    for (Entry e : {Entry{1800, "MICHELIN"}, Entry{1800, "BRIDGESTONE"}, Entry{2000, "295/80R22.5"},
                    Entry{2200, "RADIAL"}})
      add(dict::chtablas, [e] {
        dict::CHT.TIPO = rt::Decimal(e.list);
        dict::CHT.CONCEPTO = e.text;
      });
    add(dict::default_, [] {
      dict::DEF.FECHAACTUAL = day(2024, 3, 14);
      dict::DEF.TASAIVA = dec("16.00");
    });
    // Order 7 of AC2: 2 filters at 10.00, 1 brake pad at 33.33, 4 tyres at
    // 1500.00.
    add(dict::ordComParent, [] {
      dict::OCO.FECHA = day(2024, 3, 1);
      dict::OCO.ACREEDOR = "AC2";
      dict::OCO.ESTATUS = "SURTIDA";
      dict::OCO.FOLIO = 7;
    });
    addOrderPart(7, "FIL-01", "2.00", "10.00", "20.00");
    addOrderPart(7, "BAL-02", "1.00", "33.33", "33.33");
    add(dict::llantasOC, [] {
      dict::LLO.FOLIOORDEN = 7;
      dict::LLO.MARCA = "MICHELIN";
      dict::LLO.MEDIDA = "295/80R22.5";
      dict::LLO.TIPO = "RADIAL";
      dict::LLO.CANTIDAD = rt::Decimal(4);
      dict::LLO.COSTO = dec("1500.00");
      dict::LLO.IMPORTE = dec("6000.00");
    });
  }

  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    pf::setOpenHook(oldHook_);
    shell::ResetSession();
    rt::setLockWait(2000);
    FormTest::TearDown();
  }

  void addOrderPart(int order, const char* part, const char* qty, const char* price,
                    const char* amount) {
    add(dict::ordComChild, [=] {
      dict::ORR.ORDEN = order;
      dict::ORR.REFACCION = part;
      dict::ORR.CANTIDAD = dec(qty);
      dict::ORR.PRECIOUNITARIO = dec(price);
      dict::ORR.IMPORTE = dec(amount);
    });
  }

  // A stored purchase with its header; its folio is returned.
  int addPurchase(rt::DayNumber date, int order, const char* creditor, const char* total) {
    add(dict::compras, [=] {
      dict::COMP.FECHA = date;
      dict::COMP.ORDENCOMPRA = order;
      dict::COMP.ACREEDOR = creditor;
      dict::COMP.SUBTOTAL = dec(total);
      dict::COMP.TOTAL = dec(total);
    });
    return dict::COMP.FOLIO.get();
  }

  void addPartLine(int folio, const char* part, const char* qty, const char* price) {
    add(dict::comprasChild, [=] {
      dict::COCH.COMPRA = folio;
      dict::COCH.REFACCION = part;
      dict::COCH.CANTIDAD = dec(qty);
      dict::COCH.PRECIOUNITARIO = dec(price);
      dict::COCH.IMPORTE = (dec(qty) * dec(price)).rounded(2);
    });
  }

  void addTyreLine(int folio, int serial, const char* cost, const char* brand = "MICHELIN") {
    add(dict::llantasCompra, [=] {
      dict::LLC.COMPRA = folio;
      dict::LLC.SERIE = serial;
      dict::LLC.MARCA = brand;
      dict::LLC.MEDIDA = "295/80R22.5";
      dict::LLC.TIPO = "RADIAL";
      dict::LLC.COSTO = dec(cost);
    });
  }

  // What the list does before it runs the form on a new purchase: a primed
  // record with its reserved numbers; its folio is returned.
  static int primePurchase() {
    cl::FileManager& fm = cl::access(dict::compras);
    EXPECT_EQ(fm.Open(), cl::LevelBenign);
    EXPECT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    const int folio = dict::COMP.FOLIO.get();
    fm.Close();
    return folio;
  }

  // A part's ENTRADAS|SALIDAS|EXISTENCIA.
  std::string stock(const char* code) {
    dict::REF.CODIGO = code;
    EXPECT_TRUE(fetch(dict::refacciones, dict::REF.KeyCodigo)) << code;
    return dict::REF.ENTRADAS.get().toString(2) + "|" + dict::REF.SALIDAS.get().toString(2) + "|" +
           dict::REF.EXISTENCIA.get().toString(2);
  }

  // The ledger's rows: date|concept|part|in|out|balance|cost|amount.
  std::vector<std::string> ledger() {
    std::vector<std::string> out;
    cl::FileManager& kar = cl::access(dict::kardex);
    kar.Open();
    kar.SetOrder(dict::KAR.KeyId);
    while (kar.TryNext() == cl::LevelBenign) {
      using dict::KAR;
      out.push_back(std::to_string(KAR.FECHA.get()) + "|" + KAR.CONCEPTO.get() + "|" +
                    KAR.REFACCION.get() + "|" + KAR.ENTRADA.get().toString(2) + "|" +
                    KAR.SALIDA.get().toString(2) + "|" + KAR.EXISTENCIA.get().toString(2) + "|" +
                    KAR.COSTO.get().toString(2) + "|" + KAR.IMPORTE.get().toString(2));
    }
    kar.Close();
    return out;
  }

  // The tyres: serial|location|vehicle|brand|size|type|bought|supplier|cost|status.
  std::vector<std::string> tyres() {
    std::vector<std::string> out;
    cl::FileManager& lla = cl::access(dict::llantas);
    lla.Open();
    lla.SetOrder(dict::LLA.keyId);
    while (lla.TryNext() == cl::LevelBenign) {
      using dict::LLA;
      out.push_back(std::to_string(LLA.SERIE.get()) + "|" + LLA.UBICACION.get() + "|" +
                    LLA.UNIDAD.get() + "|" + LLA.MARCA.get() + "|" + LLA.MEDIDA.get() + "|" +
                    LLA.TIPO.get() + "|" + std::to_string(LLA.FECHACOMPRA.get()) + "|" +
                    LLA.PROVEEDOR.get() + "|" + LLA.COSTO.get().toString(2) + "|" +
                    LLA.ESTATUS.get());
    }
    lla.Close();
    return out;
  }

  // Runs a report or printout through its preview to a text file; its text,
  // or "" when no preview opened.
  std::string printText(const std::function<void()>& report, std::string* error = nullptr) {
    std::filesystem::remove(path(outName_));
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    const bool ok = d.run(report);
    if (error) *error = d.error();
    return ok ? testutil::slurp(path(outName_)) : std::string();
  }

  // Runs a procedure with a request, as a caller does.
  static std::function<void()> with(int request, std::function<void()> procedure) {
    return [request, procedure] {
      cl::RequestCode = request;
      procedure();
    };
  }

  // The texts of one column of a list, comma-separated.
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }

  // Four purchases: 1 of AC1 on 2/3 (order 7), 2 of AC2 on 1/3 (none),
  // 3 of ZZZ (no company) without a date (order 7), 4 of AC1 on 5/3
  // (order 3).
  void fourPurchases() {
    addPurchase(day(2024, 3, 2), 7, "AC1", "100.00");
    addPurchase(day(2024, 3, 1), 0, "AC2", "40.00");
    addPurchase(0, 7, "ZZZ", "7.00");
    addPurchase(day(2024, 3, 5), 3, "AC1", "1000.50");
  }

  long long purchases(const std::string& where = "1") const {
    return rows("mq000012.tps", "compras", where);
  }
  long long partLines(const std::string& where = "1") const {
    return rows("mq000013.tps", "comprasChild", where);
  }
  long long tyreLines(const std::string& where = "1") const {
    return rows("mq000032.tps", "llantasCompra", where);
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
  std::string outName_ = "out.txt";
  pf::FileDialogResponder oldDialog_;
};

}  // namespace purchasestest
