/*
 * Edits one vehicle with its policies, tyres, accessories, photos, documents and user-defined
 * fields, each in a list on a tab of the same window. declaration() builds the controls,
 * SetupControls() ties the combos and lists to their tables, and each editable list opens its own
 * form through a number registered with AddProcedure(). Policies hang on the vehicle's code and
 * the other lists on its id; the coverages follow the selected policy. The lists, the name lookups
 * and the child forms share the global record buffers, so the order of reads and restores matters.
 * Policies added to a new vehicle are remembered and deleted again if that vehicle is abandoned.
 */
#include "vehicles/updateunidades.h"

#include <algorithm>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/procedures.h"
#include "runtime/text.h"
#include "shell/followinglist.h"
#include "shell/listwindow.h"
#include "shell/users.h"
#include "vehicles/pictures.h"

namespace vehicles {

namespace {

using dict::AGE1;
using dict::ASE;
using dict::CAU;
using dict::CHO;
using dict::COB;
using dict::DEF;
using dict::DOC;
using dict::FOT;
using dict::LLU;
using dict::POL;
using dict::UNI;

// The forms the child lists run, by their number.
enum ChildForm {
  // The value a list gets as askProcedure in wire() must be the one its form is registered under
  // with AddProcedure() in setupChildLists(); a new child list needs both.
  kPolizas = 1,
  kLlantas = 2,
  kAccesorios = 3,
  kFotos = 4,
  kDocumentos = 5,
  kCamposDefinidos = 6
};

// The box the photo of the selected row is fitted into (dialog units).
constexpr int kPhotoX = 228, kPhotoY = 160, kPhotoWidth = 268, kPhotoHeight = 180;

// Lives until the program ends, so it outlasts the form object, which is built anew by each
// UpdateUnidades() call.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// A list inside the form with its three buttons below it.
void childList(std::vector<rt::ControlDecl>& c, const std::string& tab, const std::string& name,
               const std::string& prompt, const std::string& tip, const char* insertText,
               const char* insertTip, const char* changeText, const char* changeTip,
               const char* deleteText, const char* deleteTip) {
  // The ids are put together from the name: "Polizas" gives ?ListPolizas, ?InsertPolizas,
  // ?ChangePolizas and ?DeletePolizas. wire() builds the same button ids from the same name, so
  // the two must agree.
  rt::ControlDecl list = rt::list("?List" + name).in(tab).immediate().withTip(tip);
  list.prompt = prompt;
  c.push_back(list);
  c.push_back(rt::button("?Insert" + name, insertText).in(tab).withTip(insertTip));
  c.push_back(rt::button("?Change" + name, changeText).in(tab).beside().withTip(changeTip));
  c.push_back(rt::button("?Delete" + name, deleteText).in(tab).beside().withTip(deleteTip));
}

// Builds the controls tab by tab. The settings and the form look controls up by these ids. The
// driver's and the agency's names are bound to the buffers of other tables, not to the vehicle;
// lookUpNames() fills them, which is why they are read-only and skipped.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateUnidades";
  d.caption = "Unidad";
  const std::string t1 = "?Tab:1";
  std::vector<rt::ControlDecl> c = {
      rt::sheet("?CurrentTab"),
      rt::tab(t1, "Datos generales").in("?CurrentTab"),
      rt::staticText("?Titulo", "Datos de la unidad").in(t1),
      rt::entry("?UNI:CODIGO", "&Código:", "@s10", UNI.CODIGO).in(t1).withTip("Código único"),
      rt::entry("?UNI:DESCRIPCION", "&Descripción:", "@s30", UNI.DESCRIPCION)
          .in(t1)
          .beside()
          .withTip("Descripción general"),
      rt::entry("?UNI:MODELO", "&Modelo:", "@n_4", UNI.MODELO)
          .in(t1)
          .beside()
          .withTip("Modelo de la unidad"),
      rt::group("?GroupColor", "Color:").in(t1),
      rt::dropCombo("?UNI:COLORCARROCERIA", "C&arrocería:", "@s40", UNI.COLORCARROCERIA)
          .in("?GroupColor")
          .withTip("Color de la carrocería"),
      rt::dropCombo("?UNI:COLORINTERIORES", "&Interiores:", "@s40", UNI.COLORINTERIORES)
          .in("?GroupColor")
          .withTip("Color de los interiores"),
      rt::group("?GroupPlacas", "Placas:").in(t1).beside(),
      rt::entry("?UNI:PLACAFEDERAL", "&Federal:", "@s10", UNI.PLACAFEDERAL)
          .in("?GroupPlacas")
          .withTip("Número de placa federal"),
      rt::entry("?UNI:PLACAESTATAL", "&Estatal:", "@s10", UNI.PLACAESTATAL)
          .in("?GroupPlacas")
          .withTip("Número de placa estatal"),
      rt::dropCombo("?UNI:MODALIDAD", "M&odalidad:", "@s40", UNI.MODALIDAD)
          .in(t1)
          .withTip("Uso que se le da a la unidad"),
      rt::dropCombo("?UNI:TIPO", "&Tipo:", "@s40", UNI.TIPO)
          .in(t1)
          .beside()
          .withTip("Tipo de unidad"),
      rt::entry("?UNI:KILOMETRAJE", "Rec&orrido:", "@n-15.0", UNI.KILOMETRAJE)
          .in(t1)
          .withTip("Distancia recorrida "),
      rt::dropList("?UNI:MEDICION", "Med&ició&n:", UNI.MEDICION)
          .in(t1)
          .beside()
          .withPicture("@s10")
          .withFrom("KILOMETROS|MILLAS|HORAS")
          .withTip("Unidad de medición de la distancia recorrida"),
      rt::dropCombo("?UNI:ESTATUS", "E&status:", "@s40", UNI.ESTATUS)
          .in(t1)
          .beside()
          .withTip("Estatus actual"),
      rt::entry("?UNI:CHASIS", "C&hasis:", "@s20", UNI.CHASIS).in(t1).withTip("Número de chasis"),
      rt::entry("?UNI:CAPACIDAD", "Ca&pacidad:", "@s10", UNI.CAPACIDAD)
          .in(t1)
          .beside()
          .withTip("Capacidad de transporte"),
      rt::entry("?UNI:TANQUE", "&Tanque:", "@s10", UNI.TANQUE)
          .in(t1)
          .beside()
          .withTip("Capacidad del tanque"),
      rt::dropList("?UNI:TRANSMISION", "T&ransmisión:", UNI.TRANSMISION)
          .in(t1)
          .withFrom("Automática|Standard")
          .withTip("Tipo de transmisión"),
      rt::spin("?UNI:PUERTAS", "P&uertas:", "@n_3", UNI.PUERTAS)
          .in(t1)
          .beside()
          .withRange(0, 999)
          .withTip("Número de puertas"),
      rt::dropCombo("?UNI:DEPARTAMENTO", "Dept&o:", "@s40", UNI.DEPARTAMENTO)
          .in(t1)
          .beside()
          .withTip("Departamento al que pertenece la unidad"),
      rt::dropCombo("?UNI:CHOFER", "&Chofer:", "@s10", UNI.CHOFER)
          .in(t1)
          .withTip("Código del chofer"),
      rt::entry("?CHO:NOMBRE", "Nombre:", "@s30", CHO.NOMBRE)
          .in(t1)
          .beside()
          .readOnly()
          .skip()
          .withTip("Nombre del chofer"),
      rt::dropCombo("?UNI:FABRICANTE", "Fa&bricante:", "@s40", UNI.FABRICANTE)
          .in(t1)
          .beside()
          .withTip("Fabricante de la unidad"),
      rt::group("?GroupCompra", "Compra:").in(t1),
      rt::entry("?UNI:FECHA_DE_COMPRA", "&Fecha:", "@d6", UNI.FECHA_DE_COMPRA)
          .in("?GroupCompra")
          .withTip("Fecha de compra"),
      rt::button("?CALENDAR", "...").in("?GroupCompra").beside().withTip("Buscar fecha"),
      rt::dropCombo("?UNI:AGENCIA", "A&gencia:", "@s10", UNI.AGENCIA)
          .in("?GroupCompra")
          .beside()
          .withTip("Código de la agencia"),
      rt::entry("?AGE1:NOMBRE", "Nombre:", "@s30", AGE1.NOMBRE)
          .in("?GroupCompra")
          .beside()
          .readOnly()
          .skip()
          .withTip("Nombre de la agencia"),
      rt::entry("?UNI:PRECIO_COMPRA", "Prec&io:", "@n-14.2", UNI.PRECIO_COMPRA)
          .in("?GroupCompra")
          .withTip("Precio de compra"),
      rt::entry("?UNI:IMPUESTO_COMPRA", "I&mpuestos:", "@n-14.2", UNI.IMPUESTO_COMPRA)
          .in("?GroupCompra")
          .beside()
          .withTip("Impuestos del precio de compra"),
      rt::entry("?UNI:TOTAL_COMPRA", "Total:", "@n-14.2", UNI.TOTAL_COMPRA)
          .in("?GroupCompra")
          .beside()
          .readOnly()
          .skip()
          .withTip("Precio total de compra"),
      rt::entry("?UNI:KILOMETRAJECOMPRA", "D&istancia:", "@n14.0", UNI.KILOMETRAJECOMPRA)
          .in("?GroupCompra")
          .beside()
          .withTip("Distancia recorrida al momento de la compra"),
      rt::group("?GroupLlantas", "Llantas:").in(t1),
      rt::spin("?UNI:NUMERO", "Núm&ero:", "@n-3.0", UNI.NUMERO)
          .in("?GroupLlantas")
          .withRange(0, 999)
          .withTip("Número de llantas"),
      rt::dropCombo("?UNI:TIPONEUMATICO", "Tipo:", "@s40", UNI.TIPONEUMATICO)
          .in("?GroupLlantas")
          .beside()
          .withTip("Tipo de llantas"),
      rt::dropCombo("?UNI:MEDIDA", "Medid&a:", "@s40", UNI.MEDIDA)
          .in("?GroupLlantas")
          .beside()
          .withTip("Medida de las llantas"),
      rt::spin("?UNI:LIBRAS", "Libra&s:", "@n_3", UNI.LIBRAS)
          .in("?GroupLlantas")
          .beside()
          .withRange(0, 999)
          .withTip("Presión en libras"),
      rt::group("?GroupMotor", "Motor:").in(t1),
      rt::entry("?UNI:NUMERO_MOTOR", "Núme&ro:", "@s20", UNI.NUMERO_MOTOR)
          .in("?GroupMotor")
          .withTip("Número de motor"),
      rt::spin("?UNI:CILINDROS", "Cilindr&os:", "@n_3", UNI.CILINDROS)
          .in("?GroupMotor")
          .beside()
          .withRange(0, 999)
          .withTip("Número de cilindros"),
      rt::spin("?UNI:LITROS", "Litros:", "@n-6.2", UNI.LITROS)
          .in("?GroupMotor")
          .beside()
          .withRange(0, 999, "0.1")
          .withTip("Litros"),
      rt::check("?UNI:FUELINYECTION", "Fuel Injection", UNI.FUELINYECTION)
          .in("?GroupMotor")
          .beside()
          .withTip("Sistema de fuel injection"),
      rt::textBox("?UNI:CondicionesMecanicas", "Condiciones mecán&icas:", UNI.CONDICIONESMECANICAS)
          .in(t1)
          .withSize(0, 30)
          .withTip("Condiciones mecánicas"),
      rt::textBox("?UNI:Notas", "Not&as:", UNI.NOTAS)
          .in(t1)
          .beside()
          .withSize(0, 30)
          .withTip("Notas adicionales"),
      rt::tab("?Tab:2", "Seguros").in("?CurrentTab"),
  };
  childList(c, "?Tab:2", "Polizas", "Pólizas:", "Pólizas de seguros", "&Agregar",
            "Agregar nueva póliza", "&Cambiar", "Modificar datos de la póliza", "Eliminar",
            "Eliminar póliza");
  // Declared without childList() because coverages have no buttons here: they are shown for the
  // selected policy and changed in the policy's own form.
  rt::ControlDecl coverages =
      rt::list("?ListCoberturas").in("?Tab:2").immediate().withTip("Coberturas de la póliza");
  coverages.prompt = "Coberturas:";
  c.push_back(coverages);

