/*
 * Builds the ordered list of candidate data folders, nearest the program first and the working
 * folder last, without checking that they exist.
 */
#include "runtime/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace rt {

std::vector<std::string> dataFolders() {
  QStringList folders;
  // Qt knows the program's folder only once the application object exists.
  if (QCoreApplication::instance()) {
    const QString app = QCoreApplication::applicationDirPath();
    folders << app + "/data" << app + "/../data" << app + "/../../data";
#ifdef VZ_DATA_FROM_BIN
    folders << app + "/" + QStringLiteral(VZ_DATA_FROM_BIN);
#endif
  }
#ifdef VZ_INSTALL_DATA_DIR
  folders << QStringLiteral(VZ_INSTALL_DATA_DIR);
#endif
#ifdef VZ_SOURCE_DATA_DIR
  folders << QStringLiteral(VZ_SOURCE_DATA_DIR);
#endif
  folders << QStringLiteral("data");
  std::vector<std::string> out;
  for (const QString& f : folders) {
    // Cleaning first lets differently spelled paths match, so duplicates keep their earliest
    // place.
    std::string clean = QDir::cleanPath(f).toStdString();
    if (std::find(out.begin(), out.end(), clean) == out.end()) out.push_back(std::move(clean));
  }
  return out;
}

}  // namespace rt
