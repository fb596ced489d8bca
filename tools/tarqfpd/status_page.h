#pragma once
// The status page served at /: the printers, their state, the last documents and a test receipt
// button. Plain HTML with a script that calls the service with the token the user types (kept in
// the tab's session storage only); the page itself holds no data.
#include <string>

namespace tarq::tarqfpd {

const std::string& StatusPage();

}  // namespace tarq::tarqfpd
