#include "platform/sysinfo/sysinfo.h"

#include <QFileInfo>

#include "common/qt/settings.h"
#include "platform/launcher/launcher.h"

namespace qbk::sysinfo {

bool InstallMachineValues::read(std::uint32_t root, const QString& key, const QString& valueName,
                                QString& value) {
    if (root != kHKeyLocalMachine) return false;
    QString setting;
    if (key.compare(kMsInfoKey, Qt::CaseInsensitive) == 0 &&
        valueName.compare(kMsInfoValue, Qt::CaseInsensitive) == 0)
        setting = "SystemInformation/Path";
    else if (key.compare(kMsInfoLocationKey, Qt::CaseInsensitive) == 0 &&
             valueName.compare(kMsInfoLocationValue, Qt::CaseInsensitive) == 0)
        setting = "SystemInformation/Folder";
    else
        return false;
    // The installation file lists both entries blank, to be filled in: a blank entry is no value.
    const QString read = InstallSettings()->value(setting).toString();
    // A missing entry reads as empty text as well. value is left alone here; GetKeyValue() is what
    // clears it.
    if (read.isEmpty()) return false;
    value = read;
    return true;
}

bool DetachedProgramStarter::start(const QString& program) {
    if (program.isEmpty()) return false;
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) return false;
    return StartChildProgram(program, {});
}

namespace {
MachineValues* g_values = nullptr;
ProgramStarter* g_starter = nullptr;
}  // namespace

MachineValues& AppMachineValues() {
    static InstallMachineValues real;
    return g_values ? *g_values : real;
}
void SetAppMachineValues(MachineValues* values) { g_values = values; }

ProgramStarter& AppProgramStarter() {
    static DetachedProgramStarter real;
    return g_starter ? *g_starter : real;
}
void SetAppProgramStarter(ProgramStarter* starter) { g_starter = starter; }

bool GetKeyValue(std::uint32_t root, const QString& keyName, const QString& valueName, QString& value) {
    QString read;
    if (!AppMachineValues().read(root, keyName, valueName, read)) {
        value.clear();
        return false;
    }
    // One NUL at most is removed: "abc" with two behind it keeps one.
    if (read.endsWith(QChar(0))) read.chop(1);
    value = read;
    return true;
}

}  // namespace qbk::sysinfo
