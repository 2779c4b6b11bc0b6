#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "common/ini_text.h"

namespace qbk {

QString Shortened(QString text, qsizetype max) {
    text = text.trimmed();
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
    if (text.size() > max) {
        qsizetype cut = max - 3;
        if (text[cut].isLowSurrogate()) --cut;
        text = text.left(cut) + QStringLiteral("...");
    }
    return text;
}

namespace {

// Keys of "General" or of no section are stored bare, the others as "section/key". WriteInstallIni
// undoes this, so the two must change together.
QString MapKey(const std::string& section, const std::string& key) {
    const QString s = QString::fromStdString(section);
    const QString k = QString::fromStdString(key);
    return s.isEmpty() || s == QLatin1String("General") ? k : s + QLatin1Char('/') + k;
}

// The installation settings read as people write them: every value whole (QSettings' own INI
// format cuts a value at ";" and splits it at ",").
bool ReadInstallIni(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray bytes = device.readAll();
    // Malformed lines are skipped without failing the read, and a repeated key keeps the value
    // parsed last.
    for (const ini::Line& l : ini::Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        if (l.kind == ini::Line::Kind::Entry) map.insert(MapKey(l.section, l.key), QString::fromStdString(l.value));
    return true;
}

// Turns the sorted map back into sections. Since bare keys sort among the "section/key" ones,
// [General] can be written more than once: Alpha, Db/Path, Zeta gives [General], [Db], [General],
// which reads back to the same keys.
bool WriteInstallIni(QIODevice& device, const QSettings::SettingsMap& map) {
    std::string text, section;
    bool first = true;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // Splits at the last slash, so "A/B/Key" becomes Key under [A/B].
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const std::string s = slash < 0 ? std::string("General") : it.key().left(slash).toStdString();
        const std::string k = (slash < 0 ? it.key() : it.key().mid(slash + 1)).toStdString();
        if (first || s != section) {
            if (!first) text += "\n";
            text += "[" + s + "]\n";
            section = s;
            first = false;
        }
        const QVariant& v = it.value();
        // A list is written as one text joined by ", " and is read back as that single text, not
        // as a list.
        const QString value = v.metaType().id() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", "))
                                                                          : v.toString();
        text += k + "=" + ini::WriteValue(value.toStdString()) + "\n";
    }
    if (device.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) return false;
    // The write is buffered: a full disk shows only when it reaches the file. Failing here keeps
    // the old file, where QSaveFile's commit alone may report success.
    auto* file = qobject_cast<QFileDevice*>(&device);
    return !file || (file->flush() && file->error() == QFileDevice::NoError);
}

QSettings::Format InstallFormat() {
    // Registered once per run and reused, because Qt has a limited number of places for custom
    // formats.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), ReadInstallIni, WriteInstallIni);
    return format;
}

}  // namespace

std::unique_ptr<QSettings> UserSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganisation,
                                       kSettingsApplication);
}

QString ProgramDir() {
    // applicationDirPath needs an application object; before one exists the current folder stands
    // in, so the answer can change once it is created.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString DocumentsFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    // A relative HOME names a folder below the current one: said and used by its whole path.
    return QDir(dir).absolutePath();
}

QString InstallSettingsPath() {
    const QByteArray env = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    // A variable that is set but empty counts as not set.
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QDir(ProgramDir()).filePath("QBKVANTA.ini");
}

QString InstallSettingsFileProblem(const QString& path) {
    struct stat st {};
    // A path that stat cannot reach is no problem here, so a missing file passes; stat follows
    // links, so a link is judged by its target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return QString();
    const char* what = S_ISDIR(st.st_mode) ? "a folder" : S_ISFIFO(st.st_mode) ? "a named pipe" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
    return QStringLiteral("%1 is %2, not a settings file: it is not read.").arg(QDir::toNativeSeparators(path), QLatin1String(what));
}

std::unique_ptr<QSettings> InstallSettings() {
    const QString path = InstallSettingsPath();
    // A pipe or a device would hold the program until something writes to it: a path below it
    // can never exist, so nothing is read and nothing written.
    if (!InstallSettingsFileProblem(path).isEmpty() && !QFileInfo(path).isDir())
        return std::make_unique<QSettings>(path + QStringLiteral("/refused"), InstallFormat());
    return std::make_unique<QSettings>(path, InstallFormat());
}

QStringList InstallSettingsProblems() {
    const QString path = InstallSettingsPath();
    // The type is tested before open, because opening a named pipe for reading waits for a writer.
    if (QString problem = InstallSettingsFileProblem(path); !problem.isEmpty()) return {problem};
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("It cannot be read: %1.").arg(file.errorString())};
    const QByteArray bytes = file.readAll();
    QStringList problems;
    for (const ini::Line& l : ini::Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        if (l.kind == ini::Line::Kind::Malformed)
            problems << QStringLiteral("Line %1, \"%2\", is no setting: write Key=Value under a [Section], or start a "
                                       "comment with ;.")
                            .arg(l.number)
                            .arg(Shortened(QString::fromStdString(l.text)));
    return problems;
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    auto s = UserSettings();
    // The default stands in for an absent key; a value stored as empty comes back empty.
    return s->value(section + "/" + key, defaultValue).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    auto s = UserSettings();
    s->setValue(section + "/" + key, value);
    // Writes the value out before returning instead of leaving it to a later sync.
    s->sync();
}

}  // namespace qbk
