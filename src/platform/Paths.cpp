/*
 * Turns fixed drive-letter paths into host paths under one data root. DataRoot prefers a root
 * chosen by a living DataRootInUse, then the environment's, made absolute once and remembered. The
 * chosen and remembered roots share one lock, and callers get copies.
 */
#include "Paths.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

namespace vcl {

namespace {

std::string RootFromEnvironment() {
    // A variable set to an empty string counts as unset, so the result is never empty and DataRoot
    // may look at its first character.
    if (const char* root = std::getenv("QUORVALE_ROOT"); root && *root) return root;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvale";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/quorvale";
}

// The last relative root and what it was made into.
struct Settled {
    std::mutex lock;
    std::string configured;
    std::string absolute;
    std::string chosen;  // by the DataRootInUse that lives
};

Settled& LastSettled() {
    static Settled settled;
    return settled;
}

}  // namespace

std::string ConfiguredDataRoot() { return RootFromEnvironment(); }

DataRootInUse::DataRootInUse(std::string root) {
    Settled& s = LastSettled();
    const std::lock_guard<std::mutex> hold(s.lock);
    // Each object holds the root it displaced, so nested ones must end in reverse order.
    before_ = std::exchange(s.chosen, std::move(root));
}

DataRootInUse::~DataRootInUse() {
    Settled& s = LastSettled();
    const std::lock_guard<std::mutex> hold(s.lock);
    s.chosen = std::move(before_);
}

std::string DataRoot() {
    Settled& s = LastSettled();
    const std::lock_guard<std::mutex> hold(s.lock);
    if (!s.chosen.empty()) return s.chosen;
    std::string root = RootFromEnvironment();
    if (root.front() == '/') return root;
    // Worked out again only when the configured text changes. With "data" first asked for in /a,
    // the answer stays /a/data after a move to /b.
    if (s.configured != root) {
        std::error_code ec;
        const auto here = std::filesystem::current_path(ec);
        s.configured = root;
        s.absolute = ec ? root : (here / root).lexically_normal().string();
        // lexically_normal keeps a trailing slash: "data/" would give /a/data/.
        if (s.absolute.size() > 1 && s.absolute.back() == '/') s.absolute.pop_back();
    }
    return s.absolute;
}

void SettleDataRoot() { (void)DataRoot(); }

std::string HostPath(const std::string& fixedPath) {
    std::string rest = fixedPath;
    std::string prefix;
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        std::string root = DataRoot();
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        prefix = root + "/" + char(std::toupper(static_cast<unsigned char>(rest[0])));
        rest = rest.substr(2);
        // A path without a slash after the colon is taken from the drive's top: "d:x.bmp" becomes
        // <root>/D/x.bmp.
        if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) rest = "/" + rest;
    }
    for (char& c : rest)
        if (c == '\\') c = '/';
    return prefix + rest;
}

std::string ExtensionOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

}  // namespace vcl
