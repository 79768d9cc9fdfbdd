/*
 * Keeps clients and ports in two maps under state_ and runs their callbacks under delivery_ with
 * state_ released, so a callback can call these methods again. remove() takes delivery_ as well,
 * which makes it wait for a callback running on another thread. Where both mutexes are held,
 * delivery_ is taken first.
 */
#include "platform/midi/OwnObjects.h"

namespace torvane {

MidiObjectRef OwnObjects::addClient(MidiNotifyCallback notify) {
    const MidiObjectRef ref = refs_.next();
    std::lock_guard lock(state_);
    clients_.emplace(ref, std::make_shared<MidiNotifyCallback>(std::move(notify)));
    return ref;
}

MidiObjectRef OwnObjects::addPort(MidiObjectRef client, OwnPortKind kind, std::string name, MidiReadCallback read) {
    std::lock_guard lock(state_);
    // The check and the insertion share one lock, so a concurrent remove() cannot leave a port
    // without its client.
    if (!clients_.contains(client)) return noMidiObject;
    const MidiObjectRef ref = refs_.next();
    ports_.emplace(ref, PortRecord{{kind, client, std::move(name)}, std::make_shared<MidiReadCallback>(std::move(read))});
    return ref;
}

bool OwnObjects::isClient(MidiObjectRef object) const {
    std::lock_guard lock(state_);
    return clients_.contains(object);
}

std::optional<OwnPort> OwnObjects::port(MidiObjectRef object) const {
    std::lock_guard lock(state_);
    const auto found = ports_.find(object);
    if (found == ports_.end()) return std::nullopt;
    return found->second.port;
}

std::optional<OwnPort> OwnObjects::port(MidiObjectRef object, OwnPortKind kind) const {
    auto found = port(object);
    if (found && found->kind != kind) return std::nullopt;
    return found;
}

OwnObjects::Removed OwnObjects::remove(MidiObjectRef object) {
    // Taking state_ first could deadlock with deliver(), which holds delivery_ while it waits for
    // state_.
    std::lock_guard deliveryLock(delivery_);
    std::lock_guard lock(state_);
    Removed removed;
    if (const auto port = ports_.find(object); port != ports_.end()) {
        removed.found = true;
        removed.ports.emplace_back(object, port->second.port);
        ports_.erase(port);
        return removed;
    }
    // Clients and ports draw their references from one counter, so an object that was not a port
    // is a client or unknown.
    if (clients_.erase(object) == 0) return removed;
    removed.found = true;
    for (auto it = ports_.begin(); it != ports_.end();) {
        if (it->second.port.client == object) {
            removed.ports.emplace_back(it->first, it->second.port);
            it = ports_.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}

std::vector<MidiObjectRef> OwnObjects::clients() const {
    std::lock_guard lock(state_);
    std::vector<MidiObjectRef> refs;
    for (const auto& [ref, notify] : clients_) refs.push_back(ref);
    return refs;
}

void OwnObjects::deliver(MidiObjectRef port, const MIDIPacketList& packets, MidiConnectionRef connection) {
    std::lock_guard deliveryLock(delivery_);
    // The shared pointer keeps the callback alive while it runs, even if it removes its own port.
    std::shared_ptr<MidiReadCallback> read;
    {
        std::lock_guard lock(state_);
        const auto found = ports_.find(port);
        if (found == ports_.end()) return;
        read = found->second.read;
    }
    // A port added without a read callback holds an empty function, and calling that would throw.
    if (read && *read) (*read)(packets, connection);
}

// Goes through a copy of the references, so a client that a callback adds is not called for this
// notification.
void OwnObjects::notifyAll(MidiNotification notification) {
    std::lock_guard deliveryLock(delivery_);
    // Looked up one by one, so a client that an earlier callback disposed of is not called.
    for (const MidiObjectRef client : clients()) {
        std::shared_ptr<MidiNotifyCallback> notify;
        {
            std::lock_guard lock(state_);
            const auto found = clients_.find(client);
            if (found == clients_.end()) continue;
            notify = found->second;
        }
        if (*notify) (*notify)(notification);
    }
}

} // namespace torvane
