#pragma once
// The process-wide table of active objects by class identifier, where a host finds "the running
// object" of a class.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/automation/dispatchable.h"

namespace tarq {

class RunningObjectTable {
public:
    // A strong registration keeps the object alive until revoked; a weak one does not, and its
    // owner revokes it before it dies.
    enum class Strength { Strong, Weak };

    static RunningObjectTable& instance();

    // Returns the cookie for revoke (never 0). A later registration of the same class hides the
    // earlier one until it is revoked. Throws std::invalid_argument for a malformed class id.
    std::uint32_t registerObject(std::string_view classId, Ref<Dispatchable> object,
                                 Strength strength = Strength::Strong);
    // False for an unknown cookie.
    bool revoke(std::uint32_t cookie);
    // The most recently registered live object of the class; null when none.
    Ref<Dispatchable> getActive(std::string_view classId) const;

private:
    struct Entry {
        std::string classId;
        Ref<Dispatchable> strong;
        Dispatchable* object = nullptr;
    };
    mutable std::mutex mutex_;
    std::map<std::uint32_t, Entry> entries_;
    std::uint32_t lastCookie_ = 0;
};

}  // namespace tarq
