/*
 * Keeps a MIDI system in memory: clients, ports, endpoints, entities and devices are entries in
 * one map, told apart by their kind, and connections are a second map keyed by port and source.
 * mutex_ guards this state, and private helpers such as find(), freeRef() and takeFailure() expect
 * their caller to hold it. Operations that can be made to fail ask takeFailure() first, then check
 * their references, then change state and append a record entry, so a refused or invalid call adds
 * no entry. Callbacks run after mutex_ is released, under the running mutex of their own object,
 * so that they can use the service themselves.
 */
#include "platform/midi/memory/MemoryMidiService.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace torvane {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Writes each byte as a space and two hex digits, with a bar between packets: {90 3C 64} and {80
// 3C 00} give " 90 3C 64 | 80 3C 00". The leading space separates the bytes from the colon in
// send()'s text. An empty first packet leaves no trace, because the bar is added only once there
// is text.
std::string hexBytes(const MIDIPacketList& packets) {
    std::string text;
    for (const MIDIPacket& packet : packets.packets) {
        if (!text.empty()) {
            text += " |";
        }
        for (const std::uint8_t byte : packet.bytes) {
            // Room for the space, two digits and the terminating null; a byte never needs a third
            // hex digit.
            char digits[4];
            std::snprintf(digits, sizeof digits, " %02X", byte);
            text += digits;
        }
    }
    return text;
}

} // namespace

MemoryMidiService::MemoryMidiService() = default;
MemoryMidiService::~MemoryMidiService() = default;

// --- Objects of the service's users ---------------------------------------------------------------

MidiResult<MidiObjectRef> MemoryMidiService::createClient(std::string_view name, MidiNotifyCallback notify) {
    return createOwn(Kind::client, MemoryMidiOperation::createClient, noMidiObject, name, std::move(notify), {});
}

MidiResult<MidiObjectRef> MemoryMidiService::createInputPort(MidiObjectRef client, std::string_view name,
                                                             MidiReadCallback read) {
    return createOwn(Kind::inputPort, MemoryMidiOperation::createInputPort, client, name, {}, std::move(read));
}

MidiResult<MidiObjectRef> MemoryMidiService::createOutputPort(MidiObjectRef client, std::string_view name) {
    return createOwn(Kind::outputPort, MemoryMidiOperation::createOutputPort, client, name, {}, {});
}

MidiResult<MidiObjectRef> MemoryMidiService::createVirtualDestination(MidiObjectRef client, std::string_view name,
                                                                      MidiReadCallback read) {
    return createOwn(Kind::virtualDestination, MemoryMidiOperation::createVirtualDestination, client, name, {},
                     std::move(read));
}

// Common path of the four create methods. The kind decides the wording of the record entry and
// whether the object is also listed as a destination.
MidiResult<MidiObjectRef> MemoryMidiService::createOwn(Kind kind, MemoryMidiOperation operation, MidiObjectRef client,
                                                       std::string_view name, MidiNotifyCallback notify,
                                                       MidiReadCallback read) {
    std::lock_guard lock(mutex_);
    // Taken before the client is checked: a planned failure is used up, and refused returned, even
    // when the client reference is invalid too.
    if (takeFailure(operation)) {
        return MidiError::refused;
    }
    if (kind != Kind::client && !find(client, {Kind::client})) {
        return MidiError::invalidObject;
    }
    const MidiObjectRef ref = freeRef();
    // Output ports get a Callbacks too, although both functions stay empty: dispose() recognises a
    // client's objects by the non-null pointer, and close() dereferences it.
    Object object{kind, {{MidiProperty::name, std::string(name)}}, client, std::make_shared<Callbacks>()};
    object.callbacks->notify = std::move(notify);
    object.callbacks->read = std::move(read);
    std::string what;
    switch (kind) {
    case Kind::client: what = "client "; break;
    case Kind::inputPort: what = "input port "; break;
    case Kind::outputPort: what = "output port "; break;
    default:
        what = "virtual destination ";
        object.properties[MidiProperty::displayName] = std::string(name);
        // The identifier follows from the reference, so it differs between virtual destinations
        // with different references: reference 3 gives 0x10000003.
        object.properties[MidiProperty::uniqueId] = static_cast<std::int32_t>(0x10000000 + ref);
        // Shares the list with addDestination(), so destinations() returns virtual and system
        // destinations together, in the order they were added.
        destinationOrder_.push_back(ref);
        break;
    }
    objects_.emplace(ref, std::move(object));
    appendRecord(operation, ref, noMidiObject, std::nullopt, nullptr, what + quoted(std::string(name)));
    return ref;
}