  c.push_back(rt::tab("?Tab:3", "Llantas - Accesorios - Fotos").in("?CurrentTab"));
  childList(c, "?Tab:3", "Llantas", "Llantas por eje:", "Llantas por eje", "Agregar",
            "Agrega un nuevo eje", "Cambiar", "Modifica lo datos del eje", "Eliminar",
            "Elimina el eje seleccionado");
  childList(c, "?Tab:3", "Accesorios", "Accesorios:", "Accesorios de la unidad", "Agregar",
            "Agregar nuevo accesorio", "Cambiar", "Modifica los datos del accesorio", "Eliminar",
            "Elimina el accesorio de la tabla");
  childList(c, "?Tab:3", "Fotos", "Fotos:", "Fotos de la unidad", "Agregar", "Agregar foto",
            "Cambiar", "Modifica los datos de la foto", "Eliminar", "Elimina la foto");
  // Starts hidden; PictureList::show() reveals it once the selected row has a picture that can be
  // drawn.
  c.push_back(rt::image("?FOTOUNIDAD").in("?Tab:3").withSize(kPhotoWidth, kPhotoHeight).hidden());

  c.push_back(rt::tab("?Tab:4", "Documentos").in("?CurrentTab"));
  childList(c, "?Tab:4", "Documentos", "", "Documentos de la unidad", "Agregar",
            "Agregar nuevo documento", "Cambiar", "Modifica los datos del documento", "Eliminar",
            "Elimina el documento de la tabla");
  // Takes the pictures of the document list, which sets them as they are instead of fitting them
  // into a box.
  c.push_back(rt::image("?IMAGE2").in("?Tab:4").withSize(420, 200).hidden());

