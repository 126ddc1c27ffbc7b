/*
 * Answers message boxes through an installed responder or on screen: both message overloads end in
 * the one that takes a request, which tries the responder first and otherwise shows the box.
 */
#include "runtime/message.h"

#include <utility>

#include "runtime/screen.h"

namespace rt {

namespace {
MessageResponder& responder() {
  static MessageResponder r;
  return r;
}

unsigned firstButton(unsigned buttons) {
  for (unsigned b = 1; b <= ButtonHelp; b <<= 1)
    if (buttons & b) return b;
  return ButtonOk;
}
}  // namespace

MessageResponder setMessageResponder(MessageResponder r) {
  MessageResponder old = std::move(responder());
  responder() = std::move(r);
  return old;
}

unsigned message(const std::string& text, const std::string& caption, MessageIcon icon,
                 unsigned buttons, unsigned defaultButton) {
  MessageRequest req{text, caption, icon, buttons, defaultButton};
  return message(req);
}

unsigned message(const MessageRequest& req) {
  unsigned buttons = req.buttons ? req.buttons : ButtonOk;
  // A default that is not among the buttons gives way to the lowest-valued one, so Yes and No
  // without a default give Yes.
  unsigned def = (req.defaultButton & buttons) ? req.defaultButton : firstButton(buttons);
  if (responder()) return responder()(req);
  return showMessageBox(req, def);
}

}  // namespace rt