// Works in two phases: the object, and for a client its ports and virtual destinations, leave the
// maps under mutex_; their callbacks are then closed without it. A callback that is running may
// itself need mutex_, so waiting for it with the mutex held would deadlock.
MidiResult<void> MemoryMidiService::dispose(MidiObjectRef ref) {
    std::vector<std::shared_ptr<Callbacks>> closing;
    {
        std::lock_guard lock(mutex_);
        if (takeFailure(MemoryMidiOperation::dispose)) {
            return MidiError::refused;
        }
        const Object* object = find(ref, {Kind::client, Kind::inputPort, Kind::outputPort, Kind::virtualDestination});
        if (!object) {
            return MidiError::invalidObject;
        }
        // Recorded while the object is still in the map, since nameOf() reads its name there.
        // Disposing of a client adds this one entry and none for the objects that go with it.
        appendRecord(MemoryMidiOperation::dispose, ref, noMidiObject, std::nullopt, nullptr,
                     "dispose " + quoted(nameOf(ref)));
        // The references are collected first because erasing from objects_ inside the loop over it
        // would invalidate the loop's iterator.
        std::vector<MidiObjectRef> gone{ref};
        if (object->kind == Kind::client) {
            for (const auto& [other, candidate] : objects_) {
                if (candidate.owner == ref && candidate.callbacks) {
                    gone.push_back(other);
                }
            }
        }
        for (const MidiObjectRef each : gone) {
            std::erase_if(connections_, [each](const auto& entry) { return entry.first.first == each; });
            std::erase(destinationOrder_, each);
            // The shared pointer is copied out before the erase, so the Callbacks outlives its
            // object until it is closed below.
            closing.push_back(objects_.at(each).callbacks);
            objects_.erase(each);
        }
    }
    for (const auto& callbacks : closing) {
        close(callbacks);
    }
    return {};
}

// Once this returns, no callback of the object is running and none will start, because run() and
// notify() check disposed under the same mutex. Clearing the functions also destroys what they
// captured. The mutex is not recursive, so a callback must not dispose of its own object.
void MemoryMidiService::close(const std::shared_ptr<Callbacks>& callbacks) {
    std::lock_guard running(callbacks->running); // waits out a callback that is running
    callbacks->disposed = true;
    callbacks->notify = nullptr;
    callbacks->read = nullptr;
}

bool MemoryMidiService::isLive(MidiObjectRef ref) const {
    std::lock_guard lock(mutex_);
    return find(ref, {Kind::client, Kind::inputPort, Kind::outputPort, Kind::virtualDestination}) != nullptr;
}

// --- Endpoints and properties ---------------------------------------------------------------------

std::vector<MidiObjectRef> MemoryMidiService::sources() const {
    std::lock_guard lock(mutex_);
    return sourceOrder_;
}

std::vector<MidiObjectRef> MemoryMidiService::destinations() const {
    std::lock_guard lock(mutex_);
    return destinationOrder_;
}

MidiObjectRef MemoryMidiService::entityOf(MidiObjectRef endpoint) const {
    std::lock_guard lock(mutex_);
    // Virtual destinations are left out on purpose of the lookup: their owner is a client, which
    // would otherwise be returned as an entity.
    const Object* object = find(endpoint, {Kind::source, Kind::destination});
    return object ? object->owner : noMidiObject;
}

MidiObjectRef MemoryMidiService::deviceOf(MidiObjectRef entity) const {
    std::lock_guard lock(mutex_);
    const Object* object = find(entity, {Kind::entity});
    return object ? object->owner : noMidiObject;
}

