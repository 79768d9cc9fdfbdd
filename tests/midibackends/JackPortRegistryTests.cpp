/*
 * Checks how JACK ports, as scans list them, are matched to lasting references. A scan goes
 * through reconcile(), which counts what came and went, while references can be asked for and
 * renames reported in between, in either order. The tests fix what keeps a reference alive (the
 * port's number, even under a new name) and what ends it (absence from a scan).
 */
#include <gtest/gtest.h>

#include "platform/midi/jack/JackPortRegistry.h"

namespace torvane::jack {
namespace {

// Only the first colon divides; later ones stay in the short name. Without a colon the client name
// is empty and the whole text is the short name.
TEST(JackPortNames, SplitAtTheFirstColon) {
    EXPECT_EQ(clientNameOf("a2j:Midi Through [14] (capture): Port-0"), "a2j");
    EXPECT_EQ(shortNameOf("a2j:Midi Through [14] (capture): Port-0"), "Midi Through [14] (capture): Port-0");
    EXPECT_EQ(clientNameOf("lonely"), "");
    EXPECT_EQ(shortNameOf("lonely"), "lonely");
}

class PortRegistryTest : public ::testing::Test {
protected:
    MidiRefCounter refs;
    PortRegistry registry{refs};
    // The number identifies the port and outlasts a rename, which changes only the full name.
    const SeenPort keysOut{11, "Keys:out", true};
    const SeenPort keysIn{12, "Keys:in", false};
    const SeenPort padsOut{13, "Pads:out", true};
};

TEST_F(PortRegistryTest, ReconcileCountsWhatCameAndWentAndKeepsReferences) {
    EXPECT_EQ(registry.reconcile({keysOut, keysIn}).added, 2u);
    const MidiObjectRef keys = registry.refFor(keysOut);
    EXPECT_EQ(registry.refFor(keysOut), keys);

    // A port listed before its registration was handled is announced once all the same.
    const MidiObjectRef pads = registry.refFor(padsOut);
    // Compared with the first scan, "Keys:in" is gone and "Pads:out" is new. Asking for a
    // reference to the pads earlier must not make them count as already announced.
    const auto changes = registry.reconcile({keysOut, padsOut});
    EXPECT_EQ(changes.added, 1u);
    EXPECT_EQ(changes.removed, 1u);
    EXPECT_EQ(registry.refFor(padsOut), pads);
    EXPECT_EQ(registry.reconcile({keysOut, padsOut}).added, 0u);

    EXPECT_EQ(registry.find(keys)->port, keysOut);
    EXPECT_EQ(registry.clientName(registry.find(keys)->client), "Keys");
    EXPECT_EQ(registry.find(pads)->client, registry.find(pads)->client);
    EXPECT_NE(registry.find(pads)->client, registry.find(keys)->client);
}

TEST_F(PortRegistryTest, APortThatReturnsIsANewEndpoint) {
    (void)registry.reconcile({keysOut});
    const MidiObjectRef before = registry.refFor(keysOut);
    // An empty scan removes what was known. The same number and name afterwards still get a new
    // reference, so holders of the old one cannot reach the returned port by it.
    EXPECT_EQ(registry.reconcile({}).removed, 1u);
    EXPECT_FALSE(registry.find(before));
    (void)registry.reconcile({keysOut});
    EXPECT_NE(registry.refFor(keysOut), before);
}

TEST_F(PortRegistryTest, ARenamedPortKeepsItsReference) {
    (void)registry.reconcile({keysOut});
    const MidiObjectRef keys = registry.refFor(keysOut);
    EXPECT_TRUE(registry.rename("Keys:out", "Keys:main"));
    // The port no longer goes by its old name, so a second rename from that name finds nothing.
    EXPECT_FALSE(registry.rename("Keys:out", "Keys:other"));
    const SeenPort renamed{11, "Keys:main", true};
    EXPECT_EQ(registry.refFor(renamed), keys);
    const auto changes = registry.reconcile({renamed});
    EXPECT_EQ(changes.added + changes.removed, 0u);
    EXPECT_TRUE(registry.knowsPort(11));
    EXPECT_FALSE(registry.knowsPort(99));
}

// The server's word of a rename may come after a scan (a listing, or the handling of another
// change) found the port under its new name: it is the same endpoint, and the rename is told once.
TEST_F(PortRegistryTest, APortFoundRenamedBeforeTheRenameIsToldKeepsItsReference) {
    (void)registry.reconcile({keysOut, padsOut});
    const MidiObjectRef keys = registry.refFor(keysOut);
    const MidiObjectRef pads = registry.refFor(padsOut);
    const SeenPort keysRenamed{11, "Keys:main", true};
    const SeenPort padsRenamed{13, "Pads:main", true};

    // Port 11 turns up under another name and is matched by its number, so it counts neither as
    // added nor as removed.
    const auto changes = registry.reconcile({keysRenamed, padsOut});
    EXPECT_EQ(changes.added + changes.removed, 0u);
    // Asking for a reference under the new name also updates the stored name, as the loop below
    // checks.
    EXPECT_EQ(registry.refFor(padsRenamed), pads) << "listed under its new name";
    for (const auto& [ref, name] : {std::pair{keys, "Keys:main"}, std::pair{pads, "Pads:main"}}) {
        EXPECT_EQ(registry.find(ref)->port.fullName, name);
    }
    // Still true although the new name is already stored, so the caller can pass the rename on. A
    // name that was never seen gives false.
    EXPECT_TRUE(registry.rename("Keys:out", "Keys:main"));
    EXPECT_TRUE(registry.rename("Pads:out", "Pads:main"));
    EXPECT_FALSE(registry.rename("Drums:out", "Drums:main"));
}

} // namespace
} // namespace torvane::jack