  c.push_back(rt::tab("?Tab:5", "Campos definidos").in("?CurrentTab"));
  childList(c, "?Tab:5", "Campos", "", "Campos definidos por unidad", "Agregar", "Agregar campo",
            "Cambiar", "Modificar campo", "Eliminar", "Eliminar campo");

  c.push_back(rt::button("?OK", "Aceptar").defaultButton().withTip("Graba los datos de la unidad"));
  c.push_back(rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"));
  d.controls = std::move(c);
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlQuote;
  // Fields of the vehicle record. The names of driver and agency are left out because they belong
  // to other tables, and the two long text boxes are not listed either.
  s.historyControls = {"?UNI:CODIGO",
                       "?UNI:DESCRIPCION",
                       "?UNI:MODELO",
                       "?UNI:COLORCARROCERIA",
                       "?UNI:COLORINTERIORES",
                       "?UNI:PLACAFEDERAL",
                       "?UNI:PLACAESTATAL",
                       "?UNI:MODALIDAD",
                       "?UNI:TIPO",
                       "?UNI:KILOMETRAJE",
                       "?UNI:MEDICION",
                       "?UNI:ESTATUS",
                       "?UNI:CHASIS",
                       "?UNI:CAPACIDAD",
                       "?UNI:TANQUE",
                       "?UNI:TRANSMISION",
                       "?UNI:PUERTAS",
                       "?UNI:DEPARTAMENTO",
                       "?UNI:CHOFER",
                       "?UNI:FABRICANTE",
                       "?UNI:FECHA_DE_COMPRA",
                       "?UNI:AGENCIA",
                       "?UNI:PRECIO_COMPRA",
                       "?UNI:IMPUESTO_COMPRA",
                       "?UNI:TOTAL_COMPRA",
                       "?UNI:KILOMETRAJECOMPRA",
                       "?UNI:NUMERO",
                       "?UNI:TIPONEUMATICO",
                       "?UNI:MEDIDA",
                       "?UNI:LIBRAS",
                       "?UNI:NUMERO_MOTOR",
                       "?UNI:CILINDROS",
                       "?UNI:LITROS",
                       "?UNI:FUELINYECTION"};
  s.cancelAction = cl::action::CancelDiscard;
  // Policies find their vehicle by this code, so a code edited on a stored vehicle would leave its
  // policies behind under the old one.
  s.lockedOnChange = {"?UNI:CODIGO"};
  s.firstField = "?Titulo";
  s.listKeys = {&UNI.KeyCodigo};
  return s;
}

// Compares names without regard to case. setupChildLists() asks once, so the answer holds for as
// long as the form is open.
bool procedureRegistered(const std::string& name) {
  const std::vector<std::string> names = rt::registeredProcedures();
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return rt::equalsIgnoreCase(n, name); });
}