// A missing object, a missing property and a value of the other type all give nothing:
// propertyValue() returns null for the first two, and std::get_if accepts null. Values are not
// converted between types.
std::optional<std::int32_t> MemoryMidiService::integerProperty(MidiObjectRef ref, MidiProperty property) const {
    std::lock_guard lock(mutex_);
    const auto* value = std::get_if<std::int32_t>(propertyValue(ref, property));
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<std::string> MemoryMidiService::stringProperty(MidiObjectRef ref, MidiProperty property) const {
    std::lock_guard lock(mutex_);
    const auto* value = std::get_if<std::string>(propertyValue(ref, property));
    // An empty string counts as no value here, while nameOf() would use it as it is.
    return value && !value->empty() ? std::optional(*value) : std::nullopt;
}

MidiObjectRef MemoryMidiService::addSource(MemoryMidiEndpoint endpoint) {
    return addEndpoint(Kind::source, std::move(endpoint));
}

MidiObjectRef MemoryMidiService::addDestination(MemoryMidiEndpoint endpoint) {
    return addEndpoint(Kind::destination, std::move(endpoint));
}

MidiObjectRef MemoryMidiService::addEndpoint(Kind kind, MemoryMidiEndpoint endpoint) {
    std::lock_guard lock(mutex_);
    // Checked before the device and entity are added, so the exception leaves the service
    // unchanged.
    if (endpoint.ref != noMidiObject && objects_.contains(endpoint.ref)) {
        throw std::invalid_argument("MemoryMidiService: endpoint reference already in use");
    }
    MidiObjectRef entity = noMidiObject;
    // Built from the outside in, because each object stores its owner's reference: device, then
    // entity, then endpoint. Every call makes its own entity and device, so endpoints do not share
    // them.
    if (endpoint.entity) {
        const MidiObjectRef device =
            endpoint.device ? addPropertyObject(Kind::device, std::move(*endpoint.device), noMidiObject) : noMidiObject;
        entity = addPropertyObject(Kind::entity, std::move(*endpoint.entity), device);
    }
    const MidiObjectRef ref = endpoint.ref != noMidiObject ? endpoint.ref : freeRef();
    objects_.emplace(ref, Object{kind, std::move(endpoint.properties), entity, nullptr});
    (kind == Kind::source ? sourceOrder_ : destinationOrder_).push_back(ref);
    return ref;
}

MidiObjectRef MemoryMidiService::addPropertyObject(Kind kind, MidiPropertyMap properties, MidiObjectRef owner) {
    const MidiObjectRef ref = freeRef();
    objects_.emplace(ref, Object{kind, std::move(properties), owner, nullptr});
    return ref;
}

// Takes the endpoint's entity and device along, which no other endpoint uses. Unknown references
// and virtual destinations are ignored; the latter go through dispose(). Nothing is recorded and
// no notification is raised.
void MemoryMidiService::removeEndpoint(MidiObjectRef endpoint) {
    std::lock_guard lock(mutex_);
    const Object* object = find(endpoint, {Kind::source, Kind::destination});
    if (!object) {
        return;
    }
    // The device goes first because its reference is read from the entity. Without an entity the
    // owner is noMidiObject, which find() does not know; without a device the first erase removes
    // nothing.
    if (const Object* entity = find(object->owner, {Kind::entity})) {
        objects_.erase(entity->owner);
        objects_.erase(object->owner);
    }
    std::erase_if(connections_, [endpoint](const auto& entry) { return entry.first.second == endpoint; });
    std::erase(sourceOrder_, endpoint);
    std::erase(destinationOrder_, endpoint);
    objects_.erase(endpoint);
}

// Adds the property or replaces its value, whatever type it had. Unknown references are ignored. A
// changed name shows in later record entries, while earlier ones keep their text.
void MemoryMidiService::setProperty(MidiObjectRef ref, MidiProperty property, MidiPropertyValue value) {
    std::lock_guard lock(mutex_);
    if (const auto object = objects_.find(ref); object != objects_.end()) {
        object->second.properties[property] = std::move(value);
    }
}

void MemoryMidiService::removeProperty(MidiObjectRef ref, MidiProperty property) {
    std::lock_guard lock(mutex_);
    if (const auto object = objects_.find(ref); object != objects_.end()) {
        object->second.properties.erase(property);
    }
}

// --- Connections and traffic ----------------------------------------------------------------------

MidiResult<void> MemoryMidiService::connectSource(MidiObjectRef inputPort, MidiObjectRef source,
                                                  MidiConnectionRef connection) {
    std::lock_guard lock(mutex_);
    if (takeFailure(MemoryMidiOperation::connect)) {
        return MidiError::refused;
    }
    if (!find(inputPort, {Kind::inputPort}) || !find(source, {Kind::source})) {
        return MidiError::invalidObject;
    }
    // Connecting the same pair again replaces the value instead of adding a second connection, so
    // deliver() still reaches the port once; the record gets an entry for each call.
    connections_[{inputPort, source}] = connection;
    appendRecord(MemoryMidiOperation::connect, inputPort, source, connection, nullptr,
                 "connect " + quoted(nameOf(source)) + " to " + quoted(nameOf(inputPort)) + " ref " +
                     (connection ? std::to_string(*connection) : "none"));
    return {};
}

MidiResult<void> MemoryMidiService::disconnectSource(MidiObjectRef inputPort, MidiObjectRef source) {
    std::lock_guard lock(mutex_);
    if (takeFailure(MemoryMidiOperation::disconnect)) {
        return MidiError::refused;
    }
    // The erase doubles as the check: an unknown port, an unknown source and a pair that is not
    // connected all end in the same error.
    if (connections_.erase({inputPort, source}) == 0) {
        return MidiError::invalidObject;
    }
    appendRecord(MemoryMidiOperation::disconnect, inputPort, source, std::nullopt, nullptr,
                 "disconnect " + quoted(nameOf(source)) + " from " + quoted(nameOf(inputPort)));
    return {};
}

MidiResult<void> MemoryMidiService::send(MidiObjectRef outputPort, MidiObjectRef destination,
                                         const MIDIPacketList& packets) {
    std::shared_ptr<Callbacks> loopback;
    {
        std::lock_guard lock(mutex_);
        if (takeFailure(MemoryMidiOperation::send)) {
            return MidiError::refused;
        }
        const Object* target = find(destination, {Kind::destination, Kind::virtualDestination});
        if (!find(outputPort, {Kind::outputPort}) || !target) {
            return MidiError::invalidObject;
        }
        // Null for a system destination, whose packets end in the record; a virtual destination's
        // packets are also handed to its read callback below. The copied pointer keeps the
        // Callbacks alive if the destination is disposed of before the call.
        loopback = target->callbacks;
        appendRecord(MemoryMidiOperation::send, outputPort, destination, std::nullopt, &packets,
                     "send to " + quoted(nameOf(destination)) + " via " + quoted(nameOf(outputPort)) + ":" +
                         hexBytes(packets));
    }
    if (loopback) {
        run(loopback, packets, std::nullopt);
    }
    return {};
}

// Takes a snapshot of the connections under mutex_ and calls the ports afterwards, in order of
// their references. The result counts the snapshot, so it includes a port whose callback is empty
// or that was disposed of meanwhile. An unknown source gives 0.
std::size_t MemoryMidiService::deliver(MidiObjectRef source, const MIDIPacketList& packets) {
    std::vector<std::pair<std::shared_ptr<Callbacks>, MidiConnectionRef>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, connection] : connections_) {
            if (key.second == source) {
                // at() finds the port because dispose() removes a port and its connections under
                // one lock.
                targets.emplace_back(objects_.at(key.first).callbacks, connection);
            }
        }
    }
    for (const auto& [callbacks, connection] : targets) {
        run(callbacks, packets, connection);
    }
    return targets.size();
}

