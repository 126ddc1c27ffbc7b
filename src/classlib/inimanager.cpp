#include "classlib/inimanager.h"

namespace cl {

void IniManager::Init(const std::string& fileName) {
  settings_ = std::make_unique<QSettings>(QString::fromStdString(fileName), QSettings::IniFormat);
}

void IniManager::Kill() {
  if (settings_) settings_->sync();
  settings_.reset();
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
  if (settings_) settings_->setValue(keyOf(section, key), QString::fromStdString(value));
}

void IniManager::Update(const std::string& section, const std::string& key, int value) {
  if (settings_) settings_->setValue(keyOf(section, key), value);
}

void IniManager::Sync() {
  if (settings_) settings_->sync();
}

IniManager& iniManager() {
  static IniManager m;
  return m;
}

}  // namespace cl
