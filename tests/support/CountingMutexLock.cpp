// The counting pthread_mutex_lock behind LockWatch: the program's own definition, which forwards
// to the C library's.
#include "LockWatch.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {
std::atomic<bool> counting{false};
std::atomic<int> lockCount{0};
}  // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (counting.load())
        lockCount.fetch_add(1);
    return real(mutex);
}

LockWatch::LockWatch()
{
    lockCount = 0;
    counting = true;
}

void LockWatch::stop() { counting = false; }

int LockWatch::locks() const { return lockCount.load(); }
