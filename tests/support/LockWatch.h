// LockWatch: counts the mutex locks taken while it runs. A test program that links
// CountingMutexLock.cpp interposes pthread_mutex_lock for the whole program (the plug-in module it
// loads resolves the symbol to the program's first, so its locks are counted too); the count
// grows only while a watch is running. One watch at a time; any thread may lock meanwhile.
#pragma once

class LockWatch {
public:
    // Starts counting from zero.
    LockWatch();
    ~LockWatch() { stop(); }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    void stop();
    int locks() const;
};
