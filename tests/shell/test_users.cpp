// Passwords kept as hashes, the user check of the login, the rights loaded
// from `permisos`, and the working date of the defaults row.

#include <gtest/gtest.h>

#include "shell/passwords.h"
#include "shell/session.h"
#include "shell/users.h"
#include "shell_fixture.h"

namespace {

using shell::UserCheck;

// Checks the shell's password hashing, the login check and the rights it loads, and the values
// read from the defaults and company rows, all by direct calls without windows. The user tests
// fill the tables with addUser and addRights, then call CheckUser, which on success loads the
// user's rights into global arrays that hasRight and optionAllowed consult. Those globals outlive
// a call, so a test that checks several logins in turn resets the session before each one. The
// password tests need no tables.
TEST(Passwords, HashesMatchOnlyTheirPassword) {
  // Argon2id is slow by design, and this test makes eleven hashes besides the matching.
  shell::setFastPasswordHashing(true);
  const std::string full30 = "abcdefghijklmnopqrstuvwxyz0123";  // the whole entry
  struct Case {
    const char* why;
    std::string stored, typed;
    bool matches;
  };
  const Case cases[] = {
      {"same text", "Clave1", "Clave1", true},
      {"case counts", "Clave1", "clave1", false},
      {"trailing blanks are not part of it", "Clave1", "Clave1   ", true},
      {"leading blanks are", "Clave1", " Clave1", false},
      {"all thirty characters count", full30, full30.substr(0, 29) + "X", false},
      {"thirty characters match", full30, full30, true},
      {"blank password", "", "", true},
      {"blank is not any password", "", "x", false},
      {"accented letters", "contraseña", "contraseña", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::optional<std::string> hash = shell::HashPassword(c.stored);
    ASSERT_TRUE(hash.has_value());
    EXPECT_TRUE(shell::IsPasswordHash(*hash));
    EXPECT_LE(hash->size(), 128u) << "fits USU:PASSWORD";
    // An empty text is found at position 0 of any string, so the blank password has to skip this
    // test.
    if (!c.stored.empty()) {
      EXPECT_EQ(hash->find(c.stored), std::string::npos);
    }
    EXPECT_EQ(shell::PasswordMatches(c.typed, *hash), c.matches);
  }
  // Salted: the same password never gives the same string twice.
  EXPECT_NE(shell::HashPassword("Clave1"), shell::HashPassword("Clave1"));
}

// The stored text is also given as the typed one, so a plain comparison would accept all four.
// Even blank against blank must fail here, although a blank password matches its own hash.
TEST(Passwords, StoredTextThatIsNoHashMatchesNothing) {
  for (const char* stored : {"", "Clave1", "$argon2id$garbage", "   "}) {
    SCOPED_TRACE(stored);
    EXPECT_FALSE(shell::PasswordMatches(stored, stored));
  }
}

// The memory that held a password holds none of it afterwards, for a short
// text kept in the string itself and a long one kept apart; the text is
// empty.
TEST(Passwords, WipeBlanksTheText) {
  for (std::string typed : {std::string("Clave1"), std::string("abcdefghijklmnopqrstuvwxyz0123")}) {
    SCOPED_TRACE(typed);
    std::string s = typed;
    const char* held = s.data();
    const std::size_t n = s.size();
    shell::WipeText(s);
    EXPECT_TRUE(s.empty());
    // Must come before the read through held: had the string moved to other memory, the old
    // pointer might no longer be valid.
    ASSERT_EQ(s.data(), held) << "the memory was given up, not wiped";
    EXPECT_EQ(std::string(held, n), std::string(n, '\0'));
  }
}

class UsersTest : public shelltest::ShellTest {};

TEST_F(UsersTest, UserWithRightsOnOneOptionGetsExactlyThose) {
  int juan = addUser("juan", "Clave1");
  int otro = addUser("otro", "x");
  addRights(juan, 19, "0001010");  // view and chart
  addRights(otro, 20, "1111111");  // another user's row is not read
  // The name is typed in capitals and still found, while the password must match in case. The next
  // line shows that the record holds the name as stored.
  ASSERT_EQ(shell::CheckUser("JUAN", "Clave1"), UserCheck::Accepted);
  EXPECT_EQ(dict::USU.NOMBRE.get(), "juan");
  EXPECT_TRUE(shell::LoggedIn);
  EXPECT_EQ(shell::IsAdministrator, 0);
  // Options are numbered from 1. Walking all of them shows that the rights on 19 spill into no
  // other option and that the other user's row for 20 is left out.
  for (int n = 1; n <= shell::kOptionCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(shell::OptionAllowed[n], n == 19 ? 1 : 0);
    EXPECT_EQ(shell::CanView[n], n == 19 ? 1 : 0);
    EXPECT_EQ(shell::CanChart[n], n == 19 ? 1 : 0);
    for (shell::Right r : {shell::Right::Add, shell::Right::Change, shell::Right::Delete,
                           shell::Right::Print, shell::Right::Export})
      EXPECT_EQ(shell::rightFlags(r)[n], 0);
  }
  EXPECT_TRUE(shell::hasRight(shell::Right::Chart, 19));
  EXPECT_FALSE(shell::hasRight(shell::Right::Add, 19));
}

TEST_F(UsersTest, WrongPasswordOrUnknownNameLoadsNothing) {
  int juan = addUser("juan", "Clave1");
  addRights(juan, 19, "1111111");
  struct Case {
    const char* name;
    const char* password;
    UserCheck result;
  };
  const Case cases[] = {
      {"juan", "clave1", UserCheck::WrongPassword},
      {"juan", "", UserCheck::WrongPassword},
      {"pedro", "Clave1", UserCheck::NotFound},
      {"", "", UserCheck::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.password);
    // Clears the globals, so the checks below see only what this login did.
    shell::ResetSession();
    EXPECT_EQ(shell::CheckUser(c.name, c.password), c.result);
    EXPECT_FALSE(shell::LoggedIn);
    EXPECT_EQ(shell::OptionAllowed[19], 0);
    EXPECT_FALSE(shell::optionAllowed(19));
  }
}

TEST_F(UsersTest, RowsOfOneOptionAddUpAndOutOfRangeOptionsAreSkipped) {
  int juan = addUser("juan", "Clave1");
  // Each digit stands for one right: the first here is Add, the last in the next row Export, and
  // the second in the row for option 50 Change.
  addRights(juan, 5, "1000000");
  addRights(juan, 5, "0000001");
  addRights(juan, 0, "1111111");
  addRights(juan, 51, "1111111");
  addRights(juan, 50, "0100000");
  ASSERT_EQ(shell::CheckUser("juan", "Clave1"), UserCheck::Accepted);
  // The two rows for option 5 are combined: Add comes from one and Export from the other, and
  // neither clears what the other set. Change, in neither row, stays 0.
  EXPECT_EQ(shell::CanAdd[5], 1);
  EXPECT_EQ(shell::CanExport[5], 1);
  EXPECT_EQ(shell::CanChange[5], 0);
  EXPECT_EQ(shell::OptionAllowed[0], 0);
  // 50 is the last option accepted; the rows for 0 and 51 fall outside and leave no trace.
  EXPECT_EQ(shell::OptionAllowed[50], 1);
  EXPECT_EQ(shell::CanChange[50], 1);
  EXPECT_FALSE(shell::optionAllowed(51));
}

TEST_F(UsersTest, AdministratorPassesEveryTestWithoutReadingRows) {
  int admin = addUser("Admin", "Secreta");
  addUser("Jefe", "Secreta", /*admin=*/true);
  // These rights belong to the user named Admin, not to Jefe who logs in; what counts is the flag
  // on the row, not the name.
  addRights(admin, 3, "1111111");
  ASSERT_EQ(shell::CheckUser("jefe", "Secreta"), UserCheck::Accepted);
  EXPECT_EQ(shell::IsAdministrator, 1);
  // The array stays 0 for an administrator, whose pass comes from optionAllowed and hasRight. Code
  // that reads the arrays directly would refuse him.
  EXPECT_EQ(shell::OptionAllowed[3], 0);
  EXPECT_TRUE(shell::optionAllowed(33));
  EXPECT_TRUE(shell::hasRight(shell::Right::Export, 1));
  // Option 0 does not exist, so it is refused even to an administrator.
  EXPECT_FALSE(shell::optionAllowed(0));
}

TEST_F(UsersTest, AdministrationCheckWantsTheFlagAndTheFullPassword) {
  // The password is exactly 30 characters long, and its beginning alone, "una clave", must not
  // pass.
  addUser("Jefe", "una clave de treinta letras xx", /*admin=*/true);
  addUser("juan", "Clave1");
  EXPECT_TRUE(shell::CheckAdministrator("JEFE", "una clave de treinta letras xx"));
  EXPECT_FALSE(shell::CheckAdministrator("jefe", "una clave"));
  // The right password, but a user without the administrator flag.
  EXPECT_FALSE(shell::CheckAdministrator("juan", "Clave1"));
  EXPECT_FALSE(shell::CheckAdministrator("nadie", ""));
}

TEST_F(UsersTest, NoPasswordIsReadableInTheTableFiles) {
  addUser("juan", "Clave1");
  addUser("Jefe", "Secreta", true);
  EXPECT_FALSE(anyFileHolds("Clave1"));
  EXPECT_FALSE(anyFileHolds("Secreta"));
  // Shows that the search does find text in the files, so the two negative results above mean
  // something.
  EXPECT_TRUE(anyFileHolds("$argon2id$"));
}

TEST_F(UsersTest, WorkingDateIsReadAndWrittenInTheDefaultsRow) {
  shelltest::Messages messages;
  // Starts as true, so the false below must have been written by the call.
  bool found = true;
  EXPECT_EQ(shell::ReadWorkingDate(&found), 0);
  EXPECT_FALSE(found);
  // Without a row the write-back is reported, nothing is written.
  shell::GLO.FECHA = 77000;
  EXPECT_NE(shell::WriteWorkingDate(), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "Datos por default");
  EXPECT_EQ(rows(dict::default_), 0);

  cl::FileManager& fm = cl::access(dict::default_);
  ASSERT_EQ(fm.Open(), 0);
  fm.record().clear();
  dict::DEF.ID = rt::Decimal(1);
  dict::DEF.FECHAACTUAL = 76000;
  dict::DEF.UD = "MILLAS";
  ASSERT_EQ(fm.Insert(), 0);
  fm.Close();
  EXPECT_EQ(shell::ReadWorkingDate(&found), 76000);
  EXPECT_TRUE(found);
  // Stores the session's 77000 over the row's 76000. The read before it left GLO.FECHA alone, or
  // 76000 would be written back.
  EXPECT_EQ(shell::WriteWorkingDate(), 0);
  EXPECT_EQ(shell::ReadWorkingDate(), 77000);
  // Only the date is replaced: the unit keeps its value and no second row appears.
  EXPECT_EQ(dict::DEF.UD.get(), "MILLAS");
  EXPECT_EQ(rows(dict::default_), 1);
}

TEST_F(UsersTest, CompanyNameComesFromTheFirstLineasRow) {
  // With no row in the table the name is empty, not an error.
  EXPECT_EQ(shell::ReadCompanyName(), "");
  cl::FileManager& fm = cl::access(dict::Lineas);
  ASSERT_EQ(fm.Open(), 0);
  fm.record().clear();
  dict::LIN.EMPRESA = "Transportes del Norte";
  ASSERT_EQ(fm.Insert(), 0);
  fm.Close();
  EXPECT_EQ(shell::ReadCompanyName(), "Transportes del Norte");
}

}  // namespace
