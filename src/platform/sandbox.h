#pragma once

// Confinement of a helper process that reads untrusted bytes.
namespace OstrelPlatform {

// No core file and no debugger attach by other users of the machine: a crash would otherwise
// write the statement in memory to disk. Call it first thing in main.
void disableCoreDumps();

// Closes every descriptor above standard error, so that nothing a parent left open (a file
// written, a socket) is reachable from here.
void closeInheritedDescriptors();

// Caps this process's CPU time and, outside sanitizer builds, its address space.
void limitResources(unsigned cpuSeconds, unsigned long long addressSpaceBytes);

// From now on this process may only compute on what it already holds and read and write the
// descriptors it has: opening files answers EACCES, and creating processes, sockets or
// debugging another process ends it. Returns false when the filter could not be installed.
bool enterComputeOnlySandbox();

}  // namespace OstrelPlatform
