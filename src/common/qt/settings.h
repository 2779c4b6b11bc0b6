// Settings access. Per-user settings live under the application name QBKVANTA (sections and keys
// as the windows name them). Installation settings (database, lock password hashes, the maker's
// address block, sales contacts, program paths) are a system-scope INI file next to the
// executable, "QBKVANTA.ini", or the file named by QBKVANTA_INSTALL_SETTINGS.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace qbk {

inline constexpr const char* kSettingsOrganisation = "QBKVANTA";
inline constexpr const char* kSettingsApplication = "QBKVANTA";

// Per-user settings (registry sections of the original: PaybackCalc, RememberAddInfoPassword, ...).
std::unique_ptr<QSettings> UserSettings();

// Path of the installation settings file.
QString InstallSettingsPath();
std::unique_ptr<QSettings> InstallSettings();

// The folder the program runs from: templates, help and installation defaults sit there.
QString ProgramDir();

// VB-style GetSetting / SaveSetting over the per-user settings.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& section, const QString& key, const QString& value);

}  // namespace qbk
