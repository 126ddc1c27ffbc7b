/*
 * Gives windows a common look and finds files on disk. The two styling functions work directly on
 * the properties of the window passed in, and DataFilePath tries a list of folders in order. They
 * share no state and can be called independently.
 */
#include "shell/windowparts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "runtime/datafolders.h"
#include "runtime/tablefile.h"

namespace shell {

void DressOkCancel(rt::Window& w, int ok, int cancel, bool ownTexts) {
  long long width = w.prop(0, rt::Prop::Width).toInt();
  struct Dress {
    int control;
    long long x;
    const char* icon;
    const char* text;
    const char* tip;
  };
  // In a window 300 wide, OK starts at 172 and cancel at 236: each is 60 wide, which leaves 4
  // between them and 4 at the right edge.
  for (const Dress& d :
       {Dress{ok, width - 128, "aceptar.ico", "Aceptar", "Acepta y guarda los datos"},
        Dress{cancel, width - 64, "ignorar.ico", "Ignorar", "Ignora los datos capturados"}}) {
    // Control 0 is the window itself, as the width read above shows, so a missing button has to be
    // skipped or the window would be resized instead.
    if (!d.control) continue;
    w.setProp(d.control, rt::Prop::Width, 60);
    w.setProp(d.control, rt::Prop::Height, 12);
    w.setProp(d.control, rt::Prop::Xpos, rt::Value(d.x));
    w.setProp(d.control, rt::Prop::Icon, d.icon);
    if (ownTexts) continue;
    w.setProp(d.control, rt::Prop::Text, d.text);
    w.setProp(d.control, rt::Prop::Msg, d.tip);
    w.setProp(d.control, rt::Prop::Tip, d.tip);
  }
}

void WhiteEntries(rt::Window& w) {
  for (int c = 1; c <= w.controlCount(); ++c) {
    switch (w.kind(c)) {
      case rt::ControlKind::Entry:
      case rt::ControlKind::Text:
      case rt::ControlKind::Combo:
      case rt::ControlKind::DropCombo:
      case rt::ControlKind::DropList:
      case rt::ControlKind::List:
        w.setProp(c, rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
        break;
      case rt::ControlKind::Prompt:
      case rt::ControlKind::String:
        w.setProp(c, rt::Prop::Trn, 1);
        break;
      default:
        break;
    }
  }
}

std::string DataFilePath(const std::string& name) {
  QStringList folders;
  for (const std::string& f : rt::dataFolders()) folders << QString::fromStdString(f);
  // Qt knows the program's folder only once an application object exists.
  if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
  const QString file = QString::fromStdString(name);
  for (const QString& f : folders) {
    QFileInfo info(QDir(f), file);
    // The first folder holding a regular file of that name wins, so the data folders take
    // precedence over the program's own.
    if (info.isFile()) return info.absoluteFilePath().toStdString();
  }
  std::string here = rt::tableFilePath(name);
  return QFileInfo(QString::fromStdString(here)).isFile() ? here : std::string();
}

}  // namespace shell
