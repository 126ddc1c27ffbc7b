#pragma once
// The program's INI file, read and written in INI form. The file lies in a
// folder other stations write: the settings are kept in a private copy, and
// the file is read only when it is a regular file and written whole under
// its name, so that no pipe or link planted there is followed.

#include <QSettings>
#include <memory>
#include <optional>
#include <string>

class QTemporaryDir;

namespace cl {

class IniManager {
 public:
  IniManager();
  // Writes what is left to write, as Kill.
  ~IniManager();
  IniManager(const IniManager&) = delete;
  IniManager& operator=(const IniManager&) = delete;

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
  // Takes in what other stations wrote since, then writes the changes.
  void Sync();

 private:
  void publish();
  void takeIn(const std::string& bytes);

  std::unique_ptr<QTemporaryDir> private_;
  std::unique_ptr<QSettings> settings_;
  std::string file_;      // the INI file
  std::string copy_;      // its private copy, which the settings read and write
  std::string known_;     // the file's bytes as last read or written
  bool changed_ = false;  // changes not yet in the file
};

// The program's one INI manager.
IniManager& iniManager();

}  // namespace cl
