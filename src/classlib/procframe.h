#pragma once
// The procedure frame: what every window procedure does when it opens and
// closes. It registers its name with the error manager, takes its request
// from RequestCode, refuses a second instance of itself (the open one gets
// event 518 and comes forward; the caller reads 2), keeps the open-procedure
// list, opens and closes its tables, applies the window colours of the
// colour settings row, paints the focused entry and lets Enter act as Tab.
//
//   class Lista : public cl::ProcedureWindow {
//    public:
//     Lista() : ProcedureWindow("BrowseCias", declaration()) {}
//     int Init() override {
//       int rc = ProcedureWindow::Init();  // name, request, one instance
//       if (rc) return rc;
//       OpenTable(cl::relate(dict::companias));
//       OpenWindow();
//       ApplyColours();
//       AlertEnter();
//       SetAlerts();
//       return 0;
//     }
//   };
//   void BrowseCias() { Lista w; cl::ResponseCode = w.Run(); }
//
// Procedures are registered by name (RegisterProcedure) so that the test
// driver, UI scripts and menus can call them with a request code and, for
// those with parameters, their arguments.

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "classlib/resizer.h"
#include "classlib/windowmanager.h"
#include "runtime/procedures.h"

namespace cl {

// ---------------------------------------------------------------------------
// The open-procedure list

struct OpenProcedure {
  std::string PROCESO;    // the procedure's registered name
  long THREADNUMERO = 0;  // the thread that runs it
};

// The procedures that are open and registered, kept in PROCESO order.
class OpenProcedureList {
 public:
  // Exact name; nullptr when none.
  const OpenProcedure* find(std::string_view name) const;
  void add(std::string name, long thread);
  bool remove(std::string_view name);
  const std::vector<OpenProcedure>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

 private:
  std::vector<OpenProcedure> entries_;
};

OpenProcedureList& OpenProcedures();

// The number of the running thread (the program runs one: 1).
long currentThread();

// ---------------------------------------------------------------------------
// Colours

inline constexpr std::int64_t kFocusColour = 0xFEF5CD;
inline constexpr std::int64_t kWhite = 0xFFFFFF;
inline constexpr std::int64_t kStripeColour = 0xE7F2D5;

// The first row of the colour settings table (colorsis).
struct ColourSettings {
  bool found = false;  // the table holds a row
  bool noColors = false;
  std::int64_t window = 0;
  std::int64_t tabs[8] = {};
};
ColourSettings ReadColourSettings();

// ---------------------------------------------------------------------------
// The frame

class ProcedureWindow : public WindowManager {
 public:
  ProcedureWindow(std::string name, rt::WindowDecl decl);
  ~ProcedureWindow() override;

  const std::string& name() const { return name_; }
  // The thread number under which it registered; 0 when it did not.
  long registered() const { return registered_; }

  // --- Settings --------------------------------------------------------------
  // Enter moves to the next control (a line break in a multi-line text).
  bool enterAsTab = true;
  // Enter on a list box moves on too (a form's own lists); false: it does
  // nothing there (a list window's list).
  bool enterLeavesLists = false;
  // Where Enter is no Tab, it still moves on from an entry as Tab does,
  // which accepts it (a list window's locator).
  bool enterLeavesEntries = false;
  // Enter on the OK or cancel button (or one of enterButtons) presses it;
  // false: Enter always moves on.
  bool enterPressesButtons = true;
  std::vector<int> enterButtons;
  int okButton = 0;      // "?OK" unless set
  int cancelButton = 0;  // "?CANCEL" unless set
  // The focused single-line entry is painted kFocusColour.
  bool focusColour = true;

  // --- Opening and closing -------------------------------------------------
  // Name, request, the class library's Init, the one-instance rule (not for
  // a select request), then RequestCode and ResponseCode set to 0. A second
  // instance ends with LevelFatal after posting 518 to the open one.
  int Init() override;
  // The class library's Kill, the tables closed, the entry removed, the
  // name popped.
  int Kill() override;

  // Tables opened for the window's life (closed by Kill, in reverse order).
  int OpenTable(RelationManager& table, bool forcing = true);
  int UseTable(FileManager& table);
  bool tablesOpened() const { return !relations_.empty() || !files_.empty(); }