// The policy list: with no policy to select, the coverage list has no
// policy number to follow.
class PolicyList : public shell::ListBrowse {
 public:
  PolicyList() : ListBrowse(cl::access(dict::polizas)) {}
  void UpdateBuffer() override {
    // The base call comes first because it sets the buffer from the selected row. With an empty
    // list POL.NUMERO could still hold the number of an earlier policy, and the coverage list
    // would go on showing that policy's rows. Before the list is filled a count of 0 says nothing,
    // so the number is left alone.
    ListBrowse::UpdateBuffer();
    if (filled() && Records() == 0) POL.NUMERO.clear();
  }
};

// A list whose selected row's picture, read again by the row's identity,
// is shown in an image control (fitted into a box, or as it is).
class PictureList : public shell::ListBrowse {
 public:
  // Keeps references to the id, key and picture fields, so these must outlive the list; the form
  // passes the global dictionary records.
  PictureList(rt::TableDef& table, rt::LongField& id, rt::Key& idKey, rt::BlobField& picture,
              bool fit)
      : ListBrowse(cl::access(table)), id_(id), idKey_(idKey), picture_(picture), fit_(fit) {}

  // The control that shows the picture. While it is 0, UpdateBuffer() does no picture work, so it
  // has to be set during the list setup.
  int image = 0;

  void UpdateBuffer() override {
    ListBrowse::UpdateBuffer();
    if (!image || !filled()) return;
    // Row positions count from 1, so 0 means that nothing is selected and becomes id 0, "no
    // picture".
    const long id = selected() > 0 ? static_cast<long>(valueOf(selected(), id_).toInt()) : 0;
    // Spares a read of the blob when the buffer is updated again on the same row. An empty list
    // goes through once: 0 differs from the initial -1, show(0) hides the control, and the next
    // call stops here.
    if (id == shown_) return;
    shown_ = id;
    show(id);
  }
  // After a change the same row is often still selected with the same id, and UpdateBuffer() would
  // take its picture as already shown. The value -1 matches neither 0 nor a row's id, so the next
  // update reads the blob again.
  void ResetAfterAsk(int request, int response) override {
    shown_ = -1;  // the row's picture may have changed
    ListBrowse::ResetAfterAsk(request, response);
  }

 private:
  // Reads the row once more by its id, as the list rows carry the id but not the blob. An id of 0,
  // a failed read, an empty blob and bytes that cannot be drawn all end with the control hidden,
  // so the picture of the row selected before does not linger.
  void show(long id) {
    rt::Window& w = window();
    std::string bytes;
    if (id > 0) {
      cl::FileManager& fm = primaryFile();
      // The fetch overwrites the table's shared record buffer, which the list has just set to the
      // selected row. It is put back whether or not the fetch succeeds, and the picture is copied
      // into bytes before that.
      cl::FileManager::Snapshot saved = fm.SaveBuffer();
      id_ = static_cast<std::int32_t>(id);
      if (fm.TryFetch(idKey_) == cl::LevelBenign) bytes = picture_.get();
      fm.RestoreBuffer(saved);
    }
    bool shown = false;
    if (!bytes.empty())
      shown = fit_ ? FitPictureInBox(w, image, bytes, kPhotoX, kPhotoY, kPhotoWidth, kPhotoHeight)
                   : w.setImageData(image, bytes);
    if (shown)
      w.unhide(image);
    else
      w.hide(image);
  }

  rt::LongField& id_;
  rt::Key& idKey_;
  rt::BlobField& picture_;
  // True fits the picture into the kPhoto box, false hands the bytes to the control as they are.
  bool fit_;
  // Id of the row whose picture was last asked for: 0 for no row, -1 to force a new read.
  long shown_ = -1;
};

