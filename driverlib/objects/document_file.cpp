#include "driverlib/objects/document_file.h"

#include <stdexcept>

namespace tarq {
namespace {

// Duplicates are a few kilobytes; anything far larger is not one of them.
constexpr std::size_t kMaxDocumentFileBytes = 1 << 20;

}  // namespace

bool saveDocumentFile(const std::string& fileName, const std::function<void(IniContent&)>& write) {
    try {
        IniFile(fileName).update(write);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool loadDocumentFile(const std::string& fileName,
                      const std::function<void(const IniContent&)>& read) {
    const auto content = IniFile(fileName).read(kMaxDocumentFileBytes);
    if (!content || !content->isWellFormed()) return false;
    read(*content);
    return true;
}

bool documentFlag(const std::string& value, bool current) {
    const auto number = parseIniInteger(value);
    return number ? *number != 0 : current;
}

}  // namespace tarq
