#pragma once
// Counts every heap allocation of a benchmark program: malloc, realloc and
// calloc, which operator new and Qt's containers both reach, go through the
// counter to the C library's own functions. Include it in exactly one source
// file of a program; read g_allocations around the code measured.

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
}

inline std::atomic<long> g_allocations{0};

extern "C" void* malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* realloc(void* p, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

extern "C" void* calloc(std::size_t n, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
