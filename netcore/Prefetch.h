#pragma once

// Asks for the cache line that holds `address`, ahead of its use. On x86 it
// is the instruction itself: the compiler drops a prefetch builtin whose
// address it loaded only for the prefetch.
inline void prefetchLine(const void* address)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}
