#include "common/file_write.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qbk {

namespace {

// The temporary file's name: hidden, next to the target, short enough for any name the target
// may have (a long name is cut at a character boundary).
std::string TemporaryName(const std::filesystem::path& target) {
    std::string stem = target.filename().string();
    constexpr std::size_t kMaxStem = 200;
    if (stem.size() > kMaxStem) {
        std::size_t cut = kMaxStem;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    return (dir / ("." + stem + ".XXXXXX")).string();
}

int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (w == 0) return EIO;
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

void SyncFolder(const std::filesystem::path& target) {
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);   // some file systems refuse it for folders; the file itself is on the disk
    ::close(fd);
}

// Whether the link `link`, which stands in the folder `dir`, may be followed: under the system's
// rule for shared folders (protected_symlinks), whether or not the system applies it, a link in a
// sticky folder that anyone may write is followed only when it is the user's own or the folder
// owner's.
int MayFollow(const struct stat& link, const std::filesystem::path& dir) {
    struct stat folder {};
    if (::stat(dir.c_str(), &folder) != 0) return errno;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid) return kFileLinkOfOtherUser;
    return 0;
}

// The path a link names, read from it; a relative one is taken from the link's folder.
int LinkTarget(const std::filesystem::path& path, const std::filesystem::path& dir, std::filesystem::path& out) {
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size() - 1);
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= text.size() - 1) return ENAMETOOLONG;
    const std::filesystem::path target(std::string(text.data(), static_cast<std::size_t>(n)));
    out = target.is_absolute() ? target : dir / target;
    return 0;
}

// The same rule for the links on the way to `path`: each folder of it that is a link, and the
// links on the way to what that link names, one by one as the system walks them (the last part of
// `path` too when `withLast`). A folder that is not there is left to the write, which says so.
int CheckLinksOnTheWay(const std::filesystem::path& path, bool withLast, int& hops) {
    std::vector<std::filesystem::path> parts;
    for (const auto& part : path.relative_path())
        if (!part.empty()) parts.push_back(part);
    if (!withLast && !parts.empty()) parts.pop_back();
    std::filesystem::path prefix = path.root_path();
    for (const auto& part : parts) {
        const std::filesystem::path dir = prefix.empty() ? std::filesystem::path(".") : prefix;
        prefix /= part;
        struct stat st {};
        if (::lstat(prefix.c_str(), &st) != 0) return 0;
        if (!S_ISLNK(st.st_mode)) continue;
        if (++hops > 40) return ELOOP;
        if (const int err = MayFollow(st, dir)) return err;
        std::filesystem::path target;
        if (LinkTarget(prefix, dir, target) != 0) return 0;
        if (const int err = CheckLinksOnTheWay(target, true, hops)) return err;
    }
    return 0;
}

// The file that writing `given` writes: the links at its end followed one by one, as the system
// follows them when a file is opened, and under the rule of MayFollow for them and for the links
// on the way to each (a link planted as one of the folders of the path is refused as one planted
// as the file). A link that names nothing gives the path of the file to make.
int FollowLinks(const std::filesystem::path& given, std::filesystem::path& out) {
    std::filesystem::path path = given;
    int hops = 0;
    for (;;) {
        if (const int err = CheckLinksOnTheWay(path, false, hops)) return err;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            out = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            out = path;
            return 0;
        }
        if (++hops > 40) return ELOOP;
        std::filesystem::path dir = path.parent_path();
        if (dir.empty()) dir = ".";
        if (const int err = MayFollow(st, dir)) return err;
        if (const int err = LinkTarget(path, dir, path)) return err;
    }
}

}  // namespace

std::string FileErrorText(int error) {
    switch (error) {
        case kFileFolderNotWritable:
            return "Permission denied for its folder: the file is written whole beside it and then takes its "
                   "place, so the folder that holds it must be writable too";
        case kFileLinkOfOtherUser:
            return "it is a link, or lies behind one, that another user made in a folder anyone may write, which "
                   "is not followed";
        case kFileHardLinked:
            return "the file has further names (hard links), which would keep the old content: replace it "
                   "through a file of one name";
        default: return std::strerror(error);
    }
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

int WriteFileWhole(const std::filesystem::path& given, std::string_view bytes, Existing existing) {
    std::filesystem::path path = given;
    struct stat old {};
    bool replacing = false;
    if (existing == Existing::Replace) {
        // A link stays a link: the file it names is the one written.
        if (const int err = FollowLinks(given, path)) return err;
        if (::lstat(path.c_str(), &old) == 0) {
            if (!S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;   // no FIFO, device or folder
            replacing = true;
            // The new file takes the old one's place through the folder: a file the user may not
            // write is refused as an ordinary write would refuse it, whoever may write the folder.
            if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
            if (old.st_nlink > 1) return kFileHardLinked;
        }
    }

    std::string tmpl = TemporaryName(path);
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return replacing && (errno == EACCES || errno == EPERM) ? kFileFolderNotWritable : errno;
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(name.data());
        return err;
    };
    if (int err = WriteAll(fd, bytes)) return fail(err);
    if (::fsync(fd) != 0) return fail(errno);
    if (replacing) {
        ::fchmod(fd, old.st_mode & 07777);
        if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);   // as an ordinary new file, not mkstemp's private mode
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.data());
        return err;
    }
    if (existing == Existing::Keep) {
        // A hard link appears whole and only where no file is: the complete file or nothing.
        if (::link(name.data(), path.c_str()) == 0) {
            ::unlink(name.data());
            SyncFolder(path);
            return 0;
        }
        const int err = errno;
        if (err != EPERM && err != EOPNOTSUPP && err != ENOTSUP && err != EXDEV && err != EMLINK) {
            ::unlink(name.data());
            return err;
        }
        // A file system without hard links: take the name first, then put the file in its place.
        const int keep = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (keep < 0) {
            const int e = errno;
            ::unlink(name.data());
            return e;
        }
        ::close(keep);
    }
    if (std::rename(name.data(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(name.data());
        if (existing == Existing::Keep) ::unlink(path.c_str());   // the name we took, still empty
        return err;
    }
    SyncFolder(path);
    return 0;
}

}  // namespace qbk
