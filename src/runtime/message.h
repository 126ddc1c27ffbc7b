#pragma once
// Message boxes. Tests and UI scripts install a responder that answers in
// place of the user.

#include <functional>
#include <string>

namespace rt {

enum MessageButton : unsigned {
  ButtonOk = 1,
  ButtonYes = 2,
  ButtonNo = 4,
  ButtonAbort = 8,
  ButtonRetry = 16,
  ButtonIgnore = 32,
  ButtonCancel = 64,
  ButtonHelp = 128
};

enum class MessageIcon { None, Exclamation, Question, Information, Hand };

struct MessageRequest {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  unsigned buttons = ButtonOk;
  unsigned defaultButton = 0;  // 0: the first of the buttons
};

// Shows the message and returns the button pressed (one MessageButton).
unsigned message(const MessageRequest& request);
unsigned message(const std::string& text, const std::string& caption = {},
                 MessageIcon icon = MessageIcon::None, unsigned buttons = ButtonOk,
                 unsigned defaultButton = 0);

using MessageResponder = std::function<unsigned(const MessageRequest&)>;
// Replaces the screen with a responder (an empty one restores the screen).
// Returns the previous responder.
MessageResponder setMessageResponder(MessageResponder responder);

}  // namespace rt
