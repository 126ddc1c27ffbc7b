/*
 * Carries out requests to the desktop, which can be answered by an installed hook, by the test
 * driver's script or by the real Qt service. For opening and starting, the driver is told first
 * and a hook's answer then wins; for dialogs a responder is asked first and the driver only when
 * there is none. Hooks, responders and the instance lock are process-wide and live in
 * function-local statics, where an empty function or a null pointer means that nothing is set.
 */
#include "runtime/desktop.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include "runtime/message.h"
#include "runtime/testdriver.h"
#include "runtime/text.h"

namespace pf {

namespace {
OpenHook& openHook() {
  static OpenHook h;
  return h;
}
FileDialogResponder& fileResponder() {
  static FileDialogResponder r;
  return r;
}
ColorDialogResponder& colorResponder() {
  static ColorDialogResponder r;
  return r;
}
// Non-null exactly while this process holds the lock.
std::unique_ptr<QLockFile>& instanceLock() {
  static std::unique_ptr<QLockFile> l;
  return l;
}
}  // namespace

// Hands back the previous hook so that a caller can restore it later; the two responder setters
// below work the same way.
OpenHook setOpenHook(OpenHook hook) {
  OpenHook old = std::move(openHook());
  openHook() = std::move(hook);
  return old;
}

OpenResult openWithAssociatedProgram(const std::string& path) {
  QFileInfo fi(QString::fromStdString(path));
  // A folder counts as missing too. No message is shown in this case, unlike for Failed, so
  // telling the user is left to the caller.
  if (path.empty() || !fi.exists() || !fi.isFile()) return OpenResult::Missing;
  std::string absolute = fi.absoluteFilePath().toStdString();
  // A script records the opening and starts nothing.
  bool scripted = rt::driverOpens({absolute});
  // A hook decides the result even under a script. It gets the absolute path, which does not
  // depend on the current folder.
  bool opened = openHook() ? openHook()(absolute)
                : scripted ? true
                           : QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
  if (opened) return OpenResult::Opened;
  rt::message("No hay un programa para abrir el archivo \"" + fi.fileName().toStdString() +
                  "\".\nEl archivo está en la carpeta " +
                  QDir::toNativeSeparators(fi.absolutePath()).toStdString() + ".",
              "Abrir archivo", rt::MessageIcon::Exclamation);
  return OpenResult::Failed;
}

bool openWebAddress(const std::string& address) {
  QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  QString scheme = url.scheme().toLower();
  // A bare host name has no scheme and is refused, as is a scheme with no host behind it.
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
    return false;
  std::string text = url.toString().toStdString();
  bool scripted = rt::driverOpens({text});
  if (openHook()) return openHook()(text);
  return scripted || QDesktopServices::openUrl(url);
}

bool startProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> line{program};
  line.insert(line.end(), arguments.begin(), arguments.end());
  bool scripted = rt::driverOpens(line);
  if (openHook()) {
    // The hook gets one line joined with spaces, so argument boundaries are lost there; the real
    // start below passes a list.
    std::string text = program;
    for (const auto& a : arguments) text += " " + a;
    return openHook()(text);
  }
  if (scripted) return true;
  QStringList args;
  for (const auto& a : arguments) args << QString::fromStdString(a);
  // True means that the program was launched; how it ends is not known here.
  return QProcess::startDetached(QString::fromStdString(program), args);
}

std::string singleInstanceLockPath(const std::string& mutexName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // The runtime folder can be undetermined on a system; the temporary folder is used then.
  if (folder.isEmpty()) folder = QDir::tempPath();
  QString name = QString::fromStdString(mutexName);
  // Separators and other signs become '_' so that the name stays a single file name: Global\App
  // gives Global_App.lock.
  for (QChar& c : name)
    if (!c.isLetterOrNumber() && c != '.' && c != '_' && c != '-') c = '_';
  return QDir(folder).filePath(name + ".lock").toStdString();
}

