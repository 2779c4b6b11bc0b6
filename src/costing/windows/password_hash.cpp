#include "costing/windows/password_hash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <array>
#include <cstdio>
#include <cstring>
#include <future>
#include <optional>
#include <iostream>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

#include "common/file_write.h"
#include "common/ini_text.h"
#include "common/qt/settings.h"

namespace qbk::costing {

namespace {

// Written at the head of each entry and required when parsing, so changing it makes entries
// already stored unreadable.
constexpr const char* kScheme = "pbkdf2-sha256";

// Collects the differences of all bytes before answering, so the time taken does not tell how many
// leading bytes were right. The early return gives away only a length, and both hashes compared
// here have the fixed size.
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

// Base64 contains no dollar sign, so a well-formed entry splits into exactly four parts. On false,
// out may be partly filled and must not be used.
bool Parse(const QString& stored, ParsedHash& out) {
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
    // The iteration count and the sizes are the program's, whatever the entry says: a short hash
    // would match many wrong passwords, a few rounds make it cheap to guess, very many stall a click.
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations != kPbkdf2Iterations) return false;
    auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.size() != kSaltBytes || hash.decoded.size() != kHashBytes) return false;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return true;
}

// One password, one text: a letter and its accent typed as one character or as two ("p" + U+0301)
// are the same password, on setting it as on checking it.
QByteArray PasswordBytes(const QString& entry) {
    return entry.normalized(QString::NormalizationForm_C).toUpper().normalized(QString::NormalizationForm_C).toUtf8();
}

}  // namespace

namespace {

// SHA-256 (FIPS 180-4) with the state exposed, so that HMAC's two keyed states are worked out
// once and each of the many PBKDF2 rounds costs two compressions.
struct Sha256 {
    std::array<quint32, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

    // Valid for n from 1 to 31, since a shift by 32 is undefined; the calls below use 2 to 25.
    static quint32 Rotr(quint32 x, int n) { return (x >> n) | (x << (32 - n)); }

