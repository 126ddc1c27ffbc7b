/*
 * Lets the user pick a tyre from a list ordered by serial, either among those in store or among
 * those on one vehicle. Both entry points build the same window; the presence of a vehicle code
 * alone decides the row filter. The joined vehicle record is part of that test, so the window also
 * opens unidades.
 */
#include "tyres/elijallanta.h"

#include <optional>
#include <string>
#include <utility>

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"

namespace tyres {

namespace {

using dict::LLA;
using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "ElijaLlanta";
  d.caption = "Elija una llanta";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1")
          .immediate()
          .withTip("Llantas registrados")
          .withMsg("Llantas registrados"),
      rt::button("?Select:2", "&Elegir").withTip("Elige una llanta"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por serie").in("?CurrentTab"),
      rt::entry("?LLA:SERIE", "&Localizar:", "@n_10.0").in("?Tab:1").withTip("Serie a lozalizar"),
      rt::button("?Close", "Volver").withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  s.findDescriptor =
      "Serie|@n_10|lla:Serie|Ubicacion|@s10|lla:Ubicacion|Unidad|@s10|lla:Unidad|Marca|@s20|"
      "lla:Marca|Medida|@s20|lla:Medida|Tipo|@s20|lla:Tipo|";
  s.sortHeader = false;
  s.editViaPopup = false;
  // Without this the caller could not count on finding the chosen tyre's record in the llantas
  // buffer.
  s.selectLoadsRecord = true;
  return s;
}

// A tyre is on a vehicle when its location is "UNIDAD" (in any case) and
// it names a vehicle that exists; any other is in store.
class LlantaLookup : public shell::ListWindow {
 public:
  // `vehicle`: the tyres on that vehicle; none, the tyres in store.
  explicit LlantaLookup(std::optional<std::string> vehicle)
      : ListWindow("ElijaLlanta", declaration(), cl::relate(dict::llantas), listSettings()),
        vehicle_(std::move(vehicle)) {}

 protected:
  int OpenTables() override { return OpenTable(cl::relate(dict::unidades), false); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    step_.Init();
    b.AddSortOrder(&step_, &LLA.keySerie);
    locator_.Init(control("?LLA:SERIE"), LLA.SERIE);
    b.AddLocator(&locator_);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, LLA.UNIDAD);
    if (vehicle_) {
      // The code is bound by name and not pasted into the filter, so a quote inside it cannot
      // break the expression. The lambda reads vehicle_ through this, so the binding is good only
      // while the window object lives.
      b.view().bindings().bindValue("loc:unidad", [this] { return rt::Value(*vehicle_); });
      b.SetFilter("LLA:Ubicacion = 'Unidad' AND UNI:Codigo <> '' AND LLA:Unidad = loc:unidad");
    } else {
      // The exact opposite of the first two tests above: not (A and B) is not A or not B. A tyre
      // marked UNIDAD whose vehicle code finds no record has a blank UNI:Codigo, so it counts as
      // in store.
      b.SetFilter("LLA:Ubicacion <> 'Unidad' OR UNI:Codigo = ''");
    }
    b.AddField(LLA.SERIE, {"Serie", 44, "@n_10", 'R', 2});
    b.AddField(LLA.UBICACION, {"Ubicacion", 44, "@s10", 'L', 2});
    b.AddField(LLA.UNIDAD, {"Unidad", 44, "@s10", 'L', 2});
    b.AddField(LLA.MARCA, {"Marca", 80, "@s20", 'L', 2});
    b.AddField(LLA.MEDIDA, {"Medida", 80, "@s20", 'L', 2});
    b.AddField(LLA.TIPO, {"Tipo", 80, "@s20", 'L', 2});
    b.AddField(LLA.ID);
  }

 private:
  // Absent is not the same as blank: an empty text still selects the filter for mounted tyres.
  std::optional<std::string> vehicle_;
  cl::RealScrollStep step_;
  cl::IncrementalLocator locator_;
};

}  // namespace

void ElijaLlanta() {
  LlantaLookup w(std::nullopt);
  cl::ResponseCode = w.Run();
}

void ElijaLlantaMontada(const std::string& unidad) {
  LlantaLookup w(unidad);
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
