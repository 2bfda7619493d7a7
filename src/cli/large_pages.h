#pragma once

// Serves the heap of this short-lived process from 2 MiB pages where the kernel offers them:
// reading a large statement touches a few hundred MiB once, and on 4 KiB pages the page faults
// cost more than the reading. Call first thing in main, before other threads exist. Does
// nothing where the platform has no such pages.
void preferLargePagesForTheHeap();
