/*
 * Builds a duplicate file's path by joining the TARQ_DATA_DIR folder and the name, adding a slash
 * only when the folder lacks one.
 */
#include "driverlib/drivers/duplicate_files.h"

#include <cstdlib>

namespace tarq {

std::string DuplicateFilePath(std::string_view name) {
    const char* folder = std::getenv("TARQ_DATA_DIR");
    // An unset or empty variable gives the bare name, which is relative to the current folder.
    if (!folder || !*folder) return std::string(name);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    return path.append(name);
}

}  // namespace tarq
