#include "platform/settings_store.h"

#include <QSettings>

namespace {

QString joinKey(const QString& section, const QString& key) { return section + '/' + key; }

class QtSettingsStore final : public SettingsStore {
 public:
  explicit QtSettingsStore(const QString& appName)
#ifdef Q_OS_WIN
      : settings_(QSettings::NativeFormat, QSettings::UserScope,
                  QStringLiteral("VB and VBA Program Settings"), appName)
#else
      : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("rillo3"), appName)
#endif
  {
  }

  QString GetSetting(const QString& section, const QString& key,
                     const QString& defaultText) const override {
    const QVariant v = settings_.value(joinKey(section, key));
    if (!v.isValid()) return defaultText;
    // The INI reader splits an unquoted value at its commas (G=9,81 comes
    // back as a list); the value is its text, as the user wrote it.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
  }
  void SaveSetting(const QString& section, const QString& key, const QString& value) override {
    settings_.setValue(joinKey(section, key), value);
    settings_.sync();
  }
  void DeleteSetting(const QString& section, const QString& key) override {
    settings_.remove(joinKey(section, key));
    settings_.sync();
  }

 private:
  mutable QSettings settings_;
};

}  // namespace

std::unique_ptr<SettingsStore> CreateUserSettingsStore(const QString& appName) {
  return std::make_unique<QtSettingsStore>(appName);
}

QString MemorySettingsStore::GetSetting(const QString& section, const QString& key,
                                        const QString& defaultText) const {
  return values_.value(joinKey(section, key), defaultText);
}

void MemorySettingsStore::SaveSetting(const QString& section, const QString& key,
                                      const QString& value) {
  values_.insert(joinKey(section, key), value);
}

void MemorySettingsStore::DeleteSetting(const QString& section, const QString& key) {
  values_.remove(joinKey(section, key));
}

bool MemorySettingsStore::Contains(const QString& section, const QString& key) const {
  return values_.contains(joinKey(section, key));
}