// Unlike send(), this needs no output port, adds no record entry and ignores failures set for
// sending.
bool MemoryMidiService::sendToDestination(MidiObjectRef virtualDestination, const MIDIPacketList& packets) {
    std::shared_ptr<Callbacks> callbacks;
    {
        std::lock_guard lock(mutex_);
        const Object* object = find(virtualDestination, {Kind::virtualDestination});
        if (!object) {
            return false;
        }
        callbacks = object->callbacks;
    }
    run(callbacks, packets, std::nullopt);
    return true;
}

void MemoryMidiService::run(const std::shared_ptr<Callbacks>& callbacks, const MIDIPacketList& packets,
                            MidiConnectionRef connection) {
    // Holding running for the whole call lets dispose() wait for it, and keeps calls from several
    // threads to one object from overlapping. Different objects can run at the same time.
    std::lock_guard running(callbacks->running);
    // The object may have been disposed of between the caller's release of mutex_ and this lock,
    // so the flag is checked here.
    if (!callbacks->disposed && callbacks->read) {
        callbacks->read(packets, connection);
    }
}

void MemoryMidiService::notify(MidiNotification notification) {
    // Copied for the same reason as in deliver(): a callback may create or dispose of objects,
    // which would change the map during the loop.
    std::vector<std::shared_ptr<Callbacks>> clients;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [ref, object] : objects_) {
            if (object.kind == Kind::client) {
                clients.push_back(object.callbacks);
            }
        }
    }
    for (const auto& callbacks : clients) {
        std::lock_guard running(callbacks->running);
        if (!callbacks->disposed && callbacks->notify) {
            callbacks->notify(notification);
        }
    }
}