class UnidadesForm : public cl::FormWindow {
 public:
  // photos_ and documents_ are the same kind of list and differ in table, key, blob and the last
  // argument: photos are fitted into the box, documents are not.
  UnidadesForm()
      : FormWindow("UpdateUnidades", declaration(), cl::access(dict::unidades), history(),
                   formSettings()),
        coverages_(cl::access(dict::coberturas)),
        tyres_(cl::access(dict::llanUnid)),
        accessories_(cl::access(dict::accesorios)),
        photos_(dict::fotos, FOT.ID, FOT.Keyid, FOT.IMAGEN, true),
        documents_(dict::doctos, DOC.ID, DOC.KeyId, DOC.IMAGEN, false),
        fields_(cl::access(dict::camunidad)) {}

 protected:
  int OpenTables() override {
    // Tables this form only reads: the lists behind the combos, the drivers, agencies and
    // insurers, and the defaults row used for a new vehicle.
    for (rt::TableDef* t :
         {&dict::ColorCarroceri, &dict::ColorInteriores, &dict::Modalidades, &dict::TipoAutos,
          &dict::EstatusVehiculos, &dict::DeptosUnidad, &dict::FabAutos, &dict::TiposLlantas,
          &dict::MedidaLlanta, &dict::choferes, &dict::agenautos, &dict::default_,
          &dict::Aseguradoras})
      OpenTable(cl::relate(*t), false);
    // The child tables are opened together with the vehicle because their rows are added, changed
    // and deleted while this form is still open.
    for (rt::TableDef* t : {&dict::polizas, &dict::coberturas, &dict::llanUnid, &dict::accesorios,
                            &dict::fotos, &dict::doctos, &dict::camunidad})
      OpenTable(cl::relate(*t), true);
    OpenTable(cl::relate(dict::unidades), true);
    SetPrimary(cl::relate(dict::unidades));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // Both colour combos filter on type 800, but each has its own table object and record, so
    // moving in one list does not disturb the other. The prefix in a filter has to be that of the
    // record passed beside it: "coc:" goes with COC, "coi:" with COI.
    codeList(colorCarroceria_, "?UNI:COLORCARROCERIA", UNI.COLORCARROCERIA, dict::ColorCarroceri,
             dict::COC, "coc:tipo = 800", "Color");
    codeList(colorInteriores_, "?UNI:COLORINTERIORES", UNI.COLORINTERIORES, dict::ColorInteriores,
             dict::COI, "coi:tipo = 800", "Concepto");
    codeList(modalidad_, "?UNI:MODALIDAD", UNI.MODALIDAD, dict::Modalidades, dict::MOD,
             "mod:tipo = 750", "Modalidad");
    codeList(tipo_, "?UNI:TIPO", UNI.TIPO, dict::TipoAutos, dict::TI, "ti:Tipo = 700", "Tipo");
    codeList(estatus_, "?UNI:ESTATUS", UNI.ESTATUS, dict::EstatusVehiculos, dict::EST1,
             "EST1:Tipo = 900", "Estatus");
    codeList(departamento_, "?UNI:DEPARTAMENTO", UNI.DEPARTAMENTO, dict::DeptosUnidad, dict::DEPA,
             "depa:Tipo = 200", "Departamento");
    codeList(fabricante_, "?UNI:FABRICANTE", UNI.FABRICANTE, dict::FabAutos, dict::FAB1,
             "FAB1:Tipo = 500", "Fabricante");
    codeList(tipoNeumatico_, "?UNI:TIPONEUMATICO", UNI.TIPONEUMATICO, dict::TiposLlantas,
             dict::TIP1, "TIP1:Tipo = 2200", "Tipo");
    codeList(medida_, "?UNI:MEDIDA", UNI.MEDIDA, dict::MedidaLlanta, dict::MED, "MED:Tipo = 2000",
             "Medida");

    chofer_.Init(*this, control("?UNI:CHOFER"), UNI.CHOFER, cl::access(dict::choferes));
    chofer_.AddSortOrder(CHO.KeyCodigo);
    chofer_.AddField(CHO.CODIGO, "Código", "@s10", 44);
    chofer_.AddField(CHO.NOMBRE, "Nombre", "@s30", 120);
    // The list shows code and name, but the vehicle keeps just the code; the name on the form
    // comes from lookUpNames().
    chofer_.AddUpdateField(CHO.CODIGO, UNI.CHOFER);

    agencia_.Init(*this, control("?UNI:AGENCIA"), UNI.AGENCIA, cl::access(dict::agenautos));
    agencia_.AddSortOrder(AGE1.KeyCodigo);
    // The table is narrowed to rows of type AGENCIA, so rows of other types are not offered here.
    agencia_.SetFilter("AGE1:Tipo = 'AGENCIA'");
    agencia_.AddField(AGE1.CODIGO, "Código", "@s10", 44);
    agencia_.AddField(AGE1.NOMBRE, "Nombre", "@s30", 120);
    agencia_.AddUpdateField(AGE1.CODIGO, UNI.AGENCIA);

    AddCalendar("?CALENDAR", UNI.FECHA_DE_COMPRA, "?UNI:FECHA_DE_COMPRA");

    setupChildLists();
  }

