#pragma once
// Files the service keeps for its user only: folders made on demand, files replaced whole.
#include <string>

namespace tarq::tarqfpd {

// Makes the folders above `path` (mode 0700) that are missing; throws std::runtime_error.
void MakeParentFolders(const std::string& path);

// Makes the rename of a file in the folder of `path` durable (fsync of the folder).
void SyncParentFolder(const std::string& path);

}  // namespace tarq::tarqfpd
