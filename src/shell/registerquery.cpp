#include "shell/registerquery.h"

namespace shell {

shell::TwoLevelSettings RegisterQuerySettings(const RegisterQuery& m, rt::TableDef& lower) {
  shell::TwoLevelSettings s;
  s.upperList = "?BROWSE:1";
  s.lowerList = "?LIST";
  s.closeButton = "?CLOSE";
  s.upperTable = m.upper;
  s.upperKey = m.upperKey;
  s.upperLink = m.upperLink;
  s.upperFind = m.upperFind;
  s.lowerTable = &lower;
  s.lowerKey = m.lowerKey;
  s.lowerFind = m.lowerFind;
  s.sortHeader = true;
  s.tables = m.joined;
  return s;
}

RegisterTwoLevel::RegisterTwoLevel(const RegisterQuery& m, rt::WindowDecl decl,
                                   shell::TwoLevelSettings settings, std::string detail,
                                   std::string master, Frame frame)
    : TwoLevelQuery(m.name, std::move(decl), std::move(settings), std::move(detail),
                    std::move(master)),
      m_(m),
      frame_(frame) {}

void RegisterTwoLevel::SetupUpper(shell::ListBrowse& b) { m_.upperColumns(b); }

void RegisterTwoLevel::SetupLower(shell::ListBrowse& b) {
  b.clearWhenEmpty = true;
  if (frame_)
    frame_(m_, b);
  else
    m_.lowerColumns(b);
}

}  // namespace shell
