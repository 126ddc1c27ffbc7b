// UI scripts: the text form of the test driver's steps, played by the program.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "runtime/tablefile.h"
#include "runtime/uiscript.h"
#include "runtime/window.h"
#include "testutil/qtapp.h"

namespace {

using K = rt::DriverStep::Kind;

// One script line with the step it must parse to. The slots a, b, c and n mean different things
// per kind: for set, a is the control and b the text; for expect, a is the sort of check and the
// control moves to b.
struct Parsed {
  const char* line;
  K kind;
  std::string a, b, c;
  // Request code for call, milliseconds for wait and timeout, key code for key, row or column for
  // pick, activate and header. It is 0 when the line gives no number, as in a wait without a
  // limit.
  int n;
};

// Unquoted text runs to the end of the line, inner spaces included, so Factura 12 A stays one
// value. Quotes are needed to keep outer spaces or to give an empty text. An expect whose first
// word is a control is stored with a set to value, and popup fills either b with a text or n with
// a number.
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
    // Stops here on a wrong count, because the checks below index steps[0].
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, p.kind);
    EXPECT_EQ(steps[0].a, p.a);
    EXPECT_EQ(steps[0].b, p.b);
    EXPECT_EQ(steps[0].c, p.c);
    EXPECT_EQ(steps[0].n, p.n);
    EXPECT_EQ(steps[0].line, 1);
  }
}

// Covers the parts of a step that the plain table leaves out. In call SelectCompania 4 4 the first
// 4 is the request code and goes to n, while the second is the only entry in args. A quoted
// argument loses its quotes but stays one entry, and an empty pair of quotes still counts as an
// argument.
TEST(UiScriptParse, ArgumentsCaptionsDialogsAndWhatPassed) {
  struct Case {
    const char* line;
    K kind;
    std::string a, b, c;
    int n;
    std::vector<std::string> args;
    const char* caption;  // nullptr: none checked
  };
  // Cancelling an answer takes a form that depends on the kind: a file answer has an empty b,
  // while a colour answer has n at -1, since 0 and up can be real colours. Colours are read both
  // in hexadecimal and in decimal.
  const Case cases[] = {
      {"call SelectCompania 4 4", K::Call, "SelectCompania", "", "", 4, {"4"}, nullptr},
      {"call consultaOTUnidad 0 \"otp:Expedicion >= 77801\" \"\"",
       K::Call,
       "consultaOTUnidad",
       "",
       "",
       0,
       {"otp:Expedicion >= 77801", ""},
       nullptr},
      {"let COM:CODIGO T05", K::Let, "COM:CODIGO", "T05", "", 0, {}, nullptr},
      {"let GLO:FECHA 01/03/2024", K::Let, "GLO:FECHA", "01/03/2024", "", 0, {}, nullptr},
      {"exec pdftotext \"a b.pdf\" -",
       K::Exec,
       "",
       "",
       "",
       0,
       {"pdftotext", "a b.pdf", "-"},
       nullptr},
      {"answer Sí caption=\"Confirmar Borrado\" ¿ Desea borrar",
       K::Answer,
       "Sí",
       "¿ Desea borrar",
       "",
       0,
       {},
       "Confirmar Borrado"},
      {"answer Aceptar caption=Find", K::Answer, "Aceptar", "", "", 0, {}, "Find"},
      {"answer Aceptar caption=\"\" Conversión finalizada",
       K::Answer,
       "Aceptar",
       "Conversión finalizada",
       "",
       0,
       {},
       ""},
      {"answer-file /tmp/r.pdf", K::AnswerFile, "", "/tmp/r.pdf", "", 0, {}, nullptr},
      {"answer-file cancel", K::AnswerFile, "", "", "", 0, {}, nullptr},
      {"answer-color 0xE7F2D5", K::AnswerColor, "", "", "", 0xE7F2D5, {}, nullptr},
      {"answer-color 255", K::AnswerColor, "", "", "", 255, {}, nullptr},
      {"answer-color cancel", K::AnswerColor, "", "", "", -1, {}, nullptr},
      {"answer-printer cancel", K::AnswerPrinter, "", "", "", 0, {}, nullptr},
      {"expect message caption=\"Error Clave Duplicada\" ya existe",
       K::Expect,
       "message",
       "ya existe",
       "",
       0,
       {},
       "Error Clave Duplicada"},
      {"expect call consultaCargasUnidad \"car:Fecha = 5\" \"\"",
       K::Expect,
       "call",
       "consultaCargasUnidad",
       "",
       0,
       {"car:Fecha = 5", ""},
       nullptr},
      {"expect opened cargasCombustible.xls",
       K::Expect,
       "opened",
       "cargasCombustible.xls",
       "",
       0,
       {},
       nullptr},
      {"expect field COM:CODIGO T05", K::Expect, "field", "COM:CODIGO", "T05", 0, {}, nullptr},
      {"expect rows-in mq000007.tps \"select * from cargas\" 3",
       K::Expect,
       "rows-in",
       "mq000007.tps",
       "select * from cargas",
       3,
       {},
       nullptr},
      {"expect image ?Foto 320x240", K::Expect, "image", "?Foto", "320x240", 0, {}, nullptr},
      {"expect label ?EXCEL E&xcel", K::Expect, "label", "?EXCEL", "E&xcel", 0, {}, nullptr},
      {"expect icon ?OK aceptar.ico", K::Expect, "icon", "?OK", "aceptar.ico", 0, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<rt::DriverStep> steps;
    std::string error;
    ASSERT_TRUE(rt::parseUiScript(c.line, &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    const rt::DriverStep& s = steps[0];
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.a, c.a);
    EXPECT_EQ(s.b, c.b);
    EXPECT_EQ(s.c, c.c);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(s.args, c.args);
    // An empty caption is a real condition, a message shown with no caption, and differs from
    // giving none. The flag keeps the two apart, since the caption string is empty in both cases.
    EXPECT_EQ(s.hasCaption, c.caption != nullptr);
    EXPECT_EQ(s.caption, c.caption ? c.caption : "");
  }
}

// Line numbers count comment and blank lines too, so the wait on the third line reports 3 and an
// error can be found in the script as written. One key line yields a step per key, which is why
// two commands give four steps.
TEST(UiScriptParse, CommentsBlankLinesAndSeveralKeys) {
  std::vector<rt::DriverStep> steps;
  std::string error;
  ASSERT_TRUE(
      rt::parseUiScript("# a scenario\n\n  wait A\r\nkey Tab Shift+Tab Enter\n", &steps, &error))
      << error;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].n, rt::KeyTab);
  // A modifier is added to the code of its key, so a combination still fits in the single number
  // n.
  EXPECT_EQ(steps[2].n, rt::KeyShift + rt::KeyTab);
  EXPECT_EQ(steps[3].n, rt::KeyEnter);
}

