// A folder on which files cannot grow, as on a full disk: a small tmpfs mounted there and filled
// up where the test may mount one (as root), else a file-size limit of 0 for this process (with
// SIGXFSZ ignored, so that a write fails with EFBIG instead of ending the process). Files put
// there before Fill() are written normally.
#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace qbk::test {

class FullDisk {
public:
    FullDisk() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qbk-full-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        mounted_ = !dir_.empty() && ::geteuid() == 0 && ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk() {
        Free();
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ready() const { return !dir_.empty(); }
    const std::filesystem::path& dir() const { return dir_; }
    std::string how() const { return mounted_ ? "a full tmpfs" : "a file-size limit"; }

    void Put(const std::string& name, const std::string& content) const {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Every file in the folder but the filler.
    std::size_t Files() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) n += e.path().filename() != kFiller;
        return n;
    }

    // From now on no file there grows.
    void Fill() {
        if (mounted_) {
            std::FILE* f = std::fopen((dir_ / kFiller).c_str(), "wb");
            if (!f) return;
            static const char block[4096] = {};
            while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
            }
            std::fclose(f);
        } else if (!limited_) {
            ::getrlimit(RLIMIT_FSIZE, &old_);
            oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, old_.rlim_max};
            limited_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
        }
    }
    // Room again.
    void Free() {
        if (mounted_) {
            std::error_code ec;
            std::filesystem::remove(dir_ / kFiller, ec);
        } else if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, oldHandler_);
            limited_ = false;
        }
    }

private:
    static constexpr const char* kFiller = "filler";
    std::filesystem::path dir_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace qbk::test
