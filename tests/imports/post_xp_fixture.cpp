// A program that imports functions Windows XP lacks, for showing that the
// import check catches them. It is built, read, and never run.
#include <windows.h>

int main() {
    SRWLOCK lock;
    ::InitializeSRWLock(&lock);
    return static_cast<int>(::GetTickCount64() & 1);
}