// The first case fails on its second line, which shows that the number follows the faulty line and
// not the start of the script. The rows-in cases show that a query of several words has to be
// quoted: without quotes the line is refused for its row count.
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
      {"call A 0 \"open", "line 1: unclosed quote"},
      {"let CODIGO T05", "line 1: let needs a field as PRE:NAME"},
      {"exec", "line 1: exec needs a program"},
      {"answer-file", "line 1: answer-file needs a path or cancel"},
      {"answer-color red", "line 1: answer-color needs a colour (0xBBGGRR) or cancel"},
      {"answer-printer ok", "line 1: answer-printer takes cancel"},
      {"expect rows-in f.tps \"select 1\"", "line 1: expect rows-in needs a row count"},
      {"expect rows-in f.tps select 1 2", "line 1: expect rows-in needs a row count"},
      {"expect image ?Foto", "line 1: expect image needs WxH or none"},
  };
  for (const auto& [text, why] : cases) {
    std::vector<rt::DriverStep> steps;
    std::string error;
    EXPECT_FALSE(rt::parseUiScript(text, &steps, &error)) << text;
    // The whole text is compared, so rewording a parser error means changing this table too.
    EXPECT_EQ(error, why);
  }
}

// A procedure with a small window, called by name from the scripts.
class UiScriptRun : public ::testing::Test {
 protected:
  // The record buffer the windows and scripts share. Its prefix LOC and the field names form the
  // names that let and expect field look up, such as LOC:NOMBRE. It is a member of the fixture, so
  // it lives through several plays in one test and keeps its values between them.
  struct Loc : rt::Record {
    Loc() : rt::Record("LOC") {}
    rt::StringField NOMBRE{this, "NOMBRE", 20};
    rt::DateField FECHA{this, "FECHA"};
    rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};
    rt::StringField CLAVE{this, "CLAVE", 30};
  };

  // The application object comes first because Qt needs one before it can create widgets. The
  // procedure captures this fixture, so it may only be called while the test is alive.
  void SetUp() override {
    testutil::app();
    ASSERT_TRUE(dir_.isValid());
    rt::registerProcedure("Saludo", [this](int request) {
      lastRequest = request;
      rt::WindowDecl d;
      d.procedure = "Saludo";
      d.caption = "Saludo";
      // The entry is bound to the field itself, so what a script sets in ?LOC:NOMBRE can be read
      // afterwards from loc.NOMBRE.
      d.controls = {rt::entry("?LOC:NOMBRE", "&Nombre:", "@s20", loc.NOMBRE),
                    rt::button("?OK", "Aceptar")};
      rt::Window w(d);
      // Accepting ?OK asks for confirmation and closes the window on Yes alone. The answer step is
      // played while message() is still waiting inside this handler. After No the window stays
      // open, so a script can inspect it and press ?OK again.
      w.setHandler([](rt::Window& win, const rt::Event& e) {
        if (e.event == rt::EventAccepted && e.control == win.control("?OK")) {
          if (rt::message("¿Guardar?", "Saludo", rt::MessageIcon::Question,
                          rt::ButtonYes | rt::ButtonNo) == rt::ButtonYes)
            win.close();
        }
        return false;
      });
      // Returns once the window has closed, which keeps the local window and its handler alive for
      // as long as the script uses them.
      w.run();
    });
  }
  void TearDown() override {
    for (const char* name : {"Saludo", "Eco", "Consulta", "Filtro", "Clave", "Fatal"})
      rt::registerProcedure(name, nullptr);
  }

  // Plays the script's lines; the error, empty when every line ran.
  std::string play(const std::string& script) {
    std::vector<rt::DriverStep> steps;
    std::string error;
    // The prefix tells a script that was refused from one that failed while running, as run errors
    // begin with the line number. A refused script leaves transcript as the previous play left it.
    if (!rt::parseUiScript(script, &steps, &error)) return "parse: " + error;
    rt::TestDriver d;
    // The steps are moved, so the vector must not be read after this loop.
    for (rt::DriverStep& step : steps) d.add(std::move(step));
    d.run();
    // Copied out because the driver ends with this function. It is taken for failed runs as well,
    // so tests can look at what happened before the error.
    transcript = d.transcriptText();
    return d.error();
  }

  // Writes a file in the test's folder and returns its full path. Binary mode keeps the line ends
  // as given, and the temporary stream closes at the end of its statement, so the file is complete
  // before anyone opens it.
  std::string write(const char* name, const std::string& text) {
    std::string p = path(name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // A file that cannot be opened reads as empty, so a missing transcript shows up as a failed
  // search in the test.
  static std::string read(const std::string& p) {
    QFile f(QString::fromStdString(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }

  // The folder is deleted with its contents when the fixture is destroyed, so tests share no
  // files.
  QTemporaryDir dir_;
  Loc loc;
  // Starts at -1, a code no script here passes, so a procedure that was never called cannot look
  // like one called with 0.
  int lastRequest = -1;
  std::string transcript;
};

// Goes through runUiScript, with the script in a file, instead of play. The first answer is No so
// that the window survives for the value check and the transcript; the second press is answered
// Sí, which closes the window and lets the script finish.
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
  // The three lines are searched as one string, so their order and their being adjacent are
  // checked too.
  EXPECT_NE(text.find("call Saludo 1\nopen Saludo \"Saludo\"\nwindow Saludo \"Saludo\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("message \"¿Guardar?\" caption \"Saludo\" -> No"), std::string::npos);
  // The label is declared as &Nombre: and appears here without its ampersand.
  EXPECT_NE(text.find("?LOC:NOMBRE (entry \"Nombre:\") = \"Ana María\""), std::string::npos);
}

// A message is checked by its caption as well as its text, when answered
// and afterwards.
TEST_F(UiScriptRun, MessagesAreCheckedByTheirCaption) {
  const std::string start = "call Saludo 1\nwait Saludo\npress ?OK\n";
  const std::pair<const char*, const char*> cases[] = {
      {"answer Sí caption=Saludo ¿Guardar?\nexpect message caption=Saludo ¿Guardar?\n", ""},
      {"answer Sí caption=\"Otra cosa\"\n",
       "line 4: expected a message with the caption \"Otra cosa\", shown \"¿Guardar?\" with the "
       "caption \"Saludo\""},
      {"answer Sí caption=\"\" ¿Guardar?\n",
       "line 4: expected a message with the caption \"\", shown \"¿Guardar?\" with the caption "
       "\"Saludo\""},
      {"answer Sí\nexpect message caption=Aviso ¿Guardar?\n",
       "line 5: expected message caption \"Aviso\", found \"Saludo\""},
  };
  for (const auto& [lines, why] : cases) {
    SCOPED_TRACE(lines);
    EXPECT_EQ(play(start + lines), why);
  }
}

TEST_F(UiScriptRun, AFailingScriptEndsWithItsReasonAndTranscript) {
  std::string out = path("fallo.txt");
  // The transcript line comes first, long before the failure, and the file must still hold the
  // final error. The last wait gives its own limit of 200 ms, which also keeps the test short.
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
  // Saludo was still open when the script failed. It must have been closed and taken off the
  // stack, or later tests would start on top of it.
  EXPECT_TRUE(rt::Window::stack().empty());
}

// The result is 2 when the script cannot be read or parsed, so no step has run, and 1 when a step
// fails. An unknown procedure gives 1, because the parser accepts any name and the lookup happens
// only when the call is played.
TEST_F(UiScriptRun, UnreadableScriptsAndUnknownProcedures) {
  EXPECT_EQ(rt::runUiScript(path("none.txt")), 2);
  EXPECT_EQ(rt::runUiScript(write("bad.txt", "wait\n")), 2);
  EXPECT_EQ(rt::runUiScript(write("nobody.txt", "call Nadie 1\n")), 1);
}

// Eco takes a text and a number; Consulta, two texts, reports its own entry
// as a procedure that other windows call directly does; Filtro calls it so.
class UiScriptCalls : public UiScriptRun {
 protected:
  // The base set-up runs first, since it creates the application and registers Saludo, which these
  // tests also call.
  void SetUp() override {
    UiScriptRun::SetUp();
    using P = rt::ParamKind;
    // The parameter kinds let a call be checked and filled in before the procedure runs. The
    // arguments arrive as text whatever their kind, so a number 7 is received as the string 7.
    rt::registerProcedure("Eco", {P::Text, P::Number},
                          [this](int request, const std::vector<std::string>& args) {
                            lastRequest = request;
                            received = args;
                          });
    // Reports its own call, although the driver also knows of it when the script calls it by name.
    // That is the situation in which one call could be written twice.
    rt::registerProcedure("Consulta", {P::Text, P::Text},
                          [](int request, const std::vector<std::string>& args) {
                            rt::traceCall("Consulta", request, {{args[0]}, {args[1]}});
                          });
    // Only reports a call of Consulta and does not run it, which is enough to test how calls
    // between windows are recorded. The empty second text must still appear as an argument.
    rt::registerProcedure("Filtro", [](int) {
      std::string detail = "a = 1", master;
      rt::traceCall("Consulta", 0, {{detail}, {master}});
    });
  }
  std::vector<std::string> received;
};

TEST_F(UiScriptCalls, ArgumentsReachTheProcedureAndTheTranscriptOnce) {
  EXPECT_EQ(play("call Eco 2 \"dos palabras\" 7\n"
                 "expect call Eco \"dos palabras\" 7\n"),
            "");
  EXPECT_EQ(lastRequest, 2);
  EXPECT_EQ(received, (std::vector<std::string>{"dos palabras", "7"}));
  EXPECT_NE(transcript.find("call Eco 2 \"dos palabras\" 7\n"), std::string::npos) << transcript;

  // Missing arguments are blank or 0, or the registration's defaults.
  EXPECT_EQ(play("call Eco\nexpect call Eco \"\" 0\n"), "");
  EXPECT_EQ(received, (std::vector<std::string>{"", "0"}));
  // Registering the name again replaces the first version. With one argument given, uno takes the
  // first place and only the second is filled from the defaults, giving uno and 5.
  rt::registerProcedure("Eco", {rt::ParamKind::Text, rt::ParamKind::Number},
                        [this](int, const std::vector<std::string>& args) { received = args; },
                        {"todo", "5"});
  EXPECT_EQ(play("call Eco 0 uno\nexpect call Eco uno 5\n"), "");
  EXPECT_EQ(received, (std::vector<std::string>{"uno", "5"}));

  // A call by another window shows its arguments; a call by name shows once.
  EXPECT_EQ(play("call Filtro\n"
                 "expect call Consulta \"a = 1\" \"\"\n"
                 "call Consulta 0 \"b = 2\"\n"
                 "expect call Consulta \"b = 2\" \"\"\n"),
            "");
  EXPECT_NE(transcript.find("call Filtro 0\ncall Consulta 0 \"a = 1\" \"\"\n"), std::string::npos)
      << transcript;
  // The call reported through Filtro comes earlier in the transcript, so the search starts from
  // the one with b = 2. Finding no further call text after it proves that it was written once, and
  // also that the passed expectation adds no such text.
  std::size_t first = transcript.find("call Consulta 0 \"b = 2\"");
  ASSERT_NE(first, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("call Consulta", first + 1), std::string::npos) << transcript;
}

// Too many arguments are an error, while too few are filled in. An expected call must match in
// full: expecting only a does not match a call with a and 1. Registered kinds are enforced before
// the call, so siete is refused as a number.
TEST_F(UiScriptCalls, CallsThatDoNotFitTheirProcedureFail) {
  const std::pair<const char*, const char*> cases[] = {
      {"call Eco 0 a 1 de_mas", "line 1: Eco takes 2 arguments"},
      {"call Eco 0 a siete", "line 1: argument 2 of Eco is not a number: \"siete\""},
      {"call Saludo 1 Ana", "line 1: Saludo takes no arguments"},
      {"call Eco 0 a 1\nexpect call Eco b 1",
       "line 2: expected call Eco \"b\" \"1\", found Eco \"a\" \"1\""},
      {"call Eco 0 a 1\nexpect call Eco a",
       "line 2: expected call Eco \"a\", found Eco \"a\" \"1\""},
      {"expect call Consulta x", "line 1: expected a call of Consulta \"x\", it was not called"},
  };
  for (const auto& [script, why] : cases) {
    SCOPED_TRACE(script);
    EXPECT_EQ(play(script), why);
  }
}

// Field names are found in either case, and values are converted to the field's type: 1234.5 is
// stored as 1234.50. A date can be expected by its stored number, 81513, or in its written form,
// 01/03/2024.
TEST_F(UiScriptRun, LetSetsFieldsFromTheirPlainForm) {
  EXPECT_EQ(play("let LOC:NOMBRE Ana María\n"
                 "let loc:fecha 01/03/2024\n"
                 "let LOC:IMPORTE 1234.5\n"
                 "expect field LOC:FECHA 81513\n"
                 "expect field LOC:FECHA 01/03/2024\n"
                 "expect field LOC:IMPORTE 1234.50\n"
                 "call Saludo 1\n"
                 "wait Saludo\n"
                 "expect ?LOC:NOMBRE Ana María\n"
                 "let LOC:NOMBRE Otra\n"
                 "expect field LOC:NOMBRE Otra\n"
                 "close\n"),
            "");
  EXPECT_EQ(loc.NOMBRE.get(), "Otra");
  EXPECT_EQ(loc.FECHA.get(), 81513);
  EXPECT_EQ(loc.IMPORTE.get(), rt::Decimal::parse("1234.50").value());
  // The script wrote loc:fecha, but the transcript uses the name as the record declares it.
  EXPECT_NE(transcript.find("let LOC:FECHA \"01/03/2024\"\n"), std::string::npos) << transcript;

  // These run against the values left by the play above, which is why Otra and 01/03/2024 are
  // found. The last case also shows that the refused 31/02/2024 left the date unchanged. The
  // amount of eleven digits is refused because the field, declared 9, 2, has no room for it.
  const std::pair<const char*, const char*> cases[] = {
      {"let LOC:NADA x", "line 1: no record buffer has the field LOC:NADA"},
      {"let NADIE:NOMBRE x", "line 1: no record buffer has the field NADIE:NOMBRE"},
      {"let LOC:IMPORTE doce", "line 1: LOC:IMPORTE cannot take \"doce\""},
      {"let LOC:IMPORTE 12345678901", "line 1: LOC:IMPORTE cannot take \"12345678901\""},
      {"let LOC:FECHA 31/02/2024", "line 1: LOC:FECHA cannot take \"31/02/2024\""},
      {"expect field LOC:NOMBRE Ana", "line 1: expected LOC:NOMBRE \"Ana\", found \"Otra\""},
      {"expect field LOC:FECHA 02/03/2024",
       "line 1: expected LOC:FECHA \"02/03/2024\", found \"01/03/2024\""},
  };
  for (const auto& [script, why] : cases) {
    SCOPED_TRACE(script);
    EXPECT_EQ(play(script), why);
  }
}

// The last line of the script is meant to fail: Secreto differs from the stored Secreta, but the
// error shows both as three asterisks. The dump before typing shows that an empty password appears
// as empty and not masked.
TEST_F(UiScriptRun, PasswordsShowMasked) {
  rt::registerProcedure("Clave", [this](int) {
    rt::WindowDecl d;
    d.procedure = "Clave";
    d.caption = "Clave";
    d.controls = {rt::entry("?LOC:CLAVE", "&Clave:", "@s30", loc.CLAVE).password(),
                  rt::entry("?LOC:NOMBRE", "&Nombre:", "@s20", loc.NOMBRE)};
    rt::Window w(d);
    w.run();
  });
  EXPECT_EQ(play("call Clave\n"
                 "wait Clave\n"
                 "dump\n"
                 "set ?LOC:CLAVE Secreta\n"
                 "set ?LOC:NOMBRE Ana\n"
                 "dump\n"
                 "expect ?LOC:CLAVE Secreto\n"),
            "line 7: expected value ?LOC:CLAVE \"***\", found \"***\"");
  // Masking affects only what is shown; the field receives the real text.
  EXPECT_EQ(loc.CLAVE.get(), "Secreta");
  EXPECT_NE(transcript.find("?LOC:CLAVE (entry \"Clave:\") = \"\" focus"), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("?LOC:CLAVE (entry \"Clave:\") = \"***\""), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("?LOC:NOMBRE (entry \"Nombre:\") = \"Ana\""), std::string::npos);
  // The common stem of both words is searched, so neither the typed password nor the expected one
  // may appear anywhere, including the lines written for the steps themselves.
  EXPECT_EQ(transcript.find("Secret"), std::string::npos) << transcript;
}

// The state gives where each shown control stands in the window, as the
// window places it; a hidden one has no place.
TEST_F(UiScriptRun, StateGivesEachShownControlsPlaceAndSize) {
  std::map<std::string, rt::Window::Rect> placed;
  rt::registerProcedure("Lugares", [&](int) {
    rt::WindowDecl d;
    d.procedure = "Lugares";
    d.caption = "Lugares";
    d.controls = {rt::entry("?LOC:NOMBRE", "&Nombre:", "@s20", loc.NOMBRE),
                  rt::entry("?LOC:CLAVE", "&Clave:", "@s10", loc.CLAVE),
                  rt::entry("?Oculta", "Oculta:", "@s10").hidden(), rt::button("?OK", "Aceptar")};
    rt::Window w(d);
    w.setHandler([&](rt::Window& win, const rt::Event& e) {
      // The places are noted while the window exists, because it is local to the procedure and
      // gone by the time play returns. They are compared later with what dump wrote.
      if (e.event == rt::EventOpenWindow)
        for (const char* id : {"?LOC:NOMBRE", "?LOC:CLAVE", "?OK"})
          placed[id] = win.geometry(win.control(id));
      return false;
    });
    w.run();
  });
  EXPECT_EQ(play("call Lugares\nwait Lugares\ndump\nclose\n"), "");
  // Reads a control's place back from its line in the transcript. The spaces before the id and the
  // bracket after it keep one id from matching inside another. The search for the place runs
  // backwards from the end of the line, so the same word inside a value does not mislead it; a hit
  // before the line's start means this control has none.
  auto at = [&](const std::string& id) {
    std::size_t line = transcript.find("  " + id + " (");
    std::size_t end = transcript.find('\n', line);
    std::size_t mark = transcript.rfind(" at ", end);
    rt::Window::Rect r;
    if (line == std::string::npos || mark == std::string::npos || mark < line) return r;
    std::sscanf(transcript.c_str() + mark, " at %d,%d %dx%d", &r.x, &r.y, &r.width, &r.height);
    return r;
  };
  for (const char* id : {"?LOC:NOMBRE", "?LOC:CLAVE", "?OK"}) {
    SCOPED_TRACE(id);
    rt::Window::Rect r = at(id), want = placed[id];
    EXPECT_GT(r.width, 0) << transcript;
    EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}),
              std::vector<int>({want.x, want.y, want.width, want.height}));
  }
  // Controls declared later stand lower in this window, so the two entries cannot merely share one
  // place.
  EXPECT_GT(at("?LOC:CLAVE").y, at("?LOC:NOMBRE").y);
  std::size_t hidden = transcript.find("  ?Oculta (");
  ASSERT_NE(hidden, std::string::npos);
  // The search is cut to the hidden control's own line; otherwise the place of the next control
  // would be found.
  EXPECT_EQ(transcript.substr(hidden, transcript.find('\n', hidden) - hidden).find(" at "),
            std::string::npos);
}

