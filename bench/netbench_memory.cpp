#include "netbench_memory.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "backprop/backpropnet.hpp"
#include "networkfiles/networkfile.hpp"

#include "netbench_files.hpp"
#include "netbench_ours.hpp"

namespace netbench {

namespace {

// The child's part of the memory run: build 999-999-999, train one epoch,
// save, destroy, load back. Exit code 0 when everything worked.
[[noreturn]] void memoryrun()
{
    int code = 1;
    {
        tempfolder folder;
        std::unique_ptr<backpropnet> net = trainedbiggest();
        if (folder.ok() && net) {
            const std::string file = folder.file("net.stm");
            const networkfile_result written = write_network_file(file, *net);
            net.reset();
            if (written.ok && read_network_file(file).network) code = 0;
        }
    }
    std::_Exit(code);
}

} // namespace

// In a child of its own so that nothing of this process counts.
double peakmemory()
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return -1.0;
    if (child == 0) memoryrun();
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6; // ru_maxrss is in KiB
}

} // namespace netbench
