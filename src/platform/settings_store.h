#pragma once
// Per-user settings store: texts by section and key under one application
// name. Every part of the program that persists something goes through it.

#include <QMap>
#include <QString>
#include <memory>

inline constexpr const char* kAppName = "VELK_RILLO3";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or defaultText when the key is missing.
  virtual QString GetSetting(const QString& section, const QString& key,
                             const QString& defaultText = QString()) const = 0;
  virtual void SaveSetting(const QString& section, const QString& key,
                           const QString& value) = 0;
  // Deleting a missing key is no error.
  virtual void DeleteSetting(const QString& section, const QString& key) = 0;
};

// The user's own store: on Windows the registry area Windows keeps per
// application name (HKCU\Software\VB and VBA Program Settings\<app>); elsewhere
// an INI file in the user's configuration folder.
std::unique_ptr<SettingsStore> CreateUserSettingsStore(const QString& appName = kAppName);

// A store that lives in memory only, for tests and batch runs.
class MemorySettingsStore final : public SettingsStore {
 public:
  QString GetSetting(const QString& section, const QString& key,
                     const QString& defaultText = QString()) const override;
  void SaveSetting(const QString& section, const QString& key, const QString& value) override;
  void DeleteSetting(const QString& section, const QString& key) override;
  bool Contains(const QString& section, const QString& key) const;

 private:
  QMap<QString, QString> values_;
};