  void WindowOpened() override {
    if (request == cl::InsertRecord) {
      // The distance unit of the defaults row (blank without one).
      shell::ReadDefaultsRow();
      UNI.MEDICION = DEF.UD.get();
    }
    // The driver and agency buffers may still hold rows read for another vehicle, so they are
    // brought in line with this one before the base class goes on opening the window.
    lookUpNames();
    FormWindow::WindowOpened();
  }

  int TakeAccepted() override {
    const int c = field();
    if (c == control("?UNI:PRECIO_COMPRA") || c == control("?UNI:IMPUESTO_COMPRA")) {
      // The total cannot be typed in, so it is worked out whenever either part is accepted: a
      // price of 100000.00 and taxes of 16000.00 give 116000.00. Redrawing that one control is
      // enough.
      UNI.TOTAL_COMPRA = UNI.PRECIO_COMPRA.get() + UNI.IMPUESTO_COMPRA.get();
      window().display(control("?UNI:TOTAL_COMPRA"));
    } else if (c == control("?UNI:CHOFER") || c == control("?UNI:AGENCIA")) {
      // A new code can change a name that sits in another control, so the whole window is redrawn.
      lookUpNames();
      window().display();
    }
    // Reached in every case: the work above adds to the base handling and does not replace it.
    return FormWindow::TakeAccepted();
  }

  // The lists of a tab shown for the first time learn how many rows they
  // show.
  int TakeNewSelection() override {
    if (field() == control("?CurrentTab")) window().post(rt::EventSized);
    return FormWindow::TakeNewSelection();
  }

  // An abandoned new vehicle takes with it the policies added to it
  // meanwhile: they are linked by a code the reserved record never had.
  int TakeCloseEvent() override {
    // The base class decides first. Any result other than benign leaves the policies alone, and so
    // does a completed save, a request other than an insert, or a placeholder record that is still
    // there.
    int rv = FormWindow::TakeCloseEvent();
    if (rv == cl::LevelBenign && request == cl::InsertRecord &&
        response() != cl::RequestCompleted && !table().hasPlaceholder())
      removeAddedPolicies();
    return rv;
  }

 private:
  // Sets up a combo over one type of code-list entries, sorted by their text. Picking an entry
  // copies the text itself into the vehicle field, not a key, so renaming an entry later does not
  // alter vehicles already saved.
  void codeList(cl::StripedDropCombo& combo, const char* id, rt::Field& target,
                rt::TableDef& source, dict::ChtablasRecord& entry, const char* filter,
                const char* header) {
    combo.Init(*this, control(id), target, cl::access(source));
    combo.AddSortOrder(entry.KeyConcepto);
    combo.SetFilter(filter);
    combo.AddField(entry.CONCEPTO, header, "@s40", 160);
    combo.AddUpdateField(entry.CONCEPTO, target);
  }

  // The names of the vehicle's driver and agency.
  void lookUpNames() {
    // An empty or unknown code clears the whole row, so that no name from an earlier lookup stays
    // on the form, and then puts the code back. With "C99" not on file, CHO.NOMBRE is blank and
    // CHO.CODIGO is "C99". UNI.CHOFER itself is not touched, so the unknown code remains in the
    // vehicle.
    const std::string chofer = UNI.CHOFER.get();
    CHO.CODIGO = chofer;
    if (chofer.empty() || cl::access(dict::choferes).TryFetch(CHO.KeyCodigo) != cl::LevelBenign) {
      CHO.clear();
      CHO.CODIGO = chofer;
    }
    // The agency goes by the same steps, independently of the driver's result.
    const std::string agencia = UNI.AGENCIA.get();
    AGE1.CODIGO = agencia;
    if (agencia.empty() ||
        cl::access(dict::agenautos).TryFetch(AGE1.KeyCodigo) != cl::LevelBenign) {
      AGE1.clear();
      AGE1.CODIGO = agencia;
    }
  }

  // Gives a list its form number, stripe colour and buttons. When viewing, or with buttons false,
  // the list is not tied to its three buttons; they are not disabled here, which is up to the
  // caller.
  void wire(shell::ListBrowse& b, const std::string& name, int form, bool buttons = true) {
    b.askProcedure = form;
    b.oddBackground = cl::kStripeColour;
    if (!buttons || request == cl::ViewRecord) return;
    b.insertControl = control("?Insert" + name);
    b.changeControl = control("?Change" + name);
    b.deleteControl = control("?Delete" + name);
  }

