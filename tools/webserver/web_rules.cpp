#include "tools/webserver/web_rules.hpp"

#include <algorithm>
#include <cctype>

namespace orv::web {
namespace {

bool is_address_byte(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':'; }

}  // namespace

std::string host_name(std::string_view authority) {
    if (authority.empty()) return {};
    std::string name;
    if (authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return {};
        name = std::string(authority.substr(0, close + 1));
        authority.remove_prefix(close + 1);
        if (!authority.empty() && authority.front() != ':') return {};
    } else {
        name = std::string(authority.substr(0, authority.find(':')));
        authority.remove_prefix(name.size());
    }
    if (!authority.empty()) {  // the port
        authority.remove_prefix(1);
        if (authority.empty() || authority.size() > 5 || !std::all_of(authority.begin(), authority.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            return {};
    }
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '.' || c == '-' || c == '[' || c == ']' || c == ':')) return {};
        c = static_cast<char>(std::tolower(u));
    }
    while (!name.empty() && name.back() == '.') name.pop_back();  // "localhost." is localhost
    return name;
}

bool is_own_host(std::string_view authority, const std::vector<std::string>& names) {
    const std::string name = host_name(authority);
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

bool is_own_origin(std::string_view origin, std::string_view host, const std::vector<std::string>& names) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!origin.starts_with(scheme)) continue;
        std::string_view authority = origin.substr(scheme.size());
        std::string lower(authority), own(host);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower == own && is_own_host(authority, names);
    }
    return false;
}

std::string page_file(std::string_view target, const std::string& folder) {
    target = target.substr(0, target.find('?'));
    if (target == "/") return folder + "/index.html";
    if (target.size() < 2 || target.front() != '/' || target.size() > 64) return {};
    std::string_view name = target.substr(1);
    if (name.front() == '.') return {};
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return {};
    return folder + "/" + std::string(name);
}

std::string content_type(std::string_view file) {
    if (file.ends_with(".html")) return "text/html; charset=utf-8";
    if (file.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (file.ends_with(".css")) return "text/css; charset=utf-8";
    return "application/octet-stream";
}

std::string caller_address(const std::string& peer, std::string_view real_ip, const std::vector<std::string>& proxies) {
    if (real_ip.empty() || real_ip.size() > 45 || std::find(proxies.begin(), proxies.end(), peer) == proxies.end())
        return peer;
    if (!std::all_of(real_ip.begin(), real_ip.end(), is_address_byte)) return peer;
    return std::string(real_ip);
}

std::vector<std::string> words_of(std::string_view list) {
    std::vector<std::string> words;
    std::string word;
    for (char c : list) {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace orv::web
