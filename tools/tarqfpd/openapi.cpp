/*
 * Returns the fixed OpenAPI 3.0.3 description of the routes in kRoutes as one JSON text, which GET
 * /openapi.json sends as it is.
 */
#include "tools/tarqfpd/openapi.h"

namespace tarq::tarqfpd {

// The function-local static is built once, on the first call, and the language makes that
// initialisation thread-safe when several connection threads call at once; callers get a
// reference, not a copy.
const std::string& OpenApiDocument() {
    // The text is sent without parsing, so any edit must keep it valid JSON. Its Error schema is
    // the body Refuse writes, its empty security on "/" matches the pre-routing exemption of GET
    // /, and the 503 Retry-After header matches the queued helper's refusals.
    static const std::string kDocument = R"({
  "openapi": "3.0.3",
  "info": {
    "title": "tarqfpd",
    "version": "1",
    "description": "Fiscal printers over HTTP with JSON. Every request carries the bearer token the service keeps in its token file. A document sent with an id is printed at most once."
  },
  "servers": [{"url": "http://127.0.0.1:8457"}],
  "security": [{"bearer": []}],
  "components": {
    "securitySchemes": {"bearer": {"type": "http", "scheme": "bearer"}},
    "parameters": {
      "name": {"name": "name", "in": "path", "required": true,
               "description": "The printer's name in the configuration.",
               "schema": {"type": "string", "pattern": "^[A-Za-z0-9_-]{1,64}$"}}
    },
    "schemas": {
      "Error": {"type": "object", "required": ["error"],
                "properties": {"error": {"type": "string"}, "status": {"type": "integer"}}},
      "Request": {"type": "object",
                  "description": "One request as tarqfp run reads it: {\"call\", \"args\"}, {\"get\"}, {\"set\", \"value\"}, {\"new\", \"as\"}, optionally with \"obj\".",
                  "additionalProperties": true},
      "Result": {"type": "object", "required": ["hresult"],
                 "properties": {"hresult": {"type": "integer"}}, "additionalProperties": true},
      "Document": {"type": "object", "required": ["document", "requests"],
                   "properties": {
                     "document": {"type": "string", "minLength": 1, "maxLength": 128},
                     "requests": {"type": "array", "items": {"$ref": "#/components/schemas/Request"}}}},
      "Outcome": {"type": "object", "required": ["document", "outcome", "replayed", "results"],
                  "properties": {
                    "document": {"type": "string"},
                    "outcome": {"type": "string",
                                "enum": ["printed", "not printed", "unknown", "completed", "failed"]},
                    "replayed": {"type": "boolean"},
                    "error": {"type": "string"},
                    "results": {"type": "array", "items": {"$ref": "#/components/schemas/Result"}}}}
    },
    "responses": {
      "Refused": {"description": "Refused; the body says why.",
                  "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Error"}}}}
    }
  },
  "paths": {
    "/": {"get": {"summary": "The status page (HTML); it asks for the token and reads the rest with it.",
      "security": [],
      "responses": {"200": {"description": "The page.", "content": {"text/html": {}}}}}},
    "/documents": {"get": {"summary": "The last documents with ids and their outcomes (null: not settled yet), newest first.",
      "responses": {"200": {"description": "List of {printer, document, outcome, time}."}}}},
    "/openapi.json": {"get": {"summary": "This description.",
      "responses": {"200": {"description": "OpenAPI 3 document."}}}},
    "/metrics": {"get": {"summary": "Printer states, document counts and request latency in the Prometheus text format.",
      "responses": {"200": {"description": "Metrics.", "content": {"text/plain": {}}}}}},
    "/printers": {"get": {"summary": "The configured printers.",
      "responses": {"200": {"description": "List of {name, driver, port}."}}}},
    "/discover": {"get": {"summary": "The serial ports and the printers that answer on them.",
      "responses": {"200": {"description": "List of ports."}}}},
    "/printers/{name}/status": {"get": {"summary": "The printer's status, read from it now.",
      "parameters": [{"$ref": "#/components/parameters/name"}],
      "responses": {"200": {"description": "Status."},
                    "404": {"$ref": "#/components/responses/Refused"},
                    "503": {"$ref": "#/components/responses/Refused"}}}},
    "/printers/{name}/requests": {"post": {"summary": "Runs a list of requests; wrapped with a document id it is printed at most once.",
      "parameters": [{"$ref": "#/components/parameters/name"}],
      "requestBody": {"required": true, "content": {"application/json": {"schema": {"oneOf": [
        {"type": "array", "items": {"$ref": "#/components/schemas/Request"}},
        {"$ref": "#/components/schemas/Document"}]}}}},
      "responses": {
        "200": {"description": "The results, or the document's outcome.",
                "content": {"application/json": {"schema": {"oneOf": [
                  {"type": "array", "items": {"$ref": "#/components/schemas/Result"}},
                  {"$ref": "#/components/schemas/Outcome"}]}}}},
        "400": {"$ref": "#/components/responses/Refused"},
        "404": {"$ref": "#/components/responses/Refused"},
        "409": {"$ref": "#/components/responses/Refused"},
        "413": {"$ref": "#/components/responses/Refused"},
        "503": {"description": "The printer is busy or has not told a document's outcome yet; retry after Retry-After seconds (with the same document id).",
                "headers": {"Retry-After": {"schema": {"type": "integer"}}},
                "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Error"}}}}}}}
  }
})";
    // The static lives until the program ends, so the returned reference stays valid.
    return kDocument;
}

}  // namespace tarq::tarqfpd
