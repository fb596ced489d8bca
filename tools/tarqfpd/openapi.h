#pragma once
// The HTTP interface described in OpenAPI 3, served at /openapi.json.
#include <string>

namespace tarq::tarqfpd {

const std::string& OpenApiDocument();

}  // namespace tarq::tarqfpd
