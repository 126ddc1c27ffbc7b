// UI scripts: the text form of the test driver's steps, played by the program.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "runtime/uiscript.h"
#include "runtime/window.h"
#include "testutil/qtapp.h"

namespace {

using K = rt::DriverStep::Kind;

struct Parsed {
  const char* line;
  K kind;
  std::string a, b, c;
  int n;
};

TEST(UiScriptParse, CommandsBecomeSteps) {
  const Parsed cases[] = {
      {"call UpdateCargas 1", K::Call, "UpdateCargas", "", "", 1},
      {"wait UpdateCargas", K::Wait, "UpdateCargas", "", "", 0},
      {"wait UpdateCargas 2500", K::Wait, "UpdateCargas", "", "", 2500},
      {"set ?CAR:CANTIDAD 45.00", K::Set, "?CAR:CANTIDAD", "45.00", "", 0},
      {"set ?CAR:REFERENCIA Factura 12 A", K::Set, "?CAR:REFERENCIA", "Factura 12 A", "", 0},
      {"set ?CAR:REFERENCIA \"  dos  \"", K::Set, "?CAR:REFERENCIA", "  dos  ", "", 0},
      {"set ?CAR:REFERENCIA \"\"", K::Set, "?CAR:REFERENCIA", "", "", 0},
      {"press ?OK", K::Press, "?OK", "", "", 0},
      {"key Ctrl+H", K::Key, "", "", "", 584},
      {"key 13", K::Key, "", "", "", 13},
      {"type garc", K::Type, "", "garc", "", 0},
      {"pick ?List 3", K::Pick, "?List", "", "", 3},
      {"activate ?List 2", K::Activate, "?List", "", "", 2},
      {"header ?List 3", K::Header, "?List", "", "", 3},
      {"answer Sí", K::Answer, "Sí", "", "", 0},
      {"answer No ¿ Desea guardar", K::Answer, "No", "¿ Desea guardar", "", 0},
      {"popup &Borrar", K::Popup, "", "&Borrar", "", 0},
      {"popup 2", K::Popup, "", "", "", 2},
      {"expect caption Altas", K::Expect, "caption", "Altas", "", 0},
      {"expect ?CAR:IMPORTE 249.88", K::Expect, "value", "?CAR:IMPORTE", "249.88", 0},
      {"expect row ?List 2: U02 | Camión", K::Expect, "row", "?List", "2: U02 | Camión", 0},
      {"expect focus ?CAR:KILOMETRAJE_ACTUAL", K::Expect, "focus", "?CAR:KILOMETRAJE_ACTUAL", "",
       0},
      {"timeout 800", K::Timeout, "", "", "", 800},
      {"screenshot alta.png", K::Screenshot, "", "alta.png", "", 0},
      {"transcript out.txt", K::Transcript, "", "out.txt", "", 0},
      {"  close  ", K::Close, "", "", "", 0},
  };
  for (const Parsed& p : cases) {
    SCOPED_TRACE(p.line);
    std::vector<rt::DriverStep> steps;
    std::string error;
    ASSERT_TRUE(rt::parseUiScript(p.line, &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, p.kind);
    EXPECT_EQ(steps[0].a, p.a);
    EXPECT_EQ(steps[0].b, p.b);
    EXPECT_EQ(steps[0].c, p.c);
    EXPECT_EQ(steps[0].n, p.n);
    EXPECT_EQ(steps[0].line, 1);
  }
}

TEST(UiScriptParse, CommentsBlankLinesAndSeveralKeys) {
  std::vector<rt::DriverStep> steps;
  std::string error;
  ASSERT_TRUE(
      rt::parseUiScript("# a scenario\n\n  wait A\r\nkey Tab Shift+Tab Enter\n", &steps, &error))
      << error;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].n, rt::KeyTab);
  EXPECT_EQ(steps[2].n, rt::KeyShift + rt::KeyTab);
  EXPECT_EQ(steps[3].n, rt::KeyEnter);
}