    void Compress(const unsigned char* block) {
        static constexpr quint32 k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        quint32 w[64];
        // SHA-256 reads words with the high byte first, whatever the machine's order: bytes 61 62
        // 63 80 become 0x61626380.
        for (int i = 0; i < 16; ++i)
            w[i] = quint32(block[4 * i]) << 24 | quint32(block[4 * i + 1]) << 16 | quint32(block[4 * i + 2]) << 8 |
                   quint32(block[4 * i + 3]);
        // Stretches the 16 words of the block to one for each of the 64 rounds. The sums wrap at
        // 32 bits, as the standard requires, which is why the type is unsigned.
        for (int i = 16; i < 64; ++i) {
            const quint32 s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const quint32 s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        quint32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const quint32 t1 = hh + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const quint32 t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The eight variables move down one place per round. The order matters: each must be
            // copied on before it is overwritten.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adds the result to the old state instead of replacing it, which links the blocks and
        // keeps the step from being run backwards.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
    }

    // Hashes `data` after `prefixBlocks` blocks already compressed into this state.
    std::array<unsigned char, 32> Finish(const QByteArray& data, quint64 prefixBlocks) const {
        // Works on a copy, so the keyed state can be used again for the next message.
        Sha256 s = *this;
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
        qsizetype left = data.size();
        for (; left >= 64; left -= 64, p += 64) s.Compress(p);
        unsigned char tail[128] = {};
        std::memcpy(tail, p, static_cast<std::size_t>(left));
        tail[left] = 0x80;
        // The padding needs 9 bytes, the 0x80 mark and an 8-byte length. With 55 bytes left, 55 +
        // 9 = 64 fits one block; with 56 it is 65 and a second block is needed.
        const int blocks = left + 9 > 64 ? 2 : 1;
        // The length must include the blocks compressed earlier: one key block and a 20-byte
        // message give (64 + 20) * 8 = 672 bits.
        const quint64 bits = (prefixBlocks * 64 + static_cast<quint64>(data.size())) * 8;
        // Writes the length backwards from the end of the last block, so its high byte comes
        // first.
        for (int i = 0; i < 8; ++i) tail[blocks * 64 - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
        for (int i = 0; i < blocks; ++i) s.Compress(tail + 64 * i);
        return s.Digest();
    }

    std::array<unsigned char, 32> Digest() const {
        std::array<unsigned char, 32> out;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(h[i] >> (24 - 8 * j));
        return out;
    }
};

// HMAC-SHA256 with its inner and outer keyed states worked out once.
class HmacSha256 {
public:
    explicit HmacSha256(const QByteArray& key) {
        // HMAC keys fill one 64-byte block: longer ones are replaced by their 32-byte hash,
        // shorter ones are filled up with zeros below.
        QByteArray k = key.size() > 64 ? QCryptographicHash::hash(key, QCryptographicHash::Sha256) : key;
        unsigned char ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            const unsigned char b = i < k.size() ? static_cast<unsigned char>(k[i]) : 0;
            ipad[i] = b ^ 0x36;
            opad[i] = b ^ 0x5c;
        }
        // The key is needed only here. Afterwards both states are only copied, so one object can
        // serve all rounds.
        inner_.Compress(ipad);
        outer_.Compress(opad);
    }
    std::array<unsigned char, 32> Mac(const QByteArray& message) const {
        return Outer(inner_.Finish(message, 1));
    }
    // One PBKDF2 round: the MAC of a previous 32-byte MAC, without allocating.
    std::array<unsigned char, 32> MacOfDigest(const std::array<unsigned char, 32>& u) const {
        return Outer(Single(inner_, u));
    }

private:
    std::array<unsigned char, 32> Outer(const std::array<unsigned char, 32>& innerDigest) const {
        return Single(outer_, innerDigest);
    }
    // A 32-byte message after one keyed block: a single padded block.
    static std::array<unsigned char, 32> Single(Sha256 s, const std::array<unsigned char, 32>& m) {
        unsigned char block[64] = {};
        std::memcpy(block, m.data(), 32);
        block[32] = 0x80;
        // 768 is 0x0300, so its high byte goes to index 62 and the last byte stays zero. The value
        // holds only for a 32-byte message after one key block.
        block[62] = 0x03;   // (64 + 32) * 8 = 768 bits
        s.Compress(block);
        return s.Digest();
    }
    Sha256 inner_, outer_;
};

}  // namespace

// Builds the key in pieces of 32 bytes and cuts off the excess: a keyLength of 40 takes two
// pieces, 64 bytes, cut to 40. An iteration count below 1 gives the same result as 1.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    QByteArray key;
    const HmacSha256 mac(password);
    for (quint32 block = 1; key.size() < keyLength; ++block) {
        QByteArray first = salt;
        // The piece's number, counted from 1, follows the salt with its high byte first, so that
        // each piece comes out different.
        first.append(static_cast<char>((block >> 24) & 0xff));
        first.append(static_cast<char>((block >> 16) & 0xff));
        first.append(static_cast<char>((block >> 8) & 0xff));
        first.append(static_cast<char>(block & 0xff));
        std::array<unsigned char, 32> u = mac.Mac(first);
        std::array<unsigned char, 32> t = u;
        // The first round is already in t, so the loop adds the other iterations - 1. Each round
        // hashes the one before, which keeps them from being computed in parallel.
        for (int i = 1; i < iterations; ++i) {
            u = mac.MacOfDigest(u);
            for (int j = 0; j < 32; ++j) t[j] ^= u[j];
        }
        key.append(reinterpret_cast<const char*>(t.data()), 32);
    }
    key.truncate(keyLength);
    return key;
}

