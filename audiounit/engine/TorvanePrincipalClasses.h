#pragma once

#include "audiounit/engine/AUv3ProductVariant.h"

namespace torvane {

// The principal class of each build, by which a plugin target names the build it is. Each one is
// nothing but its product variant; a target naming any other class does not compile, so no build
// can run without a variant.
template <AUv3ProductVariant Variant>
struct TorvanePrincipalClass {
    static constexpr AUv3ProductVariant productVariant = Variant;
};

using TorvaneInspectorAUViewController = TorvanePrincipalClass<AUv3ProductVariant::inspector>;
using TorvaneMatrixAUViewController = TorvanePrincipalClass<AUv3ProductVariant::matrix>;
using TorvaneX16AUViewController = TorvanePrincipalClass<AUv3ProductVariant::matrix16>;

} // namespace torvane
