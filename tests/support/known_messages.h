#pragma once

#include <string_view>

// The sentences the product itself may show: the corpus tests accept a failure or warning only
// when it is one of them, and the fuzz invariants abort on any other.
namespace KnownMessages {

// `message` is one of the product's sentences; an intake error may carry "File N: " before it.
bool isKnown(std::string_view message);

}  // namespace KnownMessages
