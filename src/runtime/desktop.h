#pragma once
// Desktop services: opening a file with its program, starting a program, the
// single-instance lock and the standard dialogs. Tests replace the parts that
// would leave the process (opening, starting, dialogs) with hooks.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pf {

enum class OpenResult { Opened, Missing, Failed };

// Opens an existing file with the program the desktop associates with it.
// The path is passed as one argument, never through a shell.
OpenResult openWithAssociatedProgram(const std::string& path);
// Opens an http or https address in the browser; other schemes are refused.
bool openWebAddress(const std::string& address);
// Starts a program with its arguments without waiting for it.
bool startProgram(const std::string& program, const std::vector<std::string>& arguments);

// Receives what would have been opened or started; returns whether it worked.
using OpenHook = std::function<bool(const std::string& what)>;
OpenHook setOpenHook(OpenHook hook);

// Single-instance lock named from the mutex name, in the user's runtime
// folder. Returns false when another running copy holds it, and when the
// lock file cannot be written (a full or read-only folder): then `failure`
// gets what went wrong, to be told to the user.
bool acquireSingleInstance(const std::string& mutexName, std::string* failure = nullptr);
void releaseSingleInstance();
std::string singleInstanceLockPath(const std::string& mutexName);

struct FileFilter {
  std::string name;     // "All Files"
  std::string pattern;  // "*.*" or "*.JPG;*.GIF;*.BMP"
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::vector<FileFilter> filters;
  std::string folder;         // starting folder; empty = current
  std::string suggestedName;  // for a save dialog
};

// Shows the dialog; nullopt when cancelled. The current folder is kept.
std::optional<std::string> fileDialog(const FileDialogRequest& request);
using FileDialogResponder = std::function<std::optional<std::string>(const FileDialogRequest&)>;
FileDialogResponder setFileDialogResponder(FileDialogResponder responder);

// Colour dialog on a 0x00BBGGRR colour; nullopt when cancelled.
std::optional<unsigned> colorDialog(const std::string& title, unsigned initial);
using ColorDialogResponder = std::function<std::optional<unsigned>(const std::string&, unsigned)>;
ColorDialogResponder setColorDialogResponder(ColorDialogResponder responder);

}  // namespace pf
