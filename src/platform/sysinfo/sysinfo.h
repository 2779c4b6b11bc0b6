// Machine-wide values and the start of a program, as seams for the About window's System Info
// button. On this platform the machine-wide values are installation settings (QBKVANTA.ini):
//
//   [SystemInformation]
//   Path=/usr/bin/hardinfo        ; full path of the system information tool
//   Folder=/opt/tools             ; or a folder holding MSINFO32.EXE
//
// which stand for the two locations the program looks in, in this order: value "PATH" of key
// "SOFTWARE\Microsoft\Shared Tools\MSINFO" and value "MSINFO" of key
// "SOFTWARE\Microsoft\Shared Tools Location", both under HKEY_LOCAL_MACHINE.
#pragma once

#include <QString>
#include <cstdint>

namespace qbk::sysinfo {

inline constexpr std::uint32_t kHKeyLocalMachine = 0x80000002u;
inline constexpr const char* kMsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kMsInfoValue = "PATH";
inline constexpr const char* kMsInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kMsInfoLocationValue = "MSINFO";
inline constexpr const char* kMsInfoFile = "MSINFO32.EXE";

class MachineValues {
public:
    virtual ~MachineValues() = default;
    // Reads the string value `valueName` of `key` under `root`; false when the key or the value
    // is not there.
    virtual bool read(std::uint32_t root, const QString& key, const QString& valueName, QString& value) = 0;
};

// The installation settings' [SystemInformation] section (see above); an entry left blank counts
// as not there. Key names compare without regard to letter case, as registry key names do.
class InstallMachineValues : public MachineValues {
public:
    bool read(std::uint32_t root, const QString& key, const QString& valueName, QString& value) override;
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program file (no arguments) in a window of its own, without waiting for it.
    // False when it could not be started.
    virtual bool start(const QString& program) = 0;
};

class DetachedProgramStarter : public ProgramStarter {
public:
    bool start(const QString& program) override;
};

MachineValues& AppMachineValues();
void SetAppMachineValues(MachineValues* values);   // nullptr: the installation settings
ProgramStarter& AppProgramStarter();
void SetAppProgramStarter(ProgramStarter* starter);   // nullptr: detached processes

// Reads a machine-wide string value. On failure `value` becomes empty text and the result is
// false. A trailing NUL character of the value is removed.
bool GetKeyValue(std::uint32_t root, const QString& keyName, const QString& valueName, QString& value);

}  // namespace qbk::sysinfo
