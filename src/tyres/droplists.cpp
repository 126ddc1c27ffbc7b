#include "tyres/droplists.h"

#include "classlib/registry.h"

namespace tyres {

void StripedDropList::ResetQueue() {
  FileDrop::ResetQueue();
  cl::StripeRows(queue());
  ShowQueue();
  if (clearUnmatched && !FindTarget()) {
    source().record().clear();
    window().display();
  }
}

void CodeListDrop(cl::FileDrop& drop, cl::WindowManager& window, const char* id, rt::Field& target,
                  rt::TableDef& alias, dict::ChtablasRecord& entry, const char* filter,
                  const char* header) {
  drop.Init(window, window.control(id), target, cl::access(alias));
  drop.AddSortOrder(entry.KeyConcepto);
  drop.SetFilter(filter);
  drop.AddField(entry.CONCEPTO, header, "@s40", 160);
  drop.AddUpdateField(entry.CONCEPTO, target);
}

void VehicleDrop(cl::FileDrop& drop, cl::WindowManager& window, const char* id, rt::Field& target,
                 rt::TableDef& table, dict::UnidadesRecord& vehicle) {
  drop.Init(window, window.control(id), target, cl::access(table));
  drop.AddSortOrder(vehicle.KeyCodigo);
  drop.AddField(vehicle.CODIGO, "Código", "@s10", 45);
  drop.AddField(vehicle.DESCRIPCION, "Descripción", "@s30", 120);
  drop.AddUpdateField(vehicle.CODIGO, target);
}

}  // namespace tyres
