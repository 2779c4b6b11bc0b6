// Steps run as an ordinary user would run them. The tests may run as root, who may write any
// file whatever its permissions; there a step runs in a child process that has become the user
// nobody. Such a step uses plain system calls only (it may run in a forked child), and its files
// lie in an OrdinaryUserFolder, which that user reaches.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qbk::test {

// The user nobody's ids, for a child that drops root (false when there is no such user).
inline bool NobodyIds(uid_t& uid, gid_t& gid) {
    const passwd* pw = ::getpwnam("nobody");
    if (!pw) return false;
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    return true;
}

// In a child process about to become an ordinary user: drops root for good. False on failure.
inline bool BecomeNobody() {
    uid_t uid;
    gid_t gid;
    return NobodyIds(uid, gid) && ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

// Runs `step` as an ordinary user and returns its result (0 to 254), or -1 when no ordinary user
// could run it.
inline int AsOrdinaryUser(const std::function<int()>& step) {
    if (::geteuid() != 0) return step();
    uid_t uid;
    gid_t gid;
    if (!NobodyIds(uid, gid)) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!BecomeNobody()) ::_exit(255);
        ::_exit(step() & 0xff);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}

// A folder the ordinary user may write and reach: the test's own under /tmp, open to every user
// when the tests run as root. Removed with everything in it at the end.
class OrdinaryUserFolder {
public:
    OrdinaryUserFolder() {
        std::string tmpl = "/tmp/qbk-user-XXXXXX";
        if (!::mkdtemp(tmpl.data())) return;
        dir_ = tmpl;
        if (::geteuid() == 0) ::chmod(dir_.c_str(), 0777);
    }
    ~OrdinaryUserFolder() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    OrdinaryUserFolder(const OrdinaryUserFolder&) = delete;
    OrdinaryUserFolder& operator=(const OrdinaryUserFolder&) = delete;

    bool ready() const { return !dir_.empty(); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace qbk::test
