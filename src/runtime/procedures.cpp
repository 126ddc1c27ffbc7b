/*
 * Keeps one process-wide map from upper-cased names to procedures and runs them by name, after
 * checking the arguments and filling in the missing ones. Calls by name and the calls procedures
 * trace themselves both end in report(), which passes them to the current watcher. While a
 * procedure with arguments runs, callProcedure leaves its key in reportedByName(), so the matching
 * traceCall is dropped and the watcher sees one call, not two.
 */
#include "runtime/procedures.h"

#include <map>
#include <string_view>

#include "runtime/text.h"

namespace rt {

namespace {

// withArguments tells which of plain and full is set. defaults matches parameters by index and may
// be shorter.
struct Registered {
  std::string name;  // as registered
  bool withArguments = false;
  std::vector<ParamKind> parameters;
  std::vector<std::string> defaults;
  Procedure plain;
  ProcedureWithArguments full;
};

// Built on first use, so code that registers during static initialisation finds the map ready in
// any order.
std::map<std::string, Registered>& procedures() {
  static std::map<std::string, Registered> p;
  return p;
}

std::string upperKey(std::string_view s) { return toUpper(s); }

// The procedure whose call by name was reported already: its own report
// (traceCall at its entry) is then skipped.
std::string& reportedByName() {
  static std::string name;
  return name;
}

CallWatcher& watcher() {
  static CallWatcher w;
  return w;
}

void report(const std::string& procedure, int request, const CallArguments& arguments) {
  if (watcher()) watcher()({procedure, request, arguments});
}

// An optional sign, then digits with at most one dot: "-1.5", ".5" and "5." pass; "", "-", "1e3"
// and "1,000" do not.
bool isNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t digits = 0, dots = 0;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9')
      ++digits;
    else if (s[i] == '.' && !dots)
      ++dots;
    else
      return false;
  }
  return digits > 0;
}

}  // namespace

CallWatcher setCallWatcher(CallWatcher w) {
  CallWatcher old = std::move(watcher());
  watcher() = std::move(w);
  return old;
}

void registerProcedure(std::string name, Procedure procedure) {
  std::string key = upperKey(name);
  if (!procedure) {
    procedures().erase(key);
    return;
  }
  Registered r;
  r.name = std::move(name);
  r.plain = std::move(procedure);
  // A name registered again, in either form, replaces the earlier entry.
  procedures()[key] = std::move(r);
}

void registerProcedure(std::string name, std::vector<ParamKind> parameters,
                       ProcedureWithArguments procedure, std::vector<std::string> defaults) {
  std::string key = upperKey(name);
  if (!procedure) {
    procedures().erase(key);
    return;
  }
  Registered r;
  r.name = std::move(name);
  r.withArguments = true;
  r.parameters = std::move(parameters);
  r.defaults = std::move(defaults);
  r.full = std::move(procedure);
  procedures()[key] = std::move(r);
}

bool callProcedure(const std::string& name, int requestCode) {
  return callProcedure(name, requestCode, {}, nullptr);
}

bool callProcedure(const std::string& name, int requestCode,
                   const std::vector<std::string>& arguments, std::string* error) {
  auto refuse = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  auto it = procedures().find(upperKey(name));
  if (it == procedures().end()) return refuse("no procedure is named '" + name + "'");
  Registered r = it->second;  // the registry may change while it runs
  if (!r.withArguments) {
    if (!arguments.empty()) return refuse(r.name + " takes no arguments");
    report(r.name, requestCode, {});
    r.plain(requestCode);
    return true;
  }
  if (arguments.size() > r.parameters.size())
    return refuse(r.name + " takes " + std::to_string(r.parameters.size()) + " argument" +
                  (r.parameters.size() == 1 ? "" : "s"));
  std::vector<std::string> given;
  CallArguments shown;
  for (std::size_t i = 0; i < r.parameters.size(); ++i) {
    bool number = r.parameters[i] == ParamKind::Number;
    // With parameters Text, Number, Number, defaults {"A", "5"} and arguments {"X"}, the procedure
    // gets "X", "5", "0".
    std::string text = i < arguments.size()    ? arguments[i]
                       : i < r.defaults.size() ? r.defaults[i]
                       : number                ? "0"
                                               : "";
    // Defaults are checked too. A refusal comes before report(), so the watcher never sees a
    // refused call.
    if (number && !isNumber(text))
      return refuse("argument " + std::to_string(i + 1) + " of " + r.name + " is not a number: \"" +
                    text + "\"");
    given.push_back(text);
    shown.push_back({text, number});
  }
  report(r.name, requestCode, shown);
  // Calls by name can nest: the outer mark is put back afterwards, whether still pending or
  // already cleared by its traceCall.
  std::string outer = reportedByName();
  reportedByName() = upperKey(r.name);
  r.full(requestCode, given);
  reportedByName() = outer;
  return true;
}

std::vector<std::string> registeredProcedures() {
  std::vector<std::string> names;
  // These are the upper-cased keys in sorted order, not the names as registered.
  for (const auto& [n, p] : procedures()) names.push_back(n);
  return names;
}

void traceCall(const std::string& procedure, int requestCode, const CallArguments& arguments) {
  std::string& byName = reportedByName();
  if (!byName.empty() && upperKey(procedure) == byName) {
    // The mark serves once, so a procedure that calls itself directly later in the same run is
    // reported again.
    byName.clear();
    return;
  }
  report(procedure, requestCode, arguments);
}

}  // namespace rt
