#pragma once

// Statements never leave the machine: after this call the process, its threads and any child
// can create local (AF_UNIX) sockets only; every other family (internet, packet, netlink,
// vsock and the rest) is refused. Sockets already open stay usable, so a program that must
// reach its display over TCP connects first and forbids afterwards. Returns false when the
// kernel filter could not be installed; the caller must then not go on.
namespace OstrelPlatform {

bool forbidNetwork();

// What a main program says on standard error when forbidNetwork fails and it refuses to run.
inline constexpr const char *networkFilterRefusal =
    "The network filter could not be installed, so the program does not start: statements must not leave "
    "this computer.";

}  // namespace OstrelPlatform
