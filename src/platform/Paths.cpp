#include "Paths.h"

#include <cctype>
#include <cstdlib>

namespace vcl {

std::string DataRoot() {
    if (const char* root = std::getenv("QUORVALE_ROOT"); root && *root) return root;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvale";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/quorvale";
}

std::string HostPath(const std::string& fixedPath) {
    std::string rest = fixedPath;
    std::string prefix;
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        std::string root = DataRoot();
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        prefix = root + "/" + char(std::toupper(static_cast<unsigned char>(rest[0])));
        rest = rest.substr(2);
        if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) rest = "/" + rest;
    }
    for (char& c : rest)
        if (c == '\\') c = '/';
    return prefix + rest;
}

std::string ExtensionOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

}  // namespace vcl