TEST_F(UiScriptRun, LabelsIconsAndImages) {
  std::string png = path("foto.png");
  // Width and height differ on purpose, so that swapping them would be noticed: 4x3 must pass and
  // 3x4 must fail. Only the size matters here, not the pixels.
  QImage(4, 3, QImage::Format_RGB32).save(QString::fromStdString(png));
  // Replaces the procedure registered in SetUp for this test. It captures local variables by
  // reference, so it may be called only before the test returns.
  rt::registerProcedure("Saludo", [&](int) {
    rt::WindowDecl d;
    d.procedure = "Saludo";
    d.caption = "Saludo";
    d.controls = {rt::entry("?LOC:NOMBRE", "&Nombre:", "@s20", loc.NOMBRE), rt::image("?Foto"),
                  rt::image("?Vacia"), rt::button("?EXCEL", "E&xcel").withIcon("aceptar.ico"),
                  rt::button("?NADA", "Nada").withIcon("nohay.ico")};
    rt::Window w(d);
    w.setHandler([&](rt::Window& win, const rt::Event& e) {
      // Only ?Foto gets a file; ?Vacia stays empty and must be reported as none.
      if (e.event == rt::EventOpenWindow) win.setImageFile(win.control("?Foto"), png);
      return false;
    });
    w.run();
  });
  // An expected label is compared as declared, with its ampersand, so E&xcel passes. The dump
  // below shows the same button as Excel.
  EXPECT_EQ(play("call Saludo\n"
                 "wait Saludo\n"
                 "expect image ?Foto 4x3\n"
                 "expect image ?Vacia none\n"
                 "expect label ?EXCEL E&xcel\n"
                 "expect label ?LOC:NOMBRE &Nombre:\n"
                 "expect icon ?EXCEL aceptar.ico\n"
                 "dump\n"
                 "close\n"),
            "");
  EXPECT_NE(transcript.find("?Foto (image) \"" + png + "\" image 4x3 at "), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("?Vacia (image) image none at "), std::string::npos);
  EXPECT_NE(transcript.find("?EXCEL (button) \"Excel\" icon \"aceptar.ico\" at "),
            std::string::npos);

  const std::pair<const char*, const char*> cases[] = {
      {"expect image ?Foto 3x4", "line 3: expected image ?Foto \"3x4\", found \"4x3\""},
      {"expect image ?Vacia 4x3", "line 3: expected image ?Vacia \"4x3\", found \"none\""},
      {"expect label ?EXCEL Excel", "line 3: expected label ?EXCEL \"Excel\", found \"E&xcel\""},
      {"expect icon ?EXCEL cancelar.ico",
       "line 3: expected icon ?EXCEL \"cancelar.ico\", found \"aceptar.ico\""},
      {"expect icon ?NADA nohay.ico",
       "line 3: icon \"nohay.ico\" of ?NADA not found in the data folders"},
  };
  for (const auto& [line, why] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(play(std::string("call Saludo\nwait Saludo\n") + line + "\nclose\n"), why);
  }
}