  // Window background and tabs from the colour settings row (nothing when
  // the table has no row or the row says no colours). The fifth tab takes
  // the first tab's colour.
  void ApplyColours();
  // Enter as an alerted key of the window; the OK button, where Enter ends,
  // drawn as the default one.
  void AlertEnter();
  // The resizer: strategy 2, no smaller than the opening size; the focus
  // colour is painted again after each pass.
  void InitResizer(int strategy = 2);
  WindowResizer& resizer() { return resizer_; }

  // --- Events --------------------------------------------------------------
  // Enter (when alerted) and 518 (restore and activate) before the class
  // library's handling.
  int TakeWindowEvent() override;
  // The focus colour before the class library's handling.
  int TakeSelected() override;
  // Paints the remembered entry again (after a resize or reactivation).
  void RepaintFocus();
  int focusEntry() const { return focusEntry_; }

 protected:
  int TakeEnterKey();

 private:
  class FrameResizer : public WindowResizer {
   public:
    explicit FrameResizer(ProcedureWindow& frame) : frame_(frame) {}
    void SetStrategies() override {
      WindowResizer::SetStrategies();
      frame_.RepaintFocus();
    }

   private:
    ProcedureWindow& frame_;
  };

  void restoreFocusColour();

  std::string name_;
  long registered_ = 0;
  bool named_ = false;
  std::vector<RelationManager*> relations_;
  std::vector<FileManager*> files_;
  int focusEntry_ = 0;
  std::int64_t savedColour_ = -1;
  long long savedStyle_ = 0;
  FrameResizer resizer_{*this};
};

// ---------------------------------------------------------------------------
// Procedures by name

// Registers a procedure under its name for the test driver, UI scripts and
// CallProcedure: the call sets RequestCode to the request first.
void RegisterProcedure(const std::string& name, std::function<void()> procedure);

namespace detail {
template <typename T>
constexpr rt::ParamKind paramKind() {
  return std::is_arithmetic_v<std::decay_t<T>> ? rt::ParamKind::Number : rt::ParamKind::Text;
}
template <typename T>
std::decay_t<T> fromArgument(const std::string& text) {
  using D = std::decay_t<T>;
  if constexpr (std::is_integral_v<D>)
    return static_cast<D>(std::strtoll(text.c_str(), nullptr, 10));
  else if constexpr (std::is_floating_point_v<D>)
    return static_cast<D>(std::strtod(text.c_str(), nullptr));
  else
    return D(text);
}
template <typename T>
rt::CallArgument toArgument(const T& value) {
  if constexpr (std::is_arithmetic_v<T>)
    return {std::to_string(value), true};
  else
    return {std::string(value), false};
}
template <typename... Params, std::size_t... I>
void callWith(void (*procedure)(Params...), const std::vector<std::string>& arguments,
              std::index_sequence<I...>) {
  procedure(fromArgument<Params>(arguments[I])...);
}
}  // namespace detail

// A procedure with text or number parameters (std::string, int, double ...),
// called by name with its arguments in order; missing ones take `defaults`,
// else blank or 0:
//
//   cl::RegisterProcedure("SelectCompania", people::SelectCompania);  // (int kind)
//   cl::RegisterProcedure("consultaOTEstatus", consultaOTEstatus, {"", " est2:Tipo = 3100 "});
//   // a script: call SelectCompania 4 4
template <typename... Params>
requires(sizeof...(Params) > 0) void RegisterProcedure(const std::string& name,
                                                       void (*procedure)(Params...),
                                                       std::vector<std::string> defaults = {}) {
  rt::registerProcedure(
      name, {detail::paramKind<Params>()...},
      [procedure](int request, const std::vector<std::string>& arguments) {
        RequestCode = request;
        detail::callWith(procedure, arguments, std::index_sequence_for<Params...>{});
      },
      std::move(defaults));
}

// The first line of a procedure with arguments that other windows call
// directly: a running script's transcript shows the call, its RequestCode
// and its arguments, as it shows a call by name (which is shown once).
//
//   void consultaCargasUnidad(std::string detail, std::string master) {
//     cl::TraceCall("consultaCargasUnidad", detail, master);
template <typename... Args>
void TraceCall(const std::string& name, const Args&... arguments) {
  rt::traceCall(name, RequestCode, {detail::toArgument(arguments)...});
}

// Sets RequestCode, calls, returns ResponseCode; -1 when no such procedure.
int CallProcedure(const std::string& name, int request);

}  // namespace cl
