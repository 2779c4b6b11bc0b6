#include "costing/windows/password_hash.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <cstdio>
#include <future>
#include <iostream>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

#include "common/qt/settings.h"

namespace qbk::costing {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt, hash;
};

bool Parse(const QString& stored, ParsedHash& out) {
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1) return false;
    auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.isEmpty()) return false;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return true;
}

QByteArray PasswordBytes(const QString& entry) { return entry.toUpper().toUtf8(); }

}  // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    QByteArray key;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; key.size() < keyLength; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = static_cast<char>((block >> 24) & 0xff);
        counter[1] = static_cast<char>((block >> 16) & 0xff);
        counter[2] = static_cast<char>((block >> 8) & 0xff);
        counter[3] = static_cast<char>(block & 0xff);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        key += t;
    }
    key.truncate(keyLength);
    return key;
}

QString HashCostingPassword(const QString& password, int iterations) {
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = Pbkdf2Sha256(PasswordBytes(password), salt, iterations, kHashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool IsPasswordHash(const QString& stored) {
    ParsedHash p;
    return Parse(stored, p);
}

bool VerifyCostingPassword(const QString& entry, const QString& stored) {
    ParsedHash p;
    if (!Parse(stored, p)) return false;
    const QByteArray derived = Pbkdf2Sha256(PasswordBytes(entry), p.salt, p.iterations, static_cast<int>(p.hash.size()));
    return ConstantTimeEqual(derived, p.hash);
}

PasswordMatch MatchCostingPassword(const QString& entry, QSettings& install) {
    install.beginGroup(QLatin1String(kLockSection));
    const QString first = install.value(QLatin1String(kFirstPasswordKey)).toString();
    const QString second = install.value(QLatin1String(kSecondPasswordKey)).toString();
    install.endGroup();
    const bool haveFirst = IsPasswordHash(first), haveSecond = IsPasswordHash(second);
    if (!haveFirst && !haveSecond) return PasswordMatch::NotConfigured;
    if (entry.isEmpty()) return PasswordMatch::None;
    // Both derivations side by side: a wrong entry costs the user one derivation's time.
    auto secondMatches = std::async(std::launch::async, [&] { return haveSecond && VerifyCostingPassword(entry, second); });
    const bool firstMatches = haveFirst && VerifyCostingPassword(entry, first);
    const bool secondMatch = secondMatches.get();
    if (firstMatches) return PasswordMatch::First;
    if (secondMatch) return PasswordMatch::Second;
    return PasswordMatch::None;
}

PasswordMatch MatchCostingPassword(const QString& entry) {
    auto install = InstallSettings();
    return MatchCostingPassword(entry, *install);
}

namespace {

// One line from standard input, without echo when it is a terminal.
bool ReadSecretLine(const char* prompt, std::string& line) {
    const bool tty = isatty(STDIN_FILENO);
    termios old{};
    if (tty) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const bool ok = static_cast<bool>(std::getline(std::cin, line));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return ok;
}

int Usage() {
    std::fputs("usage: qbkvanta --set-costing-password first|second [--clear]\n"
               "  Reads the password from standard input and stores its salted hash in the\n"
               "  installation settings. \"first\" opens costing and the cost breakdown,\n"
               "  \"second\" opens costing only. --clear removes the password.\n",
               stderr);
    return 2;
}

}  // namespace

int SetCostingPasswordCommand(const QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--set-costing-password"));
    if (at < 0 || at + 1 >= args.size()) return Usage();
    const QString which = args[at + 1].toLower();
    const char* key = nullptr;
    if (which == QLatin1String("first") || which == QLatin1String("1"))
        key = kFirstPasswordKey;
    else if (which == QLatin1String("second") || which == QLatin1String("2"))
        key = kSecondPasswordKey;
    else
        return Usage();
    const bool clear = args.contains(QStringLiteral("--clear"));

    QString hash;
    if (!clear) {
        std::string first, again;
        if (!ReadSecretLine("New costing password: ", first) || first.empty()) {
            std::fputs("No password given; nothing changed.\n", stderr);
            return 1;
        }
        if (isatty(STDIN_FILENO)) {
            if (!ReadSecretLine("Repeat it: ", again) || again != first) {
                std::fputs("The two entries differ; nothing changed.\n", stderr);
                return 1;
            }
        }
        hash = HashCostingPassword(QString::fromStdString(first));
    }

    const QString path = InstallSettingsPath();
    QSettings install(path, QSettings::IniFormat);
    install.beginGroup(QLatin1String(kLockSection));
    if (clear)
        install.remove(QLatin1String(key));
    else
        install.setValue(QLatin1String(key), hash);
    install.endGroup();
    install.sync();
    if (install.status() != QSettings::NoError) {
        std::fprintf(stderr, "Could not write the installation settings %s.\n", qPrintable(path));
        return 1;
    }
    std::fprintf(stderr, "Costing password %s %s in %s.\n", qPrintable(which), clear ? "removed" : "set",
                 qPrintable(path));
    return 0;
}

bool IsSetCostingPasswordCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--set-costing-password") return true;
    return false;
}

int RunSetCostingPasswordCommand(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return SetCostingPasswordCommand(QCoreApplication::arguments());
}

}  // namespace qbk::costing