TEST_F(UiScriptRun, ExecRunsAProgramAndRowsInCountsStoredRows) {
  std::string file = path("mq000007.tps");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE cargas(UNIDAD TEXT);"
                         "INSERT INTO cargas VALUES('U01'),('U01'),('U02');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the scripts run, so that the driver opens the file by itself and reads what is
  // stored in it.
  sqlite3_close(db);
  // Lets the cases name mq000007.tps without a folder. Full paths are tried beside it and must
  // work as well.
  rt::setWorkingFolder(dir_.path().toStdString());
  // The texts are strings here because some are built from the path of the temporary file. A
  // program passes with exit code 0. The table holds U01 twice and U02 once, so the filtered query
  // expects 2 and the full one 3.
  const std::pair<std::string, std::string> cases[] = {
      {"exec true", ""},
      {"exec false", "line 1: exec \"false\" ended with exit code 1"},
      {"exec sh -c \"exit 3\"", "line 1: exec \"sh\" ended with exit code 3"},
      {"exec /no/such/program", "line 1: exec \"/no/such/program\": cannot start it"},
      {"exec test -s " + file, ""},
      {"expect rows-in mq000007.tps \"select * from cargas where unidad = 'U01'\" 2", ""},
      {"expect rows-in " + file + " \"select * from cargas\" 3", ""},
      {"expect rows-in mq000007.tps \"select * from cargas\" 2",
       "line 1: expected rows in mq000007.tps 2, found 3"},
      {"expect rows-in mq000007.tps \"delete from cargas\" 0",
       "line 1: cannot read \"mq000007.tps\": not one query that only reads"},
      {"expect rows-in mq000007.tps \"select 1; delete from cargas\" 1",
       "line 1: cannot read \"mq000007.tps\": not one query that only reads"},
      {"expect rows-in mq000007.tps \"select * from nada\" 0",
       "line 1: cannot read \"mq000007.tps\": no such table: nada"},
      {"expect rows-in none.tps \"select 1\" 1",
       "line 1: cannot read \"none.tps\": unable to open database file"},
  };
  for (const auto& [script, why] : cases) {
    SCOPED_TRACE(script);
    std::string error = play(script);
    // An empty reason needs its own comparison: as a prefix it would match any error, and a
    // failing script would pass. The other errors are compared only up to the length given, which
    // leaves room for further detail after it.
    if (why.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error.substr(0, why.size()), why);
    }
  }
  rt::setWorkingFolder("");
  // Counts again after the refused statements, including the delete placed behind a select. All
  // three rows must still be there.
  EXPECT_EQ(play("expect rows-in " + file + " \"select * from cargas\" 3"), "")
      << "the delete was refused";
}

