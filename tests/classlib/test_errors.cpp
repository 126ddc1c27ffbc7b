#include <gtest/gtest.h>

#include <set>

#include "classlib/errors.h"
#include "runtime/message.h"

namespace {

struct Shown {
  std::vector<rt::MessageRequest> requests;
  unsigned answer = rt::ButtonYes;
};

class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = rt::setMessageResponder([this](const rt::MessageRequest& r) {
      shown_.requests.push_back(r);
      return shown_.answer & r.buttons ? shown_.answer : rt::ButtonOk;
    });
    em_.setEndHook([this](int id) { ended_.push_back(id); });
  }
  void TearDown() override { rt::setMessageResponder(old_); }

  cl::ErrorManager em_;
  Shown shown_;
  std::vector<int> ended_;
  rt::MessageResponder old_;
};

TEST(ErrorTable, HoldsEveryNumberOnceWithItsKind) {
  const auto& t = cl::ErrorManager::table();
  std::set<int> ids;
  for (const auto& d : t) EXPECT_TRUE(ids.insert(d.id).second) << d.id;
  const std::set<int> expected = {1,
                                  2,
                                  4,
                                  7,
                                  8,
                                  10,
                                  11,
                                  12,
                                  13,
                                  14,
                                  15,
                                  24,
                                  26,
                                  28,
                                  29,
                                  30,
                                  31,
                                  33,
                                  34,
                                  35,
                                  36,
                                  37,
                                  38,
                                  41,
                                  42,
                                  cl::msg::ViewOpenFailed,
                                  cl::msg::FolderReadOnly,
                                  cl::msg::FileReplaced};
  EXPECT_EQ(ids, expected);
  struct Case {
    int id;
    cl::MessageKind kind;
    const char* title;
  };
  const Case cases[] = {
      {1, cl::MessageKind::Notice, "Error de Retribución"},
      {10, cl::MessageKind::Question, "Cambios no seran Realizados!"},
      {12, cl::MessageKind::Fatal, "Error en creación de Tabla"},
      {26, cl::MessageKind::Fatal, "Error de Acceso"},
      {29, cl::MessageKind::Fatal, "Clave no fue reconstruida"},
      {35, cl::MessageKind::Question, "Error AutoNumeración"},
      {36, cl::MessageKind::Question, "Error en Borrar Registro"},
      {37, cl::MessageKind::YesNoCancel, "Error al Actualizar"},
      {38, cl::MessageKind::YesNoCancel, "Guardar Registro"},
      {42, cl::MessageKind::Fatal, "Error de Uso"},
      {cl::msg::ViewOpenFailed, cl::MessageKind::Notice, "Error al Abrir Vista"},
  };
  for (const Case& c : cases) {
    const cl::MessageDef* d = cl::ErrorManager::find(c.id);
    ASSERT_NE(d, nullptr) << c.id;
    EXPECT_EQ(d->kind, c.kind) << c.id;
    EXPECT_STREQ(d->title, c.title) << c.id;
  }
}

TEST_F(ErrorsTest, SubstitutesPlaceholdersOnceEach) {
  em_.setFile("unidades");
  em_.setErrorText("Acceso denegado");
  EXPECT_EQ(em_.text(26),
            "Archivo (unidades) no pudo ser abierto.  Error: Acceso denegado."
            "  Press OK to end this application");
  EXPECT_EQ(em_.text(15, "UNI:KeyCodigo"),
            "Agregar este registro crea una clave duplicada para la clave: UNI:KeyCodigo");
  // A value holding a placeholder name is not replaced again.
  em_.setFile("%ErrorText");
  EXPECT_EQ(em_.text(30), "%ErrorText : Clave inválida. Clave debe ser reconstruida.");
  EXPECT_EQ(em_.text(999, "x"), "Error 999: x");
}

TEST_F(ErrorsTest, LevelsAndButtonsByKind) {
  struct Case {
    int id;
    unsigned answer;
    int level;
    unsigned buttons;
    unsigned preselected;
  };
  const unsigned yn = rt::ButtonYes | rt::ButtonNo;
  const unsigned ync = yn | rt::ButtonCancel;
  const Case cases[] = {
      {15, rt::ButtonOk, cl::LevelNotify, rt::ButtonOk, 0},
      {11, rt::ButtonYes, cl::LevelBenign, yn, rt::ButtonYes},
      {11, rt::ButtonNo, cl::LevelCancel, yn, rt::ButtonYes},
      {37, rt::ButtonYes, cl::LevelBenign, ync, rt::ButtonCancel},
      {37, rt::ButtonNo, cl::LevelCancel, ync, rt::ButtonCancel},
      {38, rt::ButtonCancel, cl::LevelNotify, ync, rt::ButtonCancel},
  };
  for (const Case& c : cases) {
    shown_.requests.clear();
    shown_.answer = c.answer;
    EXPECT_EQ(em_.throwMessage(c.id), c.level) << c.id;
    ASSERT_EQ(shown_.requests.size(), 1u);
    EXPECT_EQ(shown_.requests[0].buttons, c.buttons) << c.id;
    if (c.preselected) {
      EXPECT_EQ(shown_.requests[0].defaultButton, c.preselected) << c.id;
    }
    EXPECT_EQ(em_.lastButton(), c.answer);
  }
  EXPECT_TRUE(ended_.empty());
}

TEST_F(ErrorsTest, FatalShowsOkAloneThenRunsTheEndHook) {
  EXPECT_EQ(em_.throwFile(42, "cargas"), cl::LevelFatal);
  ASSERT_EQ(shown_.requests.size(), 1u);
  EXPECT_EQ(shown_.requests[0].buttons, unsigned(rt::ButtonOk));
  EXPECT_EQ(shown_.requests[0].caption, "Error de Uso");
  EXPECT_EQ(shown_.requests[0].text,
            "Se ha intentado utilizar la tabla (cargas) antes de estar ABIERTA"
            "  Press OK to end this application");
  EXPECT_EQ(ended_, std::vector<int>{42});
}

TEST_F(ErrorsTest, ProcedureNameStack) {
  EXPECT_EQ(em_.procedureName(), "");
  em_.SetProcedureName(0, "Inicio");
  em_.SetProcedureName(0, "UpdateCargas");
  EXPECT_EQ(em_.procedureName(), "UpdateCargas");
  em_.SetProcedureName(1);
  EXPECT_EQ(em_.procedureName(), "Inicio");
  em_.SetProcedureName(0, "");  // an empty name pops as well
  EXPECT_EQ(em_.procedureDepth(), 0u);
  em_.SetProcedureName(1);  // popping an empty stack is harmless
  EXPECT_EQ(em_.procedureName(), "");
}

}  // namespace
