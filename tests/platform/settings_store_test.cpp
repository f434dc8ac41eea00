#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The user's store over an INI file in a folder of the test's own. Values
// edited by hand come back as the text that stands in the file, whatever
// Qt's INI reader makes of them.
TEST(SettingsStore, HandEditedIniValuesReadAsTheirText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("rillo3")));
  QFile ini(dir.filePath(QStringLiteral("rillo3/VELK_RILLO3.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Setting]\nG=9,81\nComp=6\nRoundD=\" 1\"\n");
  ini.close();

  const std::unique_ptr<SettingsStore> store = CreateUserSettingsStore();
  struct Row {
    const char* key;
    const char* expected;
  };
  const Row rows[] = {{"G", "9,81"}, {"Comp", "6"}, {"RoundD", " 1"}, {"RoundQ", "default"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(store->GetSetting(QStringLiteral("Setting"), QLatin1String(row.key), QStringLiteral("default")),
              QLatin1String(row.expected));
  }
  // A text with a comma written by the program reads back the same.
  store->SaveSetting(QStringLiteral("Setting"), QStringLiteral("Title"), QStringLiteral("a,b"));
  EXPECT_EQ(CreateUserSettingsStore()->GetSetting(QStringLiteral("Setting"), QStringLiteral("Title")),
            QStringLiteral("a,b"));
}
