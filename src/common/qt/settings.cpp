#include "settings.h"

#include <QCoreApplication>
#include <QDir>

namespace qbk {

std::unique_ptr<QSettings> UserSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganisation,
                                       kSettingsApplication);
}

QString ProgramDir() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString InstallSettingsPath() {
    const QByteArray env = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QDir(ProgramDir()).filePath("QBKVANTA.ini");
}

std::unique_ptr<QSettings> InstallSettings() {
    return std::make_unique<QSettings>(InstallSettingsPath(), QSettings::IniFormat);
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    auto s = UserSettings();
    return s->value(section + "/" + key, defaultValue).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    auto s = UserSettings();
    s->setValue(section + "/" + key, value);
    s->sync();
}

}  // namespace qbk