TEST(UiScriptParse, RefusedLinesNameTheirNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait A\nfly ?OK", "line 2: unknown command 'fly'"},
      {"press", "line 1: press needs a control"},
      {"pick ?List x", "line 1: pick needs a row number"},
      {"key Ctrl+Nope", "line 1: unknown key 'Ctrl+Nope'"},
      {"set ?A \"open", "line 1: unclosed quote"},
      {"expect colour ?A red", "line 1: unknown expectation 'colour'"},
      {"call", "line 1: call needs a procedure name"},
      {"call A one", "line 1: request code is not a number"},
  };
  for (const auto& [text, why] : cases) {
    std::vector<rt::DriverStep> steps;
    std::string error;
    EXPECT_FALSE(rt::parseUiScript(text, &steps, &error)) << text;
    EXPECT_EQ(error, why);
  }
}

// A procedure with a small window, called by name from the scripts.
class UiScriptRun : public ::testing::Test {
 protected:
  struct Loc : rt::Record {
    Loc() : rt::Record("LOC") {}
    rt::StringField NOMBRE{this, "NOMBRE", 20};
  };

  void SetUp() override {
    testutil::app();
    ASSERT_TRUE(dir_.isValid());
    rt::registerProcedure("Saludo", [this](int request) {
      lastRequest = request;
      rt::WindowDecl d;
      d.procedure = "Saludo";
      d.caption = "Saludo";
      d.controls = {rt::entry("?LOC:NOMBRE", "&Nombre:", "@s20", loc.NOMBRE),
                    rt::button("?OK", "Aceptar")};
      rt::Window w(d);
      w.setHandler([](rt::Window& win, const rt::Event& e) {
        if (e.event == rt::EventAccepted && e.control == win.control("?OK")) {
          if (rt::message("¿Guardar?", "Saludo", rt::MessageIcon::Question,
                          rt::ButtonYes | rt::ButtonNo) == rt::ButtonYes)
            win.close();
        }
        return false;
      });
      w.run();
    });
  }
  void TearDown() override { rt::registerProcedure("Saludo", nullptr); }

  std::string write(const char* name, const std::string& text) {
    std::string p = path(name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
  static std::string read(const std::string& p) {
    QFile f(QString::fromStdString(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }

  QTemporaryDir dir_;
  Loc loc;
  int lastRequest = -1;
};

TEST_F(UiScriptRun, PlaysAScriptAndWritesItsTranscript) {
  std::string out = path("out.txt");
  std::string script = write("alta.txt",
                             "call Saludo 1\n"
                             "wait Saludo\n"
                             "expect caption Saludo\n"
                             "set ?LOC:NOMBRE Ana María\n"
                             "press ?OK\n"
                             "answer No\n"
                             "expect ?LOC:NOMBRE Ana María\n"
                             "transcript " +
                                 out +
                                 "\n"
                                 "press ?OK\n"
                                 "answer Sí ¿Guardar?\n");
  EXPECT_EQ(rt::runUiScript(script), 0);
  EXPECT_EQ(lastRequest, 1);
  EXPECT_EQ(loc.NOMBRE.get(), "Ana María");
  std::string text = read(out);
  EXPECT_NE(text.find("call Saludo 1\nopen Saludo \"Saludo\"\nwindow Saludo \"Saludo\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("message \"¿Guardar?\" caption \"Saludo\" -> No"), std::string::npos);
  EXPECT_NE(text.find("?LOC:NOMBRE (entry \"Nombre:\") = \"Ana María\""), std::string::npos);
}

TEST_F(UiScriptRun, AFailingScriptEndsWithItsReasonAndTranscript) {
  std::string out = path("fallo.txt");
  std::string script = write("fallo.txt.script", "transcript " + out +
                                                     "\n"
                                                     "call Saludo 1\n"
                                                     "wait Saludo\n"
                                                     "wait Consulta 200\n");
  EXPECT_EQ(rt::runUiScript(script), 1);
  std::string text = read(out);
  EXPECT_NE(text.find("error: line 4: window 'Consulta' did not open within 200 ms; 'Saludo'"),
            std::string::npos)
      << text;
  EXPECT_TRUE(rt::Window::stack().empty());
}

TEST_F(UiScriptRun, UnreadableScriptsAndUnknownProcedures) {
  EXPECT_EQ(rt::runUiScript(path("none.txt")), 2);
  EXPECT_EQ(rt::runUiScript(write("bad.txt", "wait\n")), 2);
  EXPECT_EQ(rt::runUiScript(write("nobody.txt", "call Nadie 1\n")), 1);
}

}  // namespace
