// Grab threads of live cameras that were still inside a read when their
// camera was released. The release does not wait for them (a network camera
// that stopped answering holds a read for seconds); each finishes its read
// on its own, sees that it is no longer wanted and ends, releasing the
// capture it owns. They are joined before the module goes, since a thread
// must not come back into unmapped code.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace orvekcv {

// `finished` is set by the thread as its very last step before it returns.
// The threads left behind earlier that have finished are joined here.
void leave_behind(std::thread thread, std::shared_ptr<std::atomic<bool>> finished);

}  // namespace orvekcv