bool acquireSingleInstance(const std::string& mutexName, std::string* failure) {
  auto& lock = instanceLock();
  // Once the lock is held, later calls succeed whatever name they give.
  if (lock) return true;
  const std::string path = singleInstanceLockPath(mutexName);
  auto l = std::make_unique<QLockFile>(QString::fromStdString(path));
  // Zero turns off expiry by age. With the default time, a copy that has been running for long
  // could lose its lock to a second one.
  l->setStaleLockTime(0);
  // A lock left by a copy that died is taken over.
  bool locked = l->tryLock(0) || (l->error() == QLockFile::LockFailedError &&
                                  l->removeStaleLockFile() && l->tryLock(0));
  if (locked) {
    lock = std::move(l);
    return true;
  }
  // Another copy holding the lock is no failure; a lock that could not be
  // written is, or the program would end without a word.
  if (failure && l->error() != QLockFile::LockFailedError)
    *failure = "No se pudo escribir el archivo de bloqueo " + path +
               (l->error() == QLockFile::PermissionError ? " (permiso denegado)."
                                                         : " (¿está llena la carpeta?).");
  return false;
}

// Destroying the QLockFile releases the lock, and a later acquire starts afresh. Does nothing when
// no lock is held.
void releaseSingleInstance() { instanceLock().reset(); }

FileDialogResponder setFileDialogResponder(FileDialogResponder r) {
  FileDialogResponder old = std::move(fileResponder());
  fileResponder() = std::move(r);
  return old;
}

namespace {

std::optional<std::string> askFileDialog(const FileDialogRequest& req) {
  if (fileResponder()) return fileResponder()(req);
  rt::DialogAnswer scripted;
  rt::DialogRequest asked{
      req.save ? rt::DialogRequest::Kind::SaveFile : rt::DialogRequest::Kind::OpenFile, req.title};
  if (rt::driverAnswers(asked, &scripted))
    return scripted.cancelled ? std::nullopt : std::optional<std::string>(scripted.file);
  // Widgets need a QApplication; without one the request counts as cancelled.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
  QStringList filters;
  for (const auto& f : req.filters) {
    QString pattern = QString::fromStdString(f.pattern);
    // Qt separates patterns by spaces, so *.JPG;*.GIF;*.BMP under the name Images becomes "Images
    // (*.JPG *.GIF *.BMP)".
    pattern.replace(';', ' ');
    if (pattern == "*.*") pattern = "*";
    filters << QString::fromStdString(f.name) + " (" + pattern + ")";
  }
  QString start =
      QString::fromStdString(req.folder.empty() ? QDir::currentPath().toStdString() : req.folder);
  if (req.save && !req.suggestedName.empty())
    start = QDir(start).filePath(QString::fromStdString(req.suggestedName));
  // A native dialog may change the process's current folder, on which relative paths elsewhere
  // depend, so it is put back afterwards.
  QString cwd = QDir::currentPath();
  QString result = req.save
                       ? QFileDialog::getSaveFileName(nullptr, QString::fromStdString(req.title),
                                                      start, filters.join(";;"))
                       : QFileDialog::getOpenFileName(nullptr, QString::fromStdString(req.title),
                                                      start, filters.join(";;"));
  QDir::setCurrent(cwd);
  if (result.isEmpty()) return std::nullopt;
  return result.toStdString();
}

}  // namespace

std::optional<std::string> fileDialog(const FileDialogRequest& req) {
  // The replacement below comes after this call, so answers from a responder or a script get it
  // too. A name to open is returned unchanged, since it has to match an existing file.
  std::optional<std::string> name = askFileDialog(req);
  // A name to write under holds no control characters: they would reach
  // the folder's listings and every program that shows the name.
  if (req.save && name) return rt::replaceControls(*name, '_');
  return name;
}

ColorDialogResponder setColorDialogResponder(ColorDialogResponder r) {
  ColorDialogResponder old = std::move(colorResponder());
  colorResponder() = std::move(r);
  return old;
}

std::optional<unsigned> colorDialog(const std::string& title, unsigned initial) {
  if (colorResponder()) return colorResponder()(title, initial);
  rt::DialogAnswer scripted;
  if (rt::driverAnswers({rt::DialogRequest::Kind::Color, title}, &scripted))
    return scripted.cancelled ? std::nullopt : std::optional<unsigned>(scripted.color);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
  // The low byte is red: 0x0000FF opens the dialog on pure red, and choosing red 0x12, green 0x34,
  // blue 0x56 returns 0x563412.
  QColor c =
      QColorDialog::getColor(QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF),
                             nullptr, QString::fromStdString(title));
  if (!c.isValid()) return std::nullopt;
  return static_cast<unsigned>(c.red()) | (static_cast<unsigned>(c.green()) << 8) |
         (static_cast<unsigned>(c.blue()) << 16);
}

}  // namespace pf
