// Settings access. Per-user settings live under the application name QBKVANTA (sections and keys
// as the windows name them). Installation settings (database, lock password hashes, the maker's
// address block, sales contacts, program paths) are a system-scope INI file next to the
// executable, "QBKVANTA.ini", or the file named by QBKVANTA_INSTALL_SETTINGS.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace qbk {

inline constexpr const char* kSettingsOrganisation = "QBKVANTA";
inline constexpr const char* kSettingsApplication = "QBKVANTA";

// The per-user settings, in sections such as PaybackCalc and RememberAddInfoPassword.
std::unique_ptr<QSettings> UserSettings();

// A text of the settings file as a message shows it: blanks at both ends removed, control
// characters (a damaged or binary file) as U+FFFD, cut to `max` characters ending in "...", never
// between the halves of a pair.
QString Shortened(QString text, qsizetype max = 60);

// Path of the installation settings file.
QString InstallSettingsPath();
// The installation settings, each value read whole (";" and "," included; see common/ini_text.h).
// A path that names a pipe, a device or a folder is not read.
std::unique_ptr<QSettings> InstallSettings();

// Why the file at `path` cannot be the installation settings (a pipe, a device, a folder), or an
// empty text.
QString InstallSettingsFileProblem(const QString& path);
// What in the installation settings file cannot be used: the file itself, and each line that is
// neither a section, a setting nor a comment, by its number. Empty when all is well.
QStringList InstallSettingsProblems();

// The folder the program runs from: templates, help and installation defaults sit there.
QString ProgramDir();

// The user's documents folder (the home folder when the desktop names none): where the documents
// the program writes go, and where its save dialogs open.
QString DocumentsFolder();

// One per-user setting, "section/key", read (defaultValue when it is not set) and written.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& section, const QString& key, const QString& value);

}  // namespace qbk
