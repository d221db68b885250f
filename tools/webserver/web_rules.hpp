#pragma once
// What the browser service lets in, as pure rules: which host names are the
// board's own (so that a page of another site, whose name an attacker points
// at this machine, gets nothing), which file of the page a path names, and
// which address a caller has behind a proxy the sysop trusts.

#include <string>
#include <string_view>
#include <vector>

namespace orv::web {

// The name of a Host header or of an Origin's authority, without its port,
// in lower case; IPv6 addresses keep their brackets. Empty when malformed.
std::string host_name(std::string_view authority);

// True when `authority` (a Host header) names one of `names`.
bool is_own_host(std::string_view authority, const std::vector<std::string>& names);

// True when `origin` is http(s)://AUTHORITY with that authority the request's
// own Host, whose name is one of the board's.
bool is_own_origin(std::string_view origin, std::string_view host, const std::vector<std::string>& names);

// The file of the page a request path names inside `folder`: "/" is
// index.html; only letters, digits, '.', '-' and '_' in one level; empty
// for anything else.
std::string page_file(std::string_view target, const std::string& folder);

// The type a page's file is served as.
std::string content_type(std::string_view file);

// The caller's address: the peer's, or X-Real-IP's when the peer is a proxy
// the sysop named and the header holds an address.
std::string caller_address(const std::string& peer, std::string_view real_ip, const std::vector<std::string>& proxies);

// A comma- or blank-separated list as its words.
std::vector<std::string> words_of(std::string_view list);

}  // namespace orv::web
