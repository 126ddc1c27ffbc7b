#pragma once
// The program's INI file, read and written in INI form.

#include <QSettings>
#include <memory>
#include <optional>
#include <string>

namespace cl {

class IniManager {
 public:
  // A bare name lands in the working folder.
  void Init(const std::string& fileName);
  void Kill();
  bool isOpen() const { return settings_ != nullptr; }

  std::optional<std::string> TryFetch(const std::string& section, const std::string& key) const;
  std::string Fetch(const std::string& section, const std::string& key,
                    const std::string& fallback = {}) const;
  int FetchInt(const std::string& section, const std::string& key, int fallback) const;
  void Update(const std::string& section, const std::string& key, const std::string& value);
  void Update(const std::string& section, const std::string& key, int value);
  void Sync();

 private:
  std::unique_ptr<QSettings> settings_;
};

// The program's one INI manager.
IniManager& iniManager();

}  // namespace cl
