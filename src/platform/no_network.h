#pragma once

// Statements never leave the machine: after this call the process, its threads and any child
// can no longer create IPv4, IPv6 or packet sockets (local Unix sockets stay allowed for the
// display server and desktop services). Call it early in main. Returns false when the
// kernel filter could not be installed.
namespace OstrelPlatform {

bool forbidNetwork();

}  // namespace OstrelPlatform