// A fresh salt is drawn on each call, so the same password gives a different string each time.
// Only strings made with kPbkdf2Iterations are accepted by the parser later.
QString HashCostingPassword(const QString& password, int iterations) {
    QByteArray salt(kSaltBytes, '\0');
    // The range is counted in 32-bit words, so kSaltBytes must be a multiple of 4; otherwise the
    // last bytes would stay zero.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = Pbkdf2Sha256(PasswordBytes(password), salt, iterations, kHashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

// Tests only the form of the entry and derives nothing, so it is cheap.
bool IsPasswordHash(const QString& stored) {
    ParsedHash p;
    return Parse(stored, p);
}

bool VerifyCostingPassword(const QString& entry, const QString& stored) {
    ParsedHash p;
    if (!Parse(stored, p)) return false;
    // Uses the salt from the entry, without which the same password would give another hash.
    const QByteArray derived = Pbkdf2Sha256(PasswordBytes(entry), p.salt, kPbkdf2Iterations, kHashBytes);
    return ConstantTimeEqual(derived, p.hash);
}

PasswordMatch MatchCostingPassword(const QString& entry, QSettings& install) {
    install.beginGroup(QLatin1String(kLockSection));
    const QString first = install.value(QLatin1String(kFirstPasswordKey)).toString();
    const QString second = install.value(QLatin1String(kSecondPasswordKey)).toString();
    install.endGroup();
    const bool haveFirst = IsPasswordHash(first), haveSecond = IsPasswordHash(second);
    if (!haveFirst && !haveSecond)
        return first.trimmed().isEmpty() && second.trimmed().isEmpty() ? PasswordMatch::NotConfigured
                                                                        : PasswordMatch::NotOurHash;
    if (entry.isEmpty()) return PasswordMatch::None;
    // Both derivations side by side: a wrong entry costs the user one derivation's time.
    auto secondMatches = std::async(std::launch::async, [&] { return haveSecond && VerifyCostingPassword(entry, second); });
    const bool firstMatches = haveFirst && VerifyCostingPassword(entry, first);
    const bool secondMatch = secondMatches.get();
    if (firstMatches) return PasswordMatch::First;
    if (secondMatch) return PasswordMatch::Second;
    return PasswordMatch::None;
}

namespace {

// Why the installation settings file cannot be read (a pipe in its place, no right to read it),
// or an empty text. A file that is not there is no problem: it holds no password.
QString UnreadableReason(const QString& path) {
    if (const QString problem = InstallSettingsFileProblem(path); !problem.isEmpty()) return problem;
    QFile file(path);
    if (!file.exists() || file.open(QIODevice::ReadOnly)) return QString();
    return QStringLiteral("The installation settings %1 cannot be read (%2).")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

}  // namespace

PasswordMatch MatchCostingPassword(const QString& entry) {
    if (!UnreadableReason(InstallSettingsPath()).isEmpty()) return PasswordMatch::Unreadable;
    auto install = InstallSettings();
    return MatchCostingPassword(entry, *install);
}

QString CostingLockShutText(PasswordMatch why) {
    const QString path = QDir::toNativeSeparators(InstallSettingsPath());
    switch (why) {
        case PasswordMatch::Unreadable: {
            const QString reason = UnreadableReason(InstallSettingsPath());
            return QStringLiteral("%1 The costing passwords cannot be checked, so costing stays locked.")
                .arg(reason.isEmpty() ? QStringLiteral("The installation settings %1 cannot be read.").arg(path)
                                      : reason);
        }
        case PasswordMatch::NotOurHash: {
            // The entries that hold something other than a hash of the program's own making.
            QStringList keys, commands;
            auto install = InstallSettings();
            for (const auto& [key, which] : {std::pair{kFirstPasswordKey, "first"}, std::pair{kSecondPasswordKey, "second"}}) {
                const QString stored = install->value(QLatin1String(kLockSection) + u'/' + QLatin1String(key)).toString();
                if (stored.trimmed().isEmpty() || IsPasswordHash(stored)) continue;
                keys << QLatin1String(key);
                commands << QStringLiteral("qbkvanta --set-costing-password ") + QLatin1String(which);
            }
            if (keys.size() > 1)
                return QStringLiteral("The costing passwords in the installation settings %1 ([%2] %3) are not hashes "
                                      "this program writes, so costing stays locked. Set them again with the "
                                      "commands: %4")
                    .arg(path, QLatin1String(kLockSection), keys.join(QStringLiteral(", ")),
                         commands.join(QStringLiteral(" and ")));
            return QStringLiteral("The costing password in the installation settings %1 ([%2] %3) is not a hash this "
                                  "program writes, so costing stays locked. Set it again with the command: %4")
                .arg(path, QLatin1String(kLockSection), keys.value(0), commands.value(0));
        }
        default:
            return QStringLiteral("No costing password has been set up for this installation, so costing stays locked.");
    }
}

namespace {

// One line from standard input, without echo when it is a terminal.
bool ReadSecretLine(const char* prompt, std::string& line) {
    // Piped input gets no prompt and has no echo to switch off.
    const bool tty = isatty(STDIN_FILENO);
    termios old{};
    if (tty) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        // The old settings are kept so that echo can be put back after the line is read.
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const bool ok = static_cast<bool>(std::getline(std::cin, line));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The user's Enter was not echoed, so the line break is printed here.
        std::fputs("\n", stderr);
    }
    // Piped text with Windows line ends would otherwise leave a carriage return in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return ok;
}

// Why a password read from standard input is refused, as the line that tells it, or an empty text:
// one that could never be typed into the password window (bytes that are no UTF-8 text, a control
// character such as NUL, Tab or Escape), or one holding an invisible format character (a
// byte-order mark, a direction mark such as U+202E, a zero-width joiner), which nobody could see
// in the password nor tell from the password without it.
std::string RefusedPasswordText(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    auto untypable = [](const char* what) {
        return std::string(what) + " is not accepted: it could never be typed in the password window; nothing changed.\n";
    };
    if (!view.isValidUtf8()) return untypable("A password that is not UTF-8 text");
    const QString text = QString::fromUtf8(view);
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return untypable("A password holding a control character (such as NUL, Tab or Escape)");
    // Qt's reading of UTF-8 drops a leading mark without a word: the bytes are looked at.
    if (bytes.rfind("\xef\xbb\xbf", 0) == 0)
        return "A password that starts with a byte-order mark (U+FEFF), as an editor may write at the start of a file, "
               "is not accepted: give the password without it; nothing changed.\n";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t code = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                                  ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                  : text[i].unicode();
        if (QChar::category(code) == QChar::Other_Format)
            return QStringLiteral("A password holding the invisible format character U+%1 is not accepted: it cannot be "
                                  "seen in the password nor told from the password without it; nothing changed.\n")
                .arg(QStringLiteral("%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper())
                .toStdString();
        if (code > 0xFFFF) ++i;
    }
    return std::string();
}

// The folder the new file is written in: that of the file a link names, where the path is one.
QString WrittenFolder(const QString& path) {
    const QFileInfo given(path);
    const QString target = given.isSymLink() ? given.canonicalFilePath() : QString();
    return QFileInfo(target.isEmpty() ? path : target).absolutePath();
}

int Usage() {
    std::fputs("usage: qbkvanta --set-costing-password first|second [--clear]\n"
               "  Reads the password from standard input and stores its salted hash in the\n"
               "  installation settings. \"first\" opens costing and the cost breakdown,\n"
               "  \"second\" opens costing only. --clear removes the password.\n",
               stderr);
    // Exit code 2 marks a wrong call; a failure later in the command gives 1.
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

    const QString path = InstallSettingsPath();
    if (const QString problem = InstallSettingsFileProblem(path); !problem.isEmpty()) {
        std::fprintf(stderr, "%s Nothing changed.\n", qPrintable(problem));
        return 1;
    }

    QString hash;
    if (!clear) {
        std::string first, again;
        if (!ReadSecretLine("New costing password: ", first) || first.empty()) {
            std::fputs("No password given; nothing changed.\n", stderr);
            return 1;
        }
        // Blanks of every kind: a no-break space, a wide space or a line separator shows as little as " ".
        if (QString::fromStdString(first).trimmed().isEmpty()) {
            std::fputs("A password of blanks only is not accepted; nothing changed.\n", stderr);
            return 1;
        }
        if (const std::string refused = RefusedPasswordText(first); !refused.empty()) {
            std::fputs(refused.c_str(), stderr);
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

    // The one line changes; every other line and comment of the file stays as it was.
    std::string text;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Could not read the installation settings %s: %s; nothing changed.\n",
                         qPrintable(path), qPrintable(file.errorString()));
            return 1;
        }
        text = file.readAll().toStdString();
        file.close();
    }
    const std::optional<std::string> value = clear ? std::nullopt : std::optional<std::string>(hash.toStdString());
    const std::string updated = ini::SetEntry(text, kLockSection, key, value);
    if (const int err = WriteFileWhole(QFile::encodeName(path).toStdString(), updated)) {
        if (err == kFileFolderNotWritable) {
            // Rewriting the file in place could leave it half-written: it is written whole beside it.
            std::fprintf(stderr,
                         "Could not write the installation settings %s: the folder %s may not be written. The file is "
                         "written whole beside it and then takes its place, so run the command as a user who may "
                         "write both the file and its folder; nothing changed.\n",
                         qPrintable(path), qPrintable(QDir::toNativeSeparators(WrittenFolder(path))));
            return 1;
        }
        std::fprintf(stderr, "Could not write the installation settings %s: %s; nothing changed.\n", qPrintable(path),
                     FileErrorText(err).c_str());
        return 1;
    }
    std::fprintf(stderr, "Costing password %s %s in %s.\n", qPrintable(which), clear ? "removed" : "set",
                 qPrintable(path));
    return 0;
}

// Looks at the raw arguments, so it can be asked before any Qt application object exists.
bool IsSetCostingPasswordCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--set-costing-password") return true;
    return false;
}

int RunSetCostingPasswordCommand(int argc, char** argv) {
    // The core application is enough, since no window is shown, and it must exist before its
    // arguments are read.
    QCoreApplication app(argc, argv);
    return SetCostingPasswordCommand(QCoreApplication::arguments());
}

}  // namespace qbk::costing
