#pragma once

#include <string_view>

// Every sentence the program may show the user, as one list beside the Problem codes: the tests
// accept a failure or warning only when it is one of them, and the fuzz invariants abort on any
// other, so a new sentence is added here as it is written.
namespace KnownMessages {

// `message` is one of the product's sentences; an intake error may carry "File N: " before it.
bool isKnown(std::string_view message);

}  // namespace KnownMessages
