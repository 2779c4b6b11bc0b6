/*
 * Works out from environment variables, before Qt starts, whether the program could show a window.
 * CheckDisplay decides between X11, Wayland and other platforms, checks that the chosen window
 * system can be used, and last asks MissingPlatform whether a named platform has an installed
 * plugin. The lookup function is passed down through the helpers, so a test's replacement
 * environment reaches these variable lookups too. Nothing is kept between calls.
 */
#include "app/display_check.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string_view>

namespace qbk {

namespace {

// std::getenv returns char*, so its pointer type does not fit the const char* parameter; this
// wrapper does.
const char* StdGetenv(const char* name) { return std::getenv(name); }

// A variable set to an empty string counts as not set.
bool Set(const char* value) { return value && *value; }

bool X11Reachable(const char* display) {
    xcb_connection_t* c = xcb_connect(display, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and a
    // failed connection still has to be disconnected to free it.
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

// The platforms Qt can start here: the keys of the platform plugins in the folders it looks in.
std::set<std::string> InstalledPlatforms(const char* (*getenv)(const char*)) {
    QStringList dirs;
    // This variable names the folder of platform plugins itself, while QT_PLUGIN_PATH lists parent
    // folders: "/opt/a:/opt/b" gives /opt/a/platforms and /opt/b/platforms.
    if (const char* own = getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); Set(own)) dirs << QString::fromLocal8Bit(own);
    if (const char* paths = getenv("QT_PLUGIN_PATH"); Set(paths))
        for (const QString& d : QString::fromLocal8Bit(paths).split(QLatin1Char(':'), Qt::SkipEmptyParts))
            dirs << d + QStringLiteral("/platforms");
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    // A set, so a platform found in several folders is listed once, and in sorted order.
    std::set<std::string> keys;
    for (const QString& dir : dirs)
        for (const QString& file : QDir(dir).entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(QDir(dir).filePath(file)).metaData();   // read, not loaded
            for (const auto key : meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                keys.insert(key.toString().toLower().toStdString());
        }
    return keys;
}

// When QT_QPA_PLATFORM names only platforms that are not installed, why (Qt would abort).
std::string MissingPlatform(std::string_view named, const char* (*getenv)(const char*)) {
    const std::set<std::string> installed = InstalledPlatforms(getenv);
    std::size_t pos = 0;
    // With "foo;xcb:x" the first pass tests "foo" and the second, from position 4, tests "xcb". An
    // empty part, as after a trailing semicolon, is tested as an empty name.
    while (pos <= named.size()) {
        std::size_t end = named.find(';', pos);
        if (end == std::string_view::npos) end = named.size();
        std::string name(named.substr(pos, end - pos));
        name = name.substr(0, name.find(':'));   // "offscreen:fontengine=freetype"
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // One installed name is enough, because Qt tries the listed platforms in turn.
        if (installed.count(name)) return {};
        pos = end + 1;
    }
    std::string shown(named.substr(0, 40));
    if (named.size() > 40) shown += "...";
    std::string list;
    for (const std::string& k : installed) list += (list.empty() ? "" : ", ") + k;
    return "QT_QPA_PLATFORM names \"" + shown + "\", a platform not installed here (installed: " +
           (list.empty() ? std::string("none") : list) + "); unset it or name one of those";
}

}  // namespace

DisplayCheck CheckDisplay(const char* (*getenv)(const char*)) {
    if (!getenv) getenv = StdGetenv;
    const char* platform = getenv("QT_QPA_PLATFORM");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const char* x11 = getenv("DISPLAY");
    std::string_view p = Set(platform) ? std::string_view(platform) : std::string_view();
    // A platform named first wins ("wayland;xcb" tries Wayland, then X11).
    const bool wantsX11 = p.empty() ? !Set(wayland) : p.substr(0, 3) == "xcb";
    // With no platform named, a set WAYLAND_DISPLAY selects Wayland even if DISPLAY is set too.
    // Only the prefix is compared, so "wayland-egl" counts as Wayland.
    const bool wantsWayland = p.empty() ? Set(wayland) : p.substr(0, 7) == "wayland";
    auto installed = [&]() -> DisplayCheck {
        // With no platform named there is no name to verify.
        if (p.empty()) return {};
        std::string missing = MissingPlatform(p, getenv);
        return missing.empty() ? DisplayCheck{} : DisplayCheck{false, missing};
    };
    if (!p.empty() && !wantsX11 && !wantsWayland) return installed();   // offscreen, vnc, ...
    if (wantsWayland) {
        if (Set(wayland)) return installed();
        // "wayland" alone is refused here, but "wayland;xcb" goes on to the X11 checks below as
        // its fallback.
        if (p.find("xcb") == std::string_view::npos) return {false, "WAYLAND_DISPLAY is not set"};
    }
    if (!Set(x11)) return {false, "no display (DISPLAY is not set)"};
    // DISPLAY may name a server that is gone or refuses the connection, so being set is not
    // enough.
    if (!X11Reachable(x11)) return {false, std::string("cannot connect to the display ") + x11};
    return installed();
}

std::string NoDisplayMessage(const std::string& program, const std::string& problem) {
    return program + ": " + problem + ": start it from a desktop session, or without one as: xvfb-run -a " +
           program;
}

}  // namespace qbk
