/*
 * Maintains the code lists with a window of two linked browses and a form for one entry. The upper
 * browse shows the lists from mtablas, and the row selected there limits the lower one to its
 * entries in chtablas. The buttons act on the lower browse and open the form, which receives the
 * list's name just to show it on its tab. The link between the two tables is the TIPO number, so
 * the mtablas buffer must hold the selected list while entries are shown or edited.
 */
#include "people/tablas.h"

#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "people/formparts.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::CHT;
using dict::MTA;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  // Shared by all openings of the form, so that Ctrl+H can recall values entered earlier.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateTablas";
  d.caption = "Form chtablas";
  // Built apart from the others because its prompt is set on the declaration afterwards. The id
  // and the TIPO entry are hidden, which leaves the description as the one field the user can
  // edit.
  rt::ControlDecl id = rt::staticText("?CHT:ID", "", "@n_10", CHT.ID).in("?Tab:1").hidden();
  id.prompt = "&Id:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "&1) General").in("?CurrentTab"),
      id,
      rt::entry("?CHT:TIPO", "&Tipo:", "@n_10", CHT.TIPO).in("?Tab:1").hidden(),
      rt::entry("?CHT:CONCEPTO", "&Descripción:", "@s40", CHT.CONCEPTO)
          .in("?Tab:1")
          .withTip("Descripción del dato"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  return s;
}

class TablasForm : public cl::FormWindow {
 public:
  explicit TablasForm(std::string listName)
      : FormWindow("UpdateTablas", formDeclaration(), cl::access(dict::chtablas), formHistory(),
                   formSettings()),
        listName_(std::move(listName)) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), true);
    SetPrimary(cl::relate(dict::chtablas));
    return cl::LevelBenign;
  }

  // The tab names the list being edited.
  void OpenWindow() override {
    // The base class must open the window first; the tab text can be set only on an existing
    // control. It replaces the declared "&1) General".
    FormWindow::OpenWindow();
    window().setProp(control("?Tab:1"), rt::Prop::Text, rt::Value(listName_));
  }

 private:
  std::string listName_;
};

// --- The list ------------------------------------------------------------------

rt::WindowDecl listDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseTablas";
  d.caption = "Tablas del sistema";
  d.dialog = false;
  // The two lists are built as separate variables so that each can be given a prompt before it
  // joins the controls.
  rt::ControlDecl lists = rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Tablas de datos");
  lists.prompt = "Tablas de datos";
  rt::ControlDecl entries =
      rt::list("?Browse:2").in("?Tab:1").immediate().withTip("Datos de la tabla");
  entries.prompt = "Datos de la tabla";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por tipo").in("?CurrentTab"),
      lists,
      entries,
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View:2", "&Ver"),
      rt::button("?Insert:2", "&Agregar").beside(),
      rt::button("?Change:2", "&Cambiar").beside(),
      rt::button("?Delete:2", "&Eliminar").beside(),
      rt::button("?Close", "Volver").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  // The buttons belong to the entries of the chosen list.
  s.list = "?Browse:2";
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:2";
  s.changeButton = "?Change:2";
  s.deleteButton = "?Delete:2";
  s.findDescriptor = "Datos de la tabla|@s40|cht:Concepto|";
  s.sortHeader = false;
  // The lambda supplies the argument that a form function without parameters cannot take. It reads
  // the buffer when a button is used, not when the settings are built, so the tab names the list
  // selected at that moment.
  s.form = [] { UpdateTablas(Trimmed(MTA.CONCEPTO)); };
  return s;
}

class TablasList : public shell::ListWindow {
 public:
  TablasList()
      : ListWindow("BrowseTablas", listDeclaration(), cl::relate(dict::chtablas), listSettings()),
        lists_(cl::access(dict::mtablas)) {}

 protected:
  // The upper list: the code lists, which no window writes.
  int OpenTables() override { return OpenTable(cl::relate(dict::mtablas), false); }

  void SetupBrowse() override {
    // The base class looks after the browse named in the settings, ?Browse:2; this second one has
    // to be set up by hand with its own control, table, stripe colour and search descriptor.
    lists_.Init(*this, control("?Browse:1"), &cl::relate(dict::mtablas));
    lists_.oddBackground = cl::kStripeColour;
    lists_.findDescriptor = "Tabla|@s50|mta:Concepto|";
    lists_.AddSortOrder(&listStep_, &MTA.KeyTipo);
    listLocator_.Init(0, MTA.TIPO);
    lists_.AddLocator(&listLocator_);
    lists_.AddField(MTA.CONCEPTO, {"Tabla", 200, "@s50", 'L', 2});
    // Not displayed, but needed in the buffer: the range of the lower list reads it.
    lists_.AddField(MTA.TIPO);
    lists_.AddField(MTA.ID);

    // The lower list: the entries of the list selected above.
    shell::ListBrowse& b = browse();
    b.AddSortOrder(nullptr, &CHT.KeyTipo);
    // Keeps the entries whose CHT.TIPO equals the MTA.TIPO of the selected list. A list with TIPO
    // 1700, for instance, shows the same entries that the preventive-service form offers as types.
    b.AddRange(CHT.KeyTipo, MTA.TIPO);
    b.AddField(CHT.CONCEPTO, {"Datos de la tabla", 160, "@s40", 'L', 2});
    b.AddField(CHT.TIPO);
    b.AddField(CHT.ID);
  }

  void WindowReady() override {
    window().setProp(control("?Browse:1"), rt::Prop::Color,
                     rt::Value(static_cast<long long>(cl::kWhite)));
    // Starts the user on the upper list, as the choice there decides what the lower one contains.
    firstField = control("?Browse:1");
  }

 private:
  shell::ListBrowse lists_;
  cl::LongScrollStep listStep_;
  cl::StepLocator listLocator_;
};

}  // namespace

void BrowseTablas() {
  TablasList w;
  cl::ResponseCode = w.Run();
}

void UpdateTablas(const std::string& listName) {
  cl::TraceCall("UpdateTablas", listName);
  // The name affects just the tab text; the entry that is edited comes from the chtablas buffer.
  TablasForm w(listName);
  cl::ResponseCode = w.Run();
}

}  // namespace people