  // The lists are set up alike: table, sort key, link to the vehicle, columns from left to right,
  // find descriptor, then wire(). A field added without column settings, such as the ID, is
  // carried in the row but not displayed.
  void setupChildLists() {
    policies_.Init(*this, control("?ListPolizas"), &cl::relate(dict::polizas));
    policies_.AddSortOrder(nullptr, &POL.keyUnidad);
    // Linked by the vehicle's code, while the tyres, accessories, photos, documents and defined
    // fields use UNI.ID.
    policies_.AddRange(POL.keyUnidad, UNI.CODIGO);
    // Brings in the insurer whose code is in the policy, which supplies the name for the second
    // column.
    policies_.AddJoin(cl::access(dict::Aseguradoras), ASE.KeyCodigo, POL.ASEGURADORA);
    policies_.AddField(POL.ASEGURADORA, {"Código", 46, "@s10", 'L', 2});
    policies_.AddField(ASE.NOMBRE, {"Nombre", 125, "@s30", 'L', 2});
    policies_.AddField(POL.NUMERO, {"Número", 84, "@s20", 'L', 2});
    policies_.AddField(POL.INICIA, {"Inicia", 46, "@d6", 'R', 2});
    policies_.AddField(POL.VENCE, {"Vence", 47, "@d6", 'R', 2});
    policies_.AddField(POL.FORMAPAGO, {"Forma de pago", 81, "@s19", 'L', 2});
    policies_.AddField(POL.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
    policies_.AddField(POL.ID);
    // Groups of three parts, heading|picture|field, one per visible column and in the same order:
    // "Código|@s10|POL:Aseguradora|" describes the first. A column added, removed or reformatted
    // above needs the same change here.
    policies_.findDescriptor =
        "Código|@s10|POL:Aseguradora|Nombre|@s30|ASE:Nombre|Número|@s20|POL:Numero|Inicia|@d6|"
        "POL:Inicia|Vence|@d6|POL:Vence|Forma de pago|@s19|POL:FormaPago|Importe|@n-14.2|"
        "POL:Importe|";
    // Until the insurance forms are there, the policies can only be seen.
    const bool policyForm = procedureRegistered("UpdatePolizas");
    wire(policies_, "Polizas", kPolizas, policyForm);
    // childList() has put the three buttons on the tab in any case, so without a policy form they
    // are disabled rather than left to do nothing.
    if (!policyForm)
      for (const char* id : {"?InsertPolizas", "?ChangePolizas", "?DeletePolizas"})
        window().disable(control(id));

    // Has no range on the vehicle: its rows depend on POL.NUMERO, which PolicyList clears when
    // there is no policy. policies_ is set up before it.
    coverages_.Init(*this, control("?ListCoberturas"), &cl::relate(dict::coberturas));
    coverages_.AddSortOrder(nullptr, &COB.KeyPoliza);
    // The coverages of the policy selected above, as stored also after the
    // policy form changed them.
    coverages_.Follow(policies_, POL.NUMERO, COB.KeyPoliza);
    coverages_.AddField(COB.COBERTURA, {"Cobertura", 85, "@s20", 'L', 2});
    coverages_.AddField(COB.DEDUCIBLE, {"Deducible", 39, "@n6.2", 'R', 2});
    coverages_.AddField(COB.LIMITEMAXIMO, {"LimiteMaximo", 61, "@n-15.2", 'R', 2});
    coverages_.AddField(COB.PRIMA, {"Prima", 60, "@n-15.2", 'R', 2});
    coverages_.AddField(COB.ID);
    coverages_.findDescriptor =
        "Cobertura|@s20|Cob:Cobertura|Deducible|@n6.2|Cob:Deducible|LimiteMaximo|@n-15.2|"
        "Cob:LimiteMaximo|Prima|@n-15.2|Cob:Prima|";
    // wire() is not called for this list, as it has neither buttons nor a form, so the stripe is
    // set directly and the popup menu is switched off.
    coverages_.oddBackground = cl::kStripeColour;
    coverages_.SetUsePopup(false);

    tyres_.Init(*this, control("?ListLlantas"), &cl::relate(dict::llanUnid));
    tyres_.AddSortOrder(nullptr, &LLU.KeyUnidad);
    tyres_.AddRange(LLU.KeyUnidad, UNI.ID);
    tyres_.AddField(LLU.EJE, {"Eje", 20, "@n-2.0", 'R', 2});
    tyres_.AddField(LLU.CANTIDAD, {"Cantidad", 39, "@n1.0", 'R', 2});
    tyres_.AddField(LLU.MEDIDA, {"Medida", 49, "@s10", 'L', 2});
    tyres_.AddField(LLU.PRESION, {"Presión", 47, "@s10", 'L', 2});
    tyres_.AddField(LLU.MONTADOS, {"Montados", 8, "@n-3.0", 'R', 2});
    tyres_.AddField(LLU.ID);
    tyres_.findDescriptor =
        "Eje|@n-2.0|llu:Eje|Cantidad|@n1.0|llu:Cantidad|Medida|@s10|llu:Medida|Presión|@s10|"
        "llu:Presion|Montados|@n-3.0|llu:Montados|";
    wire(tyres_, "Llantas", kLlantas);

    accessories_.Init(*this, control("?ListAccesorios"), &cl::relate(dict::accesorios));
    accessories_.AddSortOrder(nullptr, &dict::ACC.KeyUnidad);
    accessories_.AddRange(dict::ACC.KeyUnidad, UNI.ID);
    accessories_.AddField(dict::ACC.TIPO, {"Tipo", 85, "@s20", 'L', 2});
    accessories_.AddField(dict::ACC.MARCA, {"Marca", 85, "@s20", 'L', 2});
    accessories_.AddField(dict::ACC.MODELO, {"Modelo", 80, "@s20", 'L', 2});
    accessories_.AddField(dict::ACC.ID);
    accessories_.findDescriptor = "Tipo|@s20|acc:Tipo|Marca|@s20|acc:Marca|Modelo|@s20|acc:Modelo|";
    wire(accessories_, "Accesorios", kAccesorios);

    photos_.Init(*this, control("?ListFotos"), &cl::relate(dict::fotos));
    photos_.AddSortOrder(nullptr, &FOT.KeyUnidad);
    photos_.AddRange(FOT.KeyUnidad, UNI.ID);
    photos_.AddField(FOT.DESCRIPCION, {"Descripcion", 200, "@s50", 'L', 2});
    // Not a visible column, but PictureList::UpdateBuffer() takes the id from the row to find the
    // picture.
    photos_.AddField(FOT.ID);
    photos_.findDescriptor = "Descripcion|@s50|FOT:Descripcion|";
    // Without this the list would run but leave the picture control hidden.
    photos_.image = control("?FOTOUNIDAD");
    wire(photos_, "Fotos", kFotos);

    documents_.Init(*this, control("?ListDocumentos"), &cl::relate(dict::doctos));
    documents_.AddSortOrder(nullptr, &DOC.KeyUnidad);
    documents_.AddRange(DOC.KeyUnidad, UNI.ID);
    documents_.AddField(DOC.DESCRIPCION, {"Descripción", 240, "@s60", 'L', 2});
    documents_.AddField(DOC.ID);
    documents_.findDescriptor = "Descripción|@s60|DOC:Descripcion|";
    documents_.image = control("?IMAGE2");
    wire(documents_, "Documentos", kDocumentos);
    // Has to follow wire(), which sets the stripe colour on the list.
    documents_.oddBackground = -1;  // the document list colours no rows

    fields_.Init(*this, control("?ListCampos"), &cl::relate(dict::camunidad));
    fields_.AddSortOrder(nullptr, &CAU.KeyUnidad);
    fields_.AddRange(CAU.KeyUnidad, UNI.ID);
    fields_.AddField(CAU.CAMPO, {"Campo", 165, "@s40", 'L', 2});
    fields_.AddField(CAU.VALOR, {"Valor", 160, "@s40", 'L', 2});
    fields_.AddField(CAU.ID);
    fields_.findDescriptor = "Campo|@s40|cau:Campo|Valor|@s40|cau:Valor|";
    wire(fields_, "Campos", kCamposDefinidos);

    // The policy form is called by name through runPolicyForm(), because it may not be registered;
    // the other forms are called directly.
    AddProcedure(kPolizas, [this] { runPolicyForm(); });
    AddProcedure(kLlantas, UpdateLlantasUnidad);
    AddProcedure(kAccesorios, UpdateAccesoriosUnidad);
    // The "u" makes UpdateFotos() link the photo to the vehicle whose id is in the UNI buffer, the
    // record being edited here.
    AddProcedure(kFotos, [] { UpdateFotos("u"); });
    AddProcedure(kDocumentos, UpdateDocumentosUnidad);
    AddProcedure(kCamposDefinidos, UpdateCamposDefinidosUnidad);
  }

  void runPolicyForm() {
    // Request and id are noted before the call, since the policy form works on the same global
    // request code and POL buffer and may leave other values in them.
    const int req = cl::RequestCode;
    const std::int32_t reserved = POL.ID.get();
    // A negative result means that the form did not run. Reporting a cancel keeps a response left
    // by an earlier form from passing for a saved policy.
    if (cl::CallProcedure("UpdatePolizas", req) < 0) {
      cl::ResponseCode = cl::RequestCancelled;
      return;
    }
    // Only policies newly saved are noted, not changes to existing ones. The id in the buffer is
    // preferred and the one from before the call is used when the buffer holds 0: with 41 before
    // and 0 after, 41 is noted; with 42 after, 42.
    if (req == cl::InsertRecord && cl::ResponseCode == cl::RequestCompleted)
      addedPolicies_.push_back(POL.ID.get() ? POL.ID.get() : reserved);
  }

  // Deletes the noted policies one at a time. Each is fetched by its id first, so that the
  // deletion works on that row; one that can no longer be found, for instance because the user
  // deleted it from the list, is passed over.
  void removeAddedPolicies() {
    cl::FileManager& fm = cl::access(dict::polizas);
    for (std::int32_t id : addedPolicies_) {
      POL.clear();
      POL.ID = id;
      if (fm.TryFetch(POL.keyId) == cl::LevelBenign) cl::relate(dict::polizas).Delete(false);
    }
    // Emptied so that a second call has nothing left to delete.
    addedPolicies_.clear();
  }

  cl::StripedDropCombo colorCarroceria_, colorInteriores_, modalidad_, tipo_, estatus_,
      departamento_, fabricante_, tipoNeumatico_, medida_, chofer_, agencia_;
  PolicyList policies_;
  // Follows policies_, so it is declared after it and is therefore destroyed first.
  shell::FollowingList coverages_;
  shell::ListBrowse tyres_;
  shell::ListBrowse accessories_;
  PictureList photos_;
  PictureList documents_;
  shell::ListBrowse fields_;
  // Ids of the policies saved from this form since it was opened. They matter only if a new
  // vehicle is abandoned; otherwise they are dropped with the form and the policies stay.
  std::vector<std::int32_t> addedPolicies_;
};

}  // namespace

// The form lives for one run; the caller reads the outcome from cl::ResponseCode, as
// runPolicyForm() does after the form it calls.
void UpdateUnidades() {
  UnidadesForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace vehicles
