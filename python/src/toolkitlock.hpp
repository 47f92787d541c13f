#pragma once

#include <mutex>

// The toolkit keeps some state for the whole process: its random generator,
// neterror, the pending input/output error of its text files. Python may call
// in from several threads at once, so whatever reads or writes that state
// (building a network, reading or writing a file, drawing a shuffle) holds
// this lock. Training itself touches none of it and runs without the lock.
std::mutex& toolkit_lock();
