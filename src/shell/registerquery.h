#pragma once
// The two-level queries of the event registers (logbook, claims, fines):
// the vehicles, drivers or codes at the left, the register's rows of the
// selected one to their right, each list with its own find and the detail
// list with its sort header; the detail list's buffers cleared while it has
// no rows, so that the boxes under it show nothing.
//
//   const RegisterQuery kByVehicle{"consultaBitacoraUnidad", "Unidades registradas",
//                                  "Por unidad", &dict::unidades, &UNI.KeyCodigo, &UNI.CODIGO,
//                                  &BIT.keyUnidad, {&dict::choferes}, upperFind, lowerFind,
//                                  upperColumns, lowerColumns};
//   class TwoLevel : public RegisterTwoLevel { ... };  // settings: RegisterQuerySettings(m, ...)

#include <string>
#include <vector>

#include "runtime/table.h"
#include "shell/twolevelquery.h"

namespace shell {

// What sets one member apart.
struct RegisterQuery {
  const char* name;
  const char* upperTip;
  const char* tab;
  rt::TableDef* upper;
  rt::Key* upperKey;
  rt::Field* upperLink;
  rt::Key* lowerKey;
  std::vector<rt::TableDef*> joined;  // the tables the detail list joins
  const char* upperFind;
  const char* lowerFind;
  void (*upperColumns)(shell::ListBrowse&);
  // The detail list's joins and the member's own columns.
  void (*lowerColumns)(shell::ListBrowse&);
  // The member's hidden fields after those its register shares (none:
  // nullptr).
  void (*hidden)(shell::ListBrowse&) = nullptr;
};

// The settings of the member's lists over the register's table `lower`:
// "?BROWSE:1" and "?LIST", "?CLOSE", the detail list's sort header, the
// joined tables open.
shell::TwoLevelSettings RegisterQuerySettings(const RegisterQuery& m, rt::TableDef& lower);

class RegisterTwoLevel : public shell::TwoLevelQuery {
 public:
  // `frame` lays the detail list out around the member's columns (none:
  // the member's columns alone).
  using Frame = void (*)(const RegisterQuery& member, shell::ListBrowse& lower);
  RegisterTwoLevel(const RegisterQuery& m, rt::WindowDecl decl, shell::TwoLevelSettings settings,
                   std::string detail, std::string master, Frame frame = nullptr);

 protected:
  void SetupUpper(shell::ListBrowse& b) override;
  void SetupLower(shell::ListBrowse& b) override;

 private:
  const RegisterQuery& m_;
  Frame frame_;
};

}  // namespace shell
