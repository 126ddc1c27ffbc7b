#pragma once
// The error manager: the class library's numbered messages, shown through the
// runtime's message boxes, and the stack of procedure names.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/filestatus.h"

namespace cl {

// Result levels of the managers.
enum Level : int {
  LevelBenign = 0,  // success
  LevelFatal = 3,   // refused opening, fatal read
  LevelCancel = 4,  // "No" to a question
  LevelNotify = 5   // not found, end of view, notice shown, event consumed
};

enum class MessageKind {
  Notice,      // OK; the operation reports failure
  Question,    // Yes / No; goes on only on Yes
  Fatal,       // OK; then the program ends
  YesNoCancel  // Yes / No / Cancel, Cancel preselected
};

namespace msg {
constexpr int RetrievalError = 1;
constexpr int AccessDenied = 2;
constexpr int AddFailed = 4;
constexpr int ChangedByOther = 7;
constexpr int RecordChanged = 8;
constexpr int ConfirmCancel = 10;
constexpr int ConfirmDelete = 11;
constexpr int CreateFailed = 12;
constexpr int DeleteFailed = 13;
constexpr int DeleteIllegal = 14;
constexpr int DuplicateKey = 15;
constexpr int LogoutFailed = 24;
constexpr int OpenFailed = 26;
constexpr int PutFailed = 28;
constexpr int RebuildFailed = 29;
constexpr int RebuildKey = 30;
constexpr int RecordHeld = 31;
constexpr int RestrictDelete = 33;
constexpr int RestrictUpdate = 34;
constexpr int AutoIncError = 35;
constexpr int RetryDelete = 36;
constexpr int RetrySave = 37;
constexpr int SaveRecord = 38;
constexpr int UpdateIllegal = 41;
constexpr int UseClosedFile = 42;
constexpr int ViewOpenFailed = 50;
constexpr int FolderReadOnly = 51;
constexpr int FileReplaced = 52;
}  // namespace msg

struct MessageDef {
  int id;
  MessageKind kind;
  const char* title;
  const char* text;
};

// Added to the text of a fatal message.
inline constexpr const char* kFatalSuffix = "  Press OK to end this application";

class ErrorManager {
 public:
  ErrorManager();

  // The whole table, in number order.
  static const std::vector<MessageDef>& table();
  static const MessageDef* find(int id);

  // Values of %File (a table's label), %ErrorText (the driver's text) and
  // %Message (a detail) for the next messages.
  void setFile(std::string label) { file_ = std::move(label); }
  void setErrorText(std::string text) { errorText_ = std::move(text); }
  const std::string& file() const { return file_; }
  const std::string& errorText() const { return errorText_; }

  // The message's text with its placeholders replaced (one pass: a value
  // that holds "%File" is not replaced again). Fatal texts carry the suffix.
  std::string text(int id, std::string_view message = {}) const;

  // Shows message id. Notice: LevelNotify. Question: Yes LevelBenign, No
  // LevelCancel. Yes/No/Cancel: Yes LevelBenign, No LevelCancel, Cancel
  // LevelNotify. Fatal: runs the end hook, then LevelFatal (when the hook
  // returns, as in tests).
  int throwMessage(int id, std::string_view message = {});
  // Message 31 (held) is not shown again for the same file in the same step
  // of the user's when no wait came in between.
  int throwFile(int id, std::string_view file, std::string_view errorText = {},
                std::string_view message = {});
  // The button of the last message shown (rt::MessageButton).
  unsigned lastButton() const { return lastButton_; }

  // 0 pushes the name (an empty name with 0 pops, as some callers do); 1
  // removes the last name.
  void SetProcedureName(int mode, std::string_view name = {});
  // The procedure registered last, or "".
  std::string procedureName() const;
  std::size_t procedureDepth() const { return procedures_.size(); }

  // What a fatal message does after it was shown. The default closes every
  // open table file and ends the program.
  using EndHook = std::function<void(int id)>;
  EndHook setEndHook(EndHook hook);
  static void defaultEnd(int id);

 private:
  std::string file_;
  std::string errorText_;
  std::vector<std::string> procedures_;
  unsigned lastButton_ = 0;
  struct HeldSaid {
    std::string file;
    std::uint64_t step = 0, waits = 0;
  };
  HeldSaid heldSaid_;  // the last file said held (message 31)
  EndHook end_;
};

// The program's one error manager.
ErrorManager& errors();

// The storage's conditions in the user's words. The short name of a code
// ("Registro no encontrado", ...).
const char* fileErrorName(rt::FileError code);
// What a table file's status says (a message's %ErrorText): the code's name
// and the condition with what it names ("Archivo bloqueado por otro
// programa (tabla unidades)").
std::string fileStatusText(const rt::FileStatus& status);
// What the user is told of a working folder whose whole path is past
// rt::kFolderPathLimit (rt::folderPathPastLimit()).
std::string folderPathTooLongText(const std::string& folder);

}  // namespace cl
