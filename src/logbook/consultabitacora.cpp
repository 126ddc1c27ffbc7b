/*
 * Shows logbook entries selected by filter texts, in two kinds of window. ByDate is a flat list
 * whose order name picks the sorting. The other two queries describe an upper list of vehicles or
 * drivers and a lower list of entries linked to it, and let the shared two-level query run them.
 * The flat list takes its joins and columns from the code it shares with the logbook list, while
 * the two-level queries define their own.
 */
#include "logbook/consultabitacora.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "logbook/entries.h"
#include "logbook/updatebitacora.h"
#include "shell/flatquery.h"
#include "shell/registerquery.h"
#include "shell/twolevelquery.h"

namespace logbook {

namespace {

using dict::BIT;
using dict::CHO;
using dict::UNI;

// The option that owns the logbook.
constexpr int kOption = 20;

// --- By date (any order) -----------------------------------------------------

rt::WindowDecl flatDeclaration() {
  // The add, change and delete buttons are declared hidden, so that the settings can still name
  // them.
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaBitacora";
  d.id = "P21$QUICKWINDOW";
  d.caption = "Consulta de bitácora";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por Id").in("?CURRENTTAB"),
      rt::list("?BROWSE:1").in("?TAB:2").immediate().withTip("Bitácora registrada"),
      rt::textBox("?BIT:NOTA", "&Evento:", BIT.NOTA).in("?TAB:2").beside().withTip("Notas"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::button("?VIEW:2", "&Ver").withTip("Consultar registro"),
      rt::button("?INSERT:3", "&Agregar").beside().hidden().withTip("Agregar registro"),
      rt::button("?CHANGE:3", "&Cambiar").beside().hidden().withTip("Modificar registro"),
      rt::button("?DELETE:3", "&Borrar").beside().hidden().withTip("Borrar registro"),
      rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::FlatQuerySettings flatSettings() {
  // The names must equal those in flatDeclaration(), including their capitals.
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.viewButton = "?VIEW:2";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.closeButton = "?CLOSE";
  s.findDescriptor = kEntryFind;
  s.evenBackground = cl::kWhite;
  // "Ver" and a double click are the only ways to the form.
  s.actionKeys = false;
  // Keeps editing out of the popup menu as well, in line with the hidden buttons.
  s.editViaPopup = false;
  s.form = UpdateBitacora;
  s.option = kOption;
  s.tab = "?TAB:2";
  // Pairs the order name the caller passes with the field to sort by: "Unidad", for example, sorts
  // by bit:Unidad. A name not listed here leaves the order by entry number set in SetupBrowse().
  s.orders = {{"Fecha", "bit:Fecha"}, {"Unidad", "bit:Unidad"}, {"Chofer", "bit:Chofer"}};
  return s;
}

class ByDate : public shell::FlatQuery {
 public:
  // Takes the order before the filter, while the base takes the filter first. Both are strings, so
  // the compiler would not notice a swap.
  ByDate(std::string order, std::string filter)
      : FlatQuery("BrowseConsultaBitacora", flatDeclaration(), cl::relate(dict::bitacora),
                  flatSettings(), std::move(filter), std::move(order)) {}

 protected:
  // Sets up the basic order by keyId with a locator on the matching field, BIT.ID. The step and
  // the locator are initialised before the browse gets their addresses, and are members so that
  // they outlast this call.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.clearWhenEmpty = true;
    JoinVehicleAndDriver(b);
    step_.Init();
    b.AddSortOrder(&step_, &BIT.keyId);
    locator_.Init(0, BIT.ID);
    b.AddLocator(&locator_);
    AddEntryColumns(b, 47, 29);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- By vehicle and by driver -----------------------------------------------------

shell::TwoLevelWindow twoLevelWindow() {
  // Built anew for each call and used by both queries, so it holds just what they share: the
  // read-only note, the search hint and the close button.
  shell::TwoLevelWindow w =
      shell::RegisterWindow("Bitácora", "Registros de la bitácora", dict::bitacora,
                            {
                                rt::textBox("?BIT:NOTA", "&Observaciones:", BIT.NOTA)
                                    .in("?TAB:2")
                                    .beside()
                                    .readOnly()
                                    .withTip("Notas"),
                                rt::staticText("?STRING1", "Control - F: Buscar"),
                                rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
                            });
  return w;
}

// The first two columns of both lower lists; the caller adds the vehicle or driver after them.
void dateAndTime(shell::ListBrowse& b) {
  b.AddField(BIT.FECHA, {"Fecha", 46, "@d6", 'R', 0, true, {}, 'C'});
  b.AddField(BIT.HORA, {"Hora", 27, "@t1", 'R', 2});
}

// Entries belong to the selected vehicle through UNI.CODIGO, matched by the key keyUnidad. The
// lower list leaves the vehicle out of its columns, since the upper list already shows it, and
// joins the driver instead.
const shell::TwoLevelMember kByVehicle{
    .name = "consultaBitacoraUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &BIT.keyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind = "Fecha|@d6|bit:Fecha|Hora|@t1|bit:Hora|Chofer|@s30|CHO:Nombre|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          // Needed for the driver's name below; this is also why choferes is listed in tables.
          b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, BIT.CHOFER);
          dateAndTime(b);
          b.AddField(CHO.NOMBRE, {"Chofer", 120, "@s30", 'L', 2});
          // From here on the fields have no column settings: they are loaded with the row but not
          // shown, the note for its text box.
          b.AddField(BIT.NOTA);
          b.AddField(BIT.ID);
          b.AddField(BIT.UNIDAD);
          b.AddField(CHO.CODIGO);
        },
    .tables = {&dict::choferes}};

// The mirror image of kByVehicle: drivers above, linked through CHO.CODIGO and keyChofer, and the
// vehicle joined into the entries. A change to one usually belongs in the other.
const shell::TwoLevelMember kByDriver{
    .name = "consultaBitacoraChofer",
    .tab = "Por chofer",
    .upperTip = "Choferes registrados",
    .upper = &dict::choferes,
    .upperKey = &CHO.KeyCodigo,
    .upperLink = &CHO.CODIGO,
    .lowerKey = &BIT.keyChofer,
    .upperFind = shell::kDriverFind,
    .lowerFind = "Fecha|@d6|bit:Fecha|Hora|@t1|bit:Hora|Unidad|@s30|UNI:Descripcion|",
    .upperColumns = shell::driverColumns(45, 120),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, BIT.UNIDAD);
          dateAndTime(b);
          b.AddField(UNI.DESCRIPCION, {"Unidad", 120, "@s30", 'L', 2});
          b.AddField(BIT.NOTA);
          b.AddField(BIT.ID);
          b.AddField(BIT.CHOFER);
          b.AddField(UNI.CODIGO);
        },
    .tables = {&dict::unidades}};

}  // namespace

// The trace comes first because both strings are moved from on the next line.
void BrowseConsultaBitacora(std::string order, std::string filter) {
  cl::TraceCall("BrowseConsultaBitacora", order, filter);
  ByDate w(std::move(order), std::move(filter));
  cl::ResponseCode = w.Run();
}

// The detail filter comes first, then the master filter. Each names fields of its own table, so
// swapped arguments would compile but filter the wrong list.
void consultaBitacoraUnidad(std::string detail, std::string master) {
  shell::RunTwoLevel(kByVehicle, twoLevelWindow(), std::move(detail), std::move(master));
}

void consultaBitacoraChofer(std::string detail, std::string master) {
  shell::RunTwoLevel(kByDriver, twoLevelWindow(), std::move(detail), std::move(master));
}

}  // namespace logbook
