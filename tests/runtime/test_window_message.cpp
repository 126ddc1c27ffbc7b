// The message box on screen: Spanish buttons, default, Esc and the answer.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "runtime/message.h"
#include "runtime/qtwindow.h"
#include "testutil/qtapp.h"

namespace {

// Drives the real modal message box. Each test passes a request to a helper that queues a
// zero-delay callback and then blocks in the message call; the callback runs while the box is
// open, copies what is on screen into this struct and presses a button, which ends the call and
// yields the answer to check.
struct Shown {
  QStringList buttons;
  QString defaultButton;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  int width = 0;
};

// Runs message() with the screen, and presses `press` (or Esc when empty) on
// the box once it shows.
unsigned showAndPress(const rt::MessageRequest& r, const QString& press, Shown* shown) {
  testutil::app();
  rt::MessageResponder old = rt::setMessageResponder(nullptr);
  // Must be queued before the blocking call below. The reference captures stay valid because this
  // function is still waiting there when the callback fires.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no message box";
      return;
    }
    for (QAbstractButton* b : box->buttons()) shown->buttons << b->text();
    if (box->defaultButton()) shown->defaultButton = box->defaultButton()->text();
    shown->text = box->text();
    shown->format = box->textFormat();
    shown->width = box->width();
    if (press.isEmpty()) {
      if (box->escapeButton())
        box->escapeButton()->click();
      else
        box->reject();
      return;
    }
    // The match is on the full label, mnemonic ampersand included, so "&No" matches but "No" does
    // not.
    for (QAbstractButton* b : box->buttons())
      if (b->text() == press) b->click();
  });
  unsigned answer = rt::message(r);
  rt::setMessageResponder(std::move(old));
  return answer;
}

TEST(WindowMessage, SpanishButtonsTheDefaultAndTheAnswer) {
  rt::MessageRequest r{"¿ Desea guardar los cambios?", "Guardar Registro",
                       rt::MessageIcon::Question, rt::ButtonYes | rt::ButtonNo | rt::ButtonCancel,
                       rt::ButtonCancel};
  Shown shown;
  EXPECT_EQ(showAndPress(r, "&No", &shown), rt::ButtonNo);
  QStringList texts = shown.buttons;
  // Button order varies with the platform style, so sort first; "&" sorts before "C", which puts
  // "Cancelar" last.
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"&No", "&Sí", "Cancelar"}));
  EXPECT_EQ(shown.defaultButton, "Cancelar");

  Shown esc;
  EXPECT_EQ(showAndPress(r, {}, &esc), rt::ButtonCancel);
}

TEST(WindowMessage, TextIsShownAsTyped) {
  rt::MessageRequest r{"<b>Unidad</b> & 'U01'", "", rt::MessageIcon::Exclamation};
  Shown shown;
  EXPECT_EQ(showAndPress(r, "Aceptar", &shown), rt::ButtonOk);
  EXPECT_EQ(shown.text, "<b>Unidad</b> & 'U01'");
  // The text check alone would pass even if the tags were rendered, since text() returns the
  // source string; the format proves they appear literally.
  EXPECT_EQ(shown.format, Qt::PlainText);
}

TEST(WindowMessage, IsAsWideAsItsCaption) {
  rt::MessageRequest r{"¿Desea Ud.cancelar?", "Cambios no seran Realizados!",
                       rt::MessageIcon::Question, rt::ButtonYes | rt::ButtonNo};
  Shown shown;
  EXPECT_EQ(showAndPress(r, "&No", &shown), rt::ButtonNo);
  // The caption is longer than the question, so the body text alone may not make the box wide
  // enough.
  EXPECT_GE(shown.width, rt::titleBarWidth("Cambios no seran Realizados!"));
}

}  // namespace
