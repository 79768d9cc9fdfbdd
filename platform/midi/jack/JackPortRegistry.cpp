/*
 * Keeps two tables behind one mutex: object references to other clients' ports, and client names
 * to references. Scans enter through refFor and reconcile, which match a port by uuid and
 * direction or else by all its fields, while rename finds a port by its stored name. Whichever
 * path changes a port's name also looks up its owning client again, so the two stay in step.
 * Methods ending in Locked expect the mutex to be held already.
 */
#include "platform/midi/jack/JackPortRegistry.h"

#include <algorithm>

namespace torvane::jack {

std::string_view clientNameOf(std::string_view fullName) {
    const auto colon = fullName.find(':');
    return colon == std::string_view::npos ? std::string_view{} : fullName.substr(0, colon);
}

std::string_view shortNameOf(std::string_view fullName) {
    const auto colon = fullName.find(':');
    return colon == std::string_view::npos ? fullName : fullName.substr(colon + 1);
}

// Nothing here erases from clients_, not even clear, so a client name that goes and comes back
// gets the reference it had before.
MidiObjectRef PortRegistry::clientRefLocked(std::string_view clientName) {
    if (const auto found = clients_.find(clientName); found != clients_.end()) return found->second;
    const MidiObjectRef ref = refs_.next();
    clients_.emplace(std::string(clientName), ref);
    return ref;
}

namespace {

// The same port, though a scan may find it renamed before the rename is told.
bool samePort(const SeenPort& known, const SeenPort& seen) {
    // A uuid of 0 identifies nothing, so such ports must agree in name and direction as well.
    if (known.uuid != 0 && known.uuid == seen.uuid && known.isSource == seen.isSource) return true;
    return known == seen;
}

} // namespace

void PortRegistry::followNameLocked(ForeignPort& known, const SeenPort& seen) {
    if (known.port.fullName == seen.fullName) return;
    // The client part may differ too: "a:out" becoming "b:out" moves the port to b's reference.
    known.port.fullName = seen.fullName;
    known.client = clientRefLocked(clientNameOf(seen.fullName));
}

MidiObjectRef PortRegistry::refFor(const SeenPort& port) {
    std::lock_guard lock(mutex_);
    for (auto& [ref, known] : ports_) {
        if (!samePort(known.port, port)) continue;
        followNameLocked(known, port);
        return ref;
    }
    const MidiObjectRef ref = refs_.next();
    // Left unannounced, so the next reconcile that finds the port still counts it as added
    // although its reference is already in use.
    ports_.emplace(ref, ForeignPort{port, clientRefLocked(clientNameOf(port.fullName)), false});
    return ref;
}

std::optional<ForeignPort> PortRegistry::find(MidiObjectRef endpoint) const {
    std::lock_guard lock(mutex_);
    const auto found = ports_.find(endpoint);
    if (found == ports_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> PortRegistry::clientName(MidiObjectRef client) const {
    std::lock_guard lock(mutex_);
    for (const auto& [name, ref] : clients_) {
        if (ref == client) return name;
    }
    return std::nullopt;
}

bool PortRegistry::knowsPort(jack_uuid_t uuid) const {
    std::lock_guard lock(mutex_);
    return std::any_of(ports_.begin(), ports_.end(), [&](const auto& entry) { return entry.second.port.uuid == uuid; });
}

bool PortRegistry::rename(std::string_view oldName, std::string_view newName) {
    std::lock_guard lock(mutex_);
    for (auto& [ref, known] : ports_) {
        if (known.port.fullName == oldName) {
            known.port.fullName = std::string(newName);
            known.client = clientRefLocked(clientNameOf(newName));
            return true;
        }
        // A scan found it under its new name already.
        if (known.port.fullName == newName) return true;
    }
    return false;
}

PortRegistry::Changes PortRegistry::reconcile(const std::vector<SeenPort>& present) {
    std::lock_guard lock(mutex_);
    Changes changes;
    // With A and B known and announced, and B and C present, A is erased and C added: one removed,
    // one added. Had B come from refFor alone, added would be 2. A port that goes unannounced
    // still counts as removed.
    std::erase_if(ports_, [&](const auto& entry) {
        const bool gone = std::none_of(present.begin(), present.end(),
                                       [&](const SeenPort& port) { return samePort(entry.second.port, port); });
        changes.removed += gone ? 1 : 0;
        return gone;
    });
    for (const SeenPort& port : present) {
        auto known = std::find_if(ports_.begin(), ports_.end(), [&](const auto& entry) { return samePort(entry.second.port, port); });
        if (known == ports_.end()) {
            known = ports_.emplace(refs_.next(), ForeignPort{port, clientRefLocked(clientNameOf(port.fullName)), false}).first;
        } else {
            followNameLocked(known->second, port);
        }
        if (!known->second.announced) {
            known->second.announced = true;
            ++changes.added;
        }
    }
    return changes;
}

void PortRegistry::clear() {
    std::lock_guard lock(mutex_);
    ports_.clear();
}

} // namespace torvane::jack
