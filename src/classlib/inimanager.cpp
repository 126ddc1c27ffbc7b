#include "classlib/inimanager.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QEvent>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "runtime/files.h"

namespace cl {

namespace {

constexpr std::size_t kMaxIniBytes = std::size_t{4} << 20;

// Settings whose own deferred writing (after a change, once the event loop
// runs) writes the INI file as Sync does.
class PrivateSettings : public QSettings {
 public:
  PrivateSettings(const QString& copy, std::function<void()> publish)
      : QSettings(copy, QSettings::IniFormat), publish_(std::move(publish)) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::UpdateRequest) return QSettings::event(e);
    publish_();
    return true;
  }

 private:
  std::function<void()> publish_;
};

// A link under the name is not read: what it points to would reach the
// shared file.
std::string contentOf(const std::string& path) {
  return rt::readRegularFile(path, kMaxIniBytes, false).value_or(std::string());
}

}  // namespace

IniManager::IniManager() = default;
IniManager::~IniManager() { Kill(); }

void IniManager::Init(const std::string& fileName) {
  Kill();
  changed_ = false;
  file_ = QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString();
  private_ = std::make_unique<QTemporaryDir>();
  copy_ = private_->isValid() ? private_->filePath("settings.ini").toStdString() : std::string();
  known_ = contentOf(file_);
  if (!copy_.empty()) rt::writeFileReplacing(copy_, known_);
  settings_ =
      std::make_unique<PrivateSettings>(QString::fromStdString(copy_), [this] { publish(); });
}

void IniManager::Kill() {
  if (settings_) publish();
  settings_.reset();
  private_.reset();
}

void IniManager::publish() {
  if (!settings_ || copy_.empty()) return;
  // Stations write the file one at a time; one that cannot have its turn
  // keeps its changes for the next time.
  std::optional<QLockFile> turn;
  if (changed_) {
    turn.emplace(QString::fromStdString(file_ + ".lock"));
    if (!turn->tryLock(2000)) return;
  }
  // What other stations wrote since is taken in first.
  const std::string now = contentOf(file_);
  if (now != known_) takeIn(now);
  settings_->sync();
  known_ = now;
  if (!changed_) return;
  const std::string mine = contentOf(copy_);
  if (mine == now || rt::writeFileReplacing(file_, mine) == 0) {
    known_ = mine;
    changed_ = false;
  }
}

void IniManager::takeIn(const std::string& bytes) {
  // The settings read their copy again when its size or time differs from
  // what they read last: the time is made to differ.
  struct stat before {};
  const bool had = ::stat(copy_.c_str(), &before) == 0;
  rt::writeFileReplacing(copy_, bytes);
  struct stat after {};
  if (had && ::stat(copy_.c_str(), &after) == 0 && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
      after.st_mtim.tv_nsec / 1000000 == before.st_mtim.tv_nsec / 1000000) {
    timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    times[1].tv_sec += 1;
    ::utimensat(AT_FDCWD, copy_.c_str(), times, 0);
  }
}

static QString keyOf(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

std::optional<std::string> IniManager::TryFetch(const std::string& section,
                                                const std::string& key) const {
  if (!settings_) return std::nullopt;
  QVariant v = settings_->value(keyOf(section, key));
  if (!v.isValid()) return std::nullopt;
  return v.toString().toStdString();
}

std::string IniManager::Fetch(const std::string& section, const std::string& key,
                              const std::string& fallback) const {
  return TryFetch(section, key).value_or(fallback);
}

int IniManager::FetchInt(const std::string& section, const std::string& key, int fallback) const {
  auto v = TryFetch(section, key);
  if (!v) return fallback;
  bool ok = false;
  int n = QString::fromStdString(*v).toInt(&ok);
  return ok ? n : fallback;
}

void IniManager::Update(const std::string& section, const std::string& key,
                        const std::string& value) {
  if (!settings_) return;
  settings_->setValue(keyOf(section, key), QString::fromStdString(value));
  changed_ = true;
}

void IniManager::Update(const std::string& section, const std::string& key, int value) {
  if (!settings_) return;
  settings_->setValue(keyOf(section, key), value);
  changed_ = true;
}

void IniManager::Sync() { publish(); }

IniManager& iniManager() {
  static IniManager m;
  return m;
}

}  // namespace cl
