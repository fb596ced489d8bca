/*
 * Keeps one mutex-guarded map from cookie to registration. Each registration holds the canonical
 * class id, an owning reference for strong registrations, and a plain pointer used for lookups.
 * registerObject hands out the next free cookie, revoke erases one, and getActive searches from
 * the highest cookie down. Objects are only reached through tryAddRef, which refuses one whose
 * count has already fallen to zero.
 */
#include "platform/automation/running_object_table.h"

#include <stdexcept>

#include "platform/automation/class_registry.h"

namespace tarq {

RunningObjectTable& RunningObjectTable::instance() {
    // A function-local static is initialized once, even when the first calls come from several
    // threads.
    static RunningObjectTable table;
    return table;
}

std::uint32_t RunningObjectTable::registerObject(std::string_view classId, Ref<Dispatchable> object,
                                                 Strength strength) {
    // Canonical ids let differently written forms of the same GUID match in getActive.
    const auto id = canonicalGuid(classId);
    if (!id) throw std::invalid_argument("not a class identifier: " + std::string(classId));
    if (!object) throw std::invalid_argument("no object to register");
    std::lock_guard lock(mutex_);
    // A weak entry leaves strong empty and keeps only the plain pointer, so the table adds no
    // reference.
    Entry entry{*id, strength == Strength::Strong ? object : Ref<Dispatchable>(), object.get()};
    // The counter wraps past the largest value. 0 is skipped, and so is any cookie still in use:
    // after the largest value it goes to 0, which is skipped, then 1, and to 2 if 1 is still
    // registered.
    do
        ++lastCookie_;
    while (lastCookie_ == 0 || entries_.contains(lastCookie_));
    entries_.emplace(lastCookie_, std::move(entry));
    return lastCookie_;
}

bool RunningObjectTable::revoke(std::uint32_t cookie) {
    Ref<Dispatchable> released;  // dropped after the lock, the object may revoke others as it dies
    // released is declared before the lock, so it is destroyed after the lock_guard has unlocked.
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(cookie);
    if (it == entries_.end()) return false;
    released = std::move(it->second.strong);
    entries_.erase(it);
    return true;
}

Ref<Dispatchable> RunningObjectTable::getActive(std::string_view classId) const {
    const auto id = canonicalGuid(classId);
    if (!id) return {};
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->second.classId == *id && it->second.object->tryAddRef())
            return Ref<Dispatchable>::adopt(it->second.object);
    return {};
}

}  // namespace tarq
