#pragma once
// A working folder of its own with the whole dictionary, fast password
// hashes, a fresh login state and message boxes answered in place of the
// user.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "dictionary/shelltables.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "shell/passwords.h"
#include "shell/session.h"
#include "testutil/files.h"

namespace shelltest {

class Messages {
 public:
  Messages() {
    old_ = rt::setMessageResponder([this](const rt::MessageRequest& r) {
      shown.push_back(r);
      unsigned a = answers.empty() ? rt::ButtonOk : answers.front();
      if (!answers.empty()) answers.pop_front();
      return (a & r.buttons) ? a : rt::ButtonOk;
    });
  }
  ~Messages() { rt::setMessageResponder(old_); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const rt::MessageRequest& r : shown) out.push_back(r.text);
    return out;
  }
  std::vector<rt::MessageRequest> shown;
  std::deque<unsigned> answers;

 private:
  rt::MessageResponder old_;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::newFolder("vz_shell");
    ASSERT_FALSE(dir_.empty());
    rt::setWorkingFolder(dir_);
    rt::setLockWait(200);
    oldEnd_ = cl::errors().setEndHook([this](int id) { fatal_.push_back(id); });
    shell::setFastPasswordHashing(true);
    shell::ResetSession();
    dict::DictionaryInit();
  }

  void TearDown() override {
    dict::DictionaryKill();
    shell::ResetSession();
    cl::errors().setEndHook(oldEnd_);
    rt::setLockWait(2000);
    rt::setWorkingFolder("");
    std::filesystem::remove_all(dir_);
  }

  // A record of `t` written straight through the file manager: the buffer
  // cleared, filled by `fill`, inserted.
  void insert(rt::TableDef& t, const std::function<void()>& fill) {
    cl::FileManager& fm = cl::access(t);
    ASSERT_EQ(fm.Open(), 0);
    fm.record().clear();
    fill();
    ASSERT_EQ(fm.Insert(), 0);
    fm.Close();
  }

  // A user written straight through the file manager; returns USU:ID.
  int addUser(const std::string& name, const std::string& password, bool admin = false) {
    cl::FileManager& fm = cl::access(dict::usuarios);
    EXPECT_EQ(fm.Open(), 0);
    dict::USU.clear();
    dict::USU.NOMBRE = name;
    dict::USU.PASSWORD = shell::HashPassword(password).value_or("");
    dict::USU.ADMINISTRADOR = admin ? 1 : 0;
    EXPECT_EQ(fm.Insert(), 0);
    int id = dict::USU.ID;
    fm.Close();
    return id;
  }

  // A rights row; rights in the order add, change, delete, view, print,
  // chart, export ("0001010").
  void addRights(int user, int option, const std::string& rights) {
    cl::FileManager& fm = cl::access(dict::permisos);
    EXPECT_EQ(fm.Open(), 0);
    dict::PER.clear();
    dict::PER.USUARIO = user;
    dict::PER.OPCION = option;
    rt::ByteField* fields[] = {&dict::PER.AGREGAR,   &dict::PER.CAMBIAR,  &dict::PER.BORRAR,
                               &dict::PER.CONSULTAR, &dict::PER.IMPRIMIR, &dict::PER.GRAFICAR,
                               &dict::PER.EXCEL};
    for (std::size_t i = 0; i < rights.size() && i < 7; ++i) *fields[i] = rights[i] == '1' ? 1 : 0;
    EXPECT_EQ(fm.Insert(), 0);
    fm.Close();
  }

  // Rows of a table, read through its file manager.
  long rows(rt::TableDef& t) {
    cl::FileManager& fm = cl::access(t);
    if (fm.Open() != 0) return -1;
    long n = 0;
    fm.SetRecordOrder();
    while (fm.TryNext() == 0) ++n;
    fm.Close();
    return n;
  }

  // Whether any file of the working folder holds these bytes.
  bool anyFileHolds(const std::string& bytes) const {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (all.find(bytes) != std::string::npos) return true;
    }
    return false;
  }

  std::string dir_;
  std::vector<int> fatal_;
  cl::ErrorManager::EndHook oldEnd_;
};

}  // namespace shelltest