// Uses the driver directly instead of play, because the handler has to be set before run and the
// result of run is checked too. In the first case the message is answered properly and the run
// still fails, because of the fatal ending alone.
TEST_F(UiScriptRun, AFatalEndingWritesTheErrorAndTheTranscript) {
  rt::registerProcedure("Fatal", [](int) {
    rt::message("Archivo dañado", "Error de Acceso", rt::MessageIcon::Hand);
    rt::driverSeesFatalEnd();  // the program would end here
  });
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"call Fatal\nanswer Aceptar\nnote nunca\n", "fatal: message \"Archivo dañado\""},
      {"call Fatal\nnote nunca\n",
       "line 2: unexpected message \"Archivo dañado\" (\"Error de Acceso\"); fatal: message "
       "\"Archivo dañado\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<rt::DriverStep> steps;
    std::string error;
    ASSERT_TRUE(rt::parseUiScript(c.script, &steps, &error)) << error;
    rt::TestDriver d;
    for (rt::DriverStep& step : steps) d.add(std::move(step));
    int ends = 0;
    std::string atEnd;
    // Takes the transcript at the moment of the call, not after run, because a real program would
    // not get any further. The fatal line must therefore be written before the handler is called,
    // and the count shows that it is called once.
    d.setFatalEndHandler([&] {
      ++ends;
      atEnd = d.transcriptText();
    });
    EXPECT_FALSE(d.run());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(d.error(), c.error);
    EXPECT_NE(atEnd.find("fatal: message \"Archivo dañado\"\n"), std::string::npos) << atEnd;
    // The note after the fatal point must not be played, so its word may not reach the transcript.
    EXPECT_EQ(atEnd.find("nunca"), std::string::npos);
  }
}

}  // namespace