// --- Failures and the record ----------------------------------------------------------------------

void MemoryMidiService::failNext(MemoryMidiOperation operation, int times) {
    std::lock_guard lock(mutex_);
    // Adds to the failures still pending: calls with 1 and then 2 make the next three operations
    // fail.
    failNext_[operation] += times;
}

void MemoryMidiService::setFailing(MemoryMidiOperation operation, bool failing) {
    std::lock_guard lock(mutex_);
    failing_[operation] = failing;
}

// A standing failure comes first and leaves the count alone. After failNext(send, 2), sends made
// while setFailing(send, true) holds do not use up the two; once it is lifted, the next two fail
// and the third goes through.
bool MemoryMidiService::takeFailure(MemoryMidiOperation operation) {
    if (failing_[operation]) {
        return true;
    }
    int& pending = failNext_[operation];
    if (pending > 0) {
        --pending;
        return true;
    }
    return false;
}

std::vector<MemoryMidiRecord> MemoryMidiService::record() const {
    std::lock_guard lock(mutex_);
    return record_;
}

std::vector<std::string> MemoryMidiService::recordText() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(record_.size());
    for (const MemoryMidiRecord& entry : record_) {
        texts.push_back(entry.text);
    }
    return texts;
}

void MemoryMidiService::clearRecord() {
    std::lock_guard lock(mutex_);
    record_.clear();
}

std::vector<MidiObjectRef> MemoryMidiService::connectedSources(MidiObjectRef inputPort) const {
    std::lock_guard lock(mutex_);
    std::vector<MidiObjectRef> connected;
    // The map is ordered by port and then source, which puts the result in reference order without
    // sorting.
    for (const auto& [key, connection] : connections_) {
        if (key.first == inputPort) {
            connected.push_back(key.second);
        }
    }
    return connected;
}

void MemoryMidiService::appendRecord(MemoryMidiOperation operation, MidiObjectRef object, MidiObjectRef target,
                                     MidiConnectionRef connection, const MIDIPacketList* packets, std::string text) {
    // The packets are copied, so the entry does not depend on the caller's list; operations
    // without packets pass null and store an empty list.
    record_.push_back(
        MemoryMidiRecord{operation, object, target, connection, packets ? *packets : MIDIPacketList{}, std::move(text)});
}

// --- Lookups (the mutex is held) ------------------------------------------------------------------

MidiObjectRef MemoryMidiService::freeRef() {
    // Skips references that addEndpoint() was given explicitly. With the counter at 2 and 2 in
    // use, the result is 3 and the counter moves to 4. It only counts up, so the reference of a
    // removed object is not handed out again straight away.
    while (objects_.contains(nextRef_) || nextRef_ == noMidiObject) {
        ++nextRef_;
    }
    return nextRef_++;
}

// An object of a kind not listed is treated like a missing one. The pointer leads into the map and
// stays valid while other entries come and go, but only until its own object is erased, so it must
// not be used after mutex_ is released.
const MemoryMidiService::Object* MemoryMidiService::find(MidiObjectRef ref, std::initializer_list<Kind> kinds) const {
    const auto found = objects_.find(ref);
    if (found == objects_.end() || std::find(kinds.begin(), kinds.end(), found->second.kind) == kinds.end()) {
        return nullptr;
    }
    return &found->second;
}

const MidiPropertyValue* MemoryMidiService::propertyValue(MidiObjectRef ref, MidiProperty property) const {
    const auto object = objects_.find(ref);
    if (object == objects_.end()) {
        return nullptr;
    }
    const auto value = object->second.properties.find(property);
    return value == object->second.properties.end() ? nullptr : &value->second;
}

// Falls back to the number, such as "#12" for reference 12, when the object or a text name is
// missing. It does not lock, so it can be used while a record entry is being built;
// stringProperty() would lock mutex_ a second time.
std::string MemoryMidiService::nameOf(MidiObjectRef ref) const {
    const auto* name = std::get_if<std::string>(propertyValue(ref, MidiProperty::name));
    return name ? *name : "#" + std::to_string(ref);
}

} // namespace torvane
